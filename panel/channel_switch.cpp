// Following the selected channel: its switches, speeds and preset names onto
// the controls; the chosen preset into its entry.

#include "uZodo.h"

// A hold ends first, on its own camera. A channel index outside the table
// (typed text that names no channel) changes nothing else: the controls keep
// the last valid channel.
void TfmZodo::cbChannelChange(QObject *) {
  endHoldNow(); // on the camera it started on
  const store::ChannelEntry *channel = currentChannel();
  if (!channel) return;
  // Each click handler writes the one pending frame: only the last, AGC, goes out.
  sbAuto->setDown(channel->autoOn);
  sbAutoClick(nullptr);
  sbIris->setDown(channel->irisOn);
  sbIrisClick(nullptr);
  sbAGC->setDown(channel->agcOn);
  sbAGCClick(nullptr);
  tbPan->setPosition(channel->panSpeed);
  tbTilt->setPosition(channel->tiltSpeed);
  tbZoom->setPosition(channel->zoomSpeed);
  tbFocus->setPosition(channel->focusSpeed);
  cbPreset->setItemIndex(channel->presetIndex);
  cbPreset->replaceEntries(channel->presetNames);
  cbPreset->setItemIndex(channel->presetIndex);
  cbPresetChange(nullptr);
  emit channelChanged(cbChannel->ItemIndex());
}

void TfmZodo::cbPresetChange(QObject *) {
  endHoldNow(); // on the camera it started on
  const int index = cbPreset->ItemIndex();
  if (auto *channel = currentChannel()) channel->presetIndex = index;
  // Only when it differs, so that a completion keeps its selected tail.
  if (const QString chosen = cbPreset->entryText(index); cbPreset->text() != chosen) cbPreset->setText(chosen);
}
