#pragma once
// A real panel in a temporary working folder, its port 1 a pseudo-terminal
// whose master the test reads. Presses and releases go through the window,
// as the window system delivers them.

#include "frame_tap.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QtTest>

#include <memory>

struct PanelRig {
  WorkFolder folder;
  PtyPair line;
  FrameTap tap{line};
  std::unique_ptr<TfmZodo> window;

  // Creates and shows the window with port 1 on `port` (the line's slave when
  // empty); returns the frames of the start: normally one, the first
  // channel's AGC command.
  QStringList start(int expectedFrames = 1, const QByteArray &port = {}) {
    qputenv("PTZPORT_COM1", port.isEmpty() ? line.slavePath().toLocal8Bit() : port);
    window = std::make_unique<TfmZodo>();
    window->show();
    // Collapsed to its caption bar (port error), the window has nothing to expose.
    if (window->height() > 0 && !QTest::qWaitForWindowExposed(window.get())) return {"not exposed"};
    return tap.exactly(expectedFrames, 100);
  }

  // Opens the full layout, where every control can be pressed.
  void openFullLayout() {
    clickToggle(window->sbMore);
    clickToggle(window->sbMoreAll);
  }

  QPoint centreOf(QWidget *w) const { return w->mapTo(window.get(), w->rect().center()); }
  void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(window->windowHandle(), button, {}, centreOf(w));
  }
  void release(QWidget *w, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(window->windowHandle(), button, {}, centreOf(w));
  }
  void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton) {
    press(w, button);
    release(w, button);
  }
  void clickToggle(SpeedButton *toggle) { click(toggle); }

  // Picks a channel from the selector's list as the operator would.
  void pickChannel(int index) {
    window->cbChannel->setCurrentIndex(index);
    emit window->cbChannel->activated(index);
  }
};
