#include "host/csv/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace host {
namespace {

TEST(ReplaceFile, WritesWholeAndKeepsTheOldMode) {
  TempDir dir;
  EXPECT_EQ(ReplaceFile(dir / "new.K3", "abc"), "");
  EXPECT_EQ(dir.Read("new.K3"), "abc");
  dir.Write("old.K3", "old");
  chmod((dir / "old.K3").c_str(), 0640);
  EXPECT_EQ(ReplaceFile(dir / "old.K3", "new"), "");
  EXPECT_EQ(dir.Read("old.K3"), "new");
  struct stat st;
  ASSERT_EQ(stat((dir / "old.K3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // no temporary file left
}

TEST(ReplaceFile, ReadsWholeOrSaysWhy) {
  TempDir dir;
  dir.Write("a", std::string("x\0y", 3));
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "a", bytes), "");
  EXPECT_EQ(bytes, std::string("x\0y", 3));
  EXPECT_EQ(ReadWholeFile(dir / "none", bytes), dir / "none" + ": cannot be read: No such file or directory");
  EXPECT_EQ(ReadWholeFile(dir.path(), bytes), dir.path() + ": is a directory");
}

}  // namespace
}  // namespace host
