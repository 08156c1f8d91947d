#pragma once
// A stick as the direction pad: out of its dead zone it presses the
// direction button of its octant; back in, it releases. A hysteresis band,
// around the dead zone and around each octant's edges, keeps a worn stick
// from chattering at rest or between two octants. Plain C++.

#include "commands.h"

#include <optional>

namespace joy {

class Stick {
public:
  // Axis values run from -32768 to 32767, x to the right and y down.
  Stick(int deadZone, int hysteresis) : deadZone_(deadZone), hysteresis_(hysteresis) {}

  // The direction held with the stick at (x, y); none at rest.
  std::optional<ptz::Direction> update(int x, int y);
  std::optional<ptz::Direction> held() const { return held_; }

  // Degrees past an octant's edge that a stick must go to leave it.
  static constexpr double kEdgeDegrees = 7.5;

private:
  int deadZone_;
  int hysteresis_;
  std::optional<ptz::Direction> held_;
};

} // namespace joy
