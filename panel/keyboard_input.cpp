#include "keyboard_input.h"

#include "uZodo.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

bool isKeypadDigit(QKeyCombination key) {
  return (key.keyboardModifiers() & Qt::KeypadModifier) && key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9;
}

// Whether the X server has the key of X key code `code` down now; false off X.
bool downOnX(quint32 code) {
  const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || code == 0 || code > 255) return false;
  xcb_connection_t *connection = x11->connection();
  xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
  if (!keymap) return false;
  const bool down = (keymap->keys[code / 8] >> (code % 8) & 1) != 0;
  std::free(keymap);
  return down;
}

// A key by its X key code, which its press and release share whatever the
// modifiers do in between; by Qt's key where there is none.
quint32 idOf(const QKeyEvent *event) {
  return event->nativeScanCode() != 0 ? event->nativeScanCode() : quint32(event->key());
}

} // namespace

KeyboardInput::KeyboardInput(TfmZodo &window, KeyMap map, QObject *parent)
    : QObject(parent), window_(window), map_(std::move(map)) {
  for (const KeyAction &action : map_)
    if (action.kind == KeyAction::Kind::Control)
      controls_.insert(action.control, window_.findChild<SpeedButton *>(action.control));
  qApp->installEventFilter(this);
}

KeyboardInput::~KeyboardInput() { qApp->removeEventFilter(this); }

bool KeyboardInput::eventFilter(QObject *watched, QEvent *event) {
  // The window lets go of its hold when it loses the focus; the keys down
  // now come up elsewhere.
  if (watched == &window_ && event->type() == QEvent::ActivationChange && !window_.isActiveWindow()) {
    down_.clear();
    spent_.clear();
    held_ = nullptr;
    return false;
  }
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  const auto *widget = qobject_cast<QWidget *>(watched);
  if (!widget || widget->window() != &window_) return false;

  auto *key = static_cast<QKeyEvent *>(event);
  const quint32 id = idOf(key);
  const QKeyCombination combination = keyOf(key->key(), key->modifiers());
  const auto action = map_.constFind(combination);
  const bool mapped = action != map_.cend() || isKeypadDigit(combination);
  if (type == QEvent::ShortcutOverride) { // ours: straight on as a key press, the focused control not asked
    if (mapped) key->accept();
    return mapped;
  }
  if (held_ && window_.held() != held_) spendAll(); // another input took the hold, or it ended
  const bool tracked =
      spent_.contains(id) || std::any_of(down_.begin(), down_.end(), [&](const Down &d) { return d.id == id; });
  if (type == QEvent::KeyRelease) {
    if (tracked) released(key, id);
    return tracked || mapped;
  }
  if (tracked) return true; // a repeat of a key down
  if (action == map_.cend()) return mapped;
  const bool repeat =
      key->isAutoRepeat() || (key->timestamp() != 0 && id == lastReleased_ && key->timestamp() == lastReleaseTime_);
  if (!repeat) pressed(id, *action);
  return true;
}

void KeyboardInput::pressed(quint32 id, const KeyAction &action) {
  OperatorActions &actions = window_;
  SpeedButton *control = action.kind == KeyAction::Kind::Control ? controls_.value(action.control) : nullptr;
  const ControlRow *row = control ? window_.rowOf(control) : nullptr;
  if (row && row->onMouseDown && row->onMouseUp) { // held while the key is down
    down_ << Down{id, control, window_.directionOf(control)};
    hold(wanted());
    return;
  }
  spent_ << id; // the rest act once, when pressed
  switch (action.kind) {
  case KeyAction::Kind::Control:
    if (control) actions.click(control);
    break;
  case KeyAction::Kind::Preset:
    actions.callPreset(action.preset - 1);
    break;
  case KeyAction::Kind::ChannelNext:
    actions.stepChannel(1);
    break;
  case KeyAction::Kind::ChannelPrevious:
    actions.stepChannel(-1);
    break;
  case KeyAction::Kind::Release:
    hold(nullptr);
    spendAll();
    break;
  }
}

void KeyboardInput::released(const QKeyEvent *event, quint32 id) {
  if (event->isAutoRepeat() || downOnX(event->nativeScanCode())) return; // the release of a repeat
  lastReleased_ = id;
  lastReleaseTime_ = event->timestamp();
  spent_.removeAll(id);
  if (down_.removeIf([&](const Down &d) { return d.id == id; }) > 0) hold(wanted());
}

SpeedButton *KeyboardInput::wanted() const {
  if (down_.isEmpty()) return nullptr;
  const Down &newest = down_.last();
  if (!newest.direction) return newest.control;
  int x = 0, y = 0;
  for (const Down &d : down_)
    if (d.direction) {
      x += ptz::factsOf(*d.direction).x;
      y += ptz::factsOf(*d.direction).y;
    }
  // Opposite keys cancel out: the newest of them counts.
  const auto together = ptz::directionOf(std::clamp(x, -1, 1), std::clamp(y, -1, 1));
  return window_.directionButton(together.value_or(*newest.direction));
}

void KeyboardInput::hold(SpeedButton *control) { static_cast<OperatorActions &>(window_).holdInstead(held_, control); }

void KeyboardInput::spendAll() {
  for (const Down &d : down_) spent_ << d.id;
  down_.clear();
  held_ = nullptr;
}
