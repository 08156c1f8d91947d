// The real program on a real X server with a window manager: input from the
// XTest extension, frames read at the line, the window as the X server and
// the window manager see it.

#include "desktop_panel.h"
#include "ser2net_server.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Places of the controls in the client area: left, top, width, height;
// controls in a group box add the box's place.
const QHash<QString, QRect> kPlaces = {
    {"lbInd", {8, 4, 53, 20}},
    {"cbChannel", {72, 5, 193, 21}},
    {"sbMore", {272, 5, 24, 21}},
    {"sbMoreAll", {497, 5, 24, 21}},
    {"sbUp", {59, 32, 68, 50}},
    {"sbLd", {8, 152, 50, 50}},
    {"sbAuto", {68, 92, 50, 50}},
    {"sbIris", {200, 150, 81, 25}},
    {"sbAGC", {200, 176, 81, 25}},
    {"tbPan", {320 + 16, 32 + 40, 33, 121}},
    {"cbPreset", {8 + 8, 208 + 20, 193, 21}},
    {"sbPresetCall", {8 + 208, 208 + 20, 41, 21}},
};

const QString kTitle = QStringLiteral("Управление поворотным устройством");
const QString kPortError = QStringLiteral("Ошибка инициализации порта");
const QString kSendError = QStringLiteral("Ошибка передачи");

// Channel 1 is "Склад"; nothing in data.ini, so every channel has AGC off.
const QByteArray kChannels = "Вход\r\nСклад\r\nDock\r\nДвор\r\n";
const QByteArray kPresets = "Ворота\r\nDoor\r\n";

} // namespace

class DesktopTest : public QObject {
  Q_OBJECT

  std::unique_ptr<VirtualDesktop> desktop;
  std::unique_ptr<DesktopPanel> panel;

  // The darkest ink of the indicator: navy while the line works, red while it fails.
  QColor indicatorInk() {
    const QImage pixels = desktop->grab(QRect(panel->at({8, 4}), QSize(53, 20)));
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if (qGray(pixels.pixel(x, y)) < qGray(darkest)) darkest = pixels.pixel(x, y);
    return QColor(darkest);
  }
  static bool isRed(const QColor &ink) { return ink.red() > 100 && ink.blue() < 40 && ink.green() < 40; }
  static bool isNavy(const QColor &ink) { return ink.blue() > 100 && ink.red() < 40 && ink.green() < 40; }
  QString said() { return QString::fromLocal8Bit(panel->process().readAllStandardError()); }

  // Starts the panel with the channels and presets above; checks the start frame.
  void startPanel() {
    panel = std::make_unique<DesktopPanel>(*desktop);
    panel->folder.write("channel.ini", kChannels);
    panel->folder.write("preset_01ch.ini", kPresets);
    const QString failure = panel->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(panel->tap.exactly(1), QStringList("00 300AF"));
  }

  // One step an operator takes, in a few words: "press sbUp", "release",
  // "move off", "click sbIris", "type С", "key Down", "key ctrl+a",
  // "drop cbChannel", "pick 2" (an entry of the dropped list), "hold KP_8"
  // and "let go KP_8" (a key held down, as long as the steps between take),
  // "other window" (another program's window takes the focus).
  void act(const QString &step) {
    const QString verb = step.section(' ', 0, 0), what = step.section(' ', 1);
    if (verb == "hold") {
      desktop->pressKey(what.toLatin1().constData());
    } else if (verb == "let") {
      desktop->releaseKey(what.section(' ', 1).toLatin1().constData());
    } else if (verb == "other") {
      desktop->openOtherWindow();
    } else if (verb == "press") {
      desktop->movePointer(panel->centreOf(kPlaces.value(what)));
      desktop->pressButton();
    } else if (verb == "release") {
      desktop->releaseButton();
    } else if (verb == "move") {
      desktop->movePointer({1200, 1000}); // far off the window
    } else if (verb == "click") {
      // A layout button resizes the window: wait until the control is inside it.
      const QRect place = kPlaces.value(what);
      const QRect onScreen(place.topLeft() * panel->scale(), place.size() * panel->scale());
      QTRY_VERIFY(QRect(QPoint(), desktop->clientRect(panel->window()).size()).contains(onScreen));
      panel->click(place);
    } else if (verb == "type") {
      desktop->type(what);
    } else if (verb == "key") {
      if (what.startsWith("ctrl+"))
        desktop->key(what.mid(5).toLatin1().constData(), {"Control_L"});
      else
        desktop->key(what.toLatin1().constData());
    } else if (verb == "drop") { // the arrow at the right end of the selector
      const QRect place = kPlaces.value(what);
      desktop->click(panel->at({place.right() - 6, place.center().y()}));
    } else if (verb == "pick") {
      // The dropped list: a popup right below the selector, as wide as it.
      const QRect selector(panel->at(kPlaces.value("cbChannel").topLeft()), kPlaces.value("cbChannel").size());
      QRect list;
      const auto dropped = [&] {
        for (const QRect &popup : desktop->popups())
          if (popup.left() == selector.left() && popup.width() >= selector.width()) list = popup;
        return list.isValid();
      };
      QTRY_VERIFY(dropped());
      const int frame = (list.height() - 4 * 13) / 2; // four entries of 13 pixels
      desktop->click({list.left() + 20, list.top() + frame + 13 * what.toInt() + 6});
    } else {
      QFAIL(qPrintable("unknown step " + step));
    }
  }

private slots:
  void initTestCase() {
    desktop = std::make_unique<VirtualDesktop>();
    QVERIFY2(desktop->isReady(), qPrintable(desktop->failure()));
  }
  void cleanupTestCase() { desktop.reset(); }
  void cleanup() {
    desktop->releaseButton(); // never leave a button held for the next test
    desktop->closeOtherWindow();
    panel.reset();
  }

