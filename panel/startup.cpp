// Start-up and shutdown: the settings files, the port, the state file.

#include "uZodo.h"

#include "port_diagnosis.h"
#include "ptzport.h"
#include "settings_files.h"
#include "state_file.h"

#include <cstdio>

namespace {
// Settings and state live in the working directory, by bare name.
const QString kWorkingDirectory = QStringLiteral(".");
const QString kPortError = QStringLiteral("Ошибка инициализации порта");
} // namespace

void TfmZodo::FormCreate() {
  setOuterSize(kCompactSize);
  const int port = store::readPortSetting(kWorkingDirectory);
  cbChannel->replaceEntries(store::loadChannelNames(kWorkingDirectory));
  cbChannel->setItemIndex(0); // not the operator's choice: no channel switch
  if (ptzportOpen(static_cast<uint32_t>(port)) != 0) {
    setWindowTitle(kPortError);
    collapseToCaptionBar();
    std::fprintf(stderr, "domedesk: %s\n", ptz::describeOpenFailure(static_cast<uint32_t>(port)).c_str());
  }
  loadData();
}

void TfmZodo::FormDestroy() {
  saveData();
  ptzportClose();
}

void TfmZodo::loadData() {
  store::loadStateFile(store::kStateFileName, channels_);
  savedState_ = store::encodeStateFile(channels_);
  store::loadPresetNames(kWorkingDirectory, channels_);
}

void TfmZodo::saveData() { store::saveStateFile(store::kStateFileName, channels_); }

// So that a crash, a kill or a power cut loses at most the last second.
void TfmZodo::saveStateSoon() {
  if (!stateSaveTimer_.isActive()) stateSaveTimer_.start();
}

void TfmZodo::saveChangedState() {
  QByteArray state = store::encodeStateFile(channels_);
  if (state != savedState_ && store::saveStateFile(store::kStateFileName, channels_)) savedState_ = std::move(state);
}

void TfmZodo::finishWithoutDisplay() {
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
