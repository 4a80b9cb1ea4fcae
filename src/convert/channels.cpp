#include "convert/channels.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "convert/csv.h"
#include "msdos/disk_buffers.h"
#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/file_attributes.h"
#include "msdos/text_stream.h"

namespace {

std::array<FileChannel, kChannelCount> channels;
int lineLimit = kLineLimit;
bool inSeries = false;
std::string seriesBackup;  // the backup the series made, "" before the first

FileChannel* Slot(int slot) {
  return slot >= 1 && slot <= kChannelCount ? &channels[slot - 1] : nullptr;
}

// 1 the path exists, 0 it does not, -1 the host could not tell (kept in
// the failure record): a commit must not take a fault for a missing file.
int LookUp(std::string_view path) {
  int attributes = msdos::GetFileAttributes(path);
  return attributes >= 0 ? 1 : attributes == msdos::kLookupFailed ? -1 : 0;
}

// Clears the read-only attribute first, as DOS refuses to delete a
// read-only file. A removal that fails is tried once more: the temporary
// file of an aborted run must not stay behind for a passing fault.
bool RemoveFile(std::string_view path) {
  size_t failures = msdos::FailureCount();
  for (int attempt = 0; attempt < 2; ++attempt) {
    int there = LookUp(path);
    if (there > 0) {
      msdos::SetFileAttributes(path, msdos::kNormalAttribute);
      if (msdos::DeleteFile(path)) there = 0;
    }
    if (there == 0) {
      msdos::ForgetFailuresAfter(failures);
      return true;
    }
  }
  return false;
}

// How a commit ended.
enum class Placed {
  kDone,     // the temporary file is the named file now
  kUndone,   // nothing changed: the temporary file still holds the new text
  kStuck,    // a step could not be undone: the temporary file holds an old file
};

// The named file's old content goes to the backup name, the new text in
// the temporary file takes the name, and the old backup goes, in steps
// each of which is undone when a later one fails: a failed commit leaves
// the named file and its backup as they were. Exchanges, not renames
// onto free names, so that no file is ever without a name: after the
// first step the old file waits under the temporary name.
Placed PutInPlace(std::string_view name, const std::string& temporary) {
  std::string backup = SiblingName(name, "bak");
  int named = LookUp(name);
  if (named < 0) return Placed::kUndone;
  // The old backup gives way only to a new one: a file committed under a
  // new name makes no backup.
  if (named == 0) return msdos::RenameFile(temporary, name) ? Placed::kDone : Placed::kUndone;
  if (!msdos::ExchangeFiles(temporary, name)) return Placed::kUndone;
  auto undo = [&] { return msdos::ExchangeFiles(temporary, name) ? Placed::kUndone : Placed::kStuck; };
  if (inSeries && !seriesBackup.empty() && backup == seriesBackup) {
    // One backup name holds one file, and the series' backup already
    // holds the first file it replaced (the one the user named): a later
    // piece's old file goes once the new piece has its name.
    return RemoveFile(temporary) ? Placed::kDone : undo();
  }
  int backed = LookUp(backup);
  if (backed < 0) return undo();
  if (backed == 0) {
    if (!msdos::RenameFile(temporary, backup)) return undo();
  } else {
    if (!msdos::ExchangeFiles(temporary, backup)) return undo();
    // The temporary name holds the old backup now.
    if (!RemoveFile(temporary)) {
      if (!msdos::ExchangeFiles(temporary, backup)) return Placed::kStuck;
      return undo();
    }
  }
  if (inSeries) seriesBackup = backup;
  return Placed::kDone;
}

}  // namespace

void ResetChannels() {
  channels = {};
  EndBackupSeries();
  lineLimit = kLineLimit;
  ClearCsvLine();
}

const FileChannel& Channel(int slot) { return channels.at(static_cast<size_t>(slot - 1)); }

int OpenChannel(const char* name, uint8_t kind, int slot) {
  FileChannel* c = Slot(slot);
  if (!c) return kNoSuchSlot;
  if (c->stream != -1) return kSlotOpen;
  // An empty name names no file: a replace channel would otherwise create
  // a bare "$$$" in the current directory.
  bool named = name && *name;
  int stream = -1;
  if (kind == kReplaceKind) {
    std::string temporary = SiblingName(named ? name : "", "$$$");
    // A name that is its own temporary name (X.$$$) cannot be replaced
    // through it: the commit would move the new text aside as the backup,
    // deleting the old backup, and then lose it. Nothing is touched.
    if (named && temporary == name) return kTemporaryFailed;
    // A stale temporary file that cannot be removed would have the new
    // text appended to it.
    if (named && RemoveFile(temporary)) stream = msdos::OpenTextForAppending(temporary);
    if (stream == -1) return kTemporaryFailed;
  } else {
    if (named) stream = msdos::OpenTextForReading(name);
    if (stream == -1) return kReadOpenFailed;
  }
  *c = FileChannel{};
  c->name = name;
  c->kind = kind;
  c->stream = stream;
  return kOpened;
}

int CloseChannel(CloseHow how, int slot) {
  FileChannel* c = Slot(slot);
  if (!c || c->stream == -1) return 0;
  bool written = msdos::CloseText(c->stream) && !c->writeFailed;
  int result = 0;
  if (c->kind == kReplaceKind) {
    std::string temporary = SiblingName(c->name, "$$$");
    // Text that did not all reach the disk is never put in place of the
    // named file: the commit becomes an abort, and the caller hears of it.
    Placed placed = how == kCommit && written ? PutInPlace(c->name, temporary) : Placed::kUndone;
    if (placed == Placed::kUndone) RemoveFile(temporary);
    // A stuck commit's temporary file holds an old file: it stays.
    if (placed == Placed::kStuck) msdos::RecordFileNote(c->name, "its old content is kept as " + temporary);
    // The renames are on the disk before the commit counts as done.
    bool lasting = placed == Placed::kDone && msdos::ResetDisk();
    if (how == kCommit && !lasting) result = -1;
  }
  *c = FileChannel{};
  return result;
}

