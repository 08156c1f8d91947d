// ptzmon end to end: a virtual line, frames written to it by libptzport, the
// decoded lines read back; the summary and the link at exit.

#include "pty_pair.h"
#include "ptzport.h"
#include "ser2net_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <string.h>
#include <unistd.h>

class PtzmonTest : public QObject {
  Q_OBJECT

private slots:
  void virtualLine() {
    QTemporaryDir dir;
    const QString link = dir.filePath("line");
    QProcess monitor;
    monitor.start(PTZMON_BINARY, {"--virtual", "--link", link, "--summary"});
    QVERIFY(monitor.waitForStarted());
    QVERIFY(monitor.waitForReadyRead(10000));
    // The monitor's first output line is the slave's path, and the link must point to it.
    const QString slave = QString::fromLocal8Bit(monitor.readLine()).trimmed();
    QVERIFY(slave.startsWith("/dev/pts/"));
    QCOMPARE(QFileInfo(link).symLinkTarget(), slave);

    // libptzport takes COM1 from PTZPORT_COM1, so the frames go through the link onto the virtual
    // line.
    qputenv("PTZPORT_COM1", link.toLocal8Bit());
    QCOMPARE(ptzportOpen(1), 0);
    const QByteArray move("\x02"
                          "AD05;GC7:9028955"
                          "\x03");
    const QByteArray preset("\x02"
                            "AD12;GC7:9030010"
                            "\x03");
    QCOMPARE(ptzportSend(move.constData(), 18), 0);
    // The preset frame goes out as two 9-byte halves and must still come back as one decoded
    // frame.
    QCOMPARE(ptzportSend(preset.left(9).constData(), 9), 0); // split across writes
    QCOMPARE(ptzportSend(preset.mid(9).constData(), 9), 0);
    // Two bytes without a start byte, reported as one garbage line "7A 7A".
    QCOMPARE(ptzportSend("zz", 2), 0);
    QCOMPARE(ptzportClose(), 0);

    QStringList lines;
    // The outer loop stops at three lines or after 10 s without output; the inner loop takes every
    // complete line already buffered.
    while (lines.size() < 3 && monitor.waitForReadyRead(10000))
      while (monitor.canReadLine()) lines << QString::fromLocal8Bit(monitor.readLine()).trimmed();
    QCOMPARE(lines.size(), 3);
    // The move line must end with the frame's last five characters, 28955, in brackets.
    QVERIFY2(lines[0].contains("cam 05  move up-left pan 5 tilt 5") && lines[0].endsWith("[28955]"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("cam 12  preset call 16"), qPrintable(lines[1]));
    QVERIFY2(lines[2].contains("garbage  7A 7A"), qPrintable(lines[2]));

    ::kill(static_cast<pid_t>(monitor.processId()), SIGTERM);
    QVERIFY(monitor.waitForFinished(10000));
    // SIGTERM must end the monitor with status 0; the summary is printed after that.
    QCOMPARE(monitor.exitCode(), 0);
    const QString summary = QString::fromLocal8Bit(monitor.readAllStandardOutput());
    // The summary counts the move once, after any number of spaces.
    QVERIFY2(summary.contains(QRegularExpression("cam 05  move up-left pan 5 tilt 5 +1\n")), qPrintable(summary));
    QVERIFY2(summary.contains("garbage runs 1"), qPrintable(summary));
    // exists() follows the link and isSymLink() catches a dangling one, so the link itself must be
    // gone.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
  }

  // Every catchable ending removes the link and ends in order.
  void everyEndingRemovesTheLink_data() {
    QTest::addColumn<int>("signal");
    // Each row is named by strsignal; the monitor must catch every one of these signals.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM})
      QTest::newRow(strsignal(signal)) << signal;
  }
  void everyEndingRemovesTheLink() {
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString link = dir.filePath("line");
    QProcess monitor;
    monitor.start(PTZMON_BINARY, {"--virtual", "--link", link});
    // Waiting for the first output makes sure the link exists before the signal is sent.
    QVERIFY(monitor.waitForReadyRead(10000)); // the slave's path: the link is there
    QVERIFY(QFileInfo(link).isSymLink());
    ::kill(static_cast<pid_t>(monitor.processId()), signal);
    QVERIFY(monitor.waitForFinished(10000));
    // NormalExit means the monitor handled the signal instead of being ended by it.
    QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(monitor.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
  }

  void aFolderIsNoDevice() {
    QTemporaryDir dir;
    QProcess monitor;
    monitor.start(PTZMON_BINARY, {dir.path()});
    QVERIFY(monitor.waitForFinished(10000));
    // A folder as device gives status 1 and the system's "Is a directory" text on stderr.
    QCOMPARE(monitor.exitCode(), 1);
    QVERIFY(monitor.readAllStandardError().contains("Is a directory"));
  }

  // A network line of a real ser2net: what the device sends reaches the
  // monitor, decoded, with the Telnet commands left out.
  void networkLine_data() {
    QTest::addColumn<int>("mode");
    // The mode goes through an int column and is converted back when the server is made.
    QTest::newRow("socket://") << int(Ser2netServer::Mode::Raw);
    QTest::newRow("rfc2217://") << int(Ser2netServer::Mode::Rfc2217);
  }
  void networkLine() {
    QFETCH(int, mode);
    // ser2net serves the pty slave, and the test writes to the master as the device would.
    PtyPair line;
    Ser2netServer server(Ser2netServer::Mode(mode), line.slavePath());
    QVERIFY2(server.isRunning(), "ser2net did not start (is the package ser2net installed?)");
    QProcess monitor;
    monitor.start(PTZMON_BINARY, {QString::fromLatin1(server.url())});
    QByteArray said;
    // QTRY re-evaluates the expression until it holds, so += keeps all stderr read so far; that
    // text is also the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT((said += monitor.readAllStandardError()).contains("only client"), said.constData(),
                              10000);
    // The second frame carries a 0xFF byte, split into its own literal so the escape ends there.
    // In rfc2217 mode Telnet escapes it as two 0xFF bytes, and the decoded line must show it once.
    const QByteArray frames = QByteArray("\x02"
                                         "AD07;GC7:90300AE\x03") +
                              "\x02"
                              "AD07;GC7:90"
                              "\xff"
                              "300A\x03";
    // The whole stream is written in one call, and every byte must be accepted.
    QCOMPARE(::write(line.masterFd(), frames.constData(), size_t(frames.size())), ssize_t(frames.size()));
    QStringList lines;
    while (lines.size() < 2 && monitor.waitForReadyRead(10000))
      while (monitor.canReadLine()) lines << QString::fromLocal8Bit(monitor.readLine()).trimmed();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains("cam 07  AGC on"), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("cam 07  unknown \\xFF300A"), qPrintable(lines[1])); // 0xFF once
    ::kill(static_cast<pid_t>(monitor.processId()), SIGTERM);
    QVERIFY(monitor.waitForFinished(10000));
    QCOMPARE(monitor.exitCode(), 0);
  }

