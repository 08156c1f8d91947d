#pragma once
// A panel timer as the send scheduler drives it.

#include "send_scheduler.h"
#include "timer.h"

class TimerBridge final : public sched::Timer {
public:
  explicit TimerBridge(::Timer &timer) : timer_(timer) {}
  bool isEnabled() const override { return timer_.isEnabled(); }
  void setEnabled(bool enabled) override { timer_.setEnabled(enabled); }

private:
  ::Timer &timer_;
};
