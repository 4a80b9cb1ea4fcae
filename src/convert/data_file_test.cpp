#include "convert/data_file.h"

#include "convert/convert_test_support.h"

namespace {

using DataFileTest = ConvertTest;

const std::string kSep = std::string(kSeparatorLine) + "\r\n";

// Builds one entry as the writer leaves it for padded fields: the separator, then each field
// filled to 48 bytes plus CR LF, so 50 bytes a line. A field must not exceed 48 bytes, or the
// unsigned subtraction in Padded wraps.
std::string Entry(const std::vector<std::string>& fields) {
  std::string e = kSep;
  for (const std::string& f : fields) e += Padded(f) + "\r\n";
  return e;
}

// The empty fifth field is 48 spaces in the file and must read back as an empty text without
// shifting the fields after it.
const std::vector<std::string> kFirst = {"\xB1\xB2", "\x8E\x52\x93\x63", "123-4567", "03-1234-5678", "", "addr", "note"};
const std::vector<std::string> kSecond = {"r2", "n2", "p2", "t2", "u2", "a2", "o2"};

TEST_F(DataFileTest, ReadsEntriesUntilTheEndLine) {
  // The entry after the end line must stay unread: the third call returns 1 before any field is
  // stored.
  Input(Entry(kFirst) + Entry(kSecond) + "ADDRES_DAT_END:\r\n" + Entry(kFirst));
  EXPECT_EQ(ReadDataEntry(), 0);
  EXPECT_EQ(Fields(), kFirst);
  EXPECT_EQ(ReadDataEntry(), 0);
  EXPECT_EQ(Fields(), kSecond);
  EXPECT_EQ(ReadDataEntry(), 1);
  EXPECT_EQ(Fields(), kSecond);  // the end keeps the last entry
}

TEST_F(DataFileTest, EndsOfTheEntries) {
  struct Case {
    std::string file;
    // One expected result per call. Where substr drops the second entry's own separator, the
    // altered end line takes its place, so a leading space or lower case makes it a plain
    // separator and the entry still reads.
    std::vector<int> results;
  } cases[] = {
      {"ADDRES_DAT_END:\r\n", {1}},
      {"", {1}},
      {Entry(kFirst) + Entry(kSecond), {0, 0, 1}},                 // no end line
      {Entry(kFirst) + "ADDRES_DAT_END: and more\r\n" + Entry(kFirst), {0, 1}},
      {Entry(kFirst) + " ADDRES_DAT_END:\r\n" + Entry(kFirst).substr(kSep.size()), {0, 0, 1}},
      {Entry(kFirst) + "addres_dat_end:\r\n" + Entry(kFirst).substr(kSep.size()), {0, 0, 1}},
      {"ADDRES_DAT_END:", {1}},
  };
  for (const Case& c : cases) {
    SetUp();
    Input(c.file);
    std::vector<int> got;
    for (size_t i = 0; i < c.results.size(); ++i) got.push_back(ReadDataEntry());
    EXPECT_EQ(got, c.results) << c.file;
    TearDown();
  }
}

TEST_F(DataFileTest, FileCutInsideAnEntryFails) {
  SetFields(kSecond);
  // The separator and four field lines of 50 bytes each, so the read of the fifth field fails.
  std::string cut = Entry(kFirst).substr(0, kSep.size() + 4 * 50);
  Input(cut);
  EXPECT_EQ(ReadDataEntry(), -1);
  std::vector<std::string> want(kFirst.begin(), kFirst.begin() + 4);
  want.insert(want.end(), kSecond.begin() + 4, kSecond.end());
  EXPECT_EQ(Fields(), want);  // the fields read so far are new, the rest old
}

// The line the last entry began on, for the user told where a file ends
// inside one.
TEST_F(DataFileTest, KnowsTheLineOfTheEntryItReads) {
  Input(Entry(kFirst) + Entry(kSecond).substr(0, kSep.size() + 3 * 50));
  EXPECT_EQ(ReadDataEntry(), 0);
  EXPECT_EQ(EntryLine, 1);
  EXPECT_EQ(ReadDataEntry(), -1);
  EXPECT_EQ(EntryLine, 9);
}

TEST_F(DataFileTest, LinesAreCountedNotRecognised) {
  // An empty line before an entry is its separator; the real separator
  // then becomes field 1 and everything shifts by a line.
  Input("\r\n" + Entry(kFirst));
  EXPECT_EQ(ReadDataEntry(), 0);
  std::vector<std::string> want = {std::string(kSeparatorLine)};
  want.insert(want.end(), kFirst.begin(), kFirst.end() - 1);
  EXPECT_EQ(Fields(), want);
  // The last field line is read as a separator with no fields after it.
  EXPECT_EQ(ReadDataEntry(), -1);
}

TEST_F(DataFileTest, FieldLinesAreTrimmedAndCut) {
  std::string garbage = std::string("\x01\xFF\x80", 3) + "\x82";
  // The 40 x's, ten spaces and "tail" are cut to 48 bytes first, leaving eight spaces that are
  // then trimmed. The lone \x1A is expected to give no seventh field line, hence the -1 below.
  Input(kSep + Padded("") + "\r\n" + "tab\t\r\n" + "  lead  \r\r\n" + std::string(60, 'L') + "\r\n" +
        std::string(40, 'x') + std::string(10, ' ') + "tail\r\n" + garbage + "\r\n" + "\x1A");
  EXPECT_EQ(ReadDataEntry(), -1);
  std::vector<std::string> want = {"", "tab\t", "  lead", std::string(48, 'L'), std::string(40, 'x'), garbage};
  std::vector<std::string> got = Fields();
  got.resize(6);
  EXPECT_EQ(got, want);
}

// Every length of text before the padding, with spaces, CRs and a lone
// LF-less CR mixed into its end, and a longer line cut at 48 first.
TEST_F(DataFileTest, TrimsFieldsOfEveryLength) {
  // Lines under 48 bytes and lines of 48 or more are measured by different code, and n from 0 to
  // 48 takes both ways. With n = 40 the third line is 40 bytes of text, 8 spaces and the tail: cut
  // at 48, then trimmed to 40.
  for (size_t n = 0; n <= 48; ++n) {
    std::string text(n, 'x');
    if (n > 0) text.back() = '\x82';  // a lead byte ends it: kept
    std::vector<std::string> lines = {
        Padded(text),                                   // padded to 48
        text + " \r  \r",                               // a mix of the three
        text + std::string(n < 48 ? 48 - n : 0, ' ') + "tail past 48",
        text + "\t",                                    // a tab is text
        " " + text,
        text,
        text + " ",
    };
    std::string input = kSep;
    for (const std::string& l : lines) input += l + "\r\n";
    Input(input);
    ASSERT_EQ(ReadDataEntry(), 0) << n;
    // At n = 48 the added tab is byte 49 and is cut off; on the next line the leading space pushes
    // out the last byte of the text instead.
    std::string tab = (text + "\t").substr(0, 48);
    std::string lead = (" " + text).substr(0, 48);
    while (!lead.empty() && lead.back() == ' ') lead.pop_back();
    std::vector<std::string> want = {text, text, text, tab, lead, text, text};
    EXPECT_EQ(Fields(), want) << n;
    // The state is not reset between rounds here, so channel 1 is closed before the next Input
    // opens it.
    CloseChannel(kCommit, 1);
  }
}

// Entries in place and entries read line by line give the same fields:
// enough of them that lines lie across the ends of the file's buffer,
// some with line ends that only the line-by-line reading takes.
TEST_F(DataFileTest, EntriesAcrossTheBufferEndsReadAsAnyOther) {
  std::string input;
  std::vector<std::vector<std::string>> entries;
  for (int i = 0; i < 300; ++i) {
    std::vector<std::string> fields;
    input += kSep;
    for (int f = 0; f < kFieldCount; ++f) {
      // The modulo keeps lengths within 0 to 48, and neighbouring fields get different letters, so
      // a line lost or read twice shows up in the comparison.
      std::string text(static_cast<size_t>((i * 7 + f * 13) % 49), static_cast<char>('a' + (i + f) % 26));
      fields.push_back(text);
      const char* ends[] = {"\r\n", "\r\n", "\n", "\r\r\n"};
      input += (i % 3 == 0 ? text : Padded(text)) + ends[(i + f) % 4];
    }
    entries.push_back(fields);
  }
  // Guards the premise of the test: with fewer or shorter entries the input might no longer cross
  // the buffer's ends.
  ASSERT_GT(input.size(), 3u * 32 * 1024);
  Input(input + "ADDRES_DAT_END:\r\n");
  for (const std::vector<std::string>& want : entries) {
    ASSERT_EQ(ReadDataEntry(), 0);
    ASSERT_EQ(Fields(), want);
  }
  EXPECT_EQ(ReadDataEntry(), 1);
}

TEST_F(DataFileTest, TrimTrailing) {
  struct Case {
    std::string in, out;
  } cases[] = {{"a  ", "a"}, {"a\r\n \r", "a"}, {"   ", ""}, {"", ""}, {" a\t", " a\t"}, {"a b", "a b"}};
  for (const Case& c : cases) {
    std::string text = c.in;
    TrimTrailing(text.data());
    // TrimTrailing only writes a terminator and the string keeps its old size, so the comparison
    // goes through c_str().
    EXPECT_EQ(std::string(text.c_str()), c.out) << c.in;
  }
}

TEST_F(DataFileTest, TrimmedLength) {
  struct Case {
    std::string in;
    // The length is passed apart from the text and may end before it. For "a" and 40 spaces with
    // length 20, the steps of eight give 12, then 4, and the byte loop ends at 1. A line feed
    // among the spaces stops the steps of eight, and the byte loop does the rest.
    size_t length, out;
  } cases[] = {{"a  ", 3, 1},
               {"a" + std::string(40, ' '), 41, 1},
               {"a" + std::string(40, ' '), 20, 1},
               {"ab" + std::string(16, ' '), 1, 1},
               {"a \r" + std::string(8, ' ') + "\n" + std::string(9, ' '), 21, 1},
               {"a\t" + std::string(16, ' '), 18, 2},
               {std::string(24, ' '), 24, 0},
               {"a b" + std::string(7, ' ') + "c", 11, 11},
               {"", 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TrimmedLength(c.in.data(), c.length), c.out) << c.in;
}

TEST_F(DataFileTest, FieldEndsAtANulAndNotAtTheLineEnd) {
  Input(kSep + "ab" + std::string(1, '\0') + "cd\r\n" + std::string(1, '\0') + "x\r\n" + std::string("p \0 q\r\n", 7) +
        Padded("last") + "\r\n" + "e\r\n" + "f\r\n" + "g\r\n" + "ADDRES_DAT_END:\r\n");
  EXPECT_EQ(ReadDataEntry(), 0);
  // The third field is "p" and not "p ": the line has to end at its NUL before the trailing space
  // is trimmed.
  std::vector<std::string> want = {"ab", "", "p", "last", "e", "f", "g"};
  EXPECT_EQ(Fields(), want);
  EXPECT_EQ(ReadDataEntry(), 1);
}

TEST_F(DataFileTest, EndLineIsKnownByItsStart) {
  // Cut short by a NUL, it is a separator like any other line.
  std::string cut = std::string("ADDRES_DAT_END\0:\r\n", 18) + Entry(kSecond).substr(kSep.size());
  Input(Entry(kFirst) + cut + "ADDRES_DAT_END:and more\r\n" + Entry(kFirst));
  EXPECT_EQ(ReadDataEntry(), 0);
  EXPECT_EQ(ReadDataEntry(), 0);
  EXPECT_EQ(Fields(), kSecond);
  EXPECT_EQ(ReadDataEntry(), 1);
  EXPECT_EQ(Fields(), kSecond);
}

TEST_F(DataFileTest, WritesEightLinesAndCountsTheEntry) {
  OpenOutputFile();
  std::vector<std::string> padded;
  // WriteDataEntry does not pad: it writes each field up to its terminator, so the record must
  // hold the 48-byte form already.
  for (const std::string& f : kFirst) padded.push_back(Padded(f));
  SetFields(padded);
  PieceCount = 5;
  EXPECT_EQ(WriteDataEntry(), 0);
  EXPECT_EQ(PieceCount, 6);
  EXPECT_EQ(CommittedOutput(), Entry(kFirst));
  EXPECT_EQ(WriteDataEntry(), -1);  // channel 2 is closed now
  // The count goes up only after a successful write, so the failed one leaves it at 6.
  EXPECT_EQ(PieceCount, 6);
}

TEST(NumberedName, ExtensionBecomesThreeDigits) {
  struct Case {
    const char* name;
    int piece;
    const char* numbered;
  } cases[] = {
      {"A:\\OUT", 3, "A:\\OUT.003"},      {"A:\\X.K3", 10, "A:\\X.010"},
      {"KXmadd.DAT", 1, "KXmadd.001"},    {"KXmadd.001", 42, "KXmadd.042"},
      {"A:\\D.X\\LONGNAME", 999, "A:\\D.999"}, {"X.", 7, "X.007"},
  };
  for (const Case& c : cases) {
    NameSlot slot;
    SetText(slot, c.name);
    NumberedName(slot, c.piece);
    EXPECT_EQ(Text(slot), c.numbered) << c.name;
  }
  NameSlot full;
  SetText(full, std::string(44, 'n') + ".K3");  // 47 characters: one too many for .001
  NumberedName(full, 1);
  EXPECT_EQ(Text(full), "");
  // 43 characters and ".001" make 47, which with the terminator just fills the slot.
  SetText(full, std::string(43, 'n') + ".K3");
  NumberedName(full, 1);
  EXPECT_EQ(Text(full), std::string(43, 'n') + ".001");
}

// 0 stands for no number, so "X.000" gives the same result as a name without one. Exactly three
// digits must follow the last dot: "X.0012" has four, and in "A:\\D.123\\OUT" the rest of the path
// follows them.
TEST(PieceNumber, ThreeDigitsAfterTheLastDot) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {
      {"A:\\KXmadd.002", 2}, {"KXmadd.999", 999}, {"X.000", 0},     {"A:\\KXmadd.DAT", 0},
      {"X.01", 0},           {"X.0012", 0},       {"X.1a2", 0},     {"A:\\D.123\\OUT", 0},
      {"OUT", 0},            {"A:\\D.1\\X.042", 42},
  };
  for (const Case& c : cases) EXPECT_EQ(PieceNumber(c.name), c.number) << c.name;
}

}  // namespace
