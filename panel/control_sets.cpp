// The controls as the control table has them: a row's control and a
// control's row, the direction buttons, and the sets that the layout buttons
// show and hide together.

#include "uZodo.h"

QWidget *TfmZodo::controlOf(const ControlRow &row) const {
  return std::visit([this](auto member) -> QWidget * { return this->*member; }, row.member);
}

std::optional<ptz::Direction> TfmZodo::directionOf(const QObject *control) const {
  for (const ptz::DirectionFacts &d : ptz::kDirections)
    if (directionButton(d.direction) == control) return d.direction;
  return std::nullopt;
}

QList<QWidget *> TfmZodo::controlsIn(LayoutSet set) const {
  QList<QWidget *> controls;
  for (const ControlRow &row : controlTable())
    if (row.layout == set) controls << controlOf(row);
  return controls;
}

QList<QWidget *> TfmZodo::speedControlSet() const { return controlsIn(LayoutSet::Speed); }

QList<QWidget *> TfmZodo::advancedControlSet() const { return controlsIn(LayoutSet::Advanced); }
