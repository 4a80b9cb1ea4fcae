// kxcv --import-csv and --export-csv as a user runs them: what is
// reported, what is refused, and that a refused or failed command leaves
// the destination as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the built kxcv once or more in a temporary directory and judges it from outside, by exit
// code, the text on stderr and what the directory holds afterwards. Source and old destination are
// written first, then the command runs, then the files are read back. Expected text is kept as
// UTF-8 and turned into Shift-JIS only when compared with a file in the program's own CSV form.
// Exit 1 stands for a command that failed on its data or files, 2 for options that are refused.
KxcvResult Kxcv(const TempDir& dir, std::vector<std::string> args, std::optional<long> sizeLimit = {}) {
  return RunKxcv({dir.path(), std::move(args), {}, ""}, sizeLimit);
}

// Gives the names directly in the directory, without contents, so a file that must stay unchanged
// also needs a Read. Sorted because the iterator's order is unspecified; the order is by byte,
// which puts out.K3 before out.bak.
std::vector<std::string> Listing(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Also the mark of a refusal in the import table. No successful case can expect the same text,
// because Program pads each row to seven fields and this row has one.
const std::string kOld = "\"old\"\r\n";

// The program's CSV of these rows, as UTF-8: every row seven fields.
std::string Program(std::vector<Entry> rows) {
  // A row {"a", "b"} gains five empty fields. The rows are a copy, so the caller's stay as they
  // were.
  for (Entry& row : rows) row.resize(7);
  return CsvFile(rows);
}

// Positions in the messages are line and field, not character: the emoji in "c,x😀" is at 2:2. In
// the 48-byte case, 47 letters and two kanji of two bytes make 51 bytes; byte 48 would be half of
// the first kanji, so both are dropped and 47 bytes remain.
TEST(CsvCommands, ImportReportsAndRefusals) {
  const struct {
    const char* name;
    // The bytes of in.csv as they stand, not always UTF-8: the encoding cases need bytes that are
    // wrong for the encoding named in their options.
    std::string source;
    std::vector<std::string> options;
    int exitCode;
    std::string err;
    std::string written;  // UTF-8; kOld when the destination must be untouched
  } cases[] = {
      {"clean", "ﾔﾏﾀﾞ,山田\n", {}, 0, "", Program({{"ﾔﾏﾀﾞ", "山田"}})},
      {"emoji refused", "a,b\nc,x😀\n", {}, 1,
       "kxcv: in.csv:2:2: 😀 (U+1F600) has no Shift-JIS form\n"
       "kxcv: in.csv: 1 character has no Shift-JIS form; nothing written (--csv-replace writes 〓 instead)\n",
       kOld},
      {"hangul and sushi refused", "\"한\",🍣\n", {}, 1,
       "kxcv: in.csv:1:1: 한 (U+D55C) has no Shift-JIS form\n"
       "kxcv: in.csv:1:2: 🍣 (U+1F363) has no Shift-JIS form\n"
       "kxcv: in.csv: 2 characters have no Shift-JIS form; nothing written (--csv-replace writes 〓 instead)\n",
       kOld},
      {"replaced on request", "a,b\nc,x😀\n", {"--csv-replace"}, 0,
       "kxcv: in.csv:2:2: 😀 (U+1F600) has no Shift-JIS form, written as 〓\n",
       Program({{"a", "b"}, {"c", "x〓"}})},
      {"quote and line break", "\"say \"\"hi\"\"\",\"1\r\n2\"\n", {}, 0,
       "kxcv: in.csv:1:1: a double quote, which the program's CSV cannot hold, written as '\n"
       "kxcv: in.csv:1:1: a double quote, which the program's CSV cannot hold, written as '\n"
       "kxcv: in.csv:1:2: a line break, which the program's CSV cannot hold, written as a space\n",
       Program({{"say 'hi'", "1 2"}})},
      {"cut at 48 bytes before a kanji", "x\n" + std::string(47, 'a') + "東京\n", {}, 0,
       "kxcv: in.csv:2:1: 51 bytes in Shift-JIS, cut to the 48 the program keeps; dropped: \"東京\"\n",
       Program({{"x"}, {std::string(47, 'a')}})},
      {"header dropped", "Name,Tel\n山田,03\n", {"--csv-header"}, 0, "", Program({{"山田", "03"}})},
      {"empty file", "", {}, 1, "kxcv: in.csv: no entries; nothing written\n", kOld},
      {"open quote", "a\n\"b\n", {}, 1, "kxcv: in.csv:2: a quoted field has no closing quote; nothing written\n",
       kOld},
      {"Shift-JIS read as UTF-8", "\x93\x8C,\x8B\x9E\n\x93\x8C\n", {"--csv-encoding=utf-8"}, 1,
       "kxcv: in.csv:1:1: byte 93 is no character of the file's encoding\n"
       "kxcv: in.csv: not UTF-8 text; nothing written (--csv-encoding names the file's encoding)\n",
       kOld},
      {"UTF-8 read as Shift-JIS", "\xE3\x81\x82\n", {"--csv-encoding=cp932"}, 1,
       "kxcv: in.csv:1:1: byte 82 is no character of the file's encoding\n"
       "kxcv: in.csv: not Shift-JIS (CP932) text; nothing written (--csv-encoding names the file's "
       "encoding)\n",
       kOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("in.csv", c.source);
    dir.Write("out.K3", kOld);
    std::vector<std::string> args = {"--import-csv=in.csv", "--output=out.K3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    KxcvResult r = Kxcv(dir, args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err);
    // Taken from the expected file and not from stderr, since an import that replaces or cuts
    // characters reports it and still succeeds.
    bool refused = c.written == kOld;
    EXPECT_EQ(dir.Read("out.K3"), refused ? kOld : Utf8ToSjisText(c.written));
    // A written import keeps the old file as its backup; a refused one
    // leaves nothing beside it.
    if (refused) {
      EXPECT_EQ(Listing(dir), (std::vector<std::string>{"in.csv", "out.K3"}));
    } else {
      EXPECT_EQ(Listing(dir), (std::vector<std::string>{"in.csv", "out.K3", "out.bak"}));
      EXPECT_EQ(dir.Read("out.bak"), kOld);
    }
  }
}

// The steps build on each other: without --output the import writes KXmadd.K3, which is the file
// the batch run with /M0 then reads.
TEST(CsvCommands, DefaultNames) {
  TempDir dir;
  dir.Write("book.csv", "ﾔﾏﾀﾞ,山田\n");
  KxcvResult r = Kxcv(dir, {"--import-csv=book.csv"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("KXmadd.K3"), Utf8ToSjisText(Program({{"ﾔﾏﾀﾞ", "山田"}})));
  // Ready for the program, whatever the number of columns.
  r = Kxcv(dir, {"--batch", "/M0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The source had two columns; the other five fields must reach the address data empty.
  Entry entry = {Utf8ToSjisText("ﾔﾏﾀﾞ"), Utf8ToSjisText("山田"), "", "", "", "", ""};
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile({entry}));

  // Address data is exported through the program's own conversion.
  dir.Write("住所録/住所.DAT", DataFile({SampleEntry(1)}));
  r = Kxcv(dir, {"--export-csv=住所録/住所.DAT"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Entry want = EntriesToUtf8({SampleEntry(1)})[0];
  std::string csv;
  // Built by hand: the first field opens with a quote, later ones with a comma and a quote. Inner
  // quotes are not doubled, so this fits only an entry that has none.
  for (size_t i = 0; i < want.size(); ++i) csv += (i ? ",\"" : "\"") + want[i] + "\"";
  EXPECT_EQ(dir.Read("住所録/住所.utf8.csv"), csv + "\r\n");
}

TEST(CsvCommands, ADestinationThatCannotBeWritten) {
  const struct {
    const char* name;
    std::string output;
    // In bytes. Ten is too few for either command: the first two fields with their quotes and
    // comma already take 13 bytes in Shift-JIS, and more in UTF-8.
    std::optional<long> sizeLimit;
  } cases[] = {
      {"no such directory", "no/such/out.K3", {}},
      {"a directory", "adir", {}},
      {"the disk fills", "out.K3", 10},
  };
  for (const char* command : {"--import-csv=in.csv", "--export-csv=in.K3"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(command) + " " + c.name);
      TempDir dir;
      dir.Write("in.csv", "ﾔﾏﾀﾞ,山田,東京都千代田区\n");
      // Both sources exist in every case, so only the destination can make the command fail.
      dir.Write("in.K3", Utf8ToSjisText("\"ﾔﾏﾀﾞ\",\"山田\",\"東京都千代田区\"\r\n"));
      dir.Write("out.K3", kOld);
      dir.MakeDir("adir");
      std::vector<std::string> before = Listing(dir);
      KxcvResult r = Kxcv(dir, {command, "--output=" + c.output}, c.sizeLimit);
      EXPECT_EQ(r.exitCode, 1);
      // Only the start is compared, as the reason after it differs from case to case.
      EXPECT_TRUE(r.err.starts_with("kxcv: " + c.output + ": cannot be written: ")) << r.err;
      EXPECT_EQ(dir.Read("out.K3"), kOld);
      EXPECT_EQ(Listing(dir), before);  // no temporary file left
    }
  }
}

TEST(CsvCommands, SourcesThatCannotBeRead) {
  TempDir dir;
  // The import's default destination, put there first to show that a missing source does not touch
  // it.
  dir.Write("KXmadd.K3", kOld);
  KxcvResult r = Kxcv(dir, {"--import-csv=missing.csv"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "kxcv: missing.csv: cannot be read: No such file or directory\n");
  EXPECT_EQ(dir.Read("KXmadd.K3"), kOld);

  // Address data cut inside an entry: the conversion fails, nothing is written.
  dir.Write("cut.DAT", DataEntry(SampleEntry(1)).substr(0, 100));
  r = Kxcv(dir, {"--export-csv=cut.DAT"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("kxcv: cut.DAT: the conversion of the address data failed"), std::string::npos)
      << r.err;
  EXPECT_FALSE(dir.Exists("cut.utf8.csv"));
}

// b.K3 is never made, yet the exit is 2 and not the 1 of an unreadable source, so the options must
// be refused before the source matters.
TEST(CsvCommands, OptionsOutOfPlaceAreHostErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--import-csv=a.csv", "--export-csv=b.K3"},
      {"--output=x"},
      {"--csv-header"},
      {"--export-csv=b.K3", "--csv-encoding=utf-8"},
      {"--export-csv=b.K3", "--csv-replace"},
      {"--import-csv=a.csv", "--csv-bom"},
      {"--import-csv=a.csv", "--csv-encoding=latin1"},
      {"--import-csv="},
      {"--import-csv=a.csv", "--batch"},
      {"--export-csv=b.K3", "/M0"},
  };
  for (const auto& args : cases) {
    TempDir dir;
    dir.Write("a.csv", "a\n");
    KxcvResult r = Kxcv(dir, args);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    EXPECT_TRUE(r.err.starts_with("kxcv: ")) << r.err;
    EXPECT_FALSE(dir.Exists("KXmadd.K3"));
  }
}

TEST(CsvCommands, HelpListsThem) {
  TempDir dir;
  KxcvResult r = Kxcv(dir, {"--help"});
  ASSERT_EQ(r.exitCode, 0);
  for (const char* option : {"--import-csv=SRC", "--export-csv=SRC", "--output=DEST", "--csv-encoding=",
                             "--csv-header", "--csv-bom", "--csv-replace"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace

namespace {

// The address manager lets a note hold a double quote; the program writes
// it into its CSV unchanged, and the export still gives it back whole.
TEST(CsvCommands, AQuoteInAddressDataComesThroughTheExport) {
  TempDir dir;
  Entry entry = SampleEntry(2);
  // The last of the seven fields. It holds a quote, a comma and a quote again, which a reader that
  // splits at commas or ends a field at the first quote would take apart.
  entry[6] = "say \"hi\", \"there\"";
  dir.Write("KXmadd.DAT", DataFile({entry}));
  KxcvResult r = Kxcv(dir, {"--export-csv=KXmadd.DAT"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string out;
  // Python's csv module serves as an independent reader. With strict=True it raises an error on
  // badly quoted input, which shows as a nonzero exit. Tabs can separate the rows handed back
  // because the note holds no tab or line break.
  ASSERT_EQ(RunPython(dir.path(),
                      "import csv\n"
                      "rows = list(csv.reader(open('KXmadd.utf8.csv', encoding='utf-8', newline=''), strict=True))\n"
                      "open('back.tsv', 'w', encoding='utf-8').writelines('\\t'.join(r) + '\\n' for r in rows)\n",
                      out),
            0)
      << out;
  EXPECT_EQ(FromTabRows(dir.Read("back.tsv")), EntriesToUtf8({entry}));
}

}  // namespace
