// A real address book through a real spreadsheet: LibreOffice Calc's CSV
// exports (Shift-JIS and UTF-8, nothing quoted, empty cells as nothing, LF)
// imported, converted to address data and back, entry for entry as the
// original.
#include <gtest/gtest.h>

#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/spreadsheet_fixtures.h"
#include "support/temp_dir.h"

namespace {

KxcvResult Kxcv(const TempDir& dir, std::vector<std::string> args) {
  return RunKxcv({dir.path(), std::move(args), {}, ""});
}

TEST(CsvSpreadsheet, CalcExportsComeBackEntryForEntry) {
  std::vector<Entry> original = ProgramCsvEntries(ReadSpreadsheetFixture("original.K3"));
  ASSERT_EQ(original.size(), 200u);
  for (const char* exported : {"libreoffice-cp932-unquoted.csv", "libreoffice-utf8-unquoted.csv"}) {
    SCOPED_TRACE(exported);
    TempDir dir;
    KxcvResult r = Kxcv(dir, {"--import-csv=" + kSpreadsheetFixtures + "/" + exported});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = Kxcv(dir, {"--batch", "/M0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 200 entries make two pieces of address data; each comes back on its own.
    std::vector<Entry> back;
    for (const char* piece : {"KXmadd.DAT", "KXmadd.001"}) {
      r = Kxcv(dir, {"--batch", std::string("/F") + piece, "/TBACK.K3"});
      ASSERT_EQ(r.exitCode, 0) << piece << r.err;
      std::vector<Entry> part = ProgramCsvEntries(dir.Read("BACK.K3"));
      back.insert(back.end(), part.begin(), part.end());
    }
    ASSERT_EQ(back.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i)
      EXPECT_EQ(back[i], original[i]) << "entry " << i + 1;
  }
}

// And out again for a spreadsheet: the address data as UTF-8 CSV, read by
// Python's csv module with the Japanese intact.
TEST(CsvSpreadsheet, AddressDataExportedForASpreadsheet) {
  std::vector<Entry> original = EntriesToUtf8(ProgramCsvEntries(ReadSpreadsheetFixture("original.K3")));
  ASSERT_EQ(original.size(), 200u);
  TempDir dir;
  dir.Write("KXmadd.K3", ReadSpreadsheetFixture("original.K3"));
  KxcvResult r = Kxcv(dir, {"--batch", "/M0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<Entry> exported;
  for (const char* piece : {"KXmadd.DAT", "KXmadd.001"}) {
    r = Kxcv(dir, {"--export-csv=" + dir / piece, "--output=" + dir / "out.csv", "--csv-bom"});
    ASSERT_EQ(r.exitCode, 0) << piece << r.err;
    EXPECT_EQ(r.err, "");
    std::string rows;
    ASSERT_EQ(RunPython(dir.path(),
                        "import csv, sys\n"
                        "with open('out.csv', encoding='utf-8-sig', newline='') as f:\n"
                        "    with open('rows.tsv', 'w', encoding='utf-8', newline='') as out:\n"
                        "        for row in csv.reader(f):\n"
                        "            out.write('\\t'.join(row) + '\\n')\n",
                        rows),
              0)
        << rows;
    std::vector<Entry> part = FromTabRows(dir.Read("rows.tsv"));
    exported.insert(exported.end(), part.begin(), part.end());
  }
  ASSERT_EQ(exported.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(exported[i], original[i]) << "entry " << i + 1;
}

}  // namespace
