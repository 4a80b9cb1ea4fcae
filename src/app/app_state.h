// The one program-wide state record.
#pragma once

#include <cstdint>

#include "app/text_slot.h"
#include "convert/record.h"

using ColorCode = int16_t;  // 0-7 plain, 10-17 reversed
using NameSlot = TextSlot<48>;  // file names: 47 characters

struct AppState {
  // Command line, directories and default names.
  ConversionMode Mode = kDataToCsv;
  NameSlot InputNames[2]{};   // indexed by Mode
  NameSlot OutputNames[2]{};
  EditSequence Sequence = kStartSequence;
  uint8_t GraphicFrames = 1;
  uint8_t KeepScreen = 0;
  uint8_t OwnSettingsFirst = 0;
  uint8_t KeyClick = 0;
  TextSlot<81> ProgramDir{};
  TextSlot<24> OwnSettingsName{};
  TextSlot<82> SettingsDir{};
  TextSlot<14> SettingsName{};
  TextSlot<81> DataDir{};
  TextSlot<34> TitleText{};
  ColorCode TextColor = 0;
  ColorCode MarkColor = 0;
  ColorCode HeadColor = 0;
  ColorCode ValueColor = 0;

  // Values of the settings number keys.
  int16_t BackColorR = 6;
  int16_t BackColorG = 6;
  int16_t BackColorB = 6;
  int16_t LineColor = 4;
  int16_t SystemColor = 6;
  int16_t NormalColor = 7;
  int16_t InfoDataColor = 5;
  int16_t ErrorMes = 2;
  int16_t WarningMes = 4;
  int16_t GuideMes = 7;
  int16_t WinTitle = 6;

  // The settings buffers: a DOS memory block each while held (segment 0
  // when not), the bytes loaded, and where from (0 not loaded, 1 ProgramDir,
  // 2 SettingsDir). Index 0 is the shared file, 1 the program's own.
  uint16_t SettingsSegment[2]{};
  uint16_t SettingsLength[2]{};
  uint8_t SettingsLoaded[2]{};

  // The entry being converted or previewed, and the CSV columns written.
  AddressRecord Record{};
  int16_t ColumnCount = kFieldCount;

  // Set for a conversion run from the shell, without the screen: nothing
  // is drawn, and message boxes go to the error output and answer themselves.
  uint8_t BatchRun = 0;

  // The highlighted menu command, 1 Quit ... 5 Edit.
  int16_t CurrentCommand = 2;

  // Colours of the large title: palette slot on the graphic plane,
  // ColorCode on the text screen.
  uint8_t TitleSlot = 11;
  ColorCode TitleTextColor = 5;
  // Palette slots of the frames and lamps.
  uint8_t LampLitSlot = 6;
  uint8_t LampDarkSlot = 7;
  uint8_t ShadowSlot = 8;
  uint8_t DarkEdgeSlot = 9;
  uint8_t LightEdgeSlot = 10;
};

extern AppState App;

// The start values of every field.
void SetDefaults();
