#include "platform/pc/key_words.h"

#include <array>

namespace pc {

namespace {

struct KeyWords {
  uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;
};

constexpr uint8_t kEnhancedOnly = 0xF0;       // character marker of enhanced-only words
constexpr uint8_t kGreyKey = 0xE0;            // marker of the keys the old keyboard lacked
constexpr uint8_t kFirstEnhancedScan = 0x85;  // F11: every word from here on is enhanced-only

constexpr uint16_t Word(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>((scan << 8) | character);
}

// q..p, a..l and z..m: the character follows Shift, Ctrl gives 01h..1Ah,
// Alt the scan code alone.
constexpr KeyWords Letter(uint8_t scan, char lower) {
  const auto c = static_cast<uint8_t>(lower);
  return {Word(scan, c), Word(scan, static_cast<uint8_t>(c - 0x20)),
          Word(scan, static_cast<uint8_t>(c - 0x60)), Word(scan, 0)};
}

// F1..F10: Shift, Ctrl and Alt each move the scan code to its own block.
constexpr KeyWords FunctionKey(uint8_t scan) {
  return {Word(scan, 0), Word(static_cast<uint8_t>(scan + 0x19), 0),
          Word(static_cast<uint8_t>(scan + 0x23), 0), Word(static_cast<uint8_t>(scan + 0x2D), 0)};
}

// The keypad's cursor and digit keys with Num Lock off: the scan code alone,
// the digit with Shift, Ctrl a code of its own, and no word for Alt, whose
// keypad digits the BIOS gathers into a character code instead.
constexpr KeyWords KeypadKey(uint8_t scan, char shifted, uint8_t ctrl_scan) {
  return {Word(scan, 0), Word(scan, static_cast<uint8_t>(shifted)), Word(ctrl_scan, 0), 0};
}

// The grey cursor keys: E0h in place of the character, with Ctrl the keypad
// key's Ctrl code, and with Alt a scan code 50h on.
constexpr KeyWords GreyCursorKey(uint8_t scan, uint8_t ctrl_scan) {
  return {Word(scan, kGreyKey), Word(scan, kGreyKey), Word(ctrl_scan, kGreyKey),
          Word(static_cast<uint8_t>(scan + 0x50), 0)};
}

constexpr uint8_t kLastScan = 0x58;  // F12

constexpr std::array<KeyWords, kLastScan + 1> MakeMainKeys() {
  std::array<KeyWords, kLastScan + 1> t{};
  t[0x01] = {0x011B, 0x011B, 0x011B, 0x01F0};  // Esc
  t[0x02] = {0x0231, 0x0221, 0, 0x7800};       // 1 !
  t[0x03] = {0x0332, 0x0340, 0x0300, 0x7900};  // 2 @
  t[0x04] = {0x0433, 0x0423, 0, 0x7A00};       // 3 #
  t[0x05] = {0x0534, 0x0524, 0, 0x7B00};       // 4 $
  t[0x06] = {0x0635, 0x0625, 0, 0x7C00};       // 5 %
  t[0x07] = {0x0736, 0x075E, 0x071E, 0x7D00};  // 6 ^
  t[0x08] = {0x0837, 0x0826, 0, 0x7E00};       // 7 &
  t[0x09] = {0x0938, 0x092A, 0, 0x7F00};       // 8 *
  t[0x0A] = {0x0A39, 0x0A28, 0, 0x8000};       // 9 (
  t[0x0B] = {0x0B30, 0x0B29, 0, 0x8100};       // 0 )
  t[0x0C] = {0x0C2D, 0x0C5F, 0x0C1F, 0x8200};  // - _
  t[0x0D] = {0x0D3D, 0x0D2B, 0, 0x8300};       // = +
  t[0x0E] = {0x0E08, 0x0E08, 0x0E7F, 0x0EF0};  // Backspace
  t[0x0F] = {0x0F09, 0x0F00, 0x9400, 0xA500};  // Tab
  const char* top_row = "qwertyuiop";
  for (uint8_t i = 0; i < 10; ++i) t[0x10 + i] = Letter(static_cast<uint8_t>(0x10 + i), top_row[i]);
  t[0x1A] = {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0};  // [ {
  t[0x1B] = {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0};  // ] }
  t[0x1C] = {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0};  // Enter
  const char* home_row = "asdfghjkl";
  for (uint8_t i = 0; i < 9; ++i) t[0x1E + i] = Letter(static_cast<uint8_t>(0x1E + i), home_row[i]);
  t[0x27] = {0x273B, 0x273A, 0, 0x27F0};       // ; :
  t[0x28] = {0x2827, 0x2822, 0, 0x28F0};       // ' "
  t[0x29] = {0x2960, 0x297E, 0, 0x29F0};       // ` ~
  t[0x2B] = {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0};  // \ |
  const char* bottom_row = "zxcvbnm";
  for (uint8_t i = 0; i < 7; ++i) {
    t[0x2C + i] = Letter(static_cast<uint8_t>(0x2C + i), bottom_row[i]);
  }
  t[0x33] = {0x332C, 0x333C, 0, 0x33F0};       // , <
  t[0x34] = {0x342E, 0x343E, 0, 0x34F0};       // . >
  t[0x35] = {0x352F, 0x353F, 0, 0x35F0};       // / ?
  t[0x37] = {0x372A, 0x372A, 0x9600, 0x37F0};  // keypad *
  t[0x39] = {0x3920, 0x3920, 0x3920, 0x3920};  // Space
  for (uint8_t scan = 0x3B; scan <= 0x44; ++scan) t[scan] = FunctionKey(scan);
  // The keypad with Num Lock off: cursor keys, digits with Shift.
  t[0x47] = KeypadKey(0x47, '7', 0x77);        // Home
  t[0x48] = KeypadKey(0x48, '8', 0x8D);        // Up
  t[0x49] = KeypadKey(0x49, '9', 0x84);        // Page Up
  t[0x4A] = {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0};  // keypad -
  t[0x4B] = KeypadKey(0x4B, '4', 0x73);        // Left
  t[0x4C] = {0x4CF0, 0x4C35, 0x8F00, 0};       // keypad 5
  t[0x4D] = KeypadKey(0x4D, '6', 0x74);        // Right
  t[0x4E] = {0x4E2B, 0x4E2B, 0x9000, 0x4EF0};  // keypad +
  t[0x4F] = KeypadKey(0x4F, '1', 0x75);        // End
  t[0x50] = KeypadKey(0x50, '2', 0x91);        // Down
  t[0x51] = KeypadKey(0x51, '3', 0x76);        // Page Down
  t[0x52] = KeypadKey(0x52, '0', 0x92);        // Insert
  t[0x53] = KeypadKey(0x53, '.', 0x93);        // Delete
  t[0x57] = {0x8500, 0x8700, 0x8900, 0x8B00};  // F11
  t[0x58] = {0x8600, 0x8800, 0x8A00, 0x8C00};  // F12
  return t;
}

constexpr std::array<KeyWords, kLastScan + 1> kMainKeys = MakeMainKeys();

// The E0-prefixed keys of the enhanced keyboard.
struct ExtendedKey {
  uint8_t scan;
  KeyWords words;
};

constexpr std::array<ExtendedKey, 12> kExtendedKeys{{
    {0x1C, {0xE00D, 0xE00D, 0xE00A, 0xA600}},  // keypad Enter
    {0x35, {0xE02F, 0xE02F, 0x9500, 0xA400}},  // keypad /
    {0x47, GreyCursorKey(0x47, 0x77)},         // Home
    {0x48, GreyCursorKey(0x48, 0x8D)},         // Up
    {0x49, GreyCursorKey(0x49, 0x84)},         // Page Up
    {0x4B, GreyCursorKey(0x4B, 0x73)},         // Left
    {0x4D, GreyCursorKey(0x4D, 0x74)},         // Right
    {0x4F, GreyCursorKey(0x4F, 0x75)},         // End
    {0x50, GreyCursorKey(0x50, 0x91)},         // Down
    {0x51, GreyCursorKey(0x51, 0x76)},         // Page Down
    {0x52, GreyCursorKey(0x52, 0x92)},         // Insert
    {0x53, GreyCursorKey(0x53, 0x93)},         // Delete
}};

const KeyWords* FindKey(uint8_t scan, bool extended) {
  if (!extended) return scan <= kLastScan ? &kMainKeys[scan] : nullptr;
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.scan == scan) return &key.words;
  }
  return nullptr;
}

}  // namespace

