#include "support/program_drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/address_files.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kFieldBytes = 48;
constexpr size_t kPieceEntries = 160;
constexpr size_t kLinePiece = 1023;  // what one read of a line takes at most
const std::string kEndText = "ADDRES_DAT_END:";

void Put(const fs::path& path, const std::string& bytes, bool readOnly = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (readOnly) fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
}

std::string Cut(const std::string& bytes, size_t keep) { return bytes.substr(0, std::min(keep, bytes.size())); }

// Lines as the program reads them: text mode (CR LF is one line end, 1Ah
// ends the file), at most 1023 characters a read.
std::vector<std::string> ReadLines(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    size_t length = (end == std::string::npos ? text.size() : end) - at;
    if (length >= kLinePiece) {
      lines.push_back(text.substr(at, kLinePiece));
      at += kLinePiece;
      continue;
    }
    lines.push_back(text.substr(at, length));
    at += length + 1;
  }
  return lines;
}

// Lines ended by CR LF, the form the program writes; false when the last
// one has no line end.
bool WrittenLines(const std::string& bytes, std::vector<std::string>& lines) {
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return true;
}

bool EndsWith(const std::string& name, const std::string& tail) {
  if (name.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Garbage() {
  std::string g = "\"a\",\"b\r\n\x81\"\r\nno quotes here\r\n,,,\r\n\"\x82\xA0\",\x00\"x\"\r\n";
  g += std::string(1500, 'x') + "\r\n\"" + std::string(1100, '\x88') + "\"\r\n";
  for (int i = 0; i < 256; ++i) g += static_cast<char>(i);
  return g;
}

}  // namespace

std::vector<std::string> ProgramDriveSpecs(const std::string& root) {
  return {"A=" + root + "/a", "B=" + root + "/" + kFloppyDir + ",floppy", "C=" + root + "/c,cdrom",
          "E=" + root + "/e"};
}

void MakeProgramDrives(const std::string& root) {
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(root, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto& e : fs::directory_iterator(root, ec)) fs::remove_all(e.path(), ec);
  fs::path a = fs::path(root) / "a";
  std::string data = DataFile(SampleEntries(3));
  std::string csv = CsvFile(SampleEntries(4, 10));
  Put(a / "KXmadd.DAT", data);
  Put(a / "KXmadd.K3", csv);
  Put(a / "KXmadd.$$$", "left by an earlier run\r\n", true);
  Put(a / "BIG.K3", CsvFile(SampleEntries(170, 100)));  // two pieces of address data
  Put(a / "CUT.DAT", Cut(data, kSeparator.size() * 2 + 4 * 50));  // ends inside the second entry
  Put(a / "NOEND.DAT", DataFile(SampleEntries(2, 20), false));
  Put(a / "BAD.K3", csv + "\"one\",\"two\"\r\nnot CSV\r\n");
  Put(a / "JUNK.CSV", Garbage());
  Put(a / "EMPTY.DAT", "");
  Put(a / "RO.K3", csv, true);  // an existing output that is read-only
  Put(a / "KXmadd.bak", "an old backup\r\n");
  Put(a / "SUB.X" / "IN.CSV", CsvFile(SampleEntries(2, 30)));
  Put(a / "DATA" / "KXmadd.DAT", DataFile(SampleEntries(5, 40)));
  Put(a / "DATA" / "KXmadd.K3", CsvFile(SampleEntries(1, 50)));
  fs::path b = fs::path(root) / kFloppyDir;
  Put(b / "DISK.DAT", DataFile(SampleEntries(2, 60)));
  Put(b / "DISK.K3", CsvFile(SampleEntries(2, 70)));
  // Shared settings on the floppy (KXDEF): text frames, key clicks, colours
  // that clash; the program's own file beside it.
  Put(b / "KX.def", "G-\r\n  B+ ;clicks\r\nNORMAL_COLOR 6\r\nSYSTEM_COLOR\t6\r\nLINE_COLOR 17\r\n");
  Put(a / "KXCV.def", ";the program's own\r\nWIN_TITLE 3\r\nBACK_COLOR_R 15\r\n");
  Put(fs::path(root) / "c" / "CD.DAT", DataFile(SampleEntries(1, 80)));
  fs::create_directories(fs::path(root) / "e");
  Put(fs::path(root) / "canary.txt", "beside the drives\n");
  Put(fs::path(root) / "canary" / "KXmadd.DAT", data);
}

void ToggleFloppyDisk(const std::string& root) {
  fs::path in = fs::path(root) / kFloppyDir, out = fs::path(root) / kEjectedFloppyDir;
  std::error_code ec;
  if (fs::exists(in, ec)) fs::rename(in, out, ec);
  else fs::rename(out, in, ec);
}

void InsertFloppyDisk(const std::string& root) {
  std::error_code ec;
  if (fs::exists(fs::path(root) / kEjectedFloppyDir, ec)) ToggleFloppyDisk(root);
}

TreeFiles ReadTree(const std::string& root) {
  TreeFiles files;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(root, ec)) {
    std::string name = fs::relative(e.path(), root, ec).string();
    struct stat st {};
    if (lstat(e.path().c_str(), &st) != 0) continue;
    TreeEntry entry;
    entry.readOnly = (st.st_mode & S_IWUSR) == 0;
    if (S_ISDIR(st.st_mode)) {
      files[name + "/"] = entry;
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    entry.bytes = s.str();
    files[name] = entry;
  }
  return files;
}

bool IsCompleteDataFile(const std::string& bytes) {
  std::vector<std::string> lines;
  if (!WrittenLines(bytes, lines) || lines.empty() || lines.back() != kEndText) return false;
  if ((lines.size() - 1) % 8 != 0 || (lines.size() - 1) / 8 > kPieceEntries) return false;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (i % 8 == 0 ? lines[i] + "\r\n" != kSeparator : lines[i].size() != kFieldBytes) return false;
  }
  return true;
}

