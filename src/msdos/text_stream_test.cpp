#include "msdos/text_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "msdos/file_attributes.h"
#include "support/temp_drive_test.h"

namespace {

class TextStreamTest : public TempDriveTest {
 protected:
  // Every piece ReadTextLine gives for the file, read `count` at a time.
  std::vector<std::string> Pieces(const std::string& name, int count = 1023) {
    std::vector<std::string> pieces;
    int s = msdos::OpenTextForReading("A:\\" + name);
    EXPECT_GE(s, 0);
    std::vector<char> buffer(static_cast<size_t>(count));
    for (int n; (n = msdos::ReadTextLine(s, buffer.data(), count)) > 0;)
      pieces.emplace_back(buffer.data(), static_cast<size_t>(n));
    EXPECT_TRUE(msdos::CloseText(s));
    return pieces;
  }
};

TEST_F(TextStreamTest, ReadsDosText) {
  struct Case {
    std::string bytes;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a\r\nb\r\n", {"a\n", "b\n"}},
      {"a\nb", {"a\n", "b"}},
      {"a\rb\r\n", {"a\rb\n"}},          // a lone CR stays
      {"a\r", {"a\r"}},                  // also at the very end
      {"a\r\r\n", {"a\r\n"}},
      {"ab\x1A" "cd\r\nef\r\n", {"ab"}},  // 1Ah ends the file
      {"a\r\x1A\r\n", {"a\r"}},
      {"\x1A", {}},
      {"", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b\n", 4)}},
  };
  for (const Case& c : cases) {
    Write("T.TXT", c.bytes);
    EXPECT_EQ(Pieces("T.TXT"), c.pieces) << c.bytes;
  }
}

TEST_F(TextStreamTest, LongLinesComeInPiecesOfTheCount) {
  Write("T.TXT", std::string(2000, 'x') + "\r\n" + std::string(1023, 'y') + "\r\n");
  std::vector<std::string> want = {std::string(1023, 'x'), std::string(977, 'x') + "\n",
                                   std::string(1023, 'y'), "\n"};
  EXPECT_EQ(Pieces("T.TXT"), want);
}

// Line ends, lone CRs and CR LF pairs falling on every kind of boundary of
// the stream's buffer read back as the text they stand for.
TEST_F(TextStreamTest, ReadsAcrossBufferBoundaries) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', '\r', '\n'};
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += alphabet[random() % 4];
  Write("T.TXT", bytes);
  std::string want;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    want += bytes[i];
  }
  for (int count : {1023, 7, 1}) {
    std::string got;
    for (const std::string& p : Pieces("T.TXT", count)) got += p;
    EXPECT_EQ(got, want) << count;
  }
}

// The length of a piece as zero-terminated text comes with it: up to its
// first NUL, wherever that falls.
TEST_F(TextStreamTest, GivesTheTextLengthUpToTheFirstNul) {
  std::mt19937 random(11);
  const char alphabet[] = {'a', 'b', 'c', 'd', 'e', 'f', '\0', '\r', '\n'};
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += alphabet[random() % 9];
  Write("T.TXT", bytes);
  std::string want;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    want += bytes[i];
  }
  for (int count : {1023, 13, 1}) {
    int s = msdos::OpenTextForReading("A:\\T.TXT");
    ASSERT_GE(s, 0);
    std::vector<char> buffer(static_cast<size_t>(count));
    std::string got;
    int pieces = 0;
    int length = -1;
    for (int n; (n = msdos::ReadTextLine(s, buffer.data(), count, &length)) > 0; ++pieces) {
      std::string piece(buffer.data(), static_cast<size_t>(n));
      ASSERT_EQ(static_cast<size_t>(length), std::min(piece.find('\0'), piece.size())) << count << " " << pieces;
      got += piece;
    }
    EXPECT_EQ(length, 0);  // and 0 at the end of the text
    EXPECT_GT(pieces, 1000);
    EXPECT_EQ(got, want) << count;
    EXPECT_TRUE(msdos::CloseText(s));
  }
}

