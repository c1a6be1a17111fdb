/*
 * Checks the lookup from SDL scancodes to set 1 key codes, both through single calls to
 * Set1FromScancode and by walking the whole table from Set1KeyTable. Expected codes come from
 * KeyByName for keys that scripts can name, and from literals for right-hand, keypad and other
 * keys. A key code is a scan byte plus an extended flag, and the two together identify a key. The
 * lookup returns an optional, which is empty for a scancode with no code.
 */
#include "platform/host/sdl/sdl_keymap.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace host::sdl {
namespace {

// The SDL keys behind the key names that input scripts use: both tables
// were written separately, so agreement checks each make code twice.
TEST(SdlKeymap, AgreesWithTheNamedKeys) {
  const std::pair<SDL_Scancode, const char*> cases[] = {
      {SDL_SCANCODE_A, "a"},
      {SDL_SCANCODE_S, "S"},
      {SDL_SCANCODE_Z, "z"},
      {SDL_SCANCODE_Q, "q"},
      {SDL_SCANCODE_M, "m"},
      {SDL_SCANCODE_1, "1"},
      {SDL_SCANCODE_0, "0"},
      {SDL_SCANCODE_MINUS, "-"},
      {SDL_SCANCODE_EQUALS, "="},
      {SDL_SCANCODE_LEFTBRACKET, "["},
      {SDL_SCANCODE_SEMICOLON, ";"},
      {SDL_SCANCODE_APOSTROPHE, "'"},
      {SDL_SCANCODE_GRAVE, "`"},
      {SDL_SCANCODE_BACKSLASH, "\\"},
      {SDL_SCANCODE_COMMA, ","},
      {SDL_SCANCODE_PERIOD, "."},
      {SDL_SCANCODE_SLASH, "/"},
      {SDL_SCANCODE_ESCAPE, "Esc"},
      {SDL_SCANCODE_RETURN, "Enter"},
      {SDL_SCANCODE_SPACE, "Space"},
      {SDL_SCANCODE_BACKSPACE, "Backspace"},
      {SDL_SCANCODE_TAB, "Tab"},
      {SDL_SCANCODE_LEFT, "Left"},
      {SDL_SCANCODE_RIGHT, "Right"},
      {SDL_SCANCODE_UP, "Up"},
      {SDL_SCANCODE_DOWN, "Down"},
      {SDL_SCANCODE_F1, "F1"},
      {SDL_SCANCODE_F5, "F5"},
      {SDL_SCANCODE_F10, "F10"},
      {SDL_SCANCODE_KP_PLUS, "KP+"},
      {SDL_SCANCODE_KP_MINUS, "KP-"},
      {SDL_SCANCODE_LSHIFT, "Shift"},
      {SDL_SCANCODE_LCTRL, "Ctrl"},
      {SDL_SCANCODE_LALT, "Alt"},
  };
  for (const auto& [scancode, name] : cases) {
    const std::optional<KeyCode> named = KeyByName(name);
    // Must stop the test here: if the name were unknown and the scancode unmapped too, two empty
    // optionals would compare equal below and the case would pass without checking a code.
    ASSERT_TRUE(named) << name;
    EXPECT_EQ(Set1FromScancode(scancode), named) << name;
  }
}

TEST(SdlKeymap, RightHandAndKeypadKeysKeepTheirOwnCodes) {
  // The flag tells apart keys that share a scan byte: keypad 8 is plain 0x48, while the grey Up
  // key sends 0x48 after an E0 prefix. Right Shift needs no flag because 0x36 is its own byte.
  const std::pair<SDL_Scancode, KeyCode> cases[] = {
      {SDL_SCANCODE_RSHIFT, {0x36, false}}, {SDL_SCANCODE_RCTRL, {0x1D, true}},
      {SDL_SCANCODE_RALT, {0x38, true}},    {SDL_SCANCODE_KP_ENTER, {0x1C, true}},
      {SDL_SCANCODE_KP_8, {0x48, false}},   {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
      {SDL_SCANCODE_F11, {0x57, false}},    {SDL_SCANCODE_F12, {0x58, false}},
      {SDL_SCANCODE_HOME, {0x47, true}},    {SDL_SCANCODE_DELETE, {0x53, true}},
  };
  for (const auto& [scancode, key] : cases) {
    EXPECT_EQ(Set1FromScancode(scancode), key) << SDL_GetScancodeName(scancode);
  }
}

TEST(SdlKeymap, KeysThePcKeyboardLacksHaveNoCode) {
  for (SDL_Scancode scancode : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_PAUSE, SDL_SCANCODE_F13,
                                SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_AC_BACK}) {
    EXPECT_FALSE(Set1FromScancode(scancode)) << SDL_GetScancodeName(scancode);
  }
}

// Each physical key sends its own make code, and a make code has bit 7 clear
// (bit 7 marks the break code).
TEST(SdlKeymap, EveryKeyHasItsOwnMakeCode) {
  std::set<SDL_Scancode> scancodes;
  // Keyed on byte and flag together, since left and right Ctrl both use 0x1D and would count as
  // duplicates by byte alone.
  std::set<std::pair<uint8_t, bool>> codes;
  for (const KeyMapping& mapping : Set1KeyTable()) {
    EXPECT_TRUE(scancodes.insert(mapping.scancode).second) << SDL_GetScancodeName(mapping.scancode);
    EXPECT_TRUE(codes.insert({mapping.key.scan, mapping.key.extended}).second)
        << SDL_GetScancodeName(mapping.scancode);
    EXPECT_LT(mapping.key.scan, 0x80) << SDL_GetScancodeName(mapping.scancode);
  }
  EXPECT_EQ(scancodes.size(), 104u);  // the 105-key keyboard without Pause
}

}  // namespace
}  // namespace host::sdl