bool IsProgramCsv(const std::string& bytes) {
  std::vector<std::string> lines;
  if (!WrittenLines(bytes, lines)) return false;
  for (const std::string& line : lines)
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  return true;
}

int DataEntryCount(const std::string& bytes) {
  std::vector<std::string> lines = ReadLines(bytes);
  size_t at = 0, entries = 0;
  while (at < lines.size() && lines[at].compare(0, kEndText.size(), kEndText) != 0) {
    if (at + 8 > lines.size()) return -1;
    at += 8;
    ++entries;
  }
  return static_cast<int>(entries);
}

int LineCount(const std::string& bytes) { return static_cast<int>(ReadLines(bytes).size()); }

std::string CheckProgramDrives(const TreeFiles& before, const TreeFiles& after, bool cutOff) {
  // Beside the drives: the same names, and the canary untouched.
  for (const auto& [name, entry] : before) {
    bool besides = name.find('/') == std::string::npos || name.rfind("canary/", 0) == 0;
    if (!besides) continue;
    auto now = after.find(name);
    if (now == after.end() || now->second.bytes != entry.bytes) return name + " beside the drives changed";
  }
  for (const auto& [name, entry] : after) {
    bool top = name.find('/') == std::string::npos || name.find('/') == name.size() - 1;
    if ((top || name.rfind("canary/", 0) == 0) && !before.count(name))
      return name + " appeared beside the drives";
  }

  // A CSV output has as many lines as some address data file (then or now)
  // has entries, or some CSV file lines (converted there and back).
  // Counted only when a CSV output needs it; a file is never its own proof.
  std::vector<std::pair<std::string, int>> counts;
  auto counted = [&](const std::string& self, int lines) {
    if (counts.empty())
      for (const TreeFiles* tree : {&before, &after})
        for (const auto& [name, entry] : *tree) {
          std::string owner = tree == &after ? name : "";
          counts.emplace_back(owner, DataEntryCount(entry.bytes));
          counts.emplace_back(owner, LineCount(entry.bytes));
        }
    for (const auto& [owner, count] : counts)
      if (count == lines && owner != self) return true;
    return false;
  };
  std::set<std::string> lowerNames;
  for (const auto& [name, entry] : after) lowerNames.insert(Lower(name));
  // A file that was there at the start, or is there now under another name.
  auto earlier = [&](const std::string& bytes) {
    for (const auto& [name, entry] : before)
      if (entry.bytes == bytes) return true;
    for (const auto& [name, entry] : after)
      if (entry.bytes == bytes && !EndsWith(name, "bak")) return true;
    return false;
  };

  // Whether a file of the base (the path up to its last ".") was committed:
  // it changed or appeared.
  auto committed = [&](const std::string& base) {
    for (const auto& [name, entry] : after) {
      if (name.back() == '/' || EndsWith(name, "$$$") || EndsWith(name, "bak")) continue;
      if (Lower(name).rfind(base, 0) != 0) continue;
      auto old = before.find(name);
      if (old == before.end() || old->second.bytes != entry.bytes) return true;
    }
    return false;
  };
  for (const auto& [name, entry] : before) {
    if (name.back() == '/' || after.count(name) || EndsWith(name, "$$$")) continue;
    // A backup gives way only to a new one, made by a commit of its base,
    // or to an output of its own name.
    size_t dot = name.rfind('.');
    if (EndsWith(name, "bak")) {
      if (lowerNames.count(Lower(name))) continue;
      if (dot != std::string::npos && !committed(Lower(name.substr(0, dot + 1))))
        return name + ": a backup vanished, and nothing was committed in its place";
      continue;
    }
    // A file replaced under the name as typed, in other letters.
    if (!lowerNames.count(Lower(name))) return name + " vanished";
  }
  for (const auto& [name, entry] : after) {
    if (name.back() == '/') continue;
    auto old = before.find(name);
    if (old != before.end() && old->second.bytes == entry.bytes) continue;
    if (EndsWith(name, "$$$")) {
      if (!cutOff) return name + ": a temporary file is left after the program ended";
      continue;
    }
    bool complete = IsCompleteDataFile(entry.bytes) ||
                    (IsProgramCsv(entry.bytes) && counted(name, LineCount(entry.bytes)));
    if (EndsWith(name, "bak")) {
      if (!complete && !earlier(entry.bytes))
        return name + ": a backup that holds neither an earlier file nor a conversion";
      continue;
    }
    if (!complete) return name + " is neither its old content nor a complete conversion";
  }
  return {};
}
