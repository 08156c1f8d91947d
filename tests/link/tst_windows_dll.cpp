// ptzport.dll as a Windows program uses it, run under wine with a Linux
// pseudo-terminal as COM1 (PTZPORT_COM1=Z:\dev\pts\N): what reaches the line,
// the line's settings afterwards, a port held twice, a send after the close,
// and a line that stops draining; and COM1 as a network line to a real
// ser2net serving a pseudo-terminal, raw and RFC 2217. The DLL and the probe that loads it come
// from the windows build (make windows); wine's server is kept up for the
// whole run, so that no step waits for it to linger.

#include "frame_tap.h"
#include "hostile_server.h"
#include "pty_pair.h"
#include "ser2net_server.h"

#include <QProcess>
#include <QtTest>

#include <termios.h>

namespace {

constexpr char kFrame[] = "\x02"
                          "AD00;GC7:9028A00\x03";

struct Probe {
  QStringList lines; // what the probe printed
  int status = -1;
};

} // namespace

class WindowsDllTest : public QObject {
  Q_OBJECT

  QProcessEnvironment wine_;

  // The probe's steps against COM1 = the pty.
  Probe run(const PtyPair &line, const QStringList &steps) {
    return run("Z:" + QString(line.slavePath()).replace('/', '\\'), steps);
  }
  // The probe's steps against COM1 = `com1`.
  Probe run(const QString &com1, const QStringList &steps) {
    QProcessEnvironment environment = wine_;
    environment.insert("PTZPORT_COM1", com1);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(WINDOWS_BIN);
    probe.start("wine", QStringList{"ptzport_probe.exe"} + steps);
    if (!probe.waitForFinished(30000)) {
      probe.kill();
      probe.waitForFinished();
      return {{"the probe did not end"}, -1};
    }
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput()).remove('\r');
    return {out.split('\n', Qt::SkipEmptyParts), probe.exitCode()};
  }

  static void wineServer(const QProcessEnvironment &environment, const QStringList &arguments) {
    QProcess server;
    server.setProcessEnvironment(environment);
    server.start("wineserver", arguments);
    server.waitForFinished(30000);
  }

