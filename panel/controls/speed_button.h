#pragma once
// A speed button: momentary or two-state, flat or raised, with a caption or an
// arrow picture. It never takes the keyboard focus.
//
// It reports the press and the release of every mouse button with the button
// used; the release reaches the pressed button wherever the pointer is by then.
// A left press and release inside is a click; a two-state button flips its
// down state first, so its click handler sees the new state. Setting the down
// state from code runs no handler.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class SpeedButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)

public:
  explicit SpeedButton(QWidget *parent = nullptr);

  int Tag = 0;

  bool isDown() const { return down_; }
  void setDown(bool down);
  // Drawn pressed while another input than the mouse holds it.
  void setPressedLook(bool pressed);
  bool hasPressedLook() const { return pressedLook_; }
  bool isTwoState() const { return twoState_; }
  void setTwoState(bool twoState) { twoState_ = twoState; }
  bool isFlat() const { return flat_; }
  void setFlat(bool flat);

  QString caption() const { return caption_; }
  void setCaption(const QString &caption);
  QColor captionColour() const { return captionColour_; }
  void setCaptionColour(const QColor &colour);
  // Pixels from the top edge to the caption's top; -1 centres it.
  void setCaptionTop(int top);
  // The picture is drawn for the screen's device pixel ratio when it is
  // shown, by `draw`, and again when the ratio changes.
  using GlyphPainter = std::function<QPixmap(qreal devicePixelRatio)>;
  void setGlyph(GlyphPainter draw);
  // The picture as drawn for the button's screen now; null without one.
  QPixmap glyph() const;

  static constexpr int kGlyphLeft = 3;

signals:
  void mouseDown(QObject *sender, Qt::MouseButton button);
  void mouseUp(QObject *sender, Qt::MouseButton button);
  void clicked(QObject *sender);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  bool drawnPressed() const { return down_ || pressedLook_ || (leftHeld_ && pointerInside_); }

  bool down_ = false;
  bool pressedLook_ = false;
  bool twoState_ = false;
  bool flat_ = false;
  bool leftHeld_ = false;
  bool pointerInside_ = false;
  bool hovered_ = false;
  QString caption_;
  QColor captionColour_;
  int captionTop_ = -1;
  GlyphPainter drawGlyph_;
  mutable QPixmap glyph_; // drawGlyph_'s picture for the last ratio asked
};
