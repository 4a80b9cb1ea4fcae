#include "msdos/text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/files.h"
#include "msdos/volume_files.h"
#include "pc98/busy.h"

namespace msdos {
namespace {

// Large enough that a conversion costs a system call per 64 KiB, not per
// line: one write for most pieces of a split run.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr char kEndOfText = 0x1A;

struct Stream {
  bool open = false;
  bool writing = false;
  int fd = -1;           // kNulDescriptor for the NUL device
  bool ended = false;    // reading: end of file or 1Ah seen, or a read failed
  bool failed = false;   // writing: some text did not reach the file; reading: a read failed
  std::unique_ptr<char[]> buffer;
  size_t pos = 0;        // reading: next byte; writing: bytes held
  size_t end = 0;        // reading: bytes in the buffer
  size_t unstarted = 0;  // writing: bytes written since the disk was last set to work
  std::string name;      // the DOS name, for the failure record
};

std::array<Stream, kTextStreamCount> streams;

// A host file or a file on a volume, not the NUL device.
bool HasFile(int fd) { return fd >= 0 || IsVolumeDescriptor(fd); }

Stream* Find(int stream) {
  if (stream < 0 || stream >= kTextStreamCount || !streams[stream].open) return nullptr;
  return &streams[stream];
}

int Store(int fd, bool writing) {
  for (int i = 0; i < kTextStreamCount; ++i) {
    Stream& s = streams[i];
    if (s.open) continue;
    s = Stream{};
    s.open = true;
    s.writing = writing;
    s.fd = fd;
    s.buffer.reset(new char[kBufferBytes]);  // not zeroed: each byte is written before it is read
    return i;
  }
  if (HasFile(fd)) CloseDescriptor(fd);
  return -1;
}

bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == kEndOfText || c == '\0'; }

// The high bit of each byte of `word` below 20h, as every special byte
// is. Bytes above the first such byte may be marked wrongly (the borrow
// runs on), never the first one, nor any byte before it.
uint64_t ControlBytes(uint64_t word) {
  constexpr uint64_t kLow = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x8080808080808080;
  return (word - kLow * 0x20) & ~word & kHigh;
}

// Steps `n` through `from` in blocks of `width` bytes while a whole block
// fits in `size`: `marks(at)` gives the block's control bytes as bits,
// `kBitsPerByte` to a byte, the first byte's lowest. True with `n` on the
// first LF, CR, 1Ah or NUL; false where no whole block is left.
template <int kBitsPerByte, typename Marks>
bool SkipOrdinaryBlocks(const char* from, size_t size, size_t width, size_t& n, Marks marks) {
  while (n + width <= size) {
    uint64_t controls = marks(n);
    if (controls == 0) {
      n += width;
      continue;
    }
    n += static_cast<size_t>(std::countr_zero(controls)) / kBitsPerByte;
    if (IsSpecial(from[n])) return true;
    ++n;  // a tab or another control byte that is plain text
  }
  return false;
}

// The number of bytes at `from`, at most `size`, before the first LF, CR,
// 1Ah or NUL: many at a time, the first control byte among them found
// from the lowest mark (bytes in memory order on a little-endian host).
size_t OrdinaryBytes(const char* from, size_t size) {
  size_t n = 0;
#if defined(__SSE2__)
  // Sixty-four, then sixteen at a time where the host has the instructions
  // for it: this program's field lines are 48 bytes and their CR LF, so
  // the first look mostly holds the line's end.
  const __m128i kLastControl = _mm_set1_epi8(0x1F);
  auto controlsOf = [&](size_t at) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    // A byte at or below 1Fh is its own minimum with 1Fh.
    return uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, kLastControl), bytes)))};
  };
  auto controlsOf64 = [&](size_t at) {
    return controlsOf(at) | controlsOf(at + 16) << 16 | controlsOf(at + 32) << 32 | controlsOf(at + 48) << 48;
  };
  if (SkipOrdinaryBlocks<1>(from, size, 64, n, controlsOf64) || SkipOrdinaryBlocks<1>(from, size, 16, n, controlsOf))
    return n;
