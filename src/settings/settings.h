// The two settings files: loaded whole at start-up, looked up by key, given
// back right after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/text_slot.h"

constexpr uint16_t kSettingsBytes = 30720;
constexpr uint16_t kSettingsParagraphs = 1921;  // the text and room for its end

using SettingValue = TextSlot<81>;  // 80 characters

// Reads both files and stores every key's value in the state record.
void LoadSettings();
// Releases both buffers; a second call changes nothing.
void FreeSettings();

// 0 not found (value empty), 1 found in the file searched first, 2 second.
int LookupSetting(std::string_view key, SettingValue& value);
// 1 or 0, the on-key winning within a file and the first file over the second.
int SettingFlag(std::string_view onKey, std::string_view offKey);
// The key's number (16-bit, wrapping), or -1 when it is not found.
int16_t SettingNumber(std::string_view key);

// Loads up to 30720 bytes of the file at `path` into the buffer at segment
// `buffer`; the bytes loaded, 0 when it cannot be opened or read or is empty.
uint16_t LoadSettingsFile(std::string_view path, uint16_t buffer);
// Whether a line of `text` defines `key`; its value goes to `value` (tabs
// removed, not trimmed).
bool FindKey(std::string_view text, std::string_view key, std::string& value);
