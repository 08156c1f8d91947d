#include "arrow_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kOutline(0x40, 0x40, 0x40);
const QColor kArrow(0, 0, 128);

// Degrees clockwise from "pointing right".
qreal angleOf(ArrowDirection d) {
  switch (d) {
  case ArrowDirection::Right:
    return 0;
  case ArrowDirection::DownRight:
    return 45;
  case ArrowDirection::Down:
    return 90;
  case ArrowDirection::DownLeft:
    return 135;
  case ArrowDirection::Left:
    return 180;
  case ArrowDirection::UpLeft:
    return 225;
  case ArrowDirection::Up:
    return 270;
  case ArrowDirection::UpRight:
    return 315;
  }
  return 0;
}
} // namespace

QPixmap arrowGlyph(QSize size, ArrowDirection direction, qreal devicePixelRatio) {
  QPixmap picture(size * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio); // the painter works in logical pixels
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kFace);
  p.drawRoundedRect(face, 5, 5);

  // An arrow pointing right in a box of -1..1, turned and scaled into the face.
  const QPolygonF arrow({{-0.8, -0.22}, {0.1, -0.22}, {0.1, -0.6}, {0.85, 0.0}, {0.1, 0.6}, {0.1, 0.22}, {-0.8, 0.22}});
  const qreal half = (std::min(size.width(), size.height()) - 8) / 2.0;
  QTransform place;
  place.translate(size.width() / 2.0, size.height() / 2.0);
  place.rotate(angleOf(direction));
  place.scale(half, half);
  p.setPen(QPen(kArrow.darker(130), 0.8));
  p.setBrush(kArrow);
  p.drawPolygon(place.map(arrow));
  return picture;
}
