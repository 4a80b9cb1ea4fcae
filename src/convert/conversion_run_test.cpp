#include "convert/conversion_run.h"

#include "convert/convert_test_support.h"
#include "convert/data_file.h"

namespace {

class ConversionRunTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    SetText(App.InputNames[kCsvToData], "A:\\X.K3");
    SetText(App.OutputNames[kCsvToData], "A:\\X.DAT");
    SetText(App.InputNames[kDataToCsv], "A:\\X.DAT");
    SetText(App.OutputNames[kDataToCsv], "A:\\X.K3");
  }
  static bool AllFree() {
    for (int slot = 1; slot <= kChannelCount; ++slot)
      if (Channel(slot).stream != -1) return false;
    return true;
  }
  int Convert() {
    if (OpenInput() != 0 || OpenOutput() != 0) return -1;
    return RunConversion();
  }
};

TEST_F(ConversionRunTest, PreviewReadsTheFirstEntryOnly) {
  App.Mode = kCsvToData;
  Write("X.K3", "\"r1\",\"n1\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n\"r2\"\r\n");
  EXPECT_EQ(LoadPreview(), 0);
  EXPECT_EQ(Fields()[0], Padded("r1"));
  EXPECT_TRUE(AllFree());

  Write("X.K3", "bad\r\n");
  EXPECT_EQ(LoadPreview(), 0);  // a form error is not looked at
  EXPECT_EQ(Fields()[1], Padded(""));
  EXPECT_TRUE(AllFree());

  SetFields({"kept"});
  std::filesystem::remove(HostPath("X.K3"));
  EXPECT_EQ(LoadPreview(), -1);
  EXPECT_EQ(Fields()[0], "kept");
  Write("X.K3", "");
  EXPECT_EQ(LoadPreview(), -1);
  EXPECT_TRUE(AllFree());
}

TEST_F(ConversionRunTest, ColumnCountFollowsTheSequenceOfTheMoment) {
  App.Mode = kDataToCsv;
  Write("X.DAT", ";\r\nr\r\nn\r\np\r\nt\r\nu\r\na\r\no\r\nADDRES_DAT_END:\r\n");
  EXPECT_EQ(LoadPreview(), 0);
  EXPECT_EQ(App.ColumnCount, 7);
  App.Sequence = {1, 2, kNullField, kNullField, kNullField, kNullField, kNullField};
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(App.ColumnCount, 2);
  EXPECT_EQ(Read("X.K3"), "\"r\",\"n\"\r\n");
  EXPECT_TRUE(AllFree());
}

// CSV lines first to first + count - 1, each entry's reading its number,
// and the piece of address data those entries make.
std::string CsvLines(int first, int count) {
  std::string csv;
  for (int i = first; i < first + count; ++i)
    csv += "\"r" + std::to_string(i) + "\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n";
  return csv;
}
std::string DataPiece(int first, int count) {
  std::string data;
  for (int i = first; i < first + count; ++i) {
    data += std::string(kSeparatorLine) + "\r\n" + Padded("r" + std::to_string(i)) + "\r\n";
    for (const char* f : {"n", "p", "t", "u", "a", "o"}) data += Padded(f) + "\r\n";
  }
  return data + std::string(kEndLine) + "\r\n";
}

// A split run leaves the output slot naming its last piece; the next run
// writes its first piece under that name and numbers the pieces after it
// on from there, so that none of them replaces another of the same run.
TEST_F(ConversionRunTest, SplitRunRenamesTheOutputSlot) {
  struct Case {
    int firstRun;
    std::vector<std::string> firstPieces;  // of the first run, by number
    std::vector<std::string> secondPieces;
  } cases[] = {
      {161, {"X.DAT", "X.001"}, {"X.001", "X.002", "X.003"}},
      {321, {"X.DAT", "X.001", "X.002"}, {"X.002", "X.003", "X.004"}},
  };
  for (const Case& c : cases) {
    SetUp();
    App.Mode = kCsvToData;
    Write("X.K3", CsvLines(0, c.firstRun));
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(Text(App.OutputNames[kCsvToData]), "A:\\" + c.firstPieces.back());
    EXPECT_EQ(PieceCount, c.firstRun % 160);
    std::string lastOfFirst = Read(c.firstPieces.back());
    EXPECT_EQ(lastOfFirst, DataPiece(c.firstRun / 160 * 160, c.firstRun % 160));

    Write("X.K3", CsvLines(1000, 321));
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(Text(App.OutputNames[kCsvToData]), "A:\\" + c.secondPieces.back());
    for (size_t n = 0; n < c.secondPieces.size(); ++n)
      EXPECT_EQ(Read(c.secondPieces[n]), DataPiece(1000 + 160 * static_cast<int>(n), n < 2 ? 160 : 1))
          << c.firstRun << " " << c.secondPieces[n];
    // The pieces of the first run before its last stay as they were, and
    // the backup holds the file the second run's first piece replaced.
    for (size_t n = 0; n + 1 < c.firstPieces.size(); ++n)
      EXPECT_EQ(Read(c.firstPieces[n]), DataPiece(160 * static_cast<int>(n), 160)) << c.firstPieces[n];
    EXPECT_EQ(Read("X.bak"), lastOfFirst) << c.firstRun;
    EXPECT_TRUE(AllFree());
    TearDown();
  }
}

// Numbering on from a first piece keeps the limit of 999: the piece that
// would need .1000 fails the run, and the pieces before it stay.
TEST_F(ConversionRunTest, PiecesNumberedOnStopAt999) {
  App.Mode = kCsvToData;
  SetText(App.OutputNames[kCsvToData], "A:\\X.998");
  Write("X.K3", CsvLines(0, 321));
  EXPECT_EQ(Convert(), -1);
  EXPECT_EQ(Read("X.998"), DataPiece(0, 160));
  EXPECT_FALSE(Exists("X.999"));
  EXPECT_FALSE(Exists("X.$$$"));
  EXPECT_TRUE(AllFree());
}

TEST_F(ConversionRunTest, FailuresCloseEverything) {
  App.Mode = kDataToCsv;
  Write("X.DAT", ";\r\nr\r\nn\r\n");
  Write("X.K3", "old\r\n");
  EXPECT_EQ(Convert(), -1);
  EXPECT_TRUE(AllFree());
  EXPECT_EQ(Read("X.K3"), "old\r\n");
  EXPECT_FALSE(Exists("X.$$$"));

  std::filesystem::create_directory(HostPath("X.$$$"));
  EXPECT_EQ(OpenInput(), 0);
  EXPECT_EQ(OpenOutput(), -1);
  EXPECT_TRUE(AllFree());
}

}  // namespace
