#pragma once
// A real X desktop for tests: a virtual X server (Xvfb) with a window manager
// (openbox) on it, real input through the XTest extension, and what the X
// server knows of a window: mapped or not, where, how large with its frame,
// its caption, whether it has the keyboard focus. Window ids are X window ids.

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <sys/types.h>

struct _XDisplay;

class VirtualDesktop {
public:
  using WindowId = unsigned long;

  // Starts the server and the window manager; isReady() tells whether both run.
  VirtualDesktop();
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop &) = delete;
  VirtualDesktop &operator=(const VirtualDesktop &) = delete;

  bool isReady() const { return display_ != nullptr && windowManager_ > 0; }
  QString failure() const { return failure_; }
  // ":N", for the DISPLAY of the programs under test.
  QString displayName() const { return displayName_; }

  // The top-level window of process `pid` that the window manager manages;
  // 0 while there is none.
  WindowId windowOf(pid_t pid);
  bool isViewable(WindowId window);
  QString caption(WindowId window);
  // The client area in screen coordinates.
  QRect clientRect(WindowId window);
  // The client area with the frame the window manager put around it.
  QSize outerSize(WindowId window);
  // The window with its frame, in screen coordinates.
  QRect outerRect(WindowId window);
  bool hasFocus(WindowId window);
  // Mapped windows that no window manager decorates (drop-down lists, menus).
  QList<QRect> popups();
  // Asks the window manager to give the window the focus; true once it has it.
  bool activate(WindowId window);
  // Asks the window manager to close the window, as its close button does.
  void closeThroughWindowManager(WindowId window);
  // Kills the X server, as a crash or a dropped remote session would end it;
  // nothing of this desktop can be used after.
  void killServer();
  // The screen's pixels in `area`.
  QImage grab(const QRect &area);

  // Input, as a person gives it.
  void movePointer(QPoint onScreen);
  void pressButton(int button = 1);
  void releaseButton(int button = 1);
  void click(QPoint onScreen, int button = 1);
  // One key by its X name ("Down", "Tab", "a"), with modifiers held ("Control_L").
  void key(const char *name, const QStringList &modifiers = {});
  // A key (and its modifiers) pressed and held, and released: while it is
  // held the X server repeats it, as for a person.
  void pressKey(const char *name, const QStringList &modifiers = {});
  void releaseKey(const char *name, const QStringList &modifiers = {});
  // A window of another program, mapped, which the window manager gives the
  // focus to; gone with closeOtherWindow().
  void openOtherWindow();
  void closeOtherWindow();
  // Text in any script: each character is given a key of its own first.
  void type(const QString &text);

private:
  void fail(const QString &why);
  void askWindowManager(WindowId window, const char *request, long first, long second);
  unsigned keycodeFor(unsigned long keysym);
  void flush();

  _XDisplay *display_ = nullptr;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  QString displayName_;
  QString failure_;
  QList<unsigned> spareKeycodes_;
  unsigned long otherWindow_ = 0;
  QHash<unsigned long, unsigned> givenKeys_; // keysym -> the spare key it was given
};
