/*
 * Lets other programs drive the panel window over a local socket and, when a port is set, loopback
 * TCP. ControlInput owns the listeners and accepts each connection into a ControlSession. The
 * session cuts the incoming bytes into lines and refuses lines that are too long, look like HTTP
 * or are not UTF-8. It checks the token on TCP, parses each line with remote::parseCommand, runs
 * it against the TfmZodo window and writes exactly one reply line. Changes from the window and the
 * port line go out as event lines to every session that said "watch". The sessions_ list, the
 * timed hold (timedHold_ and holdTimer_) and each session's pressed button are the state the two
 * classes share.
 */
#include "control_input.h"

#include "command.h"
#include "control_place.h"
#include "uZodo.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTcpSocket>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes to standard error with the program's prefix; it is used for listening problems, while
// clients are answered through ControlSession::say instead.
void say(const QString &line) { std::fprintf(stderr, "domedesk: %s\n", qPrintable(line)); }

// What a client's socket keeps for us at most, unread: a little over a line.
constexpr qint64 kReadBuffer = 4 * remote::kMaxLineBytes;

} // namespace

// One client's connection: its lines in, its replies and events out.
class ControlSession : public QObject {
public:
  ControlSession(ControlInput &input, QIODevice *connection, bool tcp)
      : input_(input), connection_(connection), tcp_(tcp) {
    // Making the session the connection's parent means that deleting the session also closes and
    // frees its socket.
    connection_->setParent(this);
    connect(connection_, &QIODevice::readyRead, this, &ControlSession::readLines);
    // QLocalSocket is not a QAbstractSocket, so each kind is cast separately. Both kinds cap their
    // read buffer and report their end to ended().
    if (auto *local = qobject_cast<QLocalSocket *>(connection_)) {
      // With the buffer capped, a client that floods without newlines is held to kReadBuffer
      // unread bytes in the socket instead of growing memory.
      local->setReadBufferSize(kReadBuffer);
      connect(local, &QLocalSocket::disconnected, this, [this] { input_.ended(this); });
    } else if (auto *socket = qobject_cast<QAbstractSocket *>(connection_)) {
      socket->setReadBufferSize(kReadBuffer);
      connect(socket, &QAbstractSocket::disconnected, this, [this] { input_.ended(this); });
    }
  }

  // Only queues the line and its newline; the bytes go out when control returns to the event loop.
  void say(QByteArrayView line) {
    connection_->write(line.data(), line.size());
    connection_->write("\n", 1);
  }

  // Ends the connection once what was said has gone out.
  void close() {
    // Both disconnect calls first let any queued writes go out, so an "err" said just before
    // close() still reaches the client.
    if (auto *local = qobject_cast<QLocalSocket *>(connection_))
      local->disconnectFromServer();
    else if (auto *socket = qobject_cast<QAbstractSocket *>(connection_))
      socket->disconnectFromHost();
  }

  // Set only by the "watch" command and never cleared afterwards; tell() sends events only to
  // sessions that have it set.
  bool watching = false;
  // ended() releases this button only if the window still holds it, so a later press by someone
  // else is not cut short.
  SpeedButton *pressed = nullptr; // the hold this connection started

private:
  void readLines() {
    // The isOpen() test stops the loop after close(), so no further lines are answered once an
    // error has ended the connection.
    while (connection_->bytesAvailable() > 0 && connection_->isOpen()) {
      pending_ += connection_->read(kReadBuffer);
      qsizetype end = 0;
      while ((end = pending_.indexOf('\n')) >= 0) {
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        // Drops one trailing carriage return, so clients that end lines with CRLF are read the
        // same as clients that end them with LF.
        if (line.endsWith('\r')) line.chop(1);
        if (!answer(line)) return;
      }
      // Checked only after every complete line has been taken out. What is left is a partial line,
      // and once it is longer than the limit no newline can save it.
      if (pending_.size() > qsizetype(remote::kMaxLineBytes)) {
        tooLong();
        return;
      }
    }
  }

  void tooLong() {
    say("err size a line over 1024 bytes");
    pending_.clear();
    close();
  }