#endif
  if constexpr (std::endian::native == std::endian::little) {
    auto controlsOfWord = [&](size_t at) {
      uint64_t word;
      std::memcpy(&word, from + at, sizeof word);
      return ControlBytes(word);
    };
    if (SkipOrdinaryBlocks<8>(from, size, 8, n, controlsOfWord)) return n;
  }
  while (n < size && !IsSpecial(from[n])) ++n;
  return n;
}

bool Fill(Stream& s) {
  pc98::Busy();  // once per buffer: the host may present during long work
  s.pos = s.end = 0;
  if (s.ended || !HasFile(s.fd)) {
    s.ended = true;
    return false;
  }
  ssize_t n;
  do {
    n = ReadDescriptor(s.fd, s.buffer.get(), kBufferBytes);
  } while (n < 0 && errno == EINTR);
  // A read that fails ends the text too, but as a failure: what was read
  // is not all there is, and the reader must not take it for the whole.
  if (n < 0) {
    s.failed = true;
    RecordFailure("reading", s.name, errno);
  }
  if (n <= 0) {
    s.ended = true;
    return false;
  }
  s.end = static_cast<size_t>(n);
  return true;
}

bool Flush(Stream& s) {
  pc98::Busy();
  if (s.failed) return false;
  size_t done = 0;
  while (done < s.pos && HasFile(s.fd)) {
    ssize_t n = WriteDescriptor(s.fd, s.buffer.get() + done, s.pos - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      s.failed = true;
      RecordWriteFailure(s.name, n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  s.unstarted += done;
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)
  // The disk starts on what has been written, as the conversion goes on,
  // in steps of a megabyte: the sync at the close then waits for the last
  // part only.
  constexpr size_t kStartWritingBytes = 1 << 20;
  if (s.unstarted >= kStartWritingBytes && s.fd >= 0) {
    sync_file_range(s.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    s.unstarted = 0;
  }
#endif
  s.pos = 0;
  return true;
}

// Copies `text` to `out`; false when it holds a line feed. Where the host
// has the instructions, sixteen bytes at a time, each block looked at as
// it is copied: a line is read once, not searched and then copied.
bool CopyWithoutLineFeed(char* out, std::string_view text) {
  size_t n = 0;
  bool lineFeed = false;
#if defined(__SSE2__)
  const __m128i kLineFeed = _mm_set1_epi8('\n');
  __m128i found = _mm_setzero_si128();
  auto copy = [&](size_t at) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, kLineFeed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
  };
  if (text.size() >= 16 && text.size() <= 64) {
    // A line of this program's (48 bytes) in a few blocks and no loop:
    // the first, the last, and those between, overlapping where they must.
    copy(0);
    if (text.size() > 32) copy(16);
    if (text.size() > 48) copy(32);
    copy(text.size() - 16);
    n = text.size();
  } else {
    for (; n + 16 <= text.size(); n += 16) copy(n);
    // The rest as the last sixteen bytes, over some already copied.
    if (n > 0 && n < text.size()) {
      copy(text.size() - 16);
      n = text.size();
    }
  }
  lineFeed = _mm_movemask_epi8(found) != 0;
#endif
  for (; n < text.size(); ++n) {
    lineFeed = lineFeed || text[n] == '\n';
    out[n] = text[n];
  }
  return !lineFeed;
}

}  // namespace

void ResetTextStreams() {
  for (Stream& s : streams) {
    if (s.open && HasFile(s.fd)) CloseDescriptor(s.fd);
    s = Stream{};
  }
}

bool AnyTextStreamOpen() {
  for (const Stream& s : streams)
    if (s.open) return true;
  return false;
}

int OpenTextForReading(std::string_view dosPath) {
  int fd = OpenReadDescriptor(dosPath);
  int stream = fd == -1 ? -1 : Store(fd, false);
  if (stream != -1) streams[stream].name = dosPath;
  return stream;
}

int OpenTextForAppending(std::string_view dosPath) {
  if (HoldsWildcard(dosPath)) return -1;
  if (std::string_view rest; VolumeOfPath(dosPath, rest)) {
    int fd = OpenVolumeFile(dosPath, true);
    int stream = fd == -1 ? -1 : Store(fd, true);
    if (stream != -1) streams[stream].name = dosPath;
    return stream;
  }
  std::optional<HostPath> host = ResolvePath(dosPath);
  if (!host) return -1;
  if (host->nulDevice) return Store(kNulDescriptor, true);
  struct stat st;
  if (host->exists) {
    if (stat(host->path.c_str(), &st) != 0 || !(st.st_mode & S_IWUSR)) return -1;
  } else if (!ParentWritable(host->path)) {
    return -1;
  }
  int fd = -1;
  if (!host->exists) {
    // A new file made here is a regular one: no FIFO can stall the open,
    // and its kind needs no look (each piece of a split run is one).
    fd = open(host->path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      RecordFailure("creating", dosPath, errno);
      return -1;
    }
    if (fd >= 0) NoteEntryAdded(host->path);
  }
  if (fd < 0) {
    // O_NONBLOCK so that a FIFO without a reader fails instead of stalling.
    fd = open(host->path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
      RecordFailure("opening", dosPath, errno);
      return -1;
    }
    if (!host->exists) NoteEntryAdded(host->path);  // made since it was looked up
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
      close(fd);
      return -1;
    }
    fcntl(fd, F_SETFL, O_APPEND);  // the status flags without O_NONBLOCK
  }
  int stream = Store(fd, true);
  if (stream != -1) streams[stream].name = dosPath;
  return stream;
}

