// Why a port could not be opened: each reason from a device in that state.

#include "device_lock.h"
#include "hostile_server.h"
#include "port_diagnosis.h"
#include "pty_pair.h"
#include "work_folder.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class PortDiagnosisTest : public QObject {
  Q_OBJECT

private slots:
  // A state is either a keyword that reasons() turns into a device in that condition, or a path or
  // network line that is diagnosed as it stands.
  void reasons_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "no such device";
    QTest::newRow("a regular file") << "file"
                                    << "not a serial device";
    QTest::newRow("a device that is no terminal") << "/dev/null"
                                                  << "not a serial device";
    QTest::newRow("held by another program") << "held"
                                             << "held by another program";
    // The library keeps a device whose line settings failed; its own lock is no other program's.
    QTest::newRow("kept by this process") << "kept"
                                          << "the device refused the line settings";
    QTest::newRow("a malformed network address") << "socket://host"
                                                 << "not a valid socket://HOST:PORT or rfc2217://HOST:PORT address";
    // Nothing is expected to listen on loopback port 9, and the reason names the port from the
    // line.
    QTest::newRow("a network line nobody serves") << "rfc2217://127.0.0.1:9"
                                                  << "the server refused the connection (nothing listens on port 9)";
    // The file can be read but not opened for writing without privileges. reasons() skips this row
    // where the write open does not fail with EACCES, as it does not for root.
    QTest::newRow("no permission") << "/sys/kernel/notes"
                                   << "permission denied (join the dialout group: sudo adduser $USER dialout, "
                                      "then log in again)";
  }
  // A fresh folder and pseudo-terminal are made for every row. The folder supplies the missing and
  // plain-file paths, and the terminal's slave is the device for held and kept.
  void reasons() {
    QFETCH(QString, state);
    QFETCH(QString, reason);
    WorkFolder folder;
    PtyPair line;
    QByteArray path = state.toLocal8Bit();
    std::unique_ptr<LockHolder> other;
    int kept = -1;
    if (state == "missing") path = folder.filePath("ttyUSB9").toLocal8Bit();
    if (state == "file") {
      folder.write("plain", "text");
      path = folder.filePath("plain").toLocal8Bit();
    }
    if (state == "held" || state == "kept") path = line.slavePath().toLocal8Bit();
    // The other holder must report its lock taken before the diagnosis runs, or the row would test
    // a free device.
    if (state == "held") {
      other = std::make_unique<LockHolder>(path);
      QVERIFY(other->locked());
    }
    if (state == "kept") {
      // The descriptor and its exclusive lock stay held through the diagnosis and are closed only
      // after it.
      kept = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      QCOMPARE(::flock(kept, LOCK_EX | LOCK_NB), 0);
    }
    if (state.startsWith("/sys")) {
      const int opened = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      // errno is read at once, before any other call can change it.
      if (opened >= 0 || errno != EACCES) QSKIP("this system does not refuse us that file");
    }
    QCOMPARE(QString::fromStdString(ptz::openFailureReason(path.constData())), reason);
    if (kept >= 0) ::close(kept);
  }

  // What a new connection finds out about a server that would not take the line.
  void networkReasons_data() {
    // The conduct travels as an int because only Setup, not Conduct, is declared a metatype here;
    // it is cast back when the setup is built.
    QTest::addColumn<int>("conduct");
    QTest::addColumn<uint>("ackCode");
    QTest::addColumn<uint>("ackValue");
    QTest::addColumn<QString>("reason");
    // ackCode names the setting the server acknowledges and ackValue what it claims to have set:
    // code 1 with 9600 gives a wrong baud rate, and code 5 with 3 gives a wrong flow control.
    QTest::newRow("9600 baud") << int(HostileServer::Conduct::WrongAck) << 1u << 9600u
                               << "the server set the baud rate to 9600, not 19200";
    QTest::newRow("hardware flow control")
        << int(HostileServer::Conduct::WrongAck) << 5u << 3u << "the server set the flow control to 3, not 1";
    QTest::newRow("no answer") << int(HostileServer::Conduct::NoAck) << 0u << 0u
                               << "the server did not acknowledge the line settings within the time-out";
    // With a server that does take the line, the fresh connection succeeds, so the earlier failure
    // is reported as passing.
    QTest::newRow("a line it takes") << int(HostileServer::Conduct::Proper) << 0u << 0u
                                     << "the server took the line when asked again: a passing failure";
  }
  void networkReasons() {
    QFETCH(int, conduct);
    QFETCH(uint, ackCode);
    QFETCH(uint, ackValue);
    QFETCH(QString, reason);
    HostileServer::Setup setup;
    setup.conduct = HostileServer::Conduct(conduct);
    setup.ackCode = ackCode;
    setup.ackValue = ackValue;
    HostileServer server(setup);
    // The 0.3 s time-out bounds how long the no-answer row waits for an acknowledgement.
    QCOMPARE(QString::fromStdString(ptz::openFailureReason(server.url("?timeout=0.3").constData())), reason);
  }

  // Why frames do not reach a line, without a hand on the line itself.
  void sendReasons_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unplugged") << "missing"
                               << "no such device (unplugged?)";
    QTest::newRow("there, not taking data") << "pty"
                                            << "the device did not take the frame within 10 ms";
    // The same reason is expected for a network line whatever its server does, since the line
    // itself is not touched.
    QTest::newRow("a network line") << "socket://127.0.0.1:9"
                                    << "the server does not take data, or the connection was lost (it is tried "
                                       "again at each send)";
  }
  void sendReasons() {
    QFETCH(QString, state);
    QFETCH(QString, reason);
    WorkFolder folder;
    PtyPair line;
    QByteArray path = state.toLocal8Bit();
    if (state == "missing") path = folder.filePath("ttyUSB9").toLocal8Bit();
    if (state == "pty") path = line.slavePath().toLocal8Bit();
    QCOMPARE(QString::fromStdString(ptz::sendFailureReason(path.constData())), reason);
    // describeSendFailure takes the line name of port 3 from PTZPORT_COM3 and wraps the reason as
    // "cannot send on port N (name): reason". The variable is unset afterwards so no later row
    // sees it.
    qputenv("PTZPORT_COM3", path);
    QCOMPARE(QString::fromStdString(ptz::describeSendFailure(3)),
             "cannot send on port 3 (" + QString::fromLocal8Bit(path) + "): " + reason);
    qunsetenv("PTZPORT_COM3");
  }

  void lineNamesPortAndDevice() {
    qputenv("PTZPORT_COM2", "/nonexistent/ttyUSB0");
    QCOMPARE(QString::fromStdString(ptz::describeOpenFailure(2)),
             QStringLiteral("cannot open port 2 (/nonexistent/ttyUSB0): no such device"));
    qunsetenv("PTZPORT_COM2");
    // With PTZPORT_COM2 unset, port 2 falls back to a line beginning /dev/ttyS1. Only the first 30
    // characters are compared, so the reason that follows, which depends on the machine, is not
    // checked.
    QCOMPARE(QString::fromStdString(ptz::describeOpenFailure(2)).left(30),
             QStringLiteral("cannot open port 2 (/dev/ttyS1"));
  }
};

QTEST_GUILESS_MAIN(PortDiagnosisTest)
#include "tst_port_diagnosis.moc"
