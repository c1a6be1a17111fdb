// The EGA/VGA card in its 16-colour planar mode: four 64 KB planes behind the
// A000h window, the graphics controller, the sequencer's map mask, the four
// latches, the attribute palette, the DAC and the display start.
//
// The four planes are kept interleaved: byte p of memory[offset] is plane p's
// byte at that offset, and the latches are one 32-bit word in the same order.
// A CPU write then becomes a few 32-bit operations, which keeps every later
// frame's many read-modify-write cycles cheap.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/pc/vga_attribute.h"
#include "platform/pc/vga_dac.h"
#include "platform/pc/vga_write_modes.h"

namespace pc {

constexpr uint32_t kPlaneBytes = 0x10000;
constexpr uint16_t kBytesPerRow = 80;
constexpr uint16_t kPageBytes = kBytesPerRow * host::kScreenHeight;  // 28000

// A page's plane words in the order the screen shows them, as a scan-out
// left them: what a picture scanned over them holds.
using PageWords = std::array<uint32_t, kPageBytes>;

// Graphics controller register indexes (port 3CEh selects, 3CFh holds data).
enum GraphicsRegister : uint8_t {
  kSetReset = 0,
  kEnableSetReset = 1,
  kColorCompare = 2,
  kDataRotate = 3,     // bits 0-2 rotate count, bits 3-4 function: 0 replace, 1 AND, 2 OR, 3 XOR
  kReadMapSelect = 4,  // bits 0-1 the plane a read returns
  kGraphicsMode = 5,   // bits 0-1 write mode, bit 3 read mode
  kMiscellaneous = 6,
  kColorDontCare = 7,
  kBitMask = 8,
};
constexpr uint8_t kGraphicsRegisters = 9;

// The fields of the registers the write and read paths depend on.
constexpr uint8_t kRotateCountBits = 0x07;  // data rotate, bits 0-2
constexpr int kFunctionSelectShift = 3;     // data rotate, bits 3-4
constexpr uint8_t kFunctionSelectBits = 0x03;
constexpr uint8_t kReadMapBits = 0x03;    // read map select, bits 0-1
constexpr uint8_t kWriteModeBits = 0x03;  // graphics mode, bits 0-1

// Sequencer register indexes (port 3C4h selects, 3C5h holds data).
enum SequencerRegister : uint8_t {
  kSequencerReset = 0,
  kClockingMode = 1,
  kMapMask = 2,  // bits 0-3: the planes a CPU write reaches
  kMemoryMode = 4,
};
constexpr uint8_t kSequencerRegisters = 5;

class Vga {
 public:
  Vga();  // the state the BIOS leaves after setting the 640 x 350 16-colour mode
  ~Vga();

  // CPU access to the A000h window at `offset` (0..FFFFh). A read loads the
  // four latches and returns the plane chosen by read map select (read mode 0).
  // Both are forced inline: the drawing code makes thousands of these a frame.
  [[gnu::always_inline]] uint8_t Read(uint16_t offset) {
    latches_ = memory_[offset];
    return static_cast<uint8_t>(latches_ >> read_shift_);
  }
  [[gnu::always_inline]] void Write(uint16_t offset, uint8_t value) {
    uint32_t& stored = memory_[offset];
    // Write mode 0 is what all drawing uses; the others take the general path.
    const uint32_t written = write_.mode == WriteMode::kMode0
                                 ? WriteMode0Planes(write_, value, latches_)
                                 : WrittenPlanes(write_, value, latches_);
    stored = StorePlanes(write_, written, stored);
    shown_page_written_ |= static_cast<uint16_t>(offset - display_start_) < kPageBytes;
  }

  // The x86 exchange of a register with a video byte: a read that loads the
  // latches, then a write of `value` to the same byte; returns the byte
  // read. One load of the byte serves both halves.
  [[gnu::always_inline]] uint8_t Exchange(uint16_t offset, uint8_t value) {
    uint32_t& stored = memory_[offset];
    const uint32_t old = stored;
    latches_ = old;
    stored = StorePlanes(write_, FastWrittenPlanes(write_, value, old), old);
    shown_page_written_ |= static_cast<uint16_t>(offset - display_start_) < kPageBytes;
    return static_cast<uint8_t>(old >> read_shift_);
  }

  // `count` (0..10000h) exchanges of `value` with the bytes from `offset`
  // up, the offset wrapping at 64 KB: memory, latches (the last byte read)
  // and the shown-page flag end as the byte-by-byte exchanges leave them.
  void ExchangeRun(uint16_t offset, uint32_t count, uint8_t value);
  // `rows` such runs of `count` exchanges, each run starting `stride` bytes
  // after the one before (offsets wrapping at 64 KB), as that many
  // ExchangeRun calls in order leave everything.
  void ExchangeRows(uint16_t offset, uint32_t count, uint32_t rows, uint16_t stride, uint8_t value);

  // A box of `rows` rows of `bytes` (2 or more) exchanges each, `stride`
  // bytes apart from `offset` on, whose rows' first bytes are exchanged
  // under bit mask `left_mask`, last bytes under `right_mask` and the bytes
  // between under FFh, whatever the bit mask register holds: what boxes of
  // the first column, the middle columns and the last column, each under
  // its mask, leave. False, changing nothing, when the rows could overlap
  // or pass FFFFh; the caller then makes the boxes one at a time.
  bool ExchangeEdgedRows(uint16_t offset, uint32_t bytes, uint32_t rows, uint16_t stride,
                         uint8_t left_mask, uint8_t right_mask, uint8_t value);

