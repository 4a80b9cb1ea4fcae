// Contacts out and in, judged by real clients: Python's vobject reads every
// exported card back to the program's fields, khard takes the export into
// an address book and lists the names, readings and telephones; address
// data goes out as cards and comes back byte for byte; an old phone's 2.1
// export comes in with every loss said.
#include <gtest/gtest.h>

#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/spreadsheet_fixtures.h"
#include "support/temp_dir.h"

namespace {

const std::string kJudges = std::string(KXCV_SOURCE_ROOT) + "/tests/contacts";
constexpr int kSkipped = 77;

KxcvResult Kxcv(const TempDir& dir, std::vector<std::string> args) {
  return RunKxcv({dir.path(), std::move(args), {}, ""});
}

std::string ProgramCsv(const std::vector<Entry>& utf8) {
  std::string csv;
  for (const Entry& e : utf8) {
    for (size_t i = 0; i < e.size(); ++i) csv += (i ? ",\"" : "\"") + Utf8ToSjisText(e[i]) + "\"";
    csv += "\r\n";
  }
  return csv;
}

// The edge cases beside the 200 real addresses: names with and without
// spaces, full-width spaces, half-width kana readings, empty fields, ";" ","
// and "\", 48-byte fields with kanji across the fold, 〒 before a code.
std::vector<Entry> EdgeEntries() {
  std::string kanji48;
  for (int i = 0; i < 24; ++i) kanji48 += "髙";
  return {
      {"ﾔﾏﾀﾞ ﾀﾛｳ", "山田 太郎", "〒100-0001", "03-1234-5678", "090-1111-2222", "東京都千代田区千代田1-1", "社長"},
      {"ｽｽﾞｷ ﾊﾅｺ", "鈴木　花子", "060-0000", "", "", "北海道札幌市", ""},
      {"ｶﾞｯｺｳ", "学校", "", "", "", "", ""},
      {"", "a;b,c\\d", "", "1;2", "", "x,y;z\\", "n;o,t\\e"},
      {"ﾊﾟﾋﾟﾌﾟｳﾞｧﾝ", kanji48, "", "", "", kanji48, kanji48},
      {"", "", "", "", "", "", ""},
  };
}

int Judge(const std::string& dir, const std::string& judge, std::vector<std::string> args, std::string& out) {
  std::string script = "import runpy, sys\nsys.path.insert(0, '" + kJudges + "')\nrunpy.run_path('" + kJudges +
                       "/" + judge + "', run_name='__main__')\n";
  // Debian's python3, where Debian's vobject is.
  return RunPython(dir, script, out, args, "/usr/bin/python3");
}

struct Input {
  const char* name;
  std::string csv;
};

std::vector<Input> Inputs() {
  std::string original = ReadSpreadsheetFixture("original.K3");
  return {{"original.K3", original}, {"edges.K3", ProgramCsv(EdgeEntries())}};
}

// Each input exported in each version, then judged by `judge`, which is
// given the input, the cards and (for a scratch address book) a folder.
void ExportAndJudge(const char* judge, const char* missing, bool folder) {
  for (const Input& input : Inputs()) {
    ASSERT_FALSE(input.csv.empty()) << input.name;
    for (const char* version : {"3.0", "4.0"}) {
      SCOPED_TRACE(std::string(input.name) + " " + version);
      TempDir dir;
      dir.Write(input.name, input.csv);
      KxcvResult r = Kxcv(dir, {"--export-vcard=" + std::string(input.name), "--output=out.vcf",
                                std::string("--vcard-version=") + version});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
      std::vector<std::string> args = {input.name, "out.vcf", version};
      if (folder) {
        dir.MakeDir("scratch");
        args.back() = dir / "scratch";
      }
      std::string out;
      int status = Judge(dir.path(), judge, args, out);
      if (status == kSkipped) GTEST_SKIP() << "no " << missing;
      EXPECT_EQ(status, 0) << out;
    }
  }
}

TEST(ContactsClients, VobjectReadsEveryCardBackInBothVersions) {
  ExportAndJudge("vobject_judge.py", "python3-vobject", false);
}

TEST(ContactsClients, KhardListsNamesReadingsAndTelephones) { ExportAndJudge("khard_judge.py", "khard", true); }

// KXmadd.DAT -> .vcf -> KXmadd.K3 -> KXmadd.DAT, byte for byte, for each
// piece of the 200 real addresses' address data.
TEST(ContactsClients, AddressDataComesBackByteForByte) {
  TempDir dir;
  dir.Write("KXmadd.K3", Inputs()[0].csv);
  KxcvResult r = Kxcv(dir, {"--batch", "/M0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* piece : {"KXmadd.DAT", "KXmadd.001"}) {
    SCOPED_TRACE(piece);
    TempDir back;
    std::string data = dir.Read(piece);
    ASSERT_FALSE(data.empty());
    back.Write("BOOK.DAT", data);
    r = Kxcv(back, {"--export-vcard=BOOK.DAT"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(back.Exists("BOOK.vcf"));
    r = Kxcv(back, {"--import-vcard=BOOK.vcf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = Kxcv(back, {"--batch", "/M0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(back.Read("KXmadd.DAT") == data) << "the address data differs";
  }
}

// A second export of the same entries, one with a new telephone and one
// moved, gives each the UID it had: an importer updates, not duplicates.
TEST(ContactsClients, UidsStayFromOneExportToTheNext) {
  std::vector<Entry> entries = EdgeEntries();
  TempDir dir;
  dir.Write("a.K3", ProgramCsv(entries));
  entries[0][3] = "03-9999-9999";
  entries[1][5] = "大阪府大阪市";
  dir.Write("b.K3", ProgramCsv(entries));
  ASSERT_EQ(Kxcv(dir, {"--export-vcard=a.K3"}).exitCode, 0);
  ASSERT_EQ(Kxcv(dir, {"--export-vcard=b.K3"}).exitCode, 0);
  auto uids = [](const std::string& cards) {
    std::vector<std::string> found;
    for (size_t at = 0; (at = cards.find("\r\nUID:", at)) != std::string::npos; ++at)
      found.push_back(cards.substr(at + 6, cards.find("\r\n", at + 6) - at - 6));
    return found;
  };
  std::vector<std::string> a = uids(dir.Read("a.vcf"));
  EXPECT_EQ(a.size(), entries.size());
  EXPECT_EQ(a, uids(dir.Read("b.vcf")));
}

std::string QuotedPrintable(std::string_view bytes) {
  std::string out;
  char hex[4];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "=%02X", c);
    out += hex;
  }
  return out;
}

// What an old Japanese phone wrote: 2.1, Shift-JIS in quoted-printable
// with soft line breaks, a reading in SOUND;X-IRMC-N, three telephones, an
// e-mail address, a photo; a UTF-8 card beside it, and the file begins with
// a byte-order mark and ends without END:VCARD.
TEST(ContactsClients, OldPhonesExportComesInWithEveryLossSaid) {
  std::string name = QuotedPrintable(Utf8ToSjisText("山本;一郎"));
  std::string address = QuotedPrintable(Utf8ToSjisText(";;港区芝公園4-2-8;東京都;;105-0011;"));
  std::string file = "\xEF\xBB\xBF"
                     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                     "N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:" + name.substr(0, 15) + "=\r\n" +
                     name.substr(15) + "\r\n"
                     "SOUND;X-IRMC-N;CHARSET=SHIFT_JIS:" + Utf8ToSjisText("ﾔﾏﾓﾄ;ｲﾁﾛｳ;;;") + "\r\n"
                     "TEL;HOME;VOICE:03-1111-2222\r\nTEL;CELL:090-3333-4444\r\nTEL;WORK:03-5555-6666\r\n"
                     "EMAIL;INTERNET:ichiro@example.jp\r\n"
                     "ADR;HOME;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:" + address + "\r\n"
                     "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n /9j/4AAQSkZJRgABAQ\r\n\r\n"
                     "END:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                     QuotedPrintable("佐々木;花") + "\r\nNOTE;CHARSET=UTF-8:ピアノ\r\n";
  TempDir dir;
  dir.Write("phone.vcf", file);
  KxcvResult r = Kxcv(dir, {"--import-vcard=phone.vcf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err,
            "kxcv: phone.vcf:15: a card without END:VCARD\n"
            "kxcv: phone.vcf:8: a third telephone (TEL), not written: the program keeps a name, a reading, a "
            "postal code, two telephones, an address and a note\n"
            "kxcv: phone.vcf:9: an e-mail address (EMAIL), not written: the program keeps a name, a reading, a "
            "postal code, two telephones, an address and a note\n"
            "kxcv: phone.vcf:11: a photo (PHOTO), not written: the program keeps a name, a reading, a postal "
            "code, two telephones, an address and a note\n");
  EXPECT_EQ(EntriesToUtf8(ProgramCsvEntries(dir.Read("KXmadd.K3"))),
            (std::vector<Entry>{
                {"ﾔﾏﾓﾄ ｲﾁﾛｳ", "山本　一郎", "105-0011", "03-1111-2222", "090-3333-4444", "東京都港区芝公園4-2-8", ""},
                {"", "佐々木　花", "", "", "", "", "ピアノ"},
            }));
  // And on into the program's address data, read back as written.
  ASSERT_EQ(Kxcv(dir, {"--batch", "/M0"}).exitCode, 0);
  r = Kxcv(dir, {"--batch", "/FKXmadd.DAT", "/TBACK.K3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("BACK.K3"), dir.Read("KXmadd.K3"));
}

TEST(ContactsClients, RefusedImportsWriteNothing) {
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> options;
    int exitCode;
    std::string err;
  } cases[] = {
      {"empty", "", {}, 1, "kxcv: x.vcf: no cards (BEGIN:VCARD); nothing written\n"},
      {"no Shift-JIS form", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cafe ☃\r\nEND:VCARD\r\n", {}, 1,
       "kxcv: x.vcf:3: ☃ (U+2603) has no Shift-JIS form\n"
       "kxcv: x.vcf: 1 character has no Shift-JIS form; nothing written (--csv-replace writes 〓 instead)\n"},
      {"replaced", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cafe ☃\r\nEND:VCARD\r\n", {"--csv-replace"}, 0,
       "kxcv: x.vcf:3: ☃ (U+2603) has no Shift-JIS form, written as 〓\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("x.vcf", c.file);
    std::vector<std::string> args = {"--import-vcard=x.vcf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    KxcvResult r = Kxcv(dir, args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.Exists("KXmadd.K3"), c.exitCode == 0);
  }
}

TEST(ContactsClients, OptionsThatDoNotGoTogether) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--vcard-version=4.0"},
           {"--import-vcard=a.vcf", "--vcard-version=4.0"},
           {"--export-vcard=a.K3", "--import-vcard=a.vcf"},
           {"--export-vcard=a.K3", "--export-csv=a.K3"},
           {"--export-vcard=a.K3", "--csv-replace"},
           {"--import-vcard=a.vcf", "--csv-header"},
           {"--export-vcard=a.K3", "/M0"},
           {"--export-vcard=a.K3", "--vcard-version=2.1"},
           {"--export-vcard="},
       }) {
    TempDir dir;
    KxcvResult r = Kxcv(dir, args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(r.err.rfind("kxcv: ", 0), 0u) << r.err;
  }
}

}  // namespace
