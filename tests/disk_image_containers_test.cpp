// The other containers: FDI and NFD floppies, ImageDisk and TeleDisk
// dumps (read only), a floppy without a BPB, and hard disks (raw, HDI,
// NHD) with the PC-9801 partition table, each partition a drive of its
// own as IMAGE#N. mtools and fsck.fat judge the volume kxcv wrote, and
// the partition it did not write stays byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/address_files.h"
#include "support/disk_images.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

bool ClientsThere() { return RunShell("command -v mformat >/dev/null && command -v fsck.fat >/dev/null").status == 0; }
#define REQUIRE_CLIENTS() \
  if (!ClientsThere()) GTEST_SKIP() << "mtools or dosfstools missing (scripts/setup test)"

const FloppyGeometry& TwoHD() { return kFloppies[0]; }

KxcvResult ToPiecesOn(const TempDir& dir, const std::string& drive) {
  return RunKxcv({dir.path(), {"--drive=B=" + drive, "--batch", "/M0", "/FA:\\in.k3", "/TB:\\KXmadd.DAT"}, {}, ""});
}

// The pieces of 321 entries on a volume, and a clean one.
void ExpectPieces(const std::string& raw, const std::vector<Entry>& entries) {
  EXPECT_EQ(FsckProblems(raw), "");
  for (int n = 0; n <= 2; ++n) {
    std::vector<Entry> piece(entries.begin() + n * 160, entries.begin() + std::min(321, n * 160 + 160));
    EXPECT_EQ(GetFile(raw, PieceName(n)), DataFile(piece)) << PieceName(n);
  }
}

TEST(DiskImageContainers, AnFdiFloppy) {
  REQUIRE_CLIENTS();
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.k3", CsvFile(entries));
  ASSERT_TRUE(FormatRaw(dir / "raw", TwoHD()));
  WriteBytes(dir / "b.fdi", FdiOf(ReadBytes(dir / "raw"), 77, 2, 8, 1024));
  KxcvResult r = ToPiecesOn(dir, dir / "b.fdi");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  WriteBytes(dir / "raw", ReadBytes(dir / "b.fdi").substr(4096));
  ExpectPieces(dir / "raw", entries);
}

// NFD r0 and r1: written, read back from past the header, and the
// write-protect flag honoured with the image left as it was.
struct NfdCase {
  const char* name;
  std::string (*wrap)(const std::string& raw, const FloppyGeometry& g, bool writeProtected);
};
void PrintTo(const NfdCase& c, std::ostream* os) { *os << c.name; }

class NfdFloppies : public testing::TestWithParam<NfdCase> {};

TEST_P(NfdFloppies, WrittenAndItsWriteProtectFlagHonoured) {
  REQUIRE_CLIENTS();
  const NfdCase& c = GetParam();
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.k3", CsvFile(entries));
  ASSERT_TRUE(FormatRaw(dir / "raw", TwoHD()));
  std::string raw = ReadBytes(dir / "raw");
  std::string header = c.wrap("", TwoHD(), false);
  WriteBytes(dir / "b.nfd", c.wrap(raw, TwoHD(), false));
  KxcvResult r = ToPiecesOn(dir, dir / "b.nfd");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string after = ReadBytes(dir / "b.nfd");
  EXPECT_EQ(after.substr(0, header.size()), header);
  WriteBytes(dir / "raw", after.substr(header.size()));
  ExpectPieces(dir / "raw", entries);

  WriteBytes(dir / "p.nfd", c.wrap(raw, TwoHD(), true));
  std::string before = ReadBytes(dir / "p.nfd");
  KxcvResult refused = ToPiecesOn(dir, dir / "p.nfd");
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_EQ(ReadBytes(dir / "p.nfd"), before);
}

INSTANTIATE_TEST_SUITE_P(Containers, NfdFloppies,
                         testing::Values(NfdCase{"R0", NfdR0Of}, NfdCase{"R1", NfdR1Of}),
                         [](const auto& info) { return std::string(info.param.name); });

// ImageDisk and TeleDisk dumps of each floppy, read through libdsk: the
// file converts to A:, and a write into the dump is a write-protected
// disk's failure with the dump unchanged.
struct DumpCase {
  const char* name;
  std::string (*wrap)(const std::string& raw, const FloppyGeometry& g);
  size_t floppy;  // in kFloppies
};
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

bool LibdskThere() { return RunShell("test -e /usr/include/libdsk.h").status == 0; }

class Dumps : public testing::TestWithParam<DumpCase> {};

