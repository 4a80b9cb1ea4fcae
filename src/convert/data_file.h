// The address data file: entries of a separator line and seven 48-byte
// field lines, closed by the end line, split into numbered pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"

constexpr std::string_view kSeparatorLine = ";-----------------------------------------------";
constexpr std::string_view kEndLine = "ADDRES_DAT_END:";
constexpr int kPieceEntries = 160;
constexpr int kLastPiece = 999;

// Entries written to the current output piece.
extern int16_t PieceCount;

// The line of the input on which the entry read last began (1 the first):
// where a file that ends inside an entry has its unfinished one.
extern int32_t EntryLine;

// Reads channel 1 into the record: 0 an entry, 1 no more entries, -1 the
// file ends inside an entry, or a read of it failed (the channel says
// which).
int ReadDataEntry();
// Writes the record as one entry to channel 2 and counts it; 0, or -1.
int WriteDataEntry();
// What the host says of a file that ends inside the entry that begins on
// `line`: "line N: the file ends inside an entry; nothing was written".
std::string CutEntryNote(int32_t line);
// Cuts trailing spaces, CRs and line feeds off a zero-terminated text.
void TrimTrailing(char* text);
// The length of the first `length` characters of `text` without their
// trailing spaces, CRs and line feeds.
size_t TrimmedLength(const char* text, size_t length);
// The name of piece `piece` (1 to 999): the extension becomes the three
// digits of the number. A name that would not fit its slot is left empty.
void NumberedName(NameSlot& name, int piece);
// The piece number a name already carries: NNN when it ends in "." and
// three digits (the last "." of the whole name), else 0.
int PieceNumber(std::string_view name);
