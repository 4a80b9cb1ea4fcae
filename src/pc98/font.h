// Glyph patterns of the character generator, from GNU Unifont's Japanese
// glyphs (unifont_jp.hex), looked up through the PC-9801 character set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc98 {

// 16 rows of two bytes, left byte first, bit 7 the leftmost pixel.
using Pattern16 = std::array<uint8_t, 32>;
// 16 rows of one byte, bit 7 the leftmost pixel.
using Pattern8 = std::array<uint8_t, 16>;

// The 16 x 16 pattern of the JIS X 0208 character (j1, j2), j1 21h to 7Eh
// (NEC rows included). Half-width characters of rows 29h to 2Bh have their
// 8 x 16 pattern in the left bytes. Blank for a code with no glyph.
Pattern16 JisPattern(uint8_t j1, uint8_t j2);
// The 8 x 16 pattern of a single-byte code of the PC-9801 set (ASCII,
// box-drawing 80h to 9Fh, half-width katakana A1h to DFh, symbols).
Pattern8 BytePattern(uint8_t code);

// The glyph file, /usr/share/unifont/unifont_jp.hex unless set before the
// first lookup: Unifont's .hex text, or the packed form below.
constexpr const char* kDefaultFontFile = "/usr/share/unifont/unifont_jp.hex";
void SetFontFile(const std::string& path);
// Checks the glyph file: false, with the reason in `error`, when it cannot
// be read; the patterns are then blank. Its glyphs are read at the first
// pattern asked for, or by ReadFont.
bool LoadFont(std::string& error);
// Reads the glyphs now, once; from any thread, while another may ask for
// patterns (it waits for them).
void ReadFont();

// The packed glyph file: only the glyphs the character generator serves
// (those of the single-byte codes and of JIS X 0208 with the NEC rows), a
// small fraction of the .hex file, read at once. It starts with
// kPackedFontMagic; then each glyph: its code point less the one before
// (3 bytes, low first), its width (8 or 16) and its 16 rows (16 bytes; a
// wide glyph's left halves, then its right halves, which gzip packs
// tighter than rows of two bytes). Empty when the font is not loaded.
constexpr char kPackedFontMagic[8] = {'K', 'X', 'G', 'L', 'Y', 'P', 'H', '2'};
std::string PackedFont();

}  // namespace pc98
