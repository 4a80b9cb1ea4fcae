// kxcv --batch on bad input and outputs that cannot be made: the message
// the program shows, exit 1, and the named output as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kOld = "old content\r\n";

struct FailureCase {
  const char* what;
  std::vector<std::string> args;                  // program arguments
  std::function<void(const TempDir&)> prepare;    // the input and other files
  std::string output;                             // the named output, made with kOld
  std::string err;                                // stderr, UTF-8
};

std::string Box(const std::string& text) { return "Error mode: " + text + "\n"; }

std::string Garbage(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) {
    char c = static_cast<char>((i * 131 + 7) % 256);
    bytes += c == '\n' || c == '\r' || c == '\x1A' || c == '\0' ? '?' : c;
  }
  return bytes;
}

std::vector<FailureCase> Cases() {
  std::string csv = CsvFile(SampleEntries(6));
  size_t fifth = 0;
  for (int i = 0; i < 4; ++i) fifth = csv.find("\r\n", fifth) + 2;
  std::string badFifth = csv.substr(0, fifth) + "not csv\r\n" + csv.substr(csv.find("\r\n", fifth) + 2);
  std::string data = DataFile(SampleEntries(2));
  std::string cut = data.substr(0, kSeparator.size() * 2 + 50 * 7 + 50 * 3);
  return {
      {"missing input", {"/M0"}, [](const TempDir&) {}, "KXmadd.DAT", Box("ファイルが見つかりません")},
      {"input is a directory", {}, [](const TempDir& d) { d.MakeDir("KXmadd.DAT"); }, "KXmadd.K3",
       Box("入力ファイルが読めません")},
      {"unreadable input",
       {},
       [=](const TempDir& d) {
         d.Write("KXmadd.DAT", data);
         chmod((d / "KXmadd.DAT").c_str(), 0);
       },
       "KXmadd.K3",
       Box("入力ファイルが読めません")},
      {"empty input", {}, [](const TempDir& d) { d.Write("KXmadd.DAT", ""); }, "KXmadd.K3",
       Box("入力側にデータがありません")},
      {"output directory not writable",
       {"/TA:\\RO\\OUT.K3"},
       [=](const TempDir& d) {
         d.Write("KXmadd.DAT", data);
         d.MakeDir("RO");
         d.Write("RO/OUT.K3", kOld);
         chmod((d / "RO").c_str(), 0555);
       },
       "RO/OUT.K3",
       Box("出力ファイルが作成できません")},
      {"fifth CSV line malformed", {"/M0"}, [=](const TempDir& d) { d.Write("KXmadd.K3", badFifth); },
       "KXmadd.DAT", Box("ＣＳＶ形式ではありません")},
      {"binary garbage as CSV", {"/M0"}, [](const TempDir& d) { d.Write("KXmadd.K3", Garbage(9000)); },
       "KXmadd.DAT", Box("ＣＳＶ形式ではありません")},
      {"CSV line of 5000 bytes",
       {"/M0"},
       [](const TempDir& d) { d.Write("KXmadd.K3", "\"" + std::string(4998, 'x') + "\"\r\n"); },
       "KXmadd.DAT",
       Box("ＣＳＶ形式ではありません")},
      {"data file cut after the third field of its second entry", {},
       [=](const TempDir& d) { d.Write("KXmadd.DAT", cut); }, "KXmadd.K3",
       "kxcv: A:\\KXmadd.DAT: line 9: the file ends inside an entry; nothing was written\n"},
      {"binary garbage as address data", {}, [](const TempDir& d) { d.Write("KXmadd.DAT", Garbage(9000)); },
       "KXmadd.K3", "kxcv: A:\\KXmadd.DAT: line 1: the file ends inside an entry; nothing was written\n"},
      {"backup name taken by a directory",
       {},
       [=](const TempDir& d) {
         d.Write("KXmadd.DAT", data);
         d.MakeDir("KXmadd.bak");
       },
       "KXmadd.K3",
       "kxcv: exchanging A:\\KXmadd.$$$ and A:\\KXmadd.bak failed: Is a directory\n"},
  };
}

TEST(BatchFailures, MessageExitAndTheOldOutput) {
  for (const FailureCase& c : Cases()) {
    TempDir dir;
    c.prepare(dir);
    dir.Write(c.output, kOld);
    KxcvRun run{dir.path(), {"--batch"}, {}, ""};
    run.args.insert(run.args.end(), c.args.begin(), c.args.end());
    KxcvResult r = RunKxcv(run);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(dir.Read(c.output), kOld) << c.what;
    EXPECT_FALSE(dir.Exists("KXmadd.$$$")) << c.what;
    EXPECT_FALSE(dir.Exists("RO/OUT.$$$")) << c.what;
  }
}

