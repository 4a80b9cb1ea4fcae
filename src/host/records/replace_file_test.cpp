#include "host/records/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace host {
namespace {

TEST(ReplaceFile, WritesWholeKeepsTheOldModeAndTheOldFileAsItsBackup) {
  TempDir dir;
  EXPECT_EQ(ReplaceFile(dir / "new.K3", "abc", dir / "src.csv"), "");
  EXPECT_EQ(dir.Read("new.K3"), "abc");
  EXPECT_FALSE(dir.Exists("new.bak"));  // nothing was there to keep
  dir.Write("old.K3", "old");
  dir.Write("old.bak", "older");
  chmod((dir / "old.K3").c_str(), 0640);
  EXPECT_EQ(ReplaceFile(dir / "old.K3", "new", dir / "src.csv"), "");
  EXPECT_EQ(dir.Read("old.K3"), "new");
  EXPECT_EQ(dir.Read("old.bak"), "old");  // an older backup gives way
  struct stat st;
  ASSERT_EQ(stat((dir / "old.K3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);  // no temporary file left
}

// A temporary of another run (or one that was stopped) keeps its name
// and its bytes; the replace writes under a name of its own.
TEST(ReplaceFile, LeavesAnotherRunsTemporaryAlone) {
  TempDir dir;
  dir.Write("old.K3", "old");
  dir.Write(".old.K3.kxcv-new", "another run's");
  EXPECT_EQ(ReplaceFile(dir / "old.K3", "new", dir / "src.csv"), "");
  EXPECT_EQ(dir.Read("old.K3"), "new");
  EXPECT_EQ(dir.Read("old.bak"), "old");
  EXPECT_EQ(dir.Read(".old.K3.kxcv-new"), "another run's");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);
}

TEST(ReplaceFile, BackupNames) {
  EXPECT_EQ(BackupName("KXmadd.K3"), "KXmadd.bak");
  EXPECT_EQ(BackupName("/d/book.utf8.csv"), "/d/book.utf8.bak");
  EXPECT_EQ(BackupName("/d.x/OUT"), "/d.x/OUTbak");
}

// The source read must survive: a backup that would take its name is
// refused before anything is written.
TEST(ReplaceFile, RefusesABackupThatWouldReplaceTheSource) {
  TempDir dir;
  dir.Write("KXmadd.bak", "the source");
  dir.Write("KXmadd.K3", "old");
  std::string error = ReplaceFile(dir / "KXmadd.K3", "new", dir / "KXmadd.bak");
  EXPECT_NE(error.find("would replace"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("KXmadd.bak"), "the source");
  EXPECT_EQ(dir.Read("KXmadd.K3"), "old");
}

TEST(ReplaceFile, ReadsWholeOrSaysWhy) {
  TempDir dir;
  dir.Write("a", std::string("x\0y", 3));
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "a", bytes), "");
  EXPECT_EQ(bytes, std::string("x\0y", 3));
  EXPECT_EQ(ReadWholeFile(dir / "none", bytes), dir / "none" + ": cannot be read: No such file or directory");
  EXPECT_EQ(ReadWholeFile(dir.path(), bytes), dir.path() + ": is a directory");
  // A read that fails (here at offset 0 of the process's memory) is said,
  // never taken for the end of the file.
  bytes = "kept";
  EXPECT_EQ(ReadWholeFile("/proc/self/mem", bytes), "/proc/self/mem: cannot be read: Input/output error");
  EXPECT_EQ(bytes, "kept");
}

}  // namespace
}  // namespace host
