// joystick.ini: what each line sets, and the lines it cannot take.

#include "mapping.h"

#include <QtTest>

class MappingTest : public QObject {
  Q_OBJECT

private slots:
  // The plain mapping puts the stick on axes 0 and 1 and zoom on axis 2, gives buttons 0 to 6 to
  // seven actions in turn, and leaves ZoomIn unassigned as -1.
  void plainDefaults() {
    const joy::Mapping m = joy::plainJoystickMapping();
    QCOMPARE(m.stickX, 0);
    QCOMPARE(m.stickY, 1);
    QCOMPARE(m.zoomAxis, 2);
    QCOMPARE(m.buttons[int(joy::Action::PresetCall)], 0);
    QCOMPARE(m.buttons[int(joy::Action::FocusNear)], 1);
    QCOMPARE(m.buttons[int(joy::Action::FocusFar)], 2);
    QCOMPARE(m.buttons[int(joy::Action::ChannelPrevious)], 3);
    QCOMPARE(m.buttons[int(joy::Action::ChannelNext)], 4);
    QCOMPARE(m.buttons[int(joy::Action::PresetPrevious)], 5);
    QCOMPARE(m.buttons[int(joy::Action::PresetNext)], 6);
    QCOMPARE(m.buttons[int(joy::Action::ZoomIn)], -1);
  }

  void lines_data() {
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QStringList>("problems");
    // Values come from the reader, not from the plain defaults: "zoom_axis = none" gives -1, and
    // spaces around keys and values are trimmed.
    QTest::addColumn<QList<int>>("values"); // dead zone, stick x, zoom axis, preset call, zoom in
    QTest::newRow("valid, with comments and blanks") << QList<QByteArray>{"# my stick",         "",
                                                                          "dead_zone = 4000",   "stick_x=3",
                                                                          " zoom_axis = none ", "preset_call = 9",
                                                                          "zoom_in = 10"}
                                                     << QStringList() << QList<int>{4000, 3, -1, 9, 10};
    // Every rejected line keeps its default (dead zone 8000, stick_x 0, zoom_in -1), while
    // preset_call = 9 still applies; problem line numbers count from 1 over all lines given.
    QTest::newRow("bad lines are reported and left out; the rest applies")
        << QList<QByteArray>{"dead_zone = 40000", "stick_x", "preset_call = 9", "stick_y = -1", "zoom_in = x"}
        << QStringList{"line 1: dead_zone must be 0 to 32767", "line 2: not \"key = value\"",
                       "line 4: stick_y must be 0 to 15", "line 5: zoom_in must be 0 to 31 or none"}
        << QList<int>{8000, 0, 2, 9, -1};
    // Keys are matched case by case, so "Stick_X" is unknown, and every value stays at its
    // default.
    QTest::newRow("unknown keys") << QList<QByteArray>{"twist = 2", "Stick_X = 1"}
                                  << QStringList{"line 1: unknown key \"twist\"", "line 2: unknown key \"Stick_X\""}
                                  << QList<int>{8000, 0, 2, 0, -1};
  }
  void lines() {
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QStringList, problems);
    QFETCH(QList<int>, values);
    store::Problems found;
    // Reading starts from the plain mapping, so any key no line sets keeps the default shown in
    // the expected values.
    const joy::Mapping m = joy::readMapping(lines, joy::plainJoystickMapping(), found);
    QCOMPARE(found.kept(), problems);
    QCOMPARE(QList<int>({m.deadZone, m.stickX, m.zoomAxis, m.buttons[int(joy::Action::PresetCall)],
                         m.buttons[int(joy::Action::ZoomIn)]}),
             values);
  }
};

QTEST_GUILESS_MAIN(MappingTest)
#include "tst_mapping.moc"