// Every name under `dir`, with the bytes of the files.
std::vector<std::string> Listing(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string name = std::filesystem::relative(e.path(), dir.path()).string();
    names.push_back(e.is_directory() ? name + "/" : name + "=" + dir.Read(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An output name that names a directory, the drive's own included, is
// refused before anything is made or renamed.
TEST(BatchFailures, OutputIsADirectory) {
  for (std::string output : {"/Tsub", "/TSUB", "/TA:\\sub\\", "/T.", "/T..", "/TA:", "/TA:\\"}) {
    for (std::string mode : {"/M0", "/M1"}) {
      TempDir dir;
      dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
      dir.Write("KXmadd.K3", CsvFile(SampleEntries(2)));
      dir.Write("sub/keep", kOld);
      std::vector<std::string> before = Listing(dir);
      KxcvResult r = RunKxcv({dir.path(), {"--batch", mode, output}, {}, ""});
      EXPECT_EQ(r.exitCode, 1) << output << mode;
      EXPECT_EQ(r.err, Box("出力ファイルが作成できません")) << output << mode;
      EXPECT_EQ(Listing(dir), before) << output << mode;
    }
  }
}

// An output named as its own temporary file (X.$$$): the commit would have
// moved the new text aside over the old backup and then lost both. Refused
// before anything is made, deleted or renamed.
TEST(BatchFailures, OutputNamedAsItsOwnTemporary) {
  for (std::string mode : {"/M0", "/M1"}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
    dir.Write("KXmadd.K3", CsvFile(SampleEntries(2)));
    dir.Write("OUT.$$$", kOld);
    dir.Write("OUT.bak", "old backup\r\n");
    std::vector<std::string> before = Listing(dir);
    KxcvResult r = RunKxcv({dir.path(), {"--batch", mode, "/TOUT.$$$"}, {}, ""});
    EXPECT_EQ(r.exitCode, 1) << mode;
    EXPECT_EQ(r.err, Box("出力ファイルが作成できません")) << mode;
    EXPECT_EQ(Listing(dir), before) << mode;
  }
}

// An output whose temporary or backup name is the input: opening would
// delete the input as a stale temporary file, committing would delete it
// as the old backup. Refused before anything is made, in any case of the
// names and by any way to the same directory.
TEST(BatchFailures, OutputNamesTheInputAsItsTemporaryOrBackup) {
  struct Case {
    std::vector<std::string> args;
    std::string input;  // the input's host name
  } cases[] = {
      {{"/FKXmadd.$$$"}, "KXmadd.$$$"},
      {{"/FA:\\kxmadd.BAK"}, "KXmadd.bak"},
      {{"/M0", "/FKXmadd.$$$"}, "KXmadd.$$$"},
      {{"/M0", "/FKXmadd.bak"}, "KXmadd.bak"},
      {{"/FA:\\D\\X.BAK", "/TA:\\L\\..\\L\\X.K3"}, "D/X.BAK"},
      {{"/M0", "/FA:\\D\\OUT$$$", "/TA:\\L\\OUT"}, "D/OUT$$$"},
  };
  for (const Case& c : cases) {
    bool toData = c.args[0] == "/M0";
    TempDir dir;
    dir.MakeDir("D");
    std::filesystem::create_directory_symlink(dir / "D", dir / "L");
    dir.Write(c.input, toData ? CsvFile(SampleEntries(3)) : DataFile(SampleEntries(3)));
    for (const char* output : {"KXmadd.K3", "KXmadd.DAT", "D/X.K3", "D/OUT"}) dir.Write(output, kOld);
    std::vector<std::string> before = Listing(dir);
    KxcvRun run{dir.path(), {"--batch"}, {}, ""};
    run.args.insert(run.args.end(), c.args.begin(), c.args.end());
    KxcvResult r = RunKxcv(run);
    EXPECT_EQ(r.exitCode, 1) << c.args.back();
    EXPECT_EQ(r.err, Box("出力ファイルが作成できません")) << c.args.back();
    EXPECT_EQ(Listing(dir), before) << c.args.back();
  }
}

// A name holding a wildcard cannot be created, as on DOS, nor can a file
// be renamed to it: no file of that name appears. A wildcard only in the
// extension leaves the temporary name whole, and the commit's rename fails.
TEST(BatchFailures, OutputNameHoldsAWildcard) {
  struct Case {
    std::string output;
    std::string err;
  } cases[] = {
      {"/T*.DAT", Box("出力ファイルが作成できません")},
      {"/TA:\\OUT?", Box("出力ファイルが作成できません")},
      {"/TA:\\D*\\OUT.K3", Box("出力ファイルが作成できません")},
      {"/TKXmadd.*", "kxcv: renaming KXmadd.$$$ to KXmadd.* failed: Invalid argument\n"},
  };
  for (const Case& c : cases) {
    for (std::string mode : {"/M0", "/M1"}) {
      TempDir dir;
      dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
      dir.Write("KXmadd.K3", CsvFile(SampleEntries(2)));
      dir.MakeDir("D*");
      std::vector<std::string> before = Listing(dir);
      KxcvResult r = RunKxcv({dir.path(), {"--batch", mode, c.output}, {}, ""});
      EXPECT_EQ(r.exitCode, 1) << c.output << mode;
      EXPECT_EQ(r.err, c.err) << c.output << mode;
      EXPECT_EQ(Listing(dir), before) << c.output << mode;
    }
  }
}

// The second piece's temporary name (OUT.$$$ for OUT.001) is taken by a
// directory: two boxes, and the first piece stays committed.
TEST(BatchFailures, NextPieceCannotBeCreated) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(161);
  dir.Write("KXmadd.K3", CsvFile(entries));
  dir.MakeDir("OUT.$$$");
  KxcvResult r = RunKxcv({dir.path(), {"--batch", "/M0", "/TA:\\OUT"}, {}, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, Box("出力ファイルが作成できません") + Box("障害発生"));
  EXPECT_EQ(dir.Read("OUT"), DataFile(std::vector<Entry>(entries.begin(), entries.begin() + 160)));
  EXPECT_FALSE(dir.Exists("OUT.001"));
  EXPECT_FALSE(dir.Exists("OUT$$$"));
}

// An input named like a later piece of the output: that piece would
// delete it (the run's backup holds the old first piece), so it is refused
// and the pieces before it stay committed.
TEST(BatchFailures, LaterPieceIsTheInput) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(161);
  dir.Write("KXmadd.001", CsvFile(entries));
  dir.Write("KXmadd.DAT", kOld);
  KxcvResult r = RunKxcv({dir.path(), {"--batch", "/M0", "/FKXmadd.001"}, {}, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, Box("出力ファイルが作成できません") + Box("障害発生"));
  EXPECT_EQ(dir.Read("KXmadd.001"), CsvFile(entries));
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile(std::vector<Entry>(entries.begin(), entries.begin() + 160)));
  EXPECT_EQ(dir.Read("KXmadd.bak"), kOld);
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

// A later piece named like a directory is refused as the first one is:
// the directory is not moved aside, and the first piece stays committed.
TEST(BatchFailures, LaterPieceIsADirectory) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(161);
  dir.Write("KXmadd.K3", CsvFile(entries));
  dir.Write("KXmadd.001/keep", kOld);
  KxcvResult r = RunKxcv({dir.path(), {"--batch", "/M0"}, {}, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, Box("出力ファイルが作成できません") + Box("障害発生"));
  EXPECT_EQ(dir.Read("KXmadd.001/keep"), kOld);
  EXPECT_EQ(dir.Read("KXmadd.DAT"), DataFile(std::vector<Entry>(entries.begin(), entries.begin() + 160)));
  EXPECT_FALSE(dir.Exists("KXmadd.bak"));
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

// At most 999 numbered pieces: the 160,000th entry fills piece 999, and the
// run fails with the 999 pieces before it committed and that one aborted.
TEST(BatchFailures, PieceLimit) {
  TempDir dir;
  std::string line = "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n";
  std::string csv;
  csv.reserve(line.size() * 160001);
  for (int i = 0; i < 160001; ++i) csv += line;
  dir.Write("KXmadd.K3", csv);
  dir.Write("KXmadd.999", kOld);
  KxcvResult r = RunKxcv({dir.path(), {"--batch", "/M0"}, {}, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, Box("分割数が９９９を越えました"));
  std::string full = DataFile(std::vector<Entry>(160, Entry{"r", "n", "p", "t", "u", "a", "o"}));
  for (int n : {0, 1, 500, 998}) EXPECT_EQ(dir.Read(PieceName(n)), full) << n;
  EXPECT_EQ(dir.Read("KXmadd.999"), kOld);
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

}  // namespace
