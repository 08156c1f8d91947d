#pragma once
// The Telnet side of an RFC 2217 line: the bytes a client sends to set up the
// COM-PORT option and escape its data, and a receive state machine that
// separates the server's data from its commands. No allocation.

#include "line_settings.h"

#include <cstddef>
#include <cstdint>

namespace ptz::telnet {

inline constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
inline constexpr std::uint8_t kBinary = 0, kSuppressGoAhead = 3, kComPortOption = 44;
// COM-PORT commands a client sends; the server answers each with code + 100
// and the value it set.
inline constexpr std::uint8_t kSetBaudRate = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4, kSetControl = 5;
inline constexpr std::uint8_t kServerOffset = 100;
inline constexpr std::uint8_t kParityNone = 1, kOneStopBit = 1, kNoFlowControl = 1, kDtrOn = 8, kDtrOff = 9;

// One setting of the line as the client asks for it: its command, its value
// and how many bytes the value takes (network order).
struct LineSetting {
  std::uint8_t code;
  std::uint32_t value;
  std::uint8_t size;
  const char *name;
};
inline constexpr LineSetting kLineSettings[] = {
    {kSetBaudRate, kBaudRate, 4, "baud rate"},        {kSetDataSize, kDataBits, 1, "data size"},
    {kSetParity, kParityNone, 1, "parity"},           {kSetStopSize, kOneStopBit, 1, "stop size"},
    {kSetControl, kNoFlowControl, 1, "flow control"},
};

// The most reply bytes that `received` bytes can call for: every reply is
// three bytes and answers a three-byte request, and the first request in a
// read may have only its last byte there (the rest came with the read before).
constexpr std::size_t maxRepliesTo(std::size_t received) { return 3 * ((received + 2) / 3); }

// Bytes to send, in a fixed buffer with room for the replies to one read.
// A byte that does not fit is counted in `lost`, never written.
struct Bytes {
  std::uint8_t data[maxRepliesTo(kReadSize)];
  std::size_t size = 0;
  std::size_t lost = 0;
  void add(std::uint8_t byte) {
    if (size < sizeof data)
      data[size++] = byte;
    else
      ++lost;
  }
};

// WILL COM-PORT-OPTION and the line settings of kLineSettings.
Bytes lineSetup();
// SET-CONTROL with DTR on or off.
Bytes dtr(bool on);
// Copies `in` into `out` with every 0xFF doubled; returns how many bytes of
// `in` fitted (out must hold at least 2 bytes).
std::size_t escape(const std::uint8_t *in, std::size_t inSize, std::uint8_t *out, std::size_t outCapacity,
                   std::size_t &outSize);

class Receiver {
public:
  // Takes received bytes. Data bytes go to `data` (as many as `capacity`
  // allows; the rest are only counted); the refusals a client owes for
  // options it does not support go to `replies`, which hold all of them for
  // up to kReadSize bytes in. Returns the data bytes seen.
  std::size_t feed(const std::uint8_t *in, std::size_t size, std::uint8_t *data, std::size_t capacity, Bytes &replies);

  bool comPortAccepted() const { return accepted_; }
  bool comPortRefused() const { return refused_; }
  // Whether the server acknowledged COM-PORT command `code` (1 to 12), and
  // the value it gave.
  bool acknowledged(std::uint8_t code) const { return code < kCodes && (acks_ >> code & 1U) != 0; }
  std::uint32_t acknowledgedValue(std::uint8_t code) const { return code < kCodes ? values_[code] : 0; }
  // The first setting of kLineSettings that the server acknowledged with
  // another value than the one asked for; none while all agree.
  const LineSetting *settingRefused() const;
  // Whether the server took the option and acknowledged every line setting
  // with the value asked for.
  bool lineSetUp() const;
  // Whether the server is in the middle of a command or a subnegotiation.
  bool inCommand() const { return state_ != State::Data; }

private:
  static constexpr std::uint8_t kCodes = 13;
  enum class State : std::uint8_t { Data, Iac, Verb, Sub, SubIac };
  void command(std::uint8_t verb, std::uint8_t option, Bytes &replies);
  void subnegotiation();

  State state_ = State::Data;
  std::uint8_t verb_ = 0;
  std::uint8_t sub_[8] = {};
  std::size_t subSize_ = 0;
  bool accepted_ = false;
  bool refused_ = false;
  std::uint32_t acks_ = 0;
  std::uint32_t values_[kCodes] = {};
  std::uint32_t agreed_ = 0; // options agreed to, a bit per option and direction
};

} // namespace ptz::telnet
