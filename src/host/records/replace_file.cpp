#include "host/records/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "msdos/disk_buffers.h"
#include "msdos/file_attributes.h"

namespace host {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string CannotBeWritten(const std::string& path, int error) {
  return path + ": cannot be written: " + std::strerror(error);
}

std::string TemporaryName(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + ".kxcv-new";
}

// Puts the written temporary in the place of `path`, its old content to
// `backup` (none: replaced), in steps each undone when a later one fails,
// so that a failure leaves the file and its backup as they were:
//   the temporary and the file exchange names (the temporary now holds
//   the old content); then the temporary and an older backup exchange
//   names, or the temporary is renamed to the backup's; then the
//   temporary, which now holds the older backup, is removed; last the
//   directory is synced, so that the new names survive a power loss.
std::string CommitReplacement(const std::string& temp, const std::string& path, const std::string& backup) {
  auto failed = [&](int error) { return CannotBeWritten(path, error); };
  auto undo = [&](int error) {
    // The temporary holds the new content again: it goes.
    if (msdos::ExchangeHostFiles(temp, path) != 0)
      return failed(error) + "; its old content is kept as " + temp;
    unlink(temp.c_str());
    return failed(error);
  };
  bool older = false;
  if (backup.empty()) {
    if (rename(temp.c_str(), path.c_str()) != 0) {
      int error = errno;
      unlink(temp.c_str());
      return failed(error);
    }
  } else {
    if (int error = msdos::ExchangeHostFiles(temp, path); error != 0) {
      unlink(temp.c_str());
      return failed(error);
    }
    struct stat st;
    older = lstat(backup.c_str(), &st) == 0;
    if (!older && errno != ENOENT) return undo(errno);
    int error = older ? msdos::ExchangeHostFiles(temp, backup)
                      : (rename(temp.c_str(), backup.c_str()) == 0 ? 0 : errno);
    if (error != 0) return undo(error);
  }
  if (older && unlink(temp.c_str()) != 0 && unlink(temp.c_str()) != 0)
    return path + ": written, but its older backup could not be removed: it is left as " + temp + " (" +
           std::strerror(errno) + ")";
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (int error = msdos::SyncHostDirectory(dir); error != 0)
    return path + ": written, but syncing its directory failed: " + std::strerror(error) +
           "; the new names may not survive a power loss";
  return {};
}

}  // namespace

std::string BackupName(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < start) return path + "bak";
  return path.substr(0, dot + 1) + "bak";
}

std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& source) {
  auto failed = [&](int error) { return CannotBeWritten(path, error); };
  struct stat old;
  // A destination that is itself a backup name (x.bak) cannot keep a
  // backup beside it: it is replaced as it is.
  std::string backup = BackupName(path);
  // A lookup that fails is never taken for a file that is not there.
  bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return path + ": cannot be written: looking it up failed: " + std::strerror(errno);
  bool keepOld = exists && S_ISREG(old.st_mode) && backup != path;
  if (keepOld && SameFile(backup, source))
    return path + ": cannot be written: its backup " + backup + " would replace " + source;
  struct stat st;
  if (keepOld && lstat(backup.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return path + ": cannot be written: its backup " + backup + " is a directory";
  std::string temp = TemporaryName(path);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // That name taken (another run, or one that was stopped): a name of its
  // own, the other file left alone.
  if (fd < 0 && errno == EEXIST) {
    temp += "-XXXXXX";
    fd = mkstemp(temp.data());
  }
  if (fd < 0) return failed(errno);
  // The temporary is private until written; then it takes the old file's
  // mode, or the mode any new file gets.
  mode_t mask = umask(0);
  umask(mask);
  int error = 0;
  for (size_t done = 0; done < bytes.size() && !error;) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!error && fchmod(fd, keepOld ? old.st_mode & 07777 : 0666 & ~mask) != 0) error = errno;
  while (!error && fsync(fd) != 0)
    if (errno != EINTR) error = errno;
  if (close(fd) != 0 && !error && errno != EINTR) error = errno;
  if (error) {
    unlink(temp.c_str());
    return failed(error);
  }
  return CommitReplacement(temp, path, keepOld ? backup : "");
}

std::string ReadWholeFile(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return path + ": cannot be read: " + std::strerror(errno);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return path + ": is a directory";
  }
  // Read to the end, every error said: a read that fails is never the end.
  std::string text;
  char buffer[65536];
  int error = 0;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  close(fd);
  if (error) return path + ": cannot be read: " + std::strerror(error);
  bytes = std::move(text);
  return {};
}

}  // namespace host
