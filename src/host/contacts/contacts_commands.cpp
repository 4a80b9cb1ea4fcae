#include "host/contacts/contacts_commands.h"

#include <filesystem>
#include <map>
#include <set>

#include "host/contacts/card_entry.h"
#include "host/contacts/vcard_parse.h"
#include "host/records/command_output.h"
#include "host/records/program_csv.h"
#include "host/records/program_field.h"
#include "host/records/replace_file.h"

namespace host {
namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

int ExportVcardFile(const Options& options, const char* argv0, const ProgramLineReader& otherLines) {
  const std::string& source = options.exportVcard;
  std::string destination = options.output.empty() ? DefaultVcardName(source) : options.output;
  std::string bytes;
  size_t columns = 0;
  std::string error = ReadProgramCsv(source, argv0, bytes, columns);
  VcardExport r;
  if (error.empty())
    r = ExportVcardText(bytes, source, columns, options.vcardVersion == 4 ? VcardVersion::V4 : VcardVersion::V3,
                        otherLines);
  return FinishCommand(error, r.messages, false, destination, r.text, source);
}

int ImportVcardFile(const Options& options) {
  std::string destination = options.output.empty() ? "KXmadd.K3" : options.output;
  std::string bytes;
  std::string error = ReadWholeFile(options.importVcard, bytes);
  ImportResult r;
  if (error.empty()) r = ImportVcardText(bytes, options.importVcard, options.csvReplace);
  return FinishCommand(error, r.messages, r.refused, destination, r.text, options.importVcard);
}

}  // namespace

VcardExport ExportVcardText(std::string_view programCsv, const std::string& name, size_t columns,
                            VcardVersion version, const ProgramLineReader& otherLines) {
  VcardExport r;
  std::map<std::string, int> seen;  // name and reading -> entries so far
  for (const CsvRow& row : ProgramCsvRows(programCsv, columns, otherLines)) {
    ContactEntry entry;
    for (size_t i = 0; i < row.size() && i < entry.size(); ++i) {
      int bad = 0;
      entry[i] = ProgramFieldToUtf8(row[i].text, bad);
      if (bad) r.messages.push_back(NoSjisBytesMessage(name, row[i].line, i + 1, bad));
    }
    int& occurrence = seen[entry[kName] + '\n' + entry[kRead]];
    r.text += FormatCard(entry, version, EntryUid(entry, occurrence++));
  }
  return r;
}

ImportResult ImportVcardText(std::string_view bytes, const std::string& name, bool replace) {
  ImportResult r;
  VcardFile file = ParseVcards(bytes);
  for (const VcardProblem& p : file.problems) r.messages.push_back(Where(name, p.line) + p.text);
  if (file.cards.empty()) {
    r.Refuse(name + ": no cards (BEGIN:VCARD); nothing written");
    return r;
  }
  int unconvertible = 0;
  bool badBytes = false;
  for (const VcardCard& card : file.cards) {
    std::set<int> badLines;  // their U+FFFD is told as what it was
    for (const VcardProperty& p : card.properties) {
      if (!p.badBytes) continue;
      r.messages.push_back(Where(name, p.line) + std::to_string(p.badBytes) +
                           (p.badBytes == 1 ? " byte is" : " bytes are") + " no " + p.charset + " character");
      badBytes = true;
      badLines.insert(p.line);
    }
    CardEntry c = EntryFromCard(card);
    for (const VcardProblem& loss : c.losses) r.messages.push_back(Where(name, loss.line) + loss.text);
    std::vector<std::string> fields;
    for (size_t i = 0; i < c.entry.size(); ++i) {
      ProgramField f = MakeProgramField(c.entry[i], SourceEncoding::Utf8, replace);
      for (const FieldIssue& issue : f.issues) {
        if (issue.kind == FieldIssueKind::NoSjisForm && badLines.count(c.lines[i])) continue;
        r.messages.push_back(Where(name, c.lines[i]) + DescribeIssue(issue));
        if (issue.kind == FieldIssueKind::NoSjisForm) ++unconvertible;
      }
      fields.push_back(f.sjis);
    }
    r.text += ProgramCsvLine(fields);
    ++r.entries;
  }
  if (badBytes) r.Refuse(name + ": text that is no character of its charset; nothing written");
  if (unconvertible) r.Refuse(name + ": " + NoSjisFormRefusal(unconvertible));
  return r;
}

std::string DefaultVcardName(const std::string& source) {
  std::filesystem::path p = source;
  p.replace_extension(".vcf");
  return p.string();
}

int RunContactsCommand(const Options& options, const char* argv0, const ProgramLineReader& otherLines) {
  if (!options.importVcard.empty()) return ImportVcardFile(options);
  return ExportVcardFile(options, argv0, otherLines);
}

}  // namespace host
