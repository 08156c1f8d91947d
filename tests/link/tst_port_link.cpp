// The open, send and close algorithm over a backend that fails on demand.

#include "device_name.h"
#include "port_link.h"
#include "test_backend.h"

#include <QtTest>

#include <cstdlib>

using Link = ptz::PortLink<TestBackend>;

class PortLinkTest : public QObject {
  Q_OBJECT

private slots:
  // Runs before every test and clears PTZPORT_COM1 to PTZPORT_COM4, so a variable that one
  // deviceName row sets cannot leak into later rows or tests.
  void init() {
    for (int n = 1; n <= 4; ++n) qunsetenv(qPrintable(QStringLiteral("PTZPORT_COM%1").arg(n)));
  }

  // A null QByteArray means the variable stays unset, so the port maps to /dev/ttyS(port-1): port
  // 4 gives /dev/ttyS3. A non-empty value is used as the path unchanged, and an empty value falls
  // back to the default, as port 3 gives /dev/ttyS2.
  void deviceName_data() {
    QTest::addColumn<uint>("port");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("path");
    QTest::newRow("1 unset") << 1u << QByteArray() << "/dev/ttyS0";
    QTest::newRow("4 unset") << 4u << QByteArray() << "/dev/ttyS3";
    QTest::newRow("2 named") << 2u << QByteArray("/dev/serial/by-id/usb-x") << "/dev/serial/by-id/usb-x";
    QTest::newRow("3 empty") << 3u << QByteArray("") << "/dev/ttyS2";
  }
  void deviceName() {
    QFETCH(uint, port);
    QFETCH(QByteArray, variable);
    QFETCH(QString, path);
    // Only a non-null value is set, so the "unset" rows and the "empty" row reach DeviceName
    // differently: the first has no variable at all, the second has one that is empty.
    if (!variable.isNull()) qputenv(qPrintable(QStringLiteral("PTZPORT_COM%1").arg(port)), variable);
    QCOMPARE(QString::fromLocal8Bit(ptz::DeviceName(port).path()), path);
  }

  // A serial device that fails after it opened stays held; a network line
  // that fails holds nothing.
  void openFailsAtStep_data() {
    // For each row, result is what open returns, held is the backend's count of handles still held
    // afterwards, and calls is the backend's call log joined by spaces.
    QTest::addColumn<bool>("network");
    QTest::addColumn<uint>("port");
    QTest::addColumn<QString>("failStep");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("calls");
    // The full order of calls on a serial open that succeeds; later rows compare against it.
    const QString all = "open line queues timeouts dtr+ dtr-";
    // Ports outside 1 to 4 are refused before the backend is called, so calls stays empty and
    // nothing is held.
    QTest::newRow("port 0") << false << 0u << "" << -1 << 0 << "";
    QTest::newRow("port 5") << false << 5u << "" << -1 << 0 << "";
    QTest::newRow("device missing or held") << false << 1u << "open" << -1 << 0 << "open";
    // On a serial device, a failure after the open step still leaves the handle held (held 1), and
    // the log stops at the step that failed.
    QTest::newRow("line settings") << false << 1u << "line" << -1 << 1 << "open line";
    QTest::newRow("queues") << false << 2u << "queues" << -1 << 1 << "open line queues";
    // A failed time-out step is the one failure that open ignores: it returns 0 and goes on to
    // both DTR steps.
    QTest::newRow("time-outs are ignored") << false << 3u << "timeouts" << 0 << 1 << all;
    QTest::newRow("raising DTR, no lowering tried")
        << false << 4u << "dtr+" << -1 << 1 << "open line queues timeouts dtr+";
    QTest::newRow("lowering DTR") << false << 1u << "dtr-" << -1 << 1 << all;
    QTest::newRow("success") << false << 4u << "" << 0 << 1 << all;
    // On a network line, a failure after the open step adds a drop call and leaves held at 0. A
    // failure at the open step itself needs no drop.
    QTest::newRow("network: unreachable") << true << 1u << "open" << -1 << 0 << "open";
    QTest::newRow("network: settings refused") << true << 1u << "line" << -1 << 0 << "open line drop";
    QTest::newRow("network: DTR refused") << true << 2u << "dtr-" << -1 << 0 << all + " drop";
    QTest::newRow("network: success") << true << 3u << "" << 0 << 1 << all;
  }
  void openFailsAtStep() {
    QFETCH(bool, network);
    QFETCH(uint, port);
    QFETCH(QString, failStep);
    QFETCH(int, result);
    QFETCH(int, held);
    QFETCH(QString, calls);
    Link link;
    link.backend().network = network;
    link.backend().failStep = failStep;
    QCOMPARE(link.open(port), result);
    QCOMPARE(link.backend().held, held);
    // isOpen has to follow the backend: it is true exactly when one handle is held.
    QCOMPARE(link.isOpen(), held == 1);
    QCOMPARE(link.backend().calls.join(' '), calls);
    // The path is checked only when the backend was called at all, so the refused ports 0 and 5
    // never reach the port-1 subtraction.
    if (!calls.isEmpty()) QCOMPARE(link.backend().openedPath, QStringLiteral("/dev/ttyS%1").arg(port - 1));
  }

