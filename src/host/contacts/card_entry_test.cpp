#include "host/contacts/card_entry.h"

#include <gtest/gtest.h>

namespace host {
namespace {

CardEntry FromText(const std::string& properties) {
  VcardFile f = ParseVcards("BEGIN:VCARD\r\n" + properties + "END:VCARD\r\n");
  EXPECT_EQ(f.cards.size(), 1u);
  return f.cards.empty() ? CardEntry{} : EntryFromCard(f.cards[0]);
}

TEST(CardEntry, FieldsFromTheirProperties) {
  const struct {
    const char* what;
    std::string card;
    ContactEntry entry;
  } cases[] = {
      {"3.0 as exported",
       "VERSION:3.0\r\nFN:山田　太郎\r\nN:山田;太郎;;;\r\nX-PHONETIC-LAST-NAME:ヤマダ\r\n"
       "X-PHONETIC-FIRST-NAME:タロウ\r\nSORT-STRING:ヤマダ タロウ\r\nADR;TYPE=HOME:;;東京都千代田区;;;100-0001;\r\n"
       "LABEL:東京都千代田区\r\nTEL:03-1\r\nTEL:090-2\r\nNOTE:a\\, b\\; c\\n\r\nUID:x\r\n",
       {"ﾔﾏﾀﾞ ﾀﾛｳ", "山田　太郎", "100-0001", "03-1", "090-2", "東京都千代田区", "a, b; c\n"}},
      {"4.0 reading in SORT-AS", "VERSION:4.0\r\nFN:山田\r\nN;SORT-AS=\"やまだ,はなこ\":山田;;;;\r\n",
       {"ﾔﾏﾀﾞ ﾊﾅｺ", "山田", "", "", "", "", ""}},
      {"phonetic halves only", "FN:A\r\nX-PHONETIC-FIRST-NAME:タロウ\r\n", {"ﾀﾛｳ", "A", "", "", "", "", ""}},
      {"2.1 reading and N without FN", "VERSION:2.1\r\nN:鈴木;花子\r\nSOUND;X-IRMC-N:ｽｽﾞｷ;ﾊﾅｺ;;;\r\n",
       {"ｽｽﾞｷ ﾊﾅｺ", "鈴木　花子", "", "", "", "", ""}},
      {"Latin N", "N:Smith;John;;;\r\n", {"", "Smith John", "", "", "", "", ""}},
      {"address in parts", "ADR:;ビル3F;丸の内1-1;千代田区;東京都;100-0005;\r\n",
       {"", "", "100-0005", "", "", "東京都千代田区丸の内1-1ビル3F", ""}},
      {"a label alone", "LABEL:大阪府大阪市\r\n", {"", "", "", "", "", "大阪府大阪市", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardEntry r = FromText(c.card);
    EXPECT_EQ(r.entry, c.entry);
    for (const VcardProblem& loss : r.losses) ADD_FAILURE() << loss.line << ": " << loss.text;
  }
}

TEST(CardEntry, WhatHasNoFieldIsToldWithItsLine) {
  CardEntry r = FromText(
      "VERSION:3.0\r\nFN:a\r\nTEL:1\r\nTEL:2\r\nTEL;TYPE=CELL:3\r\nEMAIL:a@example.com\r\n"
      "ADR:;;x;;;;\r\nADR:;;y;;;;Japan\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n NOTE\r\nX-EMPTY:\r\n");
  EXPECT_EQ(r.entry[kTel1], "1");
  EXPECT_EQ(r.entry[kTel2], "2");
  EXPECT_EQ(r.entry[kAddr], "x");
  ASSERT_EQ(r.losses.size(), 4u);
  const struct {
    int line;
    const char* starts;
  } want[] = {{6, "a third telephone (TEL)"}, {7, "an e-mail address (EMAIL)"}, {9, "a second address (ADR)"},
              {10, "a photo (PHOTO)"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.losses[i].line, want[i].line);
    EXPECT_EQ(r.losses[i].text.rfind(want[i].starts, 0), 0u) << r.losses[i].text;
  }
  EXPECT_EQ(r.lines[kTel2], 5);
  EXPECT_EQ(r.lines[kAddr], 8);
}

TEST(CardEntry, CountryOfTheAddressIsTold) {
  CardEntry r = FromText("ADR:;;1 Main St;Springfield;IL;62701;USA\r\n");
  EXPECT_EQ(r.entry[kAddr], "IL Springfield 1 Main St");
  EXPECT_EQ(r.entry[kPost], "62701");
  ASSERT_EQ(r.losses.size(), 1u);
  EXPECT_EQ(r.losses[0].text, "the country \"USA\" is not written");
  // A message is one line: a line break in the value is shown escaped.
  r = FromText("ADR:;;x;;;;a\\, b\\n\r\n");
  ASSERT_EQ(r.losses.size(), 1u);
  EXPECT_EQ(r.losses[0].text, "the country \"a, b\\n\" is not written");
}

}  // namespace
}  // namespace host
