#pragma once
// The five command characters of a frame, and the four-character prefixes that
// several commands share.

#include <array>
#include <cstddef>
#include <string_view>

namespace ptz {

template <std::size_t N> struct FixedText {
  std::array<char, N> chars{};

  constexpr FixedText() = default;
  constexpr explicit FixedText(const std::array<char, N> &text) : chars(text) {}
  // From a literal of exactly N characters: FixedText<5>("28100").
  consteval FixedText(const char (&literal)[N + 1]) { // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) chars[i] = literal[i];
  }

  constexpr std::string_view text() const { return {chars.data(), N}; }
  friend constexpr bool operator==(const FixedText &, const FixedText &) = default;
};

using CommandField = FixedText<5>;
using CommandPrefix = FixedText<4>;

constexpr CommandField commandField(char c1, char c2, char c3, char c4, char c5) {
  return CommandField(std::array<char, 5>{c1, c2, c3, c4, c5});
}

// A prefix followed by one character.
constexpr CommandField withLast(CommandPrefix prefix, char last) {
  return commandField(prefix.chars[0], prefix.chars[1], prefix.chars[2], prefix.chars[3], last);
}

} // namespace ptz
