// A depth-sorted scene object. The scene list gives every such object a depth
// key each frame, sorts the list from the farthest to the nearest and draws
// them in that order over whatever lies behind (the painter's algorithm; there
// is no depth buffer).
#pragma once

#include <cstdint>

namespace scene {

class Drawable {
 public:
  // Draw the object on the drawing page.
  virtual void Draw() = 0;

  // View depth in the viewer's projection units, larger is farther;
  // 0 means the object is not drawn this frame.
  int32_t depthKey = 0;

 protected:
  Drawable() = default;
  ~Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
};

}  // namespace scene