// A line end, CR, 1Ah or NUL at every place in a long line is found there.
TEST_F(TextStreamTest, FindsEachSpecialByteAtEveryPlace) {
  for (size_t at = 0; at < 40; ++at) {
    std::string head(at, 'x');
    Write("T.TXT", head + "\r\n" + head + "\rz\r\n" + head + std::string(1, '\0') + "y\r\n" + head + "\x1A" "w\r\n");
    int s = msdos::OpenTextForReading("A:\\T.TXT");
    ASSERT_GE(s, 0);
    char buffer[128];
    int length = -1;
    int n = msdos::ReadTextLine(s, buffer, 128, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), head + "\n");
    EXPECT_EQ(length, n);
    n = msdos::ReadTextLine(s, buffer, 128, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), head + "\rz\n");
    EXPECT_EQ(length, n);
    n = msdos::ReadTextLine(s, buffer, 128, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), head + std::string(1, '\0') + "y\n");
    EXPECT_EQ(length, static_cast<int>(at));
    n = msdos::ReadTextLine(s, buffer, 128, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), head);
    EXPECT_EQ(length, static_cast<int>(at));
    EXPECT_EQ(msdos::ReadTextLine(s, buffer, 128, &length), 0);
    EXPECT_TRUE(msdos::CloseText(s));
  }
}

// Other control bytes (a tab, 01h, 1Fh) are text wherever they stand,
// also right before a special byte.
TEST_F(TextStreamTest, OtherControlBytesAreText) {
  for (size_t at = 0; at < 40; ++at) {
    std::string head(at, 'x');
    std::string line = head + "\t\x01" + head + "\x1F";
    Write("T.TXT", line + "\r\n" + line + std::string(1, '\0') + "\r\n");
    int s = msdos::OpenTextForReading("A:\\T.TXT");
    ASSERT_GE(s, 0);
    char buffer[256];
    int length = -1;
    int n = msdos::ReadTextLine(s, buffer, 256, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), line + "\n") << at;
    EXPECT_EQ(length, n);
    n = msdos::ReadTextLine(s, buffer, 256, &length);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), line + std::string(1, '\0') + "\n") << at;
    EXPECT_EQ(length, static_cast<int>(line.size()));
    EXPECT_TRUE(msdos::CloseText(s));
  }
}

TEST_F(TextStreamTest, WritesLineFeedsAsCrLfAndAppends) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::string(static_cast<size_t>(i % 9), 'z') + "\n";
  Write("OLD.TXT", "old\r\n");
  int s = msdos::OpenTextForAppending("A:\\old.txt");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(msdos::WriteText(s, text));
  EXPECT_TRUE(msdos::WriteText(s, "end"));
  EXPECT_TRUE(msdos::CloseText(s));
  std::string want = "old\r\n";
  for (char c : text) want += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Read("OLD.TXT"), want + "end");

  s = msdos::OpenTextForAppending("A:\\NEW.TXT");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(Exists("NEW.TXT"));
  EXPECT_TRUE(msdos::CloseText(s));
  EXPECT_EQ(Read("NEW.TXT"), "");
}

