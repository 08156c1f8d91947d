// The Telnet receive state machine, fed as a line reads a stream: in reads of
// at most kReadSize bytes, the first of a length the input chooses, so that
// a read can begin anywhere, inside a request too. However the stream is cut,
// the data and the replies are those of a byte-by-byte feed, no reply byte is
// ever lost for want of room, and data never holds more bytes than came in;
// escaping data and receiving it gives the data back.
//
// Input: two bytes that choose the length of the first read, one that says
// how many times the rest is repeated to make the stream (a flood of requests
// is a short input), then the rest.

#include "telnet.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
struct Result {
  std::vector<std::uint8_t> data, replies;
};

Result run(const std::uint8_t *in, std::size_t size, std::size_t firstRead, std::size_t read) {
  ptz::telnet::Receiver receiver;
  Result result;
  std::uint8_t data[ptz::kReadSize];
  ptz::telnet::Bytes replies;
  for (std::size_t at = 0, cut = firstRead; at < size; at += cut, cut = read) {
    const std::size_t piece = size - at < cut ? size - at : cut;
    replies.size = 0;
    const std::size_t seen = receiver.feed(in + at, piece, data, sizeof data, replies);
    if (seen > piece || replies.lost != 0) std::abort();
    result.data.insert(result.data.end(), data, data + seen);
    result.replies.insert(result.replies.end(), replies.data, replies.data + replies.size);
  }
  return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  constexpr std::size_t kLongest = 4 * ptz::kReadSize;
  if (size < 4 || size > 3 + kLongest) return 0;
  const std::size_t firstRead = 1 + (static_cast<std::size_t>(data[0]) << 8 | data[1]) % ptz::kReadSize;
  std::vector<std::uint8_t> stream;
  for (unsigned copy = 0; copy <= data[2] && stream.size() + size - 3 <= kLongest; ++copy)
    stream.insert(stream.end(), data + 3, data + size);
  const Result reads = run(stream.data(), stream.size(), firstRead, ptz::kReadSize);
  const Result bytes = run(stream.data(), stream.size(), 1, 1);
  if (reads.data != bytes.data || reads.replies != bytes.replies) std::abort();

  std::uint8_t escaped[2 * kLongest];
  std::size_t escapedSize = 0;
  if (ptz::telnet::escape(stream.data(), stream.size(), escaped, sizeof escaped, escapedSize) != stream.size())
    std::abort();
  const Result back = run(escaped, escapedSize, ptz::kReadSize, ptz::kReadSize);
  if (back.data != stream) std::abort();
  return 0;
}
