#include "support/disk_images.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

const std::vector<FloppyGeometry> kFloppies = {
    {"2HD1024", 77, 2, 8, 1024, "-S 3 -M 1024 -c 1 -r 6 -L 2 -R 1 -m 0xfe", 0x20},
    {"1440K", 80, 2, 18, 512, "", 0x20},
    {"720K", 80, 2, 9, 512, "", 0x10},
    {"640K", 80, 2, 8, 512, "-m 0xfb", 0x10},
};

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v);
  Put16(s, at + 2, v >> 16);
}
uint32_t Get32(const std::string& s, size_t at) {
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

}  // namespace

CommandResult RunShell(const std::string& command) { return RunCommandLine("MTOOLS_SKIP_CHECK=1 " + command); }

bool FormatRaw(const std::string& path, const FloppyGeometry& g) {
  std::ostringstream command;
  command << "mformat -C -i " << Quote(path) << " -t " << g.cylinders << " -h " << g.heads << " -s " << g.sectors
          << " " << g.mformatOptions << " :: 2>&1";
  return RunShell(command.str()).status == 0;
}

bool PutFile(const std::string& image, const std::string& hostFile, const std::string& dosName) {
  return RunShell("mcopy -o -i " + Quote(image) + " " + Quote(hostFile) + " " + Quote("::" + dosName) + " 2>&1")
             .status == 0;
}

std::string GetFile(const std::string& image, const std::string& dosName, bool* found) {
  CommandResult s = RunShell("mcopy -n -i " + Quote(image) + " " + Quote("::" + dosName) + " - 2>/dev/null");
  if (found) *found = s.status == 0;
  return s.status == 0 ? s.out : "";
}

std::string ListFiles(const std::string& image, const std::string& dir) {
  return RunShell("mdir -b -i " + Quote(image) + " " + Quote(dir) + " 2>&1").out;
}

std::string FsckProblems(const std::string& image) {
  CommandResult s = RunShell("fsck.fat -n " + Quote(image) + " 2>&1");
  return s.status == 0 ? "" : s.out.empty() ? "fsck.fat failed" : s.out;
}

std::string D88Disk(const std::string& raw, const FloppyGeometry& g, bool writeProtected) {
  constexpr size_t kHeader = 0x2B0;
  std::string disk(kHeader, '\0');
  disk.replace(0, 8, "KXCVTEST");
  disk[0x1A] = writeProtected ? 0x10 : 0x00;
  disk[0x1B] = static_cast<char>(g.d88Media);
  int n = g.sectorBytes == 1024 ? 3 : g.sectorBytes == 512 ? 2 : 1;
  size_t at = 0;
  for (int track = 0; track < g.cylinders * g.heads; ++track) {
    Put32(disk, 0x20 + 4 * static_cast<size_t>(track), static_cast<uint32_t>(disk.size()));
    for (int r = 1; r <= g.sectors; ++r) {
      std::string header(16, '\0');
      header[0] = static_cast<char>(track / g.heads);
      header[1] = static_cast<char>(track % g.heads);
      header[2] = static_cast<char>(r);
      header[3] = static_cast<char>(n);
      Put16(header, 4, static_cast<uint32_t>(g.sectors));
      Put16(header, 14, static_cast<uint32_t>(g.sectorBytes));
      disk += header;
      disk += raw.substr(at, static_cast<size_t>(g.sectorBytes));
      at += static_cast<size_t>(g.sectorBytes);
    }
  }
  Put32(disk, 0x1C, static_cast<uint32_t>(disk.size()));
  return disk;
}

