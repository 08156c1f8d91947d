// The control socket's command parser, on any line: it never fails, the
// numbers it gives are in their ranges, the names it gives are single words,
// every error is of a known kind, and a command written back in its plain
// form reads as the same command.

#include "command.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string plainForm(const remote::Command &c) {
  using remote::Verb;
  const std::string n = std::to_string(c.number);
  switch (c.verb) {
  case Verb::Press:
    return "press " + c.name;
  case Verb::Release:
    return "release";
  case Verb::Click:
    return "click " + c.name;
  case Verb::Hold:
    return "hold " + c.name + " " + n;
  case Verb::Channel:
    return "channel " + n;
  case Verb::ChannelNext:
    return "channel next";
  case Verb::ChannelPrevious:
    return "channel prev";
  case Verb::PresetCall:
    return "preset call " + n;
  case Verb::PresetStore:
    return "preset store " + n;
  case Verb::Status:
    return "status";
  case Verb::Watch:
    return "watch";
  case Verb::Help:
    return "help";
  case Verb::Auth:
    return "auth " + c.name;
  }
  return {};
}

bool inRange(const remote::Command &c) {
  using remote::Verb;
  switch (c.verb) {
  case Verb::Hold:
    return c.number >= 1 && c.number <= remote::kMaxHoldMs;
  case Verb::Channel:
    return c.number >= 1 && c.number <= remote::kMaxChannel;
  case Verb::PresetCall:
  case Verb::PresetStore:
    return c.number >= 1 && c.number <= remote::kMaxPreset;
  default:
    return true;
  }
}

bool oneWord(const std::string &name) { return name.find_first_of(" \t") == std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char *>(data), size);
  (void)remote::looksLikeHttp(line);
  const auto parsed = remote::parseCommand(line);
  if (const auto *error = std::get_if<remote::Error>(&parsed)) {
    if (error->kind != "unknown" && error->kind != "usage" && error->kind != "range") std::abort();
    return 0;
  }
  const remote::Command &command = std::get<remote::Command>(parsed);
  if (!inRange(command) || !oneWord(command.name)) std::abort();
  const auto again = remote::parseCommand(plainForm(command));
  const auto *same = std::get_if<remote::Command>(&again);
  if (!same || same->verb != command.verb || same->name != command.name || same->number != command.number) std::abort();
  return 0;
}
