// The scene list: every object whose drawing order depends on its distance
// from the eye (the 19 triangles of every bird, and every tree), and the
// order in which one frame is erased and drawn. The ground lights lie flat
// beneath everything, so they are drawn first and take no part in the sort.
//
// Nothing clears a whole page. Each object erases, on the page about to be
// drawn, exactly what it drew there two frames earlier, from the screen
// coordinates it kept for that page.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/core/settings.h"
#include "saver/lib3d/graphics.h"
#include "saver/scene/drawable.h"
#include "saver/scene/flock.h"
#include "saver/scene/forest.h"
#include "saver/scene/ground.h"
#include "saver/scene/message.h"

namespace scene {

// The sort's comparison of two depth keys: +1 when a is nearer than b, 0
// when they are equal, -1 when a is farther (farthest first).
int CompareDepthKeys(int32_t a, int32_t b);

// A table entry: the object's place in the scene's list of objects and,
// while the table is sorted, a copy of its depth key, so that the
// comparisons read the keys from the table itself instead of from 1256
// objects scattered over the heap, and every move of the sort shifts eight
// bytes.
struct SceneEntry {
  int32_t depthKey = 0;
  uint32_t object = 0;  // index into the list of objects
};
static_assert(sizeof(SceneEntry) == 8);

class Scene {
 public:
  Scene(lib3d::Graphics& graphics, const saver::Settings& settings);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Sizes the table from `max_birds` and `max_trees`; "Mem:objects" when it
  // cannot be had.
  void Create();
  // Fills the table with every bird's triangles, in bird and triangle order,
  // then every tree; the ground lights and the ground text are drawn and
  // erased with them.
  void Build(Flock& flock, Forest& forest, Ground& ground, Message& message);
  void ClearKeys();
  void EraseHiddenPage();
  void DrawAndShow();
  void DrawBothPages();
  void EraseBothPages();

  int16_t count() const { return count_; }
  // The object at place i of the table, in the order of the last sort.
  Drawable* object(int16_t i) const { return objects_[table_[i].object]; }

 private:
  void SortByDepth();
  void DrawSorted();

  lib3d::Graphics& graphics_;
  const saver::Settings& settings_;
  Flock* flock_ = nullptr;
  Forest* forest_ = nullptr;
  Ground* ground_ = nullptr;
  Message* message_ = nullptr;
  int16_t count_ = 0;
  std::unique_ptr<Drawable*[]> objects_;  // in the order Build lists them
  std::unique_ptr<SceneEntry[]> table_;
};

}  // namespace scene
