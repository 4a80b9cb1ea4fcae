#include "input/line_editor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "input/drive_monitor.h"
#include "input/keyboard.h"
#include "msdos/console.h"
#include "screen/jis_code.h"
#include "screen/text_screen.h"

namespace {

// The text behind the cursor is parked in a work area of this size during an
// insertion; wider fields are edited as this wide.
constexpr int kMaxWidth = 128;

// While a field is edited, HELP sends 1Ah through the console, so that it
// reaches the editor as a character and can end editing.
constexpr std::string_view kHelpWhileEditing("\x1a\0", 2);

struct Editor {
  char* text;
  int width;
  uint16_t col, row;
  uint16_t offset;  // CellOffset of the field's first cell
  int index;        // the cursor, 0 to the text length
  int overwrite;    // 0 insert, 1 overwrite
  bool changed;
  bool driveLine;
  // Double-byte characters arrive as two typed bytes. After a lead byte
  // was taken, the next byte is its second byte; after a lead byte was
  // refused, its second byte is dropped with it.
  bool trailNext;
  bool leadOverDouble;  // that lead byte replaced the first byte of a double-byte character
  bool dropTrail;
};

enum class Outcome { Continue, Accept };

DriveField FieldOf(Editor& e) {
  return DriveField{e.text, static_cast<uint16_t>(e.width), e.offset, &e.overwrite};
}

// On the drive line a step shows the next drive afresh, in overwrite mode
// with the cursor on the field's first cell.
void StepDrive(Editor& e, int step) {
  StepDriveChoice(FieldOf(e), step);
  e.index = 0;
}

int Length(const Editor& e) { return static_cast<int>(std::strlen(e.text)); }

uint8_t ByteAt(const Editor& e, int i) { return static_cast<uint8_t>(e.text[i]); }

// Bytes of the character at i: two for a lead byte followed by a second
// byte, else one (a lead byte just before the terminator is one byte, so
// nothing steps over the terminator).
int CharLength(const Editor& e, int i) {
  return IsLeadByte(ByteAt(e, i)) && ByteAt(e, i + 1) != 0 ? 2 : 1;
}

// The start of the character that ends just before index, scanning from the
// start of the text: each lead byte and the byte after it are one character.
int PreviousCharStart(const Editor& e) {
  int i = 0, start = 0;
  while (i < e.index) {
    start = i;
    i += CharLength(e, i);
  }
  return start;
}

// The text ends in a lead byte whose second byte was cut off.
bool EndsInHalfCharacter(const Editor& e, int length) {
  int i = 0;
  while (i < length) {
    if (IsLeadByte(ByteAt(e, i)) && i + 1 == length) return true;
    i += CharLength(e, i);
  }
  return false;
}

// The hardware cursor on the cell of the cursor index, and the DOS
// console's cursor row and column with it.
void PlaceCursor(const Editor& e) {
  uint16_t cell = static_cast<uint16_t>(e.offset + 2 * e.index);
  SetCursorPos(static_cast<uint16_t>(cell % 160 / 2 + 1), static_cast<uint16_t>(cell / 160 + 1));
}

void Redraw(const Editor& e) {
  if (e.width > 0) ClearBlock(e.offset, static_cast<uint16_t>(e.width), 1);
  PutText(e.col, e.row, e.text);
}

void Right(Editor& e) {
  if (e.driveLine) return StepDrive(e, +1);
  if (e.index >= e.width - 1 || ByteAt(e, e.index) == 0) return;
  e.index += CharLength(e, e.index);
}

// One character to the left in the text.
void MoveLeft(Editor& e) {
  if (e.index > 0) e.index = PreviousCharStart(e);
}

void Left(Editor& e) {
  if (e.driveLine) return StepDrive(e, -1);
  MoveLeft(e);
}

void End(Editor& e) { e.index = std::min(Length(e), e.width); }

void ToggleMode(Editor& e) {
  e.overwrite ^= 1;
  SetCursorShape(e.overwrite);
}

void Delete(Editor& e) {
  if (ByteAt(e, e.index) == 0) return;
  e.changed = true;
  int n = CharLength(e, e.index);
  std::memmove(e.text + e.index, e.text + e.index + n, static_cast<size_t>(Length(e) - e.index - n + 1));
  Redraw(e);
}

void Backspace(Editor& e) {
  if (e.index == 0) return;
  MoveLeft(e);
  Delete(e);
}

void TypeByte(Editor& e, uint8_t b) {
  bool isTrail = e.trailNext;
  bool overDouble = e.leadOverDouble;
  bool dropThis = e.dropTrail && IsTrailByte(b);
  e.trailNext = e.leadOverDouble = e.dropTrail = false;
  if (dropThis) return;
  if (e.index >= e.width - 1) return;
  bool startsDouble = !isTrail && IsLeadByte(b);
  // A lead byte at width - 2 would keep no second byte (that one is refused
  // at width - 1): the whole character is refused, never half of it.
  if (startsDouble && e.index >= e.width - 2) {
    e.dropTrail = true;
    return;
  }
  e.changed = true;
  int length = Length(e);
  if (!e.overwrite) {
    int kept = std::min(length + 1, e.width - 1);
    std::memmove(e.text + e.index + 1, e.text + e.index, static_cast<size_t>(kept - 1 - e.index));
    e.text[e.index] = static_cast<char>(b);
    e.text[kept] = 0;
    // A cut that splits a double-byte character at the end takes all of it.
    // Right after a lead byte the character is not whole yet: its second
    // byte's insertion cuts again and decides.
    if (length + 1 > kept && !startsDouble && EndsInHalfCharacter(e, kept)) e.text[kept - 1] = 0;
  } else if (ByteAt(e, e.index) == 0) {
    e.text[e.index] = static_cast<char>(b);
    e.text[e.index + 1] = 0;
  } else {
    // The byte under the cursor begins a character, except the second byte
    // of the double-byte character whose first byte was just replaced.
    bool replacesDouble = !(isTrail && overDouble) && CharLength(e, e.index) == 2;
    e.text[e.index] = static_cast<char>(b);
    if (replacesDouble && !startsDouble) {
      // No half character stays: its second byte goes too.
      std::memmove(e.text + e.index + 1, e.text + e.index + 2, static_cast<size_t>(length - e.index - 1));
    }
    e.leadOverDouble = startsDouble && replacesDouble;
  }
  e.trailNext = startsDouble;
  e.index = std::min(e.index + 1, Length(e));
  Redraw(e);
}

// The editing keys, the first match acting.
Outcome EditingKey(Editor& e, KeyCode key) {
  uint8_t scan = ScanOf(key), c = CharOf(key);
  if (scan == 0x3E) return Outcome::Continue;  // HOME/CLR, only reached with SHIFT
  enum { None, kRight, kLeft, kDelete, kBackspace, kToggle, kStart, kEnd, kAccept, kClear } action = None;
  if (scan == 0x3C) action = kRight;
  else if (scan == 0x3B) action = kLeft;
  else if (scan == 0x39) action = kDelete;
  else if (key == kKeyBs) action = kBackspace;
  else if (scan == 0x38) action = kToggle;
  else if (key == kKeyReturn) action = kAccept;
  else if (key == kKeyCtrlA) action = kStart;
  else if (key == kKeyCtrlD) action = kRight;
  else if (key == kKeyCtrlS) action = kLeft;
  else if (key == kKeyCtrlF) action = kEnd;
  else if (key == kKeyCtrlM) action = kAccept;
  else if (key == kKeyCtrlH) action = kBackspace;
  else if (key == kKeyCtrlG) action = kDelete;
  else if (c == 0x0C) action = kRight;
  else if (c == 0x08) action = kLeft;
  else if (c == 0x0D) action = kAccept;
  else if (c <= 0x1B || key == 0x0744 || key == 0x7144 || key == 0x7244) action = kClear;

  if (action == kAccept) return Outcome::Accept;
  if (action == None) {
    TypeByte(e, c);
    return Outcome::Continue;
  }
  e.trailNext = e.leadOverDouble = e.dropTrail = false;
  if (action == kClear) {
    ClearKeyBuffer();
    return Outcome::Continue;
  }
  // The further bytes of a key whose console string is longer than one
  // byte are dropped.
  DiscardPendingKeys();
  switch (action) {
    case kRight: Right(e); break;
    case kLeft: Left(e); break;
    case kDelete: Delete(e); break;
    case kBackspace: Backspace(e); break;
    case kToggle: ToggleMode(e); break;
    case kStart: e.index = 0; break;
    case kEnd: End(e); break;
    default: break;
  }
  return Outcome::Continue;
}

// What an end key returns.
int16_t EndResult(KeyCode key) {
  switch (ScanOf(key)) {
    case 0x3A: return static_cast<int16_t>(kKeyUp);
    case 0x3D: return static_cast<int16_t>(kKeyDown);
    case 0x36:
    case 0x37:
    case 0x3E:
    case 0x3F: return static_cast<int16_t>(key & 0xFF00);
    default: return static_cast<int16_t>(key);
  }
}

bool IsFirstEndKey(KeyCode key) {
  uint8_t scan = ScanOf(key);
  return scan == 0x0F || key == kKeyCtrlY || key == kKeyCtrlN || key == kKeyCtrlJ || scan == 0x3E ||
         scan == 0x3F;
}

bool IsLaterEndKey(KeyCode key) {
  uint8_t c = CharOf(key);
  return key == kKeyCtrlE || key == kKeyCtrlX || c == 0x0B || c == 0x0A;
}

}  // namespace

