// The three layouts: compact, speed and full. The layout is given by the
// down states of sbMore and sbMoreAll alone.

#include "uZodo.h"

namespace {
const QString kOpen = QStringLiteral(">>");
const QString kClose = QStringLiteral("<<");

void setShown(const QList<QWidget *> &controls, bool shown) {
  for (QWidget *control : controls) control->setVisible(shown);
}
} // namespace

void TfmZodo::sbMoreClick(QObject *) {
  if (sbMore->isDown()) {
    setToggleColour(sbMore);
    sbMore->setCaption(kClose);
    setOuterSize(kSpeedSize);
    setShown(speedControlSet(), true);
    return;
  }
  if (sbMoreAll->isDown()) {
    sbMoreAll->setDown(false);
    setToggleColour(sbMoreAll);
    sbMoreAll->setCaption(kOpen);
    setShown(advancedControlSet(), false);
  }
  setToggleColour(sbMore);
  sbMore->setCaption(kOpen);
  setOuterSize(kCompactSize);
  setShown(speedControlSet(), false);
}

void TfmZodo::sbMoreAllClick(QObject *) {
  const bool down = sbMoreAll->isDown();
  setToggleColour(sbMoreAll);
  sbMoreAll->setCaption(down ? kClose : kOpen);
  setOuterSize(down ? kFullSize : kSpeedSize);
  setShown(advancedControlSet(), down);
}
