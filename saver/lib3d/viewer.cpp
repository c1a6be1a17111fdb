/*
 * Keeps an eye, a target and three angles, and turns them into the matrix, scales and centre that
 * world points are projected with. AimAtTarget derives pitch and heading from eye and target;
 * UpdateMatrix must follow a change of angle before the matrices show it. The projection objects
 * copy what they need when made, so one made before a change still projects the old view.
 * Distances and Orbit work from the direction stored by the last aim, not from the current eye.
 */
#include "saver/lib3d/viewer.h"

#include <cmath>
#include <new>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/fatal.h"
#include "saver/lib3d/graphics.h"

namespace lib3d {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr Angle kHalfTurn = 1800;

// 32-bit integer arithmetic, wrapping silently.
int32_t Add32(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, so the sum is made unsigned: 0x7FFFFFFF + 1 gives the
  // lowest negative value.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The one double-to-integer rule: truncation toward zero.
int32_t Trunc(double value) {
  return TruncateToInt32(value);
}

}  // namespace

Viewer::Viewer() : twoPi(kTwoPi) {
  // 3600 / two pi is 572.9577951308232 and two pi / 3600 is
  // 0.0017453292519943296, both exact in double precision.
  tenthsPerRadian = 3600.0 / twoPi;
  radiansPerTenth = twoPi / 3600.0;
  // Reads ClipRect and Aspect, so both must be set before a Viewer is made.
  SetMagnification(50);
  // The nothrow form returns null on failure, which lets FatalMessage report it instead of an
  // exception.
  vector.reset(new (std::nothrow) Vector);
  if (!vector) {
    FatalMessage("Mem:vvect");
  }
}

Viewer::~Viewer() = default;

void Viewer::SetPosition(double x, double y, double z) {
  eye = {x, y, z};
  // Made afresh from the doubles, which ends any drift between the two copies; -2.7 becomes -2.
  eyeInt = {Trunc(x), Trunc(y), Trunc(z)};
}

void Viewer::SetTarget(double x, double y, double z) {
  target = {x, y, z};
  targetInt = {Trunc(x), Trunc(y), Trunc(z)};
}

void Viewer::AimAtTarget() {
  const Triple d{target.x - eye.x, target.y - eye.y, target.z - eye.z};
  // An unchanged direction leaves the angles alone, so a Turn made since the last aim survives.
  if (d.x == direction.x && d.y == direction.y && d.z == direction.z) {
    return;
  }
  const bool heading_change = d.x != direction.x || d.z != direction.z;
  // Stored after the comparison that needs the old value and before GroundDistance, which measures
  // the new one.
  direction = d;
  const double ground = GroundDistance();
  // Tenths of a degree: a rise of 1 over a ground distance of 2 is 265.65, stored as 265.
  pitch = static_cast<Angle>(Trunc(std::atan2(d.y, ground) * tenthsPerRadian));
  NormalizeAngle(pitch);
  if (heading_change) {
    // z runs south, so its sign is turned to make heading 0 north and 900 east.
    heading = static_cast<Angle>(Trunc(std::atan2(d.x, -d.z) * tenthsPerRadian));
    NormalizeAngle(heading);
  }
}

// Every entry in this order and with these signs: FixedMul rounds ties
// upward, so M (a, -b) and -M (a, b) can differ in the last bit.
void Viewer::UpdateMatrix() {
  Fixed c0 = 0, s0 = 0, c1 = 0, s1 = 0, c2 = 0, s2 = 0;
  CosSin(pitch, c0, s0);
  CosSin(roll, c1, s1);
  CosSin(heading, c2, s2);
  const auto M = FixedMul;
  // The rows give screen x, screen y and depth. With cosines 1 and sines 0 they are (1, 0, 0), (0,
  // -1, 0) and (0, 0, -1): screen y runs down, and depth grows northward.
  matrix[0] = {M(c2, c1) + M(M(-s2, s0), -s1), M(c0, -s1), M(s2, c1) + M(M(c2, s0), -s1)};
  matrix[1] = {M(c2, -s1) + M(M(-s2, s0), -c1), M(c0, -c1), M(s2, -s1) + M(M(c2, s0), -c1)};
  matrix[2] = {M(-s2, -c0), s0, M(c2, -c0)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Ten fraction bits: 0.5 becomes 512. The projection's later shift by 3 leaves seven, so a
      // point 10 units straight ahead has depth 1280.
      projMatrix[row][column] = Trunc(FixedToDouble(matrix[row][column]) * 1024.0);
    }
  }
}