int16_t EditLine(uint16_t col, uint16_t row, char* buffer, uint16_t width, uint16_t cursor,
                 int overwrite) {
  return EditDriveLine(col, row, buffer, width, cursor, overwrite, 0);
}

int16_t EditDriveLine(uint16_t col, uint16_t row, char* buffer, uint16_t width, uint16_t cursor,
                      int overwrite, int driveLine) {
  msdos::KeyRecord savedHelp = msdos::ReadKeyAssignment(msdos::kKeyHelp);
  msdos::SetKeyAssignment(msdos::kKeyHelp, kHelpWhileEditing);

  Editor e{};
  e.text = buffer;
  e.width = std::min<int>(width, kMaxWidth);
  e.col = col == 0 ? 1 : col;
  e.row = row == 0 ? 1 : row;
  e.offset = CellOffset(e.col, e.row);
  // A cursor past the text would type behind the terminator.
  e.index = std::min<int>(cursor, Length(e));
  e.overwrite = overwrite != 0 ? 1 : 0;
  e.driveLine = driveLine == 1;

  if (e.driveLine) {
    // The current drive in the buffer and the field, overwrite mode.
    OpenDriveChoice(FieldOf(e));
    e.index = 0;
  }
  PlaceCursor(e);
  PutText(e.col, e.row, e.text);
  SetCursorShape(e.overwrite);
  DiscardPendingKeys();
  SetCursorVisible(1);

  int16_t result = 0;
  for (;;) {
    KeyCode key;
    if (!ReadConsoleKey(key)) {
      if (e.driveLine) PollDriveChoice(FieldOf(e));
      continue;
    }
    Outcome outcome = Outcome::Continue;
    if (ShiftHeld()) {
      // With SHIFT only an accept key ends editing.
      if (ScanOf(key) == 0x3B) {
        DiscardPendingKeys();
        e.index = 0;
      } else if (ScanOf(key) == 0x3C) {
        DiscardPendingKeys();
        End(e);
      } else {
        outcome = EditingKey(e, key);
      }
    } else if (IsFirstEndKey(key)) {
      DiscardPendingKeys();
      result = EndResult(key);
      break;
    } else if (ScanOf(key) == 0x38 || ScanOf(key) == 0x39) {
      outcome = EditingKey(e, key);
    } else if (key == kKeyEsc || key == kKeyCtrlBracket) {
      result = e.changed ? kEditCancelledChanged : kEditCancelled;
      break;
    } else if (IsLaterEndKey(key) || CharOf(key) == 0x1B) {
      DiscardPendingKeys();
      result = EndResult(key);
      break;
    } else {
      outcome = EditingKey(e, key);
    }
    if (outcome == Outcome::Accept) {
      DiscardPendingKeys();
      result = kEditAccepted;
      break;
    }
    PlaceCursor(e);
  }

  // Finish: the cursor hidden and a block again, HELP as it was.
  SetCursorVisible(0);
  SetCursorShape(0);
  const char* saved = reinterpret_cast<const char*>(savedHelp.data());
  msdos::SetKeyAssignment(msdos::kKeyHelp, std::string_view(saved, savedHelp.size()));
  return result;
}
