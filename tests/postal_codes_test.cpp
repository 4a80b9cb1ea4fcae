// --postal-codes as a user runs it on an old address book: the real kxcv
// and the table the build made, on address data and on the program's CSV,
// the old file kept as its backup, --dry-run writing nothing, and the
// program itself reading what the command wrote.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/address_files.h"
#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

KxcvResult Kxcv(const TempDir& dir, std::vector<std::string> args) { return RunKxcv({dir.path(), std::move(args), {}, ""}); }

// An entry whose address is kept to 48 bytes, as the program keeps a field,
// even inside a character.
Entry Person(const std::string& post, const std::string& address) {
  return {Utf8ToSjisText("ﾔﾏﾀﾞ ﾀﾛｳ"), Utf8ToSjisText("山田太郎"), Utf8ToSjisText(post), "03-1234-5678", "",
          Utf8ToSjisText(address).substr(0, 48), Utf8ToSjisText("友人")};
}

// An old book: codes of before 1998, none, and a seven-digit one; a
// merged city; a city of two prefectures; an address cut at 48 bytes.
std::vector<Entry> OldBook() {
  return {
      Person("150", "東京都渋谷区渋谷2-15-1"),
      Person("", "府中市宮西町1-1"),
      Person("〒１５０－０００２", "東京都渋谷区渋谷"),
      Person("336", "埼玉県浦和市高砂3-15-1"),
      Person("", "府中市"),
      Person("060", "札幌市北区北十条西6丁目"),
      Person("", "東京都千代田区霞が関1丁目二番一号中央合同庁舎第二号館"),
  };
}

const char* const kReport[] = {
    "kxcv: KXmadd.DAT: entry 1: 150 -> 150-0002 (東京都渋谷区渋谷)",
    "kxcv: KXmadd.DAT: entry 2: (none) -> 183-0022 (東京都府中市宮西町)",
    "kxcv: KXmadd.DAT: entry 4: no unique code for \"埼玉県浦和市高砂3-15-1\" (no place of the table matches the "
    "address)",
    "kxcv: KXmadd.DAT: entry 5: no unique code for \"府中市\" (the address names no town the table has; 2 "
    "candidates: 183-0000 東京都府中市, 726-0000 広島県府中市)",
    "kxcv: KXmadd.DAT: entry 6: 060 -> 060-0810 (北海道札幌市北区北十条西)",
    "kxcv: KXmadd.DAT: entry 7: (none) -> 100-0013 (東京都千代田区霞が関)",
    "kxcv: KXmadd.DAT: 7 entries: 4 changed, 1 kept, 2 doubtful",
};

std::string Report(const char* last = nullptr) {
  std::string text;
  for (const char* line : kReport) text += std::string(line) + "\n";
  if (last) text += std::string(last) + "\n";
  return text;
}

std::vector<Entry> Fixed() {
  std::vector<Entry> entries = OldBook();
  for (auto [i, code] : {std::pair{0, "150-0002"}, {1, "183-0022"}, {5, "060-0810"}, {6, "100-0013"}})
    entries[i][2] = code;
  return entries;
}

bool HaveTable() {
  struct stat st;
  return *KXCV_POSTAL_TABLE_FILE && stat(KXCV_POSTAL_TABLE_FILE, &st) == 0;
}

TEST(PostalCodes, AnOldAddressDataFileFilledInAndItsBackupKept) {
  if (!HaveTable()) GTEST_SKIP() << "built without the postal code table";
  TempDir dir;
  std::string old = DataFile(OldBook());
  // The last address ends with the first byte of a kanji.
  ASSERT_EQ(OldBook()[6][5].back(), Utf8ToSjisText("二")[0]);
  dir.Write("KXmadd.DAT", old);
  KxcvResult r = Kxcv(dir, {"--postal-codes=KXmadd.DAT"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, Report());
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile(Fixed()));
  EXPECT_EQ(dir.Read("KXmadd.bak"), old);

  // The program reads the new codes back as its own entries.
  r = Kxcv(dir, {"--batch", "/M1", "/FKXmadd.DAT", "/Tout.K3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<Entry> back = ProgramCsvEntries(dir.Read("out.K3"));
  ASSERT_EQ(back.size(), 7u);
  EXPECT_EQ(back[0][2], "150-0002");
  EXPECT_EQ(back[6][2], "100-0013");

  // Run again: nothing left to change, nothing written.
  r = Kxcv(dir, {"--postal-codes=KXmadd.DAT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("7 entries: 0 changed, 5 kept, 2 doubtful"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("KXmadd.bak"), old);
}

TEST(PostalCodes, DryRunWritesNothingAndOutputLeavesTheSourceAlone) {
  if (!HaveTable()) GTEST_SKIP() << "built without the postal code table";
  TempDir dir;
  std::string old = DataFile(OldBook());
  dir.Write("KXmadd.DAT", old);
  KxcvResult r = Kxcv(dir, {"--postal-codes=KXmadd.DAT", "--dry-run"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, Report("kxcv: --dry-run: nothing written"));
  EXPECT_EQ(dir.Read("KXmadd.DAT"), old);
  EXPECT_FALSE(dir.Exists("KXmadd.bak"));

  // The program's CSV in, the program's CSV out, into another file.
  std::string csv = CsvFile(OldBook());
  dir.Write("KXmadd.K3", csv);
  r = Kxcv(dir, {"--postal-codes=KXmadd.K3", "--output=new.K3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string report = Report();
  for (size_t at; (at = report.find("KXmadd.DAT")) != std::string::npos;) report.replace(at, 10, "KXmadd.K3");
  EXPECT_EQ(r.err, report);
  EXPECT_EQ(dir.Read("KXmadd.K3"), csv);
  EXPECT_EQ(dir.Read("new.K3"), CsvFile(Fixed()));
  EXPECT_FALSE(dir.Exists("KXmadd.bak"));
}

TEST(PostalCodes, RefusalsSayWhyAndWriteNothing) {
  TempDir dir;
  std::string cut = DataFile(OldBook(), false);
  cut.resize(cut.size() - 100);
  dir.Write("KXmadd.DAT", cut);
  dir.Write("bad.bin", "KXPOSTAL\x01");
  struct Case {
    std::vector<std::string> args;
    const char* message;
    bool needsTable;
  };
  const Case cases[] = {
      {{"--postal-codes=KXmadd.DAT"}, "kxcv: KXmadd.DAT: line 49: the file ends inside an entry; nothing was written\n",
       true},
      {{"--postal-codes=none.DAT"}, "kxcv: none.DAT: cannot be read", true},
      {{"--postal-codes=KXmadd.DAT", "--postal-table=missing.bin"},
       "kxcv: missing.bin: cannot be read: No such file or directory\n", false},
      {{"--postal-codes=KXmadd.DAT", "--postal-table=bad.bin"}, "kxcv: bad.bin: not a postal code table", false},
      {{"--dry-run"}, "kxcv: --dry-run and --postal-table need --postal-codes", false},
  };
  for (const Case& c : cases) {
    if (c.needsTable && !HaveTable()) continue;
    KxcvResult r = Kxcv(dir, c.args);
    SCOPED_TRACE(c.args[0] + ": " + r.err);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u);
    EXPECT_EQ(dir.Read("KXmadd.DAT"), cut);
    EXPECT_FALSE(dir.Exists("KXmadd.bak"));
  }
}

}  // namespace
