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

}  // namespace lib3d
