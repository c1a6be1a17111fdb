#include "saver/scene/scene.h"

#include <algorithm>
#include <new>

#include "platform/bgi/graphics.h"
#include "saver/core/com_ports.h"
#include "saver/lib3d/fatal.h"
#include "saver/lib3d/vga_registers.h"

namespace scene {
namespace {

constexpr int16_t kWholeScreenViewport = 0;

}  // namespace

int CompareDepthKeys(int32_t a, int32_t b) {
  if (a < b) {
    return 1;
  }
  return a > b ? -1 : 0;
}

Scene::Scene(lib3d::Graphics& graphics, const saver::Settings& settings)
    : graphics_(graphics), settings_(settings) {}

void Scene::Create() {
  count_ = static_cast<int16_t>(settings_.max_birds * kBirdTriangles + settings_.max_trees);
  objects_.reset(new (std::nothrow) Drawable*[count_]);
  table_.reset(new (std::nothrow) SceneEntry[count_]);
  if (!objects_ || !table_) {
    lib3d::FatalMessage("Mem:objects");
  }
}

void Scene::Build(Flock& flock, Forest& forest, Ground& ground, Message& message) {
  flock_ = &flock;
  forest_ = &forest;
  ground_ = &ground;
  message_ = &message;
  int16_t n = 0;
  for (int16_t b = 0; b < settings_.max_birds; ++b) {
    for (int t = 0; t < kBirdTriangles; ++t) {
      objects_[n++] = &flock.bird(b).triangle(t);
    }
  }
  for (int16_t t = 0; t < settings_.max_trees; ++t) {
    objects_[n++] = &forest.tree(t);
  }
  for (int16_t i = 0; i < count_; ++i) {
    table_[i].object = static_cast<uint32_t>(i);
  }
}

void Scene::ClearKeys() {
  for (int16_t i = 0; i < count_; ++i) {
    objects_[i]->depthKey = 0;
  }
}

void Scene::EraseHiddenPage() {
  graphics_.FlipActivePage();
  // The top-left corner strip is cleared on the whole screen, whatever
  // viewport the scene is drawn in.
  const int16_t viewport = graphics_.currentViewport;
  graphics_.SelectViewport(kWholeScreenViewport);
  bgi::bar(0, 0, 16, 2);
  graphics_.SelectViewport(viewport);
  flock_->EraseBirds();
  ground_->EraseLights();
  forest_->EraseTrees();
  if (settings_.ground_text == 1) {
    message_->EraseMessage();
  }
}

// The COM-port polls sit between the expensive stages, so that serial
// activity is noticed while a frame is being drawn.
void Scene::DrawAndShow() {
  ground_->DrawLights();
  saver::PollComPorts();
  message_->DrawMessage();
  saver::PollComPorts();
  forest_->UpdateForDraw();
  saver::PollComPorts();
  flock_->UpdateForDraw();
  saver::PollComPorts();
  SortByDepth();
  DrawSorted();
  lib3d::RestoreVgaState();
  graphics_.FlipVisualPage();
  saver::PollComPorts();
}

// The sort compares keys only, so it moves the entries exactly as sorting
// the bare object references by their keys would: equal keys end up in the
// same order, and so does the picture.
void Scene::SortByDepth() {
  for (int16_t i = 0; i < count_; ++i) {
    table_[i].depthKey = objects_[table_[i].object]->depthKey;
  }
  std::sort(table_.get(), table_.get() + count_, [](const SceneEntry& a, const SceneEntry& b) {
    return CompareDepthKeys(a.depthKey, b.depthKey) < 0;
  });
}

// The objects draw themselves and never change the table, so its address,
// size and list are read once, not again after every object drawn.
void Scene::DrawSorted() {
  const SceneEntry* const table = table_.get();
  Drawable* const* const objects = objects_.get();
  const int16_t count = count_;
  for (int16_t i = 0; i < count; ++i) {
    if (table[i].depthKey != 0) {
      objects[table[i].object]->Draw();
    }
  }
}

void Scene::DrawBothPages() {
  for (int pass = 0; pass < 2; ++pass) {
    graphics_.FlipActivePage();
    DrawAndShow();
  }
}

void Scene::EraseBothPages() {
  for (int pass = 0; pass < 2; ++pass) {
    forest_->ForceFullErase();
    EraseHiddenPage();
  }
}

}  // namespace scene
