/*
 * Sizes the client area to the bottom of its lowest shown control, so the scroll area around it
 * scrolls vertically. A filter on each widget child reports its showing and hiding, which asks for
 * a new size hint. Presses and releases on the bare surface become signals.
 */
#include "client_area.h"

#include <QChildEvent>
#include <QMouseEvent>

ClientArea::ClientArea(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

int ClientArea::reach() const {
  int bottom = 0;
  // Only direct children that are not hidden count. geometry().bottom() is the last pixel row: a
  // child at y 10 that is 20 high ends at 29, so the area reaches 30.
  for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) bottom = std::max(bottom, child->geometry().bottom() + 1);
  return bottom;
}

QSize ClientArea::minimumSizeHint() const { return {0, reach()}; }

bool ClientArea::event(QEvent *event) {
  if (event->type() == QEvent::ChildAdded) {
    // The filter goes on each widget child as it is added, so later shows and hides reach
    // eventFilter.
    if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
      child->installEventFilter(this);
  }
  return QWidget::event(event);
}

bool ClientArea::eventFilter(QObject *watched, QEvent *event) {
  // A control shown or hidden changes how far the area reaches.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) updateGeometry();
  return QWidget::eventFilter(watched, event);
}

void ClientArea::mousePressEvent(QMouseEvent *event) {
  // Accepted here, so the press does not travel on to the parent widget.
  event->accept();
  emit mouseDown(event->button());
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  emit mouseUp(event->button());
}
