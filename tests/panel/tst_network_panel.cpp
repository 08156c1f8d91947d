// The panel steering cameras through a real ser2net, raw and with RFC 2217:
// frames from the panel arrive at the device the server serves.

#include "panel_rig.h"
#include "ser2net_server.h"

#include <thread>

Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {
const QString kTitle = QStringLiteral("Управление поворотным устройством");
const QString kSendError = QStringLiteral("Ошибка передачи");
} // namespace

class NetworkPanelTest : public QObject {
  Q_OBJECT

private slots:
  void throughASerialDeviceServer_data() {
    QTest::addColumn<Ser2netServer::Mode>("mode");
    QTest::newRow("socket://") << Ser2netServer::Mode::Raw;
    QTest::newRow("rfc2217://") << Ser2netServer::Mode::Rfc2217;
  }
  void throughASerialDeviceServer() {
    QFETCH(Ser2netServer::Mode, mode);
    PanelRig rig;
    Ser2netServer server(mode, rig.line.slavePath());
    QVERIFY2(server.isRunning(), "ser2net did not start (is the package ser2net installed?)");
    QCOMPARE(rig.start(1, server.url()), QStringList("00 300AF"));
    QCOMPARE(rig.window->windowTitle(), kTitle);
    rig.click(rig.window->sbIris);
    QCOMPARE(rig.tap.exactly(1), QStringList("00 300A8"));
    rig.press(rig.window->sbUp);
    QCOMPARE(rig.tap.next(1), QStringList("00 28A00"));
    rig.release(rig.window->sbUp);
    QCOMPARE(rig.tap.exactly(1), QStringList("00 28100"));
  }

  // The server goes away during a hold: the release's stop fails, the
  // caption says so, and the stop is sent again until the server is back.
  void stopReachesAServerThatComesBack_data() {
    QTest::addColumn<Ser2netServer::Mode>("mode");
    QTest::newRow("socket://") << Ser2netServer::Mode::Raw;
    QTest::newRow("rfc2217://") << Ser2netServer::Mode::Rfc2217;
  }
  void stopReachesAServerThatComesBack() {
    QFETCH(Ser2netServer::Mode, mode);
    PanelRig rig;
    Ser2netServer server(mode, rig.line.slavePath());
    QVERIFY(server.isRunning());
    QCOMPARE(rig.start(1, server.url()), QStringList("00 300AF"));
    rig.press(rig.window->sbUp);
    QCOMPARE(rig.tap.next(1), QStringList("00 28A00"));
    server.kill();
    rig.release(rig.window->sbUp);
    QTRY_COMPARE(rig.window->windowTitle(), kSendError);
    QTest::qWait(1500);
    QVERIFY(server.restart());
    QCOMPARE(rig.tap.next(1, 10000), QStringList("00 28100"));
    QTRY_COMPARE(rig.window->windowTitle(), kTitle);
  }

  // The panel closes while its stop waits for the server: closing waits for
  // the server to come back (ten seconds at most) and the stop arrives.
  void stopWaitingAtClose() {
    PanelRig rig;
    Ser2netServer server(Ser2netServer::Mode::Raw, rig.line.slavePath());
    QVERIFY(server.isRunning());
    QCOMPARE(rig.start(1, server.url()), QStringList("00 300AF"));
    rig.press(rig.window->sbUp);
    QCOMPARE(rig.tap.next(1), QStringList("00 28A00"));
    server.kill();
    std::thread comesBack([&] {
      QThread::msleep(1500);
      server.restart();
    });
    rig.window->close(); // the stop goes out at once, and fails
    rig.window.reset();
    comesBack.join();
    QCOMPARE(rig.tap.next(1), QStringList("00 28100"));
  }
};

QTEST_MAIN(NetworkPanelTest)
#include "tst_network_panel.moc"
