#include "host/images/open_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "host/images/d88_image.h"
#include "host/images/dsk_image.h"
#include "host/images/image_file.h"
#include "host/images/image_sectors.h"
#include "msdos/little_endian.h"

namespace host {
namespace {

using msdos::Le16;
using msdos::Le32;

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Raw floppy images, known by their size alone.
struct RawFloppy {
  uint64_t bytes;
  uint32_t sectorBytes;
  const char* name;
};
constexpr std::array<RawFloppy, 4> kRawFloppies{{
    {1261568, 1024, "raw 2HD image of 1024-byte sectors (1,261,568 bytes)"},
    {1474560, 512, "raw 1.44 MB image (1,474,560 bytes)"},
    {737280, 512, "raw 2DD image of 720 KB (737,280 bytes)"},
    {655360, 512, "raw 2DD image of 640 KB (655,360 bytes)"},
}};


std::unique_ptr<OpenedImage> Mount(std::unique_ptr<msdos::SectorDevice> device, std::string form, bool floppy,
                                   std::string& error) {
  std::string why;
  std::unique_ptr<msdos::FatVolume> volume = msdos::FatVolume::Mount(std::move(device), why);
  if (!volume) {
    error = Article(form.c_str()) + form + " with no FAT volume kxcv reads: " + why;
    return nullptr;
  }
  auto opened = std::make_unique<OpenedImage>();
  opened->volume = std::move(volume);
  opened->floppy = floppy;
  opened->form = std::move(form);
  return opened;
}

// Sectors in one run from `start`: of the size the BPB there gives (a hard
// disk's DOS may use logical sectors larger than the disk's own), else of
// the container's own size.
std::unique_ptr<OpenedImage> MountRun(std::shared_ptr<ImageFile> file, uint64_t start, uint64_t bytes,
                                      uint32_t sectorBytes, std::string form, bool floppy, std::string& error) {
  uint8_t boot[512];
  msdos::FatGeometry g;
  if (start + 512 <= file->Size() && file->Read(start, boot, 512) == 0 && msdos::ReadBpb(boot, g)) sectorBytes = g.sectorBytes;
  auto device = ImageSectors::Run(file, start, sectorBytes, static_cast<uint32_t>(bytes / sectorBytes), false);
  return Mount(std::move(device), std::move(form), floppy, error);
}

bool HasBpb(const ImageFile& file, uint64_t at) {
  uint8_t boot[512];
  msdos::FatGeometry g;
  return at + 512 <= file.Size() && file.Read(at, boot, 512) == 0 && msdos::ReadBpb(boot, g);
}

// A hard disk: its own volume when it begins with a BPB, else the FAT
// volumes the PC-9801 partition table (sector 1, 16 entries of 32 bytes:
// system ids, the IPL's and the start's and end's sector, head and
// cylinder, a name) points at; disk N is the Nth of them.
std::unique_ptr<OpenedImage> MountHardDisk(std::shared_ptr<ImageFile> file, uint64_t start, uint64_t bytes,
                                           uint32_t sectorBytes, uint32_t heads, uint32_t sectors, int number,
                                           std::string form, std::string& error) {
  if (HasBpb(*file, start)) {
    if (number != 1) {
      error = "a " + form + " of one volume without a partition table, no partition " + std::to_string(number);
      return nullptr;
    }
    return MountRun(file, start, bytes, sectorBytes, form, false, error);
  }
  uint8_t table[512];
  if (start + 1024 > file->Size() || file->Read(start + 512, table, 512) != 0) {
    error = "a " + form + " too short for a partition table";
    return nullptr;
  }
  // Geometries to try where the container gives none.
  std::vector<std::pair<uint32_t, uint32_t>> geometries{{heads, sectors}};
  if (heads == 0) geometries = {{8, 17}, {8, 33}, {16, 63}, {8, 32}, {4, 17}, {6, 17}, {16, 17}, {15, 17}};
  int found = 0;
  for (int i = 0; i < 16; ++i) {
    const uint8_t* p = table + 32 * i;
    if (p[0] == 0 && p[1] == 0) continue;
    for (const auto& [h, s] : geometries) {
      uint64_t first = (uint64_t{Le16(p + 10)} * h + p[9]) * s + p[8];
      uint64_t end = (uint64_t{Le16(p + 14)} + 1) * h * s;
      uint64_t at = start + first * sectorBytes;
      if (!HasBpb(*file, at)) continue;
      if (++found != number) break;
      uint64_t length = std::min(end * sectorBytes, bytes) - first * sectorBytes;
      return MountRun(file, at, length, sectorBytes,
                      form + " (partition " + std::to_string(number) + ")", false, error);
    }
  }
  error = found == 0 ? "a " + form + " with no FAT partition in its partition table"
                     : "a " + form + " of " + std::to_string(found) + " FAT partition" + (found == 1 ? "" : "s") +
                           ", no partition " + std::to_string(number);
  return nullptr;
}

// FDI and HDI (Anex86): 32 bytes of DWORDs (reserved 0, a type, the header's
// size, the data's size, bytes a sector, sectors a track, heads,
// cylinders), the header padded to its size, then the sectors.
std::unique_ptr<OpenedImage> TryAnex(std::shared_ptr<ImageFile> file, int number, bool& matched, std::string& error) {
  uint8_t h[32];
  matched = false;
  if (file->Size() < 32 || file->Read(0, h, 32) != 0 || Le32(h) != 0) return nullptr;
  uint64_t header = Le32(h + 8), data = Le32(h + 12), bps = Le32(h + 16), spt = Le32(h + 20), heads = Le32(h + 24),
           cyl = Le32(h + 28);
  if (header < 32 || header + data != file->Size() || (bps != 256 && bps != 512 && bps != 1024 && bps != 2048) ||
      bps * spt * heads * cyl != data)
    return nullptr;
  matched = true;
  if (heads <= 2 && cyl <= 85) {
    if (number != 1) {
      error = "an FDI image, which holds one disk only";
      return nullptr;
    }
    return MountRun(file, header, data, static_cast<uint32_t>(bps), "FDI image", true, error);
  }
  return MountHardDisk(file, header, data, static_cast<uint32_t>(bps), static_cast<uint32_t>(heads),
                       static_cast<uint32_t>(spt), number, "HDI image", error);
}

// NHD (T98-Next): "T98HDDIMAGE.R0", a comment of 256 bytes, then the
// header's size (DWORD at 110h), cylinders (DWORD), heads, sectors a track
// and bytes a sector (WORDs).
std::unique_ptr<OpenedImage> TryNhd(std::shared_ptr<ImageFile> file, int number, bool& matched, std::string& error) {
  uint8_t h[0x120];
  matched = false;
  if (file->Size() < sizeof h || file->Read(0, h, sizeof h) != 0 || std::memcmp(h, "T98HDDIMAGE.R0\0", 15) != 0)
    return nullptr;
  matched = true;
  uint64_t header = Le32(h + 0x110), cyl = Le32(h + 0x114);
  uint32_t heads = Le16(h + 0x118), spt = Le16(h + 0x11A), bps = Le16(h + 0x11C);
  uint64_t data = cyl * heads * spt * bps;
  if (bps == 0 || header + data > file->Size()) {
    error = "an NHD image whose header does not match its size";
    return nullptr;
  }
  return MountHardDisk(file, header, data, bps, heads, spt, number, "NHD image", error);
}

// An NFD's sectors as they follow its header: (track, C H R N) and where
// the data lies. Sectors of the first one's size and R from 1 make the
// volume, track by track.
struct NfdSector {
  uint32_t track;
  uint8_t r, n;
  uint64_t at;
};

std::unique_ptr<OpenedImage> MountNfd(std::shared_ptr<ImageFile> file, const std::vector<NfdSector>& sectors,
                                      uint64_t end, bool writeProtected, const std::string& form,
                                      std::string& error) {
  if (sectors.empty() || end > file->Size()) {
    error = sectors.empty() ? "an " + form + " of no sectors" : "an " + form + " shorter than its sectors";
    return nullptr;
  }
  uint32_t sectorBytes = 128u << (sectors.front().n & 7), perTrack = 0, tracks = 0;
  for (const NfdSector& s : sectors) {
    if ((128u << (s.n & 7)) != sectorBytes || s.r < 1) continue;
    perTrack = std::max<uint32_t>(perTrack, s.r);
    tracks = std::max(tracks, s.track + 1);
  }
  std::vector<uint64_t> offsets(size_t{tracks} * perTrack, UINT64_MAX);
  for (const NfdSector& s : sectors)
    if ((128u << (s.n & 7)) == sectorBytes && s.r >= 1) offsets[s.track * perTrack + s.r - 1] = s.at;
  auto device = std::make_unique<ImageSectors>(file, sectorBytes, std::move(offsets), writeProtected);
  return Mount(std::move(device), form, true, error);
}

// NFD (T98-Next): "T98FDDIMAGE.Rn", a comment of 256 bytes, the header's
// size (DWORD at 110h), the write-protect flag and the heads, then for r0
// the IDs of 163 tracks of 26 sectors, 16 bytes each (C, H, R, N, ...; C
// FFh: no sector), the data in that order after the header. r1 has
// instead 164 DWORDs at 120h, where each track's IDs lie (0: none): a
// sector count and a count of special reads (WORDs, 16 bytes in all),
// then the sectors' IDs of 16 bytes (C, H, R, N, ..., the retries at +10);
// the data follows the header track by track.
std::unique_ptr<OpenedImage> TryNfd(std::shared_ptr<ImageFile> file, int number, bool& matched,
                                    std::string& error) {
  uint8_t id[16];
  matched = false;
  if (file->Size() < 0x120 || file->Read(0, id, 16) != 0 || std::memcmp(id, "T98FDDIMAGE.R", 13) != 0 ||
      (id[13] != '0' && id[13] != '1') || id[14] != 0)
    return nullptr;
  matched = true;
  bool r1 = id[13] == '1';
  std::string form = r1 ? "NFD r1 image" : "NFD r0 image";
  size_t headerBytes = r1 ? 0x120 + 164 * 4 : 0x120 + 163 * 26 * 16;
  std::vector<uint8_t> h(headerBytes);
  if (file->Size() < h.size() || file->Read(0, h.data(), h.size()) != 0) {
    error = "an " + form + " whose header cannot be read";
    return nullptr;
  }
  if (number != 1) {
    error = "an NFD image, which holds one disk only";
    return nullptr;
  }
  uint64_t at = Le32(&h[0x110]);
  std::vector<NfdSector> sectors;
  if (!r1) {
    for (uint32_t t = 0; t < 163; ++t) {
      for (size_t s = 0; s < 26; ++s) {
        const uint8_t* p = &h[0x120 + (t * 26 + s) * 16];
        if (p[0] == 0xFF) continue;
        sectors.push_back({t, p[2], p[3], at});
        at += 128u << (p[3] & 7);
      }
    }
    return MountNfd(file, sectors, at, h[0x114] != 0, form, error);
  }
  for (uint32_t t = 0; t < 164; ++t) {
    uint64_t track = Le32(&h[0x120 + t * 4]);
    if (track == 0) continue;
    uint8_t head[16];
    if (track + 16 > file->Size() || file->Read(track, head, 16) != 0) {
      error = "an NFD r1 image whose track " + std::to_string(t) + " lies past its end";
      return nullptr;
    }
    uint32_t count = Le16(head), diag = Le16(head + 2);
    std::vector<uint8_t> ids(size_t{count} * 16);
    if (track + 16 + ids.size() > file->Size() || (count > 0 && file->Read(track + 16, ids.data(), ids.size()) != 0)) {
      error = "an NFD r1 image whose track " + std::to_string(t) + " lies past its end";
      return nullptr;
    }
    // Special reads and retried sectors put more data among the sectors';
    // a floppy of DOS files has neither.
    bool retried = false;
    for (uint32_t s = 0; s < count; ++s) retried = retried || ids[s * 16 + 10] != 0;
    if (diag != 0 || retried) {
      error = "an NFD r1 image of copy-protected tracks (special reads or retries on track " + std::to_string(t) +
              ")";
      return nullptr;
    }
    for (uint32_t s = 0; s < count; ++s) {
      const uint8_t* p = &ids[s * 16];
      sectors.push_back({t, p[2], p[3], at});
      at += 128u << (p[3] & 7);
    }
  }
  return MountNfd(file, sectors, at, h[0x114] != 0, form, error);
}

}  // namespace

void SplitImageName(const std::string& spec, std::string& path, int& number) {
  path = spec;
  number = 1;
  size_t hash = spec.rfind('#');
  if (hash == std::string::npos || hash + 1 == spec.size() || IsRegularFile(spec)) return;
  int n = 0;
  for (size_t i = hash + 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9' || n > 1000) return;
    n = n * 10 + (spec[i] - '0');
  }
  if (n < 1) return;
  path = spec.substr(0, hash);
  number = n;
}

bool IsImagePath(const std::string& spec) {
  std::string path;
  int number;
  SplitImageName(spec, path, number);
  return IsRegularFile(path);
}

std::unique_ptr<OpenedImage> OpenDiskImage(const std::string& path, int number, std::string& error) {
  std::shared_ptr<ImageFile> file = ImageFile::Open(path, error);
  if (!file) return nullptr;
  if (LooksLikeD88(*file)) {
    std::vector<D88Disk> disks;
    if (!ReadD88(*file, disks, error)) return nullptr;
    if (number > static_cast<int>(disks.size())) {
      error = "a D88 image of " + std::to_string(disks.size()) + " disk" + (disks.size() == 1 ? "" : "s") +
              ", no disk " + std::to_string(number);
      return nullptr;
    }
    D88Disk& disk = disks[static_cast<size_t>(number - 1)];
    if (disk.sectorBytes == 0) {
      error = "a D88 image whose disk " + std::to_string(number) + " is unformatted";
      return nullptr;
    }
    auto device = std::make_unique<ImageSectors>(file, disk.sectorBytes, std::move(disk.offsets), disk.writeProtected);
    return Mount(std::move(device), "D88 image" + (disks.size() > 1 ? " (disk " + std::to_string(number) + ")" : ""),
                 true, error);
  }
  if (DumpKind(*file) != nullptr) {
    if (number != 1) {
      error = std::string(Article(DumpKind(*file))) + DumpKind(*file) + ", which holds one disk only";
      return nullptr;
    }
    std::string form;
    std::unique_ptr<msdos::SectorDevice> device = OpenDump(file, form, error);
    if (!device) return nullptr;
    return Mount(std::move(device), form, true, error);
  }
  bool matched = false;
  if (std::unique_ptr<OpenedImage> nhd = TryNhd(file, number, matched, error); nhd || matched) return nhd;
  if (std::unique_ptr<OpenedImage> nfd = TryNfd(file, number, matched, error); nfd || matched) return nfd;
  if (std::unique_ptr<OpenedImage> anex = TryAnex(file, number, matched, error); anex || matched) return anex;
  for (const RawFloppy& raw : kRawFloppies) {
    if (file->Size() != raw.bytes) continue;
    if (number != 1) {
      error = std::string("a ") + raw.name + ", which holds one disk only";
      return nullptr;
    }
    return MountRun(file, 0, raw.bytes, raw.sectorBytes, raw.name, true, error);
  }
  // A raw hard disk: whole sectors, at least the IPL and the partition table.
  if (file->Size() % 512 == 0 && file->Size() >= 4 * 1024 * 1024)
    return MountHardDisk(file, 0, file->Size(), 512, 0, 0, number,
                         "raw hard-disk image (" + WithThousands(file->Size()) + " bytes)", error);
  error = "a file of " + WithThousands(file->Size()) +
          " bytes with no D88, FDI, HDI, NHD, NFD, ImageDisk or TeleDisk header, nor the size of a raw floppy or "
          "hard-disk image";
  return nullptr;
}

std::string WithThousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace host