  // False once the connection is to end.
  bool answer(QByteArrayView line) {
    // A complete line can still exceed the limit when it arrived together with its newline in a
    // single read.
    if (line.size() > qsizetype(remote::kMaxLineBytes)) {
      tooLong();
      return false;
    }
    const std::string_view text(line.data(), std::size_t(line.size()));
    // The connection is closed without any reply line.
    if (remote::looksLikeHttp(text)) { // a web page's request: nothing for it
      close();
      return false;
    }
    // Unlike a line that is too long, bad encoding only gets an error and the connection stays
    // open.
    if (!line.isValidUtf8()) {
      say("err encoding bytes that are not UTF-8");
      return true;
    }
    const QByteArray &token = input_.settings_.token;
    // Only TCP clients can need the token, and only when one is configured and they have not yet
    // said "auth"; local socket clients never need it.
    const bool needsToken = tcp_ && !token.isEmpty() && !authorized_;
    QByteArrayView command = line;
    bool tokenOpened = false;
    if (needsToken && remote::startsWithToken(line, token)) {
      // Skips the token and one separator byte. Example: with token "abc", the line "abc status"
      // leaves "status".
      command = line.sliced(token.size() + 1);
      tokenOpened = true;
    }
    const auto parsed = remote::parseCommand(std::string_view(command.data(), std::size_t(command.size())));
    const auto *asked = std::get_if<remote::Command>(&parsed);
    if (asked && asked->verb == remote::Verb::Auth) {
      // "auth" is always accepted on the local socket or when no token is set. authorized_ can
      // only change from false to true, and only on TCP.
      const bool right = !tcp_ || token.isEmpty() || remote::isToken(QByteArray::fromStdString(asked->name), token);
      authorized_ = authorized_ || (right && tcp_);
      say(right ? "ok auth" : "err auth wrong token");
    } else if (needsToken && !tokenOpened) {
      // This check comes before the parse error, so an unauthorized TCP client gets the auth error
      // even for a malformed line.
      say("err auth say auth TOKEN first, or start each line with the token");
    } else if (const auto *error = std::get_if<remote::Error>(&parsed)) {
      say("err " + QByteArray::fromStdString(error->kind) + " " + QByteArray::fromStdString(error->text));
    } else {
      say(run(*asked));
    }
    return true;
  }

  QByteArray run(const remote::Command &asked);

  ControlInput &input_;
  QIODevice *connection_;
  bool tcp_;
  bool authorized_ = false;
  QByteArray pending_;
};

namespace {

// Builds the one-line reply to "status". The number lambda turns 0-based indexes into 1-based
// ones, with "-" for -1. Example: channel index 2, no preset and nothing held gives "ok channel=3
// name=… preset=- held=- …".
QByteArray status(const TfmZodo &window, const PortLine &line) {
  const auto number = [](int index) { return index < 0 ? QByteArray("-") : QByteArray::number(index + 1); };
  const int channel = window.cbChannel->ItemIndex();
  const SpeedButton *held = window.held();
  // When both layout buttons are down, "full" wins.
  const QByteArray layout = window.sbMoreAll->isDown() ? "full" : window.sbMore->isDown() ? "speed" : "compact";
  return "ok channel=" + number(channel) +
         " name=" + (channel < 0 ? QByteArray("-") : window.cbChannel->entryText(channel).toUtf8()) +
         " preset=" + number(window.cbPreset->ItemIndex()) + " held=" + (held ? held->objectName().toLatin1() : "-") +
         " line=" + (line.state() == PortLine::State::Working ? "ok" : "failed") + " layout=" + layout;
}

} // namespace

