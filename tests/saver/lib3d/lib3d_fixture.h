// A fresh virtual PC in the 640 x 350 two-page mode with the program's
// viewports, and looks straight into the planes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/graphics.h"

namespace lib3d_test {

// The colour number of a pixel of page 0 or 1.
inline uint8_t PixelAt(int page, int x, int y) {
  const auto offset = static_cast<uint16_t>(page * 0x8000 + y * 80 + x / 8);
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if (pc::TheMachine().vga().PlaneByte(plane, offset) & (0x80 >> (x % 8))) {
      colour = static_cast<uint8_t>(colour | (1 << plane));
    }
  }
  return colour;
}

// How many pixels of a page are not colour 0.
inline int InkCount(int page) {
  int count = 0;
  for (int offset = 0; offset < pc::kPageBytes; ++offset) {
    uint8_t any = 0;
    for (int plane = 0; plane < 4; ++plane) {
      any |= pc::TheMachine().vga().PlaneByte(plane, static_cast<uint16_t>(page * 0x8000 + offset));
    }
    count += std::popcount(any);
  }
  return count;
}

// What a drawing routine can leave on the card: the planes' first
// `planeBytes` offsets, the latches, every graphics register, the index and
// the shown-page flag.
struct CardState {
  std::vector<uint8_t> planes;
  uint32_t latches = 0;
  std::array<uint8_t, pc::kGraphicsRegisters> registers{};
  uint8_t index = 0;
  bool shownWritten = false;
  bool operator==(const CardState&) const = default;
};

inline CardState TakeCard(uint32_t planeBytes) {
  const pc::Vga& vga = pc::TheMachine().vga();
  CardState state;
  for (int plane = 0; plane < 4; ++plane) {
    for (uint32_t at = 0; at < planeBytes; ++at) {
      state.planes.push_back(vga.PlaneByte(plane, static_cast<uint16_t>(at)));
    }
  }
  state.latches = vga.Latches();
  for (uint8_t r = 0; r < pc::kGraphicsRegisters; ++r) {
    state.registers[r] = vga.GraphicsRegisterValue(static_cast<pc::GraphicsRegister>(r));
  }
  state.index = vga.ReadGraphicsIndex();
  state.shownWritten = vga.ShownPageWritten();
  return state;
}

class Lib3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    graphics_ = std::make_unique<lib3d::Graphics>();
    graphics_->Open(bgi::VGA, bgi::VGAMED, "");
    graphics_->DefineViewport(0, 0, 0, 639, 349, 1, 0);
    graphics_->DefineViewport(1, 0, 0, 639, 349, 1, 0);
    graphics_->DefineViewport(2, 0, 50, 639, 205, 1, 0);
    graphics_->SetPageModes(1, 0);
    graphics_->ResetPages();
    graphics_->SelectViewport(1);
  }
  void TearDown() override {
    graphics_->Close();
    bgi::graphresult();
    graphics_.reset();
    lib3d::ClipRect = {0, 0, 300, 200};
    lib3d::Aspect = {};
  }

  std::unique_ptr<lib3d::Graphics> graphics_;
};

}  // namespace lib3d_test
