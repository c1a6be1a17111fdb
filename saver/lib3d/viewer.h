// The camera: eye and look-at target, heading and pitch derived from them, a
// fixed-point rotation matrix, and the perspective projection of world and
// ground points onto the Graphics device's current viewport.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "saver/lib3d/fixed.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/vector.h"

namespace lib3d {

using FixedMatrix = std::array<std::array<Fixed, 3>, 3>;   // row-major
using ProjMatrix = std::array<std::array<int32_t, 3>, 3>;  // in units of 1/1024

class Viewer {
 public:
  // Everything 0, then SetMagnification (50) on the clip rectangle of the
  // moment. Prints "Mem:vvect" and ends the program if its Vector cannot be
  // allocated.
  Viewer();
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  void SetPosition(double x, double y, double z);
  void SetTarget(double x, double y, double z);
  // Faces the target: pitch always, heading only when dx or dz changed.
  void AimAtTarget();
  void UpdateMatrix();
  // Centre and scales for ClipRect and the pixel aspect; m <= 0 keeps the
  // magnification.
  void SetMagnification(int16_t m);
  float ZoomIn(float amount);
  float ZoomOut(float amount);

  void ForwardStep(int32_t length);
  void MoveForward(int32_t length);
  void Raise(int32_t amount);
  void Lower(int32_t amount);
  void MoveZ(int32_t amount);
  void Turn(Angle amount);
  // Moves the eye round the target by `amount`; returns the back bearing.
  Angle Orbit(Angle amount);
  double Distance();
  double GroundDistance();

  // Viewport-relative screen point and depth; returns 1 when the point lies
  // in front of the eye and within the margins of the current viewport.
  int16_t Project(const WorldPoint& point, VisibleScreenPoint& out, int32_t& depth, int16_t marginY,
                  int16_t marginX) const;
  // Sets NOT_VISIBLE in out.x when the point is behind the eye or projects
  // 1000 pixels or more from the origin.
  void ProjectGroundPoint(const GroundPoint& point, ScreenPoint& out) const;
  // The point `length` units from `origin` along heading and pitch.
  void PointAt(const WorldPoint& origin, WorldPoint& out, Angle heading, Angle pitch,
               int32_t length) const;

  int32_t GetX() const { return eyeInt.x; }
  int32_t GetY() const { return eyeInt.y; }
  int32_t GetZ() const { return eyeInt.z; }
  int32_t GetTargetX() const { return targetInt.x; }
  int32_t GetTargetZ() const { return targetInt.z; }
  double GetDistance() const { return distance; }
  float GetMagnification() const { return magnification; }
  Angle GetHeading() const { return heading; }
  Angle GetPitch() const { return pitch; }
  int32_t GetScaleX() const { return scaleX; }
  int32_t GetScaleY() const { return scaleY; }
  int16_t GetCentreX() const { return centreX; }
  int16_t GetCentreY() const { return centreY; }
  const Triple& GetEye() const { return eye; }
  const Triple& GetStep() const { return step; }
  const FixedMatrix& GetMatrix() const { return matrix; }
  const ProjMatrix& GetProjMatrix() const { return projMatrix; }

 private:
  Triple direction{};  // target - eye as of the last AimAtTarget
  double distance = 0.0;
  int32_t scaleX = 0;
  int32_t scaleY = 0;
  FixedMatrix matrix{};  // rows: screen x, screen y, depth
  ProjMatrix projMatrix{};
  double tenthsPerRadian = 0.0;
  double radiansPerTenth = 0.0;
  double twoPi = 0.0;
  Angle pitch = 0;
  Angle roll = 0;
  Angle heading = 0;
  WorldPoint eyeInt{};
  Triple eye{};
  WorldPoint targetInt{};
  Triple target{};
  Triple step{};
  float magnification = 0.0f;  // always a whole number
  int16_t centreX = 0;
  int16_t centreY = 0;
  std::unique_ptr<Vector> vector;
};

// The viewer's projection with what every point needs read once, for the
// loops that project a whole object or field of points: the matrix rows
// with the eye folded into one constant per row (d . row equals
// p . row - eye . row in wrapping 32-bit arithmetic), the scales and the
// centre. Valid until the eye, the matrix or the magnification change.
class ProjectionRows {
 public:
  explicit ProjectionRows(const Viewer& viewer);

