/*
 * Reads one line of the control language into a Command, or into an Error to answer. wordsOf
 * splits the line on spaces and tabs, and the first word picks the verb. Each verb checks its word
 * count before any number goes through numberIn, which takes only whole decimal numbers within
 * range. looksLikeHttp and vocabulary serve the caller's connection handling and its help answer.
 */
#include "command.h"

#include <array>
#include <charconv>
#include <vector>

namespace remote {
namespace {

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    // Runs of blanks yield no empty words, so leading, trailing and repeated spaces or tabs are
    // ignored, and an all-blank line gives no words.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// A whole decimal number in low to high; none otherwise.
std::variant<int, Error> numberIn(std::string_view word, int low, int high, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars must use up the whole word, so "12x" and "+5" are usage errors, as is a number too
  // large for int. "-3" parses and is then refused as out of range.
  if (error != std::errc() || end != word.data() + word.size())
    return Error{"usage", std::string(what) + " must be a number"};
  if (value < low || value > high)
    return Error{"range", std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high)};
  return value;
}

Error usage(std::string_view form) { return {"usage", "say: " + std::string(form)}; }

std::variant<Command, Error> withNumber(Verb verb, std::string name, std::string_view word, int high,
                                        std::string_view what) {
  // Every counted argument starts at 1; "channel 65" gives kind "range" with "N must be 1 to 64".
  const auto number = numberIn(word, 1, high, what);
  if (const auto *error = std::get_if<Error>(&number)) return *error;
  return Command{verb, std::move(name), std::get<int>(number)};
}

constexpr std::string_view kVocabulary =
    "press NAME; release; click NAME; hold NAME MS (1 to 60000); channel N (1 to 64); channel next; channel prev; "
    "preset call N (1 to 64); preset store N (1 to 64); status; watch; help; auth TOKEN";

} // namespace

std::variant<Command, Error> parseCommand(std::string_view line) {
  const std::vector<std::string_view> w = wordsOf(line);
  if (w.empty()) return Error{"usage", "an empty line"};
  const std::string_view verb = w[0];
  const std::size_t n = w.size();
  if (verb == "press" || verb == "click") {
    if (n != 2) return usage(std::string(verb) + " NAME");
    // The name is not checked here; whether it names a control is for the caller to decide.
    return Command{verb == "press" ? Verb::Press : Verb::Click, std::string(w[1]), 0};
  }
  if (verb == "release") return n == 1 ? std::variant<Command, Error>(Command{Verb::Release, {}, 0}) : usage("release");
  if (verb == "hold") {
    if (n != 3) return usage("hold NAME MS");
    return withNumber(Verb::Hold, std::string(w[1]), w[2], kMaxHoldMs, "MS");
  }
  if (verb == "channel") {
    if (n != 2) return usage("channel N, channel next or channel prev");
    // "next" and "prev" are matched before the number, so they never reach numberIn.
    if (w[1] == "next") return Command{Verb::ChannelNext, {}, 0};
    if (w[1] == "prev") return Command{Verb::ChannelPrevious, {}, 0};
    return withNumber(Verb::Channel, {}, w[1], kMaxChannel, "N");
  }
  if (verb == "preset") {
    if (n != 3 || (w[1] != "call" && w[1] != "store")) return usage("preset call N or preset store N");
    return withNumber(w[1] == "call" ? Verb::PresetCall : Verb::PresetStore, {}, w[2], kMaxPreset, "N");
  }
  if (verb == "status" || verb == "watch" || verb == "help") {
    if (n != 1) return usage(verb);
    return Command{verb == "status" ? Verb::Status : verb == "watch" ? Verb::Watch : Verb::Help, {}, 0};
  }
  if (verb == "auth") {
    if (n != 2) return usage("auth TOKEN");
    return Command{Verb::Auth, std::string(w[1]), 0};
  }
  return Error{"unknown", "no such command: say help"};
}

bool looksLikeHttp(std::string_view line) {
  constexpr std::array<std::string_view, 9> kMethods = {"GET ",     "POST ",    "PUT ",   "HEAD ", "DELETE ",
                                                        "OPTIONS ", "CONNECT ", "PATCH ", "TRACE "};
  for (const std::string_view method : kMethods)
    if (line.starts_with(method)) return true;
  // A request line such as "GET / HTTP/1.1" already matched on its method; this version check
  // catches lines with any other method.
  return line.find(" HTTP/1.") != std::string_view::npos;
}

std::string_view vocabulary() { return kVocabulary; }

} // namespace remote
