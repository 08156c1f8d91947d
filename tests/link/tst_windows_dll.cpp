// ptzport.dll as a Windows program uses it, run under wine with a Linux
// pseudo-terminal as COM1 (PTZPORT_COM1=Z:\dev\pts\N): what reaches the line,
// the line's settings afterwards, a port held twice, a send after the close,
// and a line that stops draining. The DLL and the probe that loads it come
// from the windows build (make windows); wine's server is kept up for the
// whole run, so that no step waits for it to linger.

#include "pty_pair.h"

#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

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
    QProcessEnvironment environment = wine_;
    environment.insert("PTZPORT_COM1", "Z:" + QString(line.slavePath()).replace('/', '\\'));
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
  // read on the pty's slave from the Linux side once the DLL has set it.
  void lineSettings() {
    PtyPair line;
    QCOMPARE(run(line, {"open", "1", "close"}).lines, QStringList({"open 1 -> 0", "close -> 0"}));
    const int slave = ::open(qPrintable(line.slavePath()), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(slave >= 0);
    termios settings{};
    QCOMPARE(::tcgetattr(slave, &settings), 0);
    ::close(slave);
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
};

QTEST_GUILESS_MAIN(WindowsDllTest)
#include "tst_windows_dll.moc"
