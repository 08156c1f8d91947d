/*
 * Runs a private Xvfb server with an openbox window manager, connects to it through Xlib, reads
 * windows through window-manager properties, and fakes pointer and key input through XTest. The
 * constructor goes step by step: Xvfb reports its display number through a pipe, the connection
 * opens, XTest is checked, openbox starts, the code waits for openbox's check property on the
 * root, and finally it collects keycodes that carry no symbol. Any failing step records its reason
 * through `fail`, which leaves `display_` null. Input calls end with an XSync, so the server has
 * handled the events before the test looks at the result. `keycodeFor` hands keysyms missing from
 * the keymap to spare keycodes and remembers them in `givenKeys_`.
 */
#include "virtual_desktop.h"

#include "quiet_process.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// This one bound covers reading Xvfb's display number, openbox's start and `activate`'s wait for
// the focus.
constexpr int kStartTimeoutMs = 15000;

// Terminates and reaps the child, then sets the pid to -1. A second call, for example the
// destructor after `fail`, therefore does nothing, and so does a pid from a failed start.
void stop(pid_t &pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// The display number Xvfb writes to the -displayfd pipe once it listens.
QByteArray readDisplayNumber(int fd) {
  QByteArray number;
  QElapsedTimer clock;
  clock.start();
  // Reads one byte per ready poll until a newline arrives or time runs out. The 100 ms poll lets
  // the timeout be checked even when nothing comes. A read that is not exactly one byte, such as
  // end of file after Xvfb exits, ends the loop. Example: "1\n" yields "1"; nothing at all yields
  // an empty array.
  while (!number.endsWith('\n') && clock.elapsed() < kStartTimeoutMs) {
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(fd, &c, 1) != 1) break;
    number += c;
  }
  return number.trimmed();
}

// A property of `window` as 32-bit items (X hands them over as longs).
QList<unsigned long> cardinals(Display *display, Window window, const char *name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  QList<unsigned long> items;
  // Asks for up to 4096 items. Anything that is not in format 32 gives an empty list, as does a
  // failed request.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const auto *values = reinterpret_cast<const unsigned long *>(data);
    for (unsigned long i = 0; i < count; ++i) items << values[i];
  }
  if (data) XFree(data);
  return items;
}

// A character's keysym: Latin-1 by its code, anything else as a Unicode keysym.
KeySym keysymOf(QChar c) {
  const char16_t u = c.unicode();
  // Example: 'A' (0x41) stays 0x41, while Cyrillic 'С' (U+0421) becomes 0x01000421.
  if ((u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0xff)) return u;
  return 0x01000000 | u;
}

// Windows come and go while the test looks at them: a request about one that
// went away fails, and the query answers "nothing".
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

} // namespace

VirtualDesktop::VirtualDesktop() {
  // Installed first, because Xlib's default handler ends the process on the first error.
  XSetErrorHandler(ignoreErrors);
  int pipeFds[2];
  // The write end goes to `startQuietly` together with "-displayfd 3". Closing this process's own
  // copy afterwards means the read end sees end of file if Xvfb dies before writing.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    fail("no pipe");
    return;
  }
  server_ = startQuietly({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                         {}, pipeFds[1]);
  ::close(pipeFds[1]);
  // A failed launch skips the read, and the empty number then reports the failure.
  const QByteArray number = server_ > 0 ? readDisplayNumber(pipeFds[0]) : QByteArray();
  ::close(pipeFds[0]);
  if (number.isEmpty()) {
    fail("Xvfb did not start (is the package xvfb installed?)");
    return;
  }
  displayName_ = ":" + QString::fromLatin1(number);
  display_ = XOpenDisplay(displayName_.toLatin1().constData());
  if (!display_) {
    fail("cannot connect to " + displayName_);
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    fail("no XTest extension");
    return;
  }

  windowManager_ = startQuietly({"openbox", "--sm-disable"}, {"DISPLAY=" + displayName_.toLatin1()});
  QElapsedTimer clock;
  clock.start();
  const Window root = DefaultRootWindow(display_);
  // An EWMH window manager sets this property on the root once it runs. The loop polls every 20 ms
  // and gives up if openbox failed to launch or time runs out.
  while (cardinals(display_, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).isEmpty()) {
    if (windowManager_ <= 0 || clock.elapsed() > kStartTimeoutMs) {
      fail("openbox did not start (is the package openbox installed?)");
      return;
    }
    QThread::msleep(20);
  }

  // Keycodes with no symbol, for characters the keyboard map does not have.
  int first = 0, last = 0, perCode = 0;
  XDisplayKeycodes(display_, &first, &last);
  // The map holds `perCode` keysyms per keycode, so keycode `code` starts at `(code - first) *
  // perCode`. A keycode is spare only when all of its entries are NoSymbol.
  KeySym *map = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &perCode);
  for (int code = first; code <= last; ++code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
    if (empty) spareKeycodes_ << static_cast<unsigned>(code);
  }
  XFree(map);
}

