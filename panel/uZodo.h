#pragma once
// TfmZodo: the panel's one window. Every control is a member named as in the
// window description; every event handler is a method of the same name.

#include "channel_table.h"
#include "colours.h"
#include "commands.h"
#include "control_table.h"
#include "frame.h"
#include "key_map.h"
#include "operator_actions.h"
#include "port_line.h"
#include "selector.h"
#include "send_scheduler.h"
#include "speed_button.h"
#include "timer.h"
#include "track_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class ClientArea;

class TfmZodo : public QWidget, public OperatorActions, private sched::Window {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)

public:
  explicit TfmZodo(QWidget *parent = nullptr);
  ~TfmZodo() override;

  static constexpr QSize kCompactSize{312, 236};
  static constexpr QSize kSpeedSize{536, 236};
  static constexpr QSize kFullSize{536, 648};
  // The client height of a window collapsed to its caption bar: the least X maps.
  static constexpr int kCollapsedClientHeight = 1;

  // Outer size, frame and caption bar included where the window system has
  // them; the frame counted in device pixels, so that the client area of a
  // layout is the same at any scale.
  QSize outerSize() const;
  void setOuterSize(QSize size);

  int Tag = 0;

  // The controls that the layout buttons show and hide together: the speed
  // control set (with sbMoreAll) and the advanced control set.
  QList<QWidget *> speedControlSet() const;
  QList<QWidget *> advancedControlSet() const;
  // Tooltips on the buttons that say what they do: that, and their keys.
  void showKeys(const KeyMap &keys);

  // The control a row of the control table made, and the row of a control.
  QWidget *controlOf(const ControlRow &row) const;
  const ControlRow *rowOf(const QObject *control) const { return rows_.value(control); }
  // The direction button of `direction`, and the direction of a control.
  SpeedButton *directionButton(ptz::Direction direction) const {
    return directionButtons_[static_cast<std::size_t>(direction)];
  }
  std::optional<ptz::Direction> directionOf(const QObject *control) const;

  // Top row.
  QLabel *lbInd = nullptr;
  Selector *cbChannel = nullptr;
  SpeedButton *sbMore = nullptr, *sbMoreAll = nullptr;
  // Direction pad.
  SpeedButton *sbLu = nullptr, *sbUp = nullptr, *sbRu = nullptr, *sbLt = nullptr, *sbRt = nullptr, *sbLd = nullptr,
              *sbDn = nullptr, *sbRd = nullptr, *sbAuto = nullptr;
  // Focus, zoom and lens switches.
  QLabel *Label2 = nullptr, *Label3 = nullptr;
  SpeedButton *sbFocusUp = nullptr, *sbFocusDn = nullptr, *sbZumUp = nullptr, *sbZumDn = nullptr;
  SpeedButton *sbIris = nullptr, *sbAGC = nullptr;
  // Speed group.
  QGroupBox *gbSpeed = nullptr;
  QLabel *lbPan = nullptr, *lbTilt = nullptr, *lbZoom = nullptr, *lbFocus = nullptr;
  TrackBar *tbPan = nullptr, *tbTilt = nullptr, *tbZoom = nullptr, *tbFocus = nullptr;
  // Presets.
  QGroupBox *gbPreset = nullptr;
  Selector *cbPreset = nullptr;
  SpeedButton *sbPresetCall = nullptr, *sbPresetStore = nullptr;
  // Auto-pan.
  QGroupBox *gbAutoPan = nullptr;
  QLabel *lbAutoPanSpeed = nullptr;
  SpeedButton *sbAutoPanSpeedInc = nullptr, *sbAutoPanSpeedDec = nullptr, *sbAutoPanSpeedStart = nullptr,
              *AutoPanSpeedStop = nullptr, *sbAutoPanModeOff = nullptr, *sbAutoPanSeqOn = nullptr,
              *sbAutoPanSortOn = nullptr, *sbAutoPanSweep = nullptr;
  // Function switches and single-shot buttons.
  SpeedButton *sbEndLess = nullptr, *sbDigitalFlip = nullptr, *sbProportional = nullptr, *sbSuperDII = nullptr,
              *sbCameraID = nullptr, *sbELZoom = nullptr, *sbCleaning = nullptr;
  SpeedButton *sbRefresh = nullptr, *sb180deg = nullptr, *sbHomePosition = nullptr, *sb1 = nullptr, *sb2 = nullptr,
              *sb3 = nullptr;
  // LL phase, AF, BW/Color, Patrol.
  QGroupBox *gbLLPhase = nullptr, *gbAF = nullptr, *gbBW = nullptr, *gbPatrol = nullptr;
  SpeedButton *sbLLPhaseInc = nullptr, *sbLLPhaseDec = nullptr;
  SpeedButton *sbAFStart = nullptr, *sbAFStopOn = nullptr, *sbAFStopOff = nullptr;
  SpeedButton *sbBW = nullptr, *sbBWAuto = nullptr;
  SpeedButton *sbPatrolPlay = nullptr, *sbPatrolStop = nullptr, *sbPatrolLearn = nullptr;
  // Inert groups.
  QGroupBox *gbShutter = nullptr, *gbSensUp = nullptr, *gbSensUpAuto = nullptr, *gbAreaTitle = nullptr;
  SpeedButton *sbShutterInc = nullptr, *sbShutterDec = nullptr, *sbShutterOn = nullptr, *sbShutterOff = nullptr;
  SpeedButton *sbSensUpInc = nullptr, *sbSensUpDec = nullptr, *sbSensUpOn = nullptr, *sbSensUpOff = nullptr;
  SpeedButton *sbSensUpAutoInc = nullptr, *sbSensUpAutoDec = nullptr, *sbSensUpAutoOn = nullptr,
              *SensUpAutoOff = nullptr;
  SpeedButton *sbAreaTitleOn = nullptr, *sbAreaTitleOff = nullptr, *sbAreaTitleAuto = nullptr;
  // Timers; tmResend sends again the stops that did not reach the line.
  Timer *tmSend = nullptr;
  Timer *tmDelay = nullptr;
  Timer *tmResend = nullptr;

  // Life of the window.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void loadData();
  void saveData();
  // The last act of a process that ends without this window being destroyed
  // (Qt exits when the display connection breaks): a held camera is stopped,
  // data.ini saved and the port closed, with nothing asked of the display.
  void finishWithoutDisplay();

  const store::ChannelTable &channelTable() const { return channels_; }

  // Held commands: press and release.
  void sbPtzMouseDown(QObject *Sender, Qt::MouseButton Button);
  void sbPtzMouseUp(QObject *Sender, Qt::MouseButton Button);
  void sbZoomMouseDown(QObject *Sender, Qt::MouseButton Button);
  void sbZoomMouseUp(QObject *Sender, Qt::MouseButton Button);
  void sbFocusMouseDown(QObject *Sender, Qt::MouseButton Button);
  void sbFocusMouseUp(QObject *Sender, Qt::MouseButton Button);
  void sbAutoPanSpeedMouseDown(QObject *Sender, Qt::MouseButton Button);
  void sbAutoPanSpeedMouseUp(QObject *Sender, Qt::MouseButton Button);
  void sbLLPhaseMouseDown(QObject *Sender, Qt::MouseButton Button);
  void sbLLPhaseMouseUp(QObject *Sender, Qt::MouseButton Button);

  // Switches.
  void sbAutoClick(QObject *Sender);
  void sbIrisClick(QObject *Sender);
  void sbAGCClick(QObject *Sender);
  void sbEndLessClick(QObject *Sender);
  void sbDigitalFlipClick(QObject *Sender);
  void sbProportionalClick(QObject *Sender);
  void sbSuperDIIClick(QObject *Sender);
  void sbCameraIDClick(QObject *Sender);
  void sbELZoomClick(QObject *Sender);
  void sbCleaningClick(QObject *Sender);
  void sbBWClick(QObject *Sender);
  void sbBWAutoClick(QObject *Sender);

  // Single commands.
  void sbPresetCallClick(QObject *Sender);
  void sbPresetStoreClick(QObject *Sender);
  void sbAutoPanSpeedStartClick(QObject *Sender);
  void AutoPanSpeedStopClick(QObject *Sender);
  void sbAutoPanModeOffClick(QObject *Sender);
  void sbAutoPanSeqOnClick(QObject *Sender);
  void sbAutoPanSortOnClick(QObject *Sender);
  void sbAutoPanSweepClick(QObject *Sender);
  void sbPatrolPlayClick(QObject *Sender);
  void sbPatrolStopClick(QObject *Sender);
  void sbPatrolLearnClick(QObject *Sender);
  void sbAFStartClick(QObject *Sender);
  void sbAFStopOnClick(QObject *Sender);
  void sbAFStopOffClick(QObject *Sender);
  void sb180degClick(QObject *Sender);
  void sb1Click(QObject *Sender);
  void sb2Click(QObject *Sender);
  void sb3Click(QObject *Sender);
  void sbRefreshClick(QObject *Sender);
  void sbHomePositionClick(QObject *Sender);

  // Layouts, channels, presets, speeds.
  void sbMoreClick(QObject *Sender);
  void sbMoreAllClick(QObject *Sender);
  void cbChannelChange(QObject *Sender);
  void cbPresetChange(QObject *Sender);
  void tbPanChange(QObject *Sender);
  void tbTiltChange(QObject *Sender);
  void tbZoomChange(QObject *Sender);
  void tbFocusChange(QObject *Sender);

  // Timers.
  void tmSendTimer(QObject *Sender);
  void tmDelayTimer(QObject *Sender);
  void tmResendTimer(QObject *Sender);

  // The sender: a request with n repeats, the indicator.
  void tmSendStart(int n);
  void stepIndicator();

  // The operator's actions, whatever the input.
  void press(SpeedButton *control) override;
  void release() override;
  void click(SpeedButton *control) override;
  void stepChannel(int by) override;
  void stepPreset(int by) override;
  void selectChannel(int index) override;
  void callPreset(int index) override;
  void storePreset(int index) override;
  SpeedButton *held() const override;

  const PortLine &line() const { return line_; }

