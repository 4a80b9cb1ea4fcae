// The four numbered file channels of a conversion: read channels, and
// replace channels that write a temporary file beside the named one and
// put it in place only when closed with commit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kChannelCount = 4;
constexpr int kLineLimit = 1024;
// ReadLine's buffer: 1023 characters and the terminator.
using LineBuffer = std::array<char, kLineLimit>;

constexpr uint8_t kReadKind = 1;
constexpr uint8_t kReplaceKind = 2;

enum CloseHow : uint8_t { kAbort = 0, kCommit = 1 };

struct FileChannel {
  // The caller's name text, not a copy: the caller keeps it unchanged
  // while the channel is open.
  const char* name = nullptr;
  uint8_t kind = 0;
  int stream = -1;        // -1: the slot is free
  bool writeFailed = false;
  bool readFailed = false;  // a read of the file failed: what was read is not all of it
  int32_t lines = 0;        // line ends read so far
};

// Results of OpenChannel.
constexpr int kOpened = 0;
constexpr int kNoSuchSlot = 1;
constexpr int kSlotOpen = 2;
constexpr int kReadOpenFailed = 10;
constexpr int kTemporaryFailed = 21;

void ResetChannels();
// The slot's state, for callers that look (slot 1 to 4).
const FileChannel& Channel(int slot);

int OpenChannel(const char* name, uint8_t kind, int slot);
// Returns 0, or -1 when a replace channel asked to commit was aborted
// instead because its text did not all reach the disk or could not be put
// in place: the caller must not take that output as written.
int CloseChannel(CloseHow how, int slot);
// CloseChannel on slots 1 to 4; -1 when any of them gave -1.
int CloseAllChannels(CloseHow how);
// Between these, commits form one series (the pieces of one run): the
// first backup the series makes is kept, and a later commit that would
// move a file aside to that same backup name deletes the file instead.
void BeginBackupSeries();
void EndBackupSeries();

// 0 a line was read into `buffer` (its line feed removed); 1 end of file;
// -1 a read of the file failed (the channel's readFailed is set, and the
// reason kept for the host): the input is not all there.
int ReadLine(LineBuffer& buffer, int slot);
// The same, with the length of the zero-terminated text read (0 at the
// end of the file), so the caller need not measure it again.
int ReadLine(LineBuffer& buffer, int slot, size_t& length);
// The same text as a view, without a copy where the file's buffer holds
// the whole line; valid until the next read on the slot.
int ReadLine(std::string_view& line, int slot);
// Up to `most` next lines in place, as ReadLine would give them, stopping
// at the first line the file's buffer does not hold whole: the number
// taken (0 too at the end of the file), valid until the next read on the
// slot. The rest are for ReadLine.
int TakeLines(std::string_view* lines, int most, int slot);
// The number of whole lines read on the slot so far: the next line read
// is line ChannelLine + 1 of the file.
int32_t ChannelLine(int slot);
// Writes the first 1024 characters of `text` and a line end; 0, or -1.
int WriteLine(std::string_view text, int slot);
// WriteLine of each of `count` lines, in order, stopping at the first
// that fails: 0, or -1. The lines of a record in one call.
int WriteLines(const std::string_view* lines, int count, int slot);
// The size of the open file in bytes; 0 on failure.
uint32_t ChannelSize(int slot);

// 1 when a file or directory of that name exists, else 0.
int FileExists(std::string_view path);
// 1 when the path names a directory (the drive's root included), else 0.
int IsDirectory(std::string_view path);
// 1 when both names lead to the same file (names match without case), else 0.
int SameFile(std::string_view a, std::string_view b);
// The name up to and including its last "." followed by `suffix` ("$$$"
// or "bak"); a name without "." gets `suffix` appended.
std::string SiblingName(std::string_view name, std::string_view suffix);