// A line taken in place is what ReadTextLine reads, and a line it cannot
// take (another line end, a NUL, 1Ah, too long, across the buffer's end)
// is left for ReadTextLine: both ways read the same lines.
TEST_F(TextStreamTest, TakesWholeLinesAsReadTextLineReadsThem) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<size_t>(i * 7 % 70), static_cast<char>('a' + i % 26));
    const char* ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n"};
    if (i % 11 == 0 && !line.empty()) line[line.size() / 2] = '\0';
    text += line + ends[i % 5];
  }
  text += "last\x1A after";
  Write("T.TXT", text);
  auto read = [&](bool take) {
    std::vector<std::string> lines;
    int s = msdos::OpenTextForReading("A:\\T.TXT");
    EXPECT_GE(s, 0);
    char buffer[64];
    for (;;) {
      if (std::optional<std::string_view> whole = take ? msdos::TakeWholeLine(s, 64) : std::nullopt) {
        lines.push_back(std::string(*whole) + "\n");
        continue;
      }
      int n = msdos::ReadTextLine(s, buffer, 64);
      if (n == 0) break;
      lines.emplace_back(buffer, static_cast<size_t>(n));
    }
    msdos::CloseText(s);
    return lines;
  };
  std::vector<std::string> plain = read(false);
  EXPECT_GT(plain.size(), 2500u);  // a lone CR is no line end
  EXPECT_EQ(read(true), plain);
  // Several at a time, as many as the buffer holds whole, the rest read.
  for (int most : {2, 8}) {
    std::vector<std::string> lines;
    int s = msdos::OpenTextForReading("A:\\T.TXT");
    ASSERT_GE(s, 0);
    std::vector<std::string_view> taken(static_cast<size_t>(most));
    char buffer[64];
    for (;;) {
      int n = msdos::TakeWholeLines(s, 64, taken.data(), most);
      ASSERT_LE(n, most);
      for (int i = 0; i < n; ++i) lines.push_back(std::string(taken[static_cast<size_t>(i)]) + "\n");
      if (n == most) continue;
      int got = msdos::ReadTextLine(s, buffer, 64);
      if (got == 0) break;
      lines.emplace_back(buffer, static_cast<size_t>(got));
    }
    msdos::CloseText(s);
    EXPECT_EQ(lines, plain) << most;
  }
}