TEST_P(Dumps, ReadAndNeverWritten) {
  REQUIRE_CLIENTS();
  if (!LibdskThere()) GTEST_SKIP() << "libdsk missing (scripts/setup test)";
  const DumpCase& c = GetParam();
  const FloppyGeometry& g = kFloppies[c.floppy];
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.dat", DataFile(entries));
  dir.Write("in.k3", CsvFile(entries));
  ASSERT_TRUE(FormatRaw(dir / "raw", g));
  ASSERT_TRUE(PutFile(dir / "raw", dir / "in.dat", "KXMADD.DAT"));
  std::string dump = dir / "b.dump";
  WriteBytes(dump, c.wrap(ReadBytes(dir / "raw"), g));
  std::string before = ReadBytes(dump);

  KxcvResult r = RunKxcv({dir.path(), {"--drive=B=" + dump, "--batch", "/FB:\\KXmadd.DAT", "/TA:\\out.k3"}, {}, ""});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir / "out.k3"), CsvFile(entries));

  KxcvResult refused = ToPiecesOn(dir, dump);
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_EQ(ReadBytes(dump), before);
  EXPECT_EQ(ReadBytes(dir / "in.k3"), CsvFile(entries));

  // Cut short, it is refused before the program starts, with one line.
  WriteBytes(dump, before.substr(0, before.size() / 2));
  KxcvResult cut = RunKxcv({dir.path(), {"--drive=B=" + dump, "--batch", "/FB:\\KXmadd.DAT", "/TA:\\cut.k3"}, {}, ""});
  EXPECT_EQ(cut.exitCode, 2) << cut.err;
  EXPECT_EQ(cut.err.rfind("kxcv: ", 0), 0u) << cut.err;
  EXPECT_NE(cut.err.find(" dump"), std::string::npos) << cut.err;
  EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 1) << cut.err;
  EXPECT_NE(access((dir / "cut.k3").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Containers, Dumps,
                         testing::Values(DumpCase{"Imd2HD", ImdOf, 0}, DumpCase{"Imd1440K", ImdOf, 1},
                                         DumpCase{"Imd720K", ImdOf, 2}, DumpCase{"Imd640K", ImdOf, 3},
                                         DumpCase{"Td02HD", Td0Of, 0}, DumpCase{"Td01440K", Td0Of, 1},
                                         DumpCase{"Td0720K", Td0Of, 2}, DumpCase{"Td0640K", Td0Of, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// An old floppy whose first sector holds no BPB: DOS's own layout for the
// media byte in the FAT. The clients need the BPB, so it is put back
// before they judge.
TEST(DiskImageContainers, AFloppyWithoutBpb) {
  REQUIRE_CLIENTS();
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.k3", CsvFile(entries));
  ASSERT_TRUE(FormatRaw(dir / "b.hdm", TwoHD()));
  std::string image = ReadBytes(dir / "b.hdm");
  std::string boot = image.substr(0, 1024);
  WriteBytes(dir / "b.hdm", std::string(1024, '\0') + image.substr(1024));
  KxcvResult r = ToPiecesOn(dir, dir / "b.hdm");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string after = ReadBytes(dir / "b.hdm");
  EXPECT_EQ(after.substr(0, 1024), std::string(1024, '\0'));  // no BPB is written in
  WriteBytes(dir / "raw", boot + after.substr(1024));
  ExpectPieces(dir / "raw", entries);
}

struct HardDiskCase {
  const char* name;
  std::string (*wrap)(const std::string& disk);
  size_t header;
  int partition;
};
void PrintTo(const HardDiskCase& c, std::ostream* os) { *os << c.name; }

class HardDisks : public testing::TestWithParam<HardDiskCase> {};

TEST_P(HardDisks, EachPartitionIsADriveOfItsOwn) {
  REQUIRE_CLIENTS();
  const HardDiskCase& c = GetParam();
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(321);
  dir.Write("in.k3", CsvFile(entries));
  // A small first partition (FAT12) and a larger second one (FAT16).
  std::vector<int> sizes{8160, 40800};
  std::vector<std::string> partitions;
  long hidden = kHdHeads * kHdSectors;
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::string path = dir / ("p" + std::to_string(i));
    ASSERT_TRUE(FormatPartition(path, sizes[i], hidden));
    dir.Write("other", "partition " + std::to_string(i + 1) + "\r\n");
    ASSERT_TRUE(PutFile(path, dir / "other", "OTHER.TXT"));
    partitions.push_back(ReadBytes(path));
    hidden += static_cast<long>(partitions.back().size() / 512);
  }
  std::string image = dir / "disk.img";
  std::string before = c.wrap(HardDisk(partitions));
  WriteBytes(image, before);
  KxcvResult r = ToPiecesOn(dir, image + "#" + std::to_string(c.partition));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string after = ReadBytes(image);
  ASSERT_EQ(after.size(), before.size());
  for (int n = 1; n <= 2; ++n) {
    size_t start = c.header + PartitionStart(partitions, n);
    size_t length = partitions[static_cast<size_t>(n - 1)].size();
    std::string raw = dir / ("after" + std::to_string(n));
    WriteBytes(raw, after.substr(start, length));
    if (n == c.partition) {
      ExpectPieces(raw, entries);
      EXPECT_EQ(GetFile(raw, "OTHER.TXT"), "partition " + std::to_string(n) + "\r\n");
    } else {
      EXPECT_EQ(after.substr(start, length), before.substr(start, length)) << "partition " << n << " changed";
    }
  }
  // The IPL and the partition table as they were.
  EXPECT_EQ(after.substr(0, c.header + 1024), before.substr(0, c.header + 1024));
  KxcvResult third = ToPiecesOn(dir, image + "#3");
  EXPECT_EQ(third.exitCode, 2);
  EXPECT_NE(third.err.find("2 FAT partitions"), std::string::npos) << third.err;
}

std::string Raw(const std::string& disk) { return disk; }

INSTANTIATE_TEST_SUITE_P(Containers, HardDisks,
                         testing::Values(HardDiskCase{"RawFirst", Raw, 0, 1}, HardDiskCase{"RawSecond", Raw, 0, 2},
                                         HardDiskCase{"HdiFirst", HdiOf, 4096, 1},
                                         HardDiskCase{"HdiSecond", HdiOf, 4096, 2},
                                         HardDiskCase{"NhdSecond", NhdOf, 0x200, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
