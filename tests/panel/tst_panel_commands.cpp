// Every button on the line: held commands with their releases, switches,
// single commands and presets, through the real window, libptzport and a
// pseudo-terminal.

#include "panel_rig.h"

namespace {
// The caption colour of a switch while it is down; kNavy is the colour while it is up, as switches
// checks.
const QColor kRed(192, 0, 0);
const QColor kNavy(0, 0, 128);

// Names "Camera 0" to "Camera N-1", one per CRLF-ended line. init writes 13 of them so that
// channel 12 exists.
QByteArray channelNames(int count) {
  QByteArray names;
  for (int i = 0; i < count; ++i) names += "Camera " + QByteArray::number(i) + "\r\n";
  return names;
}
} // namespace

class PanelCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelRig> rig;

private slots:
  // Gives every channel 64 preset names, so positions 0 to 63 all exist, and picks channel 12
  // before each test. From then on, every expected frame starts with "12 ".
  void init() {
    rig = std::make_unique<PanelRig>();
    rig->folder.write("channel.ini", channelNames(13));
    QByteArray presets;
    for (int i = 0; i < 64; ++i) presets += "Preset " + QByteArray::number(i) + "\r\n";
    // The preset files are numbered 01 to 13, two digits each.
    for (int n = 1; n <= 13; ++n) rig->folder.write(QString::asprintf("preset_%02dch.ini", n), presets);
    QCOMPARE(rig->start(), QStringList({"00 300AF"}));
    rig->openFullLayout();
    rig->pickChannel(12);
    // Choosing the channel sends a frame of its own. Consuming it here keeps it out of every
    // test's first next().
    QCOMPARE(rig->tap.next(1), QStringList({"12 300AF"}));
    // Without data.ini every channel starts at speed 0; give this one speeds.
    rig->window->tbPan->setPosition(5);
    rig->window->tbTilt->setPosition(5);
    rig->window->tbZoom->setPosition(1);
    rig->window->tbFocus->setPosition(1);
  }
  // Destroying the rig closes the window, which closing tests do themselves before this runs.
  void cleanup() { rig.reset(); }

  // In the rows, a pad direction's frame ends with the pan and then the tilt speed as hex digits:
  // sbUp at 2/9 gives 28A29 and sbRt at 15/0 gives 28CF0. Directions release with 28100, zoom with
  // 28000 and focus with 34008. The auto-pan speed and LL phase buttons send the same frame on
  // release as on press.
  void heldControls_data() {
    QTest::addColumn<QString>("control");   // "" for the bare window surface
    QTest::addColumn<QList<int>>("speeds"); // pan, tilt, zoom, focus
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("released");
    const QList<int> usual{5, 5, 1, 1};
    QTest::newRow("sbLu 5/5") << "sbLu" << usual << "28955"
                              << "28100";
    QTest::newRow("sbUp") << "sbUp" << QList<int>{2, 9, 0, 0} << "28A29"
                          << "28100";
    QTest::newRow("sbRu") << "sbRu" << usual << "28B55"
                          << "28100";
    QTest::newRow("sbLt") << "sbLt" << usual << "28855"
                          << "28100";
    QTest::newRow("sbRt 15/0") << "sbRt" << QList<int>{15, 0, 0, 0} << "28CF0"
                               << "28100";
    QTest::newRow("sbRd") << "sbRd" << usual << "28D55"
                          << "28100";
    QTest::newRow("sbDn") << "sbDn" << usual << "28E55"
                          << "28100";
    QTest::newRow("sbLd 0/15") << "sbLd" << QList<int>{0, 15, 0, 0} << "28F0F"
                               << "28100";
    QTest::newRow("sbZumUp 0") << "sbZumUp" << QList<int>{5, 5, 0, 1} << "20000"
                               << "28000";
    QTest::newRow("sbZumDn 3") << "sbZumDn" << QList<int>{5, 5, 3, 1} << "27000"
                               << "28000";
    QTest::newRow("sbFocusUp 3") << "sbFocusUp" << QList<int>{5, 5, 1, 3} << "34003"
                                 << "34008";
    QTest::newRow("sbFocusDn 1") << "sbFocusDn" << usual << "34005"
                                 << "34008";
    // A press on the window itself, away from every button, also sends a focus frame, and its
    // release sends the focus stop.
    QTest::newRow("window surface, focus 2") << "" << QList<int>{5, 5, 1, 2} << "34002"
                                             << "34008";
    QTest::newRow("auto-pan speed +") << "sbAutoPanSpeedInc" << usual << "30042"
                                      << "30042";
    QTest::newRow("auto-pan speed -") << "sbAutoPanSpeedDec" << usual << "30046"
                                      << "30046";
    QTest::newRow("LL phase +") << "sbLLPhaseInc" << usual << "300B8"
                                << "300B8";
    QTest::newRow("LL phase -") << "sbLLPhaseDec" << usual << "300B8"
                                << "300B8";
  }
  void heldControls() {
    QFETCH(QString, control);
    QFETCH(QList<int>, speeds);
    QFETCH(QString, pressed);
    QFETCH(QString, released);
    TfmZodo &w = *rig->window;
    w.tbPan->setPosition(speeds[0]);
    w.tbTilt->setPosition(speeds[1]);
    w.tbZoom->setPosition(speeds[2]);
    w.tbFocus->setPosition(speeds[3]);
    // An empty name means no widget is searched for, and the press goes to a fixed point on the
    // bare surface.
    QWidget *target = control.isEmpty() ? nullptr : w.findChild<QWidget *>(control);
    const QPoint at =
        target ? rig->centreOf(target) : QPoint(300, 150); // bare surface between the pad and the speed group
    // The mouse events go to the window handle at a point, so Qt picks the widget under that point
    // as it does for a real click.
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(rig->tap.next(1), QStringList("12 " + pressed));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(rig->tap.next(1), QStringList("12 " + released));
    // After the release, no further frame, such as a late repeat, may follow within 30 ms.
    QCOMPARE(rig->tap.during(30), QStringList());
    QCOMPARE(w.lbInd->text(), QStringLiteral("---->---")); // start, channel, press, release
  }

  // Right and middle presses on held, switch and single-command buttons alike.
  void otherMouseButtonsSendNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("sbUp right") << "sbUp" << Qt::RightButton;
    QTest::newRow("sbZumDn middle") << "sbZumDn" << Qt::MiddleButton;
    QTest::newRow("sbFocusUp right") << "sbFocusUp" << Qt::RightButton;
    QTest::newRow("auto-pan right") << "sbAutoPanSpeedInc" << Qt::RightButton;
    QTest::newRow("LL phase middle") << "sbLLPhaseDec" << Qt::MiddleButton;
    QTest::newRow("sbIris right") << "sbIris" << Qt::RightButton;
    QTest::newRow("sbRefresh right") << "sbRefresh" << Qt::RightButton;
  }
  void otherMouseButtonsSendNothing() {
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QWidget *target = rig->window->findChild<QWidget *>(control);
    rig->press(target, button);
    QCOMPARE(rig->tap.during(40), QStringList());
    rig->release(target, button);
    QCOMPARE(rig->tap.during(40), QStringList());
    // Even a right-button press and release on the Iris switch leaves it up.
    QCOMPARE(rig->window->sbIris->isDown(), false);
  }

  // Released before the delay timer fired: neither the move nor its stop.
  void releaseBeforeTheFirstSendSendsNothing() {
    const QString before = rig->window->lbInd->text();
    // The release comes at once, before the first send. If a frame had gone out, lbInd's trail
    // would have grown.
    rig->click(rig->window->sbUp);
    QCOMPARE(rig->tap.during(50), QStringList());
    QCOMPARE(rig->window->lbInd->text(), before);
  }

  // Dragged off the button, the release still reaches it and stops the camera.
  void releaseOffTheButtonStops() {
    TfmZodo &w = *rig->window;
    rig->press(w.sbRt);
    QCOMPARE(rig->tap.next(1), QStringList("12 28C55"));
    // The release lands at a point away from sbRt, on the window, not on the button.
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, QPoint(500, 620));
    QCOMPARE(rig->tap.next(1), QStringList("12 28100"));
  }

  // The press sends one frame and the timer repeats it ten times, making 11 in all. The following
  // 100 ms of silence shows the repeats end by themselves while the button is still held. The
  // release still sends the stop.
  void heldCommandRepeatsTenTimes() {
    TfmZodo &w = *rig->window;
    // With a 10 ms interval, the eleven frames arrive quickly.
    w.tmSend->setInterval(10);
    rig->press(w.sbUp);
    const QStringList frames = rig->tap.next(11);
    QCOMPARE(frames, QStringList(11, "12 28A55"));
    QCOMPARE(rig->tap.during(100), QStringList());
    rig->release(w.sbUp);
    QCOMPARE(rig->tap.next(1), QStringList("12 28100"));
  }

  // Moving a speed bar during the repeats does not change them.
  void repeatsKeepTheSpeedsOfThePress() {
    TfmZodo &w = *rig->window;
    w.tmSend->setInterval(10);
    rig->press(w.sbLt);
    QCOMPARE(rig->tap.next(1), QStringList("12 28855"));
    // Pan is raised to 9 mid-hold, yet both following repeats still carry 55.
    w.tbPan->setPosition(9);
    QCOMPARE(rig->tap.next(2), QStringList(2, "12 28855"));
    rig->release(w.sbLt);
    // The stop frame of the first hold is consumed without a check.
    rig->tap.next(1);
    rig->press(w.sbLt);
    // A fresh press reads the bars again: pan 9 and tilt 5 give 95.
    QCOMPARE(rig->tap.next(1), QStringList("12 28895"));
    rig->release(w.sbLt);
  }

  // Switching Auto on sends its frame and stores autoOn for channel 12. A direction press then
  // raises sbAuto, turns its caption back to navy and clears the stored flag.
  void directionPressWhileAutoIsDown() {
    TfmZodo &w = *rig->window;
    rig->clickToggle(w.sbAuto);
    QCOMPARE(rig->tap.next(1), QStringList("12 30040"));
    QVERIFY(w.channelTable().entry(12)->autoOn);
    rig->press(w.sbDn);
    QCOMPARE(rig->tap.next(1), QStringList("12 28E55")); // the Auto command never goes out
    QVERIFY(!w.sbAuto->isDown());
    QCOMPARE(w.sbAuto->captionColour(), kNavy);
    QVERIFY(!w.channelTable().entry(12)->autoOn);
    rig->release(w.sbDn);
    QCOMPARE(rig->tap.next(1), QStringList("12 28100"));
  }

  // Each switch sends one frame on going down and another on coming up. Four of them also keep a
  // per-channel flag, named in the flag column.
  void switches_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("flag"); // the stored flag, if any
    QTest::newRow("Auto") << "sbAuto"
                          << "30040"
                          << "30041"
                          << "auto";
    QTest::newRow("Iris") << "sbIris"
                          << "300A8"
                          << "300A9"
                          << "iris";
    QTest::newRow("AGC") << "sbAGC"
                         << "300AE"
                         << "300AF"
                         << "agc";
    QTest::newRow("End Less") << "sbEndLess"
                              << "3004B"
                              << "3004C"
                              << "";
    QTest::newRow("Digital Flip") << "sbDigitalFlip"
                                  << "3004D"
                                  << "3004E"
                                  << "";
    QTest::newRow("Proportional") << "sbProportional"
                                  << "3004F"
                                  << "30050"
                                  << "";
    QTest::newRow("Super DII") << "sbSuperDII"
                               << "30053"
                               << "30054"
                               << "";
    QTest::newRow("Camera ID") << "sbCameraID"
                               << "3005C"
                               << "3005D"
                               << "";
    QTest::newRow("EL - Zoom") << "sbELZoom"
                               << "30061"
                               << "30062"
                               << "";
    QTest::newRow("Cleaning") << "sbCleaning"
                              << "300BB"
                              << "300BC"
                              << "";
    QTest::newRow("BW") << "sbBW"
                        << "30059"
                        << "3005A"
                        << "bw";
  }
  void switches() {
    QFETCH(QString, control);
    QFETCH(QString, down);
    QFETCH(QString, up);
    QFETCH(QString, flag);
    TfmZodo &w = *rig->window;
    auto *toggle = w.findChild<SpeedButton *>(control);
    const auto stored = [&] {
      const store::ChannelEntry &e = *w.channelTable().entry(12);
      // Any flag other than auto, iris and agc reads bwOn. The lambda is only called for rows
      // whose flag is not empty.
      return flag == "auto" ? e.autoOn : flag == "iris" ? e.irisOn : flag == "agc" ? e.agcOn : e.bwOn;
    };
    rig->clickToggle(toggle);
    QCOMPARE(rig->tap.next(1), QStringList("12 " + down));
    QVERIFY(toggle->isDown());
    QCOMPARE(toggle->captionColour(), kRed);
    if (!flag.isEmpty()) QVERIFY(stored());
    rig->clickToggle(toggle);
    QCOMPARE(rig->tap.next(1), QStringList("12 " + up));
    QVERIFY(!toggle->isDown());
    QCOMPARE(toggle->captionColour(), kNavy);
    if (!flag.isEmpty()) QVERIFY(!stored());
    // After two clicks BW is up and its caption reads "Color", while bwCaptionFollowsTheState sees
    // "BW" after one click.
    if (control == "sbBW") QCOMPARE(toggle->caption(), QStringLiteral("Color"));
  }

  void bwCaptionFollowsTheState() {
    TfmZodo &w = *rig->window;
    rig->clickToggle(w.sbBW);
    rig->tap.next(1);
    QCOMPARE(w.sbBW->caption(), QStringLiteral("BW"));
  }

  // Released, BW Auto puts the channel's BW state back.
  void bwAutoReleaseReappliesTheChannelsBw() {
    TfmZodo &w = *rig->window;
    rig->clickToggle(w.sbBW);
    QCOMPARE(rig->tap.next(1), QStringList("12 30059"));
    rig->clickToggle(w.sbBWAuto);
    QCOMPARE(rig->tap.next(1), QStringList("12 3005B"));
    QCOMPARE(w.sbBWAuto->captionColour(), kRed);
    rig->clickToggle(w.sbBW); // BW up on the button, but the flag...
    QCOMPARE(rig->tap.next(1), QStringList("12 3005A"));
    // The button is put down without a click and without a frame, so the next click takes it up
    // again.
    w.sbBW->setDown(true);
    rig->clickToggle(w.sbBW); // ...follows every click: set it again
    rig->tap.next(1);
    // The click raised the button, and the channel's flag followed that click, not the button's
    // earlier look.
    QVERIFY(!w.channelTable().entry(12)->bwOn);
    rig->clickToggle(w.sbBW);
    QCOMPARE(rig->tap.next(1), QStringList("12 30059"));
    // Only the button's look changes here. The channel's flag stays set from the click before.
    w.sbBW->setDown(false); // the button up, the channel's flag set
    rig->clickToggle(w.sbBWAuto);
    // Releasing BW Auto sends the frame for the channel's stored BW state, so the button is shown
    // down again with the BW caption in red.
    QCOMPARE(rig->tap.next(1), QStringList("12 30059"));
    QVERIFY(w.sbBW->isDown());
    QCOMPARE(w.sbBW->caption(), QStringLiteral("BW"));
    QCOMPARE(w.sbBW->captionColour(), kRed);
    QCOMPARE(w.sbBWAuto->captionColour(), kNavy);
  }

  // Rows with an empty command are buttons that must send nothing at all. Each control is looked
  // up by its object name exactly as written in the row.
  void singleCommands_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("command"); // "" for none
    QTest::newRow("Start point") << "sbAutoPanSpeedStart"
                                 << "30044";
    QTest::newRow("Stop point") << "AutoPanSpeedStop"
                                << "30045";
    QTest::newRow("Auto Mode Off") << "sbAutoPanModeOff"
                                   << "30046";
    QTest::newRow("Auto Seq On") << "sbAutoPanSeqOn"
                                 << "30047";
    QTest::newRow("Auto Sort On") << "sbAutoPanSortOn"
                                  << "30048";
    QTest::newRow("Sweep") << "sbAutoPanSweep"
                           << "30049";
    QTest::newRow("Play") << "sbPatrolPlay"
                          << "300A4";
    QTest::newRow("Stop") << "sbPatrolStop"
                          << "300A5";
    QTest::newRow("Learn") << "sbPatrolLearn"
                           << "300A6";
    QTest::newRow("AF Start") << "sbAFStart"
                              << "30055";
    QTest::newRow("AF stop on") << "sbAFStopOn"
                                << "30056";
    QTest::newRow("AF stop off") << "sbAFStopOff"
                                 << "30057";
    QTest::newRow("180 deg") << "sb180deg"
                             << "300BA";
    QTest::newRow("1") << "sb1"
                       << "3004A";
    QTest::newRow("2") << "sb2"
                       << "30051";
    QTest::newRow("3") << "sb3"
                       << "30052";
    QTest::newRow("Refresh") << "sbRefresh"
                             << "30063";
    QTest::newRow("Home Position") << "sbHomePosition"
                                   << "30058";
    for (const char *inert : {"sbShutterInc", "sbShutterDec", "sbShutterOn", "sbShutterOff", "sbSensUpInc",
                              "sbSensUpDec", "sbSensUpOn", "sbSensUpOff", "sbSensUpAutoInc", "sbSensUpAutoDec",
                              "sbSensUpAutoOn", "SensUpAutoOff", "sbAreaTitleOn", "sbAreaTitleOff", "sbAreaTitleAuto"})
      QTest::newRow(inert) << inert << "";
  }
  void singleCommands() {
    QFETCH(QString, control);
    QFETCH(QString, command);
    rig->click(rig->window->findChild<QWidget *>(control));
    // An empty command must leave the line silent, and any other command must produce exactly its
    // one frame.
    QCOMPARE(rig->tap.exactly(command.isEmpty() ? 0 : 1),
             command.isEmpty() ? QStringList() : QStringList("12 " + command));
  }

  // In the rows, the call frame ends with the position in hex, and the store frame ends with the
  // position plus 0x64: 16 gives 10 and 74, and 63 gives 3F and A3. Position -1 means nothing is
  // selected, and then neither button sends.
  void presets_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("store");
    QTest::newRow("0") << 0 << "30000"
                       << "30064";
    QTest::newRow("16") << 16 << "30010"
                        << "30074";
    QTest::newRow("63") << 63 << "3003F"
                        << "300A3";
    QTest::newRow("none selected") << -1 << ""
                                   << "";
  }
  void presets() {
    QFETCH(int, position);
    QFETCH(QString, call);
    QFETCH(QString, store);
    TfmZodo &w = *rig->window;
    w.cbPreset->setItemIndex(position);
    // The change handler is called directly after the index is set, so the window takes up the
    // chosen position before the buttons are clicked.
    w.cbPresetChange(w.cbPreset);
    rig->click(w.sbPresetCall);
    QCOMPARE(rig->tap.exactly(call.isEmpty() ? 0 : 1), call.isEmpty() ? QStringList() : QStringList("12 " + call));
    rig->click(w.sbPresetStore);
    QCOMPARE(rig->tap.exactly(store.isEmpty() ? 0 : 1), store.isEmpty() ? QStringList() : QStringList("12 " + store));
  }

  // The window losing the mouse during a hold stops the camera.
  void hidingDuringAHoldStops() {
    TfmZodo &w = *rig->window;
    rig->press(w.sbUp);
    QCOMPARE(rig->tap.next(1), QStringList("12 28A55"));
    // Hiding the window sends the stop while the mouse button is still logically down.
    w.hide();
    QCOMPARE(rig->tap.next(1), QStringList("12 28100"));
    w.show();
    rig->release(w.sbUp); // the late release is not a second stop
    QCOMPARE(rig->tap.during(40), QStringList());
  }

  // Another top-level window becoming active ends a focus hold with the focus stop 34008.
  void anotherWindowTakingTheFocusDuringAHoldStops() {
    TfmZodo &w = *rig->window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    rig->press(w.sbFocusDn);
    QCOMPARE(rig->tap.next(1), QStringList("12 34005"));
    // The other window exists only for this test and is destroyed when the test returns.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(rig->tap.next(1), QStringList("12 34008"));
    rig->release(w.sbFocusDn);
    QCOMPARE(rig->tap.during(40), QStringList());
  }

  // A zoom hold at the usual zoom speed 1 sends 21000. Closing the window must send the zoom stop
  // while the port is still open.
  void closingDuringAHoldSendsTheStopBeforeThePortCloses() {
    TfmZodo &w = *rig->window;
    rig->press(w.sbZumUp);
    QCOMPARE(rig->tap.next(1), QStringList("12 21000"));
    w.close();
    // The raw bytes are read as soon as close returns, before the window is destroyed: the stop
    // 28000 inside one STX to ETX frame.
    QCOMPARE(rig->line.readNow(), QByteArray("\x02"
                                             "AD12;GC7:90"
                                             "28000"
                                             "\x03")); // already on the line
    rig->window.reset();
    // Destroying the window afterwards must not send the stop a second time.
    QCOMPARE(rig->tap.during(30), QStringList());
  }

  // Closing and destroying the window with nothing held must leave the line silent.
  void closingWithoutAHoldSendsNothing() {
    rig->window->close();
    rig->window.reset();
    QCOMPARE(rig->tap.during(30), QStringList());
  }
};

QTEST_MAIN(PanelCommandsTest)
#include "tst_panel_commands.moc"
