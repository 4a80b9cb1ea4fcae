// kxcv as it is installed: `cmake --install` and the Debian package put
// the binary and its manual in place, the manual agrees with --help, and
// the packaged kxcv runs outside the source tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kManPage = KXCV_SOURCE_ROOT "/man/kxcv.1";

struct Command {
  int status = -1;
  std::string out;
};

// Runs a shell command line; its standard output, and its exit status.
Command Shell(const std::string& line) {
  Command c;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return c;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) c.out.append(buf, got);
  int status = pclose(pipe);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The options a listing names in its left column: "--keys=SCRIPT, --keys-file=FILE"
// is two. `indent` is the column the options start in; the description
// begins after two spaces, or on the next line.
std::set<std::string> OptionColumn(const std::string& text, size_t indent, const std::string& from,
                                   const std::string& to) {
  std::set<std::string> options;
  std::istringstream lines(text);
  std::string line;
  bool inside = from.empty();
  while (std::getline(lines, line)) {
    if (!inside) {
      inside = line == from;
      continue;
    }
    if (!to.empty() && line == to) break;
    if (line.size() <= indent || line.compare(0, indent, std::string(indent, ' ')) != 0 || line.compare(indent, 2, "--"))
      continue;
    std::string column = line.substr(indent, line.find("  ", indent) - indent);
    for (size_t at = 0; at <= column.size();) {
      size_t comma = column.find(", ", at);
      if (comma == std::string::npos) comma = column.size();
      options.insert(column.substr(at, comma - at));
      at = comma + 2;
    }
  }
  return options;
}

std::string Join(const std::set<std::string>& options) {
  std::string text;
  for (const std::string& o : options) text += o + "\n";
  return text;
}

// The manual as man shows it, wide enough that no option wraps.
Command RenderManPage(const std::string& path, const std::string& locale, const std::string& errors) {
  return Shell("LC_ALL=" + locale + " MANWIDTH=200 man --warnings=w -l " + Quote(path) + " 2>" + Quote(errors));
}

TEST(ManPage, ListsExactlyTheOptionsOfHelp) {
  KxcvResult help = RunKxcv({"", {"--help"}, {}, ""});
  ASSERT_EQ(help.exitCode, 0);
  std::set<std::string> helped = OptionColumn(help.out, 2, "", "");
  EXPECT_TRUE(helped.count("--sound=auto|audio|bell|off")) << Join(helped);
  EXPECT_TRUE(helped.count("--keys-file=FILE")) << Join(helped);
  EXPECT_TRUE(helped.count("--")) << Join(helped);
  TempDir dir;
  Command man = RenderManPage(kManPage, "C.UTF-8", dir / "errors");
  ASSERT_EQ(man.status, 0);
  std::set<std::string> manual = OptionColumn(man.out, 7, "OPTIONS", "KEYS");
  EXPECT_EQ(Join(manual), Join(helped));
}

// In a UTF-8 terminal and in plain ASCII, groff finds nothing to warn
// about (all its warnings on), and the page tells the version kxcv does.
TEST(ManPage, RendersWithoutWarnings) {
  KxcvResult version = RunKxcv({"", {"--version"}, {}, ""});
  ASSERT_EQ(version.exitCode, 0);
  for (const char* locale : {"C.UTF-8", "C"}) {
    TempDir dir;
    Command man = RenderManPage(kManPage, locale, dir / "errors");
    EXPECT_EQ(man.status, 0) << locale;
    EXPECT_EQ(dir.Read("errors"), "") << locale;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT",
                                "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(man.out.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    for (const char* variable : {"KXCV_DRIVES", "VEZ_ADD"}) EXPECT_NE(man.out.find(variable), std::string::npos);
    // "kxcv 0.1.0\n" from --version: the page's footer names the same.
    std::string name = version.out.substr(0, version.out.size() - 1);
    EXPECT_NE(man.out.find("\n" + name + " "), std::string::npos) << name;
  }
}

