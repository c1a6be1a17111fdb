// Keys of a US-layout PC keyboard by name, as set-1 scan codes.
//
// Names are what input scripts and tests write: a single character ("S",
// "1", "!"), or Esc Enter Space Backspace Tab Left Right Up Down F1..F10 KP+
// KP- Break Shift Ctrl Alt, optionally after Shift+ Ctrl+ Alt+ prefixes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// One physical key: its set-1 make code, and whether the keyboard sends it
// with the E0h prefix (the grey cursor keys, the Break key).
struct KeyCode {
  uint8_t scan = 0;
  bool extended = false;
  bool operator==(const KeyCode&) const = default;
};

// Modifier keys held around a key press, as bits.
enum Modifier : uint8_t {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

constexpr KeyCode kEscKey{0x01, false};
constexpr KeyCode kLeftShiftKey{0x2A, false};
constexpr KeyCode kLeftCtrlKey{0x1D, false};
constexpr KeyCode kLeftAltKey{0x38, false};
// Pause/Break: with Ctrl held the keyboard sends E0 46, which the BIOS turns
// into interrupt 1Bh.
constexpr KeyCode kBreakKey{0x46, true};

// A key together with the modifiers held while it is pressed.
struct KeyStroke {
  KeyCode key;
  uint8_t modifiers = 0;  // Modifier bits
  bool operator==(const KeyStroke&) const = default;
};

// A key name without prefixes (case-insensitive; a single letter names its
// key whatever its case). Returns nothing for an unknown name.
std::optional<KeyCode> KeyByName(std::string_view name);

// The key and the Shift state that type `character` on a US keyboard:
// upper-case letters and shifted punctuation need Shift. Printable ASCII
// only (space included).
std::optional<KeyStroke> KeyForCharacter(char character);

// A full key name such as "Shift+F1", "Ctrl+Break", "a" or "!": prefixes
// add modifiers; a single punctuation character brings the Shift it needs.
std::optional<KeyStroke> ParseKeyStroke(std::string_view text);

// The make code of each modifier key, for the modifier bit `modifier`.
KeyCode ModifierKey(Modifier modifier);

}  // namespace host
