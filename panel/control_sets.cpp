// The controls as the control table has them: a row's control and a
// control's row, the direction buttons, and the sets that the layout buttons
// show and hide together.

#include "uZodo.h"

QWidget *TfmZodo::controlOf(const ControlRow &row) const {
  return std::visit([this](auto member) -> QWidget * { return this->*member; }, row.member);
}

const ControlRow *TfmZodo::rowOf(const QObject *control) const {
  for (const ControlRow &row : controlTable())
    if (controlOf(row) == control) return &row;
  return nullptr;
}

SpeedButton *TfmZodo::directionButton(ptz::Direction direction) const {
  for (const ControlRow &row : controlTable())
    if (row.onMouseDown == &TfmZodo::sbPtzMouseDown && row.tag == ptz::factsOf(direction).tag)
      return qobject_cast<SpeedButton *>(controlOf(row));
  return nullptr;
}

QList<QWidget *> TfmZodo::controlsIn(LayoutSet set) const {
  QList<QWidget *> controls;
  for (const ControlRow &row : controlTable())
    if (row.layout == set) controls << controlOf(row);
  return controls;
}

QList<QWidget *> TfmZodo::speedControlSet() const { return controlsIn(LayoutSet::Speed); }

QList<QWidget *> TfmZodo::advancedControlSet() const { return controlsIn(LayoutSet::Advanced); }
