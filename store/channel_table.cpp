/*
 * Gives bounds-checked access to the fixed entry array, nullptr outside it, and resets only the
 * seven stored fields, leaving the run-only fields as they were.
 */
#include "channel_table.h"

namespace store {

ChannelEntry *ChannelTable::entry(int index) {
  return index >= 0 && index < kChannels ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

const ChannelEntry *ChannelTable::entry(int index) const {
  return index >= 0 && index < kChannels ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

void ChannelTable::clearStoredFields() {
  for (ChannelEntry &e : entries_) {
    e.autoOn = e.irisOn = e.agcOn = false;
    e.panSpeed = e.tiltSpeed = e.zoomSpeed = e.focusSpeed = 0;
  }
}

} // namespace store
