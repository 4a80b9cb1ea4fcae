#include "host/postal/postal_file.h"

#include "convert/data_file.h"
#include "host/postal/postal_check.h"
#include "host/records/program_field.h"

namespace host {
namespace {

struct Line {
  size_t at = 0, length = 0;  // the text, without its CR LF
};

// The lines of DOS text up to its end (a byte 1Ah).
std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t end = std::min(bytes.find('\x1A'), bytes.size());
  for (size_t at = 0; at < end;) {
    size_t next = bytes.find('\n', at);
    if (next == std::string_view::npos || next > end) next = end;
    size_t length = next - at;
    if (length > 0 && bytes[at + length - 1] == '\r') --length;
    lines.push_back({at, length});
    at = next + 1;
  }
  return lines;
}

// The changes to the file: each a line's text (or part of it) replaced.
struct Edit {
  size_t at, length;
  std::string text;
};

std::string Applied(std::string_view bytes, const std::vector<Edit>& edits) {
  std::string out;
  size_t from = 0;
  for (const Edit& e : edits) {
    out.append(bytes.substr(from, e.at - from));
    out += e.text;
    from = e.at + e.length;
  }
  out.append(bytes.substr(from));
  return out;
}

std::string Utf8(std::string_view sjis) {
  int bad = 0;
  return ProgramFieldToUtf8(sjis, bad);
}

// One entry's check, counted and told.
PostalCheck Check(PostalRun& run, const std::string& name, const PostalIndex& index, std::string_view post,
                  std::string_view address) {
  ++run.entries;
  PostalCheck check = CheckPostalCode(index, Utf8(post), Utf8(address));
  if (check.verdict == PostalVerdict::Kept) ++run.kept;
  if (check.verdict == PostalVerdict::Changed) ++run.changed;
  if (check.verdict == PostalVerdict::Doubtful) ++run.doubtful;
  if (!check.message.empty())
    run.messages.push_back(name + ": entry " + std::to_string(run.entries) + ": " + check.message);
  return check;
}

// A field line without its trailing spaces, as the program reads it.
std::string_view Trimmed(std::string_view line) { return line.substr(0, TrimmedLength(line.data(), line.size())); }

constexpr int kPostLine = 3, kAddressLine = 6, kFieldLines = 7;  // after the separator

void FillAddressData(std::string_view bytes, const std::string& name, const PostalIndex& index, PostalRun& run) {
  std::vector<Line> lines = Lines(bytes);
  std::vector<Edit> edits;
  for (size_t i = 0; i < lines.size(); i += 1 + kFieldLines) {
    auto text = [&](size_t k) { return bytes.substr(lines[k].at, lines[k].length); };
    if (text(i).substr(0, kEndLine.size()) == kEndLine) break;
    if (i + kFieldLines >= lines.size()) {
      run.error = name + ": " + CutEntryNote(static_cast<int32_t>(i + 1));
      return;
    }
    const Line& post = lines[i + kPostLine];
    PostalCheck check = Check(run, name, index, Trimmed(text(i + kPostLine)), Trimmed(text(i + kAddressLine)));
    if (check.verdict != PostalVerdict::Changed) continue;
    // A field line keeps its width: the program writes each as 48 bytes.
    std::string field = check.post;
    if (post.length > field.size()) field.resize(post.length, ' ');
    edits.push_back({post.at, post.length, field});
  }
  run.bytes = Applied(bytes, edits);
}

// The fields of a line as the program writes it: "a","b",...
std::vector<std::pair<size_t, size_t>> WrittenFields(std::string_view line) {
  std::vector<std::pair<size_t, size_t>> fields;
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return fields;
  size_t at = 1, end = line.size() - 1;
  for (size_t sep; (sep = line.find("\",\"", at)) != std::string_view::npos && sep < end; at = sep + 3)
    fields.emplace_back(at, sep - at);
  fields.emplace_back(at, end - at);
  return fields;
}

void FillProgramCsv(std::string_view bytes, const std::string& name, const PostalIndex& index,
                    const ProgramLineReader& otherLines, PostalRun& run) {
  constexpr size_t kPost = 2, kAddress = 5;  // the default edit sequence's columns
  std::vector<Edit> edits;
  for (const Line& l : Lines(bytes)) {
    std::string_view line = bytes.substr(l.at, l.length);
    if (line.empty()) continue;
    std::vector<CsvRow> rows = ProgramCsvRows(line, 0, otherLines);
    if (rows.empty()) continue;
    const CsvRow& row = rows.front();
    if (row.size() <= kPost) {
      ++run.entries;
      ++run.kept;
      continue;
    }
    PostalCheck check = Check(run, name, index, row[kPost].text, row.size() > kAddress ? row[kAddress].text : "");
    if (check.verdict != PostalVerdict::Changed) continue;
    auto written = WrittenFields(line);
    bool asRead = written.size() == row.size();
    for (size_t f = 0; asRead && f < row.size(); ++f)
      asRead = line.substr(written[f].first, written[f].second) == row[f].text;
    if (asRead) {
      edits.push_back({l.at + written[kPost].first, written[kPost].second, check.post});
      continue;
    }
    std::vector<std::string> fields;
    for (const CsvField& f : row) fields.push_back(f.text);
    fields[kPost] = check.post;
    std::string rewritten = ProgramCsvLine(fields);
    rewritten.resize(rewritten.size() - 2);  // its CR LF: the line keeps its own
    edits.push_back({l.at, l.length, rewritten});
  }
  run.bytes = Applied(bytes, edits);
}

}  // namespace

PostalRun FillPostalCodes(std::string_view bytes, const std::string& name, const PostalIndex& index,
                          const ProgramLineReader& otherLines) {
  PostalRun run;
  if (LooksLikeAddressData(bytes))
    FillAddressData(bytes, name, index, run);
  else
    FillProgramCsv(bytes, name, index, otherLines, run);
  return run;
}

std::string PostalSummary(const PostalRun& run, const std::string& name) {
  return name + ": " + std::to_string(run.entries) + (run.entries == 1 ? " entry: " : " entries: ") +
         std::to_string(run.changed) + " changed, " + std::to_string(run.kept) + " kept, " +
         std::to_string(run.doubtful) + " doubtful";
}

}  // namespace host
