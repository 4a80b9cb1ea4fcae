#include "msdos/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <memory>
#include <vector>

#include "pc98/charset.h"

namespace msdos {
namespace {

std::array<Drive, kDriveCount> drives;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Splits at '\' and '/'. Shift-JIS trail bytes can equal '\' (5Ch), so a
// lead byte carries its trail byte with it.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < path.size(); ++i) {
    auto b = static_cast<unsigned char>(path[i]);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead && i + 1 < path.size()) {
      parts.back() += path.substr(i, 2);
      ++i;
    } else if (b == '\\' || b == '/') {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(b);
    }
  }
  return parts;
}

// The entry of `dir` that the DOS name `name` (UTF-8) names.
std::optional<std::string> MatchEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  std::string exact = dir == "/" ? "/" + name : dir + "/" + name;
  if (lstat(exact.c_str(), &st) == 0) return name;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return std::nullopt;
  // Several names differing only in case: the same one every time.
  std::optional<std::string> found;
  while (dirent* e = readdir(d.get())) {
    if (SameIgnoringCase(e->d_name, name) && (!found || *found > e->d_name)) found = e->d_name;
  }
  return found;
}

bool IsNulDevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  return SameIgnoringCase(base, "NUL");
}

}  // namespace

void ResetDrives() { drives = {}; }

bool MapDrive(char letter, std::string hostDir, DriveKind kind) {
  char up = AsciiUpper(letter);
  if (up < 'A' || up > 'Z') return false;
  while (hostDir.size() > 1 && hostDir.back() == '/') hostDir.pop_back();
  drives[up - 'A'] = Drive{true, std::move(hostDir), kind};
  return true;
}

const Drive& DriveAt(int index) { return drives.at(index); }

int CurrentDrive() { return 0; }

std::optional<HostPath> ResolvePath(std::string_view dosPath) {
  int drive = CurrentDrive();
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    char up = AsciiUpper(dosPath[0]);
    if (up < 'A' || up > 'Z') return std::nullopt;
    drive = up - 'A';
    dosPath.remove_prefix(2);
  }
  const Drive& d = drives[drive];
  if (!d.mapped) return std::nullopt;

  // Every directory is taken from the root: the current directory of each
  // drive is its root.
  std::vector<std::string> names;
  for (std::string& part : SplitComponents(dosPath)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    std::optional<std::string> utf8 = pc98::SjisToUtf8(part);
    if (!utf8 || utf8->find('\0') != std::string::npos) return std::nullopt;
    names.push_back(std::move(*utf8));
  }

  HostPath result{d.hostDir, true, false};
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    if (last && IsNulDevice(names[i])) {
      result.nulDevice = true;
      return result;
    }
    std::optional<std::string> entry = MatchEntry(result.path, names[i]);
    if (!entry && !last) return std::nullopt;
    std::string next = entry ? *entry : names[i];
    result.path = result.path == "/" ? "/" + next : result.path + "/" + next;
    if (!entry) result.exists = false;
  }
  return result;
}

}  // namespace msdos
