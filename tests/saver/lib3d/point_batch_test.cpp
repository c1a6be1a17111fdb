// The batch vertex projection, both paths, against projecting each vertex
// on its own.
#include "saver/lib3d/point_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/graphics.h"
#include "tests/saver/lib3d/lcg.h"

namespace lib3d {
namespace {

using Path = int16_t (PointBatchProjection::*)(const WorldEntries&, int, int32_t*) const;

struct Layout {
  int stride, recordAt;
};
// A tree's vertex on either page, the narrowest entry the vector path takes,
// and one too wide for it.
constexpr Layout kLayouts[] = {{24, 12}, {24, 17}, {20, 12}, {20, 15}, {28, 12}};

struct View {
  Rect viewport;
  int16_t magnification;
  double eyeX, eyeY, eyeZ;
  double targetX, targetY, targetZ;
};

class PointBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClipRect = {0, 0, 639, 349};
    Aspect = {7750, 10000};
    graphics_.currentViewport = 1;
  }
  void TearDown() override {
    ClipRect = {0, 0, 300, 200};
    Aspect = {};
  }

  void Look(const View& v) {
    graphics_.viewports[1] = {
        v.viewport.left, v.viewport.top, v.viewport.right, v.viewport.bottom, 1, 0};
    viewer_.SetMagnification(v.magnification);
    viewer_.SetPosition(v.eyeX, v.eyeY, v.eyeZ);
    viewer_.SetTarget(v.targetX, v.targetY, v.targetZ);
    viewer_.AimAtTarget();
    viewer_.UpdateMatrix();
  }

  Graphics graphics_;
  Viewer viewer_;
};

int32_t AnyWord(lib3d_test::Lcg& random) {
  const auto high = static_cast<uint32_t>(random.Next(0, 0xFFFF));
  return static_cast<int32_t>(high << 16 | static_cast<uint32_t>(random.Next(0, 0xFFFF)));
}

// Points round the target, behind the eye and level with it, at the
// margins' edges and across the whole 32-bit range; records that start as
// noise, so that a record left alone shows.
std::vector<uint8_t> Entries(lib3d_test::Lcg& random, const View& v, int n, const Layout& layout) {
  std::vector<uint8_t> entries(static_cast<std::size_t>(n * layout.stride));
  for (uint8_t& byte : entries) {
    byte = static_cast<uint8_t>(random.Next(0, 255));
  }
  for (int i = 0; i < n; ++i) {
    const int spread = i % 3 == 0 ? 30000 : i % 3 == 1 ? 3000 : 300;
    WorldPoint p{static_cast<int32_t>(v.targetX) + random.Next(-spread, spread),
                 static_cast<int32_t>(v.targetY) + random.Next(-spread, spread),
                 static_cast<int32_t>(v.targetZ) + random.Next(-spread, spread)};
    if (i % 7 == 0) {
      p = {AnyWord(random), AnyWord(random), AnyWord(random)};
    }
    std::memcpy(&entries[static_cast<std::size_t>(i * layout.stride)], &p, sizeof p);
  }
  return entries;
}

struct Margins {
  int16_t y, x;
};

// The trees' margins, and margins that put the edges of the area a point
// may be drawn in exactly on the first point ahead of the eye, one each
// side of it.
std::vector<Margins> MarginsThrough(const Viewer& viewer, const std::vector<uint8_t>& entries,
                                    int n, const Layout& layout, const Rect& viewport) {
  std::vector<Margins> margins = {{1000, 400}};
  const PointProjection any(viewer, 0, 0);  // the margins change only `visible`
  for (int i = 0; i < n; ++i) {
    WorldPoint p;
    std::memcpy(&p, &entries[static_cast<std::size_t>(i * layout.stride)], sizeof p);
    VisibleScreenPoint screen;
    int32_t depth = 0;
    any.Project(p, screen, depth);
    if (depth > 0) {
      const int x = screen.x + viewport.left, y = screen.y + viewport.top;
      margins.push_back(
          {static_cast<int16_t>(y - viewport.bottom), static_cast<int16_t>(x - viewport.right)});
      margins.push_back(
          {static_cast<int16_t>(viewport.top - y), static_cast<int16_t>(viewport.left - x)});
      break;
    }
  }
  return margins;
}

// Viewports whole and partial, eyes high, low and level, magnifications at
// which points far off or near come inside the margins and scale x
// component wraps; counts that end a step at every lane, a whole tree and
// more than a chunk.
TEST_F(PointBatchTest, BothPathsProjectAsEachVertexOnItsOwn) {
  const View views[] = {
      {{0, 0, 639, 349}, 50, -350, 1900, -860, 0, 500, 3000},
      {{0, 50, 639, 205}, 50, 2000, 300, 9000, -1000, 0, -4000},
      {{100, 30, 500, 300}, 2000, 500, 6000, 0, 400, 0, 10},
      {{0, 0, 639, 349}, 30000, 123, 0, 77, 9000, 0, -5000},
      {{0, 0, 639, 349}, 1, 123, 0, 77, 10123, 0, 177},
  };
  const int counts[] = {1, 2, 3, 4, 6, 9, 15, 16, 17, 31, 74, 150};
  std::vector<Path> paths = {&PointBatchProjection::ProjectPlain};
  if (PointBatchProjection::WideAvailable()) {
    paths.push_back(&PointBatchProjection::ProjectWide);
  }
  lib3d_test::Lcg random(74);
  for (const View& v : views) {
    Look(v);
    for (const Layout& layout : kLayouts) {
      for (const int n : counts) {
        const std::vector<uint8_t> entries = Entries(random, v, n, layout);
        for (const Margins margins : MarginsThrough(viewer_, entries, n, layout, v.viewport)) {
          const PointBatchProjection projection(viewer_, margins.y, margins.x);
          SCOPED_TRACE(::testing::Message()
                       << v.magnification << " " << v.eyeX << " stride " << layout.stride << " at "
                       << layout.recordAt << " n " << n);
          std::vector<uint8_t> want = entries;
          std::vector<int32_t> wantDepths(static_cast<std::size_t>(n));
          int16_t wantVisible = 0;
          for (int i = 0; i < n; ++i) {
            WorldPoint p;
            uint8_t* const entry = &want[static_cast<std::size_t>(i * layout.stride)];
            std::memcpy(&p, entry, sizeof p);
            VisibleScreenPoint screen;
            std::memcpy(&screen, entry + layout.recordAt, sizeof screen);
            wantVisible = static_cast<int16_t>(
                wantVisible | projection.PointProjection::Project(p, screen, wantDepths[i]));
            std::memcpy(entry + layout.recordAt, &screen, sizeof screen);
          }
          for (const Path path : paths) {
            if (path == &PointBatchProjection::ProjectWide &&
                !PointBatchProjection::WideStride(layout.stride)) {
              continue;
            }
            std::vector<uint8_t> got = entries;
            std::vector<int32_t> depths(static_cast<std::size_t>(n));
            EXPECT_EQ(
                (projection.*path)({got.data(), layout.stride, layout.recordAt}, n, depths.data()),
                wantVisible);
            EXPECT_EQ(got, want);
            EXPECT_EQ(depths, wantDepths);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lib3d
