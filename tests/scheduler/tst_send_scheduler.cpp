// The send scheduler's transitions, with timers fired by hand.

#include "send_scheduler.h"

#include <QtTest>

namespace {

struct HandTimer final : sched::TimerSwitch {
  bool enabled = false;
  int starts = 0; // times it went from off to on, each a full new interval
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override {
    if (on && !enabled) ++starts;
    enabled = on;
  }
};

// A frame as "AA CCCCC": its camera address and command field.
QString describe(const ptz::Frame &frame) {
  const auto *text = reinterpret_cast<const char *>(frame.data());
  return QString::fromLatin1(text + 3, 2) + ' ' + QString::fromLatin1(text + 12, 5);
}

struct RecordingWindow final : sched::Window {
  int channel = 0;
  QStringList indicator;
  int selectedChannel() const override { return channel; }
  void showIndicator(std::string_view frame) override {
    indicator << QString::fromLatin1(frame.data(), qsizetype(frame.size()));
  }
};

struct RecordingLine final : sched::Line {
  bool up = true; // whether frames reach the line
  int sends = 0;
  QStringList written;
  bool write(const ptz::Frame &frame) override {
    ++sends;
    if (up) written << describe(frame);
    return up;
  }
};

struct Rig {
  HandTimer delay, repeat, resend;
  RecordingWindow window;
  RecordingLine line;
  sched::SendScheduler scheduler{delay, repeat, resend, window, line};

  // Whether an action wrote a command before the steps.
  explicit Rig(bool commandWritten = true) {
    if (commandWritten) scheduler.writeCommand("28A00");
  }

  // "start:N", "delay", "repeat", "release" (the release of a held control:
  // when the hold ends, a request with no repeats follows), "repeat*N";
  // "frame:AA:CCCCC" (an action writes the command field, the operator has
  // channel AA selected) and "send:AA:CCCCC" (that frame, sent once), "down"
  // and "up" (the line fails, works again), "resend", "resend*N".
  void run(const QString &steps) {
    for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
      const QStringList parts = step.split(QRegularExpression("[:*]"));
      const int n = parts.size() > 1 ? parts[1].toInt() : 1;
      if (parts[0] == "start") scheduler.start(n);
      if (parts[0] == "delay") fire(delay, [this] { scheduler.onDelayTick(); });
      if (parts[0] == "repeat")
        for (int i = 0; i < n; ++i) fire(repeat, [this] { scheduler.onRepeatTick(); });
      if (parts[0] == "release" && scheduler.endHold()) scheduler.start(0);
      if (parts[0] == "frame" || parts[0] == "send") {
        const QByteArray command = parts[2].toLatin1();
        scheduler.writeCommand(ptz::commandField(command[0], command[1], command[2], command[3], command[4]));
        window.channel = parts[1].toInt();
      }
      if (parts[0] == "send") {
        scheduler.start(0);
        fire(delay, [this] { scheduler.onDelayTick(); });
      }
      if (parts[0] == "down" || parts[0] == "up") line.up = parts[0] == "up";
      if (parts[0] == "resend")
        for (int i = 0; i < n; ++i) fire(resend, [this] { scheduler.onResendTick(); });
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
    Rig rig(line != "no command");
    if (line == "no address") rig.window.channel = -1;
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

  // Stops that failed are sent again until they reach the line, for forty
  // rounds at most; a newer frame written for the camera drops them; moves
  // are never sent again.
  void stopsSentAgain_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("waiting");
    QTest::newRow("a stop, once the line is back")
        << "down send:0:28100 resend*3 up resend" << QStringList{"00 28100"} << false;
    QTest::newRow("a held move's release, line lost during the hold")
        << "frame:3:28A00 start:10 delay down repeat frame:3:28100 release delay resend up resend"
        << QStringList{"03 28A00", "03 28100"} << false;
    QTest::newRow("still waiting after thirty-nine rounds") << "down send:0:28100 resend*39" << QStringList() << true;
    QTest::newRow("dropped after forty rounds") << "down send:0:28100 resend*40 up resend" << QStringList() << false;
    QTest::newRow("zoom and focus stops too")
        << "down send:1:28000 send:1:34008 up resend" << QStringList{"01 28000", "01 34008"} << false;
    QTest::newRow("a newer frame for the camera drops it")
        << "down send:0:28100 up send:0:28A00 resend" << QStringList{"00 28A00"} << false;
    QTest::newRow("a newer frame for another camera does not")
        << "down send:0:28100 up send:1:300AF resend" << QStringList{"01 300AF", "00 28100"} << false;
    QTest::newRow("a newer frame that failed does not")
        << "down send:0:28100 send:0:28A00 up resend" << QStringList{"00 28100"} << false;
    QTest::newRow("the same stop twice goes once")
        << "down send:0:28100 send:0:28100 up resend" << QStringList{"00 28100"} << false;
    QTest::newRow("a move is never sent again") << "down send:0:28A00 up resend" << QStringList() << false;
    QTest::newRow("a stop that went out waits for nothing")
        << "send:0:28100 resend" << QStringList{"00 28100"} << false;
  }
  void stopsSentAgain() {
    QFETCH(QString, steps);
    QFETCH(QStringList, written);
    QFETCH(bool, waiting);
    Rig rig;
    rig.run(steps);
    QCOMPARE(rig.line.written, written);
    QCOMPARE(rig.scheduler.stopsWaiting(), waiting);
    QCOMPARE(rig.resend.enabled, waiting);
  }

  // A hold ended by a channel change: its stop goes out at once, to the
  // camera the hold started on, whatever is selected by then.
  void sendNowToAnotherChannel() {
    Rig rig;
    rig.run("frame:3:28A00 start:10 delay frame:5:28100");
    QVERIFY(rig.scheduler.endHold());
    rig.scheduler.CommandPTStop();
    rig.scheduler.start(0);
    rig.scheduler.sendNowTo(3);
    QCOMPARE(rig.line.written, QStringList({"03 28A00", "03 28100"}));
    QCOMPARE(rig.state(), QStringLiteral("idle"));
    rig.scheduler.sendNowTo(3); // nothing pending: nothing goes out
    QCOMPARE(rig.line.sends, 2);
  }

  // Each stop sent again steps the indicator, as every frame does.
  void resendsStepTheIndicator() {
    Rig rig;
    rig.run("down send:0:28100 send:1:28100 resend*2");
    QCOMPARE(rig.scheduler.indicatorPosition(), 6);
  }

  // On a line that never opened nothing is kept: it cannot come back.
  void nothingKeptWhenTold() {
    Rig rig;
    rig.scheduler.keepFailedStops(false);
    rig.run("down send:0:28100 up resend");
    QCOMPARE(rig.line.written, QStringList());
    QVERIFY(!rig.resend.enabled);
  }

  void indicatorOverNineSteps() {
    Rig rig;
    for (int i = 0; i < 9; ++i) rig.scheduler.stepIndicator();
    QCOMPARE(rig.window.indicator, QStringList({"->------", "-->-----", "--->----", "---->---", "----->--", "------>-",
                                                "------->", ">-------", "->------"}));
  }
};

QTEST_GUILESS_MAIN(SendSchedulerTest)
#include "tst_send_scheduler.moc"
