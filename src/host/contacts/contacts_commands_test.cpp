#include "host/contacts/contacts_commands.h"

#include <gtest/gtest.h>

#include "pc98/charset.h"

namespace host {
namespace {

std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8).value(); }

// A line of the program's CSV from UTF-8 fields.
std::string ProgramLine(const std::vector<std::string>& utf8) {
  std::string line;
  for (size_t i = 0; i < utf8.size(); ++i) line += (i ? ",\"" : "\"") + Sjis(utf8[i]) + "\"";
  return line + "\r\n";
}

// Entries whose seven fields survive the way out and back in, in both
// versions: the program's CSV comes back byte for byte.
TEST(ContactsCommands, ExportedEntriesImportAsTheyWere) {
  std::string kanji48;
  for (int i = 0; i < 24; ++i) kanji48 += "漢";
  const std::vector<std::vector<std::string>> entries = {
      {"ﾔﾏﾀﾞ ﾀﾛｳ", "山田 太郎", "100-0001", "03-1234-5678", "090-0000-1111", "東京都千代田区千代田1-1", "社長"},
      {"ｽｽﾞｷ ﾊﾅｺ", "鈴木　花子", "", "", "011-222-3333", "", ""},
      {"ｶﾞｯｺｳ", "学校", "〒060-0000", "", "", "", ""},
      {"", "", "", "", "", "", "a;b,c\\d"},
      {"ﾊﾟﾋﾟﾌﾟｳﾞｧ", kanji48, "", "", "", kanji48, "x" + kanji48.substr(0, 69)},
      {"", "Smith John", "", "", "", "1 Main St", "①～③ ㈱ 髙"},
      {"", "", "", "", "", "", ""},
  };
  std::string program;
  for (const auto& e : entries) program += ProgramLine(e);
  for (VcardVersion v : {VcardVersion::V3, VcardVersion::V4}) {
    VcardExport out = ExportVcardText(program, "in.K3", 7, v, nullptr);
    EXPECT_TRUE(out.messages.empty());
    ImportResult back = ImportVcardText(out.text, "in.vcf", false);
    for (const std::string& m : back.messages) ADD_FAILURE() << m;
    ASSERT_FALSE(back.refused);
    EXPECT_EQ(back.entries, entries.size());
    // The 〒 goes: a card's postal code is the code alone. A second
    // telephone alone comes back as the first: a card's telephones have
    // no places.
    std::string want = program;
    want.replace(want.find(Sjis("〒")), 2, "");
    const std::string second = "\"\",\"011-222-3333\"", first = "\"011-222-3333\",\"\"";
    want.replace(want.find(second), second.size(), first);
    EXPECT_EQ(back.text, want);
  }
}

TEST(ContactsCommands, ImportReportsEveryLossWithItsLine) {
  std::string kanji;
  for (int i = 0; i < 30; ++i) kanji += "東";
  std::string file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + kanji + "\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\n" +
                     "EMAIL:a@b.jp\r\nNOTE:two\\nlines\r\nEND:VCARD\r\n";
  ImportResult r = ImportVcardText(file, "old.vcf", false);
  ASSERT_FALSE(r.refused);
  std::string dropped;
  for (int i = 0; i < 6; ++i) dropped += "東";
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            "old.vcf:6: a third telephone (TEL), not written: the program keeps a name, a reading, "
                            "a postal code, two telephones, an address and a note",
                            "old.vcf:7: an e-mail address (EMAIL), not written: the program keeps a name, a "
                            "reading, a postal code, two telephones, an address and a note",
                            "old.vcf:3: 60 bytes in Shift-JIS, cut to the 48 the program keeps; dropped: \"" +
                                dropped + "\"",
                            "old.vcf:8: a line break, which the program's CSV cannot hold, written as a space",
                        }));
  EXPECT_EQ(r.text, "\"\",\"" + Sjis(kanji.substr(0, 72)) + "\",\"\",\"1\",\"2\",\"\",\"two lines\"\r\n");
}

TEST(ContactsCommands, ImportRefusals) {
  const struct {
    const char* what;
    std::string file;
    bool replace;
    bool refused;
    std::string last;  // the last message
  } cases[] = {
      {"empty file", "", false, true, "x.vcf: no cards (BEGIN:VCARD); nothing written"},
      {"only a BOM", "\xEF\xBB\xBF", false, true, "x.vcf: no cards (BEGIN:VCARD); nothing written"},
      {"no Shift-JIS form", "BEGIN:VCARD\r\nFN:\xF0\x9F\x98\x80\r\nEND:VCARD\r\n", false, true,
       "x.vcf: 1 character has no Shift-JIS form; nothing written (--csv-replace writes 〓 instead)"},
      {"replaced", "BEGIN:VCARD\r\nFN:\xF0\x9F\x98\x80\r\nEND:VCARD\r\n", true, false,
       "x.vcf:2: \xF0\x9F\x98\x80 (U+1F600) has no Shift-JIS form, written as 〓"},
      {"bad bytes", "BEGIN:VCARD\r\nFN;CHARSET=UTF-8:\xFF\r\nEND:VCARD\r\n", false, true,
       "x.vcf: text that is no character of its charset; nothing written"},
      {"no END", "\xEF\xBB\xBF" "BEGIN:VCARD\r\nFN:a\r\n", false, false, "x.vcf:1: a card without END:VCARD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportResult r = ImportVcardText(c.file, "x.vcf", c.replace);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(r.text.empty(), c.refused);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages.back(), c.last);
  }
}

TEST(ContactsCommands, DefaultName) {
  EXPECT_EQ(DefaultVcardName("KXmadd.DAT"), "KXmadd.vcf");
  EXPECT_EQ(DefaultVcardName("dir/KXmadd.K3"), "dir/KXmadd.vcf");
  EXPECT_EQ(DefaultVcardName("book"), "book.vcf");
}

}  // namespace
}  // namespace host