int ReadTextLine(int stream, char* buffer, int count, int* textLength) {
  if (textLength) *textLength = 0;
  Stream* s = Find(stream);
  if (!s || s->writing) return 0;
  if (s->failed) return -1;
  int stored = 0;
  int firstNul = -1;
  while (stored < count) {
    if (s->pos == s->end && !Fill(*s)) break;
    // Copy the plain run up to the next CR or 1Ah, or through the next LF,
    // in one go: lines are read by the hundred thousand, so each byte is
    // looked at once here.
    const char* from = s->buffer.get() + s->pos;
    size_t window = std::min(s->end - s->pos, static_cast<size_t>(count - stored));
    size_t run = 0;
    for (;;) {
      run += OrdinaryBytes(from + run, window - run);
      if (run == window) break;
      char c = from[run];
      if (c == '\r' || c == kEndOfText) break;
      ++run;
      if (c == '\n') break;
      // A NUL is text to the stream; only its place is noted.
      if (firstNul < 0) firstNul = stored + static_cast<int>(run) - 1;
    }
    std::memcpy(buffer + stored, from, run);
    stored += static_cast<int>(run);
    s->pos += run;
    // The source, not the copy: a byte read back from the copy just made
    // waits for the copy's stores.
    if (run > 0 && from[run - 1] == '\n') break;
    if (s->pos == s->end || stored == count) continue;
    if (s->buffer[s->pos] == kEndOfText) {
      s->ended = true;
      s->pos = s->end = 0;
      break;
    }
    // A CR: CR LF is one line end; a CR before anything else stays itself.
    ++s->pos;
    if (s->pos == s->end && !Fill(*s)) {
      buffer[stored++] = '\r';
      break;
    }
    if (s->buffer[s->pos] == '\n') {
      ++s->pos;
      buffer[stored++] = '\n';
      break;
    }
    buffer[stored++] = '\r';
  }
  // A line cut short by a failed read is no line.
  if (s->failed) return -1;
  if (textLength) *textLength = firstNul < 0 ? stored : firstNul;
  return stored;
}

std::optional<std::string_view> TakeWholeLine(int stream, int count) {
  std::string_view line;
  if (TakeWholeLines(stream, count, &line, 1) == 0) return std::nullopt;
  return line;
}

