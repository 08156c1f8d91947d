// The speed button: press, release and click of each mouse button, the
// two-state flip, the release that reaches the button off its face, drawing.

#include "speed_button.h"

#include <QPainter>
#include <QtTest>

// One button in a 200×100 window is shared by every row. Its signals append to a log that init()
// clears before each test.
class SpeedButtonTest : public QObject {
  Q_OBJECT

  QWidget window;
  // The window is the button's parent, so the window owns it.
  SpeedButton *button = nullptr;
  // The log holds "down N" and "up N", where N is the numeric mouse button, and "click down" or
  // "click up", which records isDown() at the moment of the click.
  QStringList events;

private slots:
  void initTestCase() {
    window.resize(200, 100);
    button = new SpeedButton(&window);
    button->setGeometry(10, 10, 50, 30);
    connect(button, &SpeedButton::mouseDown, this, [this](QObject *sender, Qt::MouseButton b) {
      QCOMPARE(sender, button);
      events << QStringLiteral("down %1").arg(int(b));
    });
    connect(button, &SpeedButton::mouseUp, this,
            [this](QObject *, Qt::MouseButton b) { events << QStringLiteral("up %1").arg(int(b)); });
    // Logging isDown() inside the click handler shows whether a two-state button flipped before
    // clicked was emitted.
    connect(button, &SpeedButton::clicked, this,
            [this](QObject *) { events << QStringLiteral("click %1").arg(button->isDown() ? "down" : "up"); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  void init() { events.clear(); }

  void pressAndRelease_data() {
    QTest::addColumn<bool>("twoState");
    QTest::addColumn<bool>("downBefore");
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("downAfter");
    // These are the enum values as text: left 1, right 2, middle 4. A left click is thus logged as
    // "down 1,up 1,click up".
    const QString L = QString::number(Qt::LeftButton), R = QString::number(Qt::RightButton),
                  M = QString::number(Qt::MiddleButton);
    QTest::newRow("momentary left click")
        << false << false << Qt::LeftButton << true << "down " + L + ",up " + L + ",click up" << false;
    // A release off the face still emits mouseUp but no click.
    QTest::newRow("momentary left, released off")
        << false << false << Qt::LeftButton << false << "down " + L + ",up " + L << false;
    QTest::newRow("momentary right") << false << false << Qt::RightButton << true << "down " + R + ",up " + R << false;
    QTest::newRow("momentary middle") << false << false << Qt::MiddleButton << true << "down " + M + ",up " + M
                                      << false;
    // A two-state left click flips to down before the click is emitted, so the click is logged as
    // "click down".
    QTest::newRow("two-state left click flips first")
        << true << false << Qt::LeftButton << true << "down " + L + ",up " + L + ",click down" << true;
    QTest::newRow("two-state left click flips back")
        << true << true << Qt::LeftButton << true << "down " + L + ",up " + L + ",click up" << false;
    QTest::newRow("two-state left, released off")
        << true << false << Qt::LeftButton << false << "down " + L + ",up " + L << false;
    // Right and middle buttons only report press and release. They never click and never flip,
    // whatever the state was before.
    QTest::newRow("two-state right never flips")
        << true << false << Qt::RightButton << true << "down " + R + ",up " + R << false;
    QTest::newRow("two-state middle never flips")
        << true << true << Qt::MiddleButton << true << "down " + M + ",up " + M << true;
  }
  // Through the window, as the window system delivers them: the release off
  // the button still reaches it.
  void pressAndRelease() {
    QFETCH(bool, twoState);
    QFETCH(bool, downBefore);
    QFETCH(Qt::MouseButton, mouse);
    QFETCH(bool, releaseInside);
    QFETCH(QString, expected);
    QFETCH(bool, downAfter);
    // These calls come from code, so they add nothing to the log (see
    // settingDownFromCodeRunsNothing).
    button->setTwoState(twoState);
    button->setDown(downBefore);
    // The events are sent to the window's handle, not the button. The press at (30, 20) lands
    // inside the button at 10..59 × 10..39, while the release at (150, 80) lands outside it but
    // still inside the window.
    QWindow *handle = window.windowHandle();
    QTest::mousePress(handle, mouse, {}, QPoint(30, 20));
    QTest::mouseRelease(handle, mouse, {}, releaseInside ? QPoint(35, 25) : QPoint(150, 80));
    QCOMPARE(events.join(','), expected);
    QCOMPARE(button->isDown(), downAfter);
  }

  // Neither direction of setDown may emit mouseDown, mouseUp or clicked.
  void settingDownFromCodeRunsNothing() {
    button->setTwoState(true);
    button->setDown(true);
    button->setDown(false);
    QVERIFY(events.isEmpty());
  }

  void neverTakesFocus() { QCOMPARE(button->focusPolicy(), Qt::NoFocus); }

  // The picture sits 3 pixels from the left edge, centred vertically.
  void glyphPlacement() {
    // The glyph callback ignores its qreal, so the picture is always 10×10. In a 30-pixel-high
    // button it is centred at rows (30−10)/2 = 10 to 19 and, starting 3 from the left, columns 3
    // to 12. The second check tests one pixel beyond each edge.
    SpeedButton b;
    b.resize(50, 30);
    b.setFlat(true);
    b.setGlyph([](qreal) {
      QPixmap red(10, 10);
      red.fill(Qt::red);
      return red;
    });
    const QImage image = b.grab().toImage();
    const auto isRed = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
    QVERIFY(isRed(3, 10) && isRed(12, 19));
    QVERIFY(!isRed(2, 15) && !isRed(13, 15) && !isRed(5, 9) && !isRed(5, 20));
  }

  // The test passes if any single pixel has exactly the caption colour, so antialiased edges do
  // not matter.
  void captionInItsColour() {
    SpeedButton b;
    b.resize(40, 30);
    b.setFlat(true);
    b.setCaption("W");
    b.setCaptionColour(QColor(192, 0, 0));
    const QImage image = b.grab().toImage();
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
      for (int x = 0; x < image.width() && !found; ++x) found = image.pixelColor(x, y) == QColor(192, 0, 0);
    QVERIFY(found);
  }
};

QTEST_MAIN(SpeedButtonTest)
#include "tst_speed_button.moc"
