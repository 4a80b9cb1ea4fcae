// The floor a conversion is measured against: the least work that reads its
// input and writes its output. One process reads the input in 1 MiB blocks
// and writes exactly the output's bytes (taken from EXPECTED, a file mapped
// into memory, not parsed), file by file, each synced before it is closed
// unless "nosync" is given; "temp" writes each file as a temporary, synced,
// then renamed to its name and the directory synced, as kxcv's DOS must
// (a rename is lasting only once its directory is on the disk). Usage:
//   floor INPUT EXPECTED sync|nosync|temp NAME:SIZE...
// The outputs are EXPECTED's bytes in order, cut at the sizes given.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The current directory, where the outputs are.
bool SyncDirectory() {
  int dir = open(".", O_RDONLY | O_DIRECTORY);
  bool synced = dir >= 0 && fsync(dir) == 0;
  if (dir >= 0) close(dir);
  return synced;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int Fail(const char* what) {
  std::perror(what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: floor INPUT EXPECTED sync|nosync|temp NAME:SIZE...\n");
    return 2;
  }
  bool temp = std::strcmp(argv[3], "temp") == 0;
  bool sync = temp || std::strcmp(argv[3], "sync") == 0;
  int in = open(argv[1], O_RDONLY);
  int expected = open(argv[2], O_RDONLY);
  struct stat st;
  if (in < 0 || expected < 0 || fstat(expected, &st) != 0) return Fail("floor: open");
  size_t total = static_cast<size_t>(st.st_size);
  const char* bytes = static_cast<const char*>(
      total ? mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_POPULATE, expected, 0) : "");
  if (bytes == MAP_FAILED) return Fail("floor: mmap");

  constexpr size_t kBlock = 1 << 20;
  std::unique_ptr<char[]> block(new char[kBlock]);
  size_t at = 0;
  for (int i = 4; i < argc; ++i) {
    std::string spec = argv[i];
    size_t colon = spec.rfind(':');
    size_t size = std::strtoull(spec.c_str() + colon + 1, nullptr, 10);
    // The input is read as the output goes: a block of input per block
    // of output at most, the rest once the outputs are written.
    if (read(in, block.get(), kBlock) < 0) return Fail("floor: read");
    std::string name = spec.substr(0, colon);
    // The temporary is named as kxcv's DOS names it, the name with $$$ for
    // its extension: the directory operations are then on the same names
    // (a name's hash decides which of the directory's blocks is searched).
    std::string tempName = name.substr(0, name.rfind('.')) + ".$$$";
    int out = open(temp ? tempName.c_str() : name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || at + size > total || !WriteAll(out, bytes + at, size)) return Fail("floor: write");
    at += size;
    if (sync && fsync(out) != 0) return Fail("floor: fsync");
    if (close(out) != 0) return Fail("floor: close");
    if (temp && rename(tempName.c_str(), name.c_str()) != 0) return Fail("floor: rename");
    if (temp && !SyncDirectory()) return Fail("floor: directory sync");
  }
  for (ssize_t n; (n = read(in, block.get(), kBlock)) != 0;)
    if (n < 0) return Fail("floor: read");
  return 0;
}
