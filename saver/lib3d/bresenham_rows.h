// Bresenham's walk along an x-major line (|dx| >= dy >= 0), a row at a time.
//
// The walk itself goes pixel by pixel: the error starts at 2dy - |dx|; after
// each pixel, when the error is >= 0 (a tie included) the walk moves down a
// row and adds 2dy - 2|dx|, otherwise it adds 2dy; either way it moves one
// pixel along x. The line drawer and the polygon edge scanner only need how
// many pixels each row gets, so this hands out whole rows: the steps along x
// before a row's step down are the fewest that bring the error to >= 0.
//
// After the first row the error at each decision lies in [0, 2dy), so a row
// that starts just after a step down takes either q - 1 or q steps along x
// (q = |dx| / dy): one comparison a row instead of one per pixel.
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
      : twoDy_(2 * dy),
        twoRun_(2 * run),
        whole_(dy > 0 ? run / dy : 0),
        error_(2 * dy - run),
        stepsLeft_(run),
        steps_(dy > 0 ? FewestSteps() : run) {}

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
  // The fewest steps k >= 0 with error + 2dy k >= 0 (dy > 0).
  int32_t FewestSteps() const { return error_ >= 0 ? 0 : (twoDy_ - 1 - error_) / twoDy_; }

  int32_t twoDy_;
  int32_t twoRun_;
  int32_t whole_;      // |dx| / dy: a later row takes this many steps, or one fewer
  int32_t error_;      // at the current row's first pixel
  int32_t stepsLeft_;  // steps along x from the current row's first pixel to the line's end
  int32_t steps_;      // steps along x on the current row before its step down
};

}  // namespace lib3d
