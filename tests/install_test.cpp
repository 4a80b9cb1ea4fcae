// kxcv as it is installed: `cmake --install` and the Debian package put
// the binary and its manual in place, the manual agrees with --help, and
// the packaged kxcv runs outside the source tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace {

const std::string kManPage = KXCV_SOURCE_ROOT "/man/kxcv.1";

using Command = CommandResult;

Command Shell(const std::string& line) { return RunCommandLine(line); }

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
    // "kxcv 0.1.0", --version's first line: the page's footer names the same.
    std::string name = version.out.substr(0, version.out.find('\n'));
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

std::string Gunzip(const std::string& path) { return Shell("gzip -dc " + Quote(path)).out; }

bool IsExecutable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

// An installed kxcv finds its postal code table in share/kxcv: one entry's
// old code made seven digits.
void ExpectPostalCodesInstalled(const TempDir& dir, const std::string& prefix) {
  if (!*KXCV_POSTAL_TABLE_FILE) return;  // built without the table's data
  EXPECT_EQ(ReadFile(KXCV_POSTAL_TABLE_FILE), ReadFile(prefix + "/share/kxcv/postal-codes.bin"));
  std::string kxcv = prefix + "/bin/kxcv";
  // "ﾔﾏﾀﾞ","山田","150","","","渋谷区渋谷2-15-1","" in Shift-JIS.
  dir.Write("book/KXmadd.K3", "\"\xD4\xCF\xC0\xDE\",\"\x8ER\x93\x63\",\"150\",\"\",\"\",\"\x8F\x61\x92J\x8B\xE6\x8F\x61\x92J2-15-1\",\"\"\r\n");
  Command run = Shell("cd " + Quote(dir / "book") + " && env -i " + Quote(kxcv) + " --postal-codes=KXmadd.K3 --dry-run 2>&1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("entry 1: 150 -> 150-0002"), std::string::npos) << run.out;
}

// `cmake --install` of this build: the binary in bin/, the manual in
// share/man/man1/, the postal code table in share/kxcv/.
TEST(Install, PutsKxcvAndItsManualInPlace) {
  TempDir dir;
  Command install = Shell("cmake --install " + Quote(KXCV_BUILD_ROOT) + " --prefix " + Quote(dir.path()) + " 2>&1");
  ASSERT_EQ(install.status, 0) << install.out;
  EXPECT_TRUE(IsExecutable(dir / "bin/kxcv"));
  EXPECT_EQ(Gunzip(dir / "share/man/man1/kxcv.1.gz"), ReadFile(kManPage));
  Command version = Shell(Quote(dir / "bin/kxcv") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("kxcv ", 0), 0u) << version.out;
  ExpectPostalCodesInstalled(dir, dir.path());
}

bool OnPath(const std::string& program) { return Shell("command -v " + Quote(program) + " >/dev/null").status == 0; }

// The Debian package, built the way scripts/package builds it (Release,
// from the source tree) into a scratch directory.
std::string BuildPackage(const TempDir& dir, const std::string& build) {
  Command package = Shell("KXCV_PACKAGE_BUILD=" + Quote(dir / build) + " KXCV_JOBS=5 " +
                          Quote(KXCV_SOURCE_ROOT "/scripts/package") + " 2>&1");
  EXPECT_EQ(package.status, 0) << package.out;
  std::string deb = package.out.substr(0, package.out.find('\n'));
  EXPECT_EQ(deb.rfind(dir / (build + "/kxcv_"), 0), 0u) << package.out;
  return deb;
}

// Every .gz as `gzip -9n` writes it: no name or time in the header, the
// most compression.
void ExpectGzipNoNameNoTime(const std::string& path) {
  std::string bytes = ReadFile(path);
  ASSERT_GE(bytes.size(), 18u) << path;
  EXPECT_EQ(bytes.substr(0, 3), "\x1f\x8b\x08") << path;
  EXPECT_EQ(bytes[3] & 0x08, 0) << path << ": a file name";
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << ": a time";
  EXPECT_EQ(bytes[8], 2) << path << ": not -9";
}

// Words, whatever the wrapping and DEP-5's " ." for blank lines.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    if (w != ".") words.push_back(w);
  return words;
}

