#include "host/keys/key_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

// Reads a key file: refused unless it is a regular file of at most
// kMaxKeyFileBytes, and never more than that is read (a file that grows
// while it is read is refused too).
std::string ReadKeyFile(const std::string& path, std::string& text) {
  std::string name = "the key file " + Printable(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "cannot read " + name + ": " + std::strerror(errno);
  struct stat info {};
  std::string error;
  if (fstat(fd, &info) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = name + " is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    error = name + " is not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxKeyFileBytes) {
    error = name + " is larger than " + std::to_string(kMaxKeyFileBytes >> 20) + " MiB";
  } else {
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (got < text.size()) {
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (error.empty() && got > static_cast<size_t>(info.st_size)) error = name + " grew while it was read";
    text.resize(got);
  }
  ::close(fd);
  return error;
}

}  // namespace

std::string LoadKeyScript(const std::vector<KeySource>& sources, KeyScript& script) {
  for (const KeySource& source : sources) {
    std::string text;
    if (source.isFile) {
      std::string error = ReadKeyFile(source.text, text);
      if (!error.empty()) return error;
    }
    std::string error = ParseKeyScript(source.isFile ? text : source.text, script);
    if (!error.empty()) return source.isFile ? Printable(source.text) + ": " + error : error;
  }
  return {};
}

}  // namespace host
