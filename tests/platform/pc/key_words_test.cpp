/*
 * Checks by table how a scan code, its E0h prefix and one modifier become a BIOS key word.
 * StoredKeyWord gives the word meant for the buffer; EnhancedKeyWord and StandardKeyWord turn that
 * one value into what the two families of keyboard functions return. A second table holds
 * combinations that have no word, for which the stored value must be 0.
 */
#include "platform/pc/key_words.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct KeyCase {
  const char* name;
  uint8_t scan;
  bool extended;
  KeyModifier modifier;
  uint16_t enhanced;                 // what functions 10h/11h return
  std::optional<uint16_t> standard;  // what 00h/01h return; empty: skipped
};

constexpr auto kNone = KeyModifier::kNone;
constexpr auto kShift = KeyModifier::kShift;
constexpr auto kCtrl = KeyModifier::kCtrl;
constexpr auto kAlt = KeyModifier::kAlt;

// A low byte of E0h marks a grey key, and the standard functions clear it: Up's 48E0h becomes
// 4800h. Keypad Enter and slash have E0h in the high byte instead, which becomes the scan code, so
// E00Dh turns into 1C0Dh. Other high bytes from 85h up have no standard word here, while 84h still
// does; Alt+Enter, Alt+Backspace and keypad 5 have none either, despite their low scan codes.
const KeyCase kKeyCases[] = {
    {"Esc", 0x01, false, kNone, 0x011B, 0x011B},
    {"Enter", 0x1C, false, kNone, 0x1C0D, 0x1C0D},
    {"Space", 0x39, false, kNone, 0x3920, 0x3920},
    {"a", 0x1E, false, kNone, 0x1E61, 0x1E61},
    {"ShiftA", 0x1E, false, kShift, 0x1E41, 0x1E41},
    {"CtrlA", 0x1E, false, kCtrl, 0x1E01, 0x1E01},
    {"AltA", 0x1E, false, kAlt, 0x1E00, 0x1E00},
    {"CtrlC", 0x2E, false, kCtrl, 0x2E03, 0x2E03},
    {"AltZ", 0x2C, false, kAlt, 0x2C00, 0x2C00},
    {"ShiftP", 0x19, false, kShift, 0x1950, 0x1950},
    {"F1", 0x3B, false, kNone, 0x3B00, 0x3B00},
    {"ShiftF1", 0x3B, false, kShift, 0x5400, 0x5400},
    {"CtrlF1", 0x3B, false, kCtrl, 0x5E00, 0x5E00},
    {"AltF1", 0x3B, false, kAlt, 0x6800, 0x6800},
    {"F10", 0x44, false, kNone, 0x4400, 0x4400},
    {"AltF10", 0x44, false, kAlt, 0x7100, 0x7100},
    {"F11", 0x57, false, kNone, 0x8500, std::nullopt},
    {"F12", 0x58, false, kNone, 0x8600, std::nullopt},
    {"ShiftF12", 0x58, false, kShift, 0x8800, std::nullopt},
    {"Backspace", 0x0E, false, kNone, 0x0E08, 0x0E08},
    {"CtrlBackspace", 0x0E, false, kCtrl, 0x0E7F, 0x0E7F},
    {"AltBackspace", 0x0E, false, kAlt, 0x0E00, std::nullopt},
    {"Tab", 0x0F, false, kNone, 0x0F09, 0x0F09},
    {"ShiftTab", 0x0F, false, kShift, 0x0F00, 0x0F00},
    {"CtrlTab", 0x0F, false, kCtrl, 0x9400, std::nullopt},
    {"AltEnter", 0x1C, false, kAlt, 0x1C00, std::nullopt},
    {"Shift1", 0x02, false, kShift, 0x0221, 0x0221},
    {"Alt1", 0x02, false, kAlt, 0x7800, 0x7800},
    {"Ctrl2", 0x03, false, kCtrl, 0x0300, 0x0300},
    {"ShiftSlash", 0x35, false, kShift, 0x353F, 0x353F},
    {"KeypadPlus", 0x4E, false, kNone, 0x4E2B, 0x4E2B},
    {"KeypadMinus", 0x4A, false, kNone, 0x4A2D, 0x4A2D},
    {"Keypad8", 0x48, false, kNone, 0x4800, 0x4800},
    {"ShiftKeypad8", 0x48, false, kShift, 0x4838, 0x4838},
    {"Keypad5", 0x4C, false, kNone, 0x4C00, std::nullopt},
    {"Up", 0x48, true, kNone, 0x48E0, 0x4800},
    {"Down", 0x50, true, kNone, 0x50E0, 0x5000},
    {"Left", 0x4B, true, kNone, 0x4BE0, 0x4B00},
    {"Right", 0x4D, true, kNone, 0x4DE0, 0x4D00},
    {"ShiftRight", 0x4D, true, kShift, 0x4DE0, 0x4D00},
    {"CtrlLeft", 0x4B, true, kCtrl, 0x73E0, 0x7300},
    {"CtrlUp", 0x48, true, kCtrl, 0x8DE0, std::nullopt},
    {"AltUp", 0x48, true, kAlt, 0x9800, std::nullopt},
    {"CtrlPageUp", 0x49, true, kCtrl, 0x84E0, 0x8400},
    {"KeypadEnter", 0x1C, true, kNone, 0xE00D, 0x1C0D},
    {"CtrlKeypadEnter", 0x1C, true, kCtrl, 0xE00A, 0x1C0A},
    {"KeypadSlash", 0x35, true, kNone, 0xE02F, 0x352F},
};

class KeyWordTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyWordTest, EnhancedAndStandardFunctionsGiveTheBiosWord) {
  const KeyCase& c = GetParam();
  // The stored form is not compared itself, since it may differ from both results; only what a
  // program can read is fixed here.
  const uint16_t stored = StoredKeyWord(c.scan, c.extended, c.modifier);
  EXPECT_EQ(EnhancedKeyWord(stored), c.enhanced);
  EXPECT_EQ(StandardKeyWord(stored), c.standard);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWordTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& key) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores, so a new row's name must be too.
                           return std::string(key.param.name);
                         });

TEST(KeyWords, CombinationsWithoutAWordStoreNothing) {
  const struct {
    uint8_t scan;
    bool extended;
    KeyModifier modifier;
  } kNothing[] = {
      {0x2A, false, kNone},  // left Shift itself
      {0x1D, true, kNone},   // right Ctrl itself
      {0x02, false, kCtrl},  // Ctrl+1
      {0x48, false, kAlt},   // Alt+keypad 8 (the BIOS's decimal entry)
      {0x3A, false, kNone},  // Caps Lock
      {0x59, false, kNone},  // beyond the table
      {0x1E, true, kNone},   // no E0-prefixed key there
  };
  // Neighbours can differ: Ctrl+2 has the word 0300h above, but Ctrl+1 has none. 1Eh is a without
  // the prefix and nothing with it, so the prefix must count in the lookup. 59h lies just past
  // F12, the highest scan code used above.
  for (const auto& key : kNothing) {
    // The cast to int prints the scan code as a number; a uint8_t would come out as a character.
    EXPECT_EQ(StoredKeyWord(key.scan, key.extended, key.modifier), 0)
        << std::hex << int(key.scan) << " extended " << key.extended;
  }
}

}  // namespace
}  // namespace pc
