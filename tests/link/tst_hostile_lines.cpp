// libptzport against servers that misbehave: the open ends by its time-out
// and holds nothing unless the server agreed to the line; every send ends by
// its 10 ms deadline; only whole frames and whole Telnet commands reach the
// server; closing loses nothing that was reported sent.
//
// Each bound below is the one the library promises plus a guard against a
// hang; how fast it really is the benchmarks measure.

#include "hostile_server.h"
#include "ptzport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Conduct = HostileServer::Conduct;
Q_DECLARE_METATYPE(HostileServer::Setup)

namespace {

constexpr qint64 kSendBoundMs = 10 + 100;
constexpr qint64 kOpenGuardMs = 250;

// A frame whose command field counts: each one can be told apart.
QByteArray frame(int n) {
  return "\x02"
         "AD05;GC7:90" +
         QByteArray::number(30000 + n % 10000) + "\x03";
}

int send(const QByteArray &bytes) { return ptzportSend(bytes.constData(), uint32_t(bytes.size())); }

HostileServer::Setup telnet(Conduct conduct, unsigned code = 0, unsigned value = 0) {
  HostileServer::Setup setup;
  setup.conduct = conduct;
  setup.ackCode = code;
  setup.ackValue = value;
  return setup;
}

HostileServer::Setup raw(Conduct conduct) {
  HostileServer::Setup setup;
  setup.telnet = false;
  setup.conduct = conduct;
  return setup;
}

// The data a server got, as a Telnet server or a raw one reads it.
QByteArray dataOf(const HostileServer &server, bool telnet) {
  return telnet ? HostileServer::parseTelnet(server.received()).data : server.received();
}

// Why `data` is not made of whole frames from `sent`, in their order, with
// every one that was reported sent among them; empty when it is.
QString notWholeFrames(const QByteArray &data, const QList<QByteArray> &sent, const QList<bool> &reported) {
  qsizetype next = 0;
  for (qsizetype at = 0; at < data.size(); at += 18) {
    const QByteArray piece = data.mid(at, 18);
    const qsizetype index = sent.indexOf(piece, next);
    if (index < 0) return "bytes that are no whole frame at " + QString::number(at) + ": " + piece.toHex(' ');
    for (qsizetype skipped = next; skipped < index; ++skipped)
      if (reported[skipped]) return "frame " + QString::number(skipped) + " was reported sent and never arrived";
    next = index + 1;
  }
  for (qsizetype skipped = next; skipped < sent.size(); ++skipped)
    if (reported[skipped]) return "frame " + QString::number(skipped) + " was reported sent and never arrived";
  return {};
}

// A listener whose accept queue is full: the SYN of a new connection is
// dropped, so a connect stays pending.
struct FullListener {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  FullListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    port = ntohs(address.sin_port);
    ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address); // takes the one place
  }
  ~FullListener() {
    ::close(filler);
    ::close(listener);
  }
};

} // namespace

class HostileLinesTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { ptzportClose(); }

  // A server that did not agree to the line in time, or to other settings:
  // the open fails by its time-out, later sends fail, and no frame reaches
  // the server, not even once it answers.
  void failedOpenHoldsNothing_data() {
    QTest::addColumn<HostileServer::Setup>("setup");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<qint64>("timeoutMs");
    QTest::newRow("no acknowledgement") << telnet(Conduct::NoAck) << QByteArray("?timeout=0.3") << 300LL;
    QTest::newRow("acknowledgements after the time-out")
        << telnet(Conduct::LateAck) << QByteArray("?timeout=0.1") << 100LL;
    QTest::newRow("a 1 ms time-out") << telnet(Conduct::LateAck) << QByteArray("?timeout=0.001") << 1LL;
    QTest::newRow("a subnegotiation that never ends")
        << telnet(Conduct::EndlessSub) << QByteArray("?timeout=0.3") << 300LL;
    QTest::newRow("9600 baud") << telnet(Conduct::WrongAck, 1, 9600) << QByteArray() << 1000LL;
    QTest::newRow("7 data bits") << telnet(Conduct::WrongAck, 2, 7) << QByteArray() << 1000LL;
    QTest::newRow("even parity") << telnet(Conduct::WrongAck, 3, 3) << QByteArray() << 1000LL;
    QTest::newRow("2 stop bits") << telnet(Conduct::WrongAck, 4, 2) << QByteArray() << 1000LL;
    QTest::newRow("hardware flow control") << telnet(Conduct::WrongAck, 5, 3) << QByteArray() << 1000LL;
  }
  void failedOpenHoldsNothing() {
    QFETCH(HostileServer::Setup, setup);
    QFETCH(QByteArray, query);
    QFETCH(qint64, timeoutMs);
    HostileServer server(setup);
    qputenv("PTZPORT_COM1", server.url(query));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ptzportOpen(1), -1);
    QVERIFY2(clock.elapsed() <= timeoutMs + kOpenGuardMs, qPrintable(QString::number(clock.elapsed())));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(send(frame(i)), -1);
      QTest::qWait(150); // late acknowledgements arrive meanwhile
    }
    QCOMPARE(dataOf(server, true), QByteArray());
  }

  // A connect the server never completes (its accept queue is full, SYNs
  // are dropped) has failed once the time-out has passed.
  void connectPendingAtTheTimeOut() {
    FullListener full;
    QVERIFY(full.port > 0);
    qputenv("PTZPORT_COM1", "socket://127.0.0.1:" + QByteArray::number(full.port) + "?timeout=0.5");
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ptzportOpen(1), -1);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 450 && took <= 500 + kOpenGuardMs, qPrintable(QString::number(took)));
    QCOMPARE(send(frame(1)), -1);
  }

  // A name whose resolver never answers: the open ends by its time-out. The
  // helper runs in network and mount namespaces of its own, with a resolver
  // on its loopback that reads and never answers.
  void silentResolver() {
    QProcess helper;
    helper.start(SILENT_RESOLVER_HELPER, {});
    QVERIFY(helper.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput() + helper.readAllStandardError());
    if (helper.exitCode() == 77) QSKIP(qPrintable("no private namespaces here: " + said));
    QCOMPARE(helper.exitCode(), 0);
    const QStringList fields = said.split(' ');
    QCOMPARE(fields.value(0), QStringLiteral("open")); // "open RESULT MS"
    QCOMPARE(fields.value(1), QStringLiteral("-1"));
    QVERIFY2(fields.value(2).toLongLong() <= 500 + kOpenGuardMs, qPrintable(said));
  }

  // Servers that flood, or cut their requests at the edge of a read: each
  // send ends by its deadline, the frames arrive whole, and what the client
  // puts on the connection is whole Telnet commands and whole frames only.
  void sendsAreBoundedAndWhole_data() {
    QTest::addColumn<HostileServer::Setup>("setup");
    QTest::newRow("raw, flooding data") << raw(Conduct::FloodData);
    QTest::newRow("RFC 2217, flooding data") << telnet(Conduct::FloodData);
    QTest::newRow("RFC 2217, flooding option requests") << telnet(Conduct::FloodRequests);
    QTest::newRow("RFC 2217, a request cut by a 512-byte read") << telnet(Conduct::SplitRequests);
  }
  void sendsAreBoundedAndWhole() {
    QFETCH(HostileServer::Setup, setup);
    HostileServer server(setup);
    qputenv("PTZPORT_COM1", server.url());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ptzportOpen(1), 0);
    QVERIFY2(clock.elapsed() <= 1000 + kOpenGuardMs, qPrintable(QString::number(clock.elapsed())));
    QList<QByteArray> sent;
    QList<bool> reported;
    qint64 longest = 0;
    for (int i = 0; i < 40; ++i) {
      sent << frame(i);
      clock.restart();
      reported << (send(sent.last()) == 0);
      longest = std::max(longest, clock.elapsed());
      QTest::qWait(10); // the server answers meanwhile
    }
    QVERIFY2(longest <= kSendBoundMs, qPrintable(QString::number(longest) + " ms"));
    QVERIFY2(reported.count(true) >= 30, qPrintable(QString::number(reported.count(true)) + " of 40 sent"));
    (void)QTest::qWaitFor([&] { return dataOf(server, setup.telnet).size() >= 18 * reported.count(true); }, 5000);
    const QString fault = notWholeFrames(dataOf(server, setup.telnet), sent, reported);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (!setup.telnet) return;
    const HostileServer::TelnetStream stream = HostileServer::parseTelnet(server.received());
    QVERIFY(!stream.malformed);
    if (setup.conduct == Conduct::SplitRequests) // every request of the two reads refused, none cut
      QCOMPARE(stream.commands.count(QByteArray::fromHex("fffe01")), 341);
  }

  // The server still has frames unread when the client closes, and has
  // answered some the client did not read: every frame reported sent
  // arrives, and the connection ends without a reset.
  void closeLetsTheServerReadEverything() {
    HostileServer server(raw(Conduct::AnswerEachFrame));
    qputenv("PTZPORT_COM1", server.url("?timeout=5"));
    QCOMPARE(ptzportOpen(1), 0);
    int reported = 0;
    for (int i = 0; i < 2000; ++i) reported += send(frame(i)) == 0 ? 1 : 0;
    QCOMPARE(ptzportClose(), 0);
    QVERIFY(QTest::qWaitFor([&] { return server.clientEnded(); }, 10000));
    QVERIFY(!server.clientReset());
    QCOMPARE(server.received().size(), 18 * reported);
    QVERIFY(reported > 1900);
  }
};

QTEST_GUILESS_MAIN(HostileLinesTest)
#include "tst_hostile_lines.moc"
