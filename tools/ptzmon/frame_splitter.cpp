#include "frame_splitter.h"

#include "frame.h"

#include <utility>

namespace ptzmon {

void FrameSplitter::feed(std::span<const std::uint8_t> bytes, const std::function<void(Piece)> &out) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  std::vector<std::uint8_t> garbage;
  std::size_t at = 0;
  while (at < pending_.size()) {
    if (pending_[at] != ptz::kStx) { // cannot start a frame
      garbage.push_back(pending_[at++]);
      continue;
    }
    if (pending_.size() - at < ptz::kFrameSize) break; // the rest of a frame is still to come
    if (pending_[at + ptz::kFrameSize - 1] == ptz::kEtx) {
      if (!garbage.empty()) out({Piece::Kind::Garbage, std::exchange(garbage, {})});
      out({Piece::Kind::Frame,
           {pending_.begin() + static_cast<std::ptrdiff_t>(at),
            pending_.begin() + static_cast<std::ptrdiff_t>(at + ptz::kFrameSize)}});
      at += ptz::kFrameSize;
    } else {
      garbage.push_back(pending_[at++]); // a start byte without its end: look for the next one
    }
  }
  if (!garbage.empty()) out({Piece::Kind::Garbage, std::move(garbage)});
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FrameSplitter::finish(const std::function<void(Piece)> &out) {
  if (!pending_.empty()) out({Piece::Kind::Garbage, std::exchange(pending_, {})});
}

} // namespace ptzmon
