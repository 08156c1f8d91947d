#include "arrow_glyph.h"

#include "colours.h"

#include <QPainter>
#include <QPainterPath>

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
const QColor kOutline(0x40, 0x40, 0x40);

// Degrees clockwise from "pointing right" (y is down).
qreal angleOf(ptz::Direction direction) {
  const ptz::DirectionFacts &facts = ptz::factsOf(direction);
  return qRadiansToDegrees(std::atan2(qreal(facts.y), qreal(facts.x)));
}
} // namespace

QPixmap arrowGlyph(QSize size, ptz::Direction direction, qreal devicePixelRatio) {
  QPixmap picture(size * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio); // the painter works in logical pixels
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colours::kSilver);
  p.drawRoundedRect(face, 5, 5);

  // An arrow pointing right in a box of -1..1, turned and scaled into the face.
  const QPolygonF arrow({{-0.8, -0.22}, {0.1, -0.22}, {0.1, -0.6}, {0.85, 0.0}, {0.1, 0.6}, {0.1, 0.22}, {-0.8, 0.22}});
  const qreal half = (std::min(size.width(), size.height()) - 8) / 2.0;
  QTransform place;
  place.translate(size.width() / 2.0, size.height() / 2.0);
  place.rotate(angleOf(direction));
  place.scale(half, half);
  p.setPen(QPen(colours::kNavy.darker(130), 0.8));
  p.setBrush(colours::kNavy);
  p.drawPolygon(place.map(arrow));
  return picture;
}
