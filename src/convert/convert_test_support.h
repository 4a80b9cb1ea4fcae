// For unit tests of the formats: the state reset, drive A: in a temporary
// directory, and records and files made and read in a line.
#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"
#include "convert/channels.h"
#include "support/temp_drive_test.h"

class ConvertTest : public TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    SetDefaults();
    // The engine's messages go to the error output and answer themselves:
    // these tests type no keys.
    App.BatchRun = 1;
    ResetChannels();
  }
  void TearDown() override {
    CloseAllChannels(kAbort);
    TempDriveTest::TearDown();
  }
  // Opens `bytes` as the input on channel 1.
  void Input(const std::string& bytes) {
    Write("IN.TXT", bytes);
    ASSERT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 1), kOpened);
  }
  void OpenOutputFile() { ASSERT_EQ(OpenChannel("A:\\OUT.TXT", kReplaceKind, 2), kOpened); }
  std::string CommittedOutput() {
    CloseChannel(kCommit, 2);
    return Read("OUT.TXT");
  }
  static std::vector<std::string> Fields() {
    std::vector<std::string> fields;
    for (auto& f : App.Record.fields) fields.emplace_back(f.data());
    return fields;
  }
  static void SetFields(const std::vector<std::string>& values) {
    for (size_t i = 0; i < App.Record.fields.size(); ++i)
      SetText(App.Record.fields[i], i < values.size() ? values[i] : "");
  }
};

inline std::string Padded(const std::string& text) { return text + std::string(48 - text.size(), ' '); }
