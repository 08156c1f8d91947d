#pragma once
// What an operator can do, whatever the input: the mouse through the widgets,
// the keyboard, a joystick, another program. Every input acts through this,
// and every action ends in the window's own handlers under one rule: one held
// control at a time. A newer press from any input replaces the hold; a hold
// also ends when the window loses the focus, closes or is told to end.

class SpeedButton;

class OperatorActions {
public:
  // As a left mouse press on `control`. A held control (a direction, zoom,
  // focus, auto-pan speed or LL phase button) is held until release() and
  // shows pressed meanwhile; any other control is clicked.
  virtual void press(SpeedButton *control) = 0;
  // The held control's release, as the mouse's; nothing without one.
  virtual void release() = 0;
  // A press and release on `control`: a momentary button, a toggle (which
  // flips first), Call.
  virtual void click(SpeedButton *control) = 0;
  // The next (by 1) or previous (by -1) entry of the channel or preset list,
  // as Down and Up in its box.
  virtual void stepChannel(int by) = 0;
  virtual void stepPreset(int by) = 0;
  // Channel index 0 to 63 of the channel list, as a pick from the list.
  virtual void selectChannel(int index) = 0;
  // Preset index 0 to 63: its entry selected when the list has one, then
  // the preset called or stored.
  virtual void callPreset(int index) = 0;
  virtual void storePreset(int index) = 0;
  // The control held now, by whatever input; null when none is.
  virtual SpeedButton *held() const = 0;

  // For an input that holds one control at a time (a stick, the keys), when
  // the control it wants changes: the one it held is released, unless
  // another input took the hold since, and `control` (if any) pressed.
  void holdInstead(SpeedButton *&heldByInput, SpeedButton *control);

protected:
  ~OperatorActions() = default;
};
