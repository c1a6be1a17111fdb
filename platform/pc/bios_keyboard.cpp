/*
 * Turns key presses and releases into the BIOS's shift flags and type-ahead buffer, and hands the
 * buffered keys out again. A press or a typematic repeat goes through Make, which either updates
 * the flags or stores a key word in the ring buffer. PeekKey and TakeKey read from the other end
 * of the ring. Flags, head, tail and buffer live in the BIOS data area and are read afresh at each
 * use, so this class keeps no second copy of them.
 */
#include "platform/pc/bios_keyboard.h"

#include <algorithm>
#include <array>

namespace pc {

namespace {

constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kEnhancedKeyboardInstalled = 0x10;
constexpr uint8_t kCtrlDown = 0x04, kAltDown = 0x08;    // in 0040:0017
constexpr uint8_t kLeftCtrl = 0x01, kLeftAlt = 0x02;    // in 0040:0018
constexpr uint8_t kRightCtrl = 0x04, kRightAlt = 0x08;  // in 0040:0096

// Each shift key's own flag bit.
struct ShiftKey {
  // Scan code and prefix must both match, since left and right Ctrl share 0x1D; offset and mask
  // then name the flag byte and the bit in it.
  uint8_t scan;
  bool extended;
  uint16_t offset;
  uint8_t mask;
};

constexpr std::array<ShiftKey, 6> kShiftKeys{{
    {0x2A, false, kShiftFlags, 0x02},           // left Shift
    {0x36, false, kShiftFlags, 0x01},           // right Shift
    {0x1D, false, kShiftFlags2, kLeftCtrl},     // left Ctrl
    {0x1D, true, kKeyboardStatus, kRightCtrl},  // right Ctrl
    {0x38, false, kShiftFlags2, kLeftAlt},      // left Alt
    {0x38, true, kKeyboardStatus, kRightAlt},   // right Alt
}};

// A keyboard repeats at most this many make codes into a buffer of 15 keys
// before the BIOS refuses them all; older repeats need not be replayed.
constexpr uint64_t kRepeatsWorthSending = 16;

// Gives each key its own slot below 256: 0x1D maps to 0x1D, and with the prefix to 0x9D.
size_t KeyIndex(uint8_t scan, bool extended) {
  return (extended ? 0x80u : 0u) | (scan & 0x7Fu);
}

}  // namespace

// Equal head and tail mean an empty buffer, so both start at its first slot.
BiosKeyboard::BiosKeyboard(BiosDataArea& data) : data_(data) {
  data_.WriteWord(kKeyBufferHead, kKeyBufferFirst);
  data_.WriteWord(kKeyBufferTail, kKeyBufferFirst);
  data_.SetBit(kKeyboardStatus, kEnhancedKeyboardInstalled, true);
}

void BiosKeyboard::KeyDown(uint8_t scan, bool extended, uint64_t now_ms) {
  const size_t index = KeyIndex(scan, extended);
  // A key already held is ignored, because repeats come from RunTypematic and not from the host.
  if (down_.test(index)) return;
  down_.set(index);
  Make(scan, extended);
  // The newest key takes over the repeating, even while older keys are still held.
  typematic_ = {true, scan, extended, now_ms, 0};
}

void BiosKeyboard::KeyUp(uint8_t scan, bool extended) {
  down_.reset(KeyIndex(scan, extended));
  // The release code is the make code with bit 7 set: 0x1E becomes 0x9E.
  data_port_ = static_cast<uint8_t>(scan | kBreakBit);
  UpdateShiftFlags(scan, extended, false);
  // Releasing some other key leaves the current repeat running.
  if (typematic_.active && typematic_.scan == scan && typematic_.extended == extended) {
    typematic_.active = false;
  }
}

void BiosKeyboard::RunTypematic(uint64_t now_ms) {
  if (!typematic_.active || now_ms < typematic_.pressed_ms + kTypematicDelayMs) return;
  const uint64_t repeating_ms = now_ms - typematic_.pressed_ms - kTypematicDelayMs;
  // Counts all repeats due since the press; the + 1 makes the first one fall exactly when the
  // delay ends.
  const uint64_t due = repeating_ms * kTypematicRepeatsPer10s / 10000 + 1;
  const uint64_t to_send = std::min(due - typematic_.repeats_sent, kRepeatsWorthSending);
  for (uint64_t i = 0; i < to_send; ++i) Make(typematic_.scan, typematic_.extended);
  // Set to the full count even when fewer were sent, so repeats skipped after a long gap are not
  // made up later.
  typematic_.repeats_sent = due;
}

void BiosKeyboard::Make(uint8_t scan, bool extended) {
  data_port_ = scan;
  // Shift keys change flags only and never reach the buffer.
  if (UpdateShiftFlags(scan, extended, true)) return;
  const uint16_t word = StoredKeyWord(scan, extended, CurrentModifier());
  if (word != 0) Store(word);
}

// Returns false when the key is not a shift key.
bool BiosKeyboard::UpdateShiftFlags(uint8_t scan, bool extended, bool down) {
  const auto key = std::find_if(kShiftKeys.begin(), kShiftKeys.end(), [&](const ShiftKey& k) {
    return k.scan == scan && k.extended == extended;
  });
  if (key == kShiftKeys.end()) return false;
  data_.SetBit(key->offset, key->mask, down);
  // 0040:0017 keeps "either Ctrl" and "either Alt" beside the per-side bits.
  data_.SetBit(kShiftFlags, kCtrlDown,
               data_.Bit(kShiftFlags2, kLeftCtrl) || data_.Bit(kKeyboardStatus, kRightCtrl));
  // Recomputed from both sides, so letting go of one Alt keeps the flag while the other is held.
  data_.SetBit(kShiftFlags, kAltDown,
               data_.Bit(kShiftFlags2, kLeftAlt) || data_.Bit(kKeyboardStatus, kRightAlt));
  return true;
}

// Alt wins over Ctrl, and Ctrl over Shift, when several are held.
KeyModifier BiosKeyboard::CurrentModifier() const {
  const uint8_t flags = data_.Read(kShiftFlags);
  if ((flags & kAltDown) != 0) return KeyModifier::kAlt;
  if ((flags & kCtrlDown) != 0) return KeyModifier::kCtrl;
  if ((flags & 0x03) != 0) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

// The BIOS refuses a key when the buffer is full: the tail may not catch up
// with the head, so 16 slots hold 15 keys.
bool BiosKeyboard::Store(uint16_t word) {
  const uint16_t tail = data_.ReadWord(kKeyBufferTail);
  const uint16_t next = NextSlot(tail);
  // With the head at 1Eh and the tail at 3Ch, the next slot wraps to 1Eh, so the key is refused
  // and nothing is written.
  if (next == data_.ReadWord(kKeyBufferHead)) return false;
  data_.WriteWord(tail, word);
  data_.WriteWord(kKeyBufferTail, next);
  return true;
}

std::optional<uint16_t> BiosKeyboard::Head() const {
  const uint16_t head = data_.ReadWord(kKeyBufferHead);
  if (head == data_.ReadWord(kKeyBufferTail)) return std::nullopt;
  return data_.ReadWord(head);
}

// Does not check for an empty buffer, so call it only after Head or PeekKey has found a key.
void BiosKeyboard::DropHead() {
  data_.WriteWord(kKeyBufferHead, NextSlot(data_.ReadWord(kKeyBufferHead)));
}

// Slots are two bytes wide, and the one after 3Ch is 1Eh again.
uint16_t BiosKeyboard::NextSlot(uint16_t slot) {
  const auto next = static_cast<uint16_t>(slot + 2);
  return next >= kKeyBufferLimit ? static_cast<uint16_t>(kKeyBufferFirst) : next;
}

// A standard caller cannot be given every stored key. Those without a standard form are removed
// here for good, so even a peek can shorten the buffer; an enhanced peek removes nothing.
std::optional<uint16_t> BiosKeyboard::PeekKey(bool enhanced) {
  for (std::optional<uint16_t> stored = Head(); stored; stored = Head()) {
    if (enhanced) return EnhancedKeyWord(*stored);
    if (const std::optional<uint16_t> word = StandardKeyWord(*stored)) return word;
    DropHead();
  }
  return std::nullopt;
}

std::optional<uint16_t> BiosKeyboard::TakeKey(bool enhanced) {
  const std::optional<uint16_t> word = PeekKey(enhanced);
  if (word) DropHead();
  return word;
}

uint8_t BiosKeyboard::ShiftFlags() const {
  return data_.Read(kShiftFlags);
}

// The high byte joins the left-side bits (01h, 02h) with the right-side bits (04h, 08h), which do
// not overlap. Right Ctrl alone gives 0x0404: its own bit above, the common Ctrl flag below.
uint16_t BiosKeyboard::ExtendedShiftFlags() const {
  const auto side_bits =
      static_cast<uint8_t>((data_.Read(kShiftFlags2) & (kLeftCtrl | kLeftAlt)) |
                           (data_.Read(kKeyboardStatus) & (kRightCtrl | kRightAlt)));
  return static_cast<uint16_t>((side_bits << 8) | ShiftFlags());
}

}  // namespace pc
