// Text-mode file streams, as the C runtime of a DOS program keeps them:
// on reading, CR LF is one line feed (a lone CR stays a character) and a
// byte 1Ah ends the file; on writing, a line feed becomes CR LF.
// Both directions are buffered; a stream that was written reports at
// close whether all its text reached the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace msdos {

constexpr int kTextStreamCount = 20;

// Closes every stream without flushing (a new program run).
void ResetTextStreams();

// Whether any stream is open: the program has files in hand (a
// conversion), which the host lets it finish before it ends the run.
bool AnyTextStreamOpen();

// Opens an existing regular file for reading; the stream, or -1.
int OpenTextForReading(std::string_view dosPath);
// Opens a file for appending, creating it empty when it is missing. A
// file whose owner write bit is clear, or a new file in a directory its
// owner cannot write, fails, and so does a name holding "*" or "?". The
// stream, or -1.
int OpenTextForAppending(std::string_view dosPath);

// Reads up to `count` characters, stopping after a line feed; the number
// stored (line feeds included), 0 at the end of the text, -1 when a read
// of the file failed (kept in the failure record; every later call gives
// -1 too).
// When `textLength` is given it receives the length of what was stored
// read as zero-terminated text: the characters before the first NUL
// byte, or all of them when there is none.
int ReadTextLine(int stream, char* buffer, int count, int* textLength = nullptr);
// The next line in place, when the buffer holds all of it as plain text
// ended by CR LF (no NUL, CR or 1Ah before that) and it is shorter than
// `count`: its characters without the line end, valid until the next
// read, the stream moved past it. Nothing otherwise, the stream unmoved,
// for ReadTextLine to read it. What ReadTextLine would store, uncopied.
std::optional<std::string_view> TakeWholeLine(int stream, int count);
// TakeWholeLine up to `most` times into `lines`, stopping at the first
// line it would leave: the number taken, all valid until the next read.
// The lines of a record in one call.
int TakeWholeLines(int stream, int count, std::string_view* lines, int most);

// Writes `text`; false when it failed now or any earlier write on the
// stream failed (nothing more is written then).
bool WriteText(int stream, std::string_view text);
// WriteText of `text` and a line feed: a line of a conversion in one call.
bool WriteTextLine(int stream, std::string_view text);
// WriteTextLine of each of `count` lines, in order, stopping at the first
// that fails: the lines of a record in one call.
bool WriteTextLines(int stream, const std::string_view* lines, int count);

// Moves to the end; the position there (the file's size), or -1.
int64_t SeekTextEnd(int stream);
// Moves back to the start; false on failure.
bool SeekTextStart(int stream);

// Closes the stream. A written stream is flushed and synced to disk first;
// false when any write, the flush, the sync or the close failed, or when
// the stream is not open. The first write failure of a run is kept in the
// failure record.
bool CloseText(int stream);

}  // namespace msdos
