#include "convert/csv.h"

#include <cstring>

#include "convert/convert_test_support.h"

namespace {

using CsvTest = ConvertTest;

constexpr FieldCode N = kNullField;

struct ReadCase {
  EditSequence sequence;
  std::string line;
  int result;
  std::vector<std::string> fields;  // unpadded; padded to 48 when checked
};

TEST_F(CsvTest, ReadsLinesThroughTheSequence) {
  const std::string sixty = "\x82\xA0" + std::string(46, 'k') + "\x82\xA2" + std::string(10, 'z');
  ReadCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"", 0, {"a", "b", "c", "d", "e", "f", "g"}},
      {{1, N, N, N, N, N, N}, "a", -1, {}},
      {{1, N, N, N, N, N, N}, "", -1, {}},
      {{1, 2, 3, N, N, N, N}, "\"a\",,\"c\"", 0, {"a", "", "c"}},
      {{1, N, N, N, N, N, N}, ",\"b\"", 0, {"b"}},
      {{1, 2, N, N, N, N, N}, ",,\"c\"", 0, {"", "c"}},
      {{1, 2, N, N, N, N, N}, "\"a\",", -1, {}},
      {{1, N, N, N, N, N, N}, "\"a\",\"b\",\"c\",\"d\"", 0, {"a"}},
      {{1, 2, N, N, N, N, N}, " \"a\" , \t\"b\" ", 0, {"a", "b"}},
      {{1, 2, N, N, N, N, N}, "\"a\"\"b\"", 0, {"a", "b"}},   // no quote inside a field
      {{1, 2, N, N, N, N, N}, "\"a\" \"b\"", 0, {"a", "b"}},  // blanks only: still two fields
      {{1, 2, N, N, N, N, N}, "\"a\"x\"b\"", -1, {}},
      {{1, N, N, N, N, N, N}, "\"a\"x\"b\"", 0, {"a"}},        // the second is not needed
      {{1, 2, N, N, N, N, N}, "\"x, y \t z\",\"open", 0, {"x, y \t z", "open"}},
      {{1, N, N, N, N, N, N}, "\"" + sixty + "\"", 0, {sixty.substr(0, 48)}},  // splits the character
      {{N, N, N, N, N, N, 3}, "\"p\",\"q\"", 0, {"", "", "p"}},
      {{N, N, N, N, N, N, N}, "\"a\",\"b\"", 0, {}},
      {{2, 2, 1, N, N, N, N}, "\"n1\",\"n2\",\"r\"", 0, {"r", "n2"}},
      // Fields near the end of the line buffer: the slot's 48 bytes would
      // reach past it, so they are taken as they are.
      {{1, 2, N, N, N, N, N}, "\"" + std::string(960, 'x') + "\",\"tail\"", 0, {std::string(48, 'x'), "tail"}},
      {{1, 2, N, N, N, N, N}, "\"" + std::string(990, 'x') + "\",\"" + std::string(25, 'e') + "\"", 0,
       {std::string(48, 'x'), std::string(25, 'e')}},
  };
  for (const ReadCase& c : cases) {
    SetUp();
    App.Sequence = c.sequence;
    Input(c.line + "\r\n");
    SetFields({"old"});
    EXPECT_EQ(ReadCsvEntry(), c.result) << c.line;
    if (c.result == 0) {
      std::vector<std::string> want;
      for (size_t i = 0; i < 7; ++i) want.push_back(Padded(i < c.fields.size() ? c.fields[i] : ""));
      EXPECT_EQ(Fields(), want) << c.line;
    }
    EXPECT_EQ(ReadCsvEntry(), 1);
    TearDown();
  }
}

// A field left open runs to the end of its own line, though a longer
// line read before left quotes in the buffer past it.
TEST_F(CsvTest, OpenFieldEndsWithItsLine) {
  App.Sequence = {1, 2, N, N, N, N, N};
  Input("\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"\r\n\"a\",\"op\r\n");
  ASSERT_EQ(ReadCsvEntry(), 0);
  ASSERT_EQ(ReadCsvEntry(), 0);
  EXPECT_EQ(Fields()[1], Padded("op"));
}

TEST_F(CsvTest, FormErrorKeepsWhatWasFilled) {
  App.Sequence = {1, 2, 3, N, N, N, N};
  Input("\"a\",\"b\",c\r\n");
  EXPECT_EQ(ReadCsvEntry(), -1);
  EXPECT_EQ(Fields()[0], Padded("a"));
  EXPECT_EQ(Fields()[1], Padded("b"));
  EXPECT_EQ(Fields()[2], Padded(""));  // as step 3 filled it
}

struct WriteCase {
  EditSequence sequence;
  std::vector<std::string> record;
  std::string line;
};

