// ptzmon's splitter and decoder over any byte stream, read in two pieces: no
// byte is lost or invented, every frame is STX, 16 bytes, ETX, and every piece
// prints.

#include "frame_splitter.h"
#include "report.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t cut = data[0] % size;
  ptzmon::FrameSplitter splitter;
  ptzmon::Report report(data[0] & 1);
  std::vector<std::uint8_t> seen;
  const auto out = [&](const ptzmon::Piece &piece) {
    if (piece.kind == ptzmon::Piece::Kind::Frame &&
        (piece.bytes.size() != 18 || piece.bytes.front() != 0x02 || piece.bytes.back() != 0x03))
      std::abort();
    seen.insert(seen.end(), piece.bytes.begin(), piece.bytes.end());
    (void)report.line(piece, 1.0).size();
  };
  splitter.feed({data, cut}, out);
  splitter.feed({data + cut, size - cut}, out);
  splitter.finish(out);
  if (seen != std::vector<std::uint8_t>(data, data + size)) std::abort();
  (void)report.summary().size();
  return 0;
}
