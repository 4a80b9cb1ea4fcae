#include "pc98/byte_charset.h"

#include <array>

namespace pc98 {
namespace {

// 00h is blank on the screen; 01h to 1Bh show as their control pictures
// and 1Ch to 1Fh as the arrows the PC-9801 puts there.
constexpr std::array<char32_t, 32> kControls = {
    U' ',     U'\u2401', U'\u2402', U'\u2403', U'\u2404', U'\u2405', U'\u2406', U'\u2407',
    U'\u2408', U'\u2409', U'\u240A', U'\u240B', U'\u240C', U'\u240D', U'\u240E', U'\u240F',
    U'\u2410', U'\u2411', U'\u2412', U'\u2413', U'\u2414', U'\u2415', U'\u2416', U'\u2417',
    U'\u2418', U'\u2419', U'\u241A', U'\u241B', U'\u2192', U'\u2190', U'\u2191', U'\u2193'};

// 80h to 9Fh: blocks rising from the bottom, blocks growing from the left,
// then the line pieces the frames use.
constexpr std::array<char32_t, 32> kBoxes = {
    U'\u2581', U'\u2582', U'\u2583', U'\u2584', U'\u2585', U'\u2586', U'\u2587', U'\u2588',
    U'\u258F', U'\u258E', U'\u258D', U'\u258C', U'\u258B', U'\u258A', U'\u2589', U'\u253C',
    U'\u2534', U'\u252C', U'\u2524', U'\u251C', U'\u2501', U'\u2500', U'\u2502', U'\u2503',
    U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u256D', U'\u256E', U'\u2570', U'\u256F'};

// E0h to FFh: double lines, triangles, card suits, circles and diagonals;
// the PC-9801 has a few kanji here, shown as narrow shades instead because
// a single-byte cell is one column wide.
constexpr std::array<char32_t, 32> kGraphics = {
    U'\u2550', U'\u255E', U'\u256A', U'\u2561', U'\u25E2', U'\u25E3', U'\u25E5', U'\u25E4',
    U'\u2660', U'\u2665', U'\u2666', U'\u2663', U'\u25CF', U'\u25CB', U'\u2571', U'\u2572',
    U'\u2573', U'\u2591', U'\u2592', U'\u2593', U'\u2580', U'\u2590', U'\u25A0', U'\u25A1',
    U'\u25AA', U'\u25AB', U'\u2022', U'\u00B7', U'\\',     U'\u2595', U'\u2594', U'\u2588'};

}  // namespace

char32_t ByteCodePoint(uint8_t code) {
  if (code < 0x20) return kControls[code];
  if (code < 0x7F) return code;
  if (code == 0x7F) return U'\u2421';
  if (code < 0xA0) return kBoxes[code - 0x80];
  if (code == 0xA0) return U' ';
  if (code < 0xE0) return U'\uFF61' + (code - 0xA1);
  return kGraphics[code - 0xE0];
}

}  // namespace pc98
