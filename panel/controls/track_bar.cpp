#include "track_bar.h"

TrackBar::TrackBar(int maximum, int pageSize, int position, QWidget *parent) : QSlider(Qt::Vertical, parent) {
  setRange(0, maximum);
  setSingleStep(1);
  setPageStep(pageSize);
  setTickPosition(QSlider::TicksRight);
  setTickInterval(1);
  setInvertedAppearance(true); // minimum at the top
  setInvertedControls(true);   // so that Up still moves the handle up
  setFocusPolicy(Qt::StrongFocus);
  setValue(position);
}
