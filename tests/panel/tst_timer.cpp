// The timer's Enabled switch. The waits here are generous and only guard
// against a timer that never fires.

#include "timer.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class TimerTest : public QObject {
  Q_OBJECT

private slots:
  void createdDisabledOrEnabled() {
    Timer off(2500, false);
    Timer on(1, true);
    QVERIFY(!off.isEnabled());
    QVERIFY(on.isEnabled());
    QCOMPARE(off.interval(), 2500);
    QSignalSpy ticks(&on, &Timer::timeout);
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ticks.first().first().value<QObject *>(), &on);
  }

  // Enabling an enabled timer again and again does not hold its tick back.
  void enablingAnEnabledTimerDoesNotRestartIt() {
    Timer timer(40, true);
    QSignalSpy ticks(&timer, &Timer::timeout);
    for (int i = 0; i < 500 && ticks.isEmpty(); ++i) {
      timer.setEnabled(true);
      QTest::qWait(5);
    }
    QVERIFY(!ticks.isEmpty());
  }

  void enablingStartsAFullInterval() {
    Timer timer(10000, false);
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() > 9000);
    QTest::qWait(300);
    QVERIFY(timer.remainingTime() < 9800);
    timer.setEnabled(false);
    timer.setEnabled(true);
    QVERIFY(timer.remainingTime() > 9900);
  }

  // The tick came due while the loop was busy: disabling still drops it.
  void disablingDropsATickAlreadyDue() {
    Timer timer(1, true);
    QVERIFY(timer.onTimerFd()); // Linux has timerfds: the precise path is the one tested
    QSignalSpy ticks(&timer, &Timer::timeout);
    QThread::msleep(20); // due many times over, nobody looking
    timer.setEnabled(false);
    QTest::qWait(30);
    QCOMPARE(ticks.count(), 0);
  }

  // Intervals missed while the loop was busy give one tick, not a burst.
  void missedIntervalsGiveOneTick() {
    Timer timer(1, true);
    QSignalSpy ticks(&timer, &Timer::timeout);
    QThread::msleep(20);
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 1);
  }

  void disablingDropsThePendingTick() {
    Timer timer(1, true);
    QSignalSpy ticks(&timer, &Timer::timeout);
    timer.setEnabled(false);
    QTest::qWait(30);
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(timer.remainingTime(), -1);
  }
};

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"
