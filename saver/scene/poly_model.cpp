#include "saver/scene/poly_model.h"

#include <algorithm>
#include <new>

#include "platform/bgi/graphics.h"
#include "saver/lib3d/fatal.h"

namespace scene {

PolyModel::PolyModel(lib3d::Graphics& graphics, lib3d::Viewer& viewer)
    : graphics_(graphics), viewer_(viewer) {
  eraseBoxStart = {static_cast<int16_t>(bgi::getmaxx()), static_cast<int16_t>(bgi::getmaxy()), 0,
                   0};
  for (auto& slot : triangles_) {
    slot.reset(new (std::nothrow) Triangle(*this));
    if (!slot) {
      lib3d::FatalMessage("Mem:Poly");
    }
  }
}

void PolyModel::ProjectVertices() {
  const int page = graphics_.activePage;
  const lib3d::PointProjection projection(viewer_, kBirdMargin, kBirdMargin);
  for (BirdVertex& v : vertices) {
    projection.Project(v.world, v.screen[page], v.depth);
  }
}

int16_t PolyModel::IsVisible() const {
  const int page = graphics_.activePage;
  int16_t anyOnScreen = 0;
  for (const BirdVertex& v : vertices) {
    if (v.screen[page].visible) {
      anyOnScreen = 1;
    }
    if (v.depth <= 0) {
      return 0;
    }
  }
  return anyOnScreen;
}

void PolyModel::PrepareTriangles() {
  const int page = graphics_.activePage;
  for (auto& t : triangles_) {
    const BirdVertex& v0 = vertices[t->vertex[0]];
    const BirdVertex& v1 = vertices[t->vertex[1]];
    const BirdVertex& v2 = vertices[t->vertex[2]];
    t->depthKey = (v0.depth + v1.depth + v2.depth) / 3;
    t->points = {{{v0.screen[page].x, v0.screen[page].y},
                  {v1.screen[page].x, v1.screen[page].y},
                  {v2.screen[page].x, v2.screen[page].y}}};
    if (t->shadeMode != ShadeMode::kFixed) {
      t->colour = WingColour(t->shadeMode, vertices[t->inner].world.y, vertices[t->outer].world.y,
                             TurnsFront(t->points));
    }
  }
}

int16_t PolyModel::FacesFront(const Triangle& t) const {
  const lib3d::VisibleScreenPoint& p0 = OnDrawingPage(t.vertex[0]);
  const lib3d::VisibleScreenPoint& p1 = OnDrawingPage(t.vertex[1]);
  const lib3d::VisibleScreenPoint& p2 = OnDrawingPage(t.vertex[2]);
  return TurnsFront({{{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}}});
}

int16_t PolyModel::TurnsFront(const std::array<lib3d::ScreenPoint, 3>& p) {
  // 16-bit differences, sign-extended, then 32-bit products.
  const int32_t d1x = static_cast<int16_t>(p[1].x - p[0].x);
  const int32_t d1y = static_cast<int16_t>(p[1].y - p[0].y);
  const int32_t d2x = static_cast<int16_t>(p[2].x - p[1].x);
  const int32_t d2y = static_cast<int16_t>(p[2].y - p[1].y);
  return d1x * d2y - d1y * d2x < 0 ? 1 : 0;
}

void PolyModel::EraseBox() {
  // Every vertex widens the box, visible or not: one behind the eye still
  // holds the coordinates of its last projection on this page. The box is
  // grown in locals, which the stores to the model's own fields would
  // otherwise force back to memory after every vertex.
  ScreenBox box = eraseBoxStart;
  const int page = graphics_.activePage;
  for (const BirdVertex& v : vertices) {
    // Copied out first: the packed screen records give their fields no
    // alignment to bind a reference to.
    const int16_t x = v.screen[page].x;
    const int16_t y = v.screen[page].y;
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
  }
  eraseBox = box;
  bgi::bar(box.minX, box.minY, box.maxX, box.maxY);
}

void PolyModel::ClearDepthKeys() {
  for (auto& t : triangles_) {
    t->depthKey = 0;
  }
}

}  // namespace scene