// A line and its line end in one call: the same bytes as writing the
// two, across buffer boundaries and with line feeds inside a line.
TEST_F(TextStreamTest, WritesLinesInOneCall) {
  int s = msdos::OpenTextForAppending("A:\\LINES.TXT");
  ASSERT_GE(s, 0);
  std::string want;
  for (int i = 0; i < 5000; ++i) {
    // Line feeds inside a line, and as its last byte.
    std::string line = std::string(static_cast<size_t>(i % 61), 'a' + i % 26) +
                       (i % 7 == 0 ? "\nmore" : i % 11 == 0 ? "\n" : "");
    EXPECT_TRUE(msdos::WriteTextLine(s, line));
    for (char c : line + "\n") want += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  // The same lines again, in calls of one to nine lines.
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i)
    lines.push_back(std::string(static_cast<size_t>(i % 67), 'a' + i % 26) + (i % 13 == 0 ? "\nx" : ""));
  for (size_t i = 0, n = 1; i < lines.size(); i += n, n = n % 9 + 1) {
    std::vector<std::string_view> group(lines.begin() + static_cast<long>(i),
                                        lines.begin() + static_cast<long>(std::min(i + n, lines.size())));
    EXPECT_TRUE(msdos::WriteTextLines(s, group.data(), static_cast<int>(group.size())));
    for (std::string_view line : group)
      for (char c : std::string(line) + "\n") want += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_TRUE(msdos::CloseText(s));
  EXPECT_EQ(Read("LINES.TXT"), want);
  EXPECT_FALSE(msdos::WriteTextLine(s, "closed"));
  std::string_view one = "closed";
  EXPECT_FALSE(msdos::WriteTextLines(s, &one, 1));
}

// Inside a lookup run a name the listing does not hold is made afresh; a
// file another program made there meanwhile is appended to all the same,
// and a FIFO made there is refused rather than waited on.
TEST_F(TextStreamTest, AppendsToAFileMadeSinceTheLookup) {
  msdos::BeginLookupRun();
  EXPECT_EQ(msdos::GetFileAttributes("A:\\LATE.TXT"), -1);  // the listing is read
  Write("LATE.TXT", "old\r\n");
  ASSERT_EQ(mkfifo(HostPath("LATE.FIF").c_str(), 0600), 0);
  int s = msdos::OpenTextForAppending("A:\\LATE.TXT");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(msdos::WriteTextLine(s, "new"));
  EXPECT_TRUE(msdos::CloseText(s));
  EXPECT_EQ(Read("LATE.TXT"), "old\r\nnew\r\n");
  EXPECT_EQ(msdos::OpenTextForAppending("A:\\LATE.FIF"), -1);
  msdos::EndLookupRun();
}

TEST_F(TextStreamTest, SizeBySeekingToTheEndAndBack) {
  Write("T.TXT", "first\r\nsecond\r\n");
  int s = msdos::OpenTextForReading("A:\\T.TXT");
  char buffer[64];
  ASSERT_GT(msdos::ReadTextLine(s, buffer, 64), 0);
  EXPECT_EQ(msdos::SeekTextEnd(s), 15);
  EXPECT_EQ(msdos::ReadTextLine(s, buffer, 64), 0);
  EXPECT_TRUE(msdos::SeekTextStart(s));
  ASSERT_EQ(msdos::ReadTextLine(s, buffer, 64), 6);
  EXPECT_EQ(std::string(buffer, 6), "first\n");
  msdos::CloseText(s);

  Write("EMPTY.TXT", "");
  s = msdos::OpenTextForReading("A:\\EMPTY.TXT");
  EXPECT_EQ(msdos::SeekTextEnd(s), 0);
  msdos::CloseText(s);
}

TEST_F(TextStreamTest, OpeningFollowsTheOwnersPermissionBits) {
  Write("T.TXT", "x");
  std::filesystem::create_directory(HostPath("DIR"));
  EXPECT_EQ(msdos::OpenTextForReading("A:\\MISSING.TXT"), -1);
  EXPECT_EQ(msdos::OpenTextForReading("A:\\DIR"), -1);
  EXPECT_EQ(msdos::OpenTextForAppending("A:\\DIR"), -1);
  Chmod("T.TXT", 0);
  EXPECT_EQ(msdos::OpenTextForReading("A:\\T.TXT"), -1);
  Chmod("T.TXT", 0444);
  EXPECT_EQ(msdos::OpenTextForAppending("A:\\T.TXT"), -1);
  Chmod("DIR", 0555);
  EXPECT_EQ(msdos::OpenTextForAppending("A:\\DIR\\NEW.TXT"), -1);
  EXPECT_FALSE(Exists("DIR/NEW.TXT"));
}

// Output is buffered: a device that refuses the bytes shows it only when
// the stream is closed, and the close says so.
TEST_F(TextStreamTest, CloseReportsAWriteThatFailed) {
  msdos::MapDrive('D', "/dev", msdos::DriveKind::Fixed);
  int s = msdos::OpenTextForAppending("D:\\full");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(msdos::WriteText(s, "buffered\n"));
  EXPECT_FALSE(msdos::CloseText(s));

  s = msdos::OpenTextForAppending("D:\\full");
  EXPECT_FALSE(msdos::WriteText(s, std::string(100000, 'x')));
  EXPECT_FALSE(msdos::WriteText(s, "more"));  // a failed stream stays failed
  EXPECT_FALSE(msdos::CloseText(s));
  EXPECT_FALSE(msdos::CloseText(s));  // no longer open
}

TEST_F(TextStreamTest, NulDeviceReadsNothingAndTakesEverything) {
  int s = msdos::OpenTextForAppending("A:\\NUL");
  EXPECT_TRUE(msdos::WriteText(s, "gone\n"));
  EXPECT_TRUE(msdos::CloseText(s));
  char buffer[8];
  s = msdos::OpenTextForReading("A:\\NUL");
  EXPECT_EQ(msdos::ReadTextLine(s, buffer, 8), 0);
  EXPECT_TRUE(msdos::CloseText(s));
  EXPECT_FALSE(Exists("NUL"));
}

TEST_F(TextStreamTest, TellsWhetherAnyStreamIsOpen) {
  Write("IN.TXT", "a\r\n");
  EXPECT_FALSE(msdos::AnyTextStreamOpen());
  int in = msdos::OpenTextForReading("A:\\IN.TXT");
  int out = msdos::OpenTextForAppending("A:\\OUT.TXT");
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(msdos::AnyTextStreamOpen());
  EXPECT_TRUE(msdos::CloseText(in));
  EXPECT_TRUE(msdos::AnyTextStreamOpen());  // the output is still in hand
  EXPECT_TRUE(msdos::CloseText(out));
  EXPECT_FALSE(msdos::AnyTextStreamOpen());
}

}  // namespace
