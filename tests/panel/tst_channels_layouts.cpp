// Following the selected channel, and the three layouts, through the real
// window, libptzport and a pseudo-terminal.

#include "layout_sets.h"
#include "panel_rig.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {
// Caption colour of a toggle that is in, as Auto, Iris and AGC are on channel 1.
const QColor kRed(192, 0, 0);
// Caption colour of a toggle that is out, such as AGC on channel 0.
const QColor kNavy(0, 0, 128);

// Channel 0: all off, speeds 5 5 1 1; channel 1: Auto, Iris and AGC on, speeds
// 9 3 2 0; channel 2: speeds equal to channel 0's.
const QByteArray kState = "AUTO  : 010\r\n"
                          "IRIS  : 010\r\n"
                          "AGC   : 010\r\n"
                          "PAN   : 595\r\n"
                          "TILT  : 535\r\n"
                          "ZOOM  : 121\r\n"
                          "FOCUS : 101\r\n";
} // namespace

// Each test gets a fresh PanelRig from init(), which writes its files before the test calls
// start(), so they are in place when the window is created; cleanup() destroys the rig.
class ChannelsLayoutsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelRig> rig;

  // Walks the panel's own control table, not the layout sets, so any other control found visible
  // also lands in the list and fails the comparison.
  QStringList shownControls() const {
    QStringList shown;
    for (const ControlRow &r : controlTable())
      if (rig->window->findChild<QWidget *>(r.name)->isVisible()) shown << r.name;
    return shown;
  }