  void malformedNetworkAddress() {
    QProcess monitor;
    // An address without a port must give status 1 and "not a valid" on stderr.
    monitor.start(PTZMON_BINARY, {"socket://nowhere"});
    QVERIFY(monitor.waitForFinished(10000));
    QCOMPARE(monitor.exitCode(), 1);
    QVERIFY(monitor.readAllStandardError().contains("not a valid"));
  }

  void linkNeverReplacesAFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("precious");
    QFile file(path);
    // An existing regular file at the link's path must make the monitor exit with 1 and leave the
    // file's bytes unchanged.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
    file.close();
    QProcess monitor;
    monitor.start(PTZMON_BINARY, {"--virtual", "--link", path});
    QVERIFY(monitor.waitForFinished(10000));
    QCOMPARE(monitor.exitCode(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep"));
  }

  void jsonFromStandardInput() {
    QProcess monitor;
    // "-" reads frames from standard input and --json prints one object per line; closing the
    // write channel ends the input, so the monitor finishes by itself.
    monitor.start(PTZMON_BINARY, {"--json", "-"});
    QVERIFY(monitor.waitForStarted());
    monitor.write(QByteArray("\x02"
                             "AD00;GC7:90300AE"
                             "\x03"
                             "\x02"
                             "AD0x;GC7:90300AE"
                             "\x03"));
    monitor.closeWriteChannel();
    QVERIFY(monitor.waitForFinished(10000));
    const QList<QByteArray> lines = monitor.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains("\"camera\":0,\"command\":\"AGC on\",\"field\":\"300AE\"}"), lines[0].constData());
    // The second frame has "0x" where the camera digits go, so it is reported as malformed with
    // its bytes in hex: 0x02, 'A', 'D', '0', 'x'.
    QVERIFY2(lines[1].contains("\"malformed\":\"02 41 44 30 78"), lines[1].constData());
  }
};

QTEST_GUILESS_MAIN(PtzmonTest)
#include "tst_ptzmon.moc"