// The page asks for no character beyond ASCII: in the C locale it is
// plain ASCII with nothing shown as '?', and in a UTF-8 one the only others
// are groff's own hyphens (U+2010). The geta mark and the function keys are
// named in words.
TEST(ManPage, ReadsInAscii) {
  TempDir dir;
  Command ascii = RenderManPage(kManPage, "C", dir / "errors");
  ASSERT_EQ(ascii.status, 0);
  for (char c : ascii.out) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != '?') << int(c);
  EXPECT_NE(ascii.out.find("f1 to f10"), std::string::npos);
  EXPECT_NE(ascii.out.find("U+3013"), std::string::npos);
  Command utf8 = RenderManPage(kManPage, "C.UTF-8", dir / "errors");
  ASSERT_EQ(utf8.status, 0);
  std::string others;
  for (size_t i = 0; i < utf8.out.size(); ++i) {
    if (static_cast<unsigned char>(utf8.out[i]) < 0x80) continue;
    if (utf8.out.compare(i, 3, "\u2010") == 0) {
      i += 2;
      continue;
    }
    others += utf8.out.substr(i, 1);
  }
  EXPECT_EQ(others, "");
}

bool IsExecutable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

// `cmake --install` of this build: the binary in bin/, the manual in
// share/man/man1/.
TEST(Install, PutsKxcvAndItsManualInPlace) {
  TempDir dir;
  Command install = Shell("cmake --install " + Quote(KXCV_BUILD_ROOT) + " --prefix " + Quote(dir.path()) + " 2>&1");
  ASSERT_EQ(install.status, 0) << install.out;
  EXPECT_TRUE(IsExecutable(dir / "bin/kxcv"));
  EXPECT_EQ(dir.Read("share/man/man1/kxcv.1"), ReadFile(kManPage));
  Command version = Shell(Quote(dir / "bin/kxcv") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("kxcv ", 0), 0u) << version.out;
}

// The Debian package, built the way scripts/package builds it (Release,
// from the source tree) into a scratch directory, then unpacked into a
// scratch root: it names the packages kxcv needs, and its kxcv runs, far
// from the source tree, on the glyphs of Debian's unifont.
TEST(Package, UnpacksIntoARootWhereKxcvRuns) {
  TempDir dir;
  Command package = Shell("KXCV_PACKAGE_BUILD=" + Quote(dir / "build") + " KXCV_JOBS=5 " +
                          Quote(KXCV_SOURCE_ROOT "/scripts/package") + " 2>&1");
  ASSERT_EQ(package.status, 0) << package.out;
  std::string deb = package.out.substr(0, package.out.find('\n'));
  ASSERT_EQ(deb.rfind(dir / "build/kxcv_", 0), 0u) << package.out;
  ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(dir / "root")).status, 0);
  std::string kxcv = dir / "root/usr/bin/kxcv";
  ASSERT_TRUE(IsExecutable(kxcv));
  EXPECT_EQ(dir.Read("root/usr/share/man/man1/kxcv.1"), ReadFile(kManPage));

  Command depends = Shell("dpkg-deb -f " + Quote(deb) + " Depends");
  ASSERT_EQ(depends.status, 0);
  std::set<std::string> names;  // "libc6 (>= 2.34), unifont": libc6, unifont
  std::istringstream list(depends.out);
  for (std::string item; std::getline(list, item, ',');) {
    std::istringstream words(item);
    std::string name;
    words >> name;
    names.insert(name);
  }
  for (const char* needed : {"unifont", "libncursesw6", "libchafa0", "libpng16-16", "libcsv3", "libsdl2-2.0-0", "libc6"})
    EXPECT_TRUE(names.count(needed)) << needed << " in " << depends.out;

  // The same version, and the same screen, text and image, in an empty
  // directory as the kxcv of this build shows.
  KxcvResult built = RunKxcv({"", {"--version"}, {}, ""});
  Command version = Shell(Quote(kxcv) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, built.out);
  const std::string keys = "--keys='@text:t.txt @png:p.png Q'";
  for (const std::string& binary : {kxcv, std::string(KXCV_BINARY)}) {
    std::string run = dir / ("run-" + std::to_string(binary == kxcv));
    dir.Write(run.substr(dir.path().size() + 1) + "/KXmadd.DAT", "");
    Command c = Shell("cd " + Quote(run) + " && env -i " + Quote(binary) + " --display=headless --sound=off " + keys +
                      " 2>&1; echo $?");
    EXPECT_EQ(c.out, "255\n") << binary;
  }
  EXPECT_NE(dir.Read("run-1/t.txt"), "");
  EXPECT_EQ(dir.Read("run-1/t.txt"), dir.Read("run-0/t.txt"));
  EXPECT_GT(dir.Read("run-1/p.png").size(), 1000u);
  EXPECT_EQ(dir.Read("run-1/p.png"), dir.Read("run-0/p.png"));
}

}  // namespace
