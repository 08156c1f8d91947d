// The panel steering cameras through a real ser2net, raw and with RFC 2217:
// frames from the panel arrive at the device the server serves.

#include "panel_rig.h"
#include "ser2net_server.h"

Q_DECLARE_METATYPE(Ser2netServer::Mode)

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
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Управление поворотным устройством"));
    rig.click(rig.window->sbIris);
    QCOMPARE(rig.tap.exactly(1), QStringList("00 300A8"));
    rig.press(rig.window->sbUp);
    QCOMPARE(rig.tap.next(1), QStringList("00 28A00"));
    rig.release(rig.window->sbUp);
    QCOMPARE(rig.tap.exactly(1), QStringList("00 28100"));
  }
};

QTEST_MAIN(NetworkPanelTest)
#include "tst_network_panel.moc"
