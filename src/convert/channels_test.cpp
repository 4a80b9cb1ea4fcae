#include "convert/channels.h"

#include <signal.h>
#include <sys/resource.h>

#include <utility>

#include "convert/convert_test_support.h"
#include "convert/csv.h"
#include "convert/data_file.h"
#include "msdos/failure_record.h"

namespace {

class ChannelsTest : public ConvertTest {
 protected:
  // Replaces `name` with `lines` through channel 2.
  int Replace(const char* name, std::initializer_list<const char*> lines, CloseHow how = kCommit) {
    EXPECT_EQ(OpenChannel(name, kReplaceKind, 2), kOpened);
    for (const char* line : lines) EXPECT_EQ(WriteLine(line, 2), 0);
    return CloseChannel(how, 2);
  }
};

TEST(SiblingName, LastDotOfTheWholePath) {
  struct Case {
    const char* name;
    const char* temporary;
    const char* backup;
  } cases[] = {
      {"KXmadd.DAT", "KXmadd.$$$", "KXmadd.bak"},
      {"A:\\KXmadd.K3", "A:\\KXmadd.$$$", "A:\\KXmadd.bak"},
      {"A:\\KXmadd.001", "A:\\KXmadd.$$$", "A:\\KXmadd.bak"},
      {"A:\\OUT", "A:\\OUT$$$", "A:\\OUTbak"},
      {"A:\\DIR.X\\OUT", "A:\\DIR.$$$", "A:\\DIR.bak"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SiblingName(c.name, "$$$"), c.temporary);
    EXPECT_EQ(SiblingName(c.name, "bak"), c.backup);
  }
}

TEST_F(ChannelsTest, CommitMakesABackupOnlyWhenThereWasAFile) {
  EXPECT_EQ(Replace("A:\\X.DAT", {"new dat"}), 0);
  EXPECT_EQ(Read("X.DAT"), "new dat\r\n");
  EXPECT_FALSE(Exists("X.bak"));
  EXPECT_FALSE(Exists("X.$$$"));

  EXPECT_EQ(Replace("A:\\X.DAT", {"newer dat"}), 0);
  EXPECT_EQ(Read("X.bak"), "new dat\r\n");

  // Every name of one base shares the backup: X.K3's replaces X.DAT's.
  Write("X.K3", "old k3\r\n");
  EXPECT_EQ(Replace("A:\\X.K3", {"new k3"}), 0);
  EXPECT_EQ(Read("X.bak"), "old k3\r\n");
  EXPECT_EQ(Read("X.K3"), "new k3\r\n");
  EXPECT_EQ(Read("X.DAT"), "newer dat\r\n");

  // A file committed under a new name makes no backup, and the one there
  // stays: it may be the only copy of a replaced file.
  EXPECT_EQ(Replace("A:\\X.001", {"piece"}), 0);
  EXPECT_EQ(Read("X.bak"), "old k3\r\n");
  EXPECT_EQ(Read("X.001"), "piece\r\n");
}

// In a series the first backup made stays: a later commit whose old file
// would take that backup name deletes the old file instead. Outside a
// series every commit makes its own backup again.
TEST_F(ChannelsTest, SeriesKeepsItsFirstBackup) {
  Write("X.DAT", "old dat\r\n");
  Write("X.001", "old 001\r\n");
  Write("X.bak", "older\r\n");
  Write("OUT.002", "old out\r\n");
  BeginBackupSeries();
  EXPECT_EQ(Replace("A:\\X.DAT", {"dat"}), 0);
  EXPECT_EQ(Replace("A:\\X.001", {"001"}), 0);
  EXPECT_EQ(Replace("A:\\OUT.002", {"out"}), 0);  // another backup name
  EndBackupSeries();
  EXPECT_EQ(Read("X.bak"), "old dat\r\n");
  EXPECT_EQ(Read("X.DAT"), "dat\r\n");
  EXPECT_EQ(Read("X.001"), "001\r\n");
  EXPECT_EQ(Read("OUT.bak"), "old out\r\n");

  EXPECT_EQ(Replace("A:\\X.001", {"001 again"}), 0);
  EXPECT_EQ(Read("X.bak"), "001\r\n");

  // A series whose first commit replaced nothing takes the first backup a
  // later commit makes.
  Write("X.002", "old 002\r\n");
  std::filesystem::remove(HostPath("X.DAT"));
  BeginBackupSeries();
  EXPECT_EQ(Replace("A:\\X.DAT", {"dat"}), 0);
  EXPECT_EQ(Replace("A:\\X.002", {"002"}), 0);
  EXPECT_EQ(Replace("A:\\X.001", {"001"}), 0);
  EndBackupSeries();
  EXPECT_EQ(Read("X.bak"), "old 002\r\n");
  EXPECT_EQ(Read("X.001"), "001\r\n");
  EXPECT_EQ(Read("X.002"), "002\r\n");
}

TEST_F(ChannelsTest, AbortLeavesTheNamedFileAsItWas) {
  Write("X.DAT", "old\r\n");
  EXPECT_EQ(Replace("A:\\X.DAT", {"new"}, kAbort), 0);
  EXPECT_EQ(Read("X.DAT"), "old\r\n");
  EXPECT_FALSE(Exists("X.$$$"));
  EXPECT_FALSE(Exists("X.bak"));
}

TEST_F(ChannelsTest, NameThatIsItsOwnTemporaryIsRefused) {
  Write("OUT.$$$", "old temporary\r\n");
  Write("OUT.bak", "old backup\r\n");
  for (const char* name : {"A:\\OUT.$$$", "OUT.$$$"}) {
    EXPECT_EQ(OpenChannel(name, kReplaceKind, 2), kTemporaryFailed) << name;
    EXPECT_EQ(CloseChannel(kCommit, 2), 0);  // nothing open
  }
  EXPECT_EQ(Read("OUT.$$$"), "old temporary\r\n");
  EXPECT_EQ(Read("OUT.bak"), "old backup\r\n");
  // Only the whole name counts: OUT$$$ has the temporary OUT$$$$$$.
  EXPECT_EQ(Replace("A:\\OUT$$$", {"new"}), 0);
  EXPECT_EQ(Read("OUT$$$"), "new\r\n");
}

TEST_F(ChannelsTest, NameWithoutExtension) {
  Write("OUT", "old\r\n");
  ASSERT_EQ(OpenChannel("A:\\OUT", kReplaceKind, 2), kOpened);
  EXPECT_TRUE(Exists("OUT$$$"));
  CloseChannel(kCommit, 2);
  EXPECT_EQ(Read("OUTbak"), "old\r\n");
  EXPECT_EQ(Read("OUT"), "");
}

TEST_F(ChannelsTest, ReadOnlyBackupAndStaleTemporaryAreStillReplaced) {
  Write("X.DAT", "old\r\n");
  Write("X.bak", "older\r\n");
  Write("X.$$$", "stale\r\n");
  Chmod("X.bak", 0444);
  Chmod("X.$$$", 0444);
  EXPECT_EQ(Replace("A:\\X.DAT", {"new"}), 0);
  EXPECT_EQ(Read("X.DAT"), "new\r\n");
  EXPECT_EQ(Read("X.bak"), "old\r\n");
}

TEST_F(ChannelsTest, OpeningResults) {
  Write("IN.TXT", "x\r\n");
  EXPECT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 0), kNoSuchSlot);
  EXPECT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 5), kNoSuchSlot);
  EXPECT_EQ(OpenChannel("A:\\MISSING.TXT", kReadKind, 1), kReadOpenFailed);
  EXPECT_EQ(Channel(1).stream, -1);
  EXPECT_EQ(OpenChannel("", kReadKind, 1), kReadOpenFailed);
  EXPECT_EQ(OpenChannel("", kReplaceKind, 2), kTemporaryFailed);
  EXPECT_FALSE(Exists("$$$"));

  const char* name = "A:\\OUT.DAT";
  ASSERT_EQ(OpenChannel(name, kReplaceKind, 2), kOpened);
  int stream = Channel(2).stream;
  EXPECT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 2), kSlotOpen);
  EXPECT_EQ(Channel(2).stream, stream);
  EXPECT_EQ(Channel(2).name, name);  // the caller's text, not a copy
  EXPECT_EQ(Channel(2).kind, kReplaceKind);

  std::filesystem::create_directory(HostPath("RO"));
  Chmod("RO", 0555);
  EXPECT_EQ(OpenChannel("A:\\RO\\OUT.DAT", kReplaceKind, 3), kTemporaryFailed);
  EXPECT_EQ(Channel(3).stream, -1);
}

