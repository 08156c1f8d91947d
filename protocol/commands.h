#pragma once
// Every command the panel can give a camera, as the five characters of the
// command field. Families: drive ("28" move, "2" zoom, "3400" focus) and
// camera functions ("300" and two hexadecimal digits).
//
// A builder returns no command for inputs the panel's controls never produce
// (a tag or speed out of range, a preset position outside 0 to 63): a
// caller then sends nothing rather than some other camera's command.

#include "command_field.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ptz {

// Uppercase hexadecimal digit of 0 to 15; none for anything else.
std::optional<char> hexDigit(int value);
// The value of an uppercase hexadecimal digit; none for anything else.
std::optional<int> hexValue(char digit);

// --- drive -------------------------------------------------------------------

inline constexpr int kMaxPanTiltSpeed = 15;
inline constexpr int kMaxLensSpeed = 3; // zoom and focus
inline constexpr int kLensTagCount = 2; // tag 0 and tag 1 of the zoom and focus pairs

// The eight directions of the pad, clockwise from left, in the one order that
// the buttons' tags, the arrows, the stick and the keys all follow.
enum class Direction { Left, UpLeft, Up, UpRight, Right, DownRight, Down, DownLeft };
struct DirectionFacts {
  Direction direction;
  int tag;               // the direction button's tag
  std::string_view name; // as the decoder shows it
  int x, y;              // a step that way: x to the right, y down
};
inline constexpr std::array<DirectionFacts, 8> kDirections = {{
    {Direction::Left, 8, "left", -1, 0},
    {Direction::UpLeft, 9, "up-left", -1, -1},
    {Direction::Up, 10, "up", 0, -1},
    {Direction::UpRight, 11, "up-right", 1, -1},
    {Direction::Right, 12, "right", 1, 0},
    {Direction::DownRight, 13, "down-right", 1, 1},
    {Direction::Down, 14, "down", 0, 1},
    {Direction::DownLeft, 15, "down-left", -1, 1},
}};
constexpr const DirectionFacts &factsOf(Direction direction) { return kDirections[std::size_t(direction)]; }
// The direction a step of (x, y) points to, each -1, 0 or 1; none for (0, 0).
std::optional<Direction> directionOf(int x, int y);

// "28" + direction digit + pan speed digit + tilt speed digit.
std::optional<CommandField> moveCommand(int directionTag, int panSpeed, int tiltSpeed);
// "2" + hex digit of (tag × 4 + speed) + "000".
std::optional<CommandField> zoomCommand(int tag, int zoomSpeed);
// "3400" + hex digit of (tag × 4 + speed).
std::optional<CommandField> focusCommand(int tag, int focusSpeed);

// --- camera functions --------------------------------------------------------

// Prefixes shared by groups of function codes.
inline constexpr CommandPrefix kAutoPanPrefix = "3004";
inline constexpr CommandPrefix kPatrolPrefix = "300A";
inline constexpr CommandPrefix kAfPrefix = "3005";
inline constexpr CommandPrefix kLlPrefix = "300B";

// Every fixed function code, in code order.
enum class Function : std::uint8_t {
  AutoOn,
  AutoOff,
  AutoPanSpeedPlus,
  AutoPanStartPoint,
  AutoPanStopPoint,
  AutoModeOff,
  AutoSeqOn,
  AutoSortOn,
  AutoPanSweepInvert,
  Button1,
  EndLessOn,
  EndLessOff,
  DigitalFlipOn,
  DigitalFlipOff,
  ProportionalOn,
  ProportionalOff,
  Button2,
  Button3,
  SuperDiiOn,
  SuperDiiOff,
  AfStart,
  AfStopOn,
  AfStopOff,
  HomePosition,
  BwOn,
  BwOff,
  BwAutoOn,
  CameraIdOn,
  CameraIdOff,
  ElZoomOn,
  ElZoomOff,
  Refresh,
  PatrolPlay,
  PatrolStop,
  PatrolLearn,
  IrisOn,
  IrisOff,
  AgcOn,
  AgcOff,
  LlPhasePlus,
  Turn180,
  CleaningOn,
  CleaningOff,
};

struct FunctionCode {
  Function function;
  CommandField code;
  std::string_view description; // as the decoder shows it
};

