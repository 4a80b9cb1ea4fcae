#include "host/contacts/vcard_format.h"

#include <gtest/gtest.h>

#include <set>

namespace host {
namespace {

// The card's content lines, unfolded.
std::vector<std::string> Lines(const std::string& card) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = card.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string piece = card.substr(start, end - start);
    if (!piece.empty() && piece[0] == ' ') lines.back() += piece.substr(1);
    else lines.push_back(piece);
  }
  EXPECT_EQ(start, card.size()) << "the card does not end with CR LF";
  return lines;
}

const ContactEntry kFull = {"ﾔﾏﾀﾞ ﾀﾛｳ", "山田　太郎", "〒100-0001", "03-1234-5678", "090-1111-2222",
                            "東京都千代田区千代田1-1", "社長; 営業部, 本社\\"};

TEST(VcardFormat, SplitsNamesAtTheFirstSpace) {
  const struct {
    const char* name;
    const char* family;
    const char* given;
  } cases[] = {
      {"山田 太郎", "山田", "太郎"},   {"山田　太郎", "山田", "太郎"}, {"山田太郎", "山田太郎", ""},
      {"John Q Smith", "John", "Q Smith"}, {"鈴木　花子 様", "鈴木", "花子 様"}, {"", "", ""},
  };
  for (const auto& c : cases) {
    auto [family, given] = SplitName(c.name);
    EXPECT_EQ(family, c.family) << c.name;
    EXPECT_EQ(given, c.given) << c.name;
  }
}

TEST(VcardFormat, Version3CardHoldsEveryField) {
  std::vector<std::string> lines = Lines(FormatCard(kFull, VcardVersion::V3, "urn:uuid:x"));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "BEGIN:VCARD",
                       "VERSION:3.0",
                       "FN:山田　太郎",
                       "N:山田;太郎;;;",
                       "X-PHONETIC-LAST-NAME:ヤマダ",
                       "X-PHONETIC-FIRST-NAME:タロウ",
                       "SORT-STRING:ヤマダ タロウ",
                       "ADR;TYPE=HOME:;;東京都千代田区千代田1-1;;;100-0001;",
                       "LABEL;TYPE=HOME:東京都千代田区千代田1-1",
                       "TEL;TYPE=VOICE:03-1234-5678",
                       "TEL;TYPE=VOICE:090-1111-2222",
                       "NOTE:社長\\; 営業部\\, 本社\\\\",
                       "UID:urn:uuid:x",
                       "END:VCARD",
                   }));
}

TEST(VcardFormat, Version4PutsTheReadingAndLabelIntoParameters) {
  std::vector<std::string> lines = Lines(FormatCard(kFull, VcardVersion::V4, "urn:uuid:x"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "VERSION:4.0");
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("N;SORT-AS=\"ヤマダ,タロウ\":山田;太郎;;;"));
  EXPECT_TRUE(has("ADR;TYPE=home;LABEL=\"東京都千代田区千代田1-1\":;;東京都千代田区千代田1-1;;;100-0001;"));
  EXPECT_TRUE(has("TEL;TYPE=voice:03-1234-5678"));
  EXPECT_FALSE(has("SORT-STRING:ヤマダ タロウ"));
  EXPECT_TRUE(has("X-PHONETIC-LAST-NAME:ヤマダ"));
}

TEST(VcardFormat, EmptyFieldsAreLeftOut) {
  ContactEntry e;
  e[kName] = "佐藤";
  e[kTel2] = "011-222-3333";
  std::vector<std::string> lines = Lines(FormatCard(e, VcardVersion::V3, "urn:uuid:x"));
  EXPECT_EQ(lines, (std::vector<std::string>{"BEGIN:VCARD", "VERSION:3.0", "FN:佐藤", "N:佐藤;;;;",
                                             "TEL;TYPE=VOICE:011-222-3333", "UID:urn:uuid:x", "END:VCARD"}));
  e = {};
  e[kPost] = "060-0000";
  lines = Lines(FormatCard(e, VcardVersion::V3, "u"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ADR;TYPE=HOME:;;;;;060-0000;"), lines.end());
}

TEST(VcardFormat, UidFollowsNameReadingAndOccurrence) {
  ContactEntry a = kFull;
  ContactEntry moved = kFull;
  moved[kAddr] = "大阪府";
  moved[kTel1] = "";
  ContactEntry other = kFull;
  other[kName] = "山田　次郎";
  std::set<std::string> uids = {EntryUid(a, 0), EntryUid(a, 1), EntryUid(other, 0)};
  EXPECT_EQ(uids.size(), 3u);
  EXPECT_EQ(EntryUid(a, 0), EntryUid(moved, 0));
  EXPECT_EQ(EntryUid(a, 0).substr(0, 9), "urn:uuid:");
  EXPECT_EQ(EntryUid(a, 0).size(), 9u + 36u);
  EXPECT_EQ(EntryUid(a, 0)[9 + 14], '8');
}

}  // namespace
}  // namespace host
