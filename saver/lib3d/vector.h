// The library's vector maths on triples of doubles.
#pragma once

namespace lib3d {

struct Triple {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Stateless: the Viewer owns one. Sums run y, x, z, the order that fixes
// their last bit.
class Vector {
 public:
  double Length(const Triple& v) const;
  double Dot(const Triple& a, const Triple& b) const;
  // Scales v to length 1; a zero vector is left unchanged.
  void Normalize(Triple& v) const;
};

}  // namespace lib3d
