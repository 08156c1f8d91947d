/*
 * Builds the outgoing Telnet bytes of an RFC 2217 line and parses the incoming ones. lineSetup
 * offers the COM-PORT option and then sends one subnegotiation for each line setting. dtr sends a
 * single SET-CONTROL, and escape doubles IAC in data. Receiver::feed is a byte state machine whose
 * state persists between calls, so a command split across reads is still parsed. It passes data
 * through, queues answers to option requests into replies and records each acknowledgement from
 * the server. settingRefused and lineSetUp read those acknowledgements.
 */
#include "telnet.h"

#include <initializer_list>

namespace ptz::telnet {
namespace {

void subnegotiation(Bytes &out, std::uint8_t command, const std::uint8_t *value, std::size_t size) {
  for (std::uint8_t b : {kIac, kSb, kComPortOption, command}) out.add(b);
  for (std::size_t i = 0; i < size; ++i) {
    out.add(value[i]);
    // An IAC inside a value is doubled so that it is not taken as the end of the subnegotiation.
    if (value[i] == kIac) out.add(kIac);
  }
  out.add(kIac);
  out.add(kSe);
}

void subnegotiation(Bytes &out, const LineSetting &setting) {
  std::uint8_t value[4] = {};
  for (std::size_t i = 0; i < setting.size; ++i)
    value[i] = static_cast<std::uint8_t>(setting.value >> (8 * (setting.size - 1 - i)));
  subnegotiation(out, setting.code, value, setting.size);
}

} // namespace

Bytes lineSetup() {
  Bytes out;
  for (std::uint8_t b : {kIac, kWill, kComPortOption}) out.add(b);
  for (const LineSetting &setting : kLineSettings) subnegotiation(out, setting);
  return out;
}

Bytes dtr(bool on) {
  Bytes out;
  subnegotiation(out, {kSetControl, on ? kDtrOn : kDtrOff, 1, "DTR"});
  return out;
}

std::size_t escape(const std::uint8_t *in, std::size_t inSize, std::uint8_t *out, std::size_t outCapacity,
                   std::size_t &outSize) {
  std::size_t taken = 0;
  outSize = 0;
  for (; taken < inSize; ++taken) {
    const std::size_t needed = in[taken] == kIac ? 2 : 1;
    // Stops before any byte whose escaped form would not fit. With capacity 3 and input {1, IAC,
    // 2}, it writes 1, IAC, IAC and returns 2, so the caller sends the rest later.
    if (outSize + needed > outCapacity) break;
    out[outSize++] = in[taken];
    if (needed == 2) out[outSize++] = kIac;
  }
  return taken;
}

const LineSetting *Receiver::settingRefused() const {
  for (const LineSetting &setting : kLineSettings)
    if (acknowledged(setting.code) && acknowledgedValue(setting.code) != setting.value) return &setting;
  return nullptr;
}

bool Receiver::lineSetUp() const {
  for (const LineSetting &setting : kLineSettings)
    if (!acknowledged(setting.code)) return false;
  // Requires that every setting was acknowledged, that the server sent DO for the option and that
  // no value differs.
  return accepted_ && settingRefused() == nullptr;
}

std::size_t Receiver::feed(const std::uint8_t *in, std::size_t size, std::uint8_t *data, std::size_t capacity,
                           Bytes &replies) {
  std::size_t seen = 0;
  const auto keep = [&](std::uint8_t byte) {
    // Bytes beyond capacity, or all bytes when data is null, are dropped but still counted. As a
    // result, the returned count can exceed capacity.
    if (seen < capacity && data != nullptr) data[seen] = byte;
    ++seen;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = in[i];
    switch (state_) {
    case State::Data:
      if (b == kIac)
        state_ = State::Iac;
      else
        keep(b);
      break;
    case State::Iac:
      if (b == kIac) {
        keep(b);
        state_ = State::Data;
      } else if (b >= kWill && b <= kDont) {
        verb_ = b;
        state_ = State::Verb;
      } else if (b == kSb) {
        subSize_ = 0;
        state_ = State::Sub;
      } else {
        state_ = State::Data; // a command without an option: nothing to do
      }
      break;
    case State::Verb:
      command(verb_, b, replies);
      state_ = State::Data;
      break;
    case State::Sub:
      if (b == kIac)
        state_ = State::SubIac;
      else if (subSize_ < sizeof sub_)
        sub_[subSize_++] = b;
      break;
    case State::SubIac:
      if (b == kSe) {
        subnegotiation();
        state_ = State::Data;
      } else {
        // IAC IAC stores one IAC. Any other byte after IAC is dropped, and parsing stays in the
        // subnegotiation.
        if (b == kIac && subSize_ < sizeof sub_) sub_[subSize_++] = b;
        state_ = State::Sub;
      }
      break;
    }
  }
  return seen;
}

void Receiver::command(std::uint8_t verb, std::uint8_t option, Bytes &replies) {
  if (option == kComPortOption && (verb == kDo || verb == kDont)) {
    // The server's DO or DONT for the COM-PORT option sets whether the line was accepted or
    // refused.
    accepted_ = verb == kDo;
    refused_ = verb == kDont;
    return;
  }
  if (verb != kWill && verb != kDo) return; // a refusal is never answered
  // Binary transmission (no CR or NUL rewriting) and no go-ahead are agreed
  // to, once each way; every other option is refused.
  if (option == kBinary || option == kSuppressGoAhead) {
    // Each option gets one bit per direction: for option 3, WILL uses bit 6 and DO uses bit 7.
    const std::uint32_t bit = 1U << (option * 2 + (verb == kWill ? 0 : 1));
    // Answering each request only once keeps the two sides from replying to each other without
    // end.
    if (agreed_ & bit) return;
    agreed_ |= bit;
    replies.add(kIac);
    replies.add(verb == kWill ? kDo : kWill);
  } else {
    replies.add(kIac);
    replies.add(verb == kWill ? kDont : kWont);
  }
  replies.add(option);
}

// SB COM-PORT-OPTION, the server's code (command + 100), the value in
// network order.
void Receiver::subnegotiation() {
  // Server codes arrive as the command plus kServerOffset; anything at or below the offset is
  // ignored.
  if (subSize_ < 2 || sub_[0] != kComPortOption || sub_[1] <= kServerOffset) return;
  const unsigned code = sub_[1] - kServerOffset;
  if (code >= kCodes) return;
  std::uint32_t value = 0;
  // At most four value bytes are read, most significant first; any further bytes are ignored.
  for (std::size_t i = 2; i < subSize_ && i < 6; ++i) value = value << 8 | sub_[i];
  // A later acknowledgement of the same code overwrites the stored value.
  acks_ |= 1U << code;
  values_[code] = value;
}

} // namespace ptz::telnet
