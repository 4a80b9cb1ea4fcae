// kxcv --batch in a temporary start directory: conversions both ways with
// the default names, backups, and the pieces of address data output.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

KxcvResult Batch(const TempDir& dir, std::vector<std::string> programArgs = {},
                 std::map<std::string, std::string> env = {}) {
  KxcvRun run{dir.path(), {"--batch"}, env, ""};
  run.args.insert(run.args.end(), programArgs.begin(), programArgs.end());
  return RunKxcv(run);
}

// The pieces, temporary, backup and CSV files that `dir` holds.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (int n = 0; n <= 999; ++n)
    if (dir.Exists(PieceName(n))) names.push_back(PieceName(n));
  for (const char* other : {"KXmadd.$$$", "KXmadd.bak", "KXmadd.K3"})
    if (dir.Exists(other)) names.push_back(other);
  return names;
}

TEST(BatchConversion, DefaultNamesBothWays) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(5);
  std::string data = DataFile(entries);
  dir.Write("KXmadd.DAT", data);
  KxcvResult r = Batch(dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(entries));
  EXPECT_FALSE(dir.Exists("KXmadd.bak"));  // there was no KXmadd.K3 before

  r = Batch(dir, {"/M0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("KXmadd.DAT"), data);
  EXPECT_EQ(dir.Read("KXmadd.bak"), data);  // the old one, kept
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

TEST(BatchConversion, NamedFilesInTheDataDirectory) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(3, 40);
  dir.Write("DATA/IN.CSV", CsvFile(entries));
  dir.Write("DATA/OUT", "old\r\n");
  KxcvResult r = Batch(dir, {"/M0", "-FA:\\DATA\\in.csv", "/TA:\\DATA\\OUT"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("DATA/OUT"), DataFile(entries));
  EXPECT_EQ(dir.Read("DATA/OUTbak"), "old\r\n");

  dir.Write("ADDR/KXMADD.DAT", DataFile(entries));  // DOS names match in any case
  r = Batch(dir, {}, {{"VEZ_ADD", "A:\\ADDR\\"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("ADDR/KXmadd.K3"), CsvFile(entries));
}

TEST(BatchConversion, PiecesOf160Entries) {
  for (int count : {3, 159, 160, 161, 320, 321}) {
    TempDir dir;
    std::vector<Entry> entries = SampleEntries(count);
    dir.Write("KXmadd.K3", CsvFile(entries));
    dir.Write("KXmadd.DAT", "old\r\n");
    KxcvResult r = Batch(dir, {"/M0"});
    ASSERT_EQ(r.exitCode, 0) << count << r.err;
    std::vector<std::string> want;
    for (int piece = 0; piece <= count / 160; ++piece) {
      std::vector<Entry> part(entries.begin() + piece * 160,
                              entries.begin() + std::min(count, piece * 160 + 160));
      // A piece ends with its own end line; when the input ends exactly at a
      // piece's end, the next piece holds only the end line.
      EXPECT_EQ(dir.Read(PieceName(piece)), DataFile(part)) << count << " piece " << piece;
      want.push_back(PieceName(piece));
    }
    // Every piece shares the one backup name; the pieces after the first
    // are new files and make no backup, so the old KXmadd.DAT stays there.
    want.push_back("KXmadd.bak");
    want.push_back("KXmadd.K3");
    EXPECT_EQ(Names(dir), want) << count;
    EXPECT_EQ(dir.Read("KXmadd.bak"), "old\r\n") << count;
  }
}

// One backup name serves every piece of a split run: it keeps the first
// file the run replaced, the old file of the name given when there was
// one, and the old pieces the run writes over are removed.
TEST(BatchConversion, SplitRunKeepsTheFirstBackup) {
  struct Case {
    std::vector<std::string> args;
    int count;
    std::vector<std::string> old;     // files there before, each "old NAME"
    std::map<std::string, std::string> backups;  // backup name: its content
    std::vector<std::string> pieces;
  } cases[] = {
      {{"/M0"}, 161, {"KXmadd.DAT", "KXmadd.001"}, {{"KXmadd.bak", "old KXmadd.DAT\r\n"}},
       {"KXmadd.DAT", "KXmadd.001"}},
      {{"/M0"}, 321, {"KXmadd.DAT", "KXmadd.001", "KXmadd.002", "KXmadd.bak"},
       {{"KXmadd.bak", "old KXmadd.DAT\r\n"}}, {"KXmadd.DAT", "KXmadd.001", "KXmadd.002"}},
      // No old file of the name given: the first file replaced is a piece.
      {{"/M0"}, 321, {"KXmadd.002", "KXmadd.bak"}, {{"KXmadd.bak", "old KXmadd.002\r\n"}},
       {"KXmadd.DAT", "KXmadd.001", "KXmadd.002"}},
      // Without a "." the first piece's backup name is not the others'.
      {{"/M0", "/TA:\\OUT"}, 161, {"OUT", "OUT.001"},
       {{"OUTbak", "old OUT\r\n"}, {"OUT.bak", "old OUT.001\r\n"}}, {"OUT", "OUT.001"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<Entry> entries = SampleEntries(c.count);
    dir.Write("KXmadd.K3", CsvFile(entries));
    for (const std::string& name : c.old) dir.Write(name, "old " + name + "\r\n");
    KxcvResult r = Batch(dir, c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (size_t n = 0; n < c.pieces.size(); ++n) {
      auto from = entries.begin() + static_cast<long>(n) * 160;
      std::vector<Entry> part(from, std::min(entries.end(), from + 160));
      EXPECT_EQ(dir.Read(c.pieces[n]), DataFile(part)) << c.count << " " << c.pieces[n];
    }
    for (const auto& [name, content] : c.backups) EXPECT_EQ(dir.Read(name), content) << c.count << " " << name;
    EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
    EXPECT_FALSE(dir.Exists("OUT.$$$"));
    EXPECT_FALSE(dir.Exists("OUT$$$"));
  }
}

TEST(BatchConversion, DataFileEnds) {
  struct Case {
    std::string data;
    std::string csv;
  } cases[] = {
      {kEndLine, ""},  // no entries: an empty CSV file
      {DataFile(SampleEntries(2), false), CsvFile(SampleEntries(2))},
      {DataFile(SampleEntries(1), false) + "\x1A" + DataFile(SampleEntries(2, 7)), CsvFile(SampleEntries(1))},
      {DataFile(SampleEntries(1), false) + "ADDRES_DAT_END:extra\r\n" + DataFile(SampleEntries(2, 7)),
       CsvFile(SampleEntries(1))},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("KXmadd.DAT", c.data);
    dir.Write("KXmadd.K3", "old\r\n");
    KxcvResult r = Batch(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("KXmadd.K3"), c.csv);
    EXPECT_EQ(dir.Read("KXmadd.bak"), "old\r\n");
  }
}

// Field bytes pass through as they are, whether they make sense as
// Shift-JIS or not; a NUL byte ends a line's text, as all text is
// zero-terminated; a CR without LF is an ordinary character.
TEST(BatchConversion, FieldBytesPassThrough) {
  std::string odd = std::string("\x81\x20\xFF\xFE\x80\xA0\xFD", 7);
  Entry entry = {odd, "cr\rin", "\x82", "t1", "t2", "a\t", "n"};
  TempDir dir;
  dir.Write("KXmadd.K3", CsvFile({entry}));
  ASSERT_EQ(Batch(dir, {"/M0"}).exitCode, 0);
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile({entry}));
  dir.Write("KXmadd.K3", "");
  ASSERT_EQ(Batch(dir).exitCode, 0);
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile({entry}));

  std::string withNul = kSeparator + std::string("Ta\0ro\r\n", 7);
  for (int i = 0; i < 6; ++i) withNul += "f\r\n";
  dir.Write("KXmadd.DAT", withNul + kEndLine);
  ASSERT_EQ(Batch(dir).exitCode, 0);
  EXPECT_EQ(dir.Read("KXmadd.K3"), "\"Ta\",\"f\",\"f\",\"f\",\"f\",\"f\",\"f\"\r\n");
}

// A CSV line longer than 1023 characters arrives in pieces of 1023, each
// read as a line of its own.
TEST(BatchConversion, LongCsvLineIsReadInPieces) {
  std::string piece = "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"";
  piece += std::string(1023 - piece.size(), ' ');
  std::string line = piece + piece + piece + piece + piece.substr(0, 5000 - 4 * 1023);
  ASSERT_EQ(line.size(), 5000u);
  TempDir dir;
  dir.Write("KXmadd.K3", line + "\r\n");
  KxcvResult r = Batch(dir, {"/M0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Entry e = {"r", "n", "p", "t", "u", "a", "o"};
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile({e, e, e, e, e}));
}

TEST(BatchConversion, ReadOnlyBackupAndStaleTemporaryAreReplaced) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
  dir.Write("KXmadd.K3", "old\r\n");
  dir.Write("KXmadd.bak", "older\r\n");
  dir.Write("KXmadd.$$$", "stale\r\n");
  chmod((dir / "KXmadd.bak").c_str(), 0444);
  chmod((dir / "KXmadd.$$$").c_str(), 0444);
  KxcvResult r = Batch(dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(SampleEntries(2)));
  EXPECT_EQ(dir.Read("KXmadd.bak"), "old\r\n");
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

}  // namespace
