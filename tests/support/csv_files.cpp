#include "support/csv_files.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "pc98/charset.h"
#include "support/temp_dir.h"

std::vector<Entry> ProgramCsvEntries(const std::string& csv) {
  std::vector<Entry> entries;
  size_t start = 0;
  while (start < csv.size()) {
    size_t end = csv.find("\r\n", start);
    if (end == std::string::npos) end = csv.size();
    std::string line = csv.substr(start, end - start);
    start = end + 2;
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
      entries.push_back({"<not the program's form: " + line + ">"});
      continue;
    }
    Entry e;
    std::string_view rest = std::string_view(line).substr(1, line.size() - 2);
    for (size_t sep; (sep = rest.find("\",\"")) != std::string_view::npos; rest.remove_prefix(sep + 3))
      e.emplace_back(rest.substr(0, sep));
    e.emplace_back(rest);
    entries.push_back(e);
  }
  return entries;
}

std::string SjisToUtf8Text(std::string_view sjis) {
  return pc98::SjisToUtf8(sjis).value_or("<no conversion>");
}

std::string Utf8ToSjisText(std::string_view utf8) {
  return pc98::Utf8ToSjis(utf8).value_or("<no conversion>");
}

std::vector<Entry> EntriesToUtf8(const std::vector<Entry>& sjis) {
  std::vector<Entry> out;
  for (const Entry& e : sjis) {
    out.emplace_back();
    for (const std::string& f : e) out.back().push_back(SjisToUtf8Text(f));
  }
  return out;
}

int RunPython(const std::string& dir, const std::string& script, std::string& out,
              const std::vector<std::string>& args, const std::string& python) {
  TempDir scratch;
  scratch.Write("script.py", script);
  std::string command = "cd '" + dir + "' && " + python + " '" + (scratch / "script.py") + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + (scratch / "out") + "' 2>&1";
  int status = std::system(command.c_str());
  out = scratch.Read("out");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string TabRows(const std::vector<Entry>& rows) {
  std::string text;
  for (const Entry& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
    text += "\n";
  }
  return text;
}

std::vector<Entry> FromTabRows(const std::string& text) {
  std::vector<Entry> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    Entry row;
    for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
      row.emplace_back(line.substr(0, tab));
    row.emplace_back(line);
    rows.push_back(row);
  }
  return rows;
}
