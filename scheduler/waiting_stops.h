#pragma once
// Stops that did not reach the line, waiting to be sent again: a camera
// must not be left moving because the line was down when its stop went out.
// A stop is sent again once a round, for a bounded number of rounds. It is
// dropped as soon as a newer frame for its camera is written: a new move is
// never followed by an old stop. A stop twice is harmless; moves are never
// kept.

#include "frame.h"

#include <cstdint>
#include <vector>

namespace sched {

class WaitingStops {
public:
  explicit WaitingStops(int rounds) : rounds_(rounds) {}

  // After a new frame was put on the line, or failed to be.
  void sent(const ptz::Frame &frame, bool written);
  // The stops to send again in this round, the oldest first.
  std::vector<ptz::Frame> round() const;
  // After a stop of the round was sent again, or failed to be; a stop whose
  // rounds are used up is dropped.
  void resent(const ptz::Frame &frame, bool written);
  bool empty() const { return waiting_.empty(); }

private:
  struct Stop {
    ptz::Frame frame;
    std::uint64_t order; // when it was first sent; newer is larger
    int roundsLeft;
  };
  // A frame of `order` reached the camera: the stops for it no newer go.
  void written(const ptz::Frame &frame, std::uint64_t order);

  int rounds_;
  std::vector<Stop> waiting_;
  std::uint64_t nextOrder_ = 0;
};

} // namespace sched
