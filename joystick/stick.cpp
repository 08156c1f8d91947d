#include "stick.h"

#include <cmath>
#include <numbers>

namespace joy {
namespace {

constexpr double kOctant = 45.0;

// Degrees clockwise from "right" (y is down).
double angleOf(double x, double y) { return std::atan2(y, x) * 180.0 / std::numbers::pi; }

// The direction of the octant around `degrees`.
ptz::Direction directionAt(double degrees) {
  for (const ptz::DirectionFacts &d : ptz::kDirections)
    if (std::fabs(std::remainder(degrees - angleOf(d.x, d.y), 360.0)) <= kOctant / 2) return d.direction;
  return ptz::Direction::Right; // not reached: the octants cover the circle
}

} // namespace

std::optional<ptz::Direction> Stick::update(int x, int y) {
  const double reach = std::hypot(double(x), double(y));
  if (!held_) {
    if (reach > deadZone_ + hysteresis_) held_ = directionAt(angleOf(x, y));
    return held_;
  }
  if (reach < deadZone_) {
    held_.reset();
    return held_;
  }
  const double degrees = angleOf(x, y);
  const ptz::DirectionFacts &now = ptz::factsOf(*held_);
  if (std::fabs(std::remainder(degrees - angleOf(now.x, now.y), 360.0)) > kOctant / 2 + kEdgeDegrees)
    held_ = directionAt(degrees);
  return held_;
}

} // namespace joy
