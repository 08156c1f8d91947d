#pragma once
// The command frame: STX, "AD", the two-digit camera address, ";GC7:90", the
// five-character command field, ETX. 18 bytes, no checksum, no line end.

#include "command_field.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ptz {

inline constexpr std::size_t kFrameSize = 18;
inline constexpr std::size_t kCommandOffset = 12;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr int kChannelCount = 64;

// Ends of the three held movements.
inline constexpr CommandField kPanTiltStop = "28100";
inline constexpr CommandField kZoomStop = "28000";
inline constexpr CommandField kFocusStop = "34008";

// "00" to "63" for channel index 0 to 63; no address outside that range.
std::optional<std::array<char, 2>> cameraAddress(int channelIndex);

// A whole frame, as it went out.
using Frame = std::array<std::uint8_t, kFrameSize>;
// Whether a frame carries one of the three stops.
bool isStop(const Frame &frame);
// Whether two frames address the same camera.
bool sameCamera(const Frame &a, const Frame &b);

// The program's one frame. Actions write the command field; the scheduler
// writes the header just before the first send of each request.
class PendingFrame {
public:
  // Writes bytes 0 to 11 and 17 for the channel and sets the length to 18.
  // A channel without a camera address writes nothing and returns false.
  bool writeHeader(int channelIndex);

  void writeCommand(CommandField field);
  void writePrefix(CommandPrefix prefix); // characters 1 to 4 of the field
  void writeLast(char last);              // character 5 of the field

  CommandField command() const;
  // False until the first command is written: the field is still all zero.
  bool hasCommand() const;

  const Frame &bytes() const { return bytes_; }
  const std::uint8_t *data() const { return bytes_.data(); }
  std::int32_t length() const { return length_; }

private:
  Frame bytes_{};
  std::int32_t length_ = 0;
};

} // namespace ptz