TEST_F(ChannelsTest, ReadLineGivesPiecesOf1023) {
  std::string nul("a\0b\r\n", 5);
  Write("IN.TXT", std::string(1500, 'x') + "\r\n" + std::string(1023, 'y') + "\r\n" + nul + "end");
  ASSERT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 1), kOpened);
  LineBuffer line;
  std::vector<std::string> got;
  while (ReadLine(line, 1) == 0) got.emplace_back(line.data());
  std::vector<std::string> want = {std::string(1023, 'x'), std::string(477, 'x'),
                                   std::string(1023, 'y'), "", "a", "end"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(line[0], '\0');
  EXPECT_EQ(ReadLine(line, 3), 1);  // a free slot reads as the end
}

TEST_F(ChannelsTest, ReadLineGivesTheLengthOfItsText) {
  Write("IN.TXT", std::string(1500, 'x') + "\r\n" + std::string("a\0b\r\n", 5) + "\r\n" + "cr\r\r\n" + "end");
  ASSERT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 1), kOpened);
  LineBuffer line;
  size_t length = 99;
  std::vector<std::pair<std::string, size_t>> got;
  while (ReadLine(line, 1, length) == 0) got.emplace_back(line.data(), length);
  std::vector<std::pair<std::string, size_t>> want = {
      {std::string(1023, 'x'), 1023}, {std::string(477, 'x'), 477}, {"a", 1}, {"", 0}, {"cr\r", 3}, {"end", 3}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(length, 0u);
  length = 99;
  EXPECT_EQ(ReadLine(line, 3, length), 1);
  EXPECT_EQ(length, 0u);
}