 protected:
  // (d . row k) >> 3 for the point (x, y, z), the shift arithmetic.
  int32_t Component(int k, int32_t x, int32_t y, int32_t z) const {
    const uint32_t sum = static_cast<uint32_t>(x) * rows_[k][0] +
                         static_cast<uint32_t>(y) * rows_[k][1] +
                         static_cast<uint32_t>(z) * rows_[k][2] + eyeTerms_[k];
    return static_cast<int32_t>(sum) >> 3;
  }
  // scale x component, wrapping to 32 bits.
  static int32_t Product(int32_t scale, int32_t component) {
    return static_cast<int32_t>(static_cast<uint32_t>(scale) * static_cast<uint32_t>(component));
  }
  // (scale x component) / depth, the product wrapping to 32 bits.
  static int32_t Scaled(int32_t scale, int32_t component, int32_t depth) {
    return Product(scale, component) / depth;
  }
  // Scaled for a depth of 1 or more as a division of doubles, which the
  // compiler can do a vector of at a time where it has no integer division
  // in vectors: exactly the same quotient. The product n and the depth d
  // convert to doubles exactly, and |n| <= 2^31. The double quotient is
  // n / d rounded once, so it is off by at most |n / d| * 2^-53 <= 2^-22 / d,
  // less than 1 / d. A whole n / d is a double and comes out as it is; any
  // other n / d lies at least 1 / d from the whole numbers either side of
  // it, so the rounded quotient stays strictly between the same two and
  // truncates to the same one.
  static int32_t ScaledAsDouble(int32_t scale, int32_t component, int32_t depth) {
    return static_cast<int32_t>(static_cast<double>(Product(scale, component)) / depth);
  }

  std::array<std::array<uint32_t, 3>, 3> rows_{};
  std::array<uint32_t, 3> eyeTerms_{};  // -(eye . row k)
  int32_t scaleX_ = 0;
  int32_t scaleY_ = 0;
  int16_t centreX_ = 0;
  int16_t centreY_ = 0;
};

// Viewer::Project with the margins and the current viewport's bounds read
// once; the viewport must stay selected while it is used.
class PointProjection : public ProjectionRows {
 public:
  PointProjection(const Viewer& viewer, int16_t marginY, int16_t marginX);

  int16_t Project(const WorldPoint& point, VisibleScreenPoint& out, int32_t& depth) const {
    depth = Component(2, point.x, point.y, point.z);
    out.visible = 0;
    if (depth <= 0) {
      return 0;
    }
    const int32_t sx = Component(0, point.x, point.y, point.z);
    const int32_t sy = Component(1, point.x, point.y, point.z);
    out.x = static_cast<int16_t>(static_cast<int16_t>(Scaled(scaleX_, sx, depth)) + centreX_);
    out.y = static_cast<int16_t>(static_cast<int16_t>(Scaled(scaleY_, sy, depth)) + centreY_);
    // Signed 16-bit sums and comparisons, in absolute screen coordinates.
    const int16_t x = static_cast<int16_t>(out.x + left_);
    if (x < lowestX_ || x > highestX_) {
      return 0;
    }
    const int16_t y = static_cast<int16_t>(out.y + top_);
    if (y < lowestY_ || y > highestY_) {
      return 0;
    }
    out.visible = 1;
    return 1;
  }

 protected:
  int16_t left_ = 0;
  int16_t top_ = 0;
  int16_t lowestX_ = 0;  // the viewport's edges widened by the margins
  int16_t highestX_ = 0;
  int16_t lowestY_ = 0;
  int16_t highestY_ = 0;
};

// Viewer::ProjectGroundPoint, for points on the plane y = 0.
class GroundProjection : public ProjectionRows {
 public:
  explicit GroundProjection(const Viewer& viewer) : ProjectionRows(viewer) {}

  // False when NOT_VISIBLE was set in out.x.
  bool Project(const GroundPoint& point, ScreenPoint& out) const {
    const int32_t depth = Component(2, point.x, 0, point.z);
    if (depth > 0) {
      const int32_t x = Add(Scaled(scaleX_, Component(0, point.x, 0, point.z), depth), centreX_);
      if (WithinLimit(x)) {
        const int32_t y = Add(Scaled(scaleY_, Component(1, point.x, 0, point.z), depth), centreY_);
        if (WithinLimit(y)) {
          out.x = static_cast<int16_t>(x);
          out.y = static_cast<int16_t>(y);
          return true;
        }
      }
    }
    out.x = static_cast<int16_t>(out.x | NOT_VISIBLE);
    return false;
  }

 protected:
  static constexpr int32_t kLimit = 1000;  // pixels from the viewport's corner

  static int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  // -kLimit < v < kLimit, as one unsigned comparison.
  static bool WithinLimit(int32_t v) {
    return static_cast<uint32_t>(v) + (kLimit - 1) < 2 * kLimit - 1;
  }
};

}  // namespace lib3d
