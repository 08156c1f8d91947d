#pragma once
// Splits a byte stream from the camera line into frames (STX, 16 bytes, ETX)
// and garbage: every byte that is not part of one. A frame split across reads
// is still one frame; nothing is dropped.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ptzmon {

struct Piece {
  enum class Kind { Frame, Garbage } kind;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const Piece &, const Piece &) = default;
};

class FrameSplitter {
public:
  // Bytes as they arrive; complete pieces go to `out` at once.
  void feed(std::span<const std::uint8_t> bytes, const std::function<void(Piece)> &out);
  // The end of the stream: whatever is left is garbage.
  void finish(const std::function<void(Piece)> &out);

private:
  std::vector<std::uint8_t> pending_;
};

} // namespace ptzmon
