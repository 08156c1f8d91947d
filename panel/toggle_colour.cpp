/*
 * Colours a two-state button's caption by whether it is down.
 */
#include "uZodo.h"

void TfmZodo::setToggleColour(SpeedButton *toggle) {
  toggle->setCaptionColour(toggle->isDown() ? colours::kRed : colours::kNavy);
}
