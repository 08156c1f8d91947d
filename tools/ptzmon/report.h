#pragma once
// What the monitor prints: one line per frame or run of garbage, as text or
// as one JSON object per line, and the summary at the end.

#include "frame_splitter.h"

#include <map>
#include <string>

namespace ptzmon {

class Report {
public:
  explicit Report(bool json) : json_(json) {}

  // The line for a piece that completed `atMs` after the start.
  std::string line(const Piece &piece, double atMs);
  // Per camera address, frames by command; then the malformed frames.
  std::string summary() const;

private:
  bool json_;
  double previousMs_ = 0;
  std::map<int, std::map<std::string, int>> counts_;
  int malformed_ = 0;
  int garbageRuns_ = 0;
};

} // namespace ptzmon
