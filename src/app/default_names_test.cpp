#include "app/default_names.h"

#include <gtest/gtest.h>

#include "app/directories.h"
#include "support/test_machine.h"

namespace {

struct PickCase {
  ColorPool pool;
  int wanted, fallback;
  int picked;
  ColorPool after;
};

TEST(PickColor, Table) {
  const ColorPool all = 0b11111010;  // 1, 3, 4, 5, 6, 7
  const PickCase cases[] = {
      {all, 6, 7, 6, 0b10111010},
      {0b10111010, 6, 7, 7, 0b00111010},  // wanted taken: the fallback
      {0b00111010, 6, 7, 5, 0b00011010},  // both taken: the highest free
      {all, 2, 7, 7, 0b01111010},         // red is never in the pool
      {all, 17, 7, 7, 0b01111010},        // reversed colours are not wanted
      {all, 0, 5, 5, 0b11011010},
      {all, -1, 4, 4, 0b11101010},
      {0, 6, 7, 0, 0},                    // nothing left
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "wanted " << c.wanted << " pool " << int(c.pool));
    ColorPool pool = c.pool;
    EXPECT_EQ(PickColor(pool, c.wanted, c.fallback), c.picked);
    EXPECT_EQ(pool, c.after);
  }
}

TEST(SetDefaultNames, PickedColoursAreDistinct) {
  struct Case {
    int normal, system, info, line;
    int text, mark, head, value;
  } cases[] = {
      {7, 6, 5, 4, 7, 6, 5, 4},
      {6, 6, 5, 4, 6, 7, 5, 4},      // the same colour asked twice
      {2, 6, 5, 4, 7, 6, 5, 4},      // red falls back
      {17, 6, 5, 4, 7, 6, 5, 4},
      {4, 4, 4, 4, 4, 6, 5, 7},
      {0, 0, 0, 0, 7, 6, 5, 4},
  };
  TempDir dir;
  for (const Case& c : cases) {
    BootTestMachine(dir);
    SetDefaults();
    App.NormalColor = static_cast<int16_t>(c.normal);
    App.SystemColor = static_cast<int16_t>(c.system);
    App.InfoDataColor = static_cast<int16_t>(c.info);
    App.LineColor = static_cast<int16_t>(c.line);
    SetDefaultNames();
    EXPECT_EQ(App.TextColor, c.text);
    EXPECT_EQ(App.MarkColor, c.mark);
    EXPECT_EQ(App.HeadColor, c.head);
    EXPECT_EQ(App.ValueColor, c.value);
  }
}

struct NamesCase {
  const char* vezAdd;  // nullptr: not set
  std::string dataDir;
  std::string dataName;  // input of mode 1, output of mode 0
  std::string csvName;   // input of mode 0, output of mode 1
};

TEST(SetDefaultNames, DataDirectoryAndNames) {
  const std::string dir37 = "A:\\" + std::string(33, 'D') + "\\";  // 37 characters
  const std::string dir38 = "A:\\" + std::string(34, 'D') + "\\";
  const std::string dir39 = "A:\\" + std::string(35, 'D') + "\\";
  const std::string over80 = "A:\\" + std::string(100, 'L') + "\\X";
  const NamesCase cases[] = {
      {nullptr, "A:\\", "A:\\KXmadd.DAT", "A:\\KXmadd.K3"},
      {"A:\\KX\\KXmadd.DAT", "A:\\KX\\", "A:\\KX\\KXmadd.DAT", "A:\\KX\\KXmadd.K3"},
      {"A:\\KX\\", "A:\\KX\\", "A:\\KX\\KXmadd.DAT", "A:\\KX\\KXmadd.K3"},
      {"B:", "B:", "B:KXmadd.DAT", "B:KXmadd.K3"},  // no backslash: used whole
      {dir37.c_str(), dir37, dir37 + "KXmadd.DAT", dir37 + "KXmadd.K3"},
      // A name that would pass 47 characters is left empty.
      {dir38.c_str(), dir38, "", dir38 + "KXmadd.K3"},
      {dir39.c_str(), dir39, "", ""},
      // Cut to 80 first: the backslash after the Ls is gone, so is the name part.
      {over80.c_str(), "A:\\", "A:\\KXmadd.DAT", "A:\\KXmadd.K3"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.vezAdd ? c.vezAdd : "(unset)");
    TempDir dir;
    std::vector<std::string> env;
    if (c.vezAdd) env.push_back(std::string("VEZ_ADD=") + c.vezAdd);
    BootTestMachine(dir, env);
    SetDefaults();
    FindProgramDir();
    App.Mode = 0;
    App.Sequence = {8, 8, 8, 8, 8, 8, 8};
    SetDefaultNames();
    EXPECT_EQ(Text(App.DataDir), c.dataDir);
    EXPECT_EQ(Text(App.InputNames[1]), c.dataName);
    EXPECT_EQ(Text(App.OutputNames[0]), c.dataName);
    EXPECT_EQ(Text(App.InputNames[0]), c.csvName);
    EXPECT_EQ(Text(App.OutputNames[1]), c.csvName);
    EXPECT_EQ(App.Mode, 1);
    EXPECT_EQ(App.Sequence, kStartSequence);
    EXPECT_EQ(Text(App.TitleText), "<< VUve >>");
  }
}

}  // namespace
