#include "msdos/fat_names.h"

#include <gtest/gtest.h>

namespace msdos {
namespace {

std::string Entry(const ShortName& name) { return std::string(name.begin(), name.end()); }

struct NameCase {
  const char* component;
  const char* entry;  // nullptr: no 8.3 form
};

TEST(FatNames, ComponentsToEntryNames) {
  const NameCase cases[] = {
      {"KXmadd.DAT", "KXMADD  DAT"},
      {"kxmadd.$$$", "KXMADD  $$$"},
      {"README", "README     "},
      {"ABCDEFGHIJ.TEXT", "ABCDEFGHTEX"},      // cut as DOS cuts
      {"\x88\x9f\x88\x9f\x88\x9f\x88\x9f\x88\x9f.A", "\x88\x9f\x88\x9f\x88\x9f\x88\x9f" "A  "},
      {"ABCDEFG\x88\x9f.A", "ABCDEFG A  "},    // never half a kanji
      {"\xe5\x68.DAT", "\x05\x68      DAT"},   // E5h, the free mark, kept as 05h
      {"\x83\x5c.TXT", "\x83\x5c      TXT"},   // a trail byte 5Ch is no separator nor upper-cased
      {"\x82\x61\x82\x62", "\x82\x61\x82\x62       "},
      {"A.B.C", nullptr},
      {".DAT", nullptr},
      {"", nullptr},
      {"A*.DAT", nullptr},
      {"A?", nullptr},
      {"A B", nullptr},
      {"A+B", nullptr},
  };
  for (const NameCase& c : cases) {
    std::optional<ShortName> name = ToShortName(c.component);
    if (!c.entry) {
      EXPECT_FALSE(name) << c.component;
      continue;
    }
    ASSERT_TRUE(name) << c.component;
    EXPECT_EQ(Entry(*name), std::string(c.entry, 11)) << c.component;
  }
}

TEST(FatNames, EntryNamesBackAsTheUserSeesThem) {
  for (const char* component : {"KXMADD.DAT", "README", "\xe5\x68.DAT", "A.B"}) {
    std::optional<ShortName> name = ToShortName(component);
    ASSERT_TRUE(name);
    EXPECT_EQ(FromShortName(*name), component);
  }
}

// The checksum of the published algorithm, against one worked out by
// rotating right and adding, byte by byte, from its definition.
TEST(FatNames, LongNameChecksumRotatesAndAdds) {
  ShortName name = *ToShortName("KXMADD.K3");
  unsigned sum = 0;
  for (uint8_t b : name) sum = (((sum >> 1) | (sum << 7)) + b) & 0xFF;
  EXPECT_EQ(LongNameChecksum(name), sum);
  EXPECT_NE(LongNameChecksum(name), LongNameChecksum(*ToShortName("KXMADD.K4")));
}

}  // namespace
}  // namespace msdos
