#pragma once
// The panel's keys, and keys.ini, the file that changes them: one
// "KEY = ACTION" line each, KEY as Qt writes a key ("Num+8", "Ctrl+Up",
// "F1"), read with the settings files' line rules; blank lines and lines
// starting with "#" say nothing. An ACTION is a control's name (held while
// the key is held when the control is a held one, else clicked once),
// "preset N" (calls preset N, 1 to 64), "channel next", "channel previous",
// "release" (ends what the keyboard holds), or "none" (the key does
// nothing of its own).

#include "key_value_lines.h"

#include <QByteArray>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>

struct KeyAction {
  enum class Kind { Control, Preset, ChannelNext, ChannelPrevious, Release };
  Kind kind = Kind::Control;
  QString control; // Control: the control's name
  int preset = 0;  // Preset: 1 to 64
  friend bool operator==(const KeyAction &, const KeyAction &) = default;
};

// Keys, as keyOf() gives them, and what each does.
using KeyMap = QHash<QKeyCombination, KeyAction>;

// The keypad's arrows, lens keys and 5; Ctrl with the arrows; F1 to F12 for
// presets 1 to 12; Ctrl with Page Down and Page Up for the channels.
KeyMap defaultKeyMap();

// The map that a file's lines give, starting from `base`. `controls` names
// the controls a line may name. Each line it cannot take is added to
// `problems`; the rest applies.
KeyMap readKeyMap(const QList<QByteArray> &lines, KeyMap base, const QStringList &controls, store::Problems &problems);

// A key as the map knows it: a keypad key as its digit or sign whether Num
// Lock is on or off (Shift, which turns Num Lock over, left out); other keys
// with Ctrl, Alt, Meta and Shift.
QKeyCombination keyOf(int key, Qt::KeyboardModifiers modifiers);

// The keys that do `action`, as an operator reads them ("Num 8", "Ctrl+Up").
QStringList keysFor(const KeyMap &map, const KeyAction &action);

inline constexpr char kKeyMapFileName[] = "keys.ini";
