// The operator's actions, whatever the input, and the one hold they share:
// the mouse's presses and releases on held controls, the window's own
// surface, and every other input through OperatorActions.

#include "uZodo.h"

#include <QEvent>

void TfmZodo::heldPressed(QObject *control, Qt::MouseButton button, MouseHandler onPress, MouseHandler onRelease) {
  if (button == Qt::LeftButton)
    startHold(control, onPress, onRelease, false);
  else
    (this->*onPress)(control, button);
}

void TfmZodo::heldReleased(QObject *control, Qt::MouseButton button, MouseHandler onRelease) {
  if (button == Qt::LeftButton) {
    if (hold_.control != control) return; // its release already ran: the hold ended otherwise
    releaseHold();
    return;
  }
  (this->*onRelease)(control, button);
}

void TfmZodo::startHold(QObject *control, MouseHandler onPress, MouseHandler onRelease, bool showPressed) {
  releaseHold();
  hold_ = {control, onRelease, cbChannel->ItemIndex()};
  (this->*onPress)(control, Qt::LeftButton); // first: its timer runs while the button is drawn
  auto *button = qobject_cast<SpeedButton *>(control);
  if (button && showPressed) button->setPressedLook(true);
  emit heldChanged(button);
}

bool TfmZodo::releaseHold() {
  const Hold held = std::exchange(hold_, {});
  if (!held.control) return false;
  if (auto *button = qobject_cast<SpeedButton *>(held.control)) button->setPressedLook(false);
  (this->*held.release)(held.control, Qt::LeftButton);
  emit heldChanged(nullptr);
  return true;
}

void TfmZodo::endHoldNow() {
  const int channel = hold_.channel;
  if (releaseHold()) scheduler_->sendNowTo(channel);
}

// A camera must not be left moving because the panel lost the mouse or the keyboard.
void TfmZodo::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) releaseHold();
  QWidget::changeEvent(event);
}

void TfmZodo::hideEvent(QHideEvent *event) {
  releaseHold();
  QWidget::hideEvent(event);
}

// Closing during a hold sends its stop at once, before the port closes: the
// event loop may not run again. No other frame goes out at shutdown but the
// stops still waiting to be sent again.
void TfmZodo::closeEvent(QCloseEvent *event) {
  endHoldNow();
  QWidget::closeEvent(event);
}

void TfmZodo::press(SpeedButton *control) {
  const ControlRow *row = rowOf(control);
  if (!row) return;
  if (row->onMouseDown && row->onMouseUp)
    startHold(control, row->onMouseDown, row->onMouseUp, true);
  else
    click(control);
}

void TfmZodo::release() { releaseHold(); }

void TfmZodo::click(SpeedButton *control) {
  const ControlRow *row = rowOf(control);
  if (!row) return;
  if (row->onMouseDown && row->onMouseUp) {
    press(control);
    if (hold_.control == control) releaseHold();
    return;
  }
  if (!row->onClick) return;
  if (control->isTwoState()) control->setDown(!control->isDown());
  (this->*row->onClick)(control);
}

void TfmZodo::stepChannel(int by) { cbChannel->step(by); }
void TfmZodo::stepPreset(int by) { cbPreset->step(by); }
void TfmZodo::selectChannel(int index) { cbChannel->pick(index); }

void TfmZodo::callPreset(int index) {
  cbPreset->pick(index);
  sendCommand(ptz::presetCallCommand(index), 0);
}

void TfmZodo::storePreset(int index) {
  cbPreset->pick(index);
  sendCommand(ptz::presetStoreCommand(index), 0);
}

SpeedButton *TfmZodo::held() const { return qobject_cast<SpeedButton *>(hold_.control); }

void OperatorActions::holdInstead(SpeedButton *&heldByInput, SpeedButton *control) {
  if (control == heldByInput) return;
  if (heldByInput && held() == heldByInput) release();
  heldByInput = control;
  if (control) press(control);
}