TEST_F(ChannelsTest, WriteLineTakesAtMost1024Characters) {
  ASSERT_EQ(OpenChannel("A:\\OUT.TXT", kReplaceKind, 2), kOpened);
  EXPECT_EQ(WriteLine(std::string(1030, 'z'), 2), 0);
  EXPECT_EQ(WriteLine("", 2), 0);
  EXPECT_EQ(WriteLine("x", 3), -1);
  CloseChannel(kCommit, 2);
  EXPECT_EQ(Read("OUT.TXT"), std::string(1024, 'z') + "\r\n\r\n");
}

// WriteLines writes what WriteLine writes line by line, the line over the
// limit cut the same.
TEST_F(ChannelsTest, WriteLinesWritesAsWriteLineDoes) {
  std::string longLine(1030, 'z');
  std::string_view lines[] = {"a", "b\nc", "", longLine, "end"};
  for (int count : {3, 5}) {
    ASSERT_EQ(OpenChannel("A:\\ONE.TXT", kReplaceKind, 2), kOpened);
    for (int i = 0; i < count; ++i) EXPECT_EQ(WriteLine(lines[i], 2), 0);
    CloseChannel(kCommit, 2);
    ASSERT_EQ(OpenChannel("A:\\ALL.TXT", kReplaceKind, 2), kOpened);
    EXPECT_EQ(WriteLines(lines, count, 2), 0);
    CloseChannel(kCommit, 2);
    EXPECT_EQ(Read("ALL.TXT"), Read("ONE.TXT")) << count;
  }
  EXPECT_EQ(Read("ALL.TXT"), "a\r\nb\r\nc\r\n\r\n" + std::string(1024, 'z') + "\r\nend\r\n");
  EXPECT_EQ(WriteLines(lines, 2, 3), -1);
}

TEST_F(ChannelsTest, SizeAndExistence) {
  Write("EMPTY.TXT", "");
  Write("IN.TXT", "ab\x1A" "cd");
  std::filesystem::create_directory(HostPath("DIR.X"));
  ASSERT_EQ(OpenChannel("A:\\EMPTY.TXT", kReadKind, 1), kOpened);
  EXPECT_EQ(ChannelSize(1), 0u);
  ASSERT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 3), kOpened);
  EXPECT_EQ(ChannelSize(3), 5u);
  LineBuffer line;
  ASSERT_EQ(ReadLine(line, 3), 0);  // still at the start after the size
  EXPECT_STREQ(line.data(), "ab");
  EXPECT_EQ(ReadLine(line, 3), 1);  // the text ends at 1Ah
  EXPECT_EQ(ChannelSize(4), 0u);
  CloseAllChannels(kAbort);
  // 4 GiB exactly (a sparse file) would wrap round to 0, "no data".
  Write("HUGE.TXT", "");
  std::filesystem::resize_file(HostPath("HUGE.TXT"), 1ull << 32);
  ASSERT_EQ(OpenChannel("A:\\HUGE.TXT", kReadKind, 1), kOpened);
  EXPECT_EQ(ChannelSize(1), UINT32_MAX);
  EXPECT_EQ(FileExists("A:\\DIR.X"), 1);
  EXPECT_EQ(FileExists("A:\\in.txt"), 1);
  EXPECT_EQ(FileExists("A:\\MISSING"), 0);
  EXPECT_EQ(FileExists("Q:\\IN.TXT"), 0);
  struct Case {
    const char* path;
    int directory;
  } cases[] = {{"A:\\DIR.X", 1}, {"A:\\dir.x\\", 1}, {"A:", 1}, {".", 1}, {"A:\\..", 1},
               {"A:\\in.txt", 0}, {"A:\\MISSING", 0}, {"Q:\\", 0}, {"A:\\NUL", 0}};
  for (const Case& c : cases) EXPECT_EQ(IsDirectory(c.path), c.directory) << c.path;
}

