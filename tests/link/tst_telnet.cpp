// The Telnet side of RFC 2217 lines: what a client sends, and the receive
// state machine over what servers send.

#include "telnet.h"

#include <QtTest>

namespace {
// Copies b.size bytes from b.data into a QByteArray so the results can be compared with hex
// literals.
QByteArray bytesOf(const ptz::telnet::Bytes &b) {
  return QByteArray(reinterpret_cast<const char *>(b.data), qsizetype(b.size));
}

struct Fed {
  QByteArray data;
  QByteArray replies;
};
// Feeds all of in to the receiver at once, with a 256-byte data buffer. The receiver's return
// value is the number of data bytes it wrote, and only that many are kept.
Fed feed(ptz::telnet::Receiver &receiver, const QByteArray &in) {
  std::uint8_t data[256];
  ptz::telnet::Bytes replies;
  const std::size_t seen = receiver.feed(reinterpret_cast<const std::uint8_t *>(in.constData()), std::size_t(in.size()),
                                         data, sizeof data, replies);
  return {QByteArray(reinterpret_cast<const char *>(data), qsizetype(seen)), bytesOf(replies)};
}
} // namespace

class TelnetTest : public QObject {
  Q_OBJECT

private slots:
  // IAC WILL COM-PORT, then 19200 baud, 8 bits, no parity, 1 stop bit, no flow control.
  void lineSetupBytes() {
    // Each line setting is its own subnegotiation, opened by fffa2c and closed by fff0, after the
    // WILL for the option.
    QCOMPARE(bytesOf(ptz::telnet::lineSetup()), QByteArray::fromHex("fffb2c"
                                                                    "fffa2c0100004b00fff0"
                                                                    "fffa2c0208fff0"
                                                                    "fffa2c0301fff0"
                                                                    "fffa2c0401fff0"
                                                                    "fffa2c0501fff0"));
    // Raising and lowering DTR differ only in the value byte just before fff0.
    QCOMPARE(bytesOf(ptz::telnet::dtr(true)), QByteArray::fromHex("fffa2c0508fff0"));
    QCOMPARE(bytesOf(ptz::telnet::dtr(false)), QByteArray::fromHex("fffa2c0509fff0"));
  }

