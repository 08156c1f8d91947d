// The send scheduler's transitions, with timers fired by hand.

#include "send_scheduler.h"

#include <QtTest>

namespace {

struct HandTimer final : sched::Timer {
  bool enabled = false;
  int starts = 0; // times it went from off to on, each a full new interval
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override {
    if (on && !enabled) ++starts;
    enabled = on;
  }
};

struct RecordingLine final : sched::Line {
  bool command = true;
  bool address = true;
  int sends = 0;
  QStringList indicator;
  bool hasCommand() const override { return command; }
  bool writeHeader() override { return address; }
  void send() override { ++sends; }
  void showIndicator(std::string_view frame) override {
    indicator << QString::fromLatin1(frame.data(), qsizetype(frame.size()));
  }
};

struct Rig {
  HandTimer delay, repeat;
  RecordingLine line;
  sched::SendScheduler scheduler{delay, repeat, line};

  // "start:N", "delay", "repeat", "release" (the release of a held control:
  // when the hold ends, a request with no repeats follows), "repeat*N".
  void run(const QString &steps) {
    for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
      const QStringList parts = step.split(QRegularExpression("[:*]"));
      const int n = parts.size() > 1 ? parts[1].toInt() : 1;
      if (parts[0] == "start") scheduler.start(n);
      if (parts[0] == "delay") fire(delay, [this] { scheduler.onDelayTick(); });
      if (parts[0] == "repeat")
        for (int i = 0; i < n; ++i) fire(repeat, [this] { scheduler.onRepeatTick(); });
      if (parts[0] == "release" && scheduler.endHold()) scheduler.start(0);
    }
  }
  // A tick comes only from an enabled timer.
  template <class Tick> void fire(const HandTimer &timer, Tick tick) {
    if (timer.enabled) tick();
  }
  QString state() const {
    if (delay.enabled && repeat.enabled) return "both";
    return delay.enabled ? "pending" : repeat.enabled ? "repeating" : "idle";
  }
};

} // namespace

class SendSchedulerTest : public QObject {
  Q_OBJECT

private slots:
  void transitions_data() {
    QTest::addColumn<QString>("line"); // "", "no command" or "no address"
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("indicator");
    QTest::newRow("idle, request") << ""
                                   << "start:10" << 0 << "pending" << 0;
    QTest::newRow("pending, delay tick with repeats") << ""
                                                      << "start:10 delay" << 1 << "repeating" << 1;
    QTest::newRow("pending, delay tick without repeats") << ""
                                                         << "start:0 delay" << 1 << "idle" << 1;
    QTest::newRow("pending, release before the first send") << ""
                                                            << "start:10 release" << 0 << "idle" << 0;
    QTest::newRow("pending, release, late tick") << ""
                                                 << "start:10 release delay" << 0 << "idle" << 0;
    QTest::newRow("repeating, repeat tick") << ""
                                            << "start:10 delay repeat" << 2 << "repeating" << 2;
    QTest::newRow("ten repeats, then nothing") << ""
                                               << "start:10 delay repeat*10" << 11 << "idle" << 3;
    QTest::newRow("ten repeats, more ticks do nothing") << ""
                                                        << "start:10 delay repeat*15" << 11 << "idle" << 3;
    QTest::newRow("repeating, release") << ""
                                        << "start:10 delay repeat release" << 2 << "pending" << 2;
    QTest::newRow("repeating, release, its send") << ""
                                                  << "start:10 delay repeat release delay" << 3 << "idle" << 3;
    QTest::newRow("after the repeats, release sends once")
        << ""
        << "start:10 delay repeat*10 release delay" << 12 << "idle" << 4;
    QTest::newRow("idle, release") << ""
                                   << "release" << 0 << "pending" << 0;
    QTest::newRow("idle, release, its send") << ""
                                             << "release delay" << 1 << "idle" << 1;
    QTest::newRow("request while repeating stops the repeats")
        << ""
        << "start:10 delay repeat start:0" << 2 << "pending" << 2;
    QTest::newRow("... and its first send ends it") << ""
                                                    << "start:10 delay repeat start:0 delay repeat" << 3 << "idle" << 3;
    QTest::newRow("... then the release acts as from idle")
        << ""
        << "start:10 delay start:0 delay release delay" << 3 << "idle" << 3;
    QTest::newRow("no command written yet") << "no command"
                                            << "start:0 delay" << 0 << "idle" << 0;
    QTest::newRow("channel without a camera address") << "no address"
                                                      << "start:10 delay repeat" << 0 << "idle" << 0;
  }
  void transitions() {
    QFETCH(QString, line);
    QFETCH(QString, steps);
    QFETCH(int, sends);
    QFETCH(QString, state);
    QFETCH(int, indicator);
    Rig rig;
    rig.line.command = line != "no command";
    rig.line.address = line != "no address";
    rig.run(steps);
    QCOMPARE(rig.line.sends, sends);
    QCOMPARE(rig.state(), state);
    QCOMPARE(rig.scheduler.indicatorPosition(), indicator % sched::kIndicatorFrames);
  }

  // A second request while the first send is pending keeps its timing and
  // takes the newest repeat count.
  void requestWhilePendingKeepsTheTiming() {
    Rig rig;
    rig.run("start:10 start:0");
    QCOMPARE(rig.delay.starts, 1);
    QCOMPARE(rig.scheduler.repeatCount(), 0);
    rig.run("delay");
    QCOMPARE(rig.state(), QStringLiteral("idle"));
  }

  void indicatorOverNineSteps() {
    Rig rig;
    for (int i = 0; i < 9; ++i) rig.scheduler.stepIndicator();
    QCOMPARE(rig.line.indicator, QStringList({"->------", "-->-----", "--->----", "---->---", "----->--", "------>-",
                                              "------->", ">-------", "->------"}));
  }
};

QTEST_GUILESS_MAIN(SendSchedulerTest)
#include "tst_send_scheduler.moc"
