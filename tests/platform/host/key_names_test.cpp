/*
 * Checks how key names and single characters become a key code plus the modifiers to hold. Named
 * strokes are compared with literal codes, unknown names must give no value, and the whole of
 * printable ASCII is checked for characters that would share a stroke.
 */
#include "platform/host/key_names.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct StrokeCase {
  const char* text;
  KeyStroke expected;
};

TEST(KeyNames, ParsesNamesCharactersAndPrefixes) {
  // Each expected value is the scan code, whether the key is an extended one (the arrows here),
  // and the modifiers. In "Ctrl++" the first plus separates and the second is the key; as plus is
  // typed with Shift on key 0D, the result holds both Ctrl and Shift.
  const StrokeCase cases[] = {
      {"Esc", {{0x01, false}, 0}},
      {"esc", {{0x01, false}, 0}},
      {"Enter", {{0x1C, false}, 0}},
      {"Space", {{0x39, false}, 0}},
      {"Backspace", {{0x0E, false}, 0}},
      {"Tab", {{0x0F, false}, 0}},
      {"Left", {{0x4B, true}, 0}},
      {"Right", {{0x4D, true}, 0}},
      {"Up", {{0x48, true}, 0}},
      {"Down", {{0x50, true}, 0}},
      {"F1", {{0x3B, false}, 0}},
      {"F10", {{0x44, false}, 0}},
      {"KP+", {{0x4E, false}, 0}},
      {"KP-", {{0x4A, false}, 0}},
      {"Shift", {{0x2A, false}, 0}},
      {"S", {{0x1F, false}, 0}},  // a letter names its key, whatever its case
      {"s", {{0x1F, false}, 0}},
      {"Z", {{0x2C, false}, 0}},
      {"1", {{0x02, false}, 0}},
      {"0", {{0x0B, false}, 0}},
      {"-", {{0x0C, false}, 0}},
      {"+", {{0x0D, false}, kShift}},  // punctuation brings the Shift it needs
      {"!", {{0x02, false}, kShift}},
      {",", {{0x33, false}, 0}},
      {"/", {{0x35, false}, 0}},
      {"?", {{0x35, false}, kShift}},
      {"\\", {{0x2B, false}, 0}},
      {"Shift+F1", {{0x3B, false}, kShift}},
      {"Ctrl+C", {{0x2E, false}, kCtrl}},
      {"Ctrl+Break", {kBreakKey, kCtrl}},
      {"Alt+Shift+x", {{0x2D, false}, kAlt | kShift}},
      {"Ctrl++", {{0x0D, false}, kCtrl | kShift}},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<KeyStroke> stroke = ParseKeyStroke(c.text);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(*stroke, c.expected);
  }
}

TEST(KeyNames, RefusesUnknownNames) {
  // A prefix needs a key after it, and "Escape" is not taken for "Esc".
  for (const char* text : {"", "F11", "Ctrl+", "Shift+Foo", "Escape", "\x01", "KP*", "é"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseKeyStroke(text).has_value());
  }
}

TEST(KeyNames, EveryPrintableCharacterHasAKeyThatTypesOnlyIt) {
  // Two characters on one key must differ in Shift: the layout table has no
  // duplicates and covers printable ASCII.
  std::optional<KeyStroke> seen[128];
  for (int c = 0x20; c < 0x7F; ++c) {
    SCOPED_TRACE(c);
    const std::optional<KeyStroke> stroke = KeyForCharacter(static_cast<char>(c));
    ASSERT_TRUE(stroke.has_value());
    // Entries below c are filled by earlier rounds, so each new stroke is compared with all before
    // it, 95 characters in the end.
    for (int other = 0x20; other < c; ++other) EXPECT_NE(*seen[other], *stroke);
    seen[c] = stroke;
  }
  EXPECT_EQ(KeyForCharacter('A')->modifiers, kShift);
  EXPECT_EQ(KeyForCharacter('a')->modifiers, 0);
  EXPECT_EQ(KeyForCharacter('A')->key, KeyForCharacter('a')->key);
  // The tab character is refused here, although the name "Tab" is a valid key.
  EXPECT_FALSE(KeyForCharacter('\t').has_value());
}

}  // namespace
}  // namespace host
