#include "msdos/file_attributes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/files.h"

namespace msdos {
namespace {

// The host path of an existing file or directory (not the NUL device).
std::optional<std::string> Existing(std::string_view dosPath) {
  std::optional<HostPath> host = ResolvePath(dosPath);
  if (!host || host->nulDevice || !host->exists) return std::nullopt;
  return host->path;
}

}  // namespace

int GetFileAttributes(std::string_view dosPath) {
  std::optional<HostPath> host = ResolvePath(dosPath);
  if (host && host->nulDevice) return 0;
  if (!host || !host->exists) return -1;
  struct stat st;
  if (stat(host->path.c_str(), &st) != 0) return -1;
  int attributes = 0;
  if (!(st.st_mode & S_IWUSR)) attributes |= kReadOnlyAttribute;
  if (S_ISDIR(st.st_mode)) attributes |= kDirectoryAttribute;
  return attributes;
}

bool SetFileAttributes(std::string_view dosPath, uint8_t attributes) {
  std::optional<std::string> path = Existing(dosPath);
  struct stat st;
  if (!path || stat(path->c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kReadOnlyAttribute) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  ForgetWritableParent();
  return chmod(path->c_str(), mode) == 0;
}

bool DeleteFile(std::string_view dosPath) {
  std::optional<std::string> path = Existing(dosPath);
  struct stat st;
  if (!path || lstat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;
  if (!ParentWritable(*path)) return false;
  if (unlink(path->c_str()) != 0) return false;
  NoteEntryRemoved(*path);
  return true;
}

bool RenameFile(std::string_view fromPath, std::string_view toPath) {
  // Each refusal gives the reason the host would, for the failure record.
  auto refused = [&](int error) {
    RecordRenameFailure(fromPath, toPath, error);
    return false;
  };
  if (HoldsWildcard(toPath)) return refused(EINVAL);
  std::optional<std::string> from = Existing(fromPath);
  std::optional<HostPath> to = ResolvePath(toPath);
  if (!from || !to) return refused(ENOENT);
  if (to->nulDevice) return refused(EACCES);
  if (to->exists) return refused(EEXIST);
  // One look where both are in the same directory, as a rename mostly is.
  auto directory = [](const std::string& path) { return std::string_view(path).substr(0, path.rfind('/')); };
  bool sameDirectory = directory(*from) == directory(to->path);
  if (!ParentWritable(*from) || (!sameDirectory && !ParentWritable(to->path))) return refused(EACCES);
  // NOREPLACE: a target made since the check above is not overwritten either.
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->path.c_str(), RENAME_NOREPLACE) != 0)
    return refused(errno);
  NoteEntryRemoved(*from);
  NoteEntryAdded(to->path);
  return true;
}

}  // namespace msdos
