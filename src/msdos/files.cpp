#include "msdos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/text_stream.h"
#include "msdos/volume_files.h"
#include "pc98/busy.h"

namespace msdos {
namespace {

// DOS hands out 5 and up; 0 to 4 are the standard devices.
constexpr int kFirstHandle = 5;
constexpr int kHandleCount = 20;

std::array<int, kHandleCount> fds = [] {
  std::array<int, kHandleCount> a;
  a.fill(-1);
  return a;
}();

int* Slot(int handle) {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandleCount) return nullptr;
  int* fd = &fds[handle - kFirstHandle];
  return *fd == -1 ? nullptr : fd;
}

int Store(int fd) {
  for (int i = 0; i < kHandleCount; ++i) {
    if (fds[i] == -1) {
      fds[i] = fd;
      return i + kFirstHandle;
    }
  }
  if (fd >= 0 || IsVolumeDescriptor(fd)) CloseDescriptor(fd);
  return -1;
}

}  // namespace

void ResetFiles() {
  for (int& fd : fds) {
    if (fd >= 0 || IsVolumeDescriptor(fd)) CloseDescriptor(fd);
    fd = -1;
  }
  ResetTextStreams();
  ResetVolumeFiles();
  ClearFailures();
}

int OpenReadDescriptor(std::string_view dosPath) {
  std::string_view rest;
  if (VolumeOfPath(dosPath, rest)) return OpenVolumeFile(dosPath, false);
  std::optional<HostPath> host = ResolvePath(dosPath);
  if (!host) return -1;
  if (host->nulDevice) return kNulDescriptor;
  if (!host->exists) return -1;
  // O_NONBLOCK so that a FIFO cannot stall the open; only regular files pass.
  int fd = open(host->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Gone since the lookup is plainly not there; anything else is a fault
    // the user must hear of.
    if (errno != ENOENT) RecordFailure("opening", dosPath, errno);
    return -1;
  }
  struct stat st;
  bool known = fstat(fd, &st) == 0;
  if (!known) RecordFailure("opening", dosPath, errno);
  if (!known || !S_ISREG(st.st_mode) || !(st.st_mode & S_IRUSR)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

// The directory last found writable inside a lookup run, and the run. A
// conversion asks about its output directory twice for each of a thousand
// pieces; this layer changes a mode only through SetFileAttributes, which
// forgets it, and another program's changes are not looked for inside a
// run.
unsigned writableRun = 0;
std::string writableDir;

}  // namespace

bool ParentWritable(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  std::string_view dir = slash == 0 ? std::string_view("/") : std::string_view(hostPath).substr(0, slash);
  unsigned run = LookupRunNumber();
  if (run != 0 && run == writableRun && dir == writableDir) return true;
  std::string path(dir);
  struct stat st;
  bool known = stat(path.c_str(), &st) == 0;
  // Not there is not writable; any other failure is a fault to name.
  if (!known && errno != ENOENT && errno != ENOTDIR) RecordDirectoryFailure("looking up", path, errno);
  bool writable = known && S_ISDIR(st.st_mode) && (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR);
  if (writable && run != 0) {
    writableRun = run;
    writableDir = std::move(path);
  }
  return writable;
}

void ForgetWritableParent() { writableRun = 0; }

int OpenFile(std::string_view dosPath) {
  int fd = OpenReadDescriptor(dosPath);
  return fd == -1 ? -1 : Store(fd);
}

int ReadFile(int handle, uint8_t* buffer, uint16_t count) {
  pc98::Busy();  // a conversion reads all the time: the host may present
  int* fd = Slot(handle);
  if (!fd) return -1;
  if (*fd == kNulDescriptor) return 0;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ReadDescriptor(*fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? static_cast<int>(done) : -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int>(done);
}

bool CloseFile(int handle) {
  int* fd = Slot(handle);
  if (!fd) return false;
  if (*fd >= 0 || IsVolumeDescriptor(*fd)) CloseDescriptor(*fd);
  *fd = -1;
  return true;
}

}  // namespace msdos
