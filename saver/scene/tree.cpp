#include "saver/scene/tree.h"

#include <algorithm>
#include <cstddef>

#include "saver/core/random.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/fixed.h"
#include "saver/lib3d/line_tape.h"
#include "saver/lib3d/point_batch.h"

namespace scene {
namespace {

constexpr int kBranches = 36;
constexpr int kBranchesPerWhorl = 3;
constexpr int kWhorls = 12;
constexpr lib3d::Angle kHeadingStep = 1200;
constexpr lib3d::Angle kHeadingJitter = static_cast<lib3d::Angle>(kHeadingStep * 0.2);
constexpr lib3d::Angle kPitch = 3100;  // 50 degrees below the horizontal
constexpr lib3d::Angle kPitchJitter = static_cast<lib3d::Angle>(kPitch * 0.025);
constexpr int16_t kMarginY = 1000;
constexpr int16_t kMarginX = 400;
constexpr int16_t kErasesAfterDrawing = 2;
constexpr uint8_t kErase = 0;
constexpr int16_t kReplace = 0;

// Tape slots: the widest band's lines from the left, then the branches.
constexpr int kBandSlots = static_cast<int>(TrunkBand::Seven);
static_assert(kBandSlots + kTreeSegments - 1 <= lib3d::LineTape::kSlots);
uint8_t BranchSlot(int j) {
  return static_cast<uint8_t>(kBandSlots - 1 + j);
}

// A value from -jitter to +jitter.
int16_t Jitter(int16_t jitter) {
  return static_cast<int16_t>(saver::random(static_cast<int16_t>(2 * jitter + 1)) - jitter);
}

// A band of n lines (n odd) from the base to the top, the base offsets
// -h..+h and the top offsets one pixel nearer the middle, so the band tapers;
// the colours alternate from the first colour outward in. `draw` takes each
// line, its colour and its tape slot.
template <typename DrawBandLine>
void DrawBand(TrunkBand band, const lib3d::VisibleScreenPoint& base,
              const lib3d::VisibleScreenPoint& top, int16_t colourA, int16_t colourB,
              DrawBandLine draw) {
  const int16_t half = static_cast<int16_t>((static_cast<int16_t>(band) - 1) / 2);
  for (int16_t a = static_cast<int16_t>(-half); a <= half; ++a) {
    const int16_t b = static_cast<int16_t>(a > 0 ? a - 1 : a < 0 ? a + 1 : 0);
    const int16_t colour = (a + half) % 2 == 0 ? colourA : colourB;
    const lib3d::ScreenLine line{static_cast<int16_t>(base.x + a), base.y,
                                 static_cast<int16_t>(top.x + b), top.y};
    draw(line, static_cast<uint8_t>(colour), static_cast<uint8_t>(a + kBandSlots / 2));
  }
}

}  // namespace

TrunkBand TrunkBandAt(int32_t depthKey) {
  if (depthKey < kFiveLineDepth) {
    return TrunkBand::Seven;
  }
  if (depthKey < kThreeLineDepth) {
    return TrunkBand::Five;
  }
  return depthKey < kOneLineDepth ? TrunkBand::Three : TrunkBand::One;
}

Tree::Tree(const SceneEnvironment& environment)
    : height(static_cast<int16_t>(saver::random(1081) + 720)),
      viewer_(environment.viewer),
      graphics_(environment.graphics) {}

void Tree::GrowTree(int32_t x, int32_t y, int32_t z) {
  vertices_[0].world = {x, y, z};
  vertices_[1].world = {x, y + height, z};
  segments_[0] = {0, 1, {}};
  GrowBranches();
}

// Twelve whorls of three branches climb the trunk from 0.35 H; each branch
// droops 42 to 58 degrees, and the branches shorten linearly toward the top.
void Tree::GrowBranches() {
  const double h = height;
  double level = h * 0.35;
  const double shortest = h * 0.02;
  const double spread = h * 0.2;
  const double step = (h - h * 0.03 - level) / kWhorls;
  const int16_t levelJitter = static_cast<int16_t>(step * 0.2);
  const lib3d::WorldPoint& base = vertices_[0].world;
  int whorlCount = 0;
  lib3d::Angle heading = saver::random(lib3d::kFullTurn);
  for (int k = 1; k <= kBranches; ++k) {
    const int s = 2 * k;
    vertices_[s].world = {base.x, static_cast<int32_t>(base.y + level + step), base.z};
    const lib3d::Angle pitch = static_cast<lib3d::Angle>(Jitter(kPitchJitter) + kPitch);
    const int32_t length = static_cast<int32_t>((1 - level / h) * spread * 1.8 + shortest);
    viewer_.PointAt(vertices_[s].world, vertices_[s + 1].world, heading, pitch, length);
    segments_[k] = {static_cast<uint8_t>(s), static_cast<uint8_t>(s + 1), {}};
    if (++whorlCount == kBranchesPerWhorl) {
      level = level + step + Jitter(levelJitter);
      if (h < level) {
        level = h - levelJitter;
      }
      whorlCount = 0;
      heading = saver::random(lib3d::kFullTurn);
    } else {
      heading = static_cast<lib3d::Angle>(heading + Jitter(kHeadingJitter) + kHeadingStep);
      lib3d::NormalizeAngle(heading);
    }
  }
}

// The depth key is the trunk base's view depth, or 0 when any vertex lies
// behind the eye or none is on the screen.
void Tree::Project() {
  const int page = graphics_.activePage;
  const lib3d::PointBatchProjection projection(viewer_, kMarginY, kMarginX);
  std::array<int32_t, kTreeVertices> depths;
  const int16_t anyVisible = projection.Project(
      {reinterpret_cast<uint8_t*>(vertices_.data()), sizeof(TreeVertex),
       static_cast<int32_t>(offsetof(TreeVertex, page) + page * sizeof(lib3d::VisibleScreenPoint))},
      kTreeVertices, depths.data());
  const bool behind = std::any_of(depths.begin(), depths.end(), [](int32_t d) { return d <= 0; });
  depthKey = behind || anyVisible == 0 ? 0 : depths[0];
}

void Tree::Draw() {
  if (removalCountdown != 0 || replantCountdown != 0 || visibleState != TreeVisibility::Shown) {
    return;
  }
  const int page = graphics_.activePage;
  lib3d::LineTape& tape = tapes_[page];
  tape.Clear();
  if (const TreeSegment* trunk = DrawableSegment(0, page)) {
    DrawTrunk(vertices_[trunk->from].page[page], vertices_[trunk->to].page[page], tape);
  }
  std::array<lib3d::ScreenLine, kTreeSegments> branches;
  std::array<uint8_t, kTreeSegments> slots;
  int count = 0;
  for (int j = 1; j < kTreeSegments; ++j) {
    if (const TreeSegment* segment = DrawableSegment(j, page)) {
      branches[count] = SegmentLine(*segment, page);
      slots[count++] = BranchSlot(j);
    }
  }
  lib3d::DrawAndKeepLines(branches.data(), slots.data(), count, static_cast<uint8_t>(branchColour),
                          kReplace, tape);
}

lib3d::ScreenLine Tree::SegmentLine(const TreeSegment& segment, int page) const {
  const lib3d::VisibleScreenPoint& from = vertices_[segment.from].page[page];
  const lib3d::VisibleScreenPoint& to = vertices_[segment.to].page[page];
  return {from.x, from.y, to.x, to.y};
}

// Segment j when both its ends are visible on the page, marked drawn there
// and the tree owing its erases; null otherwise.
TreeSegment* Tree::DrawableSegment(int j, int page) {
  TreeSegment& segment = segments_[j];
  if (vertices_[segment.from].page[page].visible == 0 ||
      vertices_[segment.to].page[page].visible == 0) {
    return nullptr;
  }
  segment.drawn[page] = 1;
  eraseCountdown = kErasesAfterDrawing;
  return &segment;
}

// The band's width steps with the distance, so near trunks look solid; the
// widest band drawn is remembered for the next two erases.
void Tree::DrawTrunk(const lib3d::VisibleScreenPoint& base, const lib3d::VisibleScreenPoint& top,
                     lib3d::LineTape& tape) {
  const TrunkBand band = TrunkBandAt(depthKey);
  switch (band) {
    case TrunkBand::Seven:
      sevenLineErases = kErasesAfterDrawing;
      break;
    case TrunkBand::Five:
      fiveLineErases = kErasesAfterDrawing;
      break;
    case TrunkBand::Three:
      threeLineErases = kErasesAfterDrawing;
      break;
    case TrunkBand::One:
      break;
  }
  DrawBand(band, base, top, trunkColourA, trunkColourB,
           [&tape](const lib3d::ScreenLine& line, uint8_t colour, uint8_t slot) {
             lib3d::DrawAndKeepLines(&line, &slot, 1, colour, kReplace, tape);
           });
}

void Tree::Erase() {
  if (eraseCountdown == 0) {
    return;
  }
  --eraseCountdown;
  const int page = graphics_.activePage;
  // Every erase line is colour 0 replacing, so they all go out as one
  // string; the lines drawn on this page since are sent from its tape.
  std::array<lib3d::ScreenLine, kBandSlots + kTreeSegments - 1> lines;
  std::array<uint8_t, kBandSlots + kTreeSegments - 1> slots;
  int count = 0;
  for (int j = 0; j < kTreeSegments; ++j) {
    const TreeSegment& segment = segments_[j];
    if (segment.drawn[page] == 0) {
      continue;
    }
    if (j == 0) {
      DrawBand(NextEraseBand(), vertices_[segment.from].page[page],
               vertices_[segment.to].page[page], kErase, kErase,
               [&lines, &slots, &count](const lib3d::ScreenLine& line, uint8_t, uint8_t slot) {
                 lines[count] = line;
                 slots[count++] = slot;
               });
    } else {
      lines[count] = SegmentLine(segment, page);
      slots[count++] = BranchSlot(j);
    }
  }
  lib3d::DrawLinesFromTape(lines.data(), slots.data(), count, kErase, kReplace, tapes_[page]);
}

// The widest band still owed an erase; the bands nest, so a wider erase
// also clears every narrower trunk.
TrunkBand Tree::NextEraseBand() {
  if (sevenLineErases != 0) {
    --sevenLineErases;
    return TrunkBand::Seven;
  }
  if (fiveLineErases != 0) {
    --fiveLineErases;
    return TrunkBand::Five;
  }
  if (threeLineErases != 0) {
    --threeLineErases;
    return TrunkBand::Three;
  }
  return TrunkBand::One;
}

void Tree::Translate(int32_t dx, int32_t dy, int32_t dz) {
  for (TreeVertex& v : vertices_) {
    v.world.x += dx;
    v.world.y += dy;
    v.world.z += dz;
  }
}

void Tree::ClearTrunkEraseCounters() {
  threeLineErases = 0;
  fiveLineErases = 0;
  sevenLineErases = 0;
}

}  // namespace scene
