// The polygon half of a bird: 21 vertices, 19 triangles, the projection of the
// vertices for each display page, the visibility test, the per-triangle depth
// keys and wing colours, and the box that erases the bird.
//
// Drawing is double-buffered, so every vertex keeps its projection per page:
// what was drawn on page p is always erased with the coordinates last
// computed while p was the drawing page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "saver/lib3d/graphics.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/viewer.h"
#include "saver/scene/triangle.h"

namespace scene {

constexpr int kBirdVertices = 21;
constexpr int kBirdTriangles = 19;
// Birds count as on screen up to this many pixels outside the viewport.
constexpr int16_t kBirdMargin = 50;

struct BirdVertex {
  lib3d::WorldPoint world{};
  std::array<lib3d::VisibleScreenPoint, 2> screen{};  // last projection for page 0 and page 1
  int32_t depth = 0;                                  // view depth of the latest projection
};

struct ScreenBox {
  int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class PolyModel {
 public:
  // Allocates the 19 triangles; ends the program with "Mem:Poly" when one
  // cannot be had.
  PolyModel(lib3d::Graphics& graphics, lib3d::Viewer& viewer);
  PolyModel(const PolyModel&) = delete;
  PolyModel& operator=(const PolyModel&) = delete;

  void ProjectVertices();
  int16_t IsVisible() const;
  void PrepareTriangles();
  int16_t FacesFront(const Triangle& triangle) const;
  void EraseBox();
  void ClearDepthKeys();

  Triangle& triangle(int index) { return *triangles_[index]; }
  const Triangle& triangle(int index) const { return *triangles_[index]; }
  lib3d::Graphics& graphics() const { return graphics_; }

  std::array<BirdVertex, kBirdVertices> vertices{};
  ScreenBox eraseBox{};
  ScreenBox eraseBoxStart{};
  // 0 normally; 3, 2, 1 while the bird is leaving the flock. The triangles
  // draw nothing while it is not 0.
  int16_t removalCountdown = 0;

 private:
  // FacesFront for the corners' screen points: 1 when, in order, they turn
  // anticlockwise as seen on the screen.
  static int16_t TurnsFront(const std::array<lib3d::ScreenPoint, 3>& p);

  const lib3d::VisibleScreenPoint& OnDrawingPage(int vertex) const {
    return vertices[vertex].screen[graphics_.activePage];
  }

  lib3d::Graphics& graphics_;
  lib3d::Viewer& viewer_;
  std::array<std::unique_ptr<Triangle>, kBirdTriangles> triangles_;
};

}  // namespace scene
