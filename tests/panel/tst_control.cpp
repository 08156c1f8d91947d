// Other programs steering the panel through its control socket: the real
// window in this process, its socket, clients as other programs are, the
// frames read at the line; and the program itself for --send, a second
// panel and another user.

#include "control_input.h"
#include "control_place.h"
#include "panel_program.h"
#include "panel_rig.h"

#include <QLocalSocket>
#include <QProcess>
#include <QTcpSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A client of the panel: it says lines and reads the replies.
template <class Socket> struct Client {
  // The socket type needs write, readAll and state, which both QLocalSocket and QTcpSocket have,
  // so one client serves both the local socket and the TCP tests.
  Socket socket;
  // Bytes received but not yet handed out as a line. A reply can arrive split, or several lines
  // can arrive at once, so what follows a newline waits here for the next call.
  QByteArray got;

  // The next line the panel says; empty when none comes.
  QByteArray next(int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    // The socket fills its buffer only while events are processed, so this runs the event loop in
    // 5 ms slices. It stops once a whole line is buffered or timeoutMs has passed. With the
    // default 3000, a panel that stays silent makes next return an empty array after about 3 s.
    while (!got.contains('\n') && clock.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      got += socket.readAll();
    }
    const qsizetype end = got.indexOf('\n');
    // No newline arrived in time. Any partial bytes stay in got, and the empty result never equals
    // a real reply in the comparisons.
    if (end < 0) return {};
    const QByteArray line = got.left(end);
    // Drops the line and its newline (end + 1 bytes). With "ok\nevent x\n" buffered, this call
    // gives "ok" and the next call gives "event x".
    got.remove(0, end + 1);
    return line;
  }
  // Returns the first complete line in got. That could be a line buffered before this request
  // rather than its reply, so callers read pending events with next first.
  QByteArray ask(const QByteArray &line) {
    socket.write(line + "\n");
    return next();
  }
  // Whether the panel ended the connection.
  bool ended(int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    // Zero is UnconnectedState for both socket classes. The enum type is taken from state()
    // itself, so the same code compiles for either socket.
    while (socket.state() != std::remove_reference_t<decltype(socket.state())>(0) && clock.elapsed() < timeoutMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return socket.state() == std::remove_reference_t<decltype(socket.state())>(0);
  }
};

using LocalClient = Client<QLocalSocket>;
using TcpClient = Client<QTcpSocket>;

// Whether something listens on TCP `port` of `address` ("0100007F" is
// 127.0.0.1), from the kernel's table.
bool listensOn(const QByteArray &address, int port, const char *table = "/proc/net/tcp") {
  // A missing or unreadable table counts as nothing listening.
  QFile file(table);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray local = address + ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
  for (const QByteArray &row : file.readAll().split('\n')) {
    const QList<QByteArray> fields = row.simplified().split(' ');
    // After simplified, field 1 is the local address and field 3 the socket state, where "0A"
    // means listening. The header row and connected sockets do not match.
    if (fields.size() > 3 && fields[1] == local && fields[3] == "0A") return true;
  }
  return false;
}

// Listening on port 0 makes the kernel pick an unused loopback port. The probe server closes on
// return, which frees the port for the panel to bind.
int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

} // namespace

class ControlTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelRig> rig;
  // Made on the rig's window and line after the rig has started, and reset before the rig in
  // cleanup, so it never outlives the window it drives.
  std::unique_ptr<ControlInput> control;

  // Pointing XDG_RUNTIME_DIR at the rig's folder puts the control socket inside the test's own
  // folder. The files give three channels and two preset names for channel 1. The start frame is
  // checked before the control input exists, so every later frame in the tap comes from the step
  // under test.
  void start(const remote::ControlSettings &settings = {}) {
    rig = std::make_unique<PanelRig>();
    qputenv("XDG_RUNTIME_DIR", rig->folder.path().toLocal8Bit());
    rig->folder.write("channel.ini", "Gate\r\nYard\r\nHall\r\n");
    rig->folder.write("preset_01ch.ini", "Door\r\nRoad\r\n");
    QCOMPARE(rig->start(), QStringList("00 300AF"));
    control = std::make_unique<ControlInput>(*rig->window, rig->window->line(), "default", settings);
    // An empty path means no socket was made, and every test that connects depends on one.
    QVERIFY(!control->socketPath().isEmpty());
  }

  std::unique_ptr<LocalClient> connect() {
    auto client = std::make_unique<LocalClient>();
    client->socket.connectToServer(control->socketPath());
    // Gives nullptr when the server does not accept within 3 s.
    if (!client->socket.waitForConnected(3000)) return nullptr;
    return client;
  }