// The stand-alone paragraph "License: NAME" of a DEP-5 file: its text.
std::string LicenseParagraph(const std::string& copyright, const std::string& name) {
  size_t at = copyright.find("\n\nLicense: " + name + "\n");
  if (at == std::string::npos) return "";
  at = copyright.find('\n', at + 2) + 1;
  return copyright.substr(at, copyright.find("\n\n", at) - at);
}

// The package's documents: the copyright file in DEP-5 form with the
// project's licence as LICENSE has it and the glyphs' licence the web page
// names; what each version brought; the manual, all compressed as Debian
// compresses them.
void ExpectDocuments(const TempDir& dir, const std::string& deb) {
  const std::string doc = dir / "root/usr/share/doc/kxcv";
  std::string copyright = ReadFile(doc + "/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  std::string license = ReadFile(KXCV_SOURCE_ROOT "/LICENSE");
  std::vector<std::string> mit = Words(license.substr(license.find("Permission is hereby granted")));
  EXPECT_EQ(Words(LicenseParagraph(copyright, "Expat")), mit);
  EXPECT_NE(copyright.find("Files: *\nCopyright: 2026-2027 the kxcv authors\nLicense: Expat\n"), std::string::npos);
  // Each licence a Files stanza names has its paragraph.
  std::istringstream lines(copyright);
  int named = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("License: ", 0) != 0) continue;
    std::string names = line.substr(9);
    for (const char* join : {" or ", " and "})
      for (size_t at; (at = names.find(join)) != std::string::npos;) names.replace(at, strlen(join), "|");
    std::istringstream each(names);
    for (std::string name; std::getline(each, name, '|'); ++named)
      EXPECT_NE(LicenseParagraph(copyright, name), "") << name;
  }
  EXPECT_GE(named, 5);
  // The web build's glyphs: GNU Unifont, named with its licence here and in
  // the page's footer.
  std::string page = ReadFile(KXCV_SOURCE_ROOT "/web/index.html");
  std::string footer = page.substr(page.find("<footer"), page.find("</footer>") - page.find("<footer"));
  EXPECT_NE(copyright.find("GNU Unifont"), std::string::npos);
  EXPECT_NE(footer.find("GNU Unifont"), std::string::npos) << footer;
  for (const char* licence : {"GPL-2+ with Font exception", "OFL-1.1"}) {
    EXPECT_NE(LicenseParagraph(copyright, licence), "") << licence;
    EXPECT_NE(footer.find(std::string(licence).substr(0, 3)), std::string::npos) << licence << " in " << footer;
  }
  EXPECT_NE(footer.find("MIT"), std::string::npos) << footer;

  Command version = Shell("dpkg-deb -f " + Quote(deb) + " Version");
  ASSERT_EQ(version.status, 0);
  std::string debianVersion = version.out.substr(0, version.out.find('\n'));
  std::string changelog = Gunzip(doc + "/changelog.Debian.gz");
  EXPECT_EQ(changelog.rfind("kxcv (" + debianVersion + ") ", 0), 0u) << changelog;
  std::string maintainer = Shell("dpkg-deb -f " + Quote(deb) + " Maintainer").out;
  EXPECT_NE(changelog.find("\n -- " + maintainer.substr(0, maintainer.size() - 1) + "  "), std::string::npos)
      << changelog;
  std::string news = ReadFile(KXCV_SOURCE_ROOT "/NEWS");
  EXPECT_EQ(Gunzip(doc + "/changelog.gz"), news);
  // The upstream version, before the package's revision, has its entry.
  std::string upstream = debianVersion.substr(0, debianVersion.rfind('-'));
  EXPECT_NE(news.find("\n" + upstream + " ("), std::string::npos) << upstream;
  EXPECT_EQ(Gunzip(dir / "root/usr/share/man/man1/kxcv.1.gz"), ReadFile(kManPage));
  for (const char* gz : {"changelog.Debian.gz", "changelog.gz", "README.md.gz"})
    ExpectGzipNoNameNoTime(doc + "/" + gz);
  ExpectGzipNoNameNoTime(dir / "root/usr/share/man/man1/kxcv.1.gz");
}