private slots:
  void init() {
    rig = std::make_unique<PanelRig>();
    rig->folder.write("channel.ini", "Gate\r\nYard\r\nHall\r\n");
    // One digit per channel in each row: PAN 595 gives pan speeds 5, 9, 5 for channels 0, 1, 2,
    // and AGC 010 turns AGC on for channel 1 only.
    rig->folder.write("data.ini", kState);
    // Preset files count from 01 for channel 0; channel 1's file is empty, so that channel has no
    // presets.
    rig->folder.write("preset_01ch.ini", "Door\r\nRoad\r\n");
    rig->folder.write("preset_02ch.ini", "");
    rig->folder.write("preset_03ch.ini", "Roof\r\nRoom\r\n");
  }
  void cleanup() { rig.reset(); }

  // A normal start sends one frame: the first channel's AGC state, camera 00.
  void startPutsTheFirstChannelOnTheControls() {
    // The frame's first two digits follow the channel index, and its ending follows AGC: AF here
    // with channel 0's AGC off, AE for channel 1's AGC on.
    QCOMPARE(rig->start(), QStringList({"00 300AF"}));
    TfmZodo &w = *rig->window;
    QCOMPARE(w.tbPan->position(), 5);
    QCOMPARE(w.tbZoom->position(), 1);
    QCOMPARE(w.cbPreset->count(), 2);
    QCOMPARE(w.cbPreset->ItemIndex(), 0);
    QCOMPARE(w.cbPreset->text(), QStringLiteral("Door"));
    QCOMPARE(w.sbAGC->captionColour(), kNavy);
  }

  void switchingToAChannelWithEverythingOn() {
    rig->start();
    TfmZodo &w = *rig->window;
    rig->openFullLayout();
    QList<SpeedButton *> untouched = {w.sbEndLess, w.sbDigitalFlip, w.sbProportional, w.sbSuperDII, w.sbCameraID,
                                      w.sbELZoom,  w.sbCleaning,    w.sbBW,           w.sbBWAuto};
    // Moves two of the untouched buttons out of their start state, so that keeping their state
    // through the switch is a real check; next(2) drains the two frames these clicks send before
    // the switch.
    rig->clickToggle(w.sbCleaning);
    rig->clickToggle(w.sbBW);
    rig->tap.next(2);
    QList<bool> downBefore;
    QList<QColor> coloursBefore;
    // The comma operator runs both appends for each button, keeping both lists index for index
    // with untouched.
    for (SpeedButton *b : untouched) downBefore << b->isDown(), coloursBefore << b->captionColour();

    rig->pickChannel(1);
    QCOMPARE(rig->tap.next(1), QStringList("01 300AE")); // the one frame: AGC on, camera 01
    QCOMPARE(rig->tap.during(30), QStringList());
    for (SpeedButton *b : {w.sbAuto, w.sbIris, w.sbAGC}) {
      QVERIFY(b->isDown());
      QCOMPARE(b->captionColour(), kRed);
    }
    QCOMPARE(QList<int>({w.tbPan->position(), w.tbTilt->position(), w.tbZoom->position(), w.tbFocus->position()}),
             QList<int>({9, 3, 2, 0}));
    for (int i = 0; i < untouched.size(); ++i) {
      QCOMPARE(untouched[i]->isDown(), downBefore[i]);
      QCOMPARE(untouched[i]->captionColour(), coloursBefore[i]);
    }
    // An empty preset list: no entries, no text, -1 stored.
    QCOMPARE(w.cbPreset->count(), 0);
    QCOMPARE(w.cbPreset->text(), QString());
    QCOMPARE(w.channelTable().entry(1)->presetIndex, -1);
  }

  void equalSpeedsRunNoTrackBarHandler() {
    rig->start();
    TfmZodo &w = *rig->window;
    // Counts valueChanged from all four track bars; channel 2's speeds equal channel 0's, so no
    // position moves and the total must stay 0.
    QSignalSpy pan(w.tbPan, &TrackBar::valueChanged), tilt(w.tbTilt, &TrackBar::valueChanged),
        zoom(w.tbZoom, &TrackBar::valueChanged), focus(w.tbFocus, &TrackBar::valueChanged);
    rig->pickChannel(2);
    QCOMPARE(rig->tap.next(1), QStringList("02 300AF"));
    QCOMPARE(pan.count() + tilt.count() + zoom.count() + focus.count(), 0);
    QCOMPARE(w.cbPreset->text(), QStringLiteral("Roof"));
  }

  // Each channel keeps its own speeds and preset choice.
  void channelsKeepTheirOwnSettings() {
    rig->start();
    TfmZodo &w = *rig->window;
    // These changes land in channel 0's entry; cbPresetChange is called by hand after setItemIndex
    // so the preset choice is stored.
    w.tbTilt->setPosition(12);
    w.cbPreset->setItemIndex(1);
    w.cbPresetChange(w.cbPreset);
    rig->pickChannel(2);
    rig->tap.next(1);
    QCOMPARE(w.tbTilt->position(), 5);
    rig->pickChannel(0);
    QCOMPARE(rig->tap.next(1), QStringList("00 300AF"));
    QCOMPARE(w.tbTilt->position(), 12);
    QCOMPARE(w.cbPreset->text(), QStringLiteral("Road"));
  }

  // Typed text naming no channel changes nothing and sends nothing; a valid
  // entry again switches as usual.
  void typingANameOfNoChannel() {
    rig->start();
    TfmZodo &w = *rig->window;
    rig->pickChannel(1);
    rig->tap.next(1);
    w.cbChannel->lineEdit()->selectAll();
    QTest::keyClicks(w.cbChannel->lineEdit(), "Zoo");
    // Zoo names no channel: the selection becomes -1 and the controls keep channel 1's values.
    QCOMPARE(w.cbChannel->ItemIndex(), -1);
    QCOMPARE(rig->tap.during(40), QStringList());
    QCOMPARE(w.tbPan->position(), 9);
    w.tbPan->setPosition(4); // stores nowhere
    rig->click(w.sbIris);
    QCOMPARE(rig->tap.during(40), QStringList()); // no camera address: nothing on the line
    w.cbChannel->lineEdit()->selectAll();
    QTest::keyClicks(w.cbChannel->lineEdit(), "Ha"); // completes to "Hall"
    QCOMPARE(w.cbChannel->ItemIndex(), 2);
    QCOMPARE(rig->tap.next(1), QStringList("02 300AF"));
    // The pan of 4, set while no channel was selected, never reached channel 1's entry.
    QCOMPARE(w.channelTable().entry(1)->panSpeed, 9);
  }

  // A channel or preset change under a held control first ends the hold on
  // the camera it started on; the release that comes later sends nothing.
  void changeDuringAHold_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("frames"); // after the press's own frame
    // Frames expected after the press: the held control's stop on camera 00, then the picked
    // channel's own frame; text naming no channel, and a typed preset, bring the stop only.
    QTest::newRow("move, another channel") << "sbUp"
                                           << "pick 1" << QStringList{"00 28100", "01 300AE"};
    QTest::newRow("move, no channel typed") << "sbUp"
                                            << "type Zoo" << QStringList{"00 28100"};
    QTest::newRow("zoom, another channel") << "sbZumUp"
                                           << "pick 2" << QStringList{"00 28000", "02 300AF"};
    QTest::newRow("move, a preset typed") << "sbUp"
                                          << "preset Ro" << QStringList{"00 28100"};
  }
  void changeDuringAHold() {
    QFETCH(QString, held);
    QFETCH(QString, change);
    QFETCH(QStringList, frames);
    rig->start();
    TfmZodo &w = *rig->window;
    rig->openFullLayout();
    auto *button = w.findChild<SpeedButton *>(held);
    rig->press(button);
    // Drains the press's own frame, so exactly() below sees only what the change sent.
    QCOMPARE(rig->tap.next(1).size(), 1);
    // Takes the text after the first space: "pick 1" gives "1", "type Zoo" gives "Zoo".
    const QString what = change.section(' ', 1);
    if (change.startsWith("pick")) rig->pickChannel(what.toInt());
    if (change.startsWith("type")) {
      w.cbChannel->lineEdit()->selectAll();
      QTest::keyClicks(w.cbChannel->lineEdit(), what);
    }
    if (change.startsWith("preset")) {
      w.cbPreset->lineEdit()->selectAll();
      QTest::keyClicks(w.cbPreset->lineEdit(), what);
    }
    QCOMPARE(rig->tap.exactly(int(frames.size())), frames);
    rig->release(button);
    QCOMPARE(rig->tap.during(40), QStringList());
  }

  void typingAPresetOfNoEntryEmptiesTheText() {
    rig->start();
    TfmZodo &w = *rig->window;
    rig->openFullLayout();
    w.cbPreset->lineEdit()->selectAll();
    // X matches no preset of channel 0, so the text empties and -1 is stored.
    QTest::keyClicks(w.cbPreset->lineEdit(), "X");
    QCOMPARE(w.cbPreset->text(), QString());
    QCOMPARE(w.channelTable().entry(0)->presetIndex, -1);
    // Typed into the now empty text, "Ro" completes to Road, index 1 of channel 0's Door and Road.
    QTest::keyClicks(w.cbPreset->lineEdit(), "Ro");
    QCOMPARE(w.cbPreset->text(), QStringLiteral("Road"));
    QCOMPARE(w.channelTable().entry(0)->presetIndex, 1);
  }

  void bwAutoReleaseOnAChannelInColour() {
    rig->start();
    TfmZodo &w = *rig->window;
    rig->openFullLayout();
    // Each click is a full press and release and sends one frame: 5B puts BW Auto in, 5A takes it
    // out.
    rig->clickToggle(w.sbBWAuto);
    QCOMPARE(rig->tap.next(1), QStringList("00 3005B"));
    rig->clickToggle(w.sbBWAuto);
    QCOMPARE(rig->tap.next(1), QStringList("00 3005A"));
    QCOMPARE(w.sbBW->caption(), QStringLiteral("Color"));
    QCOMPARE(w.sbBW->captionColour(), kNavy);
  }

  // sbMore switches between compact and speed, sbMoreAll between speed and full; from full, sbMore
  // goes straight to compact, and dragging the window larger changes no layout.
  void layouts_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("layout");
    QTest::newRow("start") << QStringList() << "compact";
    QTest::newRow("speed") << QStringList{"sbMore"} << "speed";
    QTest::newRow("speed, compact") << QStringList{"sbMore", "sbMore"} << "compact";
    QTest::newRow("full") << QStringList{"sbMore", "sbMoreAll"} << "full";
    QTest::newRow("full, speed") << QStringList{"sbMore", "sbMoreAll", "sbMoreAll"} << "speed";
    QTest::newRow("full, compact") << QStringList{"sbMore", "sbMoreAll", "sbMore"} << "compact";
    QTest::newRow("full, compact, speed only") << QStringList{"sbMore", "sbMoreAll", "sbMore", "sbMore"} << "speed";
    QTest::newRow("dragged, then speed") << QStringList{"drag", "sbMore"} << "speed";
    QTest::newRow("full, dragged, then speed") << QStringList{"sbMore", "sbMoreAll", "drag", "sbMoreAll"} << "speed";
  }
  void layouts() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, layout);
    rig->start();
    TfmZodo &w = *rig->window;
    for (const QString &click : clicks) {
      if (click == "drag") // the operator drags the window larger
        w.resize(600, 700);
      else
        rig->clickToggle(w.findChild<SpeedButton *>(click));
    }
    // Layouts stack: speed adds kSpeedSet to the compact set, and full adds kAdvancedSet as well.
    QStringList expected = kCompactSet;
    if (layout != "compact") expected += kSpeedSet;
    if (layout == "full") expected += kAdvancedSet;
    QCOMPARE(sorted(shownControls()), sorted(expected));
    // Speed widens compact from 312 to 536, and full deepens speed from 236 to 648; after a drag,
    // the next click still brings these sizes.
    const QSize size = layout == "compact" ? QSize(312, 236) : layout == "speed" ? QSize(536, 236) : QSize(536, 648);
    QCOMPARE(w.outerSize(), size);
    QCOMPARE(w.sbMore->isDown(), layout != "compact");
    QCOMPARE(w.sbMore->caption(), layout == "compact" ? QStringLiteral(">>") : QStringLiteral("<<"));
    QCOMPARE(w.sbMoreAll->isDown(), layout == "full");
    QCOMPARE(w.sbMoreAll->caption(), layout == "full" ? QStringLiteral("<<") : QStringLiteral(">>"));
    // sbMore starts in the window-text colour, so its colour is checked only after a click, and
    // sbMoreAll's only once it has been clicked.
    if (!clicks.isEmpty()) QCOMPARE(w.sbMore->captionColour(), layout == "compact" ? kNavy : kRed);
    if (clicks.contains("sbMoreAll")) QCOMPARE(w.sbMoreAll->captionColour(), layout == "full" ? kRed : kNavy);
    QCOMPARE(rig->tap.during(20), QStringList()); // layouts send nothing
  }

  // ">>" in the window-text colour until sbMore's first click; navy once closed.
  void moreStartsInTheWindowTextColour() {
    rig->start();
    TfmZodo &w = *rig->window;
    QCOMPARE(w.sbMore->captionColour(), w.palette().color(QPalette::WindowText));
    rig->clickToggle(w.sbMore);
    rig->clickToggle(w.sbMore);
    QCOMPARE(w.sbMore->captionColour(), kNavy);
  }
};

QTEST_MAIN(ChannelsLayoutsTest)
#include "tst_channels_layouts.moc"