int TakeWholeLines(int stream, int count, std::string_view* lines, int most) {
  Stream* s = Find(stream);
  if (!s || s->writing || count <= 0) return 0;
  int taken = 0;
  while (taken < most) {
    const char* from = s->buffer.get() + s->pos;
    size_t held = s->end - s->pos;
    size_t text = OrdinaryBytes(from, std::min(held, static_cast<size_t>(count)));
    if (text + 1 >= held || from[text] != '\r' || from[text + 1] != '\n' ||
        text >= static_cast<size_t>(count))
      break;
    s->pos += text + 2;
    lines[taken++] = std::string_view(from, text);
  }
  return taken;
}

bool WriteText(int stream, std::string_view text) {
  Stream* s = Find(stream);
  if (!s || !s->writing || s->failed) return false;
  while (!text.empty()) {
    // Room for a run of at least one byte and the CR LF after it.
    if (s->pos + 3 > kBufferBytes && !Flush(*s)) return false;
    size_t room = kBufferBytes - s->pos - 2;
    const void* lf = std::memchr(text.data(), '\n', std::min(room + 1, text.size()));
    size_t run = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data())
                    : std::min(room, text.size());
    std::memcpy(s->buffer.get() + s->pos, text.data(), run);
    s->pos += run;
    text.remove_prefix(run);
    if (lf) {
      s->buffer[s->pos++] = '\r';
      s->buffer[s->pos++] = '\n';
      text.remove_prefix(1);
    }
  }
  return true;
}

namespace {

// One line and its CR LF into the stream's buffer. The common line has
// room there and no line feed inside (found while it is copied; a line
// with one is written over again through WriteText).
bool PutLine(Stream& s, int stream, std::string_view text) {
  if (s.pos + text.size() + 2 > kBufferBytes || !CopyWithoutLineFeed(s.buffer.get() + s.pos, text))
    return WriteText(stream, text) && WriteText(stream, "\n");
  char* out = s.buffer.get() + s.pos;
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  s.pos += text.size() + 2;
  return true;
}

}  // namespace

bool WriteTextLines(int stream, const std::string_view* lines, int count) {
  Stream* s = Find(stream);
  if (!s || !s->writing || s->failed) return false;
  for (int i = 0; i < count; ++i)
    if (!PutLine(*s, stream, lines[i])) return false;
  return true;
}

bool WriteTextLine(int stream, std::string_view text) { return WriteTextLines(stream, &text, 1); }

int64_t SeekTextEnd(int stream) {
  Stream* s = Find(stream);
  if (!s) return -1;
  if (s->writing && !Flush(*s)) return -1;
  if (!HasFile(s->fd)) return 0;
  off_t at = SeekDescriptor(s->fd, 0, SEEK_END);
  if (at < 0) RecordFailure("reading", s->name, errno);
  s->pos = s->end = 0;
  if (!s->writing) s->ended = true;
  return at;
}

bool SeekTextStart(int stream) {
  Stream* s = Find(stream);
  if (!s) return false;
  if (s->writing && !Flush(*s)) return false;
  s->pos = s->end = 0;
  s->ended = false;
  if (!HasFile(s->fd) || SeekDescriptor(s->fd, 0, SEEK_SET) == 0) return true;
  RecordFailure("reading", s->name, errno);
  return false;
}

bool CloseText(int stream) {
  Stream* s = Find(stream);
  if (!s) return false;
  bool ok = true;
  if (s->writing) {
    ok = Flush(*s);
    // A DOS close commits the file: it must be on the disk, not only in
    // the host's cache.
    // A device that cannot be synced (EINVAL) has nothing to commit.
    int synced;
    do {
      synced = ok && HasFile(s->fd) ? SyncDescriptor(s->fd) : 0;
    } while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL) {
      ok = false;
      RecordWriteFailure(s->name, errno);
    }
  }
  // A close that a signal interrupted has closed the descriptor all the
  // same (Linux), and the text was synced before it.
  if (HasFile(s->fd) && CloseDescriptor(s->fd) != 0 && errno != EINTR) {
    if (s->writing) RecordWriteFailure(s->name, errno);
    ok = false;
  }
  *s = Stream{};
  return ok;
}

}  // namespace msdos