  // A serial device whose set-up failed after it opened is still held:
  // sends reach it and close releases it. A network line that failed the
  // same way writes nothing until a later open succeeds.
  void sendsAfterALateFailure_data() {
    // sent is what both send and close are expected to return. A serial device keeps its handle,
    // so both give 0. A network line holds nothing, so both give -1.
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("sent");
    QTest::newRow("serial device") << false << 0;
    QTest::newRow("network line") << true << -1;
  }
  void sendsAfterALateFailure() {
    QFETCH(bool, network);
    QFETCH(int, sent);
    Link link;
    link.backend().network = network;
    link.backend().failStep = "line";
    QCOMPARE(link.open(1), -1);
    // The failure is cleared and the log reset here, so the checks below see only the calls made
    // by send and close.
    link.backend().failStep.clear();
    link.backend().calls.clear();
    const char frame[18] = {};
    QCOMPARE(link.send(frame, sizeof frame), sent);
    QCOMPARE(link.backend().calls.contains("write"), sent == 0);
    // close gives the same result as send: 0 when it releases the serial handle, -1 when the
    // network line has nothing to release.
    QCOMPARE(link.close(), sent);
    QCOMPARE(link.backend().held, 0);
    // In either case, a later open that succeeds gives a link that sends normally.
    QCOMPARE(link.open(1), 0);
    QCOMPARE(link.send(frame, sizeof frame), 0);
  }

  // Covers three ways of reaching a link with no handle: it was never opened, its open failed at
  // the first step, or it was closed.
  void sendAndCloseWithoutPort_data() {
    QTest::addColumn<QString>("before"); // what happened first
    QTest::newRow("before any open") << "";
    QTest::newRow("after a failed open") << "failed open";
    QTest::newRow("after close") << "close";
  }
  void sendAndCloseWithoutPort() {
    QFETCH(QString, before);
    Link link;
    if (before == "failed open") {
      link.backend().failStep = "open";
      QCOMPARE(link.open(1), -1);
    } else if (before == "close") {
      QCOMPARE(link.open(1), 0);
      QCOMPARE(link.close(), 0);
    }
    // The setup's calls are cleared, so the check at the end sees only what send and close did.
    link.backend().calls.clear();
    const char frame[18] = {};
    QCOMPARE(link.send(frame, sizeof frame), -1);
    // A send of zero bytes returns 0 even with no port open; with bytes to send it fails.
    QCOMPARE(link.send(frame, 0), 0);
    QCOMPARE(link.close(), -1);
    // None of these calls may reach the backend. If one does, the failure message shows the logged
    // calls.
    QVERIFY2(link.backend().calls.isEmpty(), qPrintable(link.backend().calls.join(' ')));
  }

  void sendReportsWhetherEveryByteWent() {
    Link link;
    QCOMPARE(link.open(1), 0);
    const char frame[18] = {};
    QCOMPARE(link.send(frame, sizeof frame), 0);
    link.backend().failStep = "write";
    QCOMPARE(link.send(frame, sizeof frame), -1);
    // A null buffer with a non-zero length fails instead of being written.
    QCOMPARE(link.send(nullptr, 18), -1);
  }

  void secondOpenClosesTheFirst() {
    Link link;
    QCOMPARE(link.open(1), 0);
    link.backend().calls.clear();
    QCOMPARE(link.open(2), 0);
    // Opening a second port first closes the one held. The backend then holds one handle, and its
    // path is the one for port 2.
    QCOMPARE(link.backend().calls.first(), QStringLiteral("close"));
    QCOMPARE(link.backend().held, 1);
    QCOMPARE(link.backend().openedPath, QStringLiteral("/dev/ttyS1"));
  }

  // An out-of-range port is rejected before anything else, so the port already open stays open and
  // held.
  void openOutOfRangeKeepsTheOpenPort() {
    Link link;
    QCOMPARE(link.open(1), 0);
    QCOMPARE(link.open(0), -1);
    QVERIFY(link.isOpen());
    QCOMPARE(link.backend().held, 1);
  }

