// Bresenham's walk along an x-major line (|dx| >= dy >= 0), a row at a time.
//
// The walk itself goes pixel by pixel: the error starts at 2dy - |dx|; after
// each pixel, when the error is >= 0 (a tie included) the walk moves down a
// row and adds 2dy - 2|dx|, otherwise it adds 2dy; either way it moves one
// pixel along x. The line drawer only needs how many pixels each row gets,
// so this hands out whole rows: the steps along x before a row's step down
// are the fewest that bring the error to >= 0.
//
// The error at each decision lies in [0, 2dy), so a row that starts just
// after a step down takes either q - 1 or q steps along x (q = |dx| / dy):
// one division a line and one comparison a row instead of one per pixel,
// the error at each step down carried from row to row by additions.
#pragma once

#include <cstdint>

namespace lib3d {

class XMajorRows {
 public:
  struct Row {
    int32_t pixels = 0;  // on this row, the first one included
    bool last = false;   // the line ends on this row
  };

  XMajorRows(int32_t run, int32_t dy) : stepsLeft_(run) {
    if (dy == 0) {
      steps_ = run;  // one row
      return;
    }
    // With run = 2dy a + b (0 <= b < 2dy), one division gives both: the
    // first row takes ceil (run / 2dy) - 1 steps (error 2dy - run + 2dy k
    // first reaches 0 there), and q = run / dy = 2a + (b >= dy).
    const int32_t twoDy = 2 * dy;
    const int32_t a = run / twoDy;
    const int32_t b = run % twoDy;
    whole_ = 2 * a + (b >= dy ? 1 : 0);
    steps_ = a + (b > 0 ? 1 : 0) - 1;
    twoDy_ = twoDy;
    decision_ = twoDy - run + twoDy * steps_;
    slide_ = twoDy * whole_ - 2 * run;
  }

  // The next row; the walk then stands on the next row's first pixel.
  Row Next() {
    if (steps_ >= stepsLeft_) {
      return {stepsLeft_ + 1, true};
    }
    const int32_t pixels = steps_ + 1;
    stepsLeft_ -= pixels;
    // The next row's decision after q - 1 steps; below 0, it takes q.
    decision_ += slide_;
    steps_ = whole_ - 1;
    if (decision_ < 0) {
      decision_ += twoDy_;
      ++steps_;
    }
    return {pixels, false};
  }

 private:
  int32_t stepsLeft_;  // steps along x from the current row's first pixel to the line's end
  int32_t whole_ = 0;  // |dx| / dy: a later row takes this many steps, or one fewer
  int32_t steps_ = 0;  // steps along x on the current row before its step down
  int32_t twoDy_ = 0;
  // The error at the current row's step down, in [0, 2dy); a row of q - 1
  // steps moves it by slide_ = 2dy q - 2|dx| (<= 0), a row of q by 2dy more.
  int32_t decision_ = 0;
  int32_t slide_ = 0;
};

}  // namespace lib3d
