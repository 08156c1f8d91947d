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

  // Distinct commands the summary counts one by one; past that, commands not
  // seen yet are counted together per camera, so that a stream of distinct
  // unknown commands cannot grow it without bound.
  static constexpr std::size_t kMaxDistinctCommands = 4096;
  static constexpr const char *kOtherCommands = "(other commands)";

private:
  bool json_;
  double previousMs_ = 0;
  void count(int camera, const std::string &command);

  std::map<int, std::map<std::string, int>> counts_;
  std::size_t distinct_ = 0;
  int malformed_ = 0;
  int garbageRuns_ = 0;
};

} // namespace ptzmon