// The scales fit a window a quarter of the viewport's size in each direction
// at depth `magnification` to the viewport, corrected by the pixel aspect.
// The 387 keeps the aspect `a` and the two scale expressions in its 80-bit
// registers; only the named corner coordinates and spans are stored as
// doubles. Computing `a` in double instead gives 200 for 199 at
// magnification 50, so the extended precision is kept (long double).
void Viewer::SetMagnification(int16_t m) {
  // Zero or less keeps the old magnification, but everything below is still recomputed from the
  // current ClipRect.
  if (m > 0) {
    magnification = m;
  }
  // The edges are inclusive, hence the 1: columns 0 to 639 are 640 wide.
  const double width = ClipRect.right + 1 - ClipRect.left;
  const double height = ClipRect.bottom + 1 - ClipRect.top;
  const double hw = width / 8.0;
  const double hh = height / 8.0;
  centreX = static_cast<int16_t>(Trunc(width / 2.0));
  centreY = static_cast<int16_t>(Trunc(height / 2.0));
  const double corners[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
  double largest_u = 0.0, smallest_u = 0.0, largest_v = 0.0, smallest_v = 0.0;
  for (const auto& corner : corners) {
    const double u = corner[0] / magnification;
    const double v = corner[1] / magnification;
    if (u > largest_u) largest_u = u;
    if (u < smallest_u) smallest_u = u;
    if (v > largest_v) largest_v = v;
    if (v < smallest_v) smallest_v = v;
  }
  const double span_u = largest_u - smallest_u;
  const double span_v = largest_v - smallest_v;
  const long double a = static_cast<long double>(hw) / hh;
  // For 640 by 480 at magnification 50, u spans 3.2 and v 2.4; 4/3 * 3.2 is at least 2.4, so span
  // is 3.2.
  const double span = a * span_u >= span_v ? span_u : span_v * hh / hw;
  const double ratio = static_cast<double>(Aspect.yasp) / Aspect.xasp;
  scaleX = TruncateToInt32(static_cast<long double>(width) * ratio / span);
  scaleY = TruncateToInt32(a * height / span);
}

float Viewer::ZoomIn(float amount) {
  // The sum is truncated: from 50, zooming in by 0.5 stays at 50, while zooming out by 0.5 gives
  // 49.
  SetMagnification(static_cast<int16_t>(Trunc(static_cast<double>(magnification) + amount)));
  return magnification;
}

float Viewer::ZoomOut(float amount) {
  SetMagnification(static_cast<int16_t>(Trunc(static_cast<double>(magnification) - amount)));
  return magnification;
}

void Viewer::ForwardStep(int32_t length) {
  Fixed c2 = 0, s2 = 0, c0 = 0, s0 = 0;
  CosSin(heading, c2, s2);
  CosSin(pitch, c0, s0);
  // Heading 0 and pitch 0 give (0, 0, -length), a step north; MoveForward adds it to the eye.
  step = {FixedToDouble(FixedMul(c0, s2)) * length, FixedToDouble(s0) * length,
          FixedToDouble(FixedMul(c0, -c2)) * length};
}

void Viewer::MoveForward(int32_t length) {
  ForwardStep(length);
  SetPosition(eye.x + step.x, eye.y + step.y, eye.z + step.z);
}

// The integer and the floating-point copies move separately.
void Viewer::Raise(int32_t amount) {
  // The copies can part: from -0.5, held as 0, raising by 1 gives 0.5 and 1.
  eyeInt.y = Add32(eyeInt.y, amount);
  eye.y += amount;
}

void Viewer::Lower(int32_t amount) {
  eyeInt.y = Sub32(eyeInt.y, amount);
  eye.y -= amount;
}

void Viewer::MoveZ(int32_t amount) {
  eyeInt.z = Add32(eyeInt.z, amount);
  eye.z += amount;
}

void Viewer::Turn(Angle amount) {
  heading = static_cast<Angle>(heading + amount);
  NormalizeAngle(heading);
}

Angle Viewer::Orbit(Angle amount) {
  const double radius = GroundDistance();
  // The bearing from target to eye, opposite to the heading: facing north, the eye lies south of
  // the target. The result excludes `amount`, and heading is left for the next aim.
  Angle back = static_cast<Angle>(heading + kHalfTurn);
  NormalizeAngle(back);
  const double theta = static_cast<Angle>(back + amount) * radiansPerTenth;
  eye.x = std::sin(theta) * radius + target.x;
  eyeInt.x = Trunc(eye.x);
  eye.z = -std::cos(theta) * radius + target.z;
  eyeInt.z = Trunc(eye.z);
  return back;
}

double Viewer::Distance() {
  distance = std::sqrt((direction.y * direction.y + direction.x * direction.x) +
                       direction.z * direction.z);
  return distance;
}

double Viewer::GroundDistance() {
  // Shares `distance` with Distance, so the member holds whichever was computed last.
  distance = std::sqrt(direction.z * direction.z + direction.x * direction.x);
  return distance;
}

int16_t Viewer::Project(const WorldPoint& point, VisibleScreenPoint& out, int32_t& depth,
                        int16_t marginY, int16_t marginX) const {
  // Sets up a whole projection for one point; for many points, make one PointProjection and reuse
  // it.
  return PointProjection(*this, marginY, marginX).Project(point, out, depth);
}

void Viewer::ProjectGroundPoint(const GroundPoint& point, ScreenPoint& out) const {
  GroundProjection(*this).Project(point, out);
}

void Viewer::PointAt(const WorldPoint& origin, WorldPoint& out, Angle heading_angle,
                     Angle pitch_angle, int32_t length) const {
  Fixed ca = 0, sa = 0, cb = 0, sb = 0;
  CosSin(heading_angle, ca, sa);
  CosSin(pitch_angle, cb, sb);
  // Each axis reads only its own origin coordinate, so `origin` and `out` may be the same point.
  out.x = Add32(origin.x, Trunc(FixedToDouble(FixedMul(cb, sa)) * length));
  out.y = Add32(origin.y, Trunc(FixedToDouble(sb) * length));
  out.z = Add32(origin.z, Trunc(FixedToDouble(FixedMul(cb, -ca)) * length));
}

ProjectionRows::ProjectionRows(const Viewer& viewer)
    : scaleX_(viewer.GetScaleX()),
      scaleY_(viewer.GetScaleY()),
      centreX_(viewer.GetCentreX()),
      centreY_(viewer.GetCentreY()) {
  const ProjMatrix& m = viewer.GetProjMatrix();
  for (int k = 0; k < 3; ++k) {
    for (int column = 0; column < 3; ++column) {
      rows_[k][column] = static_cast<uint32_t>(m[k][column]);
    }
    // Minus eye . row, so that point . row plus this equals (point - eye) . row modulo 2^32. With
    // row (1024, 0, 0) and eye x 100 it is -102400; a point at x 110 then gives 10240, or 10 *
    // 1024.
    eyeTerms_[k] = 0u - (static_cast<uint32_t>(viewer.GetX()) * rows_[k][0] +
                         static_cast<uint32_t>(viewer.GetY()) * rows_[k][1] +
                         static_cast<uint32_t>(viewer.GetZ()) * rows_[k][2]);
  }
}

PointProjection::PointProjection(const Viewer& viewer, int16_t marginY, int16_t marginX)
    : ProjectionRows(viewer) {
  const Graphics& graphics = TheGraphics();
  const ViewportSlot& view = graphics.viewports[graphics.currentViewport];
  left_ = view.left;
  top_ = view.top;
  // Limits are absolute, so left and top are added to a projected point before the test. A margin
  // of 10 widens 0..639 to -10..649.
  lowestX_ = static_cast<int16_t>(view.left - marginX);
  highestX_ = static_cast<int16_t>(view.right + marginX);
  lowestY_ = static_cast<int16_t>(view.top - marginY);
  highestY_ = static_cast<int16_t>(view.bottom + marginY);
}

}  // namespace lib3d