VirtualDesktop::~VirtualDesktop() {
  if (display_) XCloseDisplay(display_);
  stop(windowManager_);
  stop(server_);
}

void VirtualDesktop::killServer() {
  XCloseDisplay(display_); // first: Xlib ends a process whose connection breaks
  display_ = nullptr;
  ::kill(server_, SIGKILL);
  ::waitpid(server_, nullptr, 0);
  server_ = -1;
}

// Stops openbox but leaves Xvfb running; the destructor stops Xvfb later through `server_`.
void VirtualDesktop::fail(const QString &why) {
  failure_ = why;
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  stop(windowManager_);
}

// XSync returns only after the server has processed every request sent so far.
void VirtualDesktop::flush() { XSync(display_, False); }

// Walks the managed windows and returns the first whose `_NET_WM_PID` equals `pid`, or 0 when
// there is none.
VirtualDesktop::WindowId VirtualDesktop::windowOf(pid_t pid) {
  const Window root = DefaultRootWindow(display_);
  for (unsigned long window : cardinals(display_, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto owner = cardinals(display_, window, "_NET_WM_PID", XA_CARDINAL);
    if (!owner.isEmpty() && owner.first() == static_cast<unsigned long>(pid)) return window;
  }
  return 0;
}

bool VirtualDesktop::isViewable(WindowId window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

QString VirtualDesktop::caption(WindowId window) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  QString text;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display_, "UTF8_STRING", False), &actualType, &format, &count, &after,
                         &data) == Success &&
      data)
    text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
  if (data) XFree(data);
  return text;
}

// The size comes from the window's attributes and the position from translating its origin to root
// coordinates. A window that is gone yields an empty rect.
QRect VirtualDesktop::clientRect(WindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

QSize VirtualDesktop::outerSize(WindowId window) { return outerRect(window).size(); }

QRect VirtualDesktop::outerRect(WindowId window) {
  const QList<unsigned long> extents = cardinals(display_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  const QRect client = clientRect(window);
  if (extents.size() != 4) return client;
  // `_NET_FRAME_EXTENTS` lists left, right, top, bottom. Example: client (100, 50, 312×200) with
  // extents 1, 1, 20, 1 becomes (99, 30, 314×221).
  return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

bool VirtualDesktop::hasFocus(WindowId window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may sit on the window or on a window inside it.
  while (focus != 0 && focus != PointerRoot) {
    if (focus == window) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root) break;
    focus = parent;
  }
  return false;
}

// Collects the viewable override-redirect children of the root, which are windows the window
// manager does not frame, such as a dropped list. Their rects are already in screen coordinates.
QList<QRect> VirtualDesktop::popups() {
  QList<QRect> found;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
        attributes.override_redirect)
      found << QRect(attributes.x, attributes.y, attributes.width, attributes.height);
  }
  if (children) XFree(children);
  return found;
}

// A request to the window manager about `window`, as a pager or a person
// makes it (source indication 2), with the request's two first values.
void VirtualDesktop::askWindowManager(WindowId window, const char *request, long first, long second) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display_, request, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = first;
  message.xclient.data.l[1] = second;
  // EWMH requests go to the root window with these two masks, where the window manager receives
  // them.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  flush();
}

bool VirtualDesktop::activate(WindowId window) {
  // Sends source 2 and then the timestamp, and polls every millisecond until the window holds the
  // focus.
  askWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  QElapsedTimer clock;
  clock.start();
  while (!hasFocus(window)) {
    if (clock.elapsed() > kStartTimeoutMs) return false;
    QThread::msleep(1);
  }
  return true;
}

