/*
 * Carries out the single steps that take over the display and hand it back, through CRT BIOS
 * calls, port writes and console escape sequences. The mode byte and the cursor-key records found
 * at the start stay in file-level variables, so SetupTextMode has to run before RestoreTextMode,
 * and SaveCursorKeys before RestoreCursorKeys. RestoreTextMode probes for the two CRT extensions
 * again, in the same order, instead of remembering which one answered.
 */
#include "screen/display_setup.h"

#include <array>
#include <string_view>

#include "msdos/console.h"
#include "pc98/crt_bios.h"
#include "pc98/memory.h"
#include "pc98/ports.h"
#include "screen/graphic_plane.h"

namespace {

uint8_t savedMode = 0;

constexpr uint16_t kCursorKeys[4] = {msdos::kKeyUp, msdos::kKeyLeft, msdos::kKeyRight,
                                     msdos::kKeyDown};
// The lengths are spelled out because a string_view made from a bare literal would stop before the
// closing NUL.
constexpr std::string_view kProgramKeys[4] = {std::string_view("\x0B\0", 2),
                                              std::string_view("\x08\0", 2),
                                              std::string_view("\x0C\0", 2),
                                              std::string_view("\x0A\0", 2)};
std::array<msdos::KeyRecord, 4> savedKeys{};

constexpr uint16_t kService1Query = 0xC0A3;
constexpr uint16_t kService2Query = 0x5454;

// Extended CRT service 1 answers its query with bit 6 of the mode byte.
bool Service1Present(uint8_t& mode) {
  mode = pc98::SenseCrtMode(kService1Query);
  return (mode & 0x40) != 0;
}

bool Service2Present() { return pc98::CallCrtExtension(0x1800, kService2Query) == kService2Query; }

void Print(std::string_view sequence) { msdos::PrintString(sequence); }

}  // namespace

void SetupTextMode() {
  uint8_t mode = 0;
  if (Service1Present(mode)) {
    savedMode = mode;
    int first = 20, second = 25;
    uint8_t sense = pc98::SenseCrtMode(kService1Query);
    if (sense & 0x10) {
      uint16_t pair = pc98::CallCrtExtension(0xFF03, 0);
      first = pair >> 8;
      second = pair & 0xFF;
      // With bit 5 clear the pair is one short of the line counts: 1318h gives 20 and 25.
      if (!(sense & 0x20)) {
        ++first;
        ++second;
      }
    }
    int lines = pc98::Peek(msdos::kDosWorkSegment, msdos::kConsoleLineMode) == 0 ? first : second;
    if (lines == 25) return;
    pc98::CallCrtExtension(0xFF01, 0);
    // CEh drops bit 0, which is set in 20-line mode, and bits 4 and 5, tested above as flags of
    // the extension's answer.
    pc98::SetCrtMode(savedMode & 0xCE);
    return;
  }
  if (Service2Present()) {
    pc98::CallCrtExtension(0x180A, kService2Query);
    pc98::CallCrtExtension(0x1802, 0);
    pc98::CallCrtExtension(0x1804, 0);
    // Sensed after the three calls, so the saved byte is the mode they leave behind.
    savedMode = pc98::SenseCrtMode();
    if (savedMode & 1) pc98::SetCrtMode(0x00);
    return;
  }
  savedMode = pc98::SenseCrtMode();
  if (savedMode & 1) Print("\x1b[>3l$");
}

void RestoreTextMode() {
  uint8_t mode = 0;
  if (Service1Present(mode)) {
    pc98::CallCrtExtension(0xFF02, 0);
  } else if (Service2Present()) {
    pc98::CallCrtExtension(0x180B, kService2Query);
  } else if (savedMode & 1) {
    Print("\x1b[>3h$");
  }
}

uint8_t SavedCrtMode() { return savedMode; }

void ShowFunctionKeyLine(int show) { Print(show ? "\x1b[>1l$" : "\x1b[>1h$"); }

void SaveCursorKeys() {
  for (size_t k = 0; k < 4; ++k) {
    savedKeys[k] = msdos::ReadKeyAssignment(kCursorKeys[k]);
    msdos::SetKeyAssignment(kCursorKeys[k], kProgramKeys[k]);
  }
}

void RestoreCursorKeys() {
  for (size_t k = 0; k < 4; ++k) {
    const msdos::KeyRecord& r = savedKeys[k];
    // The whole record goes back, trailing zeros included, since its size and not a NUL gives the
    // length.
    msdos::SetKeyAssignment(kCursorKeys[k],
                            std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
  }
}

void EnableGraphicScreen() {
  pc98::SetGraphicMode(0xC0);
  pc98::SetKcgAccess(0);
  // 41h comes first because the real machine takes the 01h only once the change is enabled.
  pc98::Out(0x6A, 0x41);
  pc98::Out(0x6A, 0x01);
  pc98::GraphicDisplayOn();
}

void SetDrawPage(int page) { pc98::Out(0xA6, static_cast<uint8_t>(page)); }

void SetDisplayPage(int page) { pc98::Out(0xA4, static_cast<uint8_t>(page)); }

void InitGraphicScreen() {
  pc98::TextDisplayOn();
  pc98::GraphicDisplayOff();
  pc98::GraphicDisplayOn();
  pc98::SetGraphicMode(0xC0);
  SetDisplayPage(0);
  // The pokes below reach the page selected here, so this has to come before the loop.
  SetDrawPage(0);
  pc98::Out(0x6A, 0x01);
  for (uint16_t segment : {0xA800, 0xB000, 0xB800, 0xE000})
    for (uint16_t i = 0; i < 32000; ++i) pc98::Poke(segment, i, 0);
  // SetPalette needs analogue mode: in digital mode its writes to A8h to AEh would land in the
  // digital registers.
  pc98::Out(0x6A, 0x01);
  SetPalette(0, 0, 0, 0);
  SetPalette(8, 0, 0, 0);
}

void HideGraphicScreen() { pc98::GraphicDisplayOff(); }

void ResetAnaloguePalette() {
  for (int i = 0; i < 16; ++i) {
    int c = i % 8;
    SetPalette(i, c & 4 ? 15 : 0, c & 2 ? 15 : 0, c & 1 ? 15 : 0);
  }
}

void RestoreDigitalPalette() {
  // The analogue entries are written while that mode is still on. After 00h to port 6Ah the same
  // four ports reach the digital registers, so the order cannot be turned round.
  ResetAnaloguePalette();
  pc98::Out(0x6A, 0x00);
  pc98::Out(0xA8, 0x37);
  pc98::Out(0xAA, 0x15);
  pc98::Out(0xAC, 0x26);
  pc98::Out(0xAE, 0x04);
}
