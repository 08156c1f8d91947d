// What each button puts on the line: held commands with their releases,
// switches and single commands.

#include "uZodo.h"

namespace {
// The button's number comes from its dynamic "Tag" property; a null sender, as when a handler is
// called directly, gives 0.
int tagOf(const QObject *sender) { return sender ? sender->property("Tag").toInt() : 0; }
const QString kBwCaption = QStringLiteral("BW");
const QString kColourCaption = QStringLiteral("Color");
} // namespace

void TfmZodo::sendCommand(std::optional<ptz::CommandField> command, int repeats) {
  // A command that could not be built is an empty optional: nothing is written and the send timer
  // is not started.
  if (!command) return;
  // The frame is written first; only then is the timer started with the number of repeats.
  scheduler_->writeCommand(*command);
  tmSendStart(repeats);
}

// The filler is a SendScheduler member function, called through a pointer.
void TfmZodo::sendWithFiller(Filler filler, std::optional<ptz::CommandField> command, int repeats) {
  if (!command) return;
  (scheduler_.get()->*filler)(); // the first four characters, shared with the filler's group
  // Only the fifth character comes from the command itself.
  scheduler_->writeLast(command->chars[4]);
  tmSendStart(repeats);
}

// --- held commands -------------------------------------------------------------

void TfmZodo::sbPtzMouseDown(QObject *Sender, Qt::MouseButton Button) {
  // Only the left button starts a held command; other buttons are ignored.
  if (Button != Qt::LeftButton) return;
  if (sbAuto->isDown()) { // a move ends the camera's auto mode
    sbAuto->setDown(false);
    // sbAutoClick stores the switch as off in the channel and sends it, before the move below is
    // written.
    sbAutoClick(nullptr);
  }
  // The move takes its speeds from the pan and tilt sliders as they stand at the press.
  sendCommand(ptz::moveCommand(tagOf(Sender), tbPan->position(), tbTilt->position()), sched::kHeldRepeats);
}

void TfmZodo::sbZoomMouseDown(QObject *Sender, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  sendCommand(ptz::zoomCommand(tagOf(Sender), tbZoom->position()), sched::kHeldRepeats);
}

void TfmZodo::sbFocusMouseDown(QObject *Sender, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  sendCommand(ptz::focusCommand(tagOf(Sender), tbFocus->position()), sched::kHeldRepeats);
}

void TfmZodo::sbAutoPanSpeedMouseDown(QObject *Sender, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::autoPanSpeedCommand(tagOf(Sender)), sched::kHeldRepeats);
}

void TfmZodo::sbLLPhaseMouseDown(QObject *Sender, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  sendWithFiller(&sched::SendScheduler::CommandLL, ptz::llPhaseCommand(tagOf(Sender)), sched::kHeldRepeats);
}

void TfmZodo::moveRelease(Qt::MouseButton Button, Filler writeStop) {
  // When endHold reports false, no hold is running (for example, one already ended by a channel
  // change), so the release writes and starts nothing.
  if (Button != Qt::LeftButton || !scheduler_->endHold()) return;
  (scheduler_.get()->*writeStop)();
  tmSendStart(0);
}

void TfmZodo::resendRelease(Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || !scheduler_->endHold()) return;
  tmSendStart(0); // the frame of the press once more
}

void TfmZodo::sbPtzMouseUp(QObject *, Qt::MouseButton Button) {
  moveRelease(Button, &sched::SendScheduler::CommandPTStop);
}
void TfmZodo::sbZoomMouseUp(QObject *, Qt::MouseButton Button) {
  moveRelease(Button, &sched::SendScheduler::CommandZoomStop);
}
void TfmZodo::sbFocusMouseUp(QObject *, Qt::MouseButton Button) {
  moveRelease(Button, &sched::SendScheduler::CommandFocusStop);
}
void TfmZodo::sbAutoPanSpeedMouseUp(QObject *, Qt::MouseButton Button) { resendRelease(Button); }
void TfmZodo::sbLLPhaseMouseUp(QObject *, Qt::MouseButton Button) { resendRelease(Button); }

// --- switches ----------------------------------------------------------------

void TfmZodo::switchClicked(SpeedButton *toggle, ptz::Switch which, bool store::ChannelEntry::*flag) {
  // The button's down state is read after the click has already toggled it, so it is the state to
  // send.
  const bool down = toggle->isDown();
  // A null flag marks a switch that is not kept per channel: it is sent but neither stored nor
  // saved.
  if (auto *channel = currentChannel(); channel && flag) {
    channel->*flag = down;
    // The changed channel state is saved later through saveStateSoon.
    saveStateSoon();
  }
  setToggleColour(toggle);
  // A switch command is sent once, with no repeats.
  sendCommand(ptz::switchCommand(which, down), 0);
}

