// The edges of a FAT volume in an image, each judged by mtools and
// fsck.fat: a full disk or root directory, free space in holes, a
// read-only file, a write-protected disk, subdirectories, a kanji name
// whose lead byte is E5h, a D88 of several disks, and images kxcv cannot
// read, refused with one line and nothing written.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "support/address_files.h"
#include "support/disk_images.h"
#include "support/kxcv_run.h"
#include "support/snapshot_fifo.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const FloppyGeometry& TwoHD() { return kFloppies[0]; }  // the 2HD of 1024-byte sectors

bool ClientsThere() { return RunShell("command -v mformat >/dev/null && command -v fsck.fat >/dev/null").status == 0; }
#define REQUIRE_CLIENTS() \
  if (!ClientsThere()) GTEST_SKIP() << "mtools or dosfstools missing (scripts/setup test)"

std::string Q(const std::string& s) { return "'" + s + "'"; }

KxcvResult RunOn(const TempDir& dir, const std::string& drive, std::vector<std::string> args) {
  KxcvRun run{dir.path(), {"--drive=B=" + drive, "--batch"}, {}, ""};
  run.args.insert(run.args.end(), args.begin(), args.end());
  return RunKxcv(run);
}

std::vector<std::string> ToDataOnB(const std::string& name = "B:\\KXmadd.DAT") {
  return {"/M0", "/FA:\\in.k3", "/T" + name};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

struct Fixture {
  TempDir dir;
  std::string image = dir / "b.img";
  std::vector<Entry> entries = SampleEntries(321);
  Fixture() {
    EXPECT_TRUE(FormatRaw(image, TwoHD()));
    dir.Write("in.k3", CsvFile(entries));
    dir.Write("old.dat", "old KXmadd.DAT\r\n");
    EXPECT_TRUE(PutFile(image, dir / "old.dat", "KXMADD.DAT"));
  }
  // Fills the disk with one file up to `leave` bytes of free space.
  void Fill(long leave) {
    CommandResult free = RunShell("mdir -i " + Q(image) + " :: | grep 'bytes free' | tr -dc 0-9");
    long bytes = std::stol(free.out) - leave;
    dir.Write("big", std::string(static_cast<size_t>(bytes), 'x'));
    EXPECT_TRUE(PutFile(image, dir / "big", "BIG"));
  }
  // A failed run changed nothing a client sees: the old file, no
  // temporary, a clean volume.
  void ExpectUnchanged(const KxcvResult& r) {
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("kxcv: "), std::string::npos) << r.err;
    EXPECT_EQ(GetFile(image, "KXMADD.DAT"), "old KXmadd.DAT\r\n");
    bool found = true;
    GetFile(image, "KXMADD.$$$", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(FsckProblems(image), "");
  }
  void ExpectPieces(const std::string& dosDir = "") {
    for (int n = 0; n <= 2; ++n) {
      std::vector<Entry> piece(entries.begin() + n * 160, entries.begin() + std::min(321, n * 160 + 160));
      EXPECT_EQ(GetFile(image, dosDir + PieceName(n)), DataFile(piece)) << PieceName(n);
    }
    EXPECT_EQ(FsckProblems(image), "");
  }
  // kxcv reads the first piece, at `dosName` on B:, back to its entries.
  void ExpectReadBack(const std::string& dosName) {
    KxcvResult back = RunOn(dir, image, {"/F" + dosName, "/TA:\\back.k3"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(dir.Read("back.k3"), CsvFile(std::vector<Entry>(entries.begin(), entries.begin() + 160)));
  }
};

TEST(DiskImageEdges, AFullDiskIsAWriteFailureThatChangesNothing) {
  REQUIRE_CLIENTS();
  Fixture f;
  f.Fill(4096);
  KxcvResult r = RunOn(f.dir, f.image, ToDataOnB());
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  f.ExpectUnchanged(r);
  EXPECT_EQ(GetFile(f.image, "BIG").size(), fs::file_size(f.dir / "big"));
}

TEST(DiskImageEdges, AFullRootDirectoryRefusesTheTemporaryFile) {
  REQUIRE_CLIENTS();
  Fixture f;
  std::string names;
  for (int i = 1; i < 192; ++i) {  // 192 entries with the old KXMADD.DAT
    f.dir.Write("f/F" + std::to_string(i), "x");
    names += " " + Q(f.dir / ("f/F" + std::to_string(i)));
  }
  ASSERT_EQ(RunShell("mcopy -i " + Q(f.image) + names + " ::").status, 0);
  KxcvResult r = RunOn(f.dir, f.image, ToDataOnB());
  f.ExpectUnchanged(r);
}

TEST(DiskImageEdges, FreeSpaceInHolesTakesTheWholeConversion) {
  REQUIRE_CLIENTS();
  Fixture f;
  // Files of three clusters, every other one removed: holes all over.
  f.dir.Write("three", std::string(3 * 1024, 'y'));
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(PutFile(f.image, f.dir / "three", "H" + std::to_string(i)));
  f.Fill(0);
  for (int i = 0; i < 150; i += 2) ASSERT_EQ(RunShell("mdel -i " + Q(f.image) + " ::H" + std::to_string(i)).status, 0);
  KxcvResult r = RunOn(f.dir, f.image, ToDataOnB());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  f.ExpectPieces();
  for (int i = 1; i < 150; i += 2) EXPECT_EQ(GetFile(f.image, "H" + std::to_string(i)), std::string(3 * 1024, 'y'));
}

// A read-only output is refused as in a directory: the same exit, the
// same file left.
TEST(DiskImageEdges, AReadOnlyFileIsTreatedAsInADirectory) {
  REQUIRE_CLIENTS();
  Fixture f;
  ASSERT_EQ(RunShell("mattrib -i " + Q(f.image) + " +r ::KXMADD.DAT").status, 0);
  KxcvResult onImage = RunOn(f.dir, f.image, ToDataOnB());
  TempDir b;
  b.Write("KXmadd.DAT", "old KXmadd.DAT\r\n");
  chmod((b / "KXmadd.DAT").c_str(), 0444);
  KxcvResult onDir = RunOn(f.dir, b.path(), ToDataOnB());
  EXPECT_EQ(onImage.exitCode, onDir.exitCode) << onImage.err << onDir.err;
  EXPECT_EQ(GetFile(f.image, "KXMADD.DAT"), b.Read("KXmadd.DAT"));
  EXPECT_EQ(FsckProblems(f.image), "");
}

TEST(DiskImageEdges, AWriteProtectedD88IsRefusedAndNotTouched) {
  REQUIRE_CLIENTS();
  Fixture f;
  std::vector<Entry> few(f.entries.begin(), f.entries.begin() + 5);
  f.dir.Write("few.dat", DataFile(few));
  ASSERT_TRUE(PutFile(f.image, f.dir / "few.dat", "FEW.DAT"));
  std::string d88 = f.dir / "b.d88";
  WriteBytes(d88, D88Disk(ReadBytes(f.image), TwoHD(), true));
  std::string before = ReadBytes(d88);
  KxcvResult r = RunOn(f.dir, d88, ToDataOnB());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("kxcv: "), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(d88), before);
  // It reads all the same.
  KxcvResult read = RunOn(f.dir, d88, {"/FB:\\FEW.DAT", "/TA:\\out.k3"});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(f.dir.Read("out.k3"), CsvFile(few));
  EXPECT_EQ(ReadBytes(d88), before);
}

TEST(DiskImageEdges, PiecesGoIntoASubdirectoryThatGrows) {
  REQUIRE_CLIENTS();
  Fixture f;
  ASSERT_EQ(RunShell("mmd -i " + Q(f.image) + " ::SUB").status, 0);
  // A cluster of a subdirectory holds 32 entries: these fill most of it.
  for (int i = 0; i < 28; ++i) ASSERT_TRUE(PutFile(f.image, f.dir / "old.dat", "SUB/F" + std::to_string(i)));
  KxcvResult r = RunOn(f.dir, f.image, ToDataOnB("B:\\SUB\\KXmadd.DAT"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  f.ExpectPieces("SUB/");
  EXPECT_EQ(GetFile(f.image, "KXMADD.DAT"), "old KXmadd.DAT\r\n");
  // And back out of it.
  f.ExpectReadBack("B:\\SUB\\KXmadd.DAT");
}

TEST(DiskImageEdges, AKanjiNameWithLeadByteE5IsStoredAs05h) {
  REQUIRE_CLIENTS();
  Fixture f;
  KxcvResult r = RunOn(f.dir, f.image, {"/M0", "/FA:\\in.k3", "/TB:\\乕.DAT"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(FsckProblems(f.image), "");
  // mtools in code page 932 sees the kanji, and so does kxcv.
  f.dir.Write("mtoolsrc", "default_codepage=932\n");
  CommandResult listing = RunShell("MTOOLSRC=" + Q(f.dir / "mtoolsrc") + " mdir -b -i " + Q(f.image) + " ::");
  EXPECT_NE(listing.out.find("乕.DAT"), std::string::npos) << listing.out;
  f.ExpectReadBack("B:\\乕.DAT");
}

TEST(DiskImageEdges, TheSecondDiskOfAD88IsNamedFileHash2) {
  REQUIRE_CLIENTS();
  Fixture f;
  TempDir other;
  std::string second = other / "second.img";
  ASSERT_TRUE(FormatRaw(second, TwoHD()));
  std::string first = D88Disk(ReadBytes(f.image), TwoHD(), false);
  std::string d88 = f.dir / "two.d88";
  WriteBytes(d88, first + D88Disk(ReadBytes(second), TwoHD(), false));
  KxcvResult r = RunOn(f.dir, d88 + "#2", ToDataOnB());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string after = ReadBytes(d88);
  EXPECT_EQ(after.substr(0, first.size()), first);
  WriteBytes(second, RawOfD88Disk(after, 2, TwoHD()));
  std::string image = f.image;
  f.image = second;
  f.ExpectPieces();
  f.image = image;
  KxcvResult third = RunOn(f.dir, d88 + "#3", ToDataOnB());
  EXPECT_EQ(third.exitCode, 2);
  EXPECT_NE(third.err.find("2 disks"), std::string::npos) << third.err;
}

struct Damage {
  const char* name;
  const char* found;  // what the one line names
  std::string (*make)(const std::string& formatted2HD, const std::string& d88);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class Refused : public testing::TestWithParam<Damage> {};

TEST_P(Refused, WithOneLineAndNothingWritten) {
  REQUIRE_CLIENTS();
  Fixture f;
  std::string d88 = D88Disk(ReadBytes(f.image), TwoHD(), false);
  std::string bad = f.dir / "bad.img";
  WriteBytes(bad, GetParam().make(ReadBytes(f.image), d88));
  std::string before = ReadBytes(bad);
  KxcvResult r = RunOn(f.dir, bad, ToDataOnB());
  EXPECT_EQ(r.exitCode, 2);
  std::vector<std::string> lines = Lines(r.err);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("kxcv: drive B: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().found), std::string::npos) << lines[0];
  EXPECT_EQ(ReadBytes(bad), before);
  EXPECT_FALSE(fs::exists(bad + ".kxcv-journal"));
}

INSTANTIATE_TEST_SUITE_P(
    Images, Refused,
    testing::Values(
        Damage{"TruncatedD88", "D88", [](const std::string&, const std::string& d) { return d.substr(0, d.size() / 2); }},
        Damage{"TruncatedRaw", "1,000,000 bytes",
               [](const std::string& raw, const std::string&) { return raw.substr(0, 1000000); }},
        Damage{"ZeroedBootSectorAndFat", "no FAT boot sector",
               [](const std::string& raw, const std::string&) { return std::string(2048, '\0') + raw.substr(2048); }},
        Damage{"D88WithATrackPastItsEnd", "track",
               [](const std::string&, const std::string& d) {
                 std::string bad = d;
                 bad[0x2B0 + 14] = '\xff';  // the first sector's data size
                 bad[0x2B0 + 15] = '\x7f';
                 return bad;
               }},
        Damage{"FatLargerThanTheDisk", "larger than its disk",
               [](const std::string& raw, const std::string&) {
                 std::string bad = raw;
                 bad[19] = '\xff';  // total sectors
                 bad[20] = '\x7f';
                 return bad;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A file another program copies into the image while kxcv waits in its
// menu is what the conversion reads: the volume is read again after the
// image changed under it.
TEST(DiskImageEdges, AFileCopiedInWhileKxcvWaitsIsTheOneConverted) {
  REQUIRE_CLIENTS();
  TempDir dir;
  std::string image = dir / "b.img";
  ASSERT_TRUE(FormatRaw(image, TwoHD()));
  std::vector<Entry> first = SampleEntries(3), later = SampleEntries(200, 50);
  dir.Write("first.dat", DataFile(first));
  dir.Write("later.dat", DataFile(later));
  ASSERT_TRUE(PutFile(image, dir / "first.dat", "KXMADD.DAT"));
  ASSERT_TRUE(MakeSnapshotFifo(dir / "held.a"));
  ASSERT_TRUE(MakeSnapshotFifo(dir / "go.a"));
  KxcvRun run{dir.path(),
              {"--display=headless", "--drive=B=" + image + ",fixed",
               "--keys=@attrs:held.a @attrs:go.a RETURN y y", "/FB:\\KXmadd.DAT", "/TA:\\out.k3"},
              {},
              ""};
  pid_t pid = StartKxcv(run, dir / "stderr");
  std::optional<std::string> held = ReadSnapshotFifo(dir / "held.a", pid);
  bool copied = held && PutFile(image, dir / "later.dat", "KXMADD.DAT");
  std::optional<std::string> go = held ? ReadSnapshotFifo(dir / "go.a", pid) : std::nullopt;
  if (!go) kill(pid, SIGKILL);
  int exitCode = WaitKxcv(pid);
  ASSERT_TRUE(held && go && copied) << dir.Read("stderr");
  EXPECT_EQ(exitCode, 255) << dir.Read("stderr");
  EXPECT_TRUE(dir.Read("out.k3") == CsvFile(later)) << "not the file copied in";
  EXPECT_EQ(FsckProblems(image), "");
}

}  // namespace
