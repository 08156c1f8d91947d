/*
 * Lists by name the controls each of the panel's three layouts should show, and sorts a list for
 * comparison. The sets stack up: the layouts test expects the compact set alone, compact plus
 * speed, or all three for the full layout, so no name may appear in two sets. Each name must match
 * a row of the panel's control table exactly, irregular ones such as AutoPanSpeedStop and
 * SensUpAutoOff included. The test compares these names with the visible rows' names as sorted
 * lists, so any spelling difference or duplicate fails.
 */
#pragma once
// The controls each layout shows, written out by name.

#include <QStringList>

// Twenty controls shown in every layout, among them the direction pad, the channel selector,
// focus, zoom, Auto, Iris and AGC.
inline const QStringList kCompactSet = {"lbInd",     "cbChannel", "sbMore",  "sbLu",    "sbUp",   "sbRu",   "sbLt",
                                        "sbRt",      "sbLd",      "sbDn",    "sbRd",    "sbAuto", "Label2", "sbFocusUp",
                                        "sbFocusDn", "Label3",    "sbZumUp", "sbZumDn", "sbIris", "sbAGC"};

// Ten controls added from the speed layout onward: the speed track bars with their labels, and
// sbMoreAll, which stays hidden while the layout is compact.
inline const QStringList kSpeedSet = {"sbMoreAll", "gbSpeed", "tbPan",  "tbTilt", "tbZoom",
                                      "tbFocus",   "lbPan",   "lbTilt", "lbZoom", "lbFocus"};

// Added only in the full layout.
inline const QStringList kAdvancedSet = {"gbAutoPan",
                                         "sbAutoPanSpeedInc",
                                         "sbAutoPanSpeedDec",
                                         "lbAutoPanSpeed",
                                         "sbAutoPanSpeedStart",
                                         "AutoPanSpeedStop",
                                         "sbAutoPanModeOff",
                                         "sbAutoPanSeqOn",
                                         "sbAutoPanSortOn",
                                         "sbAutoPanSweep",
                                         "gbPreset",
                                         "cbPreset",
                                         "sbPresetCall",
                                         "sbPresetStore",
                                         "gbAF",
                                         "sbAFStopOn",
                                         "sbAFStopOff",
                                         "sbAFStart",
                                         "gbBW",
                                         "sbBW",
                                         "sbBWAuto",
                                         "gbPatrol",
                                         "sbPatrolPlay",
                                         "sbPatrolStop",
                                         "sbPatrolLearn",
                                         "gbShutter",
                                         "sbShutterOn",
                                         "sbShutterOff",
                                         "sbShutterDec",
                                         "sbShutterInc",
                                         "gbSensUp",
                                         "sbSensUpOn",
                                         "sbSensUpOff",
                                         "sbSensUpDec",
                                         "sbSensUpInc",
                                         "gbSensUpAuto",
                                         "sbSensUpAutoOn",
                                         "SensUpAutoOff",
                                         "sbSensUpAutoDec",
                                         "sbSensUpAutoInc",
                                         "gbLLPhase",
                                         "sbLLPhaseDec",
                                         "sbLLPhaseInc",
                                         "sb1",
                                         "sb2",
                                         "sb3",
                                         "sbEndLess",
                                         "sbDigitalFlip",
                                         "sbProportional",
                                         "sbSuperDII",
                                         "sbCameraID",
                                         "sbELZoom",
                                         "sbRefresh",
                                         "sbCleaning",
                                         "sbHomePosition",
                                         "sb180deg",
                                         "gbAreaTitle",
                                         "sbAreaTitleOn",
                                         "sbAreaTitleOff",
                                         "sbAreaTitleAuto"};

// Takes the list by value, so the const sets above can be passed in and come back sorted without
// being changed. The sort is case-sensitive: "Label2" comes before "lbInd" because upper-case
// letters order before lower-case ones.
inline QStringList sorted(QStringList names) {
  names.sort();
  return names;
}