uint16_t StoredKeyWord(uint8_t scan, bool extended, KeyModifier modifier) {
  const KeyWords* words = FindKey(scan, extended);
  if (words == nullptr) return 0;
  switch (modifier) {
    case KeyModifier::kNone:
      return words->normal;
    case KeyModifier::kShift:
      return words->shift;
    case KeyModifier::kCtrl:
      return words->ctrl;
    case KeyModifier::kAlt:
      return words->alt;
  }
  return 0;
}

uint16_t EnhancedKeyWord(uint16_t stored) {
  const auto scan = static_cast<uint8_t>(stored >> 8);
  const auto character = static_cast<uint8_t>(stored);
  return character == kEnhancedOnly && scan != 0 ? Word(scan, 0) : stored;
}

std::optional<uint16_t> StandardKeyWord(uint16_t stored) {
  const auto scan = static_cast<uint8_t>(stored >> 8);
  const auto character = static_cast<uint8_t>(stored);
  // Keypad Enter and keypad slash: the scan codes of the main Enter and slash keys.
  if (scan == kGreyKey) return Word(character == '/' ? 0x35 : 0x1C, character);
  if (scan >= kFirstEnhancedScan) return std::nullopt;
  if (character == kEnhancedOnly && scan != 0) return std::nullopt;
  if (character == kGreyKey && scan != 0) return Word(scan, 0);
  return stored;
}

}  // namespace pc
