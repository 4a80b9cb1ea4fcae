#include "host/window/window_keys.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(WindowKeys, KeysWithoutACharacterAsTheReadmesTableHasThem) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    TypedKey typed;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, WordKey(0x001B)},         {SDLK_RETURN, 0, WordKey(0x1C0D)},
      {SDLK_KP_ENTER, 0, WordKey(0x1C0D)},       {SDLK_BACKSPACE, 0, WordKey(0x0E08)},
      {SDLK_TAB, 0, WordKey(0x0F09)},            {SDLK_TAB, KMOD_LSHIFT, WordKey(0x0F09, true)},
      {SDLK_UP, 0, WordKey(0x3A00)},             {SDLK_DOWN, 0, WordKey(0x3D00)},
      {SDLK_LEFT, KMOD_RSHIFT, WordKey(0x3B00, true)}, {SDLK_RIGHT, KMOD_LSHIFT, WordKey(0x3C00, true)},
      {SDLK_INSERT, 0, WordKey(0x3800)},         {SDLK_DELETE, 0, WordKey(0x3900)},
      {SDLK_HOME, 0, WordKey(0x3E00)},           {SDLK_END, 0, WordKey(0x3F00)},
      {SDLK_PAGEDOWN, 0, WordKey(0x3600)},       {SDLK_PAGEUP, 0, WordKey(0x3700)},
      {SDLK_F1, 0, WordKey(0x6200)},             {SDLK_F3, 0, WordKey(0x6400)},
      {SDLK_F10, 0, WordKey(0x6B00)},            {SDLK_F12, 0, WordKey(0x6000)},
      {SDLK_PAUSE, 0, WordKey(0x6000)},          {SDLK_KP_1, 0, WordKey(0x4A31)},
      {SDLK_KP_0, KMOD_NUM, WordKey(0x4E30)},    {SDLK_KP_MINUS, 0, WordKey(0x402D)},
      {SDLK_KP_PERIOD, 0, WordKey(0x502E)},      {SDLK_a, KMOD_LCTRL, WordKey(0x1D01)},
      {SDLK_x, KMOD_RCTRL, WordKey(0x2A18)},     {SDLK_m, KMOD_LCTRL, WordKey(0x2F0D)},  // CTRL+M, not RETURN
      {SDLK_LEFTBRACKET, KMOD_LCTRL, WordKey(0x1B1B)},  // CTRL+[, not ESC
      {SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, WordKey(0x1D01)},
  };
  for (const Case& c : cases) {
    std::optional<TypedKey> typed = KeyPressKey(c.key, c.modifiers);
    ASSERT_TRUE(typed) << SDL_GetKeyName(c.key);
    EXPECT_EQ(*typed, c.typed) << SDL_GetKeyName(c.key);
  }
}

TEST(WindowKeys, CharacterKeysComeAsTextKeysThePcNineEightLacksNotAtAll) {
  const SDL_Keycode keys[] = {SDLK_a, SDLK_y, SDLK_SPACE, SDLK_1, SDLK_SLASH, SDLK_F11, SDLK_LSHIFT,
                              SDLK_CAPSLOCK, SDLK_PRINTSCREEN, SDLK_MENU, SDLK_UNKNOWN};
  for (SDL_Keycode key : keys) {
    EXPECT_FALSE(KeyPressKey(key, 0)) << SDL_GetKeyName(key);
    EXPECT_FALSE(KeyPressKey(key, KMOD_LSHIFT)) << SDL_GetKeyName(key);
  }
  EXPECT_FALSE(KeyPressKey(SDLK_1, KMOD_LCTRL));  // no control code: its text, if any
  EXPECT_TRUE(IsKeypadKey(SDLK_KP_7));
  EXPECT_FALSE(IsKeypadKey(SDLK_7));
}

TEST(WindowKeys, TextOneKeyACharacterKanjiAsFrontEndText) {
  TypedKey kanji;
  kanji.consoleText = "\x8e\x52";  // 山
  TypedKey kanji2;
  kanji2.consoleText = "\x93\x63";  // 田
  const TypedKey bell = BellKey();
  EXPECT_EQ(TextKeys("yQ"), (std::vector<TypedKey>{WordKey(0x1579), WordKey(0x1051, true)}));
  EXPECT_EQ(TextKeys("\xe5\xb1\xb1\xe7\x94\xb0"), (std::vector<TypedKey>{kanji, kanji2}));
  EXPECT_EQ(TextKeys("a\xf0\x9f\x98\x80" "b"), (std::vector<TypedKey>{WordKey(0x1D61), bell, WordKey(0x2D62)}));
  EXPECT_EQ(TextKeys("\xef\xbe\x9d"), (std::vector<TypedKey>{WordKey(0x15DD)}));  // ﾝ on the kana keyboard
  EXPECT_TRUE(TextKeys("").empty());
}

}  // namespace
}  // namespace host
