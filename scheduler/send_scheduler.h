#pragma once
// The sender: owns the one pending frame and puts it on the line. An action
// writes the frame's command field and starts a send request; the first send
// comes from a one-shot delay timer, repeats from a repeat timer while a
// button is held, and a release either cancels a request whose first send is
// still pending or ends the repeats. The activity indicator steps before
// every frame. A stop that did not reach the line is sent again from a third
// timer until it does, or for about ten seconds (waiting_stops.h).
//
// The flow is window -> sender -> line, with one question back: the channel
// a first send addresses.
//
// States, given by the delay and repeat timers: idle (both off), first send
// pending (delay on), repeating (repeat on).

#include "commands.h"
#include "frame.h"
#include "waiting_stops.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sched {

// A timer's Enabled switch as the sender drives it: enabling an enabled timer
// changes nothing, enabling starts a full interval, disabling drops the
// pending tick.
class TimerSwitch {
public:
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;

protected:
  ~TimerSwitch() = default;
};

// The window, as the sender sees it.
class Window {
public:
  // The channel a request's first send addresses: the selected one; a
  // channel without a camera address (-1) sends nothing.
  virtual int selectedChannel() const = 0;
  virtual void showIndicator(std::string_view frame) = 0;

protected:
  ~Window() = default;
};

// Where frames go.
class Line {
public:
  // Puts a whole frame on the line; true when every byte was written.
  virtual bool write(const ptz::Frame &frame) = 0;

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
  SendScheduler(TimerSwitch &delay, TimerSwitch &repeat, TimerSwitch &resend, Window &window, Line &line)
      : delay_(delay), repeat_(repeat), resend_(resend), window_(window), line_(line) {}

  // Parts of the pending frame's command field, as the actions write them:
  // a whole command, its last character, the three stops, and the first
  // four characters that a group of functions shares.
  void writeCommand(ptz::CommandField field) { frame_.writeCommand(field); }
  void writeLast(char last) { frame_.writeLast(last); }
  void CommandPTStop() { frame_.writeCommand(ptz::kPanTiltStop); }
  void CommandZoomStop() { frame_.writeCommand(ptz::kZoomStop); }
  void CommandFocusStop() { frame_.writeCommand(ptz::kFocusStop); }
  void CommandAutoPan() { frame_.writePrefix(ptz::kAutoPanPrefix); }
  void CommandPatrol() { frame_.writePrefix(ptz::kPatrolPrefix); }
  void CommandAF() { frame_.writePrefix(ptz::kAfPrefix); }
  void CommandLL() { frame_.writePrefix(ptz::kLlPrefix); }

  // Starts a request with `repeats` repeats after the first send. A request
  // made while repeats run stops them first. A first send already pending
  // keeps its timing and will carry the newest command.
  void start(int repeats);
  // The delay timer's tick: the first send of the request, to the selected channel.
  void onDelayTick();
  // The first send of a pending request now, to `channel` whatever is
  // selected by then: a hold's release on the camera the hold started on.
  void sendNowTo(int channel);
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
  // The first send: the header for `channel`, then the frame.
  void firstSend(int channel);
  // Steps the indicator and puts the pending frame on the line.
  void put();

  TimerSwitch &delay_;
  TimerSwitch &repeat_;
  TimerSwitch &resend_;
  Window &window_;
  Line &line_;
  ptz::PendingFrame frame_;
  WaitingStops waiting_{kStopResendRounds};
  bool keepFailedStops_ = true;
  std::int32_t repeatCount_ = 0;
  int indicatorPosition_ = 0;
};

} // namespace sched
