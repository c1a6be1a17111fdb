/*
 * Translates SDL scancodes to set 1 key codes from one table that the compiler builds, so nothing
 * needs setting up at run time. Two small helpers write the entries, one for keys without the E0
 * prefix and one for keys with it. The table can be read whole or searched for a single scancode.
 * Every scancode stands in it once, but a make code can stand twice, so a key is identified only
 * by make code and prefix together.
 */
#include "platform/host/sdl/sdl_keymap.h"

#include <algorithm>
#include <array>

namespace host::sdl {

namespace {

// A key sent without the E0 prefix. The inner braces fill the KeyCode in order: the make code,
// then whether the prefix is sent.
constexpr KeyMapping Plain(SDL_Scancode scancode, uint8_t make) {
  return {scancode, {make, false}};
}
// A key sent with the E0 prefix, which is all that separates it from the plain key of the same
// make code: 0x48 is keypad 8 when plain and the Up arrow when grey, and 0x1D is left or right
// Ctrl.
constexpr KeyMapping Grey(SDL_Scancode scancode, uint8_t make) {
  return {scancode, {make, true}};
}

// Laid out as the keyboard's rows are, so each make code can be checked at a glance.
// clang-format off
constexpr auto kTable = std::to_array<KeyMapping>({
    Plain(SDL_SCANCODE_ESCAPE, 0x01),
    Plain(SDL_SCANCODE_F1, 0x3B), Plain(SDL_SCANCODE_F2, 0x3C), Plain(SDL_SCANCODE_F3, 0x3D),
    Plain(SDL_SCANCODE_F4, 0x3E), Plain(SDL_SCANCODE_F5, 0x3F), Plain(SDL_SCANCODE_F6, 0x40),
    Plain(SDL_SCANCODE_F7, 0x41), Plain(SDL_SCANCODE_F8, 0x42), Plain(SDL_SCANCODE_F9, 0x43),
    Plain(SDL_SCANCODE_F10, 0x44), Plain(SDL_SCANCODE_F11, 0x57), Plain(SDL_SCANCODE_F12, 0x58),
    Grey(SDL_SCANCODE_PRINTSCREEN, 0x37), Plain(SDL_SCANCODE_SCROLLLOCK, 0x46),

    Plain(SDL_SCANCODE_GRAVE, 0x29),
    Plain(SDL_SCANCODE_1, 0x02), Plain(SDL_SCANCODE_2, 0x03), Plain(SDL_SCANCODE_3, 0x04),
    Plain(SDL_SCANCODE_4, 0x05), Plain(SDL_SCANCODE_5, 0x06), Plain(SDL_SCANCODE_6, 0x07),
    Plain(SDL_SCANCODE_7, 0x08), Plain(SDL_SCANCODE_8, 0x09), Plain(SDL_SCANCODE_9, 0x0A),
    Plain(SDL_SCANCODE_0, 0x0B), Plain(SDL_SCANCODE_MINUS, 0x0C), Plain(SDL_SCANCODE_EQUALS, 0x0D),
    Plain(SDL_SCANCODE_BACKSPACE, 0x0E),

    Plain(SDL_SCANCODE_TAB, 0x0F),
    Plain(SDL_SCANCODE_Q, 0x10), Plain(SDL_SCANCODE_W, 0x11), Plain(SDL_SCANCODE_E, 0x12),
    Plain(SDL_SCANCODE_R, 0x13), Plain(SDL_SCANCODE_T, 0x14), Plain(SDL_SCANCODE_Y, 0x15),
    Plain(SDL_SCANCODE_U, 0x16), Plain(SDL_SCANCODE_I, 0x17), Plain(SDL_SCANCODE_O, 0x18),
    Plain(SDL_SCANCODE_P, 0x19), Plain(SDL_SCANCODE_LEFTBRACKET, 0x1A),
    Plain(SDL_SCANCODE_RIGHTBRACKET, 0x1B), Plain(SDL_SCANCODE_RETURN, 0x1C),

    Plain(SDL_SCANCODE_CAPSLOCK, 0x3A),
    Plain(SDL_SCANCODE_A, 0x1E), Plain(SDL_SCANCODE_S, 0x1F), Plain(SDL_SCANCODE_D, 0x20),
    Plain(SDL_SCANCODE_F, 0x21), Plain(SDL_SCANCODE_G, 0x22), Plain(SDL_SCANCODE_H, 0x23),
    Plain(SDL_SCANCODE_J, 0x24), Plain(SDL_SCANCODE_K, 0x25), Plain(SDL_SCANCODE_L, 0x26),
    Plain(SDL_SCANCODE_SEMICOLON, 0x27), Plain(SDL_SCANCODE_APOSTROPHE, 0x28),
    Plain(SDL_SCANCODE_BACKSLASH, 0x2B),

    Plain(SDL_SCANCODE_LSHIFT, 0x2A), Plain(SDL_SCANCODE_NONUSBACKSLASH, 0x56),
    Plain(SDL_SCANCODE_Z, 0x2C), Plain(SDL_SCANCODE_X, 0x2D), Plain(SDL_SCANCODE_C, 0x2E),
    Plain(SDL_SCANCODE_V, 0x2F), Plain(SDL_SCANCODE_B, 0x30), Plain(SDL_SCANCODE_N, 0x31),
    Plain(SDL_SCANCODE_M, 0x32), Plain(SDL_SCANCODE_COMMA, 0x33), Plain(SDL_SCANCODE_PERIOD, 0x34),
    Plain(SDL_SCANCODE_SLASH, 0x35), Plain(SDL_SCANCODE_RSHIFT, 0x36),

    Plain(SDL_SCANCODE_LCTRL, 0x1D), Grey(SDL_SCANCODE_LGUI, 0x5B), Plain(SDL_SCANCODE_LALT, 0x38),
    Plain(SDL_SCANCODE_SPACE, 0x39), Grey(SDL_SCANCODE_RALT, 0x38), Grey(SDL_SCANCODE_RGUI, 0x5C),
    Grey(SDL_SCANCODE_APPLICATION, 0x5D), Grey(SDL_SCANCODE_RCTRL, 0x1D),

    Grey(SDL_SCANCODE_INSERT, 0x52), Grey(SDL_SCANCODE_HOME, 0x47), Grey(SDL_SCANCODE_PAGEUP, 0x49),
    Grey(SDL_SCANCODE_DELETE, 0x53), Grey(SDL_SCANCODE_END, 0x4F), Grey(SDL_SCANCODE_PAGEDOWN, 0x51),
    Grey(SDL_SCANCODE_UP, 0x48), Grey(SDL_SCANCODE_LEFT, 0x4B), Grey(SDL_SCANCODE_DOWN, 0x50),
    Grey(SDL_SCANCODE_RIGHT, 0x4D),

    Plain(SDL_SCANCODE_NUMLOCKCLEAR, 0x45), Grey(SDL_SCANCODE_KP_DIVIDE, 0x35),
    Plain(SDL_SCANCODE_KP_MULTIPLY, 0x37), Plain(SDL_SCANCODE_KP_MINUS, 0x4A),
    Plain(SDL_SCANCODE_KP_7, 0x47), Plain(SDL_SCANCODE_KP_8, 0x48), Plain(SDL_SCANCODE_KP_9, 0x49),
    Plain(SDL_SCANCODE_KP_PLUS, 0x4E),
    Plain(SDL_SCANCODE_KP_4, 0x4B), Plain(SDL_SCANCODE_KP_5, 0x4C), Plain(SDL_SCANCODE_KP_6, 0x4D),
    Plain(SDL_SCANCODE_KP_1, 0x4F), Plain(SDL_SCANCODE_KP_2, 0x50), Plain(SDL_SCANCODE_KP_3, 0x51),
    Grey(SDL_SCANCODE_KP_ENTER, 0x1C),
    Plain(SDL_SCANCODE_KP_0, 0x52), Plain(SDL_SCANCODE_KP_PERIOD, 0x53),
});
// clang-format on

}  // namespace

// The span views the constant table itself, not a copy, so it stays valid as long as the program
// runs. Its order is that of the keyboard's rows, not of scancodes or make codes.
std::span<const KeyMapping> Set1KeyTable() {
  return kTable;
}

// Searches the table from the front, which is enough for about a hundred entries looked up at the
// pace of typing. SDL_SCANCODE_KP_ENTER, for example, yields make code 0x1C with the prefix, while
// SDL_SCANCODE_RETURN yields 0x1C without it.
std::optional<KeyCode> Set1FromScancode(SDL_Scancode scancode) {
  const auto* found = std::find_if(kTable.begin(), kTable.end(), [scancode](const KeyMapping& m) {
    return m.scancode == scancode;
  });
  // Pause ends up here too, so a caller has to deal with it apart from this lookup.
  if (found == kTable.end()) return std::nullopt;
  return found->key;
}

}  // namespace host::sdl
