// The speed track bars store their positions into the selected channel's entry.

#include "uZodo.h"

void TfmZodo::tbPanChange(QObject *) {
  if (auto *channel = currentChannel()) channel->panSpeed = tbPan->position();
}

void TfmZodo::tbTiltChange(QObject *) {
  if (auto *channel = currentChannel()) channel->tiltSpeed = tbTilt->position();
}

void TfmZodo::tbZoomChange(QObject *) {
  if (auto *channel = currentChannel()) channel->zoomSpeed = tbZoom->position();
}

void TfmZodo::tbFocusChange(QObject *) {
  if (auto *channel = currentChannel()) channel->focusSpeed = tbFocus->position();
}

store::ChannelEntry *TfmZodo::currentChannel() { return channels_.entry(cbChannel->ItemIndex()); }
