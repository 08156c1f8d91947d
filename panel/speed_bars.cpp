// The speed track bars store their positions into the selected channel's entry.

#include "uZodo.h"

void TfmZodo::tbPanChange(QObject *) { storeSpeed(&store::ChannelEntry::panSpeed, tbPan); }
void TfmZodo::tbTiltChange(QObject *) { storeSpeed(&store::ChannelEntry::tiltSpeed, tbTilt); }
void TfmZodo::tbZoomChange(QObject *) { storeSpeed(&store::ChannelEntry::zoomSpeed, tbZoom); }
void TfmZodo::tbFocusChange(QObject *) { storeSpeed(&store::ChannelEntry::focusSpeed, tbFocus); }

// The bar's position goes through the member pointer into the selected channel's entry, and a save
// is scheduled; without an entry nothing happens.
void TfmZodo::storeSpeed(int store::ChannelEntry::*speed, const TrackBar *bar) {
  if (auto *channel = currentChannel()) {
    channel->*speed = bar->position();
    saveStateSoon();
  }
}

// Null when the list's index has no entry, which storeSpeed checks for.
store::ChannelEntry *TfmZodo::currentChannel() { return channels_.entry(cbChannel->ItemIndex()); }