  // Register writes are inline too: the drawing code sends a bit mask or a
  // colour before many of its byte writes.
  void WriteGraphicsIndex(uint8_t index) { graphics_index_ = index; }
  void WriteGraphicsData(uint8_t value) {
    // Only registers 0-8 exist; writes to other indexes go nowhere. (The
    // index is read once: a byte store may alias it, which would force the
    // compiler to load it again.)
    const uint8_t index = graphics_index_;
    if (index >= kGraphicsRegisters) return;
    graphics_[index] = value;
    DeriveFromGraphicsRegister(static_cast<GraphicsRegister>(index), value);
  }
  uint8_t ReadGraphicsIndex() const { return graphics_index_; }
  uint8_t ReadGraphicsData() const;
  void WriteSequencerIndex(uint8_t index) { sequencer_index_ = index; }
  void WriteSequencerData(uint8_t value) {
    // Only registers 0-4 exist; writes to other indexes go nowhere.
    const uint8_t index = sequencer_index_;
    if (index >= kSequencerRegisters) return;
    sequencer_[index] = value;
    if (index == kMapMask) DeriveMapMask(value);
  }
  uint8_t ReadSequencerIndex() const { return sequencer_index_; }
  uint8_t ReadSequencerData() const;

  uint8_t GraphicsRegisterValue(GraphicsRegister index) const { return graphics_[index]; }
  uint8_t SequencerRegisterValue(SequencerRegister index) const { return sequencer_[index]; }

  // Attribute controller palette: colour number 0..15 -> DAC register 0..63.
  void SetPaletteEntry(int colour, uint8_t dac_register);
  uint8_t PaletteEntry(int colour) const;
  // DAC: 256 registers of 6-bit red, green, blue; 0..63 start as the EGA colours.
  void SetDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue);
  std::array<uint8_t, 3> DacRegister(int index) const;

  // CRTC start address: the offset within the planes that the screen shows
  // (0 for page 0, 8000h for page 1).
  void SetDisplayStart(uint16_t offset) { display_start_ = offset; }
  uint16_t DisplayStart() const { return display_start_; }

  // The shown page as colour numbers, and the 16 colours as 8-bit RGB: a
  // picture on its own (serial 0).
  void ScanOut(host::Picture& out) const;
  // The same picture, scanned over what `out` holds: only the bytes whose
  // plane words differ from `scanned` (the words `out` was scanned from)
  // are converted again and marked in `out.changed`; `out` gets a new serial
  // and is `scanned_over` its old one. A picture of serial 0 is scanned
  // whole, every group marked.
  void ScanOutChanges(host::Picture& out, PageWords& scanned) const;
  // True once a CPU write touched the shown page since the last scan-out.
  bool ShownPageWritten() const { return shown_page_written_; }

  // Direct views of the planes and the latches, for tests.
  uint8_t PlaneByte(int plane, uint16_t offset) const;
  uint32_t Latches() const { return latches_; }

 private:
  friend class MaskedExchanges;  // works on the planes with the registers it was made with
  friend class ColouredExchanges;  // likewise, with a colour of its own for each byte

  // Registers keep the byte that was written; the write path works from
  // expanded forms, so a register write refreshes the one form it feeds and
  // a CPU write costs a handful of 32-bit operations.
  void DeriveFromGraphicsRegister(GraphicsRegister index, uint8_t value) {
    switch (index) {
      case kSetReset:
        write_.set_reset = ExpandPlaneBits(value);
        break;
      case kEnableSetReset:
        write_.enable_set_reset = ExpandPlaneBits(value);
        break;
      case kDataRotate:
        write_.rotate = static_cast<uint8_t>(value & kRotateCountBits);
        write_.op = static_cast<RasterOp>((value >> kFunctionSelectShift) & kFunctionSelectBits);
        break;
      case kReadMapSelect:
        read_shift_ = static_cast<uint8_t>(8 * (value & kReadMapBits));
        break;
      case kGraphicsMode:
        write_.mode = static_cast<WriteMode>(value & kWriteModeBits);
        break;
      case kBitMask:
        write_.bit_mask = ReplicateByte(value);
        break;
      case kColorCompare:
      case kMiscellaneous:
      case kColorDontCare:
        break;  // read mode 1 and the memory map are not modelled
    }
  }
  void DeriveMapMask(uint8_t value) { write_.map_mask = ExpandPlaneBits(value); }
  bool TouchesShownPage(uint32_t first, uint32_t count) const;
  void ScanColours(host::Picture& out) const;

  std::array<uint32_t, kPlaneBytes> memory_{};
  uint32_t latches_ = 0;

  uint8_t graphics_index_ = 0;
  std::array<uint8_t, kGraphicsRegisters> graphics_{};  // indexed by GraphicsRegister
  uint8_t sequencer_index_ = 0;
  std::array<uint8_t, kSequencerRegisters> sequencer_{};  // by SequencerRegister (3: character map)

  std::array<uint8_t, kPaletteEntries> palette_{};
  std::array<DacColour, kDacRegisters> dac_{};
  uint16_t display_start_ = 0;
  mutable bool shown_page_written_ = false;

  // Derived from the registers, each form refreshed when its register is written.
  WriteState write_{};
  uint8_t read_shift_ = 0;  // 8 x read map select: where the chosen plane sits in a plane word
};

}  // namespace pc
