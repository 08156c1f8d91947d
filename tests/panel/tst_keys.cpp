// The keyboard: the map of keys and keys.ini, and keys on the real window
// (offscreen: key events as Qt delivers them, frames read at the line).

#include "keyboard_input.h"
#include "panel_rig.h"

#include <QKeySequence>
#include <QLineEdit>

namespace {

// Parses a key written as in the tables ("Num+8", "Ctrl+PgDown") with the portable syntax and
// keeps only the first combination of the sequence. Its key and modifiers then go through keyOf,
// so a written key compares equal to keyOf of the raw event it stands for, as
// keypadWithNumLockOnOrOff checks.
QKeyCombination keyFrom(const QString &text) {
  const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
  return keyOf(sequence[0].key(), sequence[0].keyboardModifiers());
}

// Renders the action the map gives a key in the wording of the test tables: "-" when the key is
// not in the map, the control's name, "preset N", "channel next", "channel previous" or "release".
QString actionText(const KeyMap &map, const QString &key) {
  const auto found = map.constFind(keyFrom(key));
  if (found == map.cend()) return "-";
  switch (found->kind) {
  case KeyAction::Kind::Control:
    return found->control;
  case KeyAction::Kind::Preset:
    return "preset " + QString::number(found->preset);
  case KeyAction::Kind::ChannelNext:
    return "channel next";
  case KeyAction::Kind::ChannelPrevious:
    return "channel previous";
  case KeyAction::Kind::Release:
    return "release";
  }
  // Reached only if kind holds a value that none of the cases above names.
  return "?";
}

// The control names keysFile hands to readKeyMap. The accepted rows name controls from this list
// (sbIris, sbUp), while sbNowhere, which is not in it, is reported as a problem.
const QStringList kButtons = {"sbUp", "sbDn", "sbIris", "sbZumUp"};

} // namespace

// Checks the key map on its own (keyOf, the default map, keys.ini lines). It also drives the live
// window through start(), send() and act(), reading the frames each step puts on the line.
class KeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelRig> rig;
  // Built on *rig->window in start. cleanup resets it before the rig so it never outlives the
  // window it was made for.
  std::unique_ptr<KeyboardInput> keyboard;
  // The channel box's line edit, which send delivers every key event to; set at the end of start.
  QWidget *focus = nullptr;
  // The fake event time in milliseconds. act advances it 40 per step, so consecutive steps never
  // share a stamp, while both events of a "repeat" or "pair" step share one.
  quint64 clock = 1000;

  // Gives the window three channel names and two preset names, then expects the single startup
  // frame "00 300AF". It then opens the full layout, attaches the default key map, makes the
  // window active and puts the focus in the channel box.
  void start() {
    rig = std::make_unique<PanelRig>();
    rig->folder.write("channel.ini", "Gate\r\nYard\r\nHall\r\n");
    rig->folder.write("preset_01ch.ini", "Door\r\nRoad\r\n");
    // A failing QCOMPARE here only returns from start, which is why every caller checks
    // QTest::currentTestFailed right after it.
    QCOMPARE(rig->start(), QStringList("00 300AF"));
    rig->openFullLayout();
    keyboard = std::make_unique<KeyboardInput>(*rig->window, defaultKeyMap());
    rig->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig->window.get()));
    rig->window->cbChannel->setFocus();
    focus = rig->window->cbChannel->lineEdit();
  }

  // A key event to the focused control as the window system gives it: Qt's
  // key with its modifiers, repeated or not, at a time stamp.
  void send(QEvent::Type type, const QString &key, bool repeat, quint64 timestamp) {
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    const int code = sequence[0].key();
    // Like a real key event, a key in the printable ASCII range without Ctrl carries its character
    // as text. "Num+8" gives Qt::Key_8, 0x38, so its text is "8" and the line edit would type it
    // if the event reached it. "Ctrl+Up" gives no text.
    const bool printable = code >= 0x20 && code < 0x7f && !(sequence[0].keyboardModifiers() & Qt::ControlModifier);
    const QString text = printable ? QString(QChar(code)) : QString();
    // No native scan code, virtual key or native modifiers, the text from above, the auto-repeat
    // flag as given, and a count of 1.
    QKeyEvent event(type, sequence[0].key(), sequence[0].keyboardModifiers(), 0, 0, 0, text, repeat, 1);
    event.setTimestamp(timestamp);
    // Delivered synchronously, so the frames the event causes can be awaited as soon as act
    // returns.
    QApplication::sendEvent(focus, &event);
  }

  // One step: "press KEY", "release KEY", "repeat KEY" (the release and
  // press pair of a repeat, marked as one), "pair KEY" (the same, not
  // marked: one time stamp for both), "mouse press sbDn", "mouse release sbDn".
  void act(const QString &step) {
    // The verb is the first word and what is the rest. For "mouse press sbDn", what is "press
    // sbDn", and its last word is the button's object name.
    const QString verb = step.section(' ', 0, 0), what = step.section(' ', 1);
    // Every step, key or mouse, moves the clock on before it sends anything.
    clock += 40;
    if (verb == "press") send(QEvent::KeyPress, what, false, clock);
    if (verb == "release") send(QEvent::KeyRelease, what, false, clock);
    // An auto-repeat comes as a release followed by a press, both flagged as auto-repeat and both
    // with one time stamp.
    if (verb == "repeat") {
      send(QEvent::KeyRelease, what, true, clock);
      send(QEvent::KeyPress, what, true, clock);
    }
    // The same two events without the repeat flag. The only sign that they belong together is the
    // shared time stamp.
    if (verb == "pair") {
      send(QEvent::KeyRelease, what, false, clock);
      send(QEvent::KeyPress, what, false, clock);
    }
    if (verb == "mouse") {
      auto *button = rig->window->findChild<SpeedButton *>(what.section(' ', 1));
      if (what.startsWith("press")) rig->press(button);
      if (what.startsWith("release")) rig->release(button);
    }
  }

