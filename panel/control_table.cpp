/*
 * Builds the panel window's control table, one ControlRow per control in window order, and hands
 * it out as a span from controlTable(). Small builder functions fill in the fields shared by each
 * kind of control, while one-off controls are written out as designated initializers. Each row
 * names its widget through a pointer to a TfmZodo member, along with its parent group, rectangle,
 * caption, says text, layout set and handlers. controlOf, controlsIn and the control input's run()
 * read these rows instead of the widgets, so the handlers set here decide which controls can be
 * pressed, clicked or held from outside.
 */
#include "control_table.h"

#include "uZodo.h"

// One row a control, in the window's order, one field a fact of it; keep them as laid out.
// clang-format off
namespace {

using Z = TfmZodo;
using A = ptz::Direction;

// Arrow picture sizes. The corner arrows are square, while the up and down arrows are wider and
// the left and right arrows taller, like their buttons: sbUp and sbDn are 68 wide and sbLt and
// sbRt are 69 tall, against 50 by 50 for the corners.
constexpr QSize kCornerArrow{42, 42};
constexpr QSize kWideArrow{60, 42};
constexpr QSize kTallArrow{42, 60};
// Shorter than the pad's arrows, because the focus and zoom buttons are only 30 high.
constexpr QSize kLensArrow{42, 22};

// The direction pad, focus and zoom: flat buttons with arrow pictures.
// The tag of a direction button is its direction's.
ControlRow direction(const char *name, SpeedButton *Z::*member, QRect place, A arrow, QSize glyph, const char *says) {
  // Every direction button gets the same pair of mouse handlers, sbPtzMouseDown and sbPtzMouseUp.
  // Because it has both, the control input counts it as held, so "press", "hold" and
  // disconnect-release all work on it. The handlers tell the buttons apart by tag, which factsOf
  // derives from the arrow; for example, A::Up gives sbUp the tag of the Up direction.
  return {.name = name, .member = member, .place = place, .says = says, .tag = ptz::factsOf(arrow).tag, .flat = true,
          .arrow = arrow, .glyphSize = glyph, .onMouseDown = &Z::sbPtzMouseDown, .onMouseUp = &Z::sbPtzMouseUp};
}

ControlRow lens(const char *name, SpeedButton *Z::*member, QRect place, int tag, A arrow, MouseHandler down,
                MouseHandler up, const char *says) {
  // Each focus or zoom pair shares one pair of handlers, and the explicit tag tells its two
  // buttons apart: 0 for sbFocusUp and sbZumUp, which carry the left arrow, and 1 for sbFocusDn
  // and sbZumDn, which carry the right arrow.
  return {.name = name, .member = member, .place = place, .says = says, .tag = tag, .flat = true, .arrow = arrow,
          .glyphSize = kLensArrow, .onMouseDown = down, .onMouseUp = up};
}

// The seven function switches: flat two-state buttons, h 11 navy.
ControlRow functionSwitch(const char *name, SpeedButton *Z::*member, QRect place, const char *caption, int group,
                          NotifyHandler onClick) {
  // A switch gets onClick but no mouse handlers. "click NAME" therefore works from outside, while
  // "hold NAME" gets the usage error. Each switch has its own groupIndex, from 6 for sbEndLess to
  // 12 for sbCleaning, and all of them start hidden in the Advanced set.
  return {.name = name, .member = member, .place = place, .caption = caption, .navy = true, .shown = false,
          .layout = LayoutSet::Advanced, .flat = true, .groupIndex = group, .onClick = onClick};
}

// A hidden momentary button that runs `onClick` (none for the inert groups).
ControlRow single(const char *name, SpeedButton *Z::*member, QGroupBox *Z::*parent, QRect place, const char *caption,
                  NotifyHandler onClick = nullptr, int fontHeight = 11, const char *says = "") {
  // onClick defaults to null. The inert groups pass nothing, so their buttons have neither onClick
  // nor mouse handlers, and run() answers every press, click or hold on them as "no control that
  // can be pressed". fontHeight defaults to 11 and says to empty. A null parent is used for
  // sbRefresh, sb180deg, sbHomePosition and sb1–sb3.
  return {.name = name, .member = member, .parent = parent, .place = place, .caption = caption, .says = says,
          .fontHeight = fontHeight, .shown = false, .layout = LayoutSet::Advanced, .onClick = onClick};
}

ControlRow group(const char *name, QGroupBox *Z::*member, QRect place, const char *caption,
                 LayoutSet layout = LayoutSet::Advanced) {
  // Group boxes start hidden and default to the Advanced set. gbSpeed alone passes
  // LayoutSet::Speed, so it is shown and hidden with sbMoreAll and the speed bars.
  return {.name = name, .member = member, .place = place, .caption = caption, .shown = false, .layout = layout};
}

ControlRow speedLabel(const char *name, QLabel *Z::*member, QRect place, const char *caption) {
  // Every speed label sits in gbSpeed and its rectangle is small (for example {15, 24, 26, 13}),
  // so it fits within the group's 201 by 169.
  return {.name = name, .member = member, .parent = &Z::gbSpeed, .place = place, .caption = caption, .shown = false,
          .layout = LayoutSet::Speed};
}

ControlRow speedBar(const char *name, TrackBar *Z::*member, int left, int maximum, int pageSize, int position,
                    NotifyHandler onChange, const char *says) {
  // Only the left edge changes between bars. Each one is 33 wide and 121 tall from y 40, so it
  // reaches y 161 inside the 169-high gbSpeed, and the lefts 16, 64, 112 and 160 space the four
  // bars 48 apart. The callers pass a maximum of 15, a page size of 3 and a position of 5 for pan
  // and tilt, and 3, 1 and 1 for zoom and focus.
  return {.name = name, .member = member, .parent = &Z::gbSpeed, .place = {left, 40, 33, 121}, .says = says,
          .shown = false, .layout = LayoutSet::Speed, .maximum = maximum, .pageSize = pageSize, .position = position,
          .onChange = onChange};
}

// Held buttons of the advanced groups: "+" and "-" with their press and release.
ControlRow held(const char *name, SpeedButton *Z::*member, QGroupBox *Z::*parent, QRect place, const char *caption,
                int fontHeight, int tag, MouseHandler down, MouseHandler up) {
  // Both mouse handlers are set, so these rows count as held for the control input and can take
  // "hold NAME MS". The tag is how a shared handler pair tells the two buttons apart: 0 and 1 for
  // the auto-pan speed pair, but 0 for both LL phase buttons.
  return {.name = name, .member = member, .parent = parent, .place = place, .caption = caption,
          .fontHeight = fontHeight, .tag = tag, .shown = false, .layout = LayoutSet::Advanced, .onMouseDown = down,
          .onMouseUp = up};
}

// Window order matters: controlsIn walks this array, so the Speed and Advanced sets list their
// widgets in the order the rows appear here. sbAutoPanSpeedInc is written out in full rather than
// through held(), with tag 0, captionTop 1 and the default font height, while its partner
// sbAutoPanSpeedDec uses held() with tag 1 and height 16. lbAutoPanSpeed belongs to the Advanced
// set but leaves shown unset, unlike the other rows in that set.
const ControlRow kRows[] = {
    // Top row.
    {.name = "lbInd", .member = &Z::lbInd, .place = {8, 4, 53, 20}, .caption = ">-------", .says = "Индикатор передачи",
     .fontHeight = 16, .navy = true},
    {.name = "cbChannel", .member = &Z::cbChannel, .place = {72, 5, 193, 21}, .says = "Канал",
     .onChange = &Z::cbChannelChange},
    {.name = "sbMore", .member = &Z::sbMore, .place = {272, 5, 24, 21}, .caption = ">>", .says = "Скорости",
     .flat = true, .groupIndex = 4, .captionTop = 1, .onClick = &Z::sbMoreClick},
    {.name = "sbMoreAll", .member = &Z::sbMoreAll, .place = {497, 5, 24, 21}, .caption = ">>", .says = "Все функции",
     .shown = false, .layout = LayoutSet::Speed, .flat = true, .groupIndex = 5, .captionTop = 1,
     .onClick = &Z::sbMoreAllClick},

    // Direction pad; the tags run clockwise from left.
    direction("sbLu", &Z::sbLu, {8, 32, 50, 50}, A::UpLeft, kCornerArrow, "Вверх и влево"),
    direction("sbUp", &Z::sbUp, {59, 32, 68, 50}, A::Up, kWideArrow, "Вверх"),
    direction("sbRu", &Z::sbRu, {128, 32, 50, 50}, A::UpRight, kCornerArrow, "Вверх и вправо"),
    direction("sbLt", &Z::sbLt, {8, 82, 50, 69}, A::Left, kTallArrow, "Влево"),
    direction("sbRt", &Z::sbRt, {128, 82, 50, 69}, A::Right, kTallArrow, "Вправо"),
    direction("sbLd", &Z::sbLd, {8, 152, 50, 50}, A::DownLeft, kCornerArrow, "Вниз и влево"),
    direction("sbDn", &Z::sbDn, {59, 152, 68, 50}, A::Down, kWideArrow, "Вниз"),
    direction("sbRd", &Z::sbRd, {128, 152, 50, 50}, A::DownRight, kCornerArrow, "Вниз и вправо"),
    {.name = "sbAuto", .member = &Z::sbAuto, .place = {68, 92, 50, 50}, .caption = "А" /* Cyrillic */,
     .says = "Автоматический режим", .fontHeight = 32, .navy = true, .flat = true, .groupIndex = 1, .captionTop = 5, .onClick = &Z::sbAutoClick},

    // Focus and zoom.
    {.name = "Label2", .member = &Z::Label2, .place = {218, 36, 47, 13}, .caption = "ФОКУС", .centred = true},
    lens("sbFocusUp", &Z::sbFocusUp, {192, 56, 50, 30}, 0, A::Left, &Z::sbFocusMouseDown, &Z::sbFocusMouseUp,
         "Фокус ближе"),
    lens("sbFocusDn", &Z::sbFocusDn, {243, 56, 50, 30}, 1, A::Right, &Z::sbFocusMouseDown, &Z::sbFocusMouseUp,
         "Фокус дальше"),
    {.name = "Label3", .member = &Z::Label3, .place = {228, 92, 28, 13}, .caption = "ЗУМ", .centred = true},
    lens("sbZumUp", &Z::sbZumUp, {192, 112, 50, 30}, 0, A::Left, &Z::sbZoomMouseDown, &Z::sbZoomMouseUp, "Зум +"),
    lens("sbZumDn", &Z::sbZumDn, {243, 112, 50, 30}, 1, A::Right, &Z::sbZoomMouseDown, &Z::sbZoomMouseUp, "Зум −"),

    // Lens switches.
    {.name = "sbIris", .member = &Z::sbIris, .place = {200, 150, 81, 25}, .caption = "Iris", .fontHeight = 21,
     .navy = true, .flat = true, .groupIndex = 2, .onClick = &Z::sbIrisClick},
    {.name = "sbAGC", .member = &Z::sbAGC, .place = {200, 176, 81, 25}, .caption = "AGC", .fontHeight = 21,
     .navy = true, .flat = true, .groupIndex = 3, .onClick = &Z::sbAGCClick},

    // Speed group.
    group("gbSpeed", &Z::gbSpeed, {320, 32, 201, 169}, "Скорость", LayoutSet::Speed),
    speedLabel("lbPan", &Z::lbPan, {15, 24, 26, 13}, "PAN"),
    speedLabel("lbTilt", &Z::lbTilt, {61, 24, 28, 13}, "TILT"),
    speedLabel("lbZoom", &Z::lbZoom, {108, 24, 37, 13}, "ZOOM"),
    speedLabel("lbFocus", &Z::lbFocus, {151, 24, 42, 13}, "FOCUS"),
    speedBar("tbPan", &Z::tbPan, 16, 15, 3, 5, &Z::tbPanChange, "Скорость поворота"),
    speedBar("tbTilt", &Z::tbTilt, 64, 15, 3, 5, &Z::tbTiltChange, "Скорость наклона"),
    speedBar("tbZoom", &Z::tbZoom, 112, 3, 1, 1, &Z::tbZoomChange, "Скорость зума"),
    speedBar("tbFocus", &Z::tbFocus, 160, 3, 1, 1, &Z::tbFocusChange, "Скорость фокуса"),

    // Presets.
    group("gbPreset", &Z::gbPreset, {8, 208, 305, 49}, "Предустановки"),
    {.name = "cbPreset", .member = &Z::cbPreset, .parent = &Z::gbPreset, .place = {8, 20, 193, 21},
     .says = "Предустановка", .shown = false, .layout = LayoutSet::Advanced, .onChange = &Z::cbPresetChange},
    single("sbPresetCall", &Z::sbPresetCall, &Z::gbPreset, {208, 20, 41, 21}, "Call", &Z::sbPresetCallClick, 11,
           "Вызвать предустановку"),
    single("sbPresetStore", &Z::sbPresetStore, &Z::gbPreset, {256, 20, 41, 21}, "Set", &Z::sbPresetStoreClick, 11,
           "Запомнить предустановку"),

    // Auto-pan.
    group("gbAutoPan", &Z::gbAutoPan, {8, 264, 305, 121}, "Автоматическое движение"),
    {.name = "lbAutoPanSpeed", .member = &Z::lbAutoPanSpeed, .parent = &Z::gbAutoPan, .place = {24, 20, 57, 13},
     .caption = "Скорость", .layout = LayoutSet::Advanced},
    {.name = "sbAutoPanSpeedInc", .member = &Z::sbAutoPanSpeedInc, .parent = &Z::gbAutoPan, .place = {8, 44, 33, 21},
     .caption = "+", .tag = 0, .shown = false, .layout = LayoutSet::Advanced, .captionTop = 1,
     .onMouseDown = &Z::sbAutoPanSpeedMouseDown, .onMouseUp = &Z::sbAutoPanSpeedMouseUp},
    held("sbAutoPanSpeedDec", &Z::sbAutoPanSpeedDec, &Z::gbAutoPan, {64, 44, 32, 21}, "-", 16, 1,
         &Z::sbAutoPanSpeedMouseDown, &Z::sbAutoPanSpeedMouseUp),
    single("sbAutoPanSpeedStart", &Z::sbAutoPanSpeedStart, &Z::gbAutoPan, {8, 67, 89, 22}, "Start point",
           &Z::sbAutoPanSpeedStartClick),
    single("AutoPanSpeedStop", &Z::AutoPanSpeedStop, &Z::gbAutoPan, {8, 91, 89, 22}, "Stop point",
           &Z::AutoPanSpeedStopClick),
    single("sbAutoPanModeOff", &Z::sbAutoPanModeOff, &Z::gbAutoPan, {112, 19, 185, 22}, "Auto Mode Off",
           &Z::sbAutoPanModeOffClick),
    single("sbAutoPanSeqOn", &Z::sbAutoPanSeqOn, &Z::gbAutoPan, {112, 43, 185, 22}, "Auto Seq On",
           &Z::sbAutoPanSeqOnClick),
    single("sbAutoPanSortOn", &Z::sbAutoPanSortOn, &Z::gbAutoPan, {112, 67, 185, 22}, "Auto Sort On",
           &Z::sbAutoPanSortOnClick),
    single("sbAutoPanSweep", &Z::sbAutoPanSweep, &Z::gbAutoPan, {112, 91, 185, 22}, "Auto Pan Sweep Area Invert",
           &Z::sbAutoPanSweepClick),

    // Function switches and single-shot buttons.
    functionSwitch("sbEndLess", &Z::sbEndLess, {432, 214, 81, 23}, "End Less", 6, &Z::sbEndLessClick),
    functionSwitch("sbDigitalFlip", &Z::sbDigitalFlip, {432, 238, 81, 23}, "Digital Flip", 7,
                   &Z::sbDigitalFlipClick),
    functionSwitch("sbProportional", &Z::sbProportional, {432, 262, 81, 23}, "Proportional", 8,
                   &Z::sbProportionalClick),
    functionSwitch("sbSuperDII", &Z::sbSuperDII, {432, 286, 81, 23}, "Super DII", 9, &Z::sbSuperDIIClick),
    functionSwitch("sbCameraID", &Z::sbCameraID, {432, 310, 81, 23}, "Camera ID", 10, &Z::sbCameraIDClick),
    functionSwitch("sbELZoom", &Z::sbELZoom, {432, 334, 81, 23}, "EL - Zoom", 11, &Z::sbELZoomClick),
    functionSwitch("sbCleaning", &Z::sbCleaning, {431, 358, 81, 23}, "Cleaning", 12, &Z::sbCleaningClick),
    single("sbRefresh", &Z::sbRefresh, nullptr, {320, 216, 97, 22}, "Refresh", &Z::sbRefreshClick),
    single("sb180deg", &Z::sb180deg, nullptr, {320, 240, 97, 22}, "180 deg", &Z::sb180degClick),
    single("sbHomePosition", &Z::sbHomePosition, nullptr, {320, 264, 97, 22}, "Home Position",
           &Z::sbHomePositionClick),
    single("sb1", &Z::sb1, nullptr, {320, 288, 23, 22}, "1", &Z::sb1Click),
    single("sb2", &Z::sb2, nullptr, {352, 288, 23, 22}, "2", &Z::sb2Click),
    single("sb3", &Z::sb3, nullptr, {384, 288, 23, 22}, "3", &Z::sb3Click),

    // LL phase: both buttons carry tag 0.
    group("gbLLPhase", &Z::gbLLPhase, {328, 328, 89, 59}, "LL phase"),
    held("sbLLPhaseInc", &Z::sbLLPhaseInc, &Z::gbLLPhase, {9, 24, 32, 21}, "+", 16, 0, &Z::sbLLPhaseMouseDown,
         &Z::sbLLPhaseMouseUp),
    held("sbLLPhaseDec", &Z::sbLLPhaseDec, &Z::gbLLPhase, {49, 24, 32, 21}, "-", 16, 0, &Z::sbLLPhaseMouseDown,
         &Z::sbLLPhaseMouseUp),

    // AF, BW/Color, Patrol.
    group("gbAF", &Z::gbAF, {8, 392, 153, 105}, "gbAF"),
    single("sbAFStart", &Z::sbAFStart, &Z::gbAF, {8, 24, 137, 22}, "Start", &Z::sbAFStartClick),
    single("sbAFStopOn", &Z::sbAFStopOn, &Z::gbAF, {8, 48, 137, 22}, "sbAFStopOn", &Z::sbAFStopOnClick),
    single("sbAFStopOff", &Z::sbAFStopOff, &Z::gbAF, {8, 72, 137, 22}, "sbAFStopOff", &Z::sbAFStopOffClick),
    group("gbBW", &Z::gbBW, {216, 504, 73, 81}, "BW/Color"),
    {.name = "sbBW", .member = &Z::sbBW, .parent = &Z::gbBW, .place = {8, 24, 57, 23}, .caption = "BW", .navy = true,
     .shown = false, .layout = LayoutSet::Advanced, .flat = true, .groupIndex = 13, .onClick = &Z::sbBWClick},
    {.name = "sbBWAuto", .member = &Z::sbBWAuto, .parent = &Z::gbBW, .place = {8, 48, 57, 23}, .caption = "Auto",
     .navy = true, .shown = false, .layout = LayoutSet::Advanced, .flat = true, .groupIndex = 14,
     .onClick = &Z::sbBWAutoClick},
    group("gbPatrol", &Z::gbPatrol, {328, 392, 81, 105}, "Patrol"),
    single("sbPatrolPlay", &Z::sbPatrolPlay, &Z::gbPatrol, {8, 24, 65, 22}, "Play", &Z::sbPatrolPlayClick),
    single("sbPatrolStop", &Z::sbPatrolStop, &Z::gbPatrol, {8, 48, 65, 22}, "Stop", &Z::sbPatrolStopClick),
    single("sbPatrolLearn", &Z::sbPatrolLearn, &Z::gbPatrol, {8, 72, 65, 22}, "Learn", &Z::sbPatrolLearnClick),

    // Inert groups: no handlers.
    group("gbShutter", &Z::gbShutter, {416, 392, 89, 105}, "Shutter"),
    single("sbShutterInc", &Z::sbShutterInc, &Z::gbShutter, {9, 24, 32, 21}, "+", nullptr, 16),
    single("sbShutterDec", &Z::sbShutterDec, &Z::gbShutter, {49, 24, 32, 21}, "-", nullptr, 16),
    single("sbShutterOn", &Z::sbShutterOn, &Z::gbShutter, {8, 48, 73, 22}, "On"),
    single("sbShutterOff", &Z::sbShutterOff, &Z::gbShutter, {8, 72, 73, 22}, "Off"),
    group("gbSensUp", &Z::gbSensUp, {8, 504, 89, 105}, "Sens Up Fix"),
    single("sbSensUpInc", &Z::sbSensUpInc, &Z::gbSensUp, {9, 24, 32, 21}, "+", nullptr, 16),
    single("sbSensUpDec", &Z::sbSensUpDec, &Z::gbSensUp, {49, 24, 32, 21}, "-", nullptr, 16),
    single("sbSensUpOn", &Z::sbSensUpOn, &Z::gbSensUp, {8, 48, 73, 22}, "On"),
    single("sbSensUpOff", &Z::sbSensUpOff, &Z::gbSensUp, {8, 72, 73, 22}, "Off"),
    group("gbSensUpAuto", &Z::gbSensUpAuto, {104, 504, 89, 105}, "Sens Up Auto"),
    single("sbSensUpAutoInc", &Z::sbSensUpAutoInc, &Z::gbSensUpAuto, {9, 24, 32, 21}, "+", nullptr, 16),
    single("sbSensUpAutoDec", &Z::sbSensUpAutoDec, &Z::gbSensUpAuto, {49, 24, 32, 21}, "-", nullptr, 16),
    single("sbSensUpAutoOn", &Z::sbSensUpAutoOn, &Z::gbSensUpAuto, {8, 48, 73, 22}, "On"),
    single("SensUpAutoOff", &Z::SensUpAutoOff, &Z::gbSensUpAuto, {8, 72, 73, 22}, "Off"),
    group("gbAreaTitle", &Z::gbAreaTitle, {240, 392, 81, 105}, "Area Title"),
    single("sbAreaTitleOn", &Z::sbAreaTitleOn, &Z::gbAreaTitle, {8, 24, 65, 22}, "On"),
    single("sbAreaTitleOff", &Z::sbAreaTitleOff, &Z::gbAreaTitle, {8, 48, 65, 22}, "Off"),
    single("sbAreaTitleAuto", &Z::sbAreaTitleAuto, &Z::gbAreaTitle, {8, 72, 65, 22}, "Auto"),
};

} // namespace

// clang-format on

std::span<const ControlRow> controlTable() { return kRows; }
