#include "host/csv/csv_export.h"

#include <algorithm>
#include <filesystem>

#include "host/csv/csv_rows.h"
#include "host/records/command_output.h"
#include "host/records/program_csv.h"

namespace host {

const char kExportHeader[] = "Read,Name,Post,Tel1,Tel2,Addr,Note";

std::string DefaultExportName(const std::string& source) {
  std::filesystem::path p = source;
  p.replace_extension(".utf8.csv");
  return p.string();
}

ExportResult ExportCsvText(std::string_view programCsv, const std::string& name, bool header, bool bom,
                           size_t columns) {
  ExportResult r;
  std::vector<CsvRow> rows = ProgramCsvRows(programCsv, columns, ReadProgramReaderLine);
  std::vector<std::vector<std::string>> table;
  if (header) {
    std::vector<std::string> names;
    std::string_view all = kExportHeader;
    for (size_t comma; (comma = all.find(',')) != std::string_view::npos; all.remove_prefix(comma + 1))
      names.emplace_back(all.substr(0, comma));
    names.emplace_back(all);
    table.push_back(names);
  }
  for (const CsvRow& row : rows) {
    std::vector<std::string> fields;
    for (size_t i = 0; i < row.size(); ++i) {
      int bad = 0;
      fields.push_back(ProgramFieldToUtf8(row[i].text, bad));
      if (bad) r.messages.push_back(NoSjisBytesMessage(name, row[i].line, i + 1, bad));
    }
    table.push_back(std::move(fields));
  }
  size_t width = 0;
  for (const auto& row : table) width = std::max(width, row.size());
  if (bom) r.text = "\xEF\xBB\xBF";
  for (auto& row : table) {
    row.resize(width);
    for (size_t i = 0; i < width; ++i) {
      if (i) r.text += ',';
      r.text += QuotedCsvField(row[i]);
    }
    r.text += "\r\n";
  }
  return r;
}

int ExportCsvFile(const Options& options, const char* argv0) {
  const std::string& source = options.exportCsv;
  std::string destination = options.output.empty() ? DefaultExportName(source) : options.output;
  std::string bytes;
  size_t columns = 0;
  std::string error = ReadProgramCsv(source, argv0, bytes, columns);
  ExportResult r;
  if (error.empty()) r = ExportCsvText(bytes, source, options.csvHeader, options.csvBom, columns);
  return FinishCommand(error, r.messages, false, destination, r.text, source);
}

}  // namespace host
