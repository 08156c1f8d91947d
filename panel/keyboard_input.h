#pragma once
// The keyboard steering the panel as the operator's mouse does, through the
// operator's actions: a key held holds its control, two direction keys held
// together hold the diagonal between them, other keys act once when pressed.
// The keys act wherever the focus is in the window, and the focused control
// does not also take them; keys the map does not name (but for the keypad's
// digits) go on to the focused control as before.
//
// A held key is one hold, however the window system repeats it: a press
// marked as a repeat, a press of a key already down, and a release whose key
// the X server still has down (X repeats a key as release and press pairs
// with one time stamp, not all of them marked) change nothing.

#include "commands.h"
#include "key_map.h"

#include <QObject>

#include <optional>

class QKeyEvent;
class SpeedButton;
class TfmZodo;

class KeyboardInput : public QObject {
  Q_OBJECT

public:
  KeyboardInput(TfmZodo &window, KeyMap map, QObject *parent = nullptr);
  ~KeyboardInput() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // A key down that holds a control: its identity (the X key code, else
  // Qt's key), the control, and its direction when it is a direction button.
  struct Down {
    quint32 id;
    SpeedButton *control;
    std::optional<ptz::Direction> direction;
  };
  void pressed(quint32 id, const KeyAction &action);
  void released(const QKeyEvent *event, quint32 id);
  // The control the keys down now hold: the newest, with the direction keys
  // down together making one direction.
  SpeedButton *wanted() const;
  void hold(SpeedButton *control);
  // Every key down stops counting until it comes up: the keyboard's hold
  // ended (keypad 5, another input took the hold, the focus went).
  void spendAll();

  TfmZodo &window_;
  KeyMap map_;
  QHash<QString, SpeedButton *> controls_; // the buttons the map names, by name
  QList<Down> down_;                       // in the order they were pressed
  QList<quint32> spent_;                   // down, counting for nothing
  SpeedButton *held_ = nullptr;            // what the keyboard holds
  quint32 lastReleased_ = 0;               // the last release taken as real, and its time stamp
  quint64 lastReleaseTime_ = 0;
};
