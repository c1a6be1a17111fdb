/*
 * Plain double arithmetic with no state; Normalize takes its divisor from Length and returns
 * before dividing when that is exactly zero.
 */
#include "saver/lib3d/vector.h"

#include <cmath>

namespace lib3d {

double Vector::Length(const Triple& v) const {
  return std::sqrt(v.y * v.y + v.x * v.x + v.z * v.z);
}

double Vector::Dot(const Triple& a, const Triple& b) const {
  return a.y * b.y + a.x * b.x + a.z * b.z;
}

void Vector::Normalize(Triple& v) const {
  const double length = Length(v);
  if (length == 0.0) {
    return;
  }
  v.x /= length;
  v.y /= length;
  v.z /= length;
}

}  // namespace lib3d
