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

Shell RunShell(const std::string& command) {
  std::string full = "MTOOLS_SKIP_CHECK=1 " + command;
  Shell result{-1, ""};
  FILE* p = popen(full.c_str(), "r");
  if (!p) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) result.out.append(buffer, n);
  int status = pclose(p);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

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
  Shell s = RunShell("mcopy -n -i " + Quote(image) + " " + Quote("::" + dosName) + " - 2>/dev/null");
  if (found) *found = s.status == 0;
  return s.status == 0 ? s.out : "";
}

std::string ListFiles(const std::string& image, const std::string& dir) {
  return RunShell("mdir -b -i " + Quote(image) + " " + Quote(dir) + " 2>&1").out;
}

std::string FsckProblems(const std::string& image) {
  Shell s = RunShell("fsck.fat -n " + Quote(image) + " 2>&1");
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
