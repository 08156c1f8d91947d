/*
 * Builds key maps from "KEY = ACTION" lines. The built-in defaults go through the same reader as
 * keys.ini, so both are parsed alike. readKeyMap starts from a base map, so file lines add keys,
 * replace them, or remove them with "none". keyOf normalises every key, so a keypad key matches
 * whether Num Lock is on or off, and keysFor turns the map round to show an action's keys. A line
 * whose key or action cannot be read goes to `problems` and is skipped; the other lines still
 * apply.
 */
#include "key_map.h"

#include "commands.h"

#include <QKeySequence>

#include <algorithm>
#include <optional>

namespace {

// The default keys, as keys.ini would write them.
constexpr const char *kDefaultLines[] = {
    "Num+8 = sbUp",
    "Num+2 = sbDn",
    "Num+4 = sbLt",
    "Num+6 = sbRt",
    "Num+7 = sbLu",
    "Num+9 = sbRu",
    "Num+1 = sbLd",
    "Num+3 = sbRd",
    "Ctrl+Up = sbUp",
    "Ctrl+Down = sbDn",
    "Ctrl+Left = sbLt",
    "Ctrl+Right = sbRt",
    "Num++ = sbZumUp",
    "Num+- = sbZumDn",
    "Num+* = sbFocusUp",
    "Num+/ = sbFocusDn",
    "Num+5 = release",
    "Ctrl+PgDown = channel next",
    "Ctrl+PgUp = channel previous",
    "F1 = preset 1",
    "F2 = preset 2",
    "F3 = preset 3",
    "F4 = preset 4",
    "F5 = preset 5",
    "F6 = preset 6",
    "F7 = preset 7",
    "F8 = preset 8",
    "F9 = preset 9",
    "F10 = preset 10",
    "F11 = preset 11",
    "F12 = preset 12",
};

// The action a line's right side names; none when it names nothing known.
std::optional<KeyAction> actionOf(const QString &text, const QStringList *controls) {
  // SkipEmptyParts lets extra spaces pass, so "channel   next" still matches.
  const QStringList words = text.split(' ', Qt::SkipEmptyParts);
  if (words.size() == 1 && words[0] == "release") return KeyAction{KeyAction::Kind::Release, {}, 0};
  if (words.size() == 2 && words[0] == "channel" && words[1] == "next")
    return KeyAction{KeyAction::Kind::ChannelNext, {}, 0};
  if (words.size() == 2 && words[0] == "channel" && words[1] == "previous")
    return KeyAction{KeyAction::Kind::ChannelPrevious, {}, 0};
  // "preset 0", "preset 65" or "preset x" gives no action: the number must parse and lie between 1
  // and ptz::kPresetCount.
  if (words.size() == 2 && words[0] == "preset") {
    bool number = false;
    const int preset = words[1].toInt(&number);
    if (!number || preset < 1 || preset > ptz::kPresetCount) return std::nullopt;
    return KeyAction{KeyAction::Kind::Preset, {}, preset};
  }
  // "release" is tested first, so a control named release cannot be reached. When `controls` is
  // null, as for the defaults, any single word is taken as a control; otherwise the word must be
  // in the list.
  if (words.size() == 1 && (!controls || controls->contains(words[0])))
    return KeyAction{KeyAction::Kind::Control, words[0], 0};
  return std::nullopt;
}

KeyMap read(const QList<QByteArray> &lines, KeyMap map, const QStringList *controls, store::Problems &problems) {
  // The key may itself be "=": the last " = " or "=" splits the line.
  const auto take = [&](const store::KeyValue &line) {
    const QString keyText = QString::fromUtf8(line.key), actionText = QString::fromUtf8(line.value);
    // The text must give exactly one key: "Ctrl+A, B" is two and is refused.
    const QKeySequence sequence = QKeySequence::fromString(keyText, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
      problems.add(line.lineNumber, "\"" + keyText + "\" is not one key");
      return;
    }
    // The key is normalised the way key events are, so a file's "Num+8" matches keypad 8 with Num
    // Lock on or off.
    const QKeyCombination key = keyOf(sequence[0].key(), sequence[0].keyboardModifiers());
    // "none" is tested before actionOf, so it removes the key from the base map. For example,
    // "Num+5 = none" takes the default release off keypad 5.
    if (actionText == "none") {
      map.remove(key);
      return;
    }
    const std::optional<KeyAction> action = actionOf(actionText, controls);
    if (!action) {
      problems.add(line.lineNumber,
                   "\"" + actionText + "\" is no control, preset 1 to 64, channel next or previous, release or none");
      return;
    }
    // insert replaces an existing entry, so a later line for the same key wins.
    map.insert(key, *action);
  };
  store::forEachKeyValue(lines, problems, take, "KEY = ACTION", store::Split::AtLastEquals);
  return map;
}

// A key as an operator reads it: "Num 8", "Ctrl+Up", "F1".
QString nameOf(QKeyCombination key) {
  if (!(key.keyboardModifiers() & Qt::KeypadModifier)) return QKeySequence(key).toString(QKeySequence::NativeText);
  // Keypad keys drop the keypad flag and get "Num " in front: keypad 8 reads "Num 8" instead of a
  // bare "8".
  const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
  return "Num " + QKeySequence(plain).toString(QKeySequence::NativeText);
}

} // namespace

