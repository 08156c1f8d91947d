// The track bar: clamped positions, change only on a real change, keys.

#include "track_bar.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QtTest>

class TrackBarTest : public QObject {
  Q_OBJECT

private slots:
  void positionFromCode_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("pan to 9") << 15 << 5 << 9 << 9 << 1;
    QTest::newRow("pan to 20 shows 15") << 15 << 5 << 20 << 15 << 1;
    QTest::newRow("zoom to 7 shows 3") << 3 << 1 << 7 << 3 << 1;
    QTest::newRow("to -3 shows 0") << 15 << 5 << -3 << 0 << 1;
    QTest::newRow("same position, no change") << 15 << 5 << 5 << 5 << 0;
    QTest::newRow("clamped to where it is, no change") << 3 << 3 << 9 << 3 << 0;
  }
  // Each row builds a bar with the given maximum, a page step of 1 and the start position, then
  // sets a position from code. The bar clamps the result into 0..maximum and the spy counts
  // valueChanged. In the row "clamped to where it is", 9 clamps to 3 on a bar already at 3, so no
  // signal is sent.
  void positionFromCode() {
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(int, position);
    QFETCH(int, changes);
    TrackBar bar(maximum, 1, start);
    QSignalSpy spy(&bar, &TrackBar::valueChanged);
    bar.setPosition(set);
    QCOMPARE(bar.position(), position);
    QCOMPARE(spy.count(), changes);
  }

  // Minimum at the top: Up moves the handle up, towards 0.
  void keysFollowThePicture_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("Up") << int(Qt::Key_Up) << 4;
    QTest::newRow("Down") << int(Qt::Key_Down) << 6;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 8;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 2;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 15;
  }
  // Every row starts at 5 on a 0..15 bar with page step 3. Page Down gives 5 + 3 = 8 and Page Up
  // gives 5 - 3 = 2, while Up and Down move by one.
  void keysFollowThePicture() {
    QFETCH(int, key);
    QFETCH(int, position);
    TrackBar bar(15, 3, 5);
    QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(bar.position(), position);
  }

  void minimumIsDrawnAtTheTop() {
    // The subclass reaches the protected initStyleOption, so the style can be asked for the
    // handle's rectangle as it would be drawn.
    struct Probe : TrackBar {
      using TrackBar::TrackBar;
      QRect handle() {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
      }
    } bar(15, 3, 0);
    // The size matches the 33 by 121 track bars in the window's control table.
    bar.resize(33, 121);
    const int topAtMinimum = bar.handle().top();
    bar.setPosition(15);
    QVERIFY(topAtMinimum < bar.handle().top());
    QCOMPARE(bar.tickPosition(), QSlider::TicksRight);
    QCOMPARE(bar.tickInterval(), 1);
  }
};

QTEST_MAIN(TrackBarTest)
#include "tst_track_bar.moc"