signals:
  // The control held now, by whatever input (null: none); the channel
  // selected, by index.
  void heldChanged(SpeedButton *control);
  void channelChanged(int index);

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool event(QEvent *event) override;

private:
  // The window as the sender asks it.
  int selectedChannel() const override;
  void showIndicator(std::string_view frame) override;
  // The caption and the indicator's colour follow the line's health.
  void showLineHealth(PortLine::State state);
  // After the event loop: the stops still waiting, sent again at the same
  // pace until they reach the line or their rounds are used up.
  void sendWaitingStops();

  // Writes a whole command and starts its request; nothing without a command.
  void sendCommand(std::optional<ptz::CommandField> command, int repeats);
  // Writes a command whose first four characters a filler shares with its
  // group, then starts its request; nothing without a command.
  using Filler = void (sched::SendScheduler::*)();
  void sendWithFiller(Filler filler, std::optional<ptz::CommandField> command, int repeats);
  void switchClicked(SpeedButton *toggle, ptz::Switch which, bool store::ChannelEntry::*flag = nullptr);
  void storeSpeed(int store::ChannelEntry::*speed, const TrackBar *bar);
  // data.ini is written again shortly after a change of what it holds, at
  // most once a second, away from the handlers that send frames.
  void saveStateSoon();
  void saveChangedState();
  bool writeState();
  void moveRelease(Qt::MouseButton Button, Filler writeStop);
  void resendRelease(Qt::MouseButton Button);

  // The held control whose left release has not come yet, its release
  // handler and the channel it started on.
  struct Hold {
    QObject *control = nullptr;
    MouseHandler release = nullptr;
    int channel = -1;
  };
  // The mouse on a held control, or on the window's surface.
  void heldPressed(QObject *control, Qt::MouseButton button, MouseHandler onPress, MouseHandler onRelease);
  void heldReleased(QObject *control, Qt::MouseButton button, MouseHandler onRelease);
  // A left press that holds `control`; an earlier hold ends first. A control
  // held by other input than the mouse shows pressed.
  void startHold(QObject *control, MouseHandler onPress, MouseHandler onRelease, bool showPressed);
  // Runs the release of a hold whose release will not come: the window lost
  // the mouse. True when it did.
  bool releaseHold();
  // Ends a hold at once: its release goes out now, to the camera the hold
  // started on, whatever is selected by then. For a close, a channel or
  // preset change under the hold, and the end of the process.
  void endHoldNow();

  QList<QWidget *> controlsIn(LayoutSet set) const;
  static void setToggleColour(SpeedButton *toggle);
  // The entry of the channel selected in cbChannel; none outside the table.
  store::ChannelEntry *currentChannel();
  void collapseToCaptionBar();
  void buildControls();
  void createScheduler();
  void bindEvents();
  QSize frameExtent() const;
  void keepOnScreen();

  QHash<const QObject *, const ControlRow *> rows_;
  std::array<SpeedButton *, ptz::kDirections.size()> directionButtons_{};
  store::ChannelTable channels_;
  PortLine line_;
  std::unique_ptr<sched::SendScheduler> scheduler_;
  Hold hold_;
  ClientArea *clientArea_ = nullptr;
  bool shownOnce_ = false;
  QTimer stateSaveTimer_;
  QByteArray savedState_; // what data.ini holds, as last read or written
  bool saveFailureSaid_ = false;
  QSize requestedOuterSize_;
  QSize frameAtRequest_;
};
