// Disk images as drives: kxcv converts both ways on a FAT volume inside a
// raw or D88 floppy image, and mtools and fsck.fat judge what it left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/address_files.h"
#include "support/disk_images.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

bool ClientsThere() { return RunShell("command -v mformat >/dev/null && command -v fsck.fat >/dev/null").status == 0; }

#define REQUIRE_CLIENTS() \
  if (!ClientsThere()) GTEST_SKIP() << "mtools or dosfstools missing (scripts/setup test)"

std::string Old(const std::string& name) { return "old " + name + "\r\n"; }

// An image on a drive, raw or wrapped into a D88 disk, read back raw for
// mtools and fsck.
struct Image {
  const FloppyGeometry& g;
  bool d88;
  const TempDir& dir;
  std::string raw() const { return dir / "work.img"; }
  std::string file() const { return d88 ? dir / "disk.d88" : raw(); }
  // After the raw image is filled: the container kxcv is given.
  void Wrap(bool writeProtected = false) const {
    if (d88) WriteBytes(file(), D88Disk(ReadBytes(raw()), g, writeProtected));
  }
  // After kxcv ran: the raw image the clients read.
  void Unwrap() const {
    if (d88) WriteBytes(raw(), RawOfD88Disk(ReadBytes(file()), 1, g));
  }
};

KxcvResult Convert(const TempDir& dir, const std::string& image, std::vector<std::string> programArgs) {
  KxcvRun run{dir.path(), {"--drive=B=" + image, "--batch"}, {}, ""};
  run.args.insert(run.args.end(), programArgs.begin(), programArgs.end());
  return RunKxcv(run);
}

struct Container {
  const char* name;
  size_t floppy;  // in kFloppies
  bool d88;
};
void PrintTo(const Container& c, std::ostream* os) { *os << c.name; }

class BothWays : public testing::TestWithParam<Container> {};

// Address data to CSV over an old output and backup, then CSV to address
// data in pieces of 160 entries over old pieces: every file as the
// conversion writes it, the backups holding the old files, the volume clean.
TEST_P(BothWays, ConvertsOnTheImageAndLeavesItClean) {
  REQUIRE_CLIENTS();
  const Container& c = GetParam();
  TempDir dir;
  Image image{kFloppies[c.floppy], c.d88, dir};
  ASSERT_TRUE(FormatRaw(image.raw(), image.g));
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.dat", DataFile(entries));
  dir.Write("old.k3", Old("KXmadd.K3"));
  dir.Write("old.bak", Old("KXmadd.bak"));
  ASSERT_TRUE(PutFile(image.raw(), dir / "in.dat", "KXMADD.DAT"));
  ASSERT_TRUE(PutFile(image.raw(), dir / "old.k3", "KXmadd.K3"));  // mixed case: a VFAT long name too
  ASSERT_TRUE(PutFile(image.raw(), dir / "old.bak", "KXmadd.bak"));  // its long name goes with it
  image.Wrap();

  KxcvResult toCsv = Convert(dir, image.file(), {"/FB:\\KXmadd.DAT", "/TB:\\KXmadd.K3"});
  EXPECT_EQ(toCsv.exitCode, 0) << toCsv.err;
  image.Unwrap();
  EXPECT_EQ(FsckProblems(image.raw()), "");
  EXPECT_EQ(GetFile(image.raw(), "KXMADD.K3"), CsvFile(entries));
  EXPECT_EQ(GetFile(image.raw(), "KXMADD.BAK"), Old("KXmadd.K3"));
  EXPECT_EQ(GetFile(image.raw(), "KXMADD.DAT"), DataFile(entries));
  bool found = true;
  GetFile(image.raw(), "KXMADD.$$$", &found);
  EXPECT_FALSE(found);

  KxcvResult toData = Convert(dir, image.file(), {"/M0", "/FB:\\KXmadd.K3", "/TB:\\KXmadd.DAT"});
  EXPECT_EQ(toData.exitCode, 0) << toData.err;
  image.Unwrap();
  EXPECT_EQ(FsckProblems(image.raw()), "");
  for (int n = 0; n <= 2; ++n) {
    std::vector<Entry> piece(entries.begin() + n * 160, entries.begin() + std::min(321, n * 160 + 160));
    EXPECT_EQ(GetFile(image.raw(), PieceName(n)), DataFile(piece)) << PieceName(n);
  }
  EXPECT_EQ(GetFile(image.raw(), "KXMADD.BAK"), DataFile(entries));
  EXPECT_EQ(GetFile(image.raw(), "KXMADD.K3"), CsvFile(entries));
}

INSTANTIATE_TEST_SUITE_P(Containers, BothWays,
                         testing::Values(Container{"Raw2HD1024", 0, false}, Container{"Raw1440K", 1, false},
                                         Container{"Raw720K", 2, false}, Container{"Raw640K", 3, false},
                                         Container{"D88_2HD", 0, true}, Container{"D88_640K", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --dir against mtools: each name and size, the subdirectory's own list,
// and the free space mdir reports.
TEST(DiskImageListing, DirNamesWhatMtoolsSees) {
  REQUIRE_CLIENTS();
  TempDir dir;
  std::string image = dir / "b.img";
  ASSERT_TRUE(FormatRaw(image, kFloppies[0]));
  dir.Write("a", std::string(1234, 'a'));
  dir.Write("b", std::string(56789, 'b'));
  ASSERT_TRUE(PutFile(image, dir / "a", "ONE.TXT"));
  ASSERT_EQ(RunShell("mmd -i '" + image + "' ::SUB").status, 0);
  ASSERT_TRUE(PutFile(image, dir / "b", "SUB/TWO.DAT"));
  // A kanji name, written by kxcv itself.
  dir.Write("in.k3", CsvFile(SampleEntries(3)));
  ASSERT_EQ(Convert(dir, image, {"/M0", "/FA:\\in.k3", "/TB:\\SUB\\乕.DAT"}).exitCode, 0);

  KxcvResult root = RunKxcv({dir.path(), {"--dir=" + image}, {}, ""});
  ASSERT_EQ(root.exitCode, 0) << root.err;
  EXPECT_NE(root.out.find("1,234  ONE.TXT\n"), std::string::npos) << root.out;
  EXPECT_NE(root.out.find("<DIR>  SUB\n"), std::string::npos) << root.out;
  auto thousands = [](const std::string& digits) {
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
      text += digits[i];
    }
    return text;
  };
  CommandResult free = RunShell("mdir -i '" + image + "' :: | grep 'bytes free' | tr -dc 0-9");
  EXPECT_NE(root.out.find(" " + thousands(free.out) + " bytes free"), std::string::npos) << root.out << free.out;

  KxcvResult sub = RunKxcv({dir.path(), {"--dir=" + image + "\\SUB"}, {}, ""});
  ASSERT_EQ(sub.exitCode, 0) << sub.err;
  EXPECT_NE(sub.out.find("56,789  TWO.DAT\n"), std::string::npos) << sub.out;
  std::string kanji = thousands(std::to_string(DataFile(SampleEntries(3)).size())) + "  乕.DAT\n";
  EXPECT_NE(sub.out.find(kanji), std::string::npos) << sub.out;
  EXPECT_NE(sub.out.find("2 files, "), std::string::npos) << sub.out;

  KxcvResult missing = RunKxcv({dir.path(), {"--dir=" + image + "\\NONE"}, {}, ""});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err.rfind("kxcv: ", 0), 0u) << missing.err;
}

}  // namespace
