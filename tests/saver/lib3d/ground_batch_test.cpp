// The batch ground projection, both paths, against projecting each point on
// its own and testing it against the clip rectangle.
#include "saver/lib3d/ground_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "saver/lib3d/draw_state.h"
#include "tests/saver/lib3d/lcg.h"

namespace lib3d {
namespace {

// Where the point's record lies among its entry's bytes.
struct Layout {
  int stride, recordAt;
};
// The ground's two pages, and the narrowest and widest entries the vector
// path takes.
constexpr Layout kLayouts[] = {{14, 4}, {14, 9}, {9, 4}, {16, 11}};

// The unrounded terms of a point's projection, to show which edge cases a
// field reaches.
class Terms : public GroundProjection {
 public:
  using GroundProjection::GroundProjection;

  int32_t Depth(const GroundPoint& p) const { return Component(2, p.x, 0, p.z); }
  // The screen x before the limits, or 0 behind the eye.
  int32_t X(const GroundPoint& p) const {
    return Depth(p) > 0 ? Add(Scaled(scaleX_, Component(0, p.x, 0, p.z), Depth(p)), centreX_) : 0;
  }
  // Whether scale x component wraps in x or y.
  bool Wraps(const GroundPoint& p) const {
    const int64_t products[] = {int64_t{scaleX_} * Component(0, p.x, 0, p.z),
                                int64_t{scaleY_} * Component(1, p.x, 0, p.z)};
    for (const int64_t product : products) {
      if (product != static_cast<int32_t>(product)) {
        return true;
      }
    }
    return false;
  }
};

struct Reached {
  bool behind = false, depthOneDrawn = false, atLimit = false, pastLimit = false, wraps = false;
};

struct View {
  Rect clip;
  int16_t magnification;
  double eyeX, eyeY, eyeZ;
  double targetX, targetY, targetZ;
};

class GroundBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Aspect = {7750, 10000}; }
  void TearDown() override {
    ClipRect = {0, 0, 300, 200};
    Aspect = {};
  }

  void Look(const View& v) {
    ClipRect = v.clip;
    viewer_.SetMagnification(v.magnification);
    viewer_.SetPosition(v.eyeX, v.eyeY, v.eyeZ);
    viewer_.SetTarget(v.targetX, v.targetY, v.targetZ);
    viewer_.AimAtTarget();
    viewer_.UpdateMatrix();
  }

  // Every point of a square round the eye (the nearest ones of depth 0, 1
  // and a few), then a coarse grid over the whole 16-bit plane.
  std::vector<GroundPoint> Field() const {
    std::vector<GroundPoint> points;
    const int eyeX = static_cast<int16_t>(viewer_.GetX()), eyeZ = static_cast<int16_t>(viewer_.GetZ());
    for (int dz = -40; dz <= 40; ++dz) {
      for (int dx = -40; dx <= 40; ++dx) {
        points.push_back({static_cast<int16_t>(eyeX + dx), static_cast<int16_t>(eyeZ + dz)});
      }
    }
    for (int z = -32768; z < 32768; z += 1021) {
      for (int x = -32768; x < 32768; x += 1009) {
        points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(z)});
      }
    }
    return points;
  }

  Viewer viewer_;
};

// The points laid out as entries, every other byte random.
std::vector<uint8_t> Entries(const std::vector<GroundPoint>& points, const Layout& layout) {
  lib3d_test::Lcg random(static_cast<uint32_t>(points.size() + layout.stride));
  std::vector<uint8_t> entries(points.size() * layout.stride);
  for (size_t i = 0; i < points.size(); ++i) {
    std::memcpy(&entries[i * layout.stride], &points[i], sizeof(GroundPoint));
    for (int b = sizeof(GroundPoint); b < layout.stride; ++b) {
      entries[i * layout.stride + b] = static_cast<uint8_t>(random.Next(0, 255));
    }
  }
  return entries;
}

// The field as projecting each point and testing it against ClipRect leave
// it, with the indexes inside.
std::vector<uint16_t> ProjectEach(const Viewer& viewer, const std::vector<GroundPoint>& points,
                                  std::vector<uint8_t>& entries, const Layout& layout) {
  const PointClip clip;
  std::vector<uint16_t> inside;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    uint8_t* const record = &entries[i * layout.stride + layout.recordAt];
    ScreenPoint s;
    std::memcpy(&s, record, sizeof s);
    viewer.ProjectGroundPoint(points[i], s);
    s.x = static_cast<int16_t>(s.x + ClipRect.left);
    s.y = static_cast<int16_t>(s.y + ClipRect.top);
    std::memcpy(record, &s, sizeof s);
    if (clip.Inside(s.x, s.y)) {
      inside.push_back(static_cast<uint16_t>(i));
    }
  }
  return inside;
}

