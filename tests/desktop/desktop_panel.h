#pragma once
// The real domedesk program on a virtual desktop, in a temporary working
// folder, its port 1 a pseudo-terminal whose master the test reads. Controls
// are addressed by their place in the client area (left, top, width,
// height); input goes through the X server as a person's would.

#include "frame_tap.h"
#include "pty_pair.h"
#include "virtual_desktop.h"
#include "work_folder.h"

#include <QProcess>

class DesktopPanel {
public:
  explicit DesktopPanel(VirtualDesktop &desktop) : desktop_(desktop) {}
  ~DesktopPanel();
  DesktopPanel(const DesktopPanel &) = delete;
  DesktopPanel &operator=(const DesktopPanel &) = delete;

  WorkFolder folder;
  PtyPair line;
  FrameTap tap{line};

  // Starts the program with port 1 on `device` (the line when empty), at
  // Qt's scale factor `scale`, and waits until the window manager shows its
  // window with the keyboard focus. Empty when it did; else what went wrong.
  QString start(const QString &device = {}, int scale = 1);
  VirtualDesktop::WindowId window() const { return window_; }
  int scale() const { return scale_; }
  // The program's control socket.
  QString socketPath() const { return socketPath_; }
  QProcess &process() { return process_; }

  // A point of the client area, and the centre of a control placed in it
  // (both in the window's own pixels, scaled to the screen's).
  QPoint at(QPoint inClient) const;
  QPoint centreOf(const QRect &place) const { return at(place.center()); }
  void click(const QRect &place) { desktop_.click(centreOf(place)); }

  // Waits for the program to end by itself; empty when it did with status 0,
  // else how it ended.
  QString waitForExit(int timeoutMs = 20000);

private:
  VirtualDesktop &desktop_;
  QProcess process_;
  VirtualDesktop::WindowId window_ = 0;
  QString socketPath_;
  int scale_ = 1;
};
