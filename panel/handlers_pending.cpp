/*
 * Gives TfmZodo's event handlers their definitions; every body is empty, so an event that reaches
 * one changes nothing.
 */
#include "uZodo.h"

// Mouse handlers match MouseHandler: the sender and the button SpeedButton reports with mouseDown
// or mouseUp.
void TfmZodo::sbPtzMouseDown(QObject *, Qt::MouseButton) {}
void TfmZodo::sbPtzMouseUp(QObject *, Qt::MouseButton) {}
void TfmZodo::sbZoomMouseDown(QObject *, Qt::MouseButton) {}
void TfmZodo::sbZoomMouseUp(QObject *, Qt::MouseButton) {}
void TfmZodo::sbFocusMouseDown(QObject *, Qt::MouseButton) {}
void TfmZodo::sbFocusMouseUp(QObject *, Qt::MouseButton) {}
void TfmZodo::sbAutoPanSpeedMouseDown(QObject *, Qt::MouseButton) {}
void TfmZodo::sbAutoPanSpeedMouseUp(QObject *, Qt::MouseButton) {}
void TfmZodo::sbLLPhaseMouseDown(QObject *, Qt::MouseButton) {}
void TfmZodo::sbLLPhaseMouseUp(QObject *, Qt::MouseButton) {}
// Click handlers match NotifyHandler and SpeedButton's clicked; a two-state button has already
// flipped its down state when clicked fires.
void TfmZodo::sbAutoClick(QObject *) {}
void TfmZodo::sbIrisClick(QObject *) {}
void TfmZodo::sbAGCClick(QObject *) {}
void TfmZodo::sbEndLessClick(QObject *) {}
void TfmZodo::sbDigitalFlipClick(QObject *) {}
void TfmZodo::sbProportionalClick(QObject *) {}
void TfmZodo::sbSuperDIIClick(QObject *) {}
void TfmZodo::sbCameraIDClick(QObject *) {}
void TfmZodo::sbELZoomClick(QObject *) {}
void TfmZodo::sbCleaningClick(QObject *) {}
void TfmZodo::sbBWClick(QObject *) {}
void TfmZodo::sbBWAutoClick(QObject *) {}
void TfmZodo::sbPresetCallClick(QObject *) {}
void TfmZodo::sbPresetStoreClick(QObject *) {}
void TfmZodo::sbAutoPanSpeedStartClick(QObject *) {}
void TfmZodo::AutoPanSpeedStopClick(QObject *) {}
void TfmZodo::sbAutoPanModeOffClick(QObject *) {}
void TfmZodo::sbAutoPanSeqOnClick(QObject *) {}
void TfmZodo::sbAutoPanSortOnClick(QObject *) {}
void TfmZodo::sbAutoPanSweepClick(QObject *) {}
void TfmZodo::sbPatrolPlayClick(QObject *) {}
void TfmZodo::sbPatrolStopClick(QObject *) {}
void TfmZodo::sbPatrolLearnClick(QObject *) {}
void TfmZodo::sbAFStartClick(QObject *) {}
void TfmZodo::sbAFStopOnClick(QObject *) {}
void TfmZodo::sbAFStopOffClick(QObject *) {}
void TfmZodo::sb180degClick(QObject *) {}
void TfmZodo::sb1Click(QObject *) {}
void TfmZodo::sb2Click(QObject *) {}
void TfmZodo::sb3Click(QObject *) {}
void TfmZodo::sbRefreshClick(QObject *) {}
void TfmZodo::sbHomePositionClick(QObject *) {}
// These match Selector's changed signal, which fires on picks and edits by the operator.
void TfmZodo::cbChannelChange(QObject *) {}
void TfmZodo::cbPresetChange(QObject *) {}
// These match Timer's timeout signal, which passes the timer as sender.
void TfmZodo::tmSendTimer(QObject *) {}
void TfmZodo::tmDelayTimer(QObject *) {}
