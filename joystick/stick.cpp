#include "stick.h"

#include <cmath>
#include <numbers>

namespace joy {
namespace {

constexpr double kOctant = 45.0;

// Degrees from "right", clockwise (y is down).
double angleOf(int x, int y) { return std::atan2(double(y), double(x)) * 180.0 / std::numbers::pi; }

int tagOfOctant(int octant) { return 8 + ((octant % 8 + 8 + 4) % 8); } // 0 (right) is 12, 4 (left) is 8

int octantOf(double degrees) { return static_cast<int>(std::lround(degrees / kOctant)); }

double centreOf(int tag) { return ((tag - 8 + 4) % 8) * kOctant; }

// The angle between two directions, 0 to 180.
double apart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

} // namespace

std::optional<int> Stick::update(int x, int y) {
  const double reach = std::hypot(double(x), double(y));
  if (!tag_) {
    if (reach > deadZone_ + hysteresis_) tag_ = tagOfOctant(octantOf(angleOf(x, y)));
    return tag_;
  }
  if (reach < deadZone_) {
    tag_.reset();
    return tag_;
  }
  const double degrees = angleOf(x, y);
  if (apart(degrees, centreOf(*tag_)) > kOctant / 2 + kEdgeDegrees) tag_ = tagOfOctant(octantOf(degrees));
  return tag_;
}

} // namespace joy
