/*
 * Turns frame bytes back into text. parseFrame checks the fixed layout and takes out the two-digit
 * address and the five command characters. describeCommand tries each family in turn (stops,
 * moves, zoom and focus, then fixed functions and presets) and returns the first description that
 * fits. describeFrame joins the two and falls back to a hex dump of every byte when the layout
 * check fails. Moves and functions are looked up in the same kDirections and kFunctionCodes tables
 * that the builders use.
 */
#include "decoder.h"

#include "commands.h"
#include "frame.h"

#include <algorithm>
#include <cstdio>

namespace ptz {
namespace {

// Only '0' to '9' count: the address digits are decimal, unlike the command's hex digits.
std::optional<int> decimalValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::nullopt;
}

std::optional<std::string> describeStop(CommandField c) {
  if (c == kPanTiltStop) return "pan/tilt stop";
  if (c == kZoomStop) return "zoom stop";
  if (c == kFocusStop) return "focus stop";
  return std::nullopt;
}

std::optional<std::string> describeMove(std::string_view t) { // "28" dir pan tilt
  if (!t.starts_with("28")) return std::nullopt;
  const auto tag = hexValue(t[2]);
  const auto pan = hexValue(t[3]);
  const auto tilt = hexValue(t[4]);
  // The direction digit is matched against the buttons' tags 8 to 15, not the enum order, so
  // "2895A" reads as move up-left pan 5 tilt 10, and any other tag gives none.
  const auto d =
      std::find_if(kDirections.begin(), kDirections.end(), [&](const DirectionFacts &x) { return x.tag == tag; });
  if (d == kDirections.end() || !pan || !tilt) return std::nullopt;
  return "move " + std::string(d->name) + " pan " + std::to_string(*pan) + " tilt " + std::to_string(*tilt);
}

// Zoom and focus carry tag × 4 + speed in one hex digit.
std::string lensText(std::string_view what, int digit) {
  // Digit 6 gives tag 1 ("down") and speed 2, so "34006" reads as "focus down speed 2".
  return std::string(what) + (digit / 4 == 0 ? " up" : " down") + " speed " + std::to_string(digit % 4);
}

std::optional<std::string> describeLens(std::string_view t) {
  constexpr int kLensDigits = kLensTagCount * 4;
  // t[1] is the digit between "2" and "000"; digits 8 and up are refused because they would need a
  // tag of 2 or more.
  if (t[0] == '2' && t.substr(2) == "000") {
    if (const auto d = hexValue(t[1]); d && *d < kLensDigits) return lensText("zoom", *d);
  }
  if (t.starts_with("3400")) {
    if (const auto d = hexValue(t[4]); d && *d < kLensDigits) return lensText("focus", *d);
  }
  return std::nullopt;
}

std::optional<std::string> describeFunction(CommandField c) {
  const auto f =
      std::find_if(kFunctionCodes.begin(), kFunctionCodes.end(), [&](const FunctionCode &x) { return x.code == c; });
  if (f != kFunctionCodes.end()) return std::string(f->description);
  const std::string_view t = c.text();
  const auto high = hexValue(t[3]);
  const auto low = hexValue(t[4]);
  if (!t.starts_with("300") || !high || !low) return std::nullopt;
  // For example, "30010" gives 1 × 16 + 0 = 16, preset call 16, and "30064" gives 100, preset
  // store 0. Codes in the fixed table were matched above, so "30040" (64) reads as Auto on.
  const int value = *high * 16 + *low;
  if (value < kPresetCount) return "preset call " + std::to_string(value);
  const int stored = value - kPresetStoreOffset;
  if (stored >= 0 && stored < kPresetCount) return "preset store " + std::to_string(stored);
  return std::nullopt;
}

} // namespace

std::optional<FrameFields> parseFrame(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kFixedAfterAddress = ";GC7:90";
  if (bytes.size() != kFrameSize || bytes[0] != kStx || bytes[1] != 'A' || bytes[2] != 'D' || bytes[17] != kEtx)
    return std::nullopt;
  if (!std::equal(kFixedAfterAddress.begin(), kFixedAfterAddress.end(), bytes.begin() + 5)) return std::nullopt;
  const auto tens = decimalValue(bytes[3]);
  const auto units = decimalValue(bytes[4]);
  if (!tens || !units) return std::nullopt;
  FrameFields fields{*tens * 10 + *units, {}};
  std::transform(bytes.begin() + kCommandOffset, bytes.begin() + kCommandOffset + 5, fields.command.chars.begin(),
                 [](std::uint8_t b) { return static_cast<char>(b); });
  return fields;
}

std::string describeCommand(CommandField command) {
  const std::string_view t = command.text();
  // Stops go first because they fit no other family: tags 0 and 1 are no direction, and lens digit
  // 8 is out of range. Without this step, "28000", "28100" and "34008" would read as unknown.
  if (auto text = describeStop(command)) return *text;
  if (auto text = describeMove(t)) return *text;
  if (auto text = describeLens(t)) return *text;
  if (auto text = describeFunction(command)) return *text;
  return "unknown " + printable(command);
}

std::string describeFrame(std::span<const std::uint8_t> bytes) {
  const auto fields = parseFrame(bytes);
  if (!fields) return "malformed frame: " + hexBytes(bytes);
  char camera[8];
  // %02d keeps the leading zero, so camera 5 shows as "05".
  std::snprintf(camera, sizeof camera, "%02d", fields->camera);
  return "cam " + std::string(camera) + " " + describeCommand(fields->command);
}

std::string printable(CommandField command) {
  std::string text;
  for (const char c : command.chars) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte outside printable ASCII, such as a zero byte, shows as \x00.
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", b);
    // A space goes before every pair but the first; an empty span gives an empty string.
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return text;
}

} // namespace ptz