int CloseAllChannels(CloseHow how) {
  int result = 0;
  for (int slot = 1; slot <= kChannelCount; ++slot)
    if (CloseChannel(how, slot) != 0) result = -1;
  return result;
}

void BeginBackupSeries() {
  inSeries = true;
  seriesBackup.clear();
}

void EndBackupSeries() {
  inSeries = false;
  seriesBackup.clear();
}

namespace {

// ReadLine through the stream's line reader, piece by piece: for a line
// the file's buffer does not hold whole, or one with a NUL, a lone CR or
// the end of text in it.
int ReadPiecewise(LineBuffer& buffer, FileChannel& c, size_t& length) {
  buffer[0] = '\0';
  length = 0;
  // The text is zero-terminated: a NUL byte read ends it there.
  int text = 0;
  int n = msdos::ReadTextLine(c.stream, buffer.data(), lineLimit - 1, &text);
  if (n < 0) c.readFailed = true;
  if (n <= 0) return n < 0 ? -1 : 1;
  buffer[static_cast<size_t>(n)] = '\0';
  length = static_cast<size_t>(text);
  if (buffer[static_cast<size_t>(n) - 1] == '\n') ++c.lines;
  if (length > 0 && buffer[length - 1] == '\n') buffer[--length] = '\0';
  return 0;
}

FileChannel* Reading(int slot) {
  FileChannel* c = Slot(slot);
  return c && c->stream != -1 ? c : nullptr;
}

}  // namespace

int ReadLine(LineBuffer& buffer, int slot, size_t& length) {
  FileChannel* c = Reading(slot);
  if (c) {
    // Most lines are in the file's buffer whole: one copy of each.
    if (std::optional<std::string_view> whole = msdos::TakeWholeLine(c->stream, lineLimit - 1)) {
      ++c->lines;
      std::memcpy(buffer.data(), whole->data(), whole->size());
      buffer[whole->size()] = '\0';
      length = whole->size();
      return 0;
    }
    return ReadPiecewise(buffer, *c, length);
  }
  buffer[0] = '\0';
  length = 0;
  return 1;
}

int ReadLine(std::string_view& line, int slot) {
  FileChannel* c = Reading(slot);
  if (c) {
    if (std::optional<std::string_view> whole = msdos::TakeWholeLine(c->stream, lineLimit - 1)) {
      ++c->lines;
      line = *whole;
      return 0;
    }
  }
  static LineBuffer buffer;
  size_t length = 0;
  int result = c ? ReadPiecewise(buffer, *c, length) : 1;
  line = std::string_view(buffer.data(), length);
  return result;
}

int TakeLines(std::string_view* lines, int most, int slot) {
  FileChannel* c = Slot(slot);
  if (!c || c->stream == -1) return 0;
  int taken = msdos::TakeWholeLines(c->stream, lineLimit - 1, lines, most);
  c->lines += taken;
  return taken;
}

int32_t ChannelLine(int slot) {
  FileChannel* c = Slot(slot);
  return c ? c->lines : 0;
}

int ReadLine(LineBuffer& buffer, int slot) {
  size_t length = 0;
  return ReadLine(buffer, slot, length);
}

int WriteLine(std::string_view text, int slot) {
  if (text.size() > static_cast<size_t>(lineLimit)) text = text.substr(0, static_cast<size_t>(lineLimit));
  return WriteLines(&text, 1, slot);
}

int WriteLines(const std::string_view* lines, int count, int slot) {
  FileChannel* c = Slot(slot);
  if (!c || c->stream == -1) return -1;
  // A line over the limit is cut to it by WriteLine, the lines then going
  // one at a time; otherwise they go to the stream together.
  auto overLimit = [](std::string_view line) { return line.size() > static_cast<size_t>(lineLimit); };
  if (std::any_of(lines, lines + count, overLimit)) {
    for (int i = 0; i < count; ++i)
      if (WriteLine(lines[i], slot) != 0) return -1;
    return 0;
  }
  if (!msdos::WriteTextLines(c->stream, lines, count)) {
    c->writeFailed = true;
    return -1;
  }
  return 0;
}

uint32_t ChannelSize(int slot) {
  FileChannel* c = Slot(slot);
  if (!c || c->stream == -1) return 0;
  int64_t size = msdos::SeekTextEnd(c->stream);
  bool back = msdos::SeekTextStart(c->stream);
  if (!back || size <= 0) return 0;
  // A file of 4 GiB or more must not wrap round to look empty.
  return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

int FileExists(std::string_view path) { return msdos::GetFileAttributes(path) >= 0 ? 1 : 0; }

int IsDirectory(std::string_view path) {
  int attributes = msdos::GetFileAttributes(path);
  return attributes >= 0 && (attributes & msdos::kDirectoryAttribute) ? 1 : 0;
}

int SameFile(std::string_view a, std::string_view b) { return msdos::SameHostEntry(a, b) ? 1 : 0; }

std::string SiblingName(std::string_view name, std::string_view suffix) {
  size_t dot = name.rfind('.');
  std::string sibling(dot == std::string_view::npos ? name : name.substr(0, dot + 1));
  return sibling + std::string(suffix);
}
