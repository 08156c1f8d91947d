#pragma once
// Reading frames back: which camera a frame addresses and what its command
// means, in words. Built on the same tables as the builders in commands.h.

#include "command_field.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ptz {

struct FrameFields {
  int camera; // 0 to 99, from the two address digits
  CommandField command;
};

// The address and command of a well-formed frame: 18 bytes, STX, the fixed
// header text with two decimal digits, five command bytes, ETX.
std::optional<FrameFields> parseFrame(std::span<const std::uint8_t> bytes);

// "move up-left pan 5 tilt 5", "preset call 16", "AGC on", "unknown 3005E".
std::string describeCommand(CommandField command);

// "cam 05 move up-left pan 5 tilt 5", or "malformed frame: 02 41 ..." with
// every byte in hex.
std::string describeFrame(std::span<const std::uint8_t> bytes);

// The command characters as text; a byte that is not printable ASCII as \xNN.
std::string printable(CommandField command);

// Bytes as "02 41 44 ...".
std::string hexBytes(std::span<const std::uint8_t> bytes);

} // namespace ptz