private slots:
  void initTestCase() {
    if (!QFileInfo::exists(WINDOWS_BIN "/ptzport.dll") || !QFileInfo::exists(WINE_PREFIX "/system.reg"))
      QSKIP("no windows build: make windows builds ptzport.dll and its wine prefix");
    wine_ = QProcessEnvironment::systemEnvironment();
    wine_.insert("WINEPREFIX", WINE_PREFIX);
    wine_.insert("WINEDEBUG", "-all");
    wineServer(wine_, {"-k"});
    wineServer(wine_, {"-w"});
    wineServer(wine_, {"-p"});
    // Wine's services start with the first program: not in a test's time.
    QProcess warmUp;
    warmUp.setProcessEnvironment(wine_);
    warmUp.setStandardOutputFile(QProcess::nullDevice());
    warmUp.setStandardErrorFile(QProcess::nullDevice());
    warmUp.start("wine", {"cmd", "/c", "exit"});
    QVERIFY(warmUp.waitForFinished(60000));
  }
  void cleanupTestCase() {
    if (!wine_.isEmpty()) wineServer(wine_, {"-k"});
  }

  // Two frames, whole and once each, then the close.
  void framesArriveWhole() {
    PtyPair line;
    const Probe probe = run(line, {"open", "1", "send", kFrame, "send", kFrame, "close"});
    QCOMPARE(probe.status, 0);
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> 0"));
    QVERIFY2(probe.lines.value(1).startsWith("send -> 0 in "), qPrintable(probe.lines.join('\n')));
    QVERIFY2(probe.lines.value(2).startsWith("send -> 0 in "), qPrintable(probe.lines.join('\n')));
    QCOMPARE(probe.lines.value(3), QStringLiteral("close -> 0"));
    QCOMPARE(line.read(36), QByteArray(kFrame) + kFrame);
    QCOMPARE(line.readAvailable(100), QByteArray());
  }

  // 19200 baud, 8 data bits, no parity, one stop bit, no flow control, raw:
  // read from the Linux side once the DLL has set the line.
  void lineSettings() {
    PtyPair line;
    QCOMPARE(run(line, {"open", "1", "close"}).lines, QStringList({"open 1 -> 0", "close -> 0"}));
    termios settings{};
    QCOMPARE(::tcgetattr(line.masterFd(), &settings), 0); // on Linux, the slave's settings
    QCOMPARE(::cfgetospeed(&settings), speed_t(B19200));
    QCOMPARE(settings.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(settings.c_iflag & (IXON | IXOFF), tcflag_t(0));
    QCOMPARE(settings.c_oflag & OPOST, tcflag_t(0)); // no byte translated on the way out
  }

  // A port one holder has is refused to another (a second copy of the DLL
  // in the same program), until the first closes it. The DLL opens the port
  // unshared, and Windows refuses a second CreateFile of a COM port; wine
  // does not enforce the share mode on a device of the host, so there the
  // second open succeeds.
  void secondOpenRefused() {
    PtyPair line;
    const Probe probe = run(line, {"open", "1", "other", "1", "close", "other", "1"});
    QCOMPARE(probe.lines.size(), 4);
    QCOMPARE(probe.lines[0], QStringLiteral("open 1 -> 0"));
    QEXPECT_FAIL("", "wine does not enforce a host device's share mode", Continue);
    QCOMPARE(probe.lines[1], QStringLiteral("other 1 -> -1"));
    QCOMPARE(probe.lines[2], QStringLiteral("close -> 0"));
    QCOMPARE(probe.lines[3], QStringLiteral("other 1 -> 0"));
  }

  void sendAfterCloseFails() {
    PtyPair line;
    const Probe probe = run(line, {"open", "1", "close", "send", kFrame});
    QCOMPARE(probe.lines.value(2).section(" in ", 0, 0), QStringLiteral("send -> -1"));
    QCOMPARE(line.readAvailable(100), QByteArray());
  }

  // Nobody reads the line: once its buffer is full, a send fails after the
  // 10 ms write time-out, not later (a generous bound: wine's own timers).
  void lineThatStopsDraining() {
    PtyPair line;
    const Probe probe = run(line, {"open", "1", "fill"});
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> 0"));
    const QString fill = probe.lines.value(1);
    QVERIFY2(fill.contains("sent, the next failed in "), qPrintable(fill));
    const int ms = fill.section(' ', -2, -2).toInt();
    QVERIFY2(ms >= 5 && ms <= 200, qPrintable(fill));
    qInfo("%s", qPrintable(fill));
  }

  // Through a serial device server: each frame once. On RFC 2217 the open
  // succeeds only once the server has acknowledged 19200 8N1 as asked (the
  // server's line is reset when the probe leaves, so it is not read here).
  void networkLine_data() {
    QTest::addColumn<bool>("rfc2217");
    QTest::newRow("raw") << false;
    QTest::newRow("RFC 2217") << true;
  }
  void networkLine() {
    QFETCH(bool, rfc2217);
    PtyPair line;
    FrameTap tap(line);
    Ser2netServer server(rfc2217 ? Ser2netServer::Mode::Rfc2217 : Ser2netServer::Mode::Raw, line.slavePath());
    QVERIFY2(server.isRunning(), "ser2net did not start");
    const Probe probe = run(QString::fromLatin1(server.url()), {"open", "1", "send", kFrame, "send", kFrame, "close"});
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> 0"));
    QVERIFY2(probe.lines.value(1).startsWith("send -> 0 in "), qPrintable(probe.lines.join('\n')));
    QVERIFY2(probe.lines.value(2).startsWith("send -> 0 in "), qPrintable(probe.lines.join('\n')));
    QCOMPARE(probe.lines.value(3), QStringLiteral("close -> 0"));
    QCOMPARE(tap.exactly(2, 200), QStringList({"00 28A00", "00 28A00"}));
  }

  // Servers that never stop sending: every frame goes out, and no send holds
  // the caller much past the 10 ms write deadline (100 ms: a guard against
  // a hang, not a measure).
  void floodingServer_data() {
    QTest::addColumn<bool>("telnet");
    QTest::addColumn<int>("conduct");
    QTest::newRow("raw, flooding data") << false << int(HostileServer::Conduct::FloodData);
    QTest::newRow("RFC 2217, flooding data") << true << int(HostileServer::Conduct::FloodData);
    QTest::newRow("RFC 2217, flooding option requests") << true << int(HostileServer::Conduct::FloodRequests);
  }
  void floodingServer() {
    QFETCH(bool, telnet);
    QFETCH(int, conduct);
    HostileServer server({telnet, HostileServer::Conduct(conduct)});
    const Probe probe = run(QString::fromLatin1(server.url()), {"open", "1", "repeat", "200", "close"});
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> 0"));
    const QString repeat = probe.lines.value(1);
    QVERIFY2(repeat.startsWith("repeat -> 200 of 200 sent, the longest in "), qPrintable(repeat));
    QVERIFY2(repeat.section(' ', -2, -2).toInt() <= 110, qPrintable(repeat));
    qInfo("%s", qPrintable(repeat));
    const QByteArray stream = server.received();
    const QByteArray data = telnet ? HostileServer::parseTelnet(stream).data : stream;
    QCOMPARE(data.count(kFrame), 200);
  }

  // A server that does not agree to the line holds nothing: the open fails
  // within its time-out, and not a byte of a frame reaches the server.
  void serverThatDisagrees_data() {
    QTest::addColumn<int>("conduct");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("9600 baud") << int(HostileServer::Conduct::WrongAck) << QByteArray();
    QTest::newRow("no acknowledgement") << int(HostileServer::Conduct::NoAck) << QByteArray("?timeout=0.3");
  }
  void serverThatDisagrees() {
    QFETCH(int, conduct);
    QFETCH(QByteArray, query);
    HostileServer server({true, HostileServer::Conduct(conduct), 1, 9600});
    const Probe probe = run(QString::fromLatin1(server.url(query)), {"open", "1", "send", kFrame, "wait", "500"});
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> -1"));
    QCOMPARE(probe.lines.value(1).section(" in ", 0, 0), QStringLiteral("send -> -1"));
    QCOMPARE(HostileServer::parseTelnet(server.received()).data, QByteArray());
  }

  // A server that refuses: the open fails within its time-out, and sends
  // fail after it.
  void networkLineRefused() {
    const int port = freeLoopbackPort();
    const Probe probe = run(QStringLiteral("socket://127.0.0.1:%1").arg(port), {"open", "1", "send", kFrame});
    QCOMPARE(probe.lines.value(0), QStringLiteral("open 1 -> -1"));
    QCOMPARE(probe.lines.value(1).section(" in ", 0, 0), QStringLiteral("send -> -1"));
  }
};

QTEST_GUILESS_MAIN(WindowsDllTest)
#include "tst_windows_dll.moc"