  // An adapter unplugged and plugged back while the panel was idle: the
  // write that finds it gone reopens it at once, and the frame goes out.
  void goneDeviceIsReopenedAtOnce() {
    Link link;
    QCOMPARE(link.open(2), 0);
    const char frame[18] = {};
    link.backend().unplug();
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), 0);
    // In a single send, the write that finds the device gone is followed by a close, the whole
    // open sequence on the same path, and a second write that succeeds.
    QCOMPARE(link.backend().calls.join(' '), QStringLiteral("write close open line queues timeouts dtr+ dtr- write"));
    QCOMPARE(link.backend().openedPath, QStringLiteral("/dev/ttyS1"));
    QCOMPARE(link.backend().held, 1);
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), 0);
    // Once reopened, the next send is a plain write with no reopen.
    QCOMPARE(link.backend().calls.join(' '), QStringLiteral("write"));
  }

  // A device that stays away: each send tries one reopen and writes nothing;
  // once it is back, the next send reopens it and writes.
  void reopenThatFailsWritesNothingAndIsTriedAgain_data() {
    QTest::addColumn<QString>("failStep");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    // The device is still missing: the first send writes, closes and fails at open. With no handle
    // left, the second send only tries the open.
    QTest::newRow("device still missing") << "open"
                                          << "write close open"
                                          << "open";
    // The settings are refused: the reopen gets as far as the line step and keeps the handle. The
    // second send has no write; it closes that handle and retries open and line.
    QTest::newRow("settings refused") << "line"
                                      << "write close open line"
                                      << "close open line";
  }
  void reopenThatFailsWritesNothingAndIsTriedAgain() {
    QFETCH(QString, failStep);
    QFETCH(QString, first);
    QFETCH(QString, next);
    Link link;
    QCOMPARE(link.open(1), 0);
    const char frame[18] = {};
    link.backend().unplug();
    link.backend().failStep = failStep;
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), -1);
    QCOMPARE(link.backend().calls.join(' '), first);
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), -1);
    QCOMPARE(link.backend().calls.join(' '), next);
    link.backend().failStep.clear();
    link.backend().calls.clear();
    // Once the failure clears, a single send reopens if needed and ends with its one write.
    QCOMPARE(link.send(frame, sizeof frame), 0);
    QVERIFY(link.backend().calls.endsWith("write"));
    QCOMPARE(link.backend().calls.count("write"), 1);
    QCOMPARE(link.backend().held, 1);
  }

  // A device reopened and gone again at once is not reopened twice in one send.
  void oneReopenASend() {
    Link link;
    QCOMPARE(link.open(1), 0);
    const char frame[18] = {};
    link.backend().goneBelow = 1000; // every handle, new ones too
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), -1);
    // In every send, only one open is tried, even though the reopened handle is gone again at
    // once, and the send fails.
    QCOMPARE(link.backend().calls.count("open"), 1);
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), -1);
    QCOMPARE(link.backend().calls.count("open"), 1);
  }

  // The write fails, but the device is still present, so the next send is a plain write with no
  // close or reopen.
  void failedWriteOnAPresentDeviceDoesNotReopen() {
    Link link;
    QCOMPARE(link.open(1), 0);
    const char frame[18] = {};
    link.backend().failStep = "write";
    QCOMPARE(link.send(frame, sizeof frame), -1);
    link.backend().failStep.clear();
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), 0);
    QCOMPARE(link.backend().calls.join(' '), QStringLiteral("write"));
  }

  void closeAfterTheDeviceWentAway() {
    Link link;
    QCOMPARE(link.open(1), 0);
    const char frame[18] = {};
    link.backend().unplug();
    link.backend().failStep = "open";
    QCOMPARE(link.send(frame, sizeof frame), -1);
    link.backend().failStep.clear();
    // The send found the device gone and the reopen failed at open. Closing after that still
    // returns 0.
    QCOMPARE(link.close(), 0);
    link.backend().calls.clear();
    QCOMPARE(link.send(frame, sizeof frame), -1);
    // After that close, a send fails without calling the backend at all.
    QVERIFY(link.backend().calls.isEmpty());
  }

  void failedCloseStillForgetsTheHandle() {
    Link link;
    QCOMPARE(link.open(1), 0);
    link.backend().failStep = "close";
    // close reports the failure with -1 but still drops the handle, so isOpen is false and later
    // sends fail.
    QCOMPARE(link.close(), -1);
    QVERIFY(!link.isOpen());
    const char frame[18] = {};
    QCOMPARE(link.send(frame, sizeof frame), -1);
  }
};

QTEST_GUILESS_MAIN(PortLinkTest)
#include "tst_port_link.moc"
