// The BIOS key words: what the keyboard interrupt stores in the type-ahead
// buffer for a make code (scan code in the high byte, character in the low
// byte), and how interrupt 16h hands a stored word out.
//
// Words are stored as an enhanced (101/102-key) keyboard BIOS stores them:
// the grey cursor keys carry E0h as their character, keypad Enter and keypad
// slash E0h as their scan code, and the few combinations that only the
// enhanced functions report but whose scan code the old keyboard had (Alt+Esc,
// Alt+Enter, keypad 5, ...) carry F0h as their character.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

// The shift state that picks a key's word; Alt wins over Ctrl, Ctrl over
// Shift, as the BIOS tests them.
enum class KeyModifier : uint8_t { kNone, kShift, kCtrl, kAlt };

// The stored word of a key (its set-1 make code, `extended` for the
// E0-prefixed keys), or 0 when the BIOS stores nothing for the combination
// (modifier keys, Ctrl with most digits, Alt with keypad keys, ...).
uint16_t StoredKeyWord(uint8_t scan, bool extended, KeyModifier modifier);

// The word as functions 10h/11h return it: the F0h marker becomes 00h.
uint16_t EnhancedKeyWord(uint16_t stored);
// The word as functions 00h/01h return it: E0h markers become what the old
// keyboard sent; empty for keys the old keyboard did not have (F11, F12,
// Ctrl+Up, Alt+Enter, ...), which those functions skip.
std::optional<uint16_t> StandardKeyWord(uint16_t stored);

}  // namespace pc