std::string RawOfD88Disk(const std::string& d88, int disk, const FloppyGeometry& g) {
  size_t start = 0;
  for (int i = 1; i < disk; ++i) start += Get32(d88, start + 0x1C);
  std::string raw;
  for (int track = 0; track < g.cylinders * g.heads; ++track) {
    size_t at = start + Get32(d88, start + 0x20 + 4 * static_cast<size_t>(track));
    for (int s = 0; s < g.sectors; ++s) {
      raw += d88.substr(at + 16, static_cast<size_t>(g.sectorBytes));
      at += 16 + static_cast<size_t>(g.sectorBytes);
    }
  }
  return raw;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FdiOf(const std::string& raw, int cylinders, int heads, int sectors, int sectorBytes) {
  std::string header(4096, '\0');
  Put32(header, 4, 0x90);
  Put32(header, 8, 4096);
  Put32(header, 12, static_cast<uint32_t>(raw.size()));
  Put32(header, 16, static_cast<uint32_t>(sectorBytes));
  Put32(header, 20, static_cast<uint32_t>(sectors));
  Put32(header, 24, static_cast<uint32_t>(heads));
  Put32(header, 28, static_cast<uint32_t>(cylinders));
  return header + raw;
}

namespace {

constexpr size_t kCylinderBytes = size_t{kHdHeads} * kHdSectors * 512;

size_t Cylinders(size_t bytes) { return (bytes + kCylinderBytes - 1) / kCylinderBytes; }

}  // namespace

bool FormatPartition(const std::string& path, int sectors, long hidden) {
  std::ostringstream command;
  command << "mformat -C -i " << Quote(path) << " -T " << sectors << " -h " << kHdHeads << " -s " << kHdSectors
          << " -H " << hidden << " -m 0xf8 :: 2>&1";
  return RunShell(command.str()).status == 0;
}

size_t PartitionStart(const std::vector<std::string>& partitions, int n) {
  size_t cylinder = 1;
  for (int i = 0; i + 1 < n; ++i) cylinder += Cylinders(partitions[static_cast<size_t>(i)].size());
  return cylinder * kCylinderBytes;
}

std::string HardDisk(const std::vector<std::string>& partitions) {
  std::string disk(kCylinderBytes, '\0');
  disk.replace(4, 4, "IPL1");
  disk[0xFE] = '\x55';
  disk[0xFF] = '\xAA';
  size_t cylinder = 1;
  for (size_t i = 0; i < partitions.size(); ++i) {
    size_t entry = 512 + 32 * i;
    size_t cylinders = Cylinders(partitions[i].size());
    disk[entry] = '\xA1';      // bootable, MS-DOS
    disk[entry + 1] = '\xA1';  // active, FAT16
    Put16(disk, entry + 10, static_cast<uint32_t>(cylinder));
    Put16(disk, entry + 14, static_cast<uint32_t>(cylinder + cylinders - 1));
    disk.replace(entry + 16, 16, "MS-DOS 6.20     ");
    std::string padded = partitions[i];
    padded.resize(cylinders * kCylinderBytes, '\0');
    disk += padded;
    cylinder += cylinders;
  }
  return disk;
}

std::string HdiOf(const std::string& disk) {
  std::string header(4096, '\0');
  Put32(header, 8, 4096);
  Put32(header, 12, static_cast<uint32_t>(disk.size()));
  Put32(header, 16, 512);
  Put32(header, 20, kHdSectors);
  Put32(header, 24, kHdHeads);
  Put32(header, 28, static_cast<uint32_t>(disk.size() / kCylinderBytes));
  return header + disk;
}

std::string NhdOf(const std::string& disk) {
  std::string header(0x200, '\0');
  header.replace(0, 15, std::string("T98HDDIMAGE.R0\0", 15));
  Put32(header, 0x110, 0x200);
  Put32(header, 0x114, static_cast<uint32_t>(disk.size() / kCylinderBytes));
  Put16(header, 0x118, kHdHeads);
  Put16(header, 0x11A, kHdSectors);
  Put16(header, 0x11C, 512);
  return header + disk;
}

std::string NfdR0Of(const std::string& raw, const FloppyGeometry& g, bool writeProtected) {
  constexpr size_t kIds = 0x120, kTracks = 163, kSectors = 26;
  std::string header(kIds + kTracks * kSectors * 16 + 0x10, '\0');
  header.replace(0, 15, std::string("T98FDDIMAGE.R0\0", 15));
  Put32(header, 0x110, static_cast<uint32_t>(header.size()));
  header[0x114] = writeProtected ? 1 : 0;
  header[0x115] = static_cast<char>(g.heads);
  int n = g.sectorBytes == 1024 ? 3 : 2;
  for (size_t t = 0; t < kTracks; ++t) {
    for (size_t s = 0; s < kSectors; ++s) {
      size_t at = kIds + (t * kSectors + s) * 16;
      bool there = t < static_cast<size_t>(g.cylinders * g.heads) && s < static_cast<size_t>(g.sectors);
      header[at] = there ? static_cast<char>(t / static_cast<size_t>(g.heads)) : '\xff';
      if (!there) continue;
      header[at + 1] = static_cast<char>(t % static_cast<size_t>(g.heads));
      header[at + 2] = static_cast<char>(s + 1);
      header[at + 3] = static_cast<char>(n);
      header[at + 4] = 1;  // MFM
    }
  }
  return header + raw;
}

std::string NfdR1Of(const std::string& raw, const FloppyGeometry& g, bool writeProtected) {
  constexpr size_t kTable = 0x120, kTracks = 164, kIds = kTable + kTracks * 4 + 0x10;
  size_t tracks = static_cast<size_t>(g.cylinders * g.heads), perTrack = static_cast<size_t>(g.sectors);
  std::string header(kIds + tracks * (16 + perTrack * 16), '\0');
  header.replace(0, 15, std::string("T98FDDIMAGE.R1\0", 15));
  Put32(header, 0x110, static_cast<uint32_t>(header.size()));
  header[0x114] = writeProtected ? 1 : 0;
  header[0x115] = static_cast<char>(g.heads);
  int n = g.sectorBytes == 1024 ? 3 : 2;
  for (size_t t = 0; t < tracks; ++t) {
    size_t track = kIds + t * (16 + perTrack * 16);
    Put32(header, kTable + t * 4, static_cast<uint32_t>(track));
    header[track] = static_cast<char>(perTrack);  // sectors (WORD), no special reads
    for (size_t s = 0; s < perTrack; ++s) {
      size_t at = track + 16 + s * 16;
      header[at] = static_cast<char>(t / static_cast<size_t>(g.heads));
      header[at + 1] = static_cast<char>(t % static_cast<size_t>(g.heads));
      header[at + 2] = static_cast<char>(s + 1);
      header[at + 3] = static_cast<char>(n);
      header[at + 4] = 1;  // MFM
    }
  }
  return header + raw;
}

namespace {

// The size code of a sector: 128 << code bytes.
char SizeCode(int sectorBytes) {
  char code = 0;
  while ((128 << code) < sectorBytes) ++code;
  return code;
}

bool AllOneByte(const std::string& data) { return data.find_first_not_of(data[0]) == std::string::npos; }

// TeleDisk's CRC: polynomial A097h, from 0, the high bit first.
uint16_t TeleDiskCrc(const std::string& bytes) {
  uint16_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0xA097 : crc << 1);
  }
  return crc;
}

}  // namespace

