// The stick as the direction pad: octants, the dead zone and the hysteresis.

#include "stick.h"

#include <QtTest>

#include <cmath>

namespace {
// A stick point at `degrees` (clockwise from right, y down) and `reach`.
QPoint at(double degrees, double reach) {
  const double r = degrees * 3.14159265358979 / 180.0;
  return {int(std::lround(reach * std::cos(r))), int(std::lround(reach * std::sin(r)))};
}

// The tag of the direction button a stick holds; 0 for none.
int tagHeld(std::optional<ptz::Direction> direction) { return direction ? ptz::factsOf(*direction).tag : 0; }
} // namespace

class StickTest : public QObject {
  Q_OBJECT

private slots:
  void octants_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("tag"); // of the direction button it holds
    QTest::newRow("right") << 0.0 << 12;
    QTest::newRow("down-right") << 45.0 << 13;
    QTest::newRow("down") << 90.0 << 14;
    QTest::newRow("down-left") << 135.0 << 15;
    QTest::newRow("left") << 180.0 << 8;
    QTest::newRow("up-left") << 225.0 << 9;
    QTest::newRow("up") << 270.0 << 10;
    QTest::newRow("up-right") << 315.0 << 11;
    QTest::newRow("just short of the up-right edge") << 337.0 << 11;
  }
  void octants() {
    QFETCH(double, degrees);
    QFETCH(int, tag);
    joy::Stick stick(8000, 3000);
    const QPoint p = at(degrees, 30000);
    QCOMPARE(tagHeld(stick.update(p.x(), p.y())), tag);
  }

  // Each step: where the stick is, and what it then holds (0: nothing).
  void steps_data() {
    QTest::addColumn<QList<QPoint>>("points"); // x: degrees, y: reach
    QTest::addColumn<QList<int>>("held");
    QTest::newRow("noise at rest holds nothing")
        << QList<QPoint>{{10, 3000}, {200, 7900}, {90, 10900}, {300, 5000}} << QList<int>{0, 0, 0, 0};
    QTest::newRow("out past the band, back under the dead zone")
        << QList<QPoint>{{0, 11100}, {0, 9000}, {0, 8100}, {0, 7900}} << QList<int>{12, 12, 12, 0};
    QTest::newRow("an edge crossed by less than the margin keeps the octant")
        << QList<QPoint>{{0, 20000}, {25, 20000}, {29, 20000}, {31, 20000}} << QList<int>{12, 12, 12, 13};
    QTest::newRow("straight to the opposite side") << QList<QPoint>{{0, 20000}, {180, 20000}} << QList<int>{12, 8};
  }
  void steps() {
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<int>, held);
    joy::Stick stick(8000, 3000);
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QPoint p = at(points[i].x(), points[i].y());
      QCOMPARE(tagHeld(stick.update(p.x(), p.y())), held[i]);
    }
  }
};

QTEST_GUILESS_MAIN(StickTest)
#include "tst_stick.moc"
