#include "host/dump_startup.h"

#include <string_view>

#include "app/app_state.h"
#include "pc98/charset.h"

namespace host {
namespace {

void Line(std::string& out, std::string_view name, std::string_view sjis) {
  out.append(name).append("=").append(pc98::SjisToUtf8Lossy(sjis)).append("\n");
}

void Number(std::string& out, std::string_view name, int value) {
  Line(out, name, std::to_string(value));
}

}  // namespace

std::string DumpStartupState() {
  std::string out;
  Number(out, "Mode", App.Mode);
  Line(out, "InputNames[0]", Text(App.InputNames[0]));
  Line(out, "InputNames[1]", Text(App.InputNames[1]));
  Line(out, "OutputNames[0]", Text(App.OutputNames[0]));
  Line(out, "OutputNames[1]", Text(App.OutputNames[1]));
  std::string sequence;
  for (FieldCode code : App.Sequence) {
    if (!sequence.empty()) sequence += ',';
    sequence += std::to_string(code);
  }
  Line(out, "Sequence", sequence);
  Number(out, "GraphicFrames", App.GraphicFrames);
  Number(out, "KeepScreen", App.KeepScreen);
  Number(out, "OwnSettingsFirst", App.OwnSettingsFirst);
  Number(out, "KeyClick", App.KeyClick);
  Line(out, "ProgramDir", Text(App.ProgramDir));
  Line(out, "OwnSettingsName", Text(App.OwnSettingsName));
  Line(out, "SettingsDir", Text(App.SettingsDir));
  Line(out, "SettingsName", Text(App.SettingsName));
  Line(out, "DataDir", Text(App.DataDir));
  Line(out, "TitleText", Text(App.TitleText));
  Number(out, "TextColor", App.TextColor);
  Number(out, "MarkColor", App.MarkColor);
  Number(out, "HeadColor", App.HeadColor);
  Number(out, "ValueColor", App.ValueColor);
  Number(out, "BACK_COLOR_R", App.BackColorR);
  Number(out, "BACK_COLOR_G", App.BackColorG);
  Number(out, "BACK_COLOR_B", App.BackColorB);
  Number(out, "LINE_COLOR", App.LineColor);
  Number(out, "SYSTEM_COLOR", App.SystemColor);
  Number(out, "NORMAL_COLOR", App.NormalColor);
  Number(out, "INFO_DATA_COLOR", App.InfoDataColor);
  Number(out, "ERROR_MES", App.ErrorMes);
  Number(out, "WARNING_MES", App.WarningMes);
  Number(out, "GUIDE_MES", App.GuideMes);
  Number(out, "WIN_TITLE", App.WinTitle);
  return out;
}

}  // namespace host
