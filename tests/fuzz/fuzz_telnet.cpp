// The Telnet receive state machine: however a stream is cut into reads (of
// at most 512 bytes, as the line reads it), the data and the replies are the same; data never holds more bytes than
// came in; escaping data and receiving it gives the data back.

#include "telnet.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
struct Result {
  std::vector<std::uint8_t> data, replies;
};
Result run(const std::uint8_t *in, std::size_t size, std::size_t cut) {
  ptz::telnet::Receiver receiver;
  Result result;
  for (std::size_t at = 0; at < size; at += cut) {
    const std::size_t piece = size - at < cut ? size - at : cut;
    std::uint8_t data[4096];
    ptz::telnet::Bytes replies;
    const std::size_t seen = receiver.feed(in + at, piece, data, sizeof data, replies);
    if (seen > piece) std::abort();
    result.data.insert(result.data.end(), data, data + seen);
    result.replies.insert(result.replies.end(), replies.data, replies.data + replies.size);
  }
  return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::size_t cut = data[0] % 7 + 1;
  const Result whole = run(data + 1, size - 1, 512);
  const Result pieces = run(data + 1, size - 1, cut);
  if (whole.data != pieces.data || whole.replies != pieces.replies) std::abort();

  std::uint8_t escaped[8192];
  std::size_t escapedSize = 0;
  if (ptz::telnet::escape(data + 1, size - 1, escaped, sizeof escaped, escapedSize) != size - 1) std::abort();
  const Result back = run(escaped, escapedSize, 512);
  if (back.data != std::vector<std::uint8_t>(data + 1, data + size)) std::abort();
  return 0;
}
