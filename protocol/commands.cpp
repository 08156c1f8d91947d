/*
 * Builds the five-character command fields of frames from tags, speeds and preset positions,
 * returning nullopt instead of a field when an input is out of range. Every digit passes through
 * hexDigit. Lens, auto-pan and LL-phase builders pack a tag and a speed into one digit as tag * 4
 * + speed. Switch commands take their on and off function codes from kSwitchCodes, which is
 * indexed by the Switch enum and kept in enum order by a compile-time check.
 */
#include "commands.h"

#include <algorithm>

namespace ptz {
namespace {

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// "300" + value 0 to 255 as two hex digits.
CommandField functionField(int value) {
  // The quotient and remainder by 16 give the high and low digits: 200 gives 'C' and '8', so
  // "300C8".
  return commandField('3', '0', '0', *hexDigit(value / 16), *hexDigit(value % 16));
}

std::optional<CommandField> lensCommand(int tag, int speed, auto build) {
  if (!inRange(tag, 0, kLensTagCount - 1) || !inRange(speed, 0, kMaxLensSpeed)) return std::nullopt;
  // Each tag owns four slots of the digit: tag 1 with speed 2 gives 1 * 4 + 2 = 6.
  return build(*hexDigit(tag * 4 + speed));
}

struct SwitchCodes {
  Switch which;
  Function down;
  std::optional<Function> up;
};

constexpr std::array<SwitchCodes, 12> kSwitchCodes = {{
    {Switch::Auto, Function::AutoOn, Function::AutoOff},
    {Switch::Iris, Function::IrisOn, Function::IrisOff},
    {Switch::Agc, Function::AgcOn, Function::AgcOff},
    {Switch::EndLess, Function::EndLessOn, Function::EndLessOff},
    {Switch::DigitalFlip, Function::DigitalFlipOn, Function::DigitalFlipOff},
    {Switch::Proportional, Function::ProportionalOn, Function::ProportionalOff},
    {Switch::SuperDii, Function::SuperDiiOn, Function::SuperDiiOff},
    {Switch::CameraId, Function::CameraIdOn, Function::CameraIdOff},
    {Switch::ElZoom, Function::ElZoomOn, Function::ElZoomOff},
    {Switch::Cleaning, Function::CleaningOn, Function::CleaningOff},
    {Switch::Bw, Function::BwOn, Function::BwOff},
    {Switch::BwAuto, Function::BwAutoOn, std::nullopt},
}};

// switchCommand indexes the table by the enum value, so a row out of order would map a switch to
// another switch's codes; the static_assert stops such a build.
constexpr bool switchTableInEnumOrder() {
  for (std::size_t i = 0; i < kSwitchCodes.size(); ++i)
    if (static_cast<std::size_t>(kSwitchCodes[i].which) != i) return false;
  return true;
}
static_assert(switchTableInEnumOrder());

} // namespace

std::optional<char> hexDigit(int value) {
  if (!inRange(value, 0, 15)) return std::nullopt;
  // Only uppercase letters, so hexValue reads back every digit produced here.
  return "0123456789ABCDEF"[value];
}

std::optional<int> hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

std::optional<Direction> directionOf(int x, int y) {
  // The first entry with both offsets equal wins; offsets that no entry has give nullopt.
  for (const DirectionFacts &d : kDirections)
    if (d.x == x && d.y == y) return d.direction;
  return std::nullopt;
}

std::optional<CommandField> moveCommand(int directionTag, int panSpeed, int tiltSpeed) {
  const bool known = std::any_of(kDirections.begin(), kDirections.end(),
                                 [&](const DirectionFacts &d) { return d.tag == directionTag; });
  const auto pan = hexDigit(panSpeed);
  const auto tilt = hexDigit(tiltSpeed);
  if (!known || !pan || !tilt) return std::nullopt;
  // Direction tag 5, pan 3 and tilt 10 give "2853A".
  return commandField('2', '8', *hexDigit(directionTag), *pan, *tilt);
}

std::optional<CommandField> zoomCommand(int tag, int zoomSpeed) {
  return lensCommand(tag, zoomSpeed, [](char digit) { return commandField('2', digit, '0', '0', '0'); });
}

std::optional<CommandField> focusCommand(int tag, int focusSpeed) {
  return lensCommand(tag, focusSpeed, [](char digit) { return commandField('3', '4', '0', '0', digit); });
}

std::optional<CommandField> switchCommand(Switch s, bool down) {
  const auto &codes = kSwitchCodes[static_cast<std::size_t>(s)];
  // BwAuto has no up code, so its release gives nullopt.
  const std::optional<Function> f = down ? codes.down : codes.up;
  if (!f) return std::nullopt;
  return functionCode(*f);
}

std::optional<CommandField> autoPanSpeedCommand(int tag) {
  if (!inRange(tag, 0, 1)) return std::nullopt;
  // Tag 0 gives last digit '2' and tag 1 gives '6'.
  return withLast(kAutoPanPrefix, *hexDigit(tag * 4 + 2));
}

std::optional<CommandField> llPhaseCommand(int tag) {
  if (tag != 0) return std::nullopt; // tag 1 would give "300BC", Cleaning off
  return withLast(kLlPrefix, *hexDigit(tag * 4 + 8));
}

std::optional<CommandField> presetCallCommand(int position) {
  if (!inRange(position, 0, kPresetCount - 1)) return std::nullopt;
  return functionField(position);
}

std::optional<CommandField> presetStoreCommand(int position) {
  if (!inRange(position, 0, kPresetCount - 1)) return std::nullopt;
  // Store positions use the same "300" field as calls, shifted by kPresetStoreOffset.
  return functionField(position + kPresetStoreOffset);
}

} // namespace ptz
