#pragma once
// A vertical track bar: minimum 0 at the top, one tick per value on the right,
// arrow keys moving the handle the way they point. A position set from code is
// clamped into range; valueChanged fires only on a real change.

#include <QSlider>

class TrackBar : public QSlider {
  Q_OBJECT

public:
  TrackBar(int maximum, int pageSize, int position, QWidget *parent = nullptr);

  int position() const { return value(); }
  void setPosition(int position) { setValue(position); }
};
