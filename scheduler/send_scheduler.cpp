#include "send_scheduler.h"

namespace sched {

void SendScheduler::start(int repeats) {
  repeatCount_ = repeats;
  repeat_.setEnabled(false); // a new request ends the repeats of the last one
  delay_.setEnabled(true);
}

void SendScheduler::onDelayTick() { firstSend(window_.selectedChannel()); }

void SendScheduler::sendNowTo(int channel) {
  if (delay_.isEnabled()) firstSend(channel);
}

void SendScheduler::firstSend(int channel) {
  delay_.setEnabled(false);
  // Nothing goes out before an action wrote a command, nor without a camera
  // address: the request ends here.
  if (!frame_.hasCommand() || !frame_.writeHeader(channel)) return;
  put();
  if (repeatCount_ > 0) repeat_.setEnabled(true);
}

void SendScheduler::onRepeatTick() {
  put();
  if (--repeatCount_ <= 0) repeat_.setEnabled(false);
}

void SendScheduler::put() {
  stepIndicator();
  const bool written = line_.write(frame_.bytes());
  if (!keepFailedStops_) return;
  waiting_.sent(frame_.bytes(), written);
  if (stopsWaiting()) resend_.setEnabled(true);
}

void SendScheduler::onResendTick() {
  for (const ptz::Frame &stop : waiting_.round()) {
    stepIndicator();
    waiting_.resent(stop, line_.write(stop));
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
  window_.showIndicator(kIndicator[static_cast<std::size_t>(indicatorPosition_)]);
}

} // namespace sched