  // Each step, then the frames it puts on the line and nothing more.
  void operatorSteps_data() {
    QTest::addColumn<QStringList>("steps"); // "step => frame, frame"
    QTest::newRow("click on a direction") << QStringList{"press sbUp => 00 28A00", "release => 00 28100"};
    QTest::newRow("hold, release off the button")
        << QStringList{"press sbLd => 00 28F00", "move off =>", "release => 00 28100"};
    QTest::newRow("hold, Down in the channel box") // the stop goes to the camera that moves
        << QStringList{"press sbUp => 00 28A00", "key Down => 00 28100, 01 300AF", "release =>"};
    QTest::newRow("Auto, Iris, AGC") << QStringList{"click sbAuto => 00 30040", "click sbIris => 00 300A8",
                                                    "click sbAGC => 00 300AE", "click sbAuto => 00 30041"};
    QTest::newRow("type a channel, Down") << QStringList{"key ctrl+a =>", "type С => 01 300AF", "key Down => 02 300AF"};
    QTest::newRow("type a channel, Up") << QStringList{"key ctrl+a =>", "type С => 01 300AF", "key Up => 00 300AF"};
    QTest::newRow("type over a selection")
        << QStringList{"key ctrl+a =>", "type D => 02 300AF", "key ctrl+a =>", "type С => 01 300AF"};
    QTest::newRow("type after a pick from the list")
        << QStringList{"drop cbChannel =>", "pick 1 => 01 300AF", "type Д => 03 300AF"};
    QTest::newRow("leave the box with Tab") // to the pan bar, shown in the speed layout
        << QStringList{"click sbMore =>", "key ctrl+a =>", "type С => 01 300AF", "key Tab =>"};
    QTest::newRow("leave the box for a track bar")
        << QStringList{"key ctrl+a =>", "type С => 01 300AF", "click sbMore =>", "click tbPan =>"};
    QTest::newRow("leave the box after a name in another case") // Qt would match it case-insensitively
        << QStringList{"key ctrl+a =>", "type dock =>", "key Tab =>"};
    QTest::newRow("pick from the dropped list") << QStringList{"drop cbChannel =>", "pick 2 => 02 300AF"};
    QTest::newRow("preset typed over the shown name, then Call")
        << QStringList{"click sbMore =>", "click sbMoreAll =>", "click cbPreset =>",
                       "key ctrl+a =>",   "type D =>",          "click sbPresetCall => 00 30001"};

    // The keyboard: a held key is one hold, whatever X repeats meanwhile.
    QTest::newRow("the mouse on sbUp for 6 s")
        << QStringList{"press sbUp => 00 28A00", "wait 6000 => 00 28A00, 00 28A00", "release => 00 28100"};
    QTest::newRow("keypad 8 for 6 s, as the mouse")
        << QStringList{"hold KP_8 => 00 28A00", "wait 6000 => 00 28A00, 00 28A00", "let go KP_8 => 00 28100"};
    QTest::newRow("keypad 8 with Num Lock on") << QStringList{
        "key Num_Lock =>", "hold KP_8 => 00 28A00", "wait 1500 =>", "let go KP_8 => 00 28100", "key Num_Lock =>"};
    QTest::newRow("keypad 4 with the focus in the channel box, which takes no text")
        << QStringList{"click cbChannel =>", "hold KP_4 => 00 28800", "wait 1500 =>", "let go KP_4 => 00 28100",
                       "key Down => 01 300AF"};
    QTest::newRow("keypad 8, then 4 with it: the diagonal")
        << QStringList{"hold KP_8 => 00 28A00", "hold KP_4 => 00 28900", "wait 1000 =>", "let go KP_4 => 00 28A00",
                       "let go KP_8 => 00 28100"};
    QTest::newRow("Ctrl and two arrows: the diagonal")
        << QStringList{"hold Control_L =>",     "hold Up => 00 28A00",      "hold Right => 00 28B00",
                       "let go Up => 00 28C00", "let go Right => 00 28100", "let go Control_L =>"};
    QTest::newRow("keypad + and /: zoom, then focus")
        << QStringList{"hold KP_Add => 00 20000", "let go KP_Add => 00 28000", "hold KP_Divide => 00 34004",
                       "let go KP_Divide => 00 34008"};
    QTest::newRow("Ctrl+Page Down and Ctrl+Page Up: the channels")
        << QStringList{"key ctrl+Next => 01 300AF", "key ctrl+Next => 02 300AF", "key ctrl+Prior => 01 300AF"};
    QTest::newRow("F2 calls preset 2") << QStringList{"key F2 => 00 30001"};
    QTest::newRow("keypad 5 ends the hold; the key still down does nothing")
        << QStringList{"hold KP_8 => 00 28A00", "key KP_5 => 00 28100", "wait 1000 =>", "let go KP_8 =>"};
    QTest::newRow("another window takes the focus during a key hold")
        << QStringList{"hold KP_8 => 00 28A00", "other window => 00 28100", "let go KP_8 =>"};
  }
  void operatorSteps() {
    QFETCH(QStringList, steps);
    startPanel();
    for (const QString &line : steps) {
      const QString step = line.section(" =>", 0, 0);
      const QString after = line.section("=>", 1).trimmed();
      const QStringList expected = after.isEmpty() ? QStringList() : after.split(", ");
      QStringList frames;
      if (step.startsWith("wait ")) {
        frames = panel->tap.during(step.section(' ', 1).toInt());
      } else {
        act(step);
        if (QTest::currentTestFailed()) return;
        frames = panel->tap.exactly(int(expected.size()), 150);
      }
      QVERIFY2(frames == expected, qPrintable(step + ": " + frames.join(", ") + " where " + expected.join(", ")));
    }
  }