// Finds the button by its object name and the button's table row. A row counts as held when it has
// both mouse handlers, and as pressable when it is held or has onClick. The first switch rejects
// press, click and hold on anything else; the second switch runs the command.
QByteArray ControlSession::run(const remote::Command &asked) {
  TfmZodo &window = input_.window_;
  const QByteArray name = QByteArray::fromStdString(asked.name);
  // With an empty name no lookup is done, so the button is null and no press-type verb can pass
  // the check.
  auto *button = asked.name.empty() ? nullptr : window.findChild<SpeedButton *>(QString::fromUtf8(name));
  const ControlRow *row = button ? window.rowOf(button) : nullptr;
  const bool held = row && row->onMouseDown && row->onMouseUp;
  const bool pressable = held || (row && row->onClick);
  using remote::Verb;
  switch (asked.verb) {
  case Verb::Press:
  case Verb::Click:
  case Verb::Hold:
    if (!pressable) return "err name " + name + " is no control that can be pressed";
    break;
  default:
    break;
  }
  switch (asked.verb) {
  case Verb::Press:
    window.press(button);
    // Recorded only when the press actually left this button held, so ended() can release it if
    // this client leaves.
    if (window.held() == button) pressed = button;
    return "ok press " + name;
  case Verb::Release:
    // Releases whatever is held, whoever pressed it; this session's pressed is not cleared.
    window.release();
    return "ok release";
  case Verb::Click:
    window.click(button);
    return "ok click " + name;
  case Verb::Hold:
    // Buttons that have only onClick pass the pressable check but cannot be held, so the reply
    // points the client to click.
    if (!held) return "err usage " + name + " is not held: say click " + name;
    input_.holdFor(button, asked.number);
    return "ok hold " + name + " " + QByteArray::number(asked.number);
  case Verb::Channel:
    // Only the upper bound is checked here. Numbers are 1-based: with 5 channels, "channel 5"
    // selects index 4 and "channel 6" gets the range error.
    if (asked.number > window.cbChannel->count())
      return "err range the list has " + QByteArray::number(window.cbChannel->count()) + " channels";
    window.selectChannel(asked.number - 1);
    return "ok channel " + QByteArray::number(asked.number);
  case Verb::ChannelNext:
  case Verb::ChannelPrevious:
    window.stepChannel(asked.verb == Verb::ChannelNext ? 1 : -1);
    // The reply gives the index after the step, read back from the list and turned 1-based.
    return "ok channel " + QByteArray::number(window.cbChannel->ItemIndex() + 1);
  case Verb::PresetCall:
    // Preset numbers are 1-based and not range-checked here.
    window.callPreset(asked.number - 1);
    return "ok preset call " + QByteArray::number(asked.number);
  case Verb::PresetStore:
    window.storePreset(asked.number - 1);
    return "ok preset store " + QByteArray::number(asked.number);
  case Verb::Status:
    return status(window, input_.line_);
  case Verb::Watch:
    watching = true;
    return "ok watch";
  case Verb::Help:
    return "ok " + QByteArray(remote::vocabulary().data(), qsizetype(remote::vocabulary().size()));
  case Verb::Auth:
    // answer() handles "auth" before run() is ever called, so this case only leads to the "err
    // unknown" below.
    break;
  }
  return "err unknown";
}

ControlInput::ControlInput(TfmZodo &window, const PortLine &line, const QString &name,
                           const remote::ControlSettings &settings, QObject *parent)
    : QObject(parent), window_(window), line_(line), settings_(settings) {
  // A single-shot precise timer, so that "hold NAME MS" ends once and close to the time asked for.
  holdTimer_.setSingleShot(true);
  holdTimer_.setTimerType(Qt::PreciseTimer);
  connect(&holdTimer_, &QTimer::timeout, this, [this] {
    // Releases only if the timed button is still the one held. Example: "hold sbUp 500", then
    // another client presses sbDn at 200 ms; at 500 ms the window holds sbDn, so nothing is
    // released.
    if (timedHold_ && window_.held() == timedHold_) window_.release();
    timedHold_ = nullptr;
  });
  connect(&window_, &TfmZodo::heldChanged, this, [this](SpeedButton *control) {
    tell("event held " + (control ? control->objectName().toLatin1() : QByteArray("-")));
  });
  connect(&window_, &TfmZodo::channelChanged, this,
          [this](int index) { tell("event channel " + QByteArray::number(index + 1)); });
  connect(&line_, &PortLine::frameWritten, this, [this](const ptz::Frame &frame) {
    const auto *text = reinterpret_cast<const char *>(frame.data());
    // Sends the frame's bytes 3–4 and 12–16 unchanged as text.
    tell("event frame " + QByteArray(text + 3, 2) + " " + QByteArray(text + 12, 5));
  });
  connect(&line_, &PortLine::changed, this, [this](PortLine::State state) {
    tell(state == PortLine::State::Working ? "event line ok" : "event line failed");
  });
  // The socket is always tried; TCP is tried only for a positive port. Either can fail and the
  // panel keeps running.
  listenOnSocket(name);
  if (settings_.port > 0) listenOnPort(settings_.port);
}