KeyMap defaultKeyMap() {
  QList<QByteArray> lines;
  // The defaults pass no control list and throw their problems away.
  for (const char *line : kDefaultLines) lines << line;
  store::Problems problems;
  return read(lines, {}, nullptr, problems);
}

KeyMap readKeyMap(const QList<QByteArray> &lines, KeyMap base, const QStringList &controls, store::Problems &problems) {
  return read(lines, std::move(base), &controls, problems);
}

QKeyCombination keyOf(int key, Qt::KeyboardModifiers modifiers) {
  // Other keys keep only Ctrl, Alt, Meta and Shift.
  if (!(modifiers & Qt::KeypadModifier))
    return QKeyCombination(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier),
                           Qt::Key(key));
  // With Num Lock off the keypad gives the keys printed under its digits.
  static const QHash<int, int> digits = {
      {Qt::Key_Insert, Qt::Key_0},   {Qt::Key_End, Qt::Key_1},        {Qt::Key_Down, Qt::Key_2},
      {Qt::Key_PageDown, Qt::Key_3}, {Qt::Key_Left, Qt::Key_4},       {Qt::Key_Clear, Qt::Key_5},
      {Qt::Key_Right, Qt::Key_6},    {Qt::Key_Home, Qt::Key_7},       {Qt::Key_Up, Qt::Key_8},
      {Qt::Key_PageUp, Qt::Key_9},   {Qt::Key_Delete, Qt::Key_Period}};
  // Keypad keys drop Shift and map the Num Lock off keys to their digits. For example, Key_Up with
  // the keypad flag becomes Key_8 with the keypad flag, the same as keypad 8 with Num Lock on. A
  // key not in the table passes through as it is.
  return QKeyCombination(modifiers & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
                         Qt::Key(digits.value(key, key)));
}

QStringList keysFor(const KeyMap &map, const KeyAction &action) {
  QList<QKeyCombination> keys;
  // This scans the whole map, since it is keyed by key and not by action.
  for (auto it = map.begin(); it != map.end(); ++it)
    if (it.value() == action) keys << it.key();
  // The keypad first, then the rest, each in key order.
  std::sort(keys.begin(), keys.end(), [](QKeyCombination a, QKeyCombination b) {
    const bool padA = a.keyboardModifiers() & Qt::KeypadModifier, padB = b.keyboardModifiers() & Qt::KeypadModifier;
    // When exactly one key is on the keypad, that one sorts first. Otherwise the keys are ordered
    // by their combined key and modifier value.
    return padA != padB ? padA : a.toCombined() < b.toCombined();
  });
  QStringList names;
  for (QKeyCombination key : keys) names << nameOf(key);
  return names;
}
