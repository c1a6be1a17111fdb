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

namespace lib3d {

class LineTape {
 public:
  static constexpr int kSlots = 48;
  static constexpr int kWrites = 1024;

  // A line as it was drawn, its ends and clip rectangle packed into one
  // word each; `count` writes from `first` on (none when the clip rejected
  // it), or -1 when the slot holds no line.
  struct Kept {
    uint64_t ends = 0;
    uint64_t clip = 0;
    uint16_t first = 0;
    int16_t count = -1;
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
    const bool same = (k.ends == std::bit_cast<uint64_t>(line)) &
                      (k.clip == std::bit_cast<uint64_t>(clip)) & (k.count >= 0);
    return same ? &k : nullptr;
  }

  // A write packed as offset | mask << 16.
  static uint16_t OffsetOf(uint32_t write) { return static_cast<uint16_t>(write); }
  static uint8_t MaskOf(uint32_t write) { return static_cast<uint8_t>(write >> 16); }
  const uint32_t* writes() const { return writes_.data(); }

  // Keeps a line's writes as they are made, through a local pointer the
  // compiler can hold in a register; made only when they are sure to fit
  // (Fits), so that no write is checked.
  class Keeper {
   public:
    Keeper(LineTape& tape, int slot, const ScreenLine& line, const Rect& clip)
        : tape_(tape), slot_(slot), next_(tape.writes_.data() + tape.used_) {
      tape_.slots_[slot] = {std::bit_cast<uint64_t>(line), std::bit_cast<uint64_t>(clip),
                            static_cast<uint16_t>(tape.used_), 0};
    }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;
    ~Keeper() {
      const int used = static_cast<int>(next_ - tape_.writes_.data());
      Kept& k = tape_.slots_[slot_];
      k.count = static_cast<int16_t>(used - k.first);
      tape_.used_ = used;
    }

    void Keep(uint16_t offset, uint8_t mask) {
      *next_++ = offset | static_cast<uint32_t>(mask) << 16;
    }

   private:
    LineTape& tape_;
    int slot_;
    uint32_t* next_;
  };

  // Whether `most` more writes fit on the tape.
  bool Fits(int most) const { return most <= kWrites - used_; }

 private:
  std::array<Kept, kSlots> slots_{};
  std::array<uint32_t, kWrites> writes_{};
  int used_ = 0;
};

}  // namespace lib3d