// Text that did not all reach the disk must not take the named file's
// place: the commit becomes an abort and says so.
TEST_F(ChannelsTest, CommitOfAFailedWriteIsAnAbort) {
  Write("X.DAT", "old\r\n");
  ASSERT_EQ(OpenChannel("A:\\X.DAT", kReplaceKind, 2), kOpened);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1000;
  sighandler_t old = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int written = 0;
  for (int i = 0; i < 100; ++i) written |= WriteLine(std::string(100, 'n'), 2);
  int closed = CloseChannel(kCommit, 2);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old);
  EXPECT_EQ(written, 0);  // buffered: the failure shows at the close
  EXPECT_EQ(closed, -1);
  EXPECT_EQ(Read("X.DAT"), "old\r\n");
  EXPECT_FALSE(Exists("X.$$$"));
  EXPECT_FALSE(Exists("X.bak"));
}

// A backup name that cannot be freed (a directory) blocks the commit
// after the new text took the name: that step is undone, so the named
// file and the backup name stay as they were and the new text goes.
TEST_F(ChannelsTest, CommitThatCannotRenameIsAnAbort) {
  Write("X.DAT", "old\r\n");
  std::filesystem::create_directory(HostPath("X.bak"));
  EXPECT_EQ(Replace("A:\\X.DAT", {"new"}), -1);
  EXPECT_EQ(Read("X.DAT"), "old\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("X.bak")));
  EXPECT_FALSE(Exists("X.$$$"));
  EXPECT_EQ(CloseAllChannels(kCommit), 0);  // nothing open
}

// A read that fails is no end of the file: the readers fail instead of
// taking what came before it for the whole input, and the reason is kept.
// (Reading a process's own memory at offset 0 fails with EIO.)
TEST_F(ChannelsTest, AFailedReadIsNoEndOfTheFile) {
  msdos::MapDrive('P', "/proc/self", msdos::DriveKind::Fixed);
  struct Case {
    const char* what;
    int (*read)();
  } cases[] = {
      {"ReadLine", [] {
         LineBuffer line;
         return ReadLine(line, 1);
       }},
      {"ReadDataEntry", ReadDataEntry},
      {"ReadCsvEntry", ReadCsvEntry},
  };
  for (const Case& c : cases) {
    msdos::ClearFailures();
    ASSERT_EQ(OpenChannel("P:\\mem", kReadKind, 1), kOpened) << c.what;
    EXPECT_EQ(c.read(), -1) << c.what;
    EXPECT_TRUE(Channel(1).readFailed) << c.what;
    EXPECT_EQ(msdos::FirstFailure(), "reading P:\\mem failed: Input/output error") << c.what;
    CloseChannel(kCommit, 1);
  }
}

// Lines are counted as they are read, whole lines and pieces alike: the
// next line read is line ChannelLine + 1 of the file.
TEST_F(ChannelsTest, LinesReadAreCounted) {
  Input("a\r\n" + std::string(1500, 'x') + "\r\nb\r\nc");
  LineBuffer line;
  std::string_view view;
  EXPECT_EQ(ChannelLine(1), 0);
  EXPECT_EQ(ReadLine(line, 1), 0);
  EXPECT_EQ(ChannelLine(1), 1);
  EXPECT_EQ(ReadLine(line, 1), 0);  // the first piece of line 2
  EXPECT_EQ(ChannelLine(1), 1);
  EXPECT_EQ(ReadLine(view, 1), 0);
  EXPECT_EQ(ChannelLine(1), 2);
  EXPECT_EQ(TakeLines(&view, 1, 1), 1);
  EXPECT_EQ(ChannelLine(1), 3);
  EXPECT_EQ(ReadLine(line, 1), 0);  // "c", the last line, without a line end
  EXPECT_EQ(ReadLine(line, 1), 1);
}

}  // namespace