TEST_F(CsvTest, WritesColumnsUpToTheColumnCount) {
  WriteCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, {"r", "n", "p", "t", "u", "a", "o"}, "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\""},
      {{3, N, 1, N, N, N, N}, {"r", "", "p"}, "\"p\",\"\",\"r\""},
      {{2, N, N, N, N, N, N}, {"r", "n"}, "\"n\""},
      {{N, N, N, N, N, N, 3}, {"r", "n", "p"}, "\"\",\"\",\"\",\"\",\"\",\"\",\"p\""},
      {{N, N, N, N, N, N, N}, {"r"}, "\"\",\"\",\"\",\"\",\"\",\"\",\"\""},
      {{2, 2, 1, N, N, N, N}, {"r", "n"}, "\"n\",\"n\",\"r\""},
      {{1, N, N, N, N, N, N}, {"say \"hi\""}, "\"say \"hi\"\""},  // unchanged, no escaping
  };
  for (const WriteCase& c : cases) {
    SetUp();
    App.Sequence = c.sequence;
    App.ColumnCount = static_cast<int16_t>(ColumnCount(c.sequence));
    SetFields(c.record);
    OpenOutputFile();
    EXPECT_EQ(WriteCsvEntry(), 0);
    EXPECT_EQ(CsvLine.length, 0u);
    EXPECT_EQ(CommittedOutput(), c.line + "\r\n");
    TearDown();
  }
}

// Fields of every length, each with stale bytes after its terminator
// that never reach the line.
TEST_F(CsvTest, WritesFieldsOfEveryLength) {
  for (size_t n = 0; n <= kFieldBytes; ++n) {
    SetUp();
    App.Sequence = kStartSequence;
    App.ColumnCount = kFieldCount;
    std::string line;
    for (size_t f = 0; f < kFieldCount; ++f) {
      auto& slot = App.Record.fields[f];
      size_t length = (n + f * 7) % (kFieldBytes + 1);
      char c = static_cast<char>('a' + f);
      slot.fill('Z');
      std::memset(slot.data(), c, length);
      slot[length] = '\0';
      line += std::string(f > 0 ? "," : "") + "\"" + std::string(length, c) + "\"";
    }
    OpenOutputFile();
    EXPECT_EQ(WriteCsvEntry(), 0);
    EXPECT_EQ(CommittedOutput(), line + "\r\n") << n;
    TearDown();
  }
}

// A line already near the limit takes the record's fields as AddCsvField
// takes them, up to the first that would pass the limit.
TEST_F(CsvTest, RecordFieldsKeepTheLineLimit) {
  App.Sequence = kStartSequence;
  App.ColumnCount = kFieldCount;
  SetFields({std::string(48, 'r'), std::string(48, 'n'), "p", std::string(47, 't'), "", "a", "o"});
  for (size_t used : {850, 930, 960, 975, 977, 990, 1000, 1021}) {
    ClearCsvLine();
    ASSERT_EQ(AddCsvField(std::string(used - 2, 'u')), 0);
    for (auto& field : App.Record.fields)
      if (AddCsvField(field.data()) != 0) break;
    std::string want(CsvLine.text.data(), CsvLine.length);
    ClearCsvLine();
    ASSERT_EQ(AddCsvField(std::string(used - 2, 'u')), 0);
    EXPECT_EQ(WriteCsvEntry(), -1);  // refused, or nothing open on channel 2
    EXPECT_EQ(std::string(CsvLine.text.data(), CsvLine.length), want) << used;
  }
}

TEST_F(CsvTest, FieldWithAQuoteReadsBackAsMoreFields) {
  App.Sequence = {1, 2, N, N, N, N, N};
  App.ColumnCount = 1;
  SetFields({"a\",\"b"});
  OpenOutputFile();
  ASSERT_EQ(WriteCsvEntry(), 0);
  Write("IN.TXT", CommittedOutput());
  ASSERT_EQ(OpenChannel("A:\\IN.TXT", kReadKind, 1), kOpened);
  ASSERT_EQ(ReadCsvEntry(), 0);
  EXPECT_EQ(Fields()[0], Padded("a"));
  EXPECT_EQ(Fields()[1], Padded("b"));
}

TEST_F(CsvTest, LineLimitAndFailedWrites) {
  EXPECT_EQ(AddCsvField(std::string(500, 'a')), 0);
  EXPECT_EQ(AddCsvField(std::string(500, 'b')), 0);
  size_t before = CsvLine.length;  // 1000 characters of text and 5 quotes and a comma
  EXPECT_EQ(AddCsvField(std::string(20, 'c')), -1);
  EXPECT_EQ(CsvLine.length, before);
  EXPECT_EQ(AddCsvField(std::string(18, 'c')), 0);  // 1006 + 18: just within 1024
  EXPECT_EQ(FlushCsvLine(2), -1);  // nothing open on channel 2
  EXPECT_EQ(CsvLine.length, before + 21);
  ResetChannels();
  EXPECT_EQ(CsvLine.length, 0u);
}

}  // namespace