private slots:
  // The keyboard is dropped first because it was built on the window the rig owns. Tests that
  // never call start leave both empty.
  void cleanup() {
    keyboard.reset();
    rig.reset();
  }

  // A keypad key is the same key with Num Lock on or off, Shift or not.
  void keypadWithNumLockOnOrOff_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("as");
    QTest::newRow("8, Num Lock on") << int(Qt::Key_8) << int(Qt::KeypadModifier) << "Num+8";
    QTest::newRow("8, Num Lock off") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "Num+8";
    QTest::newRow("8, Shift") << int(Qt::Key_Up) << int(Qt::KeypadModifier | Qt::ShiftModifier) << "Num+8";
    QTest::newRow("5, Num Lock off") << int(Qt::Key_Clear) << int(Qt::KeypadModifier) << "Num+5";
    QTest::newRow("9, Num Lock off") << int(Qt::Key_PageUp) << int(Qt::KeypadModifier) << "Num+9";
    QTest::newRow("the arrow of the main keys") << int(Qt::Key_Up) << 0 << "Up";
    QTest::newRow("Ctrl with it") << int(Qt::Key_Up) << int(Qt::ControlModifier) << "Ctrl+Up";
  }
  void keypadWithNumLockOnOrOff() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, as);
    QCOMPARE(keyOf(key, Qt::KeyboardModifiers(modifiers)), keyFrom(as));
  }

  // The rows with "-" are keys the default map must leave unmapped: the main arrow and digit,
  // keypad 0, a bare PgDown, and Ctrl with F1.
  void defaultKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("action");
    const QList<std::pair<const char *, const char *>> rows = {
        {"Num+8", "sbUp"},
        {"Num+2", "sbDn"},
        {"Num+4", "sbLt"},
        {"Num+6", "sbRt"},
        {"Num+7", "sbLu"},
        {"Num+9", "sbRu"},
        {"Num+1", "sbLd"},
        {"Num+3", "sbRd"},
        {"Ctrl+Up", "sbUp"},
        {"Ctrl+Down", "sbDn"},
        {"Ctrl+Left", "sbLt"},
        {"Ctrl+Right", "sbRt"},
        {"Num++", "sbZumUp"},
        {"Num+-", "sbZumDn"},
        {"Num+*", "sbFocusUp"},
        {"Num+/", "sbFocusDn"},
        {"Num+5", "release"},
        {"F1", "preset 1"},
        {"F12", "preset 12"},
        {"Ctrl+PgDown", "channel next"},
        {"Ctrl+PgUp", "channel previous"},
        {"Up", "-"},
        {"8", "-"},
        {"Num+0", "-"},
        {"PgDown", "-"},
        {"Ctrl+F1", "-"},
    };
    // Each row is named after its key text.
    for (const auto &[key, action] : rows) QTest::newRow(key) << key << action;
  }
  void defaultKeys() {
    QFETCH(QString, key);
    QFETCH(QString, action);
    QCOMPARE(actionText(defaultKeyMap(), key), action);
  }

  // What keys.ini changes, line by line, and the lines it cannot take.
  void keysFile_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("problem");
    QTest::newRow("another control") << QByteArray("F1 = sbIris") << "F1"
                                     << "sbIris"
                                     << "";
    QTest::newRow("a key of its own") << QByteArray("Ctrl+Shift+U=sbUp") << "Ctrl+Shift+U"
                                      << "sbUp"
                                      << "";
    QTest::newRow("a preset") << QByteArray("Alt+3 = preset 64") << "Alt+3"
                              << "preset 64"
                              << "";
    QTest::newRow("the channels") << QByteArray("Ctrl+N = channel next") << "Ctrl+N"
                                  << "channel next"
                                  << "";
    QTest::newRow("none") << QByteArray("Num+8 = none") << "Num+8"
                          << "-"
                          << "";
    QTest::newRow("a comment") << QByteArray("# F1 = sbIris") << "F1"
                               << "preset 1"
                               << "";
    QTest::newRow("no such control") << QByteArray("F1 = sbNowhere") << "F1"
                                     << "preset 1"
                                     << "line 1: \"sbNowhere\" is no control, preset 1 to 64, channel next or "
                                        "previous, release or none";
    QTest::newRow("preset 0") << QByteArray("F1 = preset 0") << "F1"
                              << "preset 1"
                              << "line 1: \"preset 0\" is no control, preset 1 to 64, channel next or previous, "
                                 "release or none";
    QTest::newRow("two keys") << QByteArray("F1, F2 = sbIris") << "F1"
                              << "preset 1"
                              << "line 1: \"F1, F2\" is not one key";
    QTest::newRow("no action") << QByteArray("F1") << "F1"
                               << "preset 1"
                               << "line 1: not \"KEY = ACTION\"";
  }
  void keysFile() {
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QString, action);
    QFETCH(QString, problem);
    store::Problems problems;
    // The single line stands for the whole file. Problems are collected into problems rather than
    // stopping the read.
    const KeyMap map = readKeyMap({line}, defaultKeyMap(), kButtons, problems);
    QCOMPARE(actionText(map, key), action);
    // Accepted and commented lines must leave problems empty, and a rejected line must leave
    // exactly its one message.
    QCOMPARE(problems.kept(), problem.isEmpty() ? QStringList() : QStringList(problem));
  }

  // Every step, then the frames it puts on the line and nothing more.
  void keysOnTheWindow_data() {
    // Each entry is split at "=>". The step comes before it, and the frames after it are separated
    // by ", ". An empty right side means the step must send nothing.
    QTest::addColumn<QStringList>("steps"); // "step => frame, frame"
    // Without data.ini the speeds are zero, so the move ends in 00 (compare "28A29" for speeds 2
    // and 9 in tst_panel_commands). The release sends the stop 28100.
    QTest::newRow("a hold") << QStringList{"press Num+8 => 00 28A00", "release Num+8 => 00 28100"};
    QTest::newRow("repeats marked as such")
        << QStringList{"press Num+8 => 00 28A00", "repeat Num+8 =>", "repeat Num+8 =>", "release Num+8 => 00 28100"};
    QTest::newRow("a press of a key already down")
        << QStringList{"press Num+8 => 00 28A00", "press Num+8 =>", "release Num+8 => 00 28100"};
    // Off X nothing says the key is still down: the release is taken, and
    // the press of the same instant starts nothing.
    QTest::newRow("a pair with one time stamp")
        << QStringList{"press Num+8 => 00 28A00", "pair Num+8 => 00 28100", "release Num+8 =>"};
    // Up (28A) and right (28C) held together send the diagonal 28B, the frame of sbRu. Letting go
    // of up leaves right alone.
    QTest::newRow("two keys: the diagonal, then back") << QStringList{
        "press Num+8 => 00 28A00", "press Num+6 => 00 28B00", "release Num+8 => 00 28C00", "release Num+6 => 00 28100"};
    // Left, then right held as well, sends right. Letting go of right goes back to left.
    QTest::newRow("opposite keys: the newer counts") << QStringList{
        "press Num+4 => 00 28800", "press Num+6 => 00 28C00", "release Num+6 => 00 28800", "release Num+4 => 00 28100"};
    // Ctrl lifted first makes the arrow's release arrive as a plain Up, and it still ends the hold
    // that Ctrl+Up started.
    QTest::newRow("Ctrl let go before the arrow") << QStringList{"press Ctrl+Up => 00 28A00", "release Up => 00 28100"};
    QTest::newRow("a lens key during a move, and back") << QStringList{
        "press Num+8 => 00 28A00", "press Num++ => 00 20000", "release Num++ => 00 28A00", "release Num+8 => 00 28100"};
    // Keypad 5 stops the move at once, and the move stays stopped: neither the later repeat nor
    // the release of keypad 2 sends anything.
    QTest::newRow("keypad 5") << QStringList{"press Num+2 => 00 28E00", "press Num+5 => 00 28100", "release Num+5 =>",
                                             "repeat Num+2 =>", "release Num+2 =>"};
    QTest::newRow("the mouse takes the hold") << QStringList{"press Num+8 => 00 28A00", "mouse press sbDn => 00 28E00",
                                                             "release Num+8 =>", "mouse release sbDn => 00 28100"};
    // F2 calls preset 2 as 30001 (position 1; compare 30000 for position 0). Ctrl+PgDown moves to
    // channel 01, which sends the frame the start sent for channel 00.
    QTest::newRow("presets and channels") << QStringList{
        "press F2 => 00 30001", "release F2 =>", "press Ctrl+PgDown => 01 300AF", "press Ctrl+PgUp => 00 300AF"};
    // F9 still sends its preset, though the preset file lists only two names.
    QTest::newRow("a preset with no name in the list") << QStringList{"press F9 => 00 30008"};
  }
  void keysOnTheWindow() {
    QFETCH(QStringList, steps);
    start();
    if (QTest::currentTestFailed()) return;
    for (const QString &line : steps) {
      const QString step = line.section(" =>", 0, 0);
      const QString after = line.section("=>", 1).trimmed();
      const QStringList expected = after.isEmpty() ? QStringList() : after.split(", ");
      act(step);
      const QStringList frames = rig->tap.exactly(int(expected.size()), 40);
      // On a mismatch, the message shows the step, the frames that came, and the frames expected.
      QVERIFY2(frames == expected, qPrintable(step + ": " + frames.join(", ") + " where " + expected.join(", ")));
    }
  }

  // The keys act wherever the focus is, and the focused box takes none of
  // them: no keypad digit typed, no mapped key moving the entry. Keys the
  // map does not name reach it as before.
  void theFocusedBoxTakesNoneOfThem() {
    start();
    if (QTest::currentTestFailed()) return;
    act("press Num+4");
    QCOMPARE(rig->tap.next(1), QStringList("00 28800"));
    QVERIFY(rig->window->sbLt->hasPressedLook()); // held from the keyboard, it shows pressed
    act("release Num+4");
    QCOMPARE(rig->tap.exactly(1), QStringList("00 28100"));
    QVERIFY(!rig->window->sbLt->hasPressedLook());
    // Num+0 is not in the default map, yet it sends nothing and types nothing into the box, whose
    // text stays "Gate".
    act("press Num+0");
    act("release Num+0");
    QCOMPARE(rig->tap.during(40), QStringList());
    QCOMPARE(rig->window->cbChannel->text(), QStringLiteral("Gate"));
    act("press Down"); // not the keyboard's: the box's own
    // The box's own handling of Down moves it to the second name, and the panel sends the frame
    // for channel 01.
    QCOMPARE(rig->tap.exactly(1), QStringList("01 300AF"));
    QCOMPARE(rig->window->cbChannel->text(), QStringLiteral("Yard"));
  }

  // The buttons say what they do and which keys do it; every control has a
  // name a screen reader can say.
  void tooltipsAndNames() {
    start();
    if (QTest::currentTestFailed()) return;
    // Tooltips get the keys from the map they are given. sbUp lists both keys the default map
    // gives it, the preset call shows F1–F12 as one range, and the preset store, which no key
    // triggers, shows no keys.
    rig->window->showKeys(defaultKeyMap());
    QCOMPARE(rig->window->sbZumUp->toolTip(), QStringLiteral("Зум +  (Num +)"));
    QCOMPARE(rig->window->sbUp->toolTip(), QStringLiteral("Вверх  (Num 8, Ctrl+Up)"));
    QCOMPARE(rig->window->sbRd->toolTip(), QStringLiteral("Вниз и вправо  (Num 3)"));
    QCOMPARE(rig->window->sbPresetCall->toolTip(), QStringLiteral("Вызвать предустановку  (F1–F12)"));
    QCOMPARE(rig->window->sbPresetStore->toolTip(), QStringLiteral("Запомнить предустановку"));
    QCOMPARE(rig->window->sbUp->accessibleName(), QStringLiteral("Вверх"));
    QCOMPARE(rig->window->sbIris->accessibleName(), QStringLiteral("Iris"));
    // row.name is the failure message, so a control without a name is reported by its table name.
    for (const ControlRow &row : controlTable())
      QVERIFY2(!rig->window->controlOf(row)->accessibleName().isEmpty(), row.name);
  }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
