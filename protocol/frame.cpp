/*
 * Fills and reads the one 18-byte frame: a 12-byte header with two address slots, the five-byte
 * command field at offset 12, and ETX last. The header and the command field are written
 * separately, so an action's command survives the later writeHeader, and hasCommand looks only at
 * bytes 12 to 16.
 */
#include "frame.h"

#include <algorithm>

namespace ptz {
namespace {
// The two zeros at offsets 3 and 4 are the address slots that writeHeader fills.
constexpr std::array<std::uint8_t, kCommandOffset> kHeaderTemplate = {kStx, 'A', 'D', 0,   0,   ';',
                                                                      'G',  'C', '7', ':', '9', '0'};
constexpr std::size_t kAddressOffset = 3;

CommandField commandOf(const Frame &frame) {
  CommandField field;
  std::copy_n(frame.begin() + kCommandOffset, field.chars.size(), field.chars.begin());
  return field;
}

} // namespace

std::optional<std::array<char, 2>> cameraAddress(int channelIndex) {
  if (channelIndex < 0 || channelIndex >= kChannelCount) return std::nullopt;
  // Channel 7 gives '0','7'; channel 63 gives '6','3'.
  return std::array<char, 2>{static_cast<char>('0' + channelIndex / 10), static_cast<char>('0' + channelIndex % 10)};
}

bool isStop(const Frame &frame) {
  const CommandField field = commandOf(frame);
  return field == kPanTiltStop || field == kZoomStop || field == kFocusStop;
}

bool sameCamera(const Frame &a, const Frame &b) {
  return std::equal(a.begin() + kAddressOffset, a.begin() + kAddressOffset + 2, b.begin() + kAddressOffset);
}

bool PendingFrame::writeHeader(int channelIndex) {
  const auto address = cameraAddress(channelIndex);
  if (!address) return false;
  std::copy(kHeaderTemplate.begin(), kHeaderTemplate.end(), bytes_.begin());
  bytes_[kAddressOffset] = static_cast<std::uint8_t>((*address)[0]);
  bytes_[kAddressOffset + 1] = static_cast<std::uint8_t>((*address)[1]);
  bytes_[kFrameSize - 1] = kEtx;
  length_ = static_cast<std::int32_t>(kFrameSize);
  return true;
}

void PendingFrame::writeCommand(CommandField field) {
  std::copy(field.chars.begin(), field.chars.end(), bytes_.begin() + kCommandOffset);
}

void PendingFrame::writePrefix(CommandPrefix prefix) {
  std::copy(prefix.chars.begin(), prefix.chars.end(), bytes_.begin() + kCommandOffset);
}

void PendingFrame::writeLast(char last) { bytes_[kCommandOffset + 4] = static_cast<std::uint8_t>(last); }

CommandField PendingFrame::command() const { return commandOf(bytes_); }

bool PendingFrame::hasCommand() const {
  // end() - 1 leaves out the ETX byte, which writeHeader sets nonzero.
  return std::any_of(bytes_.begin() + kCommandOffset, bytes_.end() - 1, [](std::uint8_t b) { return b != 0; });
}

} // namespace ptz