void TfmZodo::sbAutoClick(QObject *) { switchClicked(sbAuto, ptz::Switch::Auto, &store::ChannelEntry::autoOn); }
void TfmZodo::sbIrisClick(QObject *) { switchClicked(sbIris, ptz::Switch::Iris, &store::ChannelEntry::irisOn); }
void TfmZodo::sbAGCClick(QObject *) { switchClicked(sbAGC, ptz::Switch::Agc, &store::ChannelEntry::agcOn); }
void TfmZodo::sbEndLessClick(QObject *) { switchClicked(sbEndLess, ptz::Switch::EndLess); }
void TfmZodo::sbDigitalFlipClick(QObject *) { switchClicked(sbDigitalFlip, ptz::Switch::DigitalFlip); }
void TfmZodo::sbProportionalClick(QObject *) { switchClicked(sbProportional, ptz::Switch::Proportional); }
void TfmZodo::sbSuperDIIClick(QObject *) { switchClicked(sbSuperDII, ptz::Switch::SuperDii); }
void TfmZodo::sbCameraIDClick(QObject *) { switchClicked(sbCameraID, ptz::Switch::CameraId); }
void TfmZodo::sbELZoomClick(QObject *) { switchClicked(sbELZoom, ptz::Switch::ElZoom); }
void TfmZodo::sbCleaningClick(QObject *) { switchClicked(sbCleaning, ptz::Switch::Cleaning); }

void TfmZodo::sbBWClick(QObject *) {
  switchClicked(sbBW, ptz::Switch::Bw, &store::ChannelEntry::bwOn);
  // The caption shows the state the button stands for: "BW" when down, "Color" when up.
  sbBW->setCaption(sbBW->isDown() ? kBwCaption : kColourCaption);
}

// Up, BW Auto puts the channel's own BW state back on the camera.
void TfmZodo::sbBWAutoClick(QObject *) {
  if (sbBWAuto->isDown()) {
    // Down, the BW Auto switch itself is sent, with no per-channel flag.
    switchClicked(sbBWAuto, ptz::Switch::BwAuto);
    return;
  }
  // Up, sbBW takes the channel's stored BW state, and its click handler sends that state and
  // stores it again.
  if (const auto *channel = currentChannel()) sbBW->setDown(channel->bwOn);
  sbBWClick(nullptr);
  // switchClicked is not run for sbBWAuto on this path, so its colour is set here.
  setToggleColour(sbBWAuto);
}

// --- single commands -----------------------------------------------------------

void TfmZodo::sbPresetCallClick(QObject *) { sendCommand(ptz::presetCallCommand(cbPreset->ItemIndex()), 0); }
// The preset number is the selected entry of the preset box.
void TfmZodo::sbPresetStoreClick(QObject *) { sendCommand(ptz::presetStoreCommand(cbPreset->ItemIndex()), 0); }

void TfmZodo::sbAutoPanSpeedStartClick(QObject *) {
  // Auto-pan commands share their first four characters with the CommandAutoPan group, and each is
  // sent once.
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoPanStartPoint), 0);
}
void TfmZodo::AutoPanSpeedStopClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoPanStopPoint), 0);
}
void TfmZodo::sbAutoPanModeOffClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoModeOff), 0);
}
void TfmZodo::sbAutoPanSeqOnClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoSeqOn), 0);
}
void TfmZodo::sbAutoPanSortOnClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoSortOn), 0);
}
void TfmZodo::sbAutoPanSweepClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAutoPan, ptz::functionCode(ptz::Function::AutoPanSweepInvert), 0);
}
void TfmZodo::sbPatrolPlayClick(QObject *) {
  // Patrol commands use the CommandPatrol group's first four characters.
  sendWithFiller(&sched::SendScheduler::CommandPatrol, ptz::functionCode(ptz::Function::PatrolPlay), 0);
}
void TfmZodo::sbPatrolStopClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandPatrol, ptz::functionCode(ptz::Function::PatrolStop), 0);
}
void TfmZodo::sbPatrolLearnClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandPatrol, ptz::functionCode(ptz::Function::PatrolLearn), 0);
}
void TfmZodo::sbAFStartClick(QObject *) {
  // Autofocus commands use the CommandAF group's first four characters.
  sendWithFiller(&sched::SendScheduler::CommandAF, ptz::functionCode(ptz::Function::AfStart), 0);
}
void TfmZodo::sbAFStopOnClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAF, ptz::functionCode(ptz::Function::AfStopOn), 0);
}
void TfmZodo::sbAFStopOffClick(QObject *) {
  sendWithFiller(&sched::SendScheduler::CommandAF, ptz::functionCode(ptz::Function::AfStopOff), 0);
}
// Without a filler, the function code is written as a whole command.
void TfmZodo::sb180degClick(QObject *) { sendCommand(ptz::functionCode(ptz::Function::Turn180), 0); }
void TfmZodo::sb1Click(QObject *) { sendCommand(ptz::functionCode(ptz::Function::Button1), 0); }
void TfmZodo::sb2Click(QObject *) { sendCommand(ptz::functionCode(ptz::Function::Button2), 0); }
void TfmZodo::sb3Click(QObject *) { sendCommand(ptz::functionCode(ptz::Function::Button3), 0); }
void TfmZodo::sbRefreshClick(QObject *) { sendCommand(ptz::functionCode(ptz::Function::Refresh), 0); }
void TfmZodo::sbHomePositionClick(QObject *) { sendCommand(ptz::functionCode(ptz::Function::HomePosition), 0); }
