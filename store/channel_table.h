#pragma once
// The channel state table: one entry per camera channel, 0 to 63. Every access
// takes a channel index; an index outside the table reaches nothing.

#include "frame.h"

#include <QStringList>

#include <array>

namespace store {

inline constexpr int kChannels = ptz::kChannelCount; // one per camera address

struct ChannelEntry {
  // Stored in data.ini.
  bool autoOn = false;
  bool irisOn = false;
  bool agcOn = false;
  int panSpeed = 0;   // 0 to 15
  int tiltSpeed = 0;  // 0 to 15
  int zoomSpeed = 0;  // 0 to 3
  int focusSpeed = 0; // 0 to 3
  // Held for the run only.
  bool bwOn = false;
  int presetIndex = 0; // position in presetNames, -1 when none is chosen
  QStringList presetNames;
};

class ChannelTable {
public:
  // The entry of channel `index`, or nullptr outside 0 to 63.
  ChannelEntry *entry(int index);
  const ChannelEntry *entry(int index) const;

  // Sets the seven stored fields of every entry to zero.
  void clearStoredFields();

private:
  std::array<ChannelEntry, kChannels> entries_{};
};

} // namespace store
