#include "host/records/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace host {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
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
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat old;
  // A destination that is itself a backup name (x.bak) cannot keep a
  // backup beside it: it is replaced as it is.
  std::string backup = BackupName(path);
  bool keepOld = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && backup != path;
  if (keepOld && SameFile(backup, source))
    return path + ": cannot be written: its backup " + backup + " would replace " + source;
  std::string temp = dir + "." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return path + ": cannot be written: " + std::strerror(errno);
  // mkstemp makes the file private; give it the old file's mode, or the
  // mode any new file gets.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~mask);
  int error = 0;
  for (size_t done = 0; done < bytes.size() && !error;) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  // The old file becomes the backup (an older backup gives way), then the
  // new one takes its name; should that fail, the old one goes back.
  if (!error && keepOld && rename(path.c_str(), backup.c_str()) != 0) error = errno;
  if (!error && rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    if (keepOld) rename(backup.c_str(), path.c_str());
  }
  if (error) {
    unlink(temp.c_str());
    return path + ": cannot be written: " + std::strerror(error);
  }
  return {};
}

std::string ReadWholeFile(const std::string& path, std::string& bytes) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path + ": is a directory";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read: " + std::strerror(errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return path + ": cannot be read";
  bytes = text.str();
  return {};
}

}  // namespace host
