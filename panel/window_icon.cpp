#include "window_icon.h"

#include "colours.h"

#include <QPainter>
#include <QPixmap>

// Draws at a fixed 32-unit layout scaled to `side`, between save and restore, so the caller's
// painter state is unchanged afterwards.
void drawPanelIcon(QPainter &p, qreal side) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 32.0, side / 32.0); // laid out on 32 × 32
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(colours::kSilver);
  p.drawRect(QRectF(3.5, 4.5, 25, 6)); // ceiling mount
  p.setBrush(colours::kNavy);
  // Angles are in sixteenths of a degree: starting at 180° and spanning 180° more gives the lower
  // half, the dome hanging below the mount.
  p.drawChord(QRectF(4.5, -1.5, 23, 27), 180 * 16, 180 * 16); // the dome
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(16, 18), 4, 4); // the lens
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(14.8, 16.8), 1.1, 1.1); // its glint
  p.restore();
}

QIcon panelIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap picture(side, side);
    // A new QPixmap's contents are undefined, so the corners are cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawPanelIcon(painter, side);
    // The painter is ended before the pixmap goes into the icon, so the drawing is complete.
    painter.end();
    icon.addPixmap(picture);
  }
  return icon;
}