using Path = int (GroundBatchProjection::*)(const GroundEntries&, int, int,
                                            GroundBatchProjection::IndexList&) const;

// The field in calls of varied sizes, most not whole vectors, so that calls
// start and end in the middle of one.
std::vector<uint16_t> ProjectInBatches(const Viewer& viewer, Path path,
                                       std::vector<uint8_t>& entries, const Layout& layout) {
  const GroundBatchProjection projection(viewer);
  const GroundEntries field{entries.data(), layout.stride, layout.recordAt};
  const int sizes[] = {1024, 1, 17, 255, 16, 100, 15, 33, 8, 9};
  const int total = static_cast<int>(entries.size() / layout.stride);
  std::vector<uint16_t> inside;
  GroundBatchProjection::IndexList list{};
  for (int first = 0, call = 0; first < total; first += sizes[call++ % 10]) {
    const int n = std::min(sizes[call % 10], total - first);
    const int count = (projection.*path)(field, first, n, list);
    inside.insert(inside.end(), list.begin(), list.begin() + count);
  }
  return inside;
}

// Eyes high, low and at ground level, near the origin and so far out that
// the eye's terms wrap, a magnification at which scale x component wraps
// and one so low that points at depth 1 come within the limits;
// clip rectangles away from the corner, past the screen's left edge, wider
// than 32767 pixels (hidden records then come inside) and empty.
TEST_F(GroundBatchTest, BothPathsProjectAsEachPointOnItsOwn) {
  const View views[] = {
      {{0, 0, 639, 349}, 50, -350, 1900, -860, 0, 500, 3000},
      {{0, 50, 639, 205}, 50, 2000, 300, 9000, -1000, 0, -4000},
      {{100, 30, 500, 300}, 50, 0, 0, 14000, 300, 20, 0},
      {{37, 0, 602, 349}, 2000, 500, 6000, 0, 400, 0, 10},
      {{-30, 0, 639, 349}, 30000, 123, 0, 77, 9000, 0, -5000},
      {{-32000, 0, 1000, 349}, 50, -350, 1900, -860, 0, 500, 3000},
      {{10, 10, 5, 5}, 50, -350, 1900, -860, 0, 500, 3000},
      {{0, 0, 639, 349}, 80, 3.0e7, 900, -2.5e7, 3.0e7 + 5000, 0, -2.5e7 - 9000},
      {{0, 0, 639, 349}, 1, 123, 0, 77, 10123, 0, 177},  // level on the ground: depth 1 drawn
  };
  Reached reached;
  for (const View& v : views) {
    SCOPED_TRACE(::testing::Message() << v.clip.left << " " << v.magnification << " " << v.eyeX);
    Look(v);
    const std::vector<GroundPoint> points = Field();
    const Terms terms(viewer_);
    for (const GroundPoint& p : points) {
      reached.behind |= terms.Depth(p) <= 0;
      reached.depthOneDrawn |= terms.Depth(p) == 1 && std::abs(terms.X(p)) < 1000;
      reached.atLimit |= std::abs(terms.X(p)) == 999;
      reached.pastLimit |= std::abs(terms.X(p)) == 1000;
      reached.wraps |= terms.Wraps(p);
    }
    for (const Layout& layout : kLayouts) {
      SCOPED_TRACE(::testing::Message() << "stride " << layout.stride << " at " << layout.recordAt);
      const std::vector<uint8_t> entries = Entries(points, layout);
      std::vector<uint8_t> want = entries;
      const std::vector<uint16_t> wantInside = ProjectEach(viewer_, points, want, layout);
      std::vector<Path> paths = {&GroundBatchProjection::ProjectPlain};
      if (GroundBatchProjection::WideAvailable()) {
        paths.push_back(&GroundBatchProjection::ProjectWide);
      }
      for (const Path path : paths) {
        std::vector<uint8_t> got = entries;
        EXPECT_EQ(ProjectInBatches(viewer_, path, got, layout), wantInside);
        EXPECT_EQ(got, want);
      }
    }
  }
  EXPECT_TRUE(reached.behind);
  EXPECT_TRUE(reached.depthOneDrawn);
  EXPECT_TRUE(reached.atLimit);
  EXPECT_TRUE(reached.pastLimit);
  EXPECT_TRUE(reached.wraps);
}

}  // namespace
}  // namespace lib3d