// Debian's hardening as readelf sees it: a position-independent program,
// bound at load and its relocations read-only then, the stack protector,
// fortified calls; stripped of symbols and of the compiler's notes.
void ExpectHardenedAndStripped(const std::string& kxcv) {
  std::string q = Quote(kxcv);
  EXPECT_NE(Shell("readelf -h " + q).out.find("DYN (Position-Independent Executable file)"), std::string::npos);
  std::string dynamic = Shell("readelf -d " + q).out;
  EXPECT_NE(dynamic.find("(FLAGS)              BIND_NOW"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("NOW PIE"), std::string::npos) << dynamic;
  EXPECT_NE(Shell("readelf -lW " + q).out.find("GNU_RELRO"), std::string::npos);
  std::string symbols = Shell("readelf --dyn-syms -W " + q).out;
  EXPECT_NE(symbols.find(" __stack_chk_fail"), std::string::npos);
  EXPECT_EQ(Shell("readelf --dyn-syms -W " + q + " | grep -qE ' __[a-z]+_chk(@|$)'").status, 0) << "no fortified call";
  std::string sections = Shell("readelf -SW " + q).out;
  for (const char* gone : {" .symtab ", " .comment ", " .debug_info ", " .note "})
    EXPECT_EQ(sections.find(gone), std::string::npos) << gone;
  EXPECT_NE(sections.find(" .note.gnu.build-id "), std::string::npos);
  if (!!OnPath("hardening-check")) {
    Command check = Shell("hardening-check " + q + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
  }
}

// lintian, pedantic and with the informational tags, finds nothing; what it
// would say that does not apply is overridden in the package, each with a
// comment saying why.
void ExpectLintianClean(const TempDir& dir, const std::string& deb) {
  ASSERT_TRUE(OnPath("lintian")) << "lintian is not installed (scripts/setup test)";
  Command lintian = Shell("lintian -I --pedantic " + Quote(deb) + " 2>" + Quote(dir / "lintian.err"));
  EXPECT_EQ(lintian.status, 0) << lintian.out << dir.Read("lintian.err");
  EXPECT_EQ(lintian.out, "");
  std::string overrides = dir.Read("root/usr/share/lintian/overrides/kxcv");
  std::istringstream lines(overrides);
  bool explained = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#", 0) == 0) {
      explained = true;
    } else if (!line.empty()) {
      EXPECT_TRUE(explained) << line;
      explained = false;
    }
  }
  // Those overrides match what lintian finds: none is stale.
  Command shown = Shell("lintian -I --pedantic --show-overrides " + Quote(deb) + " 2>/dev/null");
  EXPECT_EQ(shown.out.find("unused-override"), std::string::npos) << shown.out;
}

// Built twice from clean, in two directories, the package is the same bytes
// (every date the last commit's, no path of the build in it). Unpacked into
// a scratch root, it passes lintian, its kxcv is hardened, its documents are
// there; it names the packages kxcv needs, and its kxcv runs, far from the
// source tree, on the glyphs of Debian's unifont.
TEST(Package, TwoBuildsAreTheSameBytesThatLintianPassesAndThatRun) {
  TempDir dir;
  std::string deb = BuildPackage(dir, "build");
  std::string again = BuildPackage(dir, "build-again");
  ASSERT_FALSE(HasFailure());
  std::string bytes = ReadFile(deb);
  EXPECT_GT(bytes.size(), 100000u);
  EXPECT_TRUE(bytes == ReadFile(again)) << Shell("cmp " + Quote(deb) + " " + Quote(again) + " 2>&1").out;
  ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(dir / "root")).status, 0);
  std::string kxcv = dir / "root/usr/bin/kxcv";
  ASSERT_TRUE(IsExecutable(kxcv));

  {
    SCOPED_TRACE("lintian");
    ExpectLintianClean(dir, deb);
  }
  {
    SCOPED_TRACE("hardening");
    ExpectHardenedAndStripped(kxcv);
  }
  {
    SCOPED_TRACE("documents");
    ExpectDocuments(dir, deb);
  }
  {
    SCOPED_TRACE("postal codes");
    ExpectPostalCodesInstalled(dir, dir / "root/usr");
  }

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
