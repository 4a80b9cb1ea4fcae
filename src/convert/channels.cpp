#include "convert/channels.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "convert/csv.h"
#include "msdos/drives.h"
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

// Clears the read-only attribute first, as DOS refuses to delete a
// read-only file.
void RemoveFile(std::string_view path) {
  if (FileExists(path) == 0) return;
  msdos::SetFileAttributes(path, msdos::kNormalAttribute);
  msdos::DeleteFile(path);
}

// Puts the temporary file in place of the named one; false when it could
// not, in which case the named file has its old content again (unless it
// was a later piece of a series, deleted to make room).
bool PutInPlace(std::string_view name, const std::string& temporary) {
  std::string backup = SiblingName(name, "bak");
  // The old backup gives way only to a new one. A file committed under a
  // new name (every piece after the first of a split run) makes no backup,
  // and deleting the old one then would lose the only copy of the file it
  // holds.
  bool movedAside = false;
  if (FileExists(name)) {
    if (inSeries && !seriesBackup.empty() && backup == seriesBackup) {
      // One backup name holds one file, and the series' backup already
      // holds the first file it replaced (the one the user named): a later
      // piece's old file goes instead.
      RemoveFile(name);
    } else {
      RemoveFile(backup);
      movedAside = msdos::RenameFile(name, backup);
      if (movedAside && inSeries) seriesBackup = backup;
    }
  }
  if (msdos::RenameFile(temporary, name)) return true;
  if (movedAside) msdos::RenameFile(backup, name);
  return false;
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
    if (named) {
      RemoveFile(temporary);
      stream = msdos::OpenTextForAppending(temporary);
    }
    if (stream == -1) return kTemporaryFailed;
  } else {
    if (named) stream = msdos::OpenTextForReading(name);
    if (stream == -1) return kReadOpenFailed;
  }
  *c = FileChannel{name, kind, stream, false};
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
    bool commit = how == kCommit && written;
    if (commit && !PutInPlace(c->name, temporary)) commit = false;
    if (!commit) RemoveFile(temporary);
    if (how == kCommit && !commit) result = -1;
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
int ReadPiecewise(LineBuffer& buffer, const FileChannel& c, size_t& length) {
  buffer[0] = '\0';
  length = 0;
  // The text is zero-terminated: a NUL byte read ends it there.
  int text = 0;
  int n = msdos::ReadTextLine(c.stream, buffer.data(), lineLimit - 1, &text);
  if (n <= 0) return 1;
  buffer[static_cast<size_t>(n)] = '\0';
  length = static_cast<size_t>(text);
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
  return msdos::TakeWholeLines(c->stream, lineLimit - 1, lines, most);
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
