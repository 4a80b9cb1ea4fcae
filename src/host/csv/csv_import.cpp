#include "host/csv/csv_import.h"

#include <algorithm>

#include "host/records/command_output.h"
#include "host/csv/csv_rows.h"
#include "host/records/replace_file.h"

namespace host {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Where(const std::string& name, int line, size_t column) {
  return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

}  // namespace

ImportResult ImportCsvText(std::string_view bytes, const std::string& name, CsvEncoding encoding,
                           bool dropHeader, bool replace) {
  ImportResult r;
  bool bom = bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  SourceEncoding source = SourceEncoding::Cp932;
  if (encoding == CsvEncoding::Utf8) source = SourceEncoding::Utf8;
  else if (encoding == CsvEncoding::Auto && IsUtf8(bytes) && (bom || !IsPlainAscii(bytes)))
    source = SourceEncoding::Utf8;
  if (source == SourceEncoding::Utf8 && bom) bytes.remove_prefix(kUtf8Bom.size());

  CsvRows rows = ReadCsvRows(bytes, false);
  if (rows.openQuoteLine != 0) {
    r.messages.push_back(name + ":" + std::to_string(rows.openQuoteLine) +
                         ": a quoted field has no closing quote; nothing written");
    r.refused = true;
    return r;
  }
  if (dropHeader && !rows.rows.empty()) rows.rows.erase(rows.rows.begin());
  if (rows.rows.empty()) {
    r.messages.push_back(name + ": no entries; nothing written");
    r.refused = true;
    return r;
  }

  size_t width = 0;
  for (const CsvRow& row : rows.rows) width = std::max(width, row.size());
  // Columns past the seventh are left out: the program would not read them,
  // and with them a line could pass the 1023 characters it reads at once.
  bool reportedWide = false;
  if (width > kProgramColumns) {
    for (const CsvRow& row : rows.rows) {
      for (size_t i = kProgramColumns; i < row.size() && !reportedWide; ++i) {
        if (row[i].text.empty()) continue;
        r.messages.push_back(Where(name, row[i].line, i + 1) + "the program reads " +
                             std::to_string(kProgramColumns) + " columns; columns " +
                             std::to_string(kProgramColumns + 1) + " to " + std::to_string(width) +
                             " are not written");
        reportedWide = true;
      }
    }
  }
  // Every line gets all seven: the program's reader needs a field for each
  // column its edit sequence names, and passes over those it does not.
  width = kProgramColumns;

  int unconvertible = 0;
  bool badBytes = false;
  for (const CsvRow& row : rows.rows) {
    std::vector<std::string> line;
    for (size_t i = 0; i < width; ++i) {
      ProgramField f;
      if (i < row.size()) {
        f = MakeProgramField(row[i].text, source, replace);
        for (const FieldIssue& issue : f.issues) {
          // A file in another encoding would be all errors: the first says where.
          if (issue.kind == FieldIssueKind::BadBytes && badBytes) continue;
          r.messages.push_back(Where(name, row[i].line, i + 1) + DescribeIssue(issue));
          if (issue.kind == FieldIssueKind::NoSjisForm) ++unconvertible;
          if (issue.kind == FieldIssueKind::BadBytes) badBytes = true;
        }
      }
      line.push_back(f.sjis);
    }
    r.text += ProgramCsvLine(line);
    ++r.entries;
  }
  if (badBytes)
    r.Refuse(name + ": not " + std::string(source == SourceEncoding::Utf8 ? "UTF-8" : "Shift-JIS (CP932)") +
             " text; nothing written (--csv-encoding names the file's encoding)");
  if (unconvertible) r.Refuse(name + ": " + NoSjisFormRefusal(unconvertible));
  return r;
}

int ImportCsvFile(const Options& options) {
  std::string destination = options.output.empty() ? "KXmadd.K3" : options.output;
  std::string bytes;
  std::string error = ReadWholeFile(options.importCsv, bytes);
  ImportResult r;
  if (error.empty())
    r = ImportCsvText(bytes, options.importCsv, options.csvEncoding, options.csvHeader, options.csvReplace);
  return FinishCommand(error, r.messages, r.refused, destination, r.text, options.importCsv);
}

}  // namespace host