  // The three layouts at the sizes the window manager reports.
  void layoutSizes_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("compact") << QStringList() << QSize(312, 236);
    QTest::newRow("speed") << QStringList{"sbMore"} << QSize(536, 236);
    QTest::newRow("full") << QStringList{"sbMore", "sbMoreAll"} << QSize(536, 648);
    QTest::newRow("full, then compact") << QStringList{"sbMore", "sbMoreAll", "sbMore"} << QSize(312, 236);
  }
  void layoutSizes() {
    QFETCH(QStringList, clicks);
    QFETCH(QSize, outer);
    startPanel();
    QCOMPARE(desktop->caption(panel->window()), kTitle);
    for (const QString &control : clicks) act("click " + control);
    QTRY_COMPARE(desktop->outerSize(panel->window()), outer);
  }

  // At scale 2 (a 192 dpi screen) the compact and speed layouts lie wholly
  // on the 1280 x 1024 screen, and the full one, taller than the screen,
  // keeps its caption bar and close button on it, after every layout change:
  // the window moves from its start position only as far as it must.
  void layoutsAtScaleTwo_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("compact") << QStringList();
    QTest::newRow("speed") << QStringList{"sbMore"};
    QTest::newRow("full") << QStringList{"sbMore", "sbMoreAll"};
    QTest::newRow("full, then compact") << QStringList{"sbMore", "sbMoreAll", "sbMore"};
  }
  void layoutsAtScaleTwo() {
    QFETCH(QStringList, clicks);
    panel = std::make_unique<DesktopPanel>(*desktop);
    const QString failure = panel->start({}, 2);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(panel->tap.exactly(1), QStringList("00 300AF"));
    const QSize compact(312, 236), speed(536, 236), full(536, 648);
    QSize layout = compact;
    const QRect screen(0, 0, 1280, 1024);
    // Each step's layout at its size and in its place before the next click.
    for (int step = 0; step <= clicks.size(); ++step) {
      if (step > 0) {
        act("click " + clicks[step - 1]);
        layout = clicks[step - 1] == "sbMore" ? (layout == compact ? speed : compact) : (layout == full ? speed : full);
      }
      // The client area doubles; the window manager's frame does not.
      const QSize outer = layout * 2;
      const auto laidOut = [&] {
        const QSize now = desktop->outerSize(panel->window());
        return std::abs(now.width() - outer.width()) <= 40 && std::abs(now.height() - outer.height()) <= 60;
      };
      QTRY_VERIFY(laidOut());
      const auto placed = [&] {
        const QRect window = desktop->outerRect(panel->window());
        const QRect captionBar(window.topLeft(), QSize(window.width(), 20));
        return layout == full ? screen.contains(captionBar) : screen.contains(window);
      };
      const QRect window = desktop->outerRect(panel->window());
      QTRY_VERIFY2(
          placed(),
          qPrintable(
              QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    }
  }

  // The indicator shows all of "->------" (stepped once by the start frame),
  // none of it cut, in navy.
  void indicatorIsWholeAndNavy() {
    startPanel();
    // From the label's left edge to where the channel selector begins.
    const QImage pixels = desktop->grab(QRect(panel->at({8, 4}), QSize(72 - 8, 20)));
    QList<int> runs; // widths of the runs of columns with ink, its smoothed edges left out
    QRgb darkest = qRgb(255, 255, 255);
    bool inRun = false;
    for (int x = 0; x < pixels.width(); ++x) {
      bool ink = false;
      for (int y = 0; y < pixels.height(); ++y) {
        const QRgb p = pixels.pixel(x, y);
        if (qGray(p) >= 128) continue;
        ink = true;
        if (qGray(p) < qGray(darkest)) darkest = p;
      }
      if (ink && !inRun) runs << 0;
      if (ink) ++runs.last();
      inRun = ink;
    }
    // "-", ">" (which may touch the "-" after it), then six more "-" as wide as the first.
    QVERIFY2(runs.size() >= 7, qPrintable(QString::number(runs.size()) + " glyphs"));
    QVERIFY(runs[1] > runs[0]);
    for (qsizetype i = runs.size() - 6; i < runs.size(); ++i) QCOMPARE(runs[i], runs[0]);
    QVERIFY2(qBlue(darkest) > 100 && qRed(darkest) < 40 && qGreen(darkest) < 40, qPrintable(QColor(darkest).name()));
  }

  // Closing through the window manager, during a hold or not: the stop
  // reaches the line before the program ends, and the state is saved.
  void closedThroughTheWindowManager_data() {
    QTest::addColumn<QString>("held"); // a control pressed and not released, or none
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("idle") << QString() << QStringList();
    QTest::newRow("during a hold") << "sbUp" << QStringList{"00 28A00", "00 28100"};
  }
  void closedThroughTheWindowManager() {
    QFETCH(QString, held);
    QFETCH(QStringList, frames);
    startPanel();
    if (!held.isEmpty()) {
      act("press " + held);
      QCOMPARE(panel->tap.next(1), frames.mid(0, 1));
    }
    desktop->closeThroughWindowManager(panel->window());
    const QString ended = panel->waitForExit();
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    QCOMPARE(panel->tap.exactly(int(frames.size()) - 1), frames.mid(1));
    QCOMPARE(panel->folder.read("data.ini").size(), 518);
  }

  // A change is in data.ini within a second or so, while the panel runs: a
  // kill -9 after it loses nothing.
  void changeSurvivesAKill() {
    startPanel();
    act("click sbIris");
    QCOMPARE(panel->tap.next(1), QStringList("00 300A8"));
    QTRY_VERIFY_WITH_TIMEOUT(panel->folder.read("data.ini").startsWith("AUTO  : 0000"), 10000);
    ::kill(static_cast<pid_t>(panel->process().processId()), SIGKILL);
    QVERIFY(panel->process().waitForFinished());
    QVERIFY(panel->folder.read("data.ini").contains("IRIS  : 1" + QByteArray(63, '0') + "\r\n"));
  }

  // The X server dies during a hold (a crash, a dropped remote session): the
  // stop still reaches the line and data.ini is saved as the process ends.
  void displayLostDuringAHold() {
    VirtualDesktop doomed;
    QVERIFY2(doomed.isReady(), qPrintable(doomed.failure()));
    DesktopPanel own(doomed);
    own.folder.write("data.ini", "PAN   : 7\r\n");
    const QString failure = own.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(own.tap.exactly(1), QStringList("00 300AF"));
    doomed.movePointer(own.centreOf(kPlaces.value("sbUp")));
    doomed.pressButton();
    QCOMPARE(own.tap.next(1), QStringList("00 28A70")); // pan speed 7 from data.ini
    doomed.killServer();
    QCOMPARE(own.tap.exactly(1), QStringList("00 28100"));
    const QString ended = own.waitForExit();
    QVERIFY2(ended == "exit status 1", // Qt's own end without a display
             qPrintable(ended + ": " + QString::fromLocal8Bit(own.process().readAllStandardError())));
    QCOMPARE(own.folder.read("data.ini").size(), 518);
    QVERIFY(own.folder.read("data.ini").startsWith("AUTO  : "));
  }

  // A port that cannot be opened: the window shows its caption bar with the
  // error, says why on standard error, and closes as usual.
  void portFailureWindow() {
    panel = std::make_unique<DesktopPanel>(*desktop);
    const QString failure = panel->start("/nonexistent/ttyUSB0");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(desktop->caption(panel->window()), kPortError);
    QVERIFY(desktop->clientRect(panel->window()).height() <= 1);
    desktop->closeThroughWindowManager(panel->window());
    const QString ended = panel->waitForExit();
    const QString said = QString::fromLocal8Bit(panel->process().readAllStandardError());
    QVERIFY2(ended.isEmpty(), qPrintable(ended + ": " + said));
    QVERIFY2(said.contains("port 1") && said.contains("/nonexistent/ttyUSB0") && said.contains("no such device"),
             qPrintable(said));
    QCOMPARE(panel->folder.read("data.ini").size(), 518);
  }

  // The server of a network line goes away mid-session: the next press
  // turns the caption and the indicator; the release's stop waits, and
  // reaches the camera once the server is back, and the caption with it.
  void serverGoesAwayAndComesBack() {
    panel = std::make_unique<DesktopPanel>(*desktop);
    Ser2netServer server(Ser2netServer::Mode::Raw, panel->line.slavePath());
    QVERIFY2(server.isRunning(), "ser2net did not start");
    const QString failure = panel->start(QString::fromLatin1(server.url()));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(panel->tap.exactly(1), QStringList("00 300AF"));
    QVERIFY(isNavy(indicatorInk()));
    server.kill();
    act("press sbUp");
    QTRY_COMPARE(desktop->caption(panel->window()), kSendError);
    QTRY_VERIFY(isRed(indicatorInk()));
    act("release");
    QVERIFY(server.restart());
    QCOMPARE(panel->tap.next(1, 10000), QStringList("00 28100"));
    QTRY_COMPARE(desktop->caption(panel->window()), kTitle);
    QTRY_VERIFY(isNavy(indicatorInk()));
    const QString lines = said();
    QVERIFY2(lines.contains("cannot send on port 1 (" + server.url() + "): ") && lines.contains("works again"),
             qPrintable(lines));
  }

  // The node of a USB adapter disappears while nothing is sent: the caption
  // and the indicator turn at once. Back, the next click reaches the camera.
  void deviceNodeRemovedWhileIdle() {
    panel = std::make_unique<DesktopPanel>(*desktop);
    QTemporaryDir byId;
    const QString node = byId.filePath("usb-FTDI_FT232R-if00-port0");
    QVERIFY(QFile::link(panel->line.slavePath(), node));
    const QString failure = panel->start(node);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(panel->tap.exactly(1), QStringList("00 300AF"));
    QVERIFY(QFile::remove(node));
    QTRY_COMPARE(desktop->caption(panel->window()), kSendError);
    QTRY_VERIFY(isRed(indicatorInk()));
    QVERIFY(QFile::link(panel->line.slavePath(), node));
    act("click sbIris");
    QCOMPARE(panel->tap.exactly(1), QStringList("00 300A8"));
    QTRY_COMPARE(desktop->caption(panel->window()), kTitle);
    const QString lines = said();
    QVERIFY2(lines.contains("cannot send on port 1 (" + node + "): no such device"), qPrintable(lines));
  }

  // A press through the control socket shows on the button as long as it
  // holds, as a press of the mouse does.
  void socketPressDrawnPressed() {
    startPanel();
    const QRect up(panel->at(kPlaces.value("sbUp").topLeft()), kPlaces.value("sbUp").size());
    const QImage before = desktop->grab(up);
    QLocalSocket client;
    client.connectToServer(panel->socketPath());
    QVERIFY(client.waitForConnected(5000));
    client.write("press sbUp\n");
    QCOMPARE(panel->tap.next(1), QStringList("00 28A00"));
    QTRY_VERIFY(desktop->grab(up) != before);
    client.write("release\n");
    QCOMPARE(panel->tap.next(1), QStringList("00 28100"));
    QTRY_VERIFY(desktop->grab(up) == before);
  }
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
