#include "host/records/program_csv.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/batch_run.h"
#include "convert/data_file.h"
#include "host/machine_setup.h"
#include "host/records/replace_file.h"
#include "msdos/failure_record.h"
#include "pc98/charset.h"

namespace host {
namespace {

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The program's own conversion of an address data file to its CSV, in a
// directory of its own: drive A: there, no settings files, no environment,
// so the edit sequence is the default 1 to 7.
std::string ConvertAddressData(const std::string& source, const char* argv0, std::string& csv) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "kxcv-export-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "cannot make a temporary directory";
  std::filesystem::path dir = pattern;
  std::string error;
  std::filesystem::copy_file(source, dir / "IN.DAT", ec);
  if (ec) error = source + ": cannot be read: " + ec.message();
  if (error.empty()) {
    Options machine;
    machine.driveSpecs.push_back("A=" + dir.string());
    char* noEnvironment[] = {nullptr};
    error = BootMachine(machine, argv0, noEnvironment);
  }
  if (error.empty()) {
    msdos::ClearFailures();
    std::vector<std::string> args = {"/M1", "/FA:\\IN.DAT", "/TA:\\OUT.K3"};
    if (RunBatch(args) != 0) {
      error = source + ": the conversion of the address data failed";
      if (!msdos::FirstFailure().empty()) error += " (" + msdos::FirstFailure() + ")";
    }
  }
  if (error.empty()) error = ReadWholeFile((dir / "OUT.K3").string(), csv);
  std::filesystem::remove_all(dir, ec);
  return error;
}

}  // namespace

bool LooksLikeAddressData(std::string_view bytes) {
  return bytes.substr(0, 1) == ";" || bytes.substr(0, kEndLine.size()) == kEndLine;
}

std::string ReadProgramCsv(const std::string& source, const char* argv0, std::string& csv, size_t& columns) {
  columns = 0;
  std::string error = ReadWholeFile(source, csv);
  // The program writes all seven fields of address data.
  if (error.empty() && LooksLikeAddressData(csv)) {
    error = ConvertAddressData(source, argv0, csv);
    columns = 7;
  }
  return error;
}

// Shift-JIS to UTF-8 one character at a time, so that a stray byte (the
// program cuts a field at 48 bytes, even inside a character) costs only
// itself.
std::string ProgramFieldToUtf8(std::string_view sjis, int& bad) {
  std::string out;
  while (!sjis.empty()) {
    size_t n = IsSjisLead(static_cast<unsigned char>(sjis[0])) && sjis.size() >= 2 ? 2 : 1;
    std::optional<std::string> utf8 = pc98::SjisToUtf8(sjis.substr(0, n));
    if (utf8 && !utf8->empty()) {
      out += *utf8;
    } else {
      out += "\xEF\xBF\xBD";
      ++bad;
      n = 1;
    }
    sjis.remove_prefix(n);
  }
  return out;
}

std::string NoSjisBytesMessage(const std::string& name, int line, size_t column, int bad) {
  return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + std::to_string(bad) +
         (bad == 1 ? " byte that is" : " bytes that are") + " no Shift-JIS character, written as U+FFFD";
}

// The program's CSV a line at a time, as DOS text (a byte 1Ah ends it). A
// line as the program writes it, "a","b", is split at its "," only: the
// program writes a field's double quote unchanged, and an address data file
// may hold one. Other lines (blanks around fields, empty fields without
// quotes) are read as the program's reader allows. `columns`: the number of
// fields every line has, when the program wrote them (0: not known); a line
// that splits into that many is taken as written, blanks and all.
std::vector<CsvRow> ProgramCsvRows(std::string_view text, size_t columns, const ProgramLineReader& otherLines) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<CsvRow> rows;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    bool written = line.size() >= 2 && line.front() == '"' && line.back() == '"';
    // A comma next to a quote, across blanks or not, separates fields; as
    // written, every such comma stands between two quotes with no blanks.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (size_t i = 0; written && i < line.size(); ++i) {
      if (line[i] != ',') continue;
      size_t left = i, right = i + 1;
      while (left > 0 && blank(line[left - 1])) --left;
      while (right < line.size() && blank(line[right])) ++right;
      bool quoteLeft = left > 0 && line[left - 1] == '"';
      bool quoteRight = right < line.size() && line[right] == '"';
      bool exact = quoteLeft && quoteRight && left == i && right == i + 1;
      if ((quoteLeft || quoteRight) && !exact) written = false;
    }
    CsvRow row;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
      std::string_view rest = line.substr(1, line.size() - 2);
      for (size_t sep; (sep = rest.find("\",\"")) != std::string_view::npos; rest.remove_prefix(sep + 3))
        row.push_back({std::string(rest.substr(0, sep)), number});
      row.push_back({std::string(rest), number});
      if (!written && row.size() != columns && otherLines) row.clear();
    }
    if (row.empty() && otherLines) {
      row = otherLines(line);
      for (CsvField& f : row) f.line = number;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace host
