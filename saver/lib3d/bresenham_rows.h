// Bresenham's walk along an x-major line (|dx| >= dy >= 0), a row at a time.
//
// The walk itself goes pixel by pixel: the error starts at 2dy - |dx|; after
// each pixel, when the error is >= 0 (a tie included) the walk moves down a
// row and adds 2dy - 2|dx|, otherwise it adds 2dy; either way it moves one
// pixel along x. The line drawer and the polygon edge scanner only need how
// many pixels each row gets, so this hands out whole rows: the steps along x
// before a row's step down are the fewest that bring the error to >= 0.
//
// The error at each decision lies in [0, 2dy), so a row that starts just
// after a step down takes either q - 1 or q steps along x (q = |dx| / dy):
// one division a line and one comparison a row instead of one per pixel.
#pragma once

#include <cstdint>

namespace lib3d {

class XMajorRows {
 public:
  struct Row {
    int32_t pixels = 0;  // on this row, the first one included
    bool last = false;   // the line ends on this row
  };

  XMajorRows(int32_t run, int32_t dy)
      : twoDy_(2 * dy), twoRun_(2 * run), error_(2 * dy - run), stepsLeft_(run) {
    if (dy == 0) {
      steps_ = run;  // one row
      return;
    }
    // With run = 2dy a + b (0 <= b < 2dy), one division gives both: the
    // first row takes ceil (run / 2dy) - 1 steps (error 2dy - run + 2dy k
    // first reaches 0 there), and q = run / dy = 2a + (b >= dy).
    const int32_t a = run / twoDy_;
    const int32_t b = run % twoDy_;
    whole_ = 2 * a + (b >= dy ? 1 : 0);
    steps_ = a + (b > 0 ? 1 : 0) - 1;
  }

  // The next row; the walk then stands on the next row's first pixel.
  Row Next() {
    if (steps_ >= stepsLeft_) {
      return {stepsLeft_ + 1, true};
    }
    const int32_t pixels = steps_ + 1;
    stepsLeft_ -= pixels;
    error_ += twoDy_ * pixels - twoRun_;
    steps_ = whole_ - 1;
    if (error_ + twoDy_ * steps_ < 0) {
      ++steps_;
    }
    return {pixels, false};
  }

 private:
  int32_t twoDy_;
  int32_t twoRun_;
  int32_t error_;      // at the current row's first pixel
  int32_t stepsLeft_;  // steps along x from the current row's first pixel to the line's end
  int32_t whole_ = 0;  // |dx| / dy: a later row takes this many steps, or one fewer
  int32_t steps_ = 0;  // steps along x on the current row before its step down
};

}  // namespace lib3d
