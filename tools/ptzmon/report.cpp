/*
 * Turns each piece from the splitter into one printed line, as text or JSON, and tallies frames
 * per camera and command, malformed frames and garbage runs for the summary. line() keeps the time
 * of the previous piece, so the first gap is measured from the start. count() caps how many
 * distinct commands are kept.
 */
#include "report.h"

#include "decoder.h"

#include <algorithm>
#include <cstdio>

namespace ptzmon {
namespace {

std::string jsonString(const std::string &text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Measures the output with a null first call, then prints into a string of that length; snprintf
// writes its terminator into the slot std::string keeps past size(). A negative length gives an
// empty string.
std::string format(const char *pattern, auto... values) {
  const int length = std::snprintf(nullptr, 0, pattern, values...);
  std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, pattern, values...);
  return text;
}

} // namespace

std::string Report::line(const Piece &piece, double atMs) {
  // The gap counts from the previous piece of either kind, garbage included.
  const double sinceMs = atMs - previousMs_;
  previousMs_ = atMs;
  const std::string hex = ptz::hexBytes(piece.bytes);
  if (piece.kind == Piece::Kind::Garbage) {
    ++garbageRuns_;
    return json_ ? format("{\"t_ms\":%.1f,\"dt_ms\":%.1f,\"garbage\":%s}", atMs, sinceMs, jsonString(hex).c_str())
                 : format("%10.1f ms %+10.1f ms  garbage  %s", atMs, sinceMs, hex.c_str());
  }
  const auto fields = ptz::parseFrame(piece.bytes);
  if (!fields) {
    ++malformed_;
    return json_ ? format("{\"t_ms\":%.1f,\"dt_ms\":%.1f,\"malformed\":%s}", atMs, sinceMs, jsonString(hex).c_str())
                 : format("%10.1f ms %+10.1f ms  malformed frame  %s", atMs, sinceMs, hex.c_str());
  }
  const std::string command = ptz::describeCommand(fields->command);
  const std::string raw = ptz::printable(fields->command);
  count(fields->camera, command);
  return json_ ? format("{\"t_ms\":%.1f,\"dt_ms\":%.1f,\"camera\":%d,\"command\":%s,\"field\":%s}", atMs, sinceMs,
                        fields->camera, jsonString(command).c_str(), jsonString(raw).c_str())
               : format("%10.1f ms %+10.1f ms  cam %02d  %-36s [%s]", atMs, sinceMs, fields->camera, command.c_str(),
                        raw.c_str());
}

void Report::count(int camera, const std::string &command) {
  std::map<std::string, int> &commands = counts_[camera];
  if (const auto known = commands.find(command); known != commands.end()) {
    ++known->second;
    return;
  }
  // Once kMaxDistinctCommands distinct names are stored across all cameras, a new name for this
  // camera goes into kOtherCommands, which does not raise distinct_.
  const bool full = distinct_ >= kMaxDistinctCommands;
  auto [entry, added] = commands.try_emplace(full ? kOtherCommands : command, 0);
  ++entry->second;
  if (added && !full) ++distinct_;
}

std::string Report::summary() const {
  std::string text = json_ ? "" : "summary\n";
  for (const auto &[camera, commands] : counts_)
    for (const auto &[command, count] : commands)
      text += json_ ? format("{\"summary\":true,\"camera\":%d,\"command\":%s,\"frames\":%d}\n", camera,
                             jsonString(command).c_str(), count)
                    : format("  cam %02d  %-36s %6d\n", camera, command.c_str(), count);
  text += json_ ? format("{\"summary\":true,\"malformed\":%d,\"garbage\":%d}\n", malformed_, garbageRuns_)
                : format("  malformed frames %d, garbage runs %d\n", malformed_, garbageRuns_);
  return text;
}

} // namespace ptzmon
