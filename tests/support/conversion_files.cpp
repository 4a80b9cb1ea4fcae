#include "support/conversion_files.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Sized(const std::optional<std::string>& text) {
  return text ? std::to_string(text->size()) + " bytes" : "absent";
}

}  // namespace

void LayOut(const ConversionFiles& files, const std::string& dir) {
  WriteFile(fs::path(dir) / files.inputName, files.input);
  for (const OutputFile& out : files.outputs) WriteFile(fs::path(dir) / out.name, out.oldText);
  WriteFile(fs::path(dir) / files.backupName, files.oldBackup);
}

std::vector<std::string> FileNames(const ConversionFiles& files) {
  std::vector<std::string> names{files.inputName};
  for (const OutputFile& out : files.outputs) names.push_back(out.name);
  names.push_back(files.backupName);
  names.push_back(files.temporaryName);
  return names;
}

FilesAfterRun CheckFiles(const ConversionFiles& files, const std::string& dir) {
  FilesAfterRun after;
  auto broke = [&](const std::string& rule) { after.broken.push_back(rule); };
  if (ReadFile(fs::path(dir) / files.inputName) != files.input)
    broke("the input " + files.inputName + " changed (" + Sized(ReadFile(fs::path(dir) / files.inputName)) + ", was " +
          std::to_string(files.input.size()) + ")");

  after.allNew = true;
  for (const OutputFile& out : files.outputs) {
    std::optional<std::string> now = ReadFile(fs::path(dir) / out.name);
    after.allNew = after.allNew && now == out.newText;
    if (!now)
      broke(out.name + " is gone: its old content is lost");
    else if (*now != out.oldText && *now != out.newText)
      broke(out.name + " holds neither its old content nor its complete new one (" + Sized(now) + ", new " +
            std::to_string(out.newText.size()) + ")");
  }

  // The named output's old content stays in it or moves to the backup; the
  // old backup goes only when the named output was committed.
  const OutputFile& named = files.outputs.front();
  std::optional<std::string> output = ReadFile(fs::path(dir) / named.name);
  std::optional<std::string> backup = ReadFile(fs::path(dir) / files.backupName);
  if (output != named.oldText && backup != named.oldText)
    broke("the old " + named.name + " is lost: in neither " + named.name + " nor " + files.backupName + " (" +
          Sized(backup) + ")");
  if (output != named.newText && backup != files.oldBackup)
    broke("the old " + files.backupName + " is lost though " + named.name + " does not hold its new content (" +
          files.backupName + " " + (backup == named.oldText ? "holds the old " + named.name : Sized(backup)) + ")");

  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    if (name == files.temporaryName || (name.size() >= 3 && name.compare(name.size() - 3, 3, "$$$") == 0))
      broke(name + " is left behind");
  }
  return after;
}