private slots:
  void cleanup() {
    // The control input goes first because it refers to the window the rig owns.
    control.reset();
    rig.reset();
  }

  // Each line a client says, the reply, and the frames it puts on the line.
  void commands_data() {
    // Each step is split on " =>" into line, reply and frames. An empty frames part means no frame
    // may appear at all.
    QTest::addColumn<QStringList>("steps"); // "line => reply => frame, frame"
    QTest::newRow("press and release, as the mouse's")
        << QStringList{"press sbUp => ok press sbUp => 00 28A00", "release => ok release => 00 28100"};
    QTest::newRow("click a switch") << QStringList{"click sbIris => ok click sbIris => 00 300A8"};
    QTest::newRow("click Call") << QStringList{"click sbPresetCall => ok click sbPresetCall => 00 30000"};
    QTest::newRow("a press of a button that is no hold is a click")
        << QStringList{"press sbAGC => ok press sbAGC => 00 300AE"};
    QTest::newRow("channels") << QStringList{"channel 2 => ok channel 2 => 01 300AF",
                                             "channel next => ok channel 3 => 02 300AF",
                                             "channel prev => ok channel 2 => 01 300AF"};
    QTest::newRow("presets, named or not") << QStringList{"preset call 2 => ok preset call 2 => 00 30001",
                                                          "preset store 3 => ok preset store 3 => 00 30066",
                                                          "preset call 64 => ok preset call 64 => 00 3003F"};
    // Bad input: an error, and nothing else.
    QTest::newRow("an unknown command") << QStringList{"jump sbUp => err unknown no such command: say help =>"};
    QTest::newRow("a control that cannot be pressed")
        << QStringList{"press sbShutterOn => err name sbShutterOn is no control that can be pressed =>",
                       "press lbInd => err name lbInd is no control that can be pressed =>",
                       "click fmZodo => err name fmZodo is no control that can be pressed =>"};
    // "channel 4" is in 1 to 64 but still refused, because channel.ini lists only three channels.
    QTest::newRow("numbers out of range") << QStringList{
        "channel 65 => err range N must be 1 to 64 =>",          "channel 4 => err range the list has 3 channels =>",
        "preset call 0 => err range N must be 1 to 64 =>",       "hold sbUp 0 => err range MS must be 1 to 60000 =>",
        "hold sbUp 60001 => err range MS must be 1 to 60000 =>", "channel x => err usage N must be a number =>"};
    QTest::newRow("a switch held") << QStringList{
        "hold sbIris 100 => err usage sbIris is not held: say click sbIris =>"};
    QTest::newRow("words missing") << QStringList{"press => err usage say: press NAME =>",
                                                  "preset 3 => err usage say: "
                                                  "preset call N or preset store N =>"};
  }
  // Each reply must match exactly, and then exactly the listed frames must appear on the line. The
  // closing status shows that error replies leave the connection open.
  void commands() {
    QFETCH(QStringList, steps);
    start();
    auto client = connect();
    QVERIFY(client);
    for (const QString &step : steps) {
      // The frames part may be only spaces. Trimming it gives an empty string, which means no
      // frames are expected.
      const QStringList parts = step.split(" =>");
      const QByteArray line = parts[0].toUtf8();
      const QByteArray reply = parts[1].trimmed().toUtf8();
      const QString after = parts[2].trimmed();
      const QStringList frames = after.isEmpty() ? QStringList() : after.split(", ");
      QCOMPARE(client->ask(line), reply);
      QCOMPARE(rig->tap.exactly(int(frames.size()), 40), frames);
    }
    QVERIFY(client->ask("status").startsWith("ok channel=")); // and still answering
  }

  // A hold a connection started ends when the connection goes; one started
  // by another input is not the connection's to end.
  void deadMan() {
    // First case: dropping the client ends its hold with one stop frame. Second case: the mouse
    // presses sbUp while the client's hold is on, so dropping the client must send nothing for 100
    // ms. Only the mouse's release sends the stop.
    start();
    auto client = connect();
    QCOMPARE(client->ask("press sbLt"), QByteArray("ok press sbLt"));
    QCOMPARE(rig->tap.next(1), QStringList("00 28800"));
    client.reset();
    QCOMPARE(rig->tap.exactly(1), QStringList("00 28100"));
    client = connect();
    QCOMPARE(client->ask("press sbDn"), QByteArray("ok press sbDn"));
    QCOMPARE(rig->tap.next(1), QStringList("00 28E00"));
    rig->press(rig->window->sbUp); // the mouse takes the hold
    QCOMPARE(rig->tap.next(1), QStringList("00 28A00"));
    client.reset();
    QCOMPARE(rig->tap.during(100), QStringList());
    rig->release(rig->window->sbUp);
    QCOMPARE(rig->tap.exactly(1), QStringList("00 28100"));
  }

  // "hold" ends by itself, whether or not the client stays.
  void holdEndsByItself() {
    // The clock starts before the request, so took covers the whole 600 ms hold. The lower bound
    // of 590 leaves 10 ms for timer granularity. The client is dropped right after the reply,
    // which shows the stop does not depend on the connection.
    start();
    auto client = connect();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(client->ask("hold sbRt 600"), QByteArray("ok hold sbRt 600"));
    client.reset();
    QCOMPARE(rig->tap.next(1), QStringList("00 28C00"));
    QCOMPARE(rig->tap.next(1, 5000), QStringList("00 28100"));
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 590 && took < 3000, qPrintable(QString::number(took))); // the stop only guarded against a hang
  }

  // After watch, every change is pushed as an event line ahead of its frame: the held state first,
  // then the frame. Index 2 of pickChannel is reported as channel 3, named Hall, and its preset
  // shows as "-". Closing the master side of the pseudo-terminal must bring "event line failed".
  void statusAndWatch() {
    start();
    auto client = connect();
    QCOMPARE(client->ask("status"), QByteArray("ok channel=1 name=Gate preset=1 held=- line=ok layout=compact"));
    QCOMPARE(client->ask("watch"), QByteArray("ok watch"));
    rig->press(rig->window->sbUp);
    QCOMPARE(client->next(), QByteArray("event held sbUp"));
    QCOMPARE(client->next(), QByteArray("event frame 00 28A00"));
    QCOMPARE(client->ask("status"), QByteArray("ok channel=1 name=Gate preset=1 held=sbUp line=ok layout=compact"));
    rig->release(rig->window->sbUp);
    QCOMPARE(client->next(), QByteArray("event held -"));
    QCOMPARE(client->next(), QByteArray("event frame 00 28100"));
    rig->pickChannel(2);
    QCOMPARE(client->next(), QByteArray("event channel 3"));
    QCOMPARE(client->next(), QByteArray("event frame 02 300AF"));
    rig->clickToggle(rig->window->sbMore);
    QCOMPARE(client->ask("status"), QByteArray("ok channel=3 name=Hall preset=- held=- line=ok layout=speed"));
    rig->line.closeMaster();
    QCOMPARE(client->next(), QByteArray("event line failed"));
  }

  // What ends a connection at once, with nothing pressed; the panel goes on
  // answering others.
  void connectionsEnded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("reply");
    // A 1025-byte line plus its newline is over the limit. 5000 bytes with no newline must fail
    // the same way, without the panel waiting for a line end.
    QTest::newRow("a line over 1 KiB") << QByteArray(1025, 'a') + "\n" << QByteArray("err size a line over 1024 bytes");
    QTest::newRow("1 KiB and more without an end")
        << QByteArray(5000, 'a') << QByteArray("err size a line over 1024 bytes");
    // The HTTP rows expect no reply, only a closed connection. The "press sbUp" in the POST body
    // must not press anything.
    QTest::newRow("an HTTP request") << QByteArray("GET /press%20sbUp HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                     << QByteArray();
    QTest::newRow("an HTTP request in a POST body")
        << QByteArray("POST / HTTP/1.1\r\n\r\npress sbUp\n") << QByteArray();
  }
  void connectionsEnded() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, reply);
    start();
    auto client = connect();
    // After the bytes, the panel must close the connection, put no frame on the line for 100 ms,
    // and still answer a new client.
    client->socket.write(bytes);
    if (!reply.isEmpty()) QCOMPARE(client->next(), reply);
    QVERIFY(client->ended());
    QCOMPARE(rig->tap.during(100), QStringList());
    auto other = connect();
    QVERIFY(other->ask("status").startsWith("ok"));
  }

  // A line of exactly 1 KiB is taken; bytes that are not UTF-8 are an error.
  void lineLimits() {
    start();
    auto client = connect();
    // "press " is 6 bytes, so the line is exactly 1024 bytes and is parsed, with the name echoed
    // as 1018 x's. The newline that ask adds does not count toward the limit.
    QCOMPARE(client->ask("press " + QByteArray(1024 - 6, 'x')),
             "err name " + QByteArray(1018, 'x') + " is no control that can be pressed");
    // 0xFF and 0xFE never occur in UTF-8, so the whole line is refused. The click that follows
    // shows the connection stays usable.
    QCOMPARE(client->ask("press sb\xff\xfeUp"), QByteArray("err encoding bytes that are not UTF-8"));
    QCOMPARE(client->ask("click sbIris"), QByteArray("ok click sbIris"));
  }

  void sixteenConnectionsAtMost() {
    start();
    std::vector<std::unique_ptr<LocalClient>> clients;
    // Each of the kMaxConnections clients must answer help, which shows all of them were fully
    // served, not just queued.
    for (int i = 0; i < ControlInput::kMaxConnections; ++i) {
      clients.push_back(connect());
      QCOMPARE(clients.back()->ask("help").left(3), QByteArray("ok "));
    }
    // The extra client is still accepted at the socket level, which is why QVERIFY(extra) holds.
    // It is then told busy and closed.
    auto extra = connect();
    QVERIFY(extra);
    QCOMPARE(extra->next(), QByteArray("err busy more than 16 connections"));
    QVERIFY(extra->ended());
    // Dropping one client frees a place. The 50 ms wait lets the panel see the disconnect before
    // the next connect.
    clients.pop_back();
    QTest::qWait(50);
    auto again = connect();
    QVERIFY(again->ask("status").startsWith("ok"));
  }

  // The folder is the user's alone, the socket too.
  void modes() {
    // Only the permission bits are compared: 0700 on the folder, 0600 on the socket. The folder
    // must also belong to the test's real uid.
    start();
    struct stat folder {
    }, socket{};
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(control->socketPath()).path()).constData(), &folder), 0);
    QCOMPARE(::stat(QFile::encodeName(control->socketPath()).constData(), &socket), 0);
    QCOMPARE(folder.st_mode & 0777, 0700u);
    QCOMPARE(socket.st_mode & 0777, 0600u);
    QVERIFY(S_ISSOCK(socket.st_mode));
    QCOMPARE(folder.st_uid, ::getuid());
  }

  // A folder reachable by others is not used; a stale socket is replaced.
  void folderAndStaleSocket() {
    // Built without start(), so the domedesk folder can exist with mode 0755 before any panel
    // does. The chmod after mkdir makes the mode exact whatever the umask removed. The scoped
    // ControlInput must refuse that folder and is destroyed before the folder is made private.
    rig = std::make_unique<PanelRig>();
    qputenv("XDG_RUNTIME_DIR", rig->folder.path().toLocal8Bit());
    const QByteArray folder = QFile::encodeName(rig->folder.filePath("domedesk"));
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QCOMPARE(::chmod(folder.constData(), 0755), 0);
    QCOMPARE(rig->start(), QStringList("00 300AF"));
    {
      ControlInput refused(*rig->window, rig->window->line(), "default", {});
      QVERIFY(refused.socketPath().isEmpty());
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    // The socket of a panel that died: the file is there, nothing listens.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = folder + "/default";
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QCOMPARE(::bind(dead, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(dead);
    control = std::make_unique<ControlInput>(*rig->window, rig->window->line(), "default", remote::ControlSettings{});
    QCOMPARE(control->socketPath(), QFile::decodeName(path));
    auto client = connect();
    QVERIFY(client && client->ask("status").startsWith("ok"));
  }

  // TCP on the loopback only; with a token, every line opens with it, or
  // the connection says auth first.
  void tcpWithToken() {
    const int port = freePort();
    start({port, "s3cret"});
    QVERIFY(listensOn("0100007F", port));
    QVERIFY(!listensOn("00000000", port));
    TcpClient client;
    client.socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(client.socket.waitForConnected(3000));
    // A bare command and a line opening with a wrong word are both refused, and no frame appears.
    // A line opening with the token runs once. After "auth s3cret" no token is needed, and the
    // second click of sbIris gives "00 300A9".
    QCOMPARE(client.ask("click sbIris"),
             QByteArray("err auth say auth TOKEN first, or start each line with the token"));
    QCOMPARE(client.ask("wrong click sbIris"),
             QByteArray("err auth say auth TOKEN first, or start each line with the token"));
    QCOMPARE(rig->tap.during(50), QStringList());
    QCOMPARE(client.ask("s3cret click sbIris"), QByteArray("ok click sbIris"));
    QCOMPARE(rig->tap.exactly(1), QStringList("00 300A8"));
    QCOMPARE(client.ask("auth nope"), QByteArray("err auth wrong token"));
    QCOMPARE(client.ask("auth s3cret"), QByteArray("ok auth"));
    QCOMPARE(client.ask("click sbIris"), QByteArray("ok click sbIris"));
    QCOMPARE(rig->tap.exactly(1), QStringList("00 300A9"));
  }

  // The program: --send's statuses, a second panel on the same name, and
  // another user, who cannot reach the folder.
  void theProgram() {
    // Runs the built program as its own process with its own folder and pseudo-terminal. The test
    // waits up to 20 s for the start frame and 10 s for the socket file before any client runs.
    WorkFolder folder;
    PtyPair line;
    FrameTap tap(line);
    const QProcessEnvironment environment = panelEnvironment(line.slavePath(), {"XDG_RUNTIME_DIR=" + folder.path()});
    QProcess panel;
    startPanel(panel, DOMEDESK_BINARY, folder.path(), {}, environment);
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.filePath("domedesk/default")), 10000);
    // Each call starts a new copy of the program with the same environment, so it finds the same
    // socket. It returns the exit code, the trimmed stdout and the stderr. When become is given,
    // it runs in the child before the program starts.
    const auto send = [&](const QStringList &arguments, const std::function<void()> &become = {}) {
      QProcess client;
      if (become) client.setChildProcessModifier(become);
      startPanel(client, DOMEDESK_BINARY, QDir::currentPath(), arguments, environment);
      client.waitForFinished(20000);
      return std::tuple(client.exitCode(), client.readAllStandardOutput().trimmed(), client.readAllStandardError());
    };
    auto [status, out, err] = send({"--send", "click sbIris"});
    // The exit codes checked here are 0 for an ok reply, 1 for an err reply, and 2 when no panel
    // listens on the named socket.
    QCOMPARE(status, 0);
    QCOMPARE(out, QByteArray("ok click sbIris"));
    QCOMPARE(tap.exactly(1), QStringList("00 300A8"));
    std::tie(status, out, err) = send({"--send", "jump"});
    QCOMPARE(status, 1);
    QVERIFY(out.startsWith("err unknown"));
    std::tie(status, out, err) = send({"--control-name", "other", "--send", "status"});
    QCOMPARE(status, 2);
    QVERIFY2(err.contains("no panel listens on " + QFile::encodeName(folder.filePath("domedesk/other"))), err);

    // A second full panel with the same name must report that the socket is taken. After it ends,
    // the first panel still answers, so the second neither removed nor replaced the socket.
    QProcess second;
    startPanel(second, DOMEDESK_BINARY, folder.path(), {}, environment);
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("another panel has the control socket"),
                             20000);
    second.terminate();
    QVERIFY(second.waitForFinished(20000));
    std::tie(status, out, err) = send({"--send", "status"});
    QCOMPARE(status, 0); // the first keeps its socket

    // Only root can switch to nobody. As nobody, the client must exit with 2 and put nothing on
    // the line. When becoming nobody itself fails (kCannotBecome), nothing is checked.
    if (::geteuid() == 0) {
      const std::function<void()> asNobody = becomeNobody();
      QVERIFY(asNobody);
      std::tie(status, out, err) = send({"--send", "click sbIris"}, asNobody);
      if (status != kCannotBecome) { // nobody may not reach the program at all
        QCOMPARE(status, 2);
        QCOMPARE(tap.during(100), QStringList());
      }
    }
    // The socket file must be gone once the panel ends on SIGTERM.
    panel.terminate();
    QVERIFY(panel.waitForFinished(20000));
    QVERIFY(!QFileInfo::exists(folder.filePath("domedesk/default"))); // gone with the panel
  }
};

QTEST_MAIN(ControlTest)
#include "tst_control.moc"
