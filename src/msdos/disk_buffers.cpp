#include "msdos/disk_buffers.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "msdos/failure_record.h"
#include "msdos/volume_files.h"

namespace msdos {
namespace {

// A commit changes one or two directories: a short list serves.
std::vector<std::string> changed;

}  // namespace

int SyncHostDirectory(const std::string& dir) {
#if defined(__EMSCRIPTEN__)
  (void)dir;  // the page's files live in memory: nothing to put on a disk
  return 0;
#else
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  // A file system that cannot sync a directory (EINVAL) keeps no journal
  // of names to wait for.
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno != EINVAL) error = errno;
    break;
  }
  close(fd);
  return error;
#endif
}

void NoteDirectoryChanged(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  std::string dir = slash == 0 ? "/" : hostPath.substr(0, slash);
  if (std::find(changed.begin(), changed.end(), dir) == changed.end()) changed.push_back(std::move(dir));
}

bool ResetDisk() {
  bool ok = CommitVolumes();
  for (const std::string& dir : changed) {
    int error = SyncHostDirectory(dir);
    if (error == 0) continue;
    RecordDirectoryFailure("syncing", dir, error);
    ok = false;
  }
  changed.clear();
  return ok;
}

void ForgetChangedDirectories() { changed.clear(); }

}  // namespace msdos