void VirtualDesktop::closeThroughWindowManager(WindowId window) {
  // For closing, the order is the reverse of activation: the timestamp comes first and the source
  // indication second.
  askWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

// Reads the root window, so the result shows whatever lies on top at that area. Only the low 24
// bits of each pixel are kept, matching the 24-bit screen. An area the server refuses gives a null
// image.
QImage VirtualDesktop::grab(const QRect &area) {
  XImage *pixels =
      XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(), static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  if (!pixels) return {};
  QImage image(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) image.setPixel(x, y, static_cast<QRgb>(XGetPixel(pixels, x, y) & 0xffffff));
  XDestroyImage(pixels);
  return image;
}

void VirtualDesktop::movePointer(QPoint onScreen) {
  // Screen -1 makes XTest move the pointer on the current screen.
  XTestFakeMotionEvent(display_, -1, onScreen.x(), onScreen.y(), CurrentTime);
  flush();
}

void VirtualDesktop::pressButton(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  flush();
}

void VirtualDesktop::releaseButton(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  flush();
}

void VirtualDesktop::click(QPoint onScreen, int button) {
  movePointer(onScreen);
  pressButton(button);
  releaseButton(button);
}

// A found keycode is used only when its first level is exactly this keysym. Otherwise, for example
// for a Cyrillic letter or a symbol that needs Shift, a spare keycode receives the keysym. The
// result is 0 once all spare keycodes are used.
unsigned VirtualDesktop::keycodeFor(unsigned long keysym) {
  if (const KeyCode code = XKeysymToKeycode(display_, keysym);
      code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) == keysym)
    return code;
  // Give the symbol a spare key of its own, on both levels so that no shift matters.
  if (givenKeys_.contains(keysym)) return givenKeys_.value(keysym);
  if (spareKeycodes_.isEmpty()) return 0;
  const unsigned code = spareKeycodes_.takeFirst();
  KeySym both[2] = {keysym, keysym};
  // Maps one keycode with two keysyms per code, so the symbol is the same with or without Shift.
  XChangeKeyboardMapping(display_, static_cast<int>(code), 2, both, 1);
  flush();
  givenKeys_.insert(keysym, code);
  return code;
}

// Modifiers go down in order, the key is pressed and released, and the modifiers come up in the
// same order. A single flush at the end sends all of it together.
void VirtualDesktop::key(const char *name, const QStringList &modifiers) {
  QList<unsigned> held;
  for (const QString &modifier : modifiers) held << keycodeFor(XStringToKeysym(modifier.toLatin1().constData()));
  const unsigned code = keycodeFor(XStringToKeysym(name));
  for (unsigned m : held) XTestFakeKeyEvent(display_, m, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  for (unsigned m : held) XTestFakeKeyEvent(display_, m, False, CurrentTime);
  flush();
}

// Leaves the key down until `releaseKey`, which lets go of the key first and its modifiers after
// it.
void VirtualDesktop::pressKey(const char *name, const QStringList &modifiers) {
  for (const QString &modifier : modifiers)
    XTestFakeKeyEvent(display_, keycodeFor(XStringToKeysym(modifier.toLatin1().constData())), True, CurrentTime);
  XTestFakeKeyEvent(display_, keycodeFor(XStringToKeysym(name)), True, CurrentTime);
  flush();
}

void VirtualDesktop::releaseKey(const char *name, const QStringList &modifiers) {
  XTestFakeKeyEvent(display_, keycodeFor(XStringToKeysym(name)), False, CurrentTime);
  for (const QString &modifier : modifiers)
    XTestFakeKeyEvent(display_, keycodeFor(XStringToKeysym(modifier.toLatin1().constData())), False, CurrentTime);
  flush();
}

// Any earlier window is destroyed first, so at most one other window exists. That window is a
// plain managed window, not an override-redirect one.
void VirtualDesktop::openOtherWindow() {
  closeOtherWindow();
  otherWindow_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 700, 500, 200, 150, 0, 0, 0xffffff);
  XMapWindow(display_, otherWindow_);
  flush();
}

void VirtualDesktop::closeOtherWindow() {
  if (otherWindow_ == 0) return;
  XDestroyWindow(display_, otherWindow_);
  otherWindow_ = 0;
  flush();
}

void VirtualDesktop::type(const QString &text) {
  for (QChar c : text) {
    // Each character is pressed, released and flushed on its own, so characters arrive in order
    // even when they use spare keycodes.
    const unsigned code = keycodeFor(keysymOf(c));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    flush();
  }
}
