// libptzport over network lines, against a real ser2net serving the slave of
// a pseudo-terminal whose master the test reads.

#include "frame_tap.h"
#include "pty_pair.h"
#include "ptzport.h"
#include "ser2net_server.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {

QByteArray frame(const char *camera, const char *command) {
  return "\x02"
         "AD" +
         QByteArray(camera) + ";GC7:90" + command + "\x03";
}

int send(const QByteArray &bytes) { return ptzportSend(bytes.constData(), uint32_t(bytes.size())); }

// A client that holds a TCP connection to a loopback port.
struct Client {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  explicit Client(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  }
  ~Client() { ::close(fd); }
};

void addModes() {
  QTest::addColumn<Ser2netServer::Mode>("mode");
  QTest::newRow("raw") << Ser2netServer::Mode::Raw;
  QTest::newRow("RFC 2217") << Ser2netServer::Mode::Rfc2217;
}

} // namespace

class NetworkLineTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PtyPair> line;
  std::unique_ptr<FrameTap> tap;
  std::unique_ptr<Ser2netServer> server;

  void serve(Ser2netServer::Mode mode) {
    server = std::make_unique<Ser2netServer>(mode, line->slavePath());
    QVERIFY2(server->isRunning(), "ser2net did not start (is the package ser2net installed?)");
    qputenv("PTZPORT_COM1", server->url());
  }

private slots:
  void init() {
    line = std::make_unique<PtyPair>();
    tap = std::make_unique<FrameTap>(*line);
  }
  void cleanup() {
    ptzportClose();
    server.reset();
    tap.reset();
    line.reset();
  }

  void framesArriveOnce_data() { addModes(); }
  void framesArriveOnce() {
    QFETCH(Ser2netServer::Mode, mode);
    serve(mode);
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(send(frame("05", "28955")), 0);
    QCOMPARE(send(frame("12", "30010")), 0);
    QCOMPARE(tap->exactly(2), QStringList({"05 28955", "12 30010"}));
  }

  // The open sets a 9600-baud line to 19200 8N1 without flow control.
  void rfc2217SetsTheLine() {
    serve(Ser2netServer::Mode::Rfc2217);
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(send(frame("00", "28100")), 0);
    QCOMPARE(tap->next(1), QStringList("00 28100")); // the server has the line open by now
    const int slave = ::open(line->slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    QCOMPARE(::tcgetattr(slave, &settings), 0);
    ::close(slave);
    QCOMPARE(::cfgetospeed(&settings), speed_t(B19200));
    QCOMPARE(settings.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
  }

  void ffArrivesOnce_data() { addModes(); }
  void ffArrivesOnce() {
    QFETCH(Ser2netServer::Mode, mode);
    serve(mode);
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(send(QByteArray::fromHex("02ff0341")), 0);
    QCOMPARE(line->read(4), QByteArray::fromHex("02ff0341"));
    QCOMPARE(line->readAvailable(100), QByteArray());
  }

  // The server dies: the next send fails and nothing of it arrives later;
  // once the server is back, frames flow again without a new open.
  void serverKilledAndBack_data() { addModes(); }
  void serverKilledAndBack() {
    QFETCH(Ser2netServer::Mode, mode);
    serve(mode);
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(send(frame("01", "28100")), 0);
    QCOMPARE(tap->next(1), QStringList("01 28100"));
    server->kill();
    QCOMPARE(send(frame("02", "28100")), -1); // found the line gone: never resent
    QVERIFY(server->restart());
    QElapsedTimer clock;
    clock.start();
    int sent = -1;
    while (sent != 0 && clock.elapsed() < 20000) { // a bound against a hang only
      sent = send(frame("03", "28100"));
      if (sent != 0) QTest::qWait(20);
    }
    QCOMPARE(sent, 0);
    QCOMPARE(tap->exactly(1, 200), QStringList("03 28100"));
  }

  // A line whose server went away still closes cleanly, and stays closed.
  void closingALostLine() {
    serve(Ser2netServer::Mode::Raw);
    QCOMPARE(ptzportOpen(1), 0);
    server->kill();
    QCOMPARE(send(frame("02", "28100")), -1);
    QCOMPARE(ptzportClose(), 0);
    QVERIFY(server->restart());
    QCOMPARE(send(frame("04", "28100")), -1); // no reconnect after a close
    QCOMPARE(tap->during(100), QStringList());
  }

  // A server that does not take the line fails the open: it serves one
  // client and has one already, or its device is missing.
  void refusedLineFailsTheOpen_data() {
    QTest::addColumn<Ser2netServer::Mode>("mode");
    QTest::addColumn<bool>("deviceMissing");
    QTest::newRow("raw, busy") << Ser2netServer::Mode::Raw << false;
    QTest::newRow("RFC 2217, busy") << Ser2netServer::Mode::Rfc2217 << false;
    QTest::newRow("raw, no device") << Ser2netServer::Mode::Raw << true;
    QTest::newRow("RFC 2217, no device") << Ser2netServer::Mode::Rfc2217 << true;
  }
  void refusedLineFailsTheOpen() {
    QFETCH(Ser2netServer::Mode, mode);
    QFETCH(bool, deviceMissing);
    server = std::make_unique<Ser2netServer>(mode, deviceMissing ? "/nonexistent/ttyUSB7" : line->slavePath());
    QVERIFY(server->isRunning());
    qputenv("PTZPORT_COM1", server->url());
    std::unique_ptr<Client> first;
    if (!deviceMissing) {
      first = std::make_unique<Client>(server->port());
      QTest::qWait(100); // let the server take the first client
    }
    QCOMPARE(ptzportOpen(1), -1);
  }

  // A listener that accepts and never reads: sends fail, each within the
  // write deadline, once the buffers are full.
  void listenerThatNeverReads() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 1), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    qputenv("PTZPORT_COM1", "socket://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)));
    QCOMPARE(ptzportOpen(1), 0);
    const QByteArray block(64 * 1024, 'x');
    int result = 0;
    qint64 longest = 0;
    for (int i = 0; i < 10000 && result == 0; ++i) { // a bound against a hang only
      QElapsedTimer clock;
      clock.start();
      result = send(block);
      longest = std::max(longest, clock.elapsed());
    }
    QCOMPARE(result, -1);
    QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
    ::close(listener);
  }

  void malformedUrlsOpenNothing_data() {
    QTest::addColumn<QByteArray>("url");
    for (const char *url : {"socket://127.0.0.1", "rfc2217://:4001", "tcp://127.0.0.1:4001", "socket://[::1:4001",
                            "socket://127.0.0.1:4001?timeout=x"})
      QTest::newRow(url) << QByteArray(url);
  }
  void malformedUrlsOpenNothing() {
    QFETCH(QByteArray, url);
    qputenv("PTZPORT_COM1", url);
    QCOMPARE(ptzportOpen(1), -1);
    QCOMPARE(send(frame("00", "28100")), -1);
  }
};

QTEST_GUILESS_MAIN(NetworkLineTest)
#include "tst_network_line.moc"
