#include "pc98/ports.h"

#include <cstddef>

#include "pc98/display.h"
#include "pc98/floppy_controllers.h"
#include "pc98/keyboard_bios.h"
#include "pc98/system_port.h"

namespace pc98 {
namespace {

constexpr uint8_t kCursorFormCommand = 0x4B;

// Text GDC: only the cursor-form command is modelled; its three parameters
// give the raster lines the cursor covers.
void GdcCommand(uint8_t value) {
  DisplayState& d = Display();
  d.gdcCommand = value;
  d.gdcParamCount = 0;
}

void GdcParameter(uint8_t value) {
  DisplayState& d = Display();
  if (d.gdcCommand != kCursorFormCommand || d.gdcParamCount >= 3) return;
  d.gdcParams[d.gdcParamCount++] = value;
  if (d.gdcParamCount == 3) {
    d.cursorTop = d.gdcParams[1] & 0x1F;
    d.cursorBottom = static_cast<uint8_t>(d.gdcParams[2] >> 3);
  }
}

void PaletteWrite(int reg, uint8_t value) {
  DisplayState& d = Display();
  if (!d.analogue) {
    d.digital[static_cast<size_t>(reg)] = value;
    return;
  }
  PaletteLevels& e = d.palette[d.paletteIndex];
  switch (reg) {
    case 0: d.paletteIndex = value & 0x0F; break;
    case 1: e.green = value & 0x0F; break;
    case 2: e.red = value & 0x0F; break;
    case 3: e.blue = value & 0x0F; break;
  }
}

uint8_t PaletteRead(int reg) {
  const DisplayState& d = Display();
  if (!d.analogue) return d.digital[static_cast<size_t>(reg)];
  const PaletteLevels& e = d.palette[d.paletteIndex];
  switch (reg) {
    case 0: return d.paletteIndex;
    case 1: return e.green;
    case 2: return e.red;
    default: return e.blue;
  }
}

}  // namespace

void Out(uint16_t port, uint8_t value) {
  DisplayState& d = Display();
  switch (port) {
    case 0x37: SystemPortOut(value); break;
    case 0x60: GdcParameter(value); break;
    case 0x62: GdcCommand(value); break;
    case 0x68:
      // 0Bh / 0Ah select the character generator's access; other values
      // set mode flip-flops the display here does not model.
      if (value == 0x0A || value == 0x0B) d.cgMode = value;
      break;
    case 0x6A:
      // 00h / 01h: 8-colour digital or 16-colour analogue palette. 40h / 41h
      // only enable that change on the real machine; here it is always enabled.
      if (value <= 0x01) d.analogue = value == 0x01;
      break;
    case 0x7C:
      d.chargerMode = value;
      d.tileIndex = 0;
      break;
    case 0x7E:
      d.tiles[d.tileIndex] = value;
      d.tileIndex = (d.tileIndex + 1) % kPlaneCount;
      break;
    case 0xA1:
      d.cgCode2 = value;
      d.cgPatternValid = false;
      break;
    case 0xA3:
      d.cgCode1 = value;
      d.cgPatternValid = false;
      break;
    case 0xA5: d.cgRow = value; break;
    case 0xA4: d.shownPage = value & 1; break;
    case 0xA6: d.drawPage = value & 1; break;
    case 0xA8: PaletteWrite(0, value); break;
    case 0xAA: PaletteWrite(1, value); break;
    case 0xAC: PaletteWrite(2, value); break;
    case 0xAE: PaletteWrite(3, value); break;
    case 0x90:
    case 0x92:
    case 0x94:
    case 0xC8:
    case 0xCA:
    case 0xCC: FloppyOut(port, value); break;
    default: break;  // no device the program drives
  }
}

uint8_t In(uint16_t port) {
  const DisplayState& d = Display();
  switch (port) {
    case 0x41: return LastScanCode();
    case 0x60: return 0x04;  // text GDC status: FIFO empty, ready
    case 0xA9: return PatternByte(d.cgRow & 0x0F, (d.cgRow & 0x20) != 0);
    case 0xA8: return PaletteRead(0);
    case 0xAA: return PaletteRead(1);
    case 0xAC: return PaletteRead(2);
    case 0xAE: return PaletteRead(3);
    case 0x90:
    case 0x92:
    case 0x94:
    case 0xC8:
    case 0xCA:
    case 0xCC: return FloppyIn(port);
    default: return 0xFF;  // nothing answers: an open bus
  }
}

}  // namespace pc98
