// One wire-frame fir of the forest: a vertical trunk drawn as a tapering band
// of 1 to 7 brown lines, wider the nearer it stands, and 36 drooping green
// branches in 12 whorls of three. It keeps the screen points it was drawn
// with on each display page, so that two frames later it can draw the same
// lines again in black, and the writes its lines made there, so that the
// erase can send them again instead of walking the lines.
#pragma once

#include <array>
#include <cstdint>

#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/line_tape.h"
#include "saver/lib3d/points.h"
#include "saver/scene/drawable.h"
#include "saver/scene/scene_environment.h"

namespace scene {

constexpr int kTreeVertices = 74;  // 0 trunk base, 1 trunk top, 2k and 2k + 1 branch k
constexpr int kTreeSegments = 37;  // 0 the trunk, k = 1..36 the branches
constexpr int16_t kTrunkColourA = 9;
constexpr int16_t kTrunkColourB = 14;
constexpr int16_t kBranchColourA = 4;
constexpr int16_t kBranchColourB = 6;

// Depth keys at which the trunk band narrows: 7, 5, 3 and 1 lines.
constexpr int32_t kFiveLineDepth = 200000;
constexpr int32_t kThreeLineDepth = 800000;
constexpr int32_t kOneLineDepth = 1200000;

enum class TreeVisibility : uint8_t {
  Shown = 1,
  HeldBack = 2,  // replanted during a ground view; shown when it ends
};

struct TreeVertex {
  lib3d::WorldPoint world{};
  std::array<lib3d::VisibleScreenPoint, 2> page{};  // viewport-relative, per display page
};

struct TreeSegment {
  uint8_t from = 0;
  uint8_t to = 0;
  std::array<uint8_t, 2> drawn{};  // set once drawn on that page, never cleared
};

// How many lines of the trunk band are drawn or erased.
enum class TrunkBand : int16_t {
  One = 1,
  Three = 3,
  Five = 5,
  Seven = 7,
};

// The band a trunk is drawn with at a depth key.
TrunkBand TrunkBandAt(int32_t depthKey);

class Tree final : public Drawable {
 public:
  // Height 720..1800 drawn at random; no vertices yet.
  explicit Tree(const SceneEnvironment& environment);

  // Trunk and branches standing on (x, y, z).
  void GrowTree(int32_t x, int32_t y, int32_t z);
  // Draws the tree on the drawing page unless it is leaving, waiting to be
  // replanted or held back.
  void Draw() override;
  // Every vertex into the drawing page's records; sets the depth key.
  void Project();
  // The lines last drawn on the drawing page, again in colour 0.
  void Erase();
  void Translate(int32_t dx, int32_t dy, int32_t dz);
  void ClearTrunkEraseCounters();

  const TreeVertex& vertex(int i) const { return vertices_[i]; }
  const TreeSegment& segment(int j) const { return segments_[j]; }

  int16_t height = 0;
  int16_t trunkColourA = kTrunkColourA;
  int16_t trunkColourB = kTrunkColourB;
  int16_t threeLineErases = 0;  // erases that must still clear a band that wide
  int16_t fiveLineErases = 0;
  int16_t sevenLineErases = 0;
  int16_t eraseCountdown = 0;    // erases still to run after the last drawing
  int16_t removalCountdown = 0;  // 3..1 while the tree leaves
  int16_t replantCountdown = 0;  // 3..1 while it waits to be planted again
  int16_t branchColour = kBranchColourA;
  TreeVisibility visibleState = TreeVisibility::Shown;

 private:
  void GrowBranches();
  TreeSegment* DrawableSegment(int j, int page);
  lib3d::ScreenLine SegmentLine(const TreeSegment& segment, int page) const;
  void DrawTrunk(const lib3d::VisibleScreenPoint& base, const lib3d::VisibleScreenPoint& top,
                 lib3d::LineTape& tape);
  TrunkBand NextEraseBand();

  lib3d::Viewer& viewer_;
  lib3d::Graphics& graphics_;
  std::array<TreeVertex, kTreeVertices> vertices_{};
  std::array<TreeSegment, kTreeSegments> segments_{};
  std::array<lib3d::LineTape, 2> tapes_{};  // per display page
};

}  // namespace scene
