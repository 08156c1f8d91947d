/*
 * Reads a joystick mapping from key and value lines onto a base Mapping, checking each line
 * against a table of known keys. Each key either names a Mapping field through a member pointer
 * or, when that pointer is null, stands for an action whose slot in buttons gets the value. Values
 * are integers, or "none", which becomes -1 and is accepted only where the key's low bound is -1.
 * Unknown keys and out-of-range values are added to problems with their line number, and that line
 * leaves base unchanged.
 */
#include "mapping.h"

namespace joy {
namespace {

// One accepted key: the value goes into field if it is set, otherwise into buttons[action]. It
// must lie within low to high, both ends included.
struct Key {
  const char *name;
  int Mapping::*field; // or an action's button
  int action;
  int low, high;
};

constexpr int kNoAction = -1;
constexpr int kMaxAxis = 15, kMaxButton = 31, kMaxAxisValue = 32767;

constexpr Key kKeys[] = {
    {"dead_zone", &Mapping::deadZone, kNoAction, 0, kMaxAxisValue},
    {"hysteresis", &Mapping::hysteresis, kNoAction, 0, kMaxAxisValue},
    {"stick_x", &Mapping::stickX, kNoAction, 0, kMaxAxis},
    {"stick_y", &Mapping::stickY, kNoAction, 0, kMaxAxis},
    {"zoom_axis", &Mapping::zoomAxis, kNoAction, -1, kMaxAxis},
    {"zoom_in", nullptr, int(Action::ZoomIn), -1, kMaxButton},
    {"zoom_out", nullptr, int(Action::ZoomOut), -1, kMaxButton},
    {"focus_near", nullptr, int(Action::FocusNear), -1, kMaxButton},
    {"focus_far", nullptr, int(Action::FocusFar), -1, kMaxButton},
    {"preset_call", nullptr, int(Action::PresetCall), -1, kMaxButton},
    {"channel_next", nullptr, int(Action::ChannelNext), -1, kMaxButton},
    {"channel_previous", nullptr, int(Action::ChannelPrevious), -1, kMaxButton},
    {"preset_next", nullptr, int(Action::PresetNext), -1, kMaxButton},
    {"preset_previous", nullptr, int(Action::PresetPrevious), -1, kMaxButton},
};

} // namespace

// Zoom is on axis 2 and every button starts unset at -1; buttons 0 to 6 then go to the actions in
// order. For example, PresetCall gets button 0 and PresetNext gets button 6, while ZoomIn and
// ZoomOut stay at -1.
Mapping plainJoystickMapping() {
  Mapping mapping;
  mapping.zoomAxis = 2;
  for (int &button : mapping.buttons) button = -1;
  const Action order[] = {Action::PresetCall,  Action::FocusNear,      Action::FocusFar,  Action::ChannelPrevious,
                          Action::ChannelNext, Action::PresetPrevious, Action::PresetNext};
  for (int i = 0; i < int(std::size(order)); ++i) mapping.buttons[int(order[i])] = i;
  return mapping;
}

Mapping readMapping(const QList<QByteArray> &lines, Mapping base, store::Problems &problems) {
  store::forEachKeyValue(lines, problems, [&](const store::KeyValue &line) {
    const Key *key = nullptr;
    for (const Key &k : kKeys)
      if (line.key == k.name) key = &k;
    if (!key) {
      problems.add(line.lineNumber, "unknown key \"" + QString::fromUtf8(line.key) + "\"");
      return;
    }
    bool number = false;
    // "none" leaves number false and gives -1, so the range check below decides it. For stick_x,
    // whose low bound is 0, it is refused, while zoom_in takes it.
    const int value = line.value == "none" ? -1 : line.value.toInt(&number);
    if ((!number && line.value != "none") || value < key->low || value > key->high) {
      // A negative low bound is shown as 0 plus " or none", e.g. "zoom_in must be 0 to 31 or
      // none".
      problems.add(line.lineNumber, QStringLiteral("%1 must be %2 to %3%4")
                                        .arg(key->name)
                                        .arg(key->low < 0 ? 0 : key->low)
                                        .arg(key->high)
                                        .arg(key->low < 0 ? " or none" : ""));
      return;
    }
    if (key->field)
      base.*(key->field) = value;
    else
      base.buttons[key->action] = value;
  });
  return base;
}

} // namespace joy
