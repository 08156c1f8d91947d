#include "uZodo.h"

QList<QWidget *> TfmZodo::speedControlSet() const {
  return {sbMoreAll, gbSpeed, tbPan, tbTilt, tbZoom, tbFocus, lbPan, lbTilt, lbZoom, lbFocus};
}

QList<QWidget *> TfmZodo::advancedControlSet() const {
  return {gbAutoPan, sbAutoPanSpeedInc, sbAutoPanSpeedDec, lbAutoPanSpeed, sbAutoPanSpeedStart, AutoPanSpeedStop,
          sbAutoPanModeOff, sbAutoPanSeqOn, sbAutoPanSortOn, sbAutoPanSweep,
          gbPreset, cbPreset, sbPresetCall, sbPresetStore,
          gbAF, sbAFStopOn, sbAFStopOff, sbAFStart,
          gbBW, sbBW, sbBWAuto,
          gbPatrol, sbPatrolPlay, sbPatrolStop, sbPatrolLearn,
          gbShutter, sbShutterOn, sbShutterOff, sbShutterDec, sbShutterInc,
          gbSensUp, sbSensUpOn, sbSensUpOff, sbSensUpDec, sbSensUpInc,
          gbSensUpAuto, sbSensUpAutoOn, SensUpAutoOff, sbSensUpAutoDec, sbSensUpAutoInc,
          gbLLPhase, sbLLPhaseDec, sbLLPhaseInc,
          sb1, sb2, sb3,
          sbEndLess, sbDigitalFlip, sbProportional, sbSuperDII, sbCameraID, sbELZoom, sbRefresh, sbCleaning,
          sbHomePosition, sb180deg,
          gbAreaTitle, sbAreaTitleOn, sbAreaTitleOff, sbAreaTitleAuto};
}
