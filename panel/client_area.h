#pragma once
// The window's client area, inside a scroll area: it reaches down to the
// lowest shown control, so a vertical scroll bar appears when the window is
// shorter than that. A press on its bare surface is reported like a button's,
// and the release comes back to it wherever the pointer is.

#include <QWidget>

class ClientArea : public QWidget {
  Q_OBJECT

public:
  explicit ClientArea(QWidget *parent = nullptr);

  // The bottom edge of the lowest shown control.
  int reach() const;
  QSize minimumSizeHint() const override;

signals:
  void mouseDown(Qt::MouseButton button);
  void mouseUp(Qt::MouseButton button);

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
};
