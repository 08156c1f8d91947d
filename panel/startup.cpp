// Start-up and shutdown: the settings files, the port, the state file.

#include "uZodo.h"

#include "settings_files.h"
#include "settings_messages.h"
#include "state_file.h"

#include <cstdio>

namespace {
// Settings and state live in the working directory, by bare name.
const QString kWorkingDirectory = QStringLiteral(".");
const QString kTitle = QStringLiteral("Управление поворотным устройством");
const QString kPortError = QStringLiteral("Ошибка инициализации порта");
const QString kSendError = QStringLiteral("Ошибка передачи");

// One line on standard error, when there is something to say.
void warn(const QString &message) {
  if (!message.isEmpty()) std::fprintf(stderr, "domedesk: %s\n", qPrintable(message));
}
} // namespace

void TfmZodo::FormCreate() {
  setOuterSize(kCompactSize);
  const store::PortSetting portSetting = store::readPortSetting(kWorkingDirectory);
  warn(portSettingMessage(portSetting));
  const auto port = static_cast<uint32_t>(portSetting.port);
  const store::ChannelList channels = store::loadChannelNames(kWorkingDirectory);
  warn(channelListMessage(channels));
  cbChannel->replaceEntries(channels.names);
  cbChannel->setItemIndex(0); // not the operator's choice: no channel switch
  connect(&line_, &PortLine::changed, this, &TfmZodo::showLineHealth);
  const bool opened = line_.open(port);
  scheduler_->keepFailedStops(opened); // a line that never opened does not come back
  if (!opened) collapseToCaptionBar();
  loadData();
}

void TfmZodo::FormDestroy() {
  saveData();
  sendWaitingStops();
  line_.close();
}

void TfmZodo::showLineHealth(PortLine::State state) {
  const bool working = state == PortLine::State::Working;
  setWindowTitle(working ? kTitle : state == PortLine::State::SendFailed ? kSendError : kPortError);
  QPalette palette = lbInd->palette();
  palette.setColor(QPalette::WindowText, working ? colours::kNavy : colours::kRed);
  lbInd->setPalette(palette);
}

void TfmZodo::loadData() {
  store::loadStateFile(store::kStateFileName, channels_);
  savedState_ = store::encodeStateFile(channels_);
  warn(presetGapMessage(store::loadPresetNames(kWorkingDirectory, channels_)));
}

void TfmZodo::saveData() { writeState(); }

// The panel goes on without its file; the operator hears of it once, at the
// first save that fails.
bool TfmZodo::writeState() {
  const store::Saved saved = store::saveStateFile(store::kStateFileName, channels_);
  if (!saved && !saveFailureSaid_) {
    warn(QStringLiteral("%1 cannot be saved: %2").arg(QLatin1String(store::kStateFileName), saved.why));
    saveFailureSaid_ = true;
  }
  return bool(saved);
}

// So that a crash, a kill or a power cut loses at most the last second.
void TfmZodo::saveStateSoon() {
  if (!stateSaveTimer_.isActive()) stateSaveTimer_.start();
}

void TfmZodo::saveChangedState() {
  QByteArray state = store::encodeStateFile(channels_);
  if (state != savedState_ && writeState()) savedState_ = std::move(state);
}

void TfmZodo::finishWithoutDisplay() {
  line_.disconnect(this); // nothing is asked of the display now, the caption included
  endHoldNow();
  FormDestroy();
}

// Only the caption bar is to show. X maps no window of height 0, so the
// client area keeps the one line of pixels it must have.
void TfmZodo::collapseToCaptionBar() {
  requestedOuterSize_ = QSize(); // no outer size to restore once the frame is known
  resize(width(), kCollapsedClientHeight);
}

// Before the window first becomes visible: the selected channel's settings
// onto the controls.
void TfmZodo::FormShow() { cbChannelChange(nullptr); }
