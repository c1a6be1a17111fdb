#include "saver/lib3d/keyboard.h"

#include "platform/dos/dos.h"

namespace lib3d {
namespace {

constexpr int kKeyboardService = 0x16;
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kKeyboardFlags3 = 0x0096;
constexpr uint8_t kEnhancedKeyboard = 0x10;
constexpr uint16_t kZeroFlag = 0x0040;

// Functions 00h-02h, or 10h-12h when an enhanced 101/102-key keyboard is
// installed, so that its extra keys are reported too.
uint8_t Function(uint8_t standard) {
  const bool enhanced = (dos::peekb(kBiosDataSegment, kKeyboardFlags3) & kEnhancedKeyboard) != 0;
  return static_cast<uint8_t>(enhanced ? standard + 0x10 : standard);
}

dos::REGS CallKeyboard(uint8_t standard_function) {
  dos::REGS in{};
  dos::REGS out{};
  in.h.ah = Function(standard_function);
  dos::int86(kKeyboardService, &in, &out);
  return out;
}

bool KeyWaiting() {
  return (CallKeyboard(0x01).x.flags & kZeroFlag) == 0;
}

uint16_t ReadKeyWord() {
  return CallKeyboard(0x00).x.ax;
}

// Letters, digits and punctuation: the printable ASCII characters but space.
bool IsPrintableCharacter(uint8_t c) {
  return c > 0x20 && c < 0x7F;
}

}  // namespace

int16_t Keyboard::Poll() {
  const bool waiting = KeyWaiting();
  const uint8_t shift_state = CallKeyboard(0x02).h.al;
  modifiers = 0;
  if (shift_state & 0x03) modifiers |= kShiftFlag;
  if (shift_state & 0x04) modifiers |= kCtrlFlag;
  if (shift_state & 0x08) modifiers |= kAltFlag;
  return waiting ? 1 : 0;
}

uint32_t Keyboard::Read() {
  key = ReadKeyWord();
  while (KeyWaiting()) {
    ReadKeyWord();
  }
  combined = static_cast<uint32_t>(modifiers) << 8 | key;
  const uint8_t character = static_cast<uint8_t>(key & 0xFF);
  if (IsPrintableCharacter(character)) {
    combined = character;
  }
  return combined;
}

}  // namespace lib3d
