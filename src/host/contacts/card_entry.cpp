#include "host/contacts/card_entry.h"

#include <set>

#include "host/contacts/kana_width.h"
#include "host/contacts/vcard_lines.h"
#include "host/keys/key_script.h"
#include "host/records/program_field.h"

namespace host {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// Family and given name as one: a half-width space between Latin names,
// a full-width one between Japanese.
std::string JoinName(const std::string& family, const std::string& given) {
  if (family.empty() || given.empty()) return family + given;
  bool ascii = IsPlainAscii(family) && IsPlainAscii(given);
  return family + (ascii ? " " : std::string(kIdeographicSpace)) + given;
}

// Japanese address parts follow one another without a blank; Latin ones
// take one.
void Append(std::string& to, const std::string& part) {
  if (part.empty()) return;
  if (!to.empty() && IsPlainAscii(to.substr(to.size() - 1)) && IsPlainAscii(part.substr(0, 1))) to += ' ';
  to += part;
}

std::string Part(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

// What a property that has no field is called in a report.
std::string Describe(const std::string& name) {
  if (name == "EMAIL") return "an e-mail address";
  if (name == "PHOTO") return "a photo";
  if (name == "TEL") return "a third telephone";
  if (name == "ADR") return "a second address";
  if (name == "NOTE") return "a second note";
  if (name == "URL") return "a web address";
  if (name == "BDAY") return "a birthday";
  if (name == "ORG") return "an organization";
  return name;
}

}  // namespace

CardEntry EntryFromCard(const VcardCard& card) {
  CardEntry r;
  ContactEntry& e = r.entry;
  auto set = [&](EntryField field, std::string text, int line) {
    e[field] = std::move(text);
    r.lines[field] = line;
  };
  // Properties kept elsewhere or only describing the card: no loss.
  static const std::set<std::string> kQuiet = {"VERSION", "PRODID", "UID", "REV", "KIND", "SOURCE", "NAME",
                                               "LABEL", "CLIENTPIDMAP", "X-IRMC-LUID"};
  std::string family, given, phoneticFamily, phoneticGiven, sortString, sortAs, sound, label;
  int nLine = 0, phoneticLine = 0, sortLine = 0, sortAsLine = 0, soundLine = 0, labelLine = 0;
  int tels = 0;
  bool adr = false, note = false;
  std::set<std::string> told;
  for (const VcardProperty& p : card.properties) {
    if (p.value.empty() && p.name != "N" && p.name != "FN") continue;
    if (p.name == "FN") {
      if (e[kName].empty()) set(kName, UnescapeText(p.value), p.line);
    } else if (p.name == "N") {
      std::vector<std::string> parts = SplitValue(p.value, ';');
      family = Part(parts, 0);
      given = Part(parts, 1);
      nLine = p.line;
      for (const auto& [key, value] : p.params) {
        if (key != "SORT-AS") continue;
        // One value per component of N, the family first.
        for (const std::string& part : SplitValue(value, ','))
          if (!part.empty()) sortAs += (sortAs.empty() ? "" : " ") + part;
        sortAsLine = p.line;
      }
    } else if (p.name == "X-PHONETIC-LAST-NAME") {
      phoneticFamily = UnescapeText(p.value);
      phoneticLine = p.line;
    } else if (p.name == "X-PHONETIC-FIRST-NAME") {
      phoneticGiven = UnescapeText(p.value);
      if (!phoneticLine) phoneticLine = p.line;
    } else if (p.name == "SORT-STRING") {
      sortString = UnescapeText(p.value);
      sortLine = p.line;
    } else if (p.name == "SOUND" && p.Has("TYPE", "X-IRMC-N")) {
      std::vector<std::string> parts = SplitValue(p.value, ';');
      sound = Part(parts, 0);
      if (!Part(parts, 1).empty()) sound += (sound.empty() ? "" : " ") + Part(parts, 1);
      soundLine = p.line;
    } else if (p.name == "TEL" && tels < 2) {
      set(tels == 0 ? kTel1 : kTel2, UnescapeText(p.value), p.line);
      ++tels;
    } else if (p.name == "ADR" && !adr) {
      // PO box, extended, street, locality, region, code, country: a
      // Japanese address reads region, locality, street, then the building.
      std::vector<std::string> parts = SplitValue(p.value, ';');
      std::string whole;
      for (size_t i : {4, 3, 2, 1, 0}) Append(whole, Part(parts, i));
      if (!Part(parts, 6).empty()) r.losses.push_back({p.line, "the country \"" + Printable(Part(parts, 6)) + "\" is not written"});
      set(kAddr, whole, p.line);
      if (!Part(parts, 5).empty()) set(kPost, Part(parts, 5), p.line);
      adr = true;
    } else if (p.name == "NOTE" && !note) {
      set(kNote, UnescapeText(p.value), p.line);
      note = true;
    } else if (kQuiet.count(p.name)) {
      if (p.name == "LABEL" && label.empty()) {
        label = UnescapeText(p.value);
        labelLine = p.line;
      }
    } else if (p.name != "SOUND" || !told.count("SOUND")) {
      r.losses.push_back({p.line, Describe(p.name) + " (" + p.name + "), not written: the program keeps a name, a reading, a postal code, two telephones, an address and a note"});
      if (p.name == "SOUND") told.insert("SOUND");
    }
  }
  if (e[kName].empty() && nLine) set(kName, JoinName(family, given), nLine);
  // The reading: the whole one where the card has it, else its two halves.
  std::string reading;
  int readLine = 0;
  if (!sortString.empty()) reading = sortString, readLine = sortLine;
  else if (!sortAs.empty()) reading = sortAs, readLine = sortAsLine;
  else if (!phoneticFamily.empty() || !phoneticGiven.empty())
    reading = phoneticFamily + (phoneticFamily.empty() || phoneticGiven.empty() ? "" : " ") + phoneticGiven,
    readLine = phoneticLine;
  else if (!sound.empty()) reading = sound, readLine = soundLine;
  if (!reading.empty()) set(kRead, NarrowKana(reading), readLine);
  // A label alone stands for the address.
  if (!adr && !label.empty()) set(kAddr, label, labelLine);
  return r;
}

}  // namespace host
