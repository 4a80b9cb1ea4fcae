// Address data and CSV files for whole-program tests, made from entries of
// seven field texts (Shift-JIS bytes).
#pragma once

#include <string>
#include <vector>

using Entry = std::vector<std::string>;

extern const std::string kSeparator;  // the separator line with its CR LF
extern const std::string kEndLine;    // "ADDRES_DAT_END:" and CR LF

// Entry i of a made-up address book: kana reading, kanji name, numbers,
// some empty fields.
Entry SampleEntry(int i);
std::vector<Entry> SampleEntries(int count, int first = 0);

// One entry as the program writes it: the separator and seven field
// lines padded to 48 bytes.
std::string DataEntry(const Entry& entry);
// Entries and, when asked, the end line.
std::string DataFile(const std::vector<Entry>& entries, bool endLine = true);
// One CSV line per entry, every field quoted, CR LF.
std::string CsvFile(const std::vector<Entry>& entries);
// The numbered name of piece n of "KXmadd.DAT": KXmadd.DAT, KXmadd.001, ...
std::string PieceName(int n);
