// --help and --version as GNU tools give them: the licence, where to turn
// with a problem, and an error when the text cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/kxcv_run.h"

namespace {

std::string ReadSource(const std::string& name) {
  std::ifstream in(KXCV_SOURCE_ROOT "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HostOptions, HelpAndVersionThatCannotBeWrittenAreExitOne) {
  // The shell points kxcv's standard output at a device that is always full.
  const std::vector<std::string> toFullDevice = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  for (const char* option : {"--help", "--version"}) {
    KxcvResult r = RunKxcv({"", {option}, {}, "", toFullDevice});
    EXPECT_EQ(r.exitCode, 1) << option;
    EXPECT_EQ(r.err, std::string("kxcv: writing to standard output failed: ") + std::strerror(ENOSPC) + "\n")
        << option;
    // Written where it can be, the same text is whole and exit 0.
    KxcvResult written = RunKxcv({"", {option}, {}, ""});
    EXPECT_EQ(written.exitCode, 0) << option;
    EXPECT_EQ(written.err, "") << option;
    EXPECT_EQ(written.out.back(), '\n') << option;
  }
}

// The licence --version names is the one in LICENSE, with its holder.
TEST(HostOptions, VersionGivesTheLicenceOfTheSource) {
  KxcvResult r = RunKxcv({"", {"--version"}, {}, ""});
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> version = Lines(r.out);
  ASSERT_GE(version.size(), 4u) << r.out;
  EXPECT_EQ(version[0].rfind("kxcv ", 0), 0u) << r.out;

  std::vector<std::string> license = Lines(ReadSource("LICENSE"));
  ASSERT_GE(license.size(), 3u);
  ASSERT_EQ(license[0].rfind("MIT License", 0), 0u) << license[0];
  std::string holder;  // "Copyright (c) 2026 the kxcv authors": the kxcv authors
  for (const std::string& line : license)
    if (line.rfind("Copyright (c) ", 0) == 0) holder = line.substr(line.find(' ', 14) + 1);
  ASSERT_FALSE(holder.empty());
  EXPECT_EQ(version[1], "Copyright (c) " + holder);
  EXPECT_EQ(version[2].rfind("License MIT", 0), 0u) << version[2];
  EXPECT_NE(r.out.find("NO WARRANTY"), std::string::npos) << r.out;
}

// The project has no address of its own: --help's last line names the
// README's section on problems, which is there.
TEST(HostOptions, HelpEndsWithWhereToReportProblems) {
  KxcvResult r = RunKxcv({"", {"--help"}, {}, ""});
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> help = Lines(r.out);
  ASSERT_FALSE(help.empty());
  const std::string& last = help.back();
  EXPECT_EQ(last.rfind("Reporting problems:", 0), 0u) << last;
  size_t open = last.find('"');
  size_t close = last.find('"', open + 1);
  ASSERT_NE(close, std::string::npos) << last;
  std::string section = last.substr(open + 1, close - open - 1);
  EXPECT_NE(ReadSource("README.md").find("\n## " + section + "\n"), std::string::npos) << section;
}

}  // namespace
