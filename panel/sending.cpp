// The window's side of sending: the sender on tmDelay, tmSend and tmResend,
// what it asks of the window, and the stops left at the end.

#include "uZodo.h"

#include <QThread>

void TfmZodo::tmSendStart(int n) { scheduler_->start(n); }
void TfmZodo::tmDelayTimer(QObject *) { scheduler_->onDelayTick(); }
void TfmZodo::tmSendTimer(QObject *) { scheduler_->onRepeatTick(); }
void TfmZodo::tmResendTimer(QObject *) { scheduler_->onResendTick(); }
void TfmZodo::stepIndicator() { scheduler_->stepIndicator(); }

int TfmZodo::selectedChannel() const { return cbChannel->ItemIndex(); }

// The label takes its new text once the frame is out: it shows at the next
// paint either way, and its layout work stays off the way to the line.
void TfmZodo::showIndicator(std::string_view frame) {
  QMetaObject::invokeMethod(
      lbInd,
      [label = lbInd, text = QString::fromLatin1(frame.data(), static_cast<qsizetype>(frame.size()))] {
        label->setText(text);
      },
      Qt::QueuedConnection);
}

void TfmZodo::createScheduler() {
  sched::Window &window = *this;
  scheduler_ = std::make_unique<sched::SendScheduler>(*tmDelay, *tmSend, *tmResend, window, line_);
}

void TfmZodo::sendWaitingStops() {
  while (scheduler_->stopsWaiting()) {
    QThread::msleep(sched::kStopResendIntervalMs);
    scheduler_->onResendTick();
  }
}
