#pragma once
// The send scheduler: turns an action into one send request. The first send
// comes from a one-shot delay timer, repeats from a repeat timer while a
// button is held, and a release either cancels a request whose first send is
// still pending or ends the repeats. The activity indicator steps before
// every frame. A stop that did not reach the line is sent again from a third
// timer until it does, or for about ten seconds (waiting_stops.h).
//
// States, given by the delay and repeat timers: idle (both off), first send
// pending (delay on), repeating (repeat on).

#include "frame.h"
#include "waiting_stops.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sched {

// A timer as the scheduler drives it: enabling an enabled timer changes
// nothing, enabling starts a full interval, disabling drops the pending tick.
class Timer {
public:
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;

protected:
  ~Timer() = default;
};

// The pending frame and the line, as the scheduler uses them.
class Line {
public:
  // False while the command field was never written.
  virtual bool hasCommand() const = 0;
  // Writes the header for the selected channel; false when it has no camera address.
  virtual bool writeHeader() = 0;
  // Puts the pending frame on the line; true when every byte was written.
  virtual bool send() = 0;
  // The pending frame as it was last sent.
  virtual const ptz::Frame &frame() const = 0;
  // Puts a kept frame on the line again; true when every byte was written.
  virtual bool resend(const ptz::Frame &frame) = 0;
  virtual void showIndicator(std::string_view frame) = 0;

protected:
  ~Line() = default;
};

inline constexpr int kHeldRepeats = 10;
// A stop that did not reach the line is sent again every 250 ms, 40 times:
// about ten seconds.
inline constexpr int kStopResendIntervalMs = 250;
inline constexpr int kStopResendRounds = 40;
inline constexpr int kIndicatorFrames = 8;
inline constexpr std::array<std::string_view, kIndicatorFrames> kIndicator = {
    ">-------", "->------", "-->-----", "--->----", "---->---", "----->--", "------>-", "------->"};

class SendScheduler {
public:
  // `resend` runs every kStopResendIntervalMs while it is enabled.
  SendScheduler(Timer &delay, Timer &repeat, Timer &resend, Line &line)
      : delay_(delay), repeat_(repeat), resend_(resend), line_(line) {}

  // Starts a request with `repeats` repeats after the first send. A request
  // made while repeats run stops them first. A first send already pending
  // keeps its timing and will carry the newest command.
  void start(int repeats);
  // The delay timer's tick: the first send of the request.
  void onDelayTick();
  // The repeat timer's tick: one more send of the unchanged frame.
  void onRepeatTick();
  // The resend timer's tick: each stop still waiting, once more.
  void onResendTick();
  // Whether stops that fail are kept to be sent again: not on a line that
  // never opened, which cannot come back.
  void keepFailedStops(bool keep) { keepFailedStops_ = keep; }
  bool stopsWaiting() const { return !waiting_.empty(); }
  // The first half of a release of a held control: false when the request's
  // first send was still pending (it is cancelled, nothing goes out); true
  // when the repeats were stopped and the caller now writes the stop (or
  // keeps the frame) and starts a request with no repeats.
  bool endHold();
  void stepIndicator();

  int repeatCount() const { return repeatCount_; }
  int indicatorPosition() const { return indicatorPosition_; }

private:
  // Steps the indicator and sends the pending frame.
  void put();

  Timer &delay_;
  Timer &repeat_;
  Timer &resend_;
  Line &line_;
  WaitingStops waiting_{kStopResendRounds};
  bool keepFailedStops_ = true;
  std::int32_t repeatCount_ = 0;
  int indicatorPosition_ = 0;
};

} // namespace sched
