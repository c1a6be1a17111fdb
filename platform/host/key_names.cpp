/*
 * Translates characters and key names into scan codes by searching constant tables. ParseKeyStroke
 * strips the modifier prefixes, then sends a single character that is not a letter to
 * KeyForCharacter, which supplies Shift, and the rest to KeyByName, which yields only the key.
 * What is not found comes back as an empty optional.
 */
#include "platform/host/key_names.h"

#include <array>
#include <cctype>

namespace host {
namespace {

// One row of the main key block: consecutive make codes from `first_scan`,
// the characters each key types without and with Shift (US layout).
struct CharacterRow {
  // Both strings must list the keys in the same order without gaps, because a character's position
  // is added to this code. In the second row 'e' and 'E' are at position 2, so both give 0x10 + 2
  // = 0x12.
  uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};

constexpr std::array<CharacterRow, 4> kCharacterRows{{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

constexpr KeyCode kSpaceKey{0x39, false};

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// The modifiers are listed as keys too, so that a script can hold one alone with "down Shift".
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Esc", kEscKey},         {"Enter", {0x1C, false}},
    {"Space", kSpaceKey},     {"Backspace", {0x0E, false}},
    {"Tab", {0x0F, false}},   {"Left", {0x4B, true}},
    {"Right", {0x4D, true}},  {"Up", {0x48, true}},
    {"Down", {0x50, true}},   {"F1", {0x3B, false}},
    {"F2", {0x3C, false}},    {"F3", {0x3D, false}},
    {"F4", {0x3E, false}},    {"F5", {0x3F, false}},
    {"F6", {0x40, false}},    {"F7", {0x41, false}},
    {"F8", {0x42, false}},    {"F9", {0x43, false}},
    {"F10", {0x44, false}},   {"KP+", {0x4E, false}},
    {"KP-", {0x4A, false}},   {"Break", kBreakKey},
    {"Shift", kLeftShiftKey}, {"Ctrl", kLeftCtrlKey},
    {"Alt", kLeftAltKey},
}};

struct ModifierPrefix {
  std::string_view prefix;
  Modifier modifier;
};

constexpr std::array<ModifierPrefix, 3> kModifierPrefixes{{
    {"Shift+", kShift},
    {"Ctrl+", kCtrl},
    {"Alt+", kAlt},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Removes a leading modifier prefix that is followed by a key name.
bool TakeModifierPrefix(std::string_view& text, uint8_t& modifiers) {
  for (const ModifierPrefix& prefix : kModifierPrefixes) {
    // The text must be longer than the prefix: "Ctrl+" alone stays whole and is then an unknown
    // name, while "Shift++" leaves "+".
    if (text.size() > prefix.prefix.size() &&
        SameLetters(text.substr(0, prefix.prefix.size()), prefix.prefix)) {
      text.remove_prefix(prefix.prefix.size());
      modifiers |= prefix.modifier;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<KeyStroke> KeyForCharacter(char character) {
  if (character == ' ') return KeyStroke{kSpaceKey, 0};
  for (const CharacterRow& row : kCharacterRows) {
    std::size_t at = row.plain.find(character);
    if (at != std::string_view::npos) {
      return KeyStroke{{static_cast<uint8_t>(row.first_scan + at), false}, 0};
    }
    at = row.shifted.find(character);
    if (at != std::string_view::npos) {
      return KeyStroke{{static_cast<uint8_t>(row.first_scan + at), false}, kShift};
    }
  }
  return std::nullopt;
}

std::optional<KeyCode> KeyByName(std::string_view name) {
  if (name.size() == 1) {
    std::optional<KeyStroke> stroke = KeyForCharacter(name[0]);
    if (!stroke) return std::nullopt;
    // The Shift state is dropped here, so "!" names the same key as "1".
    return stroke->key;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (SameLetters(named.name, name)) return named.key;
  }
  return std::nullopt;
}

std::optional<KeyStroke> ParseKeyStroke(std::string_view text) {
  uint8_t modifiers = 0;
  // Prefixes may come in any order, and a repeated one changes nothing. "Ctrl+Shift+F1" leaves
  // "F1" with modifiers 2 | 1 = 3.
  while (TakeModifierPrefix(text, modifiers)) {
  }
  const bool is_letter = text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
  // Letters skip this branch so that "S" does not bring Shift. "Ctrl+!" gives key 0x02 with Ctrl
  // and Shift.
  if (text.size() == 1 && !is_letter) {
    std::optional<KeyStroke> stroke = KeyForCharacter(text[0]);
    if (!stroke) return std::nullopt;
    stroke->modifiers |= modifiers;
    return stroke;
  }
  std::optional<KeyCode> key = KeyByName(text);
  if (!key) return std::nullopt;
  return KeyStroke{*key, modifiers};
}

KeyCode ModifierKey(Modifier modifier) {
  switch (modifier) {
    case kShift:
      return kLeftShiftKey;
    case kCtrl:
      return kLeftCtrlKey;
    case kAlt:
      return kLeftAltKey;
  }
  // Reached only by a value that is not a single modifier bit, such as two bits combined.
  return kLeftShiftKey;
}

}  // namespace host