  void escapeDoublesFF() {
    const QByteArray in = QByteArray::fromHex("02ff03ffff");
    std::uint8_t out[16];
    std::size_t size = 0;
    // Five input bytes hold three FF bytes. Each is doubled, so all 5 bytes are consumed and size
    // becomes 8.
    QCOMPARE(ptz::telnet::escape(reinterpret_cast<const std::uint8_t *>(in.constData()), 5, out, sizeof out, size),
             std::size_t(5));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), qsizetype(size)), QByteArray::fromHex("02ffff03ffffffff"));
    // A doubled byte is never split across two buffers.
    QCOMPARE(ptz::telnet::escape(reinterpret_cast<const std::uint8_t *>(in.constData()), 5, out, 2, size),
             std::size_t(1));
  }

  // in is what a server sends, data is the payload the receiver should pass on, and replies is
  // what it should write back.
  void receive_data() {
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("replies");
    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };
    QTest::newRow("plain text") << QByteArray("in use\r\n") << QByteArray("in use\r\n") << QByteArray();
    QTest::newRow("a doubled FF is one data byte") << hex("41ffff42") << hex("41ff42") << QByteArray();
    // The receiver refuses a WILL it does not want with DONT (fb answered by fe) and a DO with
    // WONT (fd answered by fc).
    QTest::newRow("echo refused") << hex("fffb01") << QByteArray() << hex("fffe01");
    QTest::newRow("an unknown DO refused") << hex("fffd18") << QByteArray() << hex("fffc18");
    // Binary mode is agreed once in each direction. The second DO 00 gets no reply, because that
    // option is already on.
    QTest::newRow("binary agreed each way, once") << hex("fffd00fffb00fffd00") << QByteArray() << hex("fffb00fffd00");
    QTest::newRow("a refusal is not answered") << hex("fffc01fffe01") << QByteArray() << QByteArray();
    // The subnegotiation between 41 and 42 is dropped whole, leaving only AB as data.
    QTest::newRow("subnegotiation is no data") << hex("41fffa2c6500004b00fff042") << QByteArray("AB") << QByteArray();
    QTest::newRow("FF doubled in a subnegotiation") << hex("fffa2c65ffff00fff043") << QByteArray("C") << QByteArray();
    // A two-byte command, IAC and a command with no option, is dropped, and the 44 after it stays
    // as data.
    QTest::newRow("a command without option") << hex("fff144") << QByteArray("D") << QByteArray();
  }
  void receive() {
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, replies);
    ptz::telnet::Receiver whole;
    const Fed all = feed(whole, in);
    QCOMPARE(all.data, data);
    QCOMPARE(all.replies, replies);
    // Byte by byte, as a stream may arrive, gives the same.
    ptz::telnet::Receiver split;
    Fed pieces;
    // Feeding one byte at a time checks that the receiver keeps its parse state across feed calls,
    // so a sequence cut after IAC still ends up the same.
    for (char c : in) {
      const Fed one = feed(split, QByteArray(1, c));
      pieces.data += one.data;
      pieces.replies += one.replies;
    }
    QCOMPARE(pieces.data, data);
    QCOMPARE(pieces.replies, replies);
  }

  // The line counts as set up once the server took the option and answered
  // every setting with the value asked for.
  void acknowledgements() {
    ptz::telnet::Receiver receiver;
    feed(receiver, QByteArray::fromHex("fffd2c"
                                       "fffa2c6500004b00fff0"
                                       "fffa2c6608fff0"
                                       "fffa2c6701fff0"
                                       "fffa2c6801fff0"));
    QVERIFY(receiver.comPortAccepted());
    QVERIFY(receiver.acknowledged(ptz::telnet::kSetBaudRate));
    QCOMPARE(receiver.acknowledgedValue(ptz::telnet::kSetBaudRate), 19200u);
    // Four of the five settings have been acknowledged; lineSetUp also needs the flow-control
    // answer.
    QVERIFY(!receiver.lineSetUp()); // flow control not answered yet
    feed(receiver, QByteArray::fromHex("fffa2c6901fff0"));
    QVERIFY(receiver.lineSetUp());
    ptz::telnet::Receiver refused;
    // WONT for the COM-PORT option counts as refused, and the line is never set up.
    feed(refused, QByteArray::fromHex("fffe2c"));
    QVERIFY(refused.comPortRefused() && !refused.lineSetUp());
  }

  // A setting acknowledged with another value than the one asked for is
  // named, and the line is not set up.
  void acknowledgedOtherwise_data() {
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<uint>("value");
    QTest::newRow("9600 baud") << QByteArray::fromHex("fffa2c6500002580fff0") << "baud rate" << 9600u;
    QTest::newRow("7 data bits") << QByteArray::fromHex("fffa2c6607fff0") << "data size" << 7u;
    QTest::newRow("even parity") << QByteArray::fromHex("fffa2c6703fff0") << "parity" << 3u;
    QTest::newRow("2 stop bits") << QByteArray::fromHex("fffa2c6802fff0") << "stop size" << 2u;
    QTest::newRow("hardware flow control") << QByteArray::fromHex("fffa2c6903fff0") << "flow control" << 3u;
  }
  void acknowledgedOtherwise() {
    QFETCH(QByteArray, ack);
    QFETCH(QString, setting);
    QFETCH(uint, value);
    ptz::telnet::Receiver receiver;
    // All five settings are first acknowledged as asked, then ack sends one setting again with
    // another value. That later value is what settingRefused and acknowledgedValue report, e.g.
    // 9600 for the baud rate.
    feed(receiver, QByteArray::fromHex("fffd2c"
                                       "fffa2c6500004b00fff0"
                                       "fffa2c6608fff0"
                                       "fffa2c6701fff0"
                                       "fffa2c6801fff0"
                                       "fffa2c6901fff0") +
                       ack);
    const ptz::telnet::LineSetting *refused = receiver.settingRefused();
    QVERIFY(refused);
    QCOMPARE(QString::fromLatin1(refused->name), setting);
    QCOMPARE(receiver.acknowledgedValue(refused->code), value);
    QVERIFY(!receiver.lineSetUp());
  }

  // The replies to one read always fit: here a read of 512 bytes begins with
  // the last byte of a request cut by the read before, and asks for 513
  // reply bytes.
  void repliesToAReadThatStartsInARequest() {
    const QByteArray request = QByteArray::fromHex("fffb01");
    // 342 three-byte requests make 1026 bytes, cut to 1024. The first 512 bytes hold 170 whole
    // requests (510 bytes) plus 2 bytes of request 171.
    const QByteArray stream = request.repeated(342).left(1024);
    ptz::telnet::Receiver receiver;
    std::uint8_t data[512];
    ptz::telnet::Bytes first, second;
    const auto *in = reinterpret_cast<const std::uint8_t *>(stream.constData());
    receiver.feed(in, 512, data, sizeof data, first);
    receiver.feed(in + 512, 512, data, sizeof data, second);
    // The first read answers its 170 whole requests. The second read completes request 171 with
    // its first byte and then holds 170 more, so it answers 171 of them: 513 bytes, with nothing
    // lost.
    QCOMPARE(bytesOf(first), QByteArray::fromHex("fffe01").repeated(170));
    QCOMPARE(bytesOf(second), QByteArray::fromHex("fffe01").repeated(171));
    QCOMPARE(second.lost, std::size_t(0));
  }
};

QTEST_GUILESS_MAIN(TelnetTest)
#include "tst_telnet.moc"
