// Python's csv module as the reference client of the CSV commands: what it
// writes in every quoting style and encoding imports without loss, and what
// the export writes it reads back field for field.
#include <gtest/gtest.h>

#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

// Entries a user might keep, all with a Shift-JIS form: kana and kanji,
// half-width kana, commas, blanks at either end, an ideographic space,
// circled numbers and IBM kanji, a field of 48 bytes, leading zeros.
const std::vector<Entry> kRows = {
    {"ﾔﾏﾀﾞ ﾀﾛｳ", "山田太郎", "100-0001", "03-1234-5678", "", "東京都千代田区千代田1-1", "社長, 営業部"},
    {"", "鈴木　花子", "060-0000", "", "011-222-3333", "北海道札幌市中央区", ""},
    {" ｽｽﾞｷ ", " 前後に空白 ", "0010", "0120-000-000", "", "", "メモ"},
    {"ﾀｶﾊｼ", "髙橋㈱", "", "", "", "大阪府大阪市北区梅田一丁目二番三号梅田ビル１２３", "①～③"},
    {"", "", "", "", "", "", "a,b,,c"},
};

KxcvResult Kxcv(const TempDir& dir, std::vector<std::string> args) {
  return RunKxcv({dir.path(), std::move(args), {}, ""});
}

TEST(CsvPython, EveryQuotingStyleAndEncodingImportsWithoutLoss) {
  TempDir dir;
  dir.Write("rows.tsv", TabRows(kRows));
  std::string out;
  // Each file with the rows it holds: QUOTE_NONE cannot write a comma inside
  // a field without an escape RFC 4180 does not know, so there commas become
  // the Japanese comma.
  ASSERT_EQ(RunPython(dir.path(),
                      "import csv\n"
                      "rows = [l.rstrip('\\n').split('\\t') for l in open('rows.tsv', encoding='utf-8')]\n"
                      "styles = {'minimal': csv.QUOTE_MINIMAL, 'all': csv.QUOTE_ALL,\n"
                      "          'nonnumeric': csv.QUOTE_NONNUMERIC, 'none': csv.QUOTE_NONE}\n"
                      "for style, quoting in styles.items():\n"
                      "    these = [[f.replace(',', '、') for f in r] for r in rows] if style == 'none' else rows\n"
                      "    for encoding in ('utf-8', 'utf-8-sig', 'cp932'):\n"
                      "        for ending, terminator in (('crlf', '\\r\\n'), ('lf', '\\n')):\n"
                      "            name = '%s-%s-%s' % (style, encoding, ending)\n"
                      "            with open(name + '.csv', 'w', encoding=encoding, newline='') as f:\n"
                      "                csv.writer(f, quoting=quoting, lineterminator=terminator).writerows(these)\n"
                      "            with open(name + '.tsv', 'w', encoding='utf-8', newline='') as f:\n"
                      "                f.writelines('\\t'.join(r) + '\\n' for r in these)\n"
                      "            print(name)\n",
                      out),
            0)
      << out;
  std::vector<Entry> names = FromTabRows(out);
  ASSERT_EQ(names.size(), 24u) << out;
  for (const Entry& name : names) {
    SCOPED_TRACE(name[0]);
    KxcvResult r = Kxcv(dir, {"--import-csv=" + name[0] + ".csv", "--output=" + name[0] + ".K3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<Entry> imported = EntriesToUtf8(ProgramCsvEntries(dir.Read(name[0] + ".K3")));
    EXPECT_EQ(imported, FromTabRows(dir.Read(name[0] + ".tsv")));
    // The Python rows do differ between the styles.
    if (name[0].starts_with("none")) EXPECT_NE(imported, kRows);
    else EXPECT_EQ(imported, kRows);
  }
}

TEST(CsvPython, TheExportReadsBackFieldForField) {
  std::vector<Entry> sjis;
  for (const Entry& row : kRows) {
    sjis.emplace_back();
    for (const std::string& f : row) sjis.back().push_back(Utf8ToSjisText(f));
  }
  const struct {
    std::vector<std::string> options;
    bool bom, header;
  } cases[] = {
      {{}, false, false},
      {{"--csv-bom"}, true, false},
      {{"--csv-header"}, false, true},
      {{"--csv-bom", "--csv-header"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    TempDir dir;
    dir.Write("KXmadd.K3", CsvFile(sjis));
    std::vector<std::string> args = {"--export-csv=KXmadd.K3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    KxcvResult r = Kxcv(dir, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string written = dir.Read("KXmadd.utf8.csv");
    EXPECT_EQ(written.starts_with("\xEF\xBB\xBF"), c.bom);
    std::string out;
    // Plain UTF-8 is read strictly, so a mark where none was asked for
    // would show as a field.
    ASSERT_EQ(RunPython(dir.path(),
                        std::string("import csv\n") + "encoding = '" + (c.bom ? "utf-8-sig" : "utf-8") + "'\n" +
                            "with open('KXmadd.utf8.csv', encoding=encoding, newline='') as f:\n"
                            "    rows = list(csv.reader(f, strict=True))\n"
                            "with open('back.tsv', 'w', encoding='utf-8', newline='') as f:\n"
                            "    f.writelines('\\t'.join(r) + '\\n' for r in rows)\n",
                        out),
              0)
        << out;
    std::vector<Entry> want = kRows;
    if (c.header) want.insert(want.begin(), {"Read", "Name", "Post", "Tel1", "Tel2", "Addr", "Note"});
    EXPECT_EQ(FromTabRows(dir.Read("back.tsv")), want);
  }
}

}  // namespace
