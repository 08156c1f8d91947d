#include "window_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon panelIcon() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0xC0, 0xC0, 0xC0));
  p.drawRect(3, 4, 25, 6); // ceiling mount
  p.setBrush(QColor(0, 0, 128));
  p.drawChord(QRect(4, -2, 24, 28), 180 * 16, 180 * 16); // the dome
  p.setBrush(Qt::black);
  p.drawEllipse(QPoint(16, 18), 4, 4); // the lens
  p.setPen(Qt::white);
  p.drawPoint(15, 16);
  return QIcon(picture);
}
