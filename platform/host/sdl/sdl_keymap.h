// SDL's physical key positions (scancodes) as the PC keyboard's scan code
// set 1: the make code the keyboard controller would deliver, and whether the
// key sends the E0 prefix (the grey cursor block, right Ctrl and Alt, keypad
// Enter and /). Break codes are the make code with bit 7 set.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <optional>
#include <span>

#include "platform/host/key_names.h"

namespace host::sdl {

struct KeyMapping {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  KeyCode key;
};

// Every key of the 102-key keyboard except Pause, which has no make code of
// its own (Ctrl+Pause is Break, handled by the host).
std::span<const KeyMapping> Set1KeyTable();

// The set-1 key of an SDL scancode; nothing for keys the PC keyboard lacks.
std::optional<KeyCode> Set1FromScancode(SDL_Scancode scancode);

}  // namespace host::sdl
