#include "host/postal/postal_command.h"

#include <cstdio>
#include <filesystem>

#include "host/postal/postal_file.h"
#include "host/records/replace_file.h"

namespace host {
namespace {

constexpr char kTableName[] = "postal-codes.bin";

void Say(const std::string& text) { std::fprintf(stderr, "kxcv: %s\n", text.c_str()); }

// The table file kxcv reads: --postal-table, else postal-codes.bin beside
// the program (a build) or in ../share/kxcv from it (installed).
std::vector<std::string> PostalTablePlaces(const Options& options) {
  if (!options.postalTable.empty()) return {options.postalTable};
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {kTableName};
  std::filesystem::path dir = program.parent_path();
  return {(dir / kTableName).string(), (dir.parent_path() / "share" / "kxcv" / kTableName).string()};
}

// The table, or nothing and what was wrong said.
std::unique_ptr<PostalTable> ReadTable(const Options& options) {
  std::vector<std::string> places = PostalTablePlaces(options);
  for (const std::string& place : places) {
    std::error_code ec;
    bool there = std::filesystem::exists(place, ec);
    // A lookup that fails is said, never taken for a table not installed.
    if (ec) {
      Say(place + ": cannot be read: " + ec.message());
      return nullptr;
    }
    if (options.postalTable.empty() && !there) continue;
    std::string bytes, error;
    error = ReadWholeFile(place, bytes);
    if (error.empty()) {
      std::unique_ptr<PostalTable> table = LoadPostalTable(std::move(bytes), error);
      if (table) return table;
      error = place + ": " + error;
    }
    Say(error);
    return nullptr;
  }
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  Say("the postal code table is not installed (looked for " + looked + "); the set-up fetches its data");
  return nullptr;
}

}  // namespace

int RunPostalCommand(const Options& options, const ProgramLineReader& otherLines) {
  // The file first: a file that cannot be read costs no table.
  const std::string& source = options.postalCodes;
  std::string bytes;
  std::string error = ReadWholeFile(source, bytes);
  if (!error.empty()) {
    Say(error);
    return 1;
  }
  std::unique_ptr<PostalTable> table = ReadTable(options);
  if (!table) return 1;
  std::unique_ptr<PostalIndex> index = IndexPostalTable(*table);
  PostalRun run = FillPostalCodes(bytes, source, *index, otherLines);
  // A file that cannot be read to its end changes nothing: no entry's
  // change is told.
  if (!run.error.empty()) {
    Say(run.error);
    return 1;
  }
  for (const std::string& m : run.messages) Say(m);
  Say(PostalSummary(run, source));
  std::string destination = options.output.empty() ? source : options.output;
  if (options.dryRun) {
    Say("--dry-run: nothing written");
    return 0;
  }
  if (run.changed == 0 && destination == source) return 0;
  error = ReplaceFile(destination, run.bytes, source);
  if (error.empty()) return 0;
  Say(error);
  return 1;
}

}  // namespace host
