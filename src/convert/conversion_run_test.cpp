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

// A split run leaves the output slot naming its last piece; the next run
// writes its first piece under that name and numbers from .001 again, so
// with X.001 its second piece replaces its first, which becomes the backup.
TEST_F(ConversionRunTest, SplitRunRenamesTheOutputSlot) {
  App.Mode = kCsvToData;
  std::string csv;
  for (int i = 0; i < 161; ++i) csv += "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n";
  Write("X.K3", csv);
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), "A:\\X.001");
  EXPECT_EQ(PieceCount, 1);
  EXPECT_TRUE(Exists("X.DAT"));
  std::string full = Read("X.DAT");
  std::string last = Read("X.001");
  EXPECT_EQ(last.size(), 8 * 50 + 17u);  // one entry and the end line

  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), "A:\\X.001");
  EXPECT_TRUE(Read("X.001") == last);
  EXPECT_TRUE(Read("X.bak") == full);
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
