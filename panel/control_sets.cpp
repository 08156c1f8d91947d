// The controls that the layout buttons show and hide together, as the
// control table's layout column names them.

#include "uZodo.h"

QWidget *TfmZodo::controlOf(const ControlRow &row) const {
  return std::visit([this](auto member) -> QWidget * { return this->*member; }, row.member);
}

QList<QWidget *> TfmZodo::controlsIn(LayoutSet set) const {
  QList<QWidget *> controls;
  for (const ControlRow &row : controlTable())
    if (row.layout == set) controls << controlOf(row);
  return controls;
}

QList<QWidget *> TfmZodo::speedControlSet() const { return controlsIn(LayoutSet::Speed); }

QList<QWidget *> TfmZodo::advancedControlSet() const { return controlsIn(LayoutSet::Advanced); }
