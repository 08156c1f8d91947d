/*
 * Draws a button widget and turns mouse input into press, release and click signals. Painting asks
 * drawnPressed, which joins the down state set from code, the pressed look held by other inputs
 * and a left press whose pointer is still inside. The mouse handlers update the held and inside
 * flags and then emit, so a handler that asks isDown sees the new state. The picture is cached and
 * redrawn only when the device pixel ratio differs.
 */
#include "speed_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

// Until setCaptionColour is called, captions use the window-text colour of the palette at
// construction.
SpeedButton::SpeedButton(QWidget *parent) : QWidget(parent), captionColour_(palette().color(QPalette::WindowText)) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void SpeedButton::setDown(bool down) {
  // An unchanged state schedules no repaint.
  if (down_ == down) return;
  down_ = down;
  update();
}

void SpeedButton::setPressedLook(bool pressed) {
  if (pressedLook_ == pressed) return;
  pressedLook_ = pressed;
  update();
}

void SpeedButton::setFlat(bool flat) {
  flat_ = flat;
  update();
}

void SpeedButton::setCaption(const QString &caption) {
  caption_ = caption;
  update();
}

void SpeedButton::setCaptionColour(const QColor &colour) {
  captionColour_ = colour;
  update();
}

void SpeedButton::setCaptionTop(int top) {
  captionTop_ = top;
  update();
}

void SpeedButton::setGlyph(GlyphPainter draw) {
  drawGlyph_ = std::move(draw);
  // Dropping the cached picture makes the next glyph() call run the new painter.
  glyph_ = QPixmap();
  update();
}

QPixmap SpeedButton::glyph() const {
  // For example, a window moved from a 1.0 to a 2.0 screen gets a picture redrawn at ratio 2.0;
  // without a painter the null picture is returned.
  if (drawGlyph_ && (glyph_.isNull() || glyph_.devicePixelRatio() != devicePixelRatioF()))
    glyph_ = drawGlyph_(devicePixelRatioF());
  return glyph_;
}

void SpeedButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const bool pressed = drawnPressed();
  if (!flat_) {
    const QBrush face = palette().brush(QPalette::Button);
    qDrawWinButton(&painter, rect(), palette(), pressed, &face);
  } else if (pressed || hovered_) {
    qDrawShadePanel(&painter, rect(), palette(), pressed, 1);
  }

  // Picture and caption move one pixel right and down while pressed.
  const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
  if (const QPixmap picture = glyph(); !picture.isNull()) {
    // The logical height centres it: a 24-pixel button and a 16-pixel picture give a top of 4.
    const int top = (height() - qRound(picture.deviceIndependentSize().height())) / 2;
    painter.drawPixmap(QPoint(kGlyphLeft, top) + shift, picture);
  }
  if (!caption_.isEmpty()) {
    painter.setPen(captionColour_);
    painter.setFont(font());
    if (captionTop_ < 0)
      painter.drawText(rect().translated(shift), Qt::AlignCenter, caption_);
    else
      painter.drawText(rect().adjusted(0, captionTop_, 0, 0).translated(shift), Qt::AlignHCenter | Qt::AlignTop,
                       caption_);
  }
}

void SpeedButton::mousePressEvent(QMouseEvent *event) {
  // Accepted so the press does not travel on to the parent widget.
  event->accept();
  if (event->button() == Qt::LeftButton) {
    leftHeld_ = true;
    pointerInside_ = true;
    update();
  }
  emit mouseDown(this, event->button());
}

void SpeedButton::mouseMoveEvent(QMouseEvent *event) {
  event->accept();
  const bool inside = rect().contains(event->position().toPoint());
  // Repaints only when a held pointer crosses the edge, not on every move inside.
  if (leftHeld_ && inside != pointerInside_) {
    pointerInside_ = inside;
    update();
  }
}

void SpeedButton::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  // Worked out before leftHeld_ is cleared, since the click needs the press to have started here.
  const bool click = event->button() == Qt::LeftButton && leftHeld_ && rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    leftHeld_ = false;
    update();
  }
  // Every button's release is reported, even when no click follows.
  emit mouseUp(this, event->button());
  if (!click) return;
  if (twoState_) setDown(!down_);
  emit clicked(this);
}

void SpeedButton::enterEvent(QEnterEvent *) {
  hovered_ = true;
  update();
}

void SpeedButton::leaveEvent(QEvent *) {
  hovered_ = false;
  update();
}
