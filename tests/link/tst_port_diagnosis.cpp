// Why a port could not be opened: each reason from a device in that state.

#include "device_lock.h"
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
    QTest::newRow("a network line") << "rfc2217://127.0.0.1:9"
                                    << "the server cannot be reached, or it refused the line (in use by another "
                                       "client?)";
    QTest::newRow("no permission") << "/sys/kernel/notes"
                                   << "permission denied (join the dialout group: sudo adduser $USER dialout, "
                                      "then log in again)";
  }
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
    if (state == "held") {
      other = std::make_unique<LockHolder>(path);
      QVERIFY(other->locked());
    }
    if (state == "kept") {
      kept = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      QCOMPARE(::flock(kept, LOCK_EX | LOCK_NB), 0);
    }
    if (state.startsWith("/sys")) {
      const int opened = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (opened >= 0 || errno != EACCES) QSKIP("this system does not refuse us that file");
    }
    QCOMPARE(QString::fromStdString(ptz::openFailureReason(path.constData())), reason);
    if (kept >= 0) ::close(kept);
  }

  void lineNamesPortAndDevice() {
    qputenv("PTZPORT_COM2", "/nonexistent/ttyUSB0");
    QCOMPARE(QString::fromStdString(ptz::describeOpenFailure(2)),
             QStringLiteral("cannot open port 2 (/nonexistent/ttyUSB0): no such device"));
    qunsetenv("PTZPORT_COM2");
    QCOMPARE(QString::fromStdString(ptz::describeOpenFailure(2)).left(30),
             QStringLiteral("cannot open port 2 (/dev/ttyS1"));
  }
};

QTEST_GUILESS_MAIN(PortDiagnosisTest)
#include "tst_port_diagnosis.moc"
