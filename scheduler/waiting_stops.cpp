/*
 * Holds stop frames that failed to reach the line, oldest first, until their rounds run out or a
 * write to their camera retires them. Every frame passed to sent takes the next order number, and
 * a caller sends each frame of round() and reports it back through resent.
 */
#include "waiting_stops.h"

#include <algorithm>

namespace sched {

void WaitingStops::sent(const ptz::Frame &frame, bool written) {
  const std::uint64_t order = nextOrder_++;
  if (written) {
    this->written(frame, order);
  } else if (ptz::isStop(frame)) {
    // An identical stop sent again replaces the waiting one and takes the new order and full
    // rounds.
    std::erase_if(waiting_, [&](const Stop &stop) { return stop.frame == frame; }); // the newer one counts
    waiting_.push_back({frame, order, rounds_});
  }
}

std::vector<ptz::Frame> WaitingStops::round() const {
  std::vector<ptz::Frame> frames;
  for (const Stop &stop : waiting_) frames.push_back(stop.frame);
  return frames;
}

void WaitingStops::resent(const ptz::Frame &frame, bool written) {
  const auto stop = std::find_if(waiting_.begin(), waiting_.end(), [&](const Stop &s) { return s.frame == frame; });
  if (stop == waiting_.end()) return;
  if (written)
    this->written(frame, stop->order);
  else if (--stop->roundsLeft <= 0)
    waiting_.erase(stop);
}

void WaitingStops::written(const ptz::Frame &frame, std::uint64_t order) {
  std::erase_if(waiting_, [&](const Stop &stop) { return stop.order <= order && ptz::sameCamera(stop.frame, frame); });
}

} // namespace sched