std::string ImdOf(const std::string& raw, const FloppyGeometry& g) {
  std::string out = "IMD 1.18: 01/01/2027 00:00:00\r\nkxcv test disk\r\n\x1a";
  size_t at = 0;
  for (int c = 0; c < g.cylinders; ++c) {
    for (int h = 0; h < g.heads; ++h) {
      // Mode 3: 500 kbps MFM (2HD, 1.44 MB); 5: 250 kbps MFM (2DD).
      out += {g.d88Media == 0x20 ? '\x03' : '\x05', static_cast<char>(c), static_cast<char>(h),
              static_cast<char>(g.sectors), SizeCode(g.sectorBytes)};
      for (int s = 1; s <= g.sectors; ++s) out += static_cast<char>(s);
      for (int s = 0; s < g.sectors; ++s, at += static_cast<size_t>(g.sectorBytes)) {
        std::string data = raw.substr(at, static_cast<size_t>(g.sectorBytes));
        // 02h: a sector of one byte repeated, that byte; 01h: the data.
        out += AllOneByte(data) ? std::string{'\x02', data[0]} : '\x01' + data;
      }
    }
  }
  return out;
}

std::string Td0Of(const std::string& raw, const FloppyGeometry& g) {
  // "TD" (no advanced compression), volume 0, check 0, version 2.1, the
  // data rate (2: 500 kbps, 0: 250 kbps), drive type, stepping with bit 7
  // for a comment, DOS allocation off, sides; its CRC.
  bool hd = g.d88Media == 0x20;
  std::string header{'T', 'D', '\0', '\0', '\x15', hd ? '\x02' : '\x00', hd ? '\x02' : '\x03', '\x80', '\0',
                     static_cast<char>(g.heads)};
  uint16_t crc = TeleDiskCrc(header);
  header += {static_cast<char>(crc), static_cast<char>(crc >> 8)};
  // The comment: its CRC over the rest, its length, the date (years from
  // 1900, month from 0, day, hour, minute, second), the text.
  std::string text = std::string("kxcv test disk") + '\0';
  std::string comment{static_cast<char>(text.size()), static_cast<char>(text.size() >> 8), 127, 0, 1, 0, 0, 0};
  comment += text;
  crc = TeleDiskCrc(comment);
  std::string out = header + std::string{static_cast<char>(crc), static_cast<char>(crc >> 8)} + comment;
  size_t at = 0;
  for (int c = 0; c < g.cylinders; ++c) {
    for (int h = 0; h < g.heads; ++h) {
      std::string track{static_cast<char>(g.sectors), static_cast<char>(c), static_cast<char>(h)};
      out += track + static_cast<char>(TeleDiskCrc(track));
      for (int s = 1; s <= g.sectors; ++s, at += static_cast<size_t>(g.sectorBytes)) {
        std::string data = raw.substr(at, static_cast<size_t>(g.sectorBytes));
        // C, H, R, N, flags, the data's CRC; the block's length (with its
        // encoding byte), the encoding (0: as it is), the data.
        out += {static_cast<char>(c), static_cast<char>(h), static_cast<char>(s), SizeCode(g.sectorBytes), '\0',
                static_cast<char>(TeleDiskCrc(data))};
        std::string block(2, '\0');
        Put16(block, 0, static_cast<uint32_t>(data.size() + 1));
        out += block + '\0' + data;
      }
    }
  }
  return out + '\xff';  // the end: a track of FFh sectors
}