ControlInput::~ControlInput() {
  // Sessions are deleted first because they refer to this object's members; the exchange leaves
  // sessions_ empty while they go.
  qDeleteAll(std::exchange(sessions_, {})); // before the members they use go
  local_.close();
  // socketPath_ is set only after a listen succeeded, so only a socket file this panel made is
  // removed.
  if (!socketPath_.isEmpty()) QFile::remove(socketPath_);
}

void ControlInput::listenOnSocket(const QString &name) {
  QString why;
  const QString folder = privateControlFolder(why);
  if (folder.isEmpty()) {
    say("control socket: " + why + "; running without one");
    return;
  }
  const QString path = QDir(folder).filePath(name);
  struct stat status {};
  // lstat does not follow links, so a link at the path counts as "no socket" and is left alone.
  if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode)) {
      say(path + " exists and is no socket; running without a control socket");
      return;
    }
    QLocalSocket probe;
    probe.connectToServer(path);
    // A successful connect within 500 ms means a live panel owns the name. Otherwise the socket is
    // treated as left over and removed before listening.
    if (probe.waitForConnected(500)) {
      say("another panel has the control socket " + path + "; running without one");
      return;
    }
    QFile::remove(path); // a dead panel's
  }
  if (!local_.listen(path)) {
    say("control socket " + path + ": " + local_.errorString() + "; running without one");
    return;
  }
  ::chmod(QFile::encodeName(path).constData(), 0600);
  socketPath_ = path;
  // Takes every pending connection on each signal, since one signal can stand for several clients.
  connect(&local_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *connection = local_.nextPendingConnection()) accept(connection, false);
  });
}

void ControlInput::listenOnPort(int port) {
  // The loopback only: other machines never reach it.
  const bool v4 = tcp4_.listen(QHostAddress::LocalHost, quint16(port));
  // Either loopback family alone is enough. The error is printed only when both fail, and it gives
  // the IPv4 server's reason.
  const bool v6 = tcp6_.listen(QHostAddress::LocalHostIPv6, quint16(port));
  if (!v4 && !v6) say(QStringLiteral("control port %1: %2").arg(port).arg(tcp4_.errorString()));
  for (QTcpServer *server : {&tcp4_, &tcp6_})
    connect(server, &QTcpServer::newConnection, this, [this, server] {
      while (QTcpSocket *connection = server->nextPendingConnection()) accept(connection, true);
    });
}

void ControlInput::accept(QIODevice *connection, bool tcp) {
  // The session is made before the count check, so a refused client still gets its "err busy" line
  // through the session and is cleaned up by ended() when it disconnects.
  auto *session = new ControlSession(*this, connection, tcp);
  session->setParent(this);
  if (sessions_.size() >= kMaxConnections) { // said, then gone once it has gone out
    session->say("err busy more than 16 connections");
    session->close();
    return;
  }
  // A refused session never enters sessions_. It does not count toward the limit and never
  // receives events. Example: with 16 sessions listed, the 17th connection is refused.
  sessions_ << session;
}

void ControlInput::ended(ControlSession *session) {
  // A camera is not left moving by a client that went away.
  if (sessions_.removeOne(session) && session->pressed && window_.held() == session->pressed) window_.release();
  // deleteLater, because this runs inside a signal sent by the session's own socket.
  session->deleteLater();
}

void ControlInput::tell(const QByteArray &event) {
  for (ControlSession *session : std::as_const(sessions_))
    if (session->watching) session->say(event);
}

// Starting the timer again drops any earlier timed hold's end; timedHold_ now names only the
// latest button.
void ControlInput::holdFor(SpeedButton *control, int ms) {
  window_.press(control);
  timedHold_ = control;
  holdTimer_.start(ms);
}
