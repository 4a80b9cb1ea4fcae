/*
 * Turns numbered, repeatable sample entries into the exact bytes of a data file or a CSV file, so
 * that a test can feed one form to the program and compare its output with the other.
 */
#include "support/address_files.h"

#include <cstdio>

const std::string kSeparator = ";" + std::string(47, '-') + "\r\n";
const std::string kEndLine = "ADDRES_DAT_END:\r\n";

// Entry 3 gets 003-0003 and 03-0003-0021. The fifth field is filled when i divides by 3 and the
// last when it divides by 5, so entries 0 and 15 have no empty field.
Entry SampleEntry(int i) {
  char number[32];
  std::snprintf(number, sizeof number, "%03d-%04d", i % 1000, i % 10000);
  std::string post = number;
  std::snprintf(number, sizeof number, "03-%04d-%04d", i % 10000, (i * 7) % 10000);
  std::string tel = number;
  // ﾔﾏﾀﾞ, 山田 and 東京都 in Shift-JIS, with the entry's number.
  std::string n = std::to_string(i);
  return {"\xD4\xCF\xC0\xDE" + n, "\x8E\x52\x93\x63" + n, post, tel, i % 3 ? "" : tel,
          "\x93\x8C\x8B\x9E\x93\x73" + n + "-" + n, i % 5 ? "" : "note " + n};
}

std::vector<Entry> SampleEntries(int count, int first) {
  std::vector<Entry> entries;
  for (int i = first; i < first + count; ++i) entries.push_back(SampleEntry(i));
  return entries;
}

std::string DataEntry(const Entry& entry) {
  std::string text = kSeparator;
  // A field over 48 bytes is kept whole; the size test stops the unsigned subtraction from
  // wrapping round.
  for (const std::string& field : entry)
    text += field + std::string(field.size() < 48 ? 48 - field.size() : 0, ' ') + "\r\n";
  return text;
}

std::string DataFile(const std::vector<Entry>& entries, bool endLine) {
  std::string text;
  for (const Entry& e : entries) text += DataEntry(e);
  return endLine ? text + kEndLine : text;
}

std::string CsvFile(const std::vector<Entry>& entries) {
  std::string text;
  for (const Entry& e : entries) {
    for (size_t i = 0; i < e.size(); ++i) text += (i ? ",\"" : "\"") + e[i] + "\"";
    text += "\r\n";
  }
  return text;
}

std::string PieceName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "KXmadd.%03d", n);
  return n == 0 ? "KXmadd.DAT" : name;
}
