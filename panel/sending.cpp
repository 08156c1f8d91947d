// The window's side of sending: the send scheduler on tmDelay and tmSend, the
// pending frame's header and stops, and the holds of held controls.

#include "uZodo.h"

#include "ptzport.h"
#include "timer_bridge.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QThread>

void TfmZodo::tmSendStart(int n) { scheduler_->start(n); }
void TfmZodo::tmDelayTimer(QObject *) { scheduler_->onDelayTick(); }
void TfmZodo::tmSendTimer(QObject *) { scheduler_->onRepeatTick(); }
void TfmZodo::tmResendTimer(QObject *) { scheduler_->onResendTick(); }
void TfmZodo::stepIndicator() { scheduler_->stepIndicator(); }

bool TfmZodo::CommandHeader() { return pendingFrame_.writeHeader(cbChannel->ItemIndex()); }
void TfmZodo::CommandPTStop() { pendingFrame_.writeCommand(ptz::kPanTiltStop); }
void TfmZodo::CommandZoomStop() { pendingFrame_.writeCommand(ptz::kZoomStop); }
void TfmZodo::CommandFocusStop() { pendingFrame_.writeCommand(ptz::kFocusStop); }
void TfmZodo::CommandAutoPan() { pendingFrame_.writePrefix(ptz::kAutoPanPrefix); }
void TfmZodo::CommandPatrol() { pendingFrame_.writePrefix(ptz::kPatrolPrefix); }
void TfmZodo::CommandAF() { pendingFrame_.writePrefix(ptz::kAfPrefix); }
void TfmZodo::CommandLL() { pendingFrame_.writePrefix(ptz::kLlPrefix); }

bool TfmZodo::hasCommand() const { return pendingFrame_.hasCommand(); }
bool TfmZodo::writeHeader() { return headerChannel_ ? pendingFrame_.writeHeader(*headerChannel_) : CommandHeader(); }
bool TfmZodo::send() { return putOnLine(pendingFrame_.bytes()); }
const ptz::Frame &TfmZodo::frame() const { return pendingFrame_.bytes(); }
bool TfmZodo::resend(const ptz::Frame &frame) { return putOnLine(frame); }

bool TfmZodo::putOnLine(const ptz::Frame &frame) {
  const bool written = ptzportSend(frame.data(), static_cast<uint32_t>(frame.size())) == 0;
  lineHealth_->sent(written);
  return written;
}
void TfmZodo::showIndicator(std::string_view frame) {
  lbInd->setText(QString::fromLatin1(frame.data(), static_cast<qsizetype>(frame.size())));
}

void TfmZodo::createScheduler() {
  delayBridge_ = std::make_unique<TimerBridge>(*tmDelay);
  repeatBridge_ = std::make_unique<TimerBridge>(*tmSend);
  resendBridge_ = std::make_unique<TimerBridge>(*tmResend);
  sched::Line &line = *this;
  scheduler_ = std::make_unique<sched::SendScheduler>(*delayBridge_, *repeatBridge_, *resendBridge_, line);
}

void TfmZodo::heldPressed(QObject *control, Qt::MouseButton button, MouseHandler press, MouseHandler release) {
  if (button == Qt::LeftButton) hold_ = {control, release, cbChannel->ItemIndex()};
  (this->*press)(control, button);
}

void TfmZodo::heldReleased(QObject *control, Qt::MouseButton button, MouseHandler release) {
  if (button == Qt::LeftButton) {
    if (hold_.control != control) return; // its release already ran when the window lost the mouse
    hold_ = {};
  }
  (this->*release)(control, button);
}

bool TfmZodo::releaseHold() {
  const Hold held = std::exchange(hold_, {});
  if (!held.control) return false;
  (this->*held.release)(held.control, Qt::LeftButton);
  return true;
}

void TfmZodo::endHoldNow() {
  const int channel = hold_.channel;
  if (!releaseHold() || !tmDelay->isEnabled()) return;
  const QScopedValueRollback address(headerChannel_, std::optional<int>(channel));
  tmDelayTimer(tmDelay);
}

// A camera must not be left moving because the panel lost the mouse.
void TfmZodo::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) releaseHold();
  QWidget::changeEvent(event);
}

void TfmZodo::hideEvent(QHideEvent *event) {
  releaseHold();
  QWidget::hideEvent(event);
}

void TfmZodo::sendWaitingStops() {
  while (scheduler_->stopsWaiting()) {
    QThread::msleep(sched::kStopResendIntervalMs);
    scheduler_->onResendTick();
  }
}

// Closing during a hold sends its stop at once, before the port closes: the
// event loop may not run again. No other frame goes out at shutdown but the
// stops still waiting to be sent again.
void TfmZodo::closeEvent(QCloseEvent *event) {
  endHoldNow();
  QWidget::closeEvent(event);
}
