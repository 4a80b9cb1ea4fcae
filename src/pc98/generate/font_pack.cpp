// Writes the packed glyph file (pc98/font.h) of a Unifont .hex file: the
// glyphs the character generator serves. Run at build time for the web
// build, which loads the small packed file instead of the .hex file.
//   font_pack UNIFONT_JP.hex OUTPUT
#include <cstdio>
#include <string>

#include "pc98/font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: font_pack UNIFONT_JP.hex OUTPUT\n", stderr);
    return 2;
  }
  pc98::SetFontFile(argv[1]);
  std::string error;
  if (!pc98::LoadFont(error)) {
    std::fprintf(stderr, "font_pack: %s\n", error.c_str());
    return 1;
  }
  std::string packed = pc98::PackedFont();
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(packed.data(), 1, packed.size(), f) != packed.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "font_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
