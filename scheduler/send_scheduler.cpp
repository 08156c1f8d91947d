#include "send_scheduler.h"

namespace sched {

void SendScheduler::start(int repeats) {
  repeatCount_ = repeats;
  repeat_.setEnabled(false); // a new request ends the repeats of the last one
  delay_.setEnabled(true);
}

void SendScheduler::onDelayTick() {
  delay_.setEnabled(false);
  // Nothing goes out before an action wrote a command, nor without a camera
  // address: the request ends here.
  if (!line_.hasCommand() || !line_.writeHeader()) return;
  put();
  if (repeatCount_ > 0) repeat_.setEnabled(true);
}

void SendScheduler::onRepeatTick() {
  put();
  if (--repeatCount_ <= 0) repeat_.setEnabled(false);
}

void SendScheduler::put() {
  stepIndicator();
  const bool written = line_.send();
  if (!keepFailedStops_) return;
  waiting_.sent(line_.frame(), written);
  if (stopsWaiting()) resend_.setEnabled(true);
}

void SendScheduler::onResendTick() {
  for (const ptz::Frame &stop : waiting_.round()) {
    stepIndicator();
    waiting_.resent(stop, line_.resend(stop));
  }
  if (!stopsWaiting()) resend_.setEnabled(false);
}

bool SendScheduler::endHold() {
  if (delay_.isEnabled()) {
    delay_.setEnabled(false);
    return false;
  }
  repeat_.setEnabled(false);
  return true;
}

void SendScheduler::stepIndicator() {
  indicatorPosition_ = (indicatorPosition_ + 1) % kIndicatorFrames;
  line_.showIndicator(kIndicator[static_cast<std::size_t>(indicatorPosition_)]);
}

} // namespace sched
