// The masked writes lines made when they were drawn, each line kept under a
// slot number with the ends and the clip rectangle it was drawn with. A
// line's writes (byte offsets within the page and bit masks, in order)
// depend on nothing else, so the same line drawn again under the same clip
// rectangle, as a tree is erased two frames after it was drawn, can be sent
// from the tape instead of being clipped and walked once more.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {

class LineTape {
 public:
  static constexpr int kSlots = 48;
  static constexpr int kWrites = 1024;

  // A line as it was drawn, its ends and clip rectangle packed into one
  // word each; `count` writes from `first` on (none when the clip rejected
  // it), or -1 when the slot holds no line; their offsets lie in `span`.
  struct Kept {
    uint64_t ends = 0;
    uint64_t clip = 0;
    uint16_t first = 0;
    int16_t count = -1;
    MaskedWriter::Span span;
  };

  // Forgets every line, so that the whole tape can be filled again.
  void Clear() {
    used_ = 0;
    for (Kept& k : slots_) k.count = -1;
  }

  // The slot's line when it was kept with these ends and this clip
  // rectangle; null otherwise.
  const Kept* Find(int slot, const ScreenLine& line, const Rect& clip) const {
    const Kept& k = slots_[slot];
    // One test of the three comparisons together, not a branch for each.
    const int same = static_cast<int>(k.ends == std::bit_cast<uint64_t>(line)) &
                     static_cast<int>(k.clip == std::bit_cast<uint64_t>(clip)) &
                     static_cast<int>(k.count >= 0);
    return same != 0 ? &k : nullptr;
  }

  // The writes, each packed as MaskedWriter::Pack packs it.
  const uint32_t* writes() const { return writes_.data(); }

  // Where the next line's writes go: a line is walked onto the tape, then
  // kept there (Keep) when its writes are sure to fit (Fits).
  uint32_t* Free() { return writes_.data() + used_; }

  // Keeps the line under `slot` with the `count` writes at Free(), whose
  // offsets lie in `span`.
  void Keep(int slot, const ScreenLine& line, const Rect& clip, int count,
            MaskedWriter::Span span) {
    slots_[slot] = {std::bit_cast<uint64_t>(line), std::bit_cast<uint64_t>(clip),
                    static_cast<uint16_t>(used_), static_cast<int16_t>(count), span};
    used_ += count;
  }

  // Whether `most` more writes fit on the tape.
  bool Fits(int most) const { return most <= kWrites - used_; }

 private:
  std::array<Kept, kSlots> slots_{};
  std::array<uint32_t, kWrites> writes_{};
  int used_ = 0;
};

}  // namespace lib3d
