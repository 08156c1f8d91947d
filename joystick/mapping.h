#pragma once
// What the stick, the axes and the buttons of a joystick do, and joystick.ini,
// the file that says so: plain "key = value" lines, read with the settings
// files' line rules; blank lines and lines starting with "#" say nothing.

#include "key_value_lines.h"

#include <QByteArray>
#include <QList>

namespace joy {

// What a button (or a pushed axis) does.
enum class Action {
  ZoomIn,
  ZoomOut,
  FocusNear,
  FocusFar,
  PresetCall,
  ChannelNext,
  ChannelPrevious,
  PresetNext,
  PresetPrevious,
};
inline constexpr int kActions = 9;

struct Mapping {
  int deadZone = 8000;   // of 32767
  int hysteresis = 3000; // beyond the dead zone before a move starts
  int stickX = 0;        // axis numbers
  int stickY = 1;
  int zoomAxis = -1;     // a twist or a throttle: one side zooms in, the other out; -1 none
  int buttons[kActions]; // button number per action; -1 none
};

// The mapping of a plain joystick when no file says otherwise: stick on axes
// 0 and 1, twist (axis 2) zooms, buttons 0 to 6 for the actions after zoom.
Mapping plainJoystickMapping();

// The mapping a file's lines give, starting from `base`. Each line it cannot
// take is added to `problems`; the rest applies.
Mapping readMapping(const QList<QByteArray> &lines, Mapping base, store::Problems &problems);

inline constexpr char kMappingFileName[] = "joystick.ini";

} // namespace joy