inline constexpr std::array<FunctionCode, 43> kFunctionCodes = {{
    {Function::AutoOn, "30040", "Auto on"},
    {Function::AutoOff, "30041", "Auto off"},
    {Function::AutoPanSpeedPlus, "30042", "auto-pan speed +"},
    {Function::AutoPanStartPoint, "30044", "auto-pan start point"},
    {Function::AutoPanStopPoint, "30045", "auto-pan stop point"},
    {Function::AutoModeOff, "30046", "auto mode off / auto-pan speed -"},
    {Function::AutoSeqOn, "30047", "auto seq on"},
    {Function::AutoSortOn, "30048", "auto sort on"},
    {Function::AutoPanSweepInvert, "30049", "auto-pan sweep area invert"},
    {Function::Button1, "3004A", "button 1"},
    {Function::EndLessOn, "3004B", "End Less on"},
    {Function::EndLessOff, "3004C", "End Less off"},
    {Function::DigitalFlipOn, "3004D", "Digital Flip on"},
    {Function::DigitalFlipOff, "3004E", "Digital Flip off"},
    {Function::ProportionalOn, "3004F", "Proportional on"},
    {Function::ProportionalOff, "30050", "Proportional off"},
    {Function::Button2, "30051", "button 2"},
    {Function::Button3, "30052", "button 3"},
    {Function::SuperDiiOn, "30053", "Super DII on"},
    {Function::SuperDiiOff, "30054", "Super DII off"},
    {Function::AfStart, "30055", "AF start"},
    {Function::AfStopOn, "30056", "AF stop on"},
    {Function::AfStopOff, "30057", "AF stop off"},
    {Function::HomePosition, "30058", "home position"},
    {Function::BwOn, "30059", "BW on"},
    {Function::BwOff, "3005A", "BW off (colour)"},
    {Function::BwAutoOn, "3005B", "BW Auto on"},
    {Function::CameraIdOn, "3005C", "Camera ID on"},
    {Function::CameraIdOff, "3005D", "Camera ID off"},
    {Function::ElZoomOn, "30061", "EL - Zoom on"},
    {Function::ElZoomOff, "30062", "EL - Zoom off"},
    {Function::Refresh, "30063", "refresh"},
    {Function::PatrolPlay, "300A4", "patrol play"},
    {Function::PatrolStop, "300A5", "patrol stop"},
    {Function::PatrolLearn, "300A6", "patrol learn"},
    {Function::IrisOn, "300A8", "Iris on"},
    {Function::IrisOff, "300A9", "Iris off"},
    {Function::AgcOn, "300AE", "AGC on"},
    {Function::AgcOff, "300AF", "AGC off"},
    {Function::LlPhasePlus, "300B8", "LL phase +"},
    {Function::Turn180, "300BA", "180 deg"},
    {Function::CleaningOn, "300BB", "Cleaning on"},
    {Function::CleaningOff, "300BC", "Cleaning off"},
}};

constexpr bool functionTableInEnumOrder() {
  for (std::size_t i = 0; i < kFunctionCodes.size(); ++i)
    if (static_cast<std::size_t>(kFunctionCodes[i].function) != i) return false;
  return true;
}
static_assert(functionTableInEnumOrder(), "kFunctionCodes must list every Function in enum order");

constexpr CommandField functionCode(Function f) { return kFunctionCodes[static_cast<std::size_t>(f)].code; }

// The two-state buttons that send a code for each new state.
enum class Switch : std::uint8_t {
  Auto,
  Iris,
  Agc,
  EndLess,
  DigitalFlip,
  Proportional,
  SuperDii,
  CameraId,
  ElZoom,
  Cleaning,
  Bw,
  BwAuto,
};

// The code of a switch's new state. BW Auto has none for up: its release
// re-applies the channel's BW state instead.
std::optional<CommandField> switchCommand(Switch s, bool down);

// Auto-pan speed "+" (tag 0) and "-" (tag 1): prefix + hex digit of (tag × 4 + 2).
std::optional<CommandField> autoPanSpeedCommand(int tag);
// LL phase, prefix + hex digit of (tag × 4 + 8). Both buttons carry tag 0 and
// so send "300B8"; no other tag has a command of its own.
std::optional<CommandField> llPhaseCommand(int tag);

inline constexpr int kPresetCount = 64;
inline constexpr int kPresetStoreOffset = 100;
// "300" + position as two hex digits, for position 0 to 63.
std::optional<CommandField> presetCallCommand(int position);
// "300" + (position + 100) as two hex digits, for position 0 to 63.
std::optional<CommandField> presetStoreCommand(int position);

} // namespace ptz
