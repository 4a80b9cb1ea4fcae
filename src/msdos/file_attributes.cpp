#include "msdos/file_attributes.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "msdos/disk_buffers.h"
#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/files.h"
#include "msdos/volume_files.h"

namespace msdos {
namespace {

// The host path of an existing file or directory (not the NUL device).
// Nothing otherwise; `error` then says why: ENOENT, or the host's error
// when the lookup itself failed.
std::optional<std::string> Existing(std::string_view dosPath, int& error) {
  std::optional<HostPath> host = ResolvePath(dosPath);
  error = 0;
  if (!host || host->nulDevice || !host->exists) {
    error = !host && LookupFault() != 0 ? LookupFault() : ENOENT;
    return std::nullopt;
  }
  return host->path;
}

std::optional<std::string> Existing(std::string_view dosPath) {
  int error;
  return Existing(dosPath, error);
}

std::string_view DirectoryOf(const std::string& path) { return std::string_view(path).substr(0, path.rfind('/')); }

// A rename that the host retries on EINTR; 0 or the host's error.
template <typename Call>
int HostCall(Call call) {
  int result;
  do {
    result = call();
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// Whether the host's renameat2 lacks the flag asked for (a file system
// without it, or a kernel before it).
bool FlagUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// Exchanges two files through a third name of the host's own, beside the
// first: for file systems that cannot exchange in one step. Each step is
// undone when the next fails; 0 or the host's error.
int ExchangeInSteps(const std::string& a, const std::string& b) {
  std::string hold = std::string(DirectoryOf(a)) + "/.kxcv-exchange-XXXXXX";
  int fd = mkstemp(hold.data());
  if (fd < 0) return errno;
  close(fd);
  int error = HostCall([&] { return rename(a.c_str(), hold.c_str()); });
  if (error == 0) {
    error = HostCall([&] { return rename(b.c_str(), a.c_str()); });
    if (error == 0) {
      error = HostCall([&] { return rename(hold.c_str(), b.c_str()); });
      if (error == 0) return 0;
      rename(a.c_str(), b.c_str());
    }
    rename(hold.c_str(), a.c_str());
  }
  unlink(hold.c_str());
  return error;
}

// A call on two paths when either is on a volume: -1 when neither is, 1
// or 0 as `call` did when both are on one volume, 2 when they lie on two
// drives (no rename or exchange crosses a drive).
template <typename Call>
int OnOneVolume(std::string_view a, std::string_view b, Call call) {
  std::string_view restA, restB;
  int driveA, driveB;
  FatVolume* volumeA = VolumeOfPath(a, restA, &driveA);
  FatVolume* volumeB = VolumeOfPath(b, restB, &driveB);
  if (!volumeA && !volumeB) return -1;
  if (!volumeA || !volumeB || driveA != driveB) return 2;
  return call(*volumeA, restA, restB) ? 1 : 0;
}

}  // namespace

int GetFileAttributes(std::string_view dosPath) {
  std::string_view rest;
  if (FatVolume* volume = VolumeOfPath(dosPath, rest)) return VolumeFileAttributes(*volume, dosPath, rest);
  std::optional<HostPath> host = ResolvePath(dosPath);
  if (host && host->nulDevice) return 0;
  if (!host) return LookupFault() != 0 ? kLookupFailed : kNotFound;
  if (!host->exists) return kNotFound;
  struct stat st;
  if (stat(host->path.c_str(), &st) != 0) {
    // Gone since the lookup, or a dangling link: not there. Anything else
    // is a fault, never taken for a missing file.
    if (errno == ENOENT || errno == ENOTDIR) return kNotFound;
    RecordFailure("looking up", dosPath, errno);
    return kLookupFailed;
  }
  int attributes = 0;
  if (!(st.st_mode & S_IWUSR)) attributes |= kReadOnlyAttribute;
  if (S_ISDIR(st.st_mode)) attributes |= kDirectoryAttribute;
  return attributes;
}

bool SetFileAttributes(std::string_view dosPath, uint8_t attributes) {
  std::string_view rest;
  if (FatVolume* volume = VolumeOfPath(dosPath, rest)) return SetVolumeFileAttributes(*volume, rest, attributes);
  std::optional<std::string> path = Existing(dosPath);
  struct stat st;
  if (!path || stat(path->c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kReadOnlyAttribute) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  if (mode == (st.st_mode & 07777)) return true;
  ForgetWritableParent();
  return chmod(path->c_str(), mode) == 0;
}

bool DeleteFile(std::string_view dosPath) {
  std::string_view rest;
  if (FatVolume* volume = VolumeOfPath(dosPath, rest)) return DeleteVolumeFile(*volume, dosPath, rest);
  std::optional<std::string> path = Existing(dosPath);
  struct stat st;
  if (!path || lstat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;
  if (!ParentWritable(*path)) return false;
  if (int error = HostCall([&] { return unlink(path->c_str()); }); error != 0) {
    RecordFailure("deleting", dosPath, error);
    return false;
  }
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
  if (int onVolume = OnOneVolume(fromPath, toPath, [&](FatVolume& v, std::string_view from, std::string_view to) {
        return RenameVolumeFile(v, fromPath, from, toPath, to);
      });
      onVolume >= 0)
    return onVolume == 1 || (onVolume == 2 && refused(EXDEV));
  int error;
  std::optional<std::string> from = Existing(fromPath, error);
  if (!from) return refused(error);
  std::optional<HostPath> to = ResolvePath(toPath);
  if (!to) return refused(LookupFault() != 0 ? LookupFault() : ENOENT);
  if (to->nulDevice) return refused(EACCES);
  if (to->exists) return refused(EEXIST);
  bool sameDirectory = DirectoryOf(*from) == DirectoryOf(to->path);
  if (!ParentWritable(*from) || (!sameDirectory && !ParentWritable(to->path))) return refused(EACCES);
  // NOREPLACE: a target made since the check above is not overwritten either.
  error = HostCall([&] { return renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->path.c_str(), RENAME_NOREPLACE); });
  // A file system without NOREPLACE (NFS, some FUSE ones): the target was
  // looked for just now, as DOS itself would.
  if (FlagUnsupported(error)) error = HostCall([&] { return rename(from->c_str(), to->path.c_str()); });
  if (error != 0) return refused(error);
  NoteEntryRemoved(*from);
  NoteEntryAdded(to->path);
  return true;
}

bool ExchangeFiles(std::string_view aPath, std::string_view bPath) {
  auto refused = [&](int error) {
    RecordExchangeFailure(aPath, bPath, error);
    return false;
  };
  if (int onVolume = OnOneVolume(aPath, bPath, [&](FatVolume& v, std::string_view a, std::string_view b) {
        return ExchangeVolumeFiles(v, aPath, a, bPath, b);
      });
      onVolume >= 0)
    return onVolume == 1 || (onVolume == 2 && refused(EXDEV));
  int error;
  std::optional<std::string> a = Existing(aPath, error);
  if (!a) return refused(error);
  std::optional<std::string> b = Existing(bPath, error);
  if (!b) return refused(error);
  // Files only: a directory in a file's place is no file to exchange.
  struct stat st;
  for (const std::string* path : {&*a, &*b})
    if (lstat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return refused(EISDIR);
  if (!ParentWritable(*a) || !ParentWritable(*b)) return refused(EACCES);
  if (error = ExchangeHostFiles(*a, *b); error != 0) return refused(error);
  // Both names stay; the directories changed all the same.
  NoteDirectoryChanged(*a);
  NoteDirectoryChanged(*b);
  return true;
}

int ExchangeHostFiles(const std::string& a, const std::string& b) {
  int error = HostCall([&] { return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE); });
  return FlagUnsupported(error) ? ExchangeInSteps(a, b) : error;
}

}  // namespace msdos
