#pragma once
// The language of the control socket: one command a line, read here into
// what it asks for, or into the error to answer. Plain C++: the socket, the
// window and the names of the controls are the caller's.
//
//   press NAME | release | click NAME | hold NAME MS
//   channel N | channel next | channel prev
//   preset call N | preset store N
//   status | watch | help | auth TOKEN

#include <string>
#include <string_view>
#include <variant>

namespace remote {

enum class Verb {
  Press,
  Release,
  Click,
  Hold,
  Channel,
  ChannelNext,
  ChannelPrevious,
  PresetCall,
  PresetStore,
  Status,
  Watch,
  Help,
  Auth,
};

struct Command {
  Verb verb = Verb::Help;
  std::string name; // Press, Click, Hold: a control's name; Auth: the token
  int number = 0;   // Hold: milliseconds; Channel: 1 to 64; PresetCall, PresetStore: 1 to 64
};

// The answer to a line that asks for nothing it can have: "err KIND text".
struct Error {
  std::string kind; // "unknown", "usage", "range"
  std::string text;
};

inline constexpr int kMaxChannel = 64;
inline constexpr int kMaxPreset = 64;
inline constexpr int kMaxHoldMs = 60'000;
// The longest line taken; a longer one ends the connection.
inline constexpr std::size_t kMaxLineBytes = 1024;

// A line without its end (LF, or CR LF).
std::variant<Command, Error> parseCommand(std::string_view line);

// Whether a line starts an HTTP request (a web page may send one to a
// loopback port): such a connection is ended at once.
bool looksLikeHttp(std::string_view line);

// The vocabulary, for "help": one line, the forms separated by "; ".
std::string_view vocabulary();

} // namespace remote
