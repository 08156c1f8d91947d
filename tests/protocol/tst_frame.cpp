// The pending frame: header, camera address, command field.

#include "frame.h"

#include <QtTest>

namespace {
// Copies all kFrameSize bytes whatever length() reports, so the tests also see bytes that no write
// has touched yet.
QByteArray bytesOf(const ptz::PendingFrame &frame) {
  return QByteArray(reinterpret_cast<const char *>(frame.data()), static_cast<int>(ptz::kFrameSize));
}
} // namespace

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows that X reads
// with QFETCH.
class FrameTest : public QObject {
  Q_OBJECT

private slots:
  // A new frame reports length 0, holds 18 zero bytes and has no command until writeCommand is
  // called.
  void emptyUntilTheFirstHeader() {
    ptz::PendingFrame frame;
    QCOMPARE(frame.length(), 0);
    QCOMPARE(bytesOf(frame), QByteArray(18, '\0'));
    QVERIFY(!frame.hasCommand());
  }

  // The rows differ only in their fourth and fifth bytes, the camera address, so the rest of the
  // header and the stop command stay the same on every channel.
  void header_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("0") << 0 << QByteArray("02 41 44 30 30 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
    QTest::newRow("5, worked example") << 5 << QByteArray("02 41 44 30 35 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
    QTest::newRow("9") << 9 << QByteArray("02 41 44 30 39 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
    QTest::newRow("10") << 10 << QByteArray("02 41 44 31 30 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
    QTest::newRow("12, worked example") << 12 << QByteArray("02 41 44 31 32 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
    QTest::newRow("63") << 63 << QByteArray("02 41 44 36 33 3b 47 43 37 3a 39 30 32 38 31 30 30 03");
  }
  void header() {
    QFETCH(int, channel);
    QFETCH(QByteArray, hex);
    ptz::PendingFrame frame;
    // The command goes in first, and the header then brings the frame to its full 18 bytes.
    frame.writeCommand(ptz::kPanTiltStop);
    QVERIFY(frame.writeHeader(channel));
    QCOMPARE(frame.length(), 18);
    QCOMPARE(bytesOf(frame).toHex(' '), hex);
  }

  // None of these rows has a camera address, while the rows of header cover channels 0 to 63.
  void channelsWithoutAddressWriteNothing_data() {
    QTest::addColumn<int>("channel");
    QTest::newRow("-1, empty channel list") << -1;
    QTest::newRow("64") << 64;
    QTest::newRow("100") << 100;
  }
  void channelsWithoutAddressWriteNothing() {
    QFETCH(int, channel);
    QVERIFY(!ptz::cameraAddress(channel));
    ptz::PendingFrame frame;
    frame.writeCommand(ptz::kZoomStop);
    // A valid header is written first so the check proves that a failed writeHeader keeps the
    // earlier bytes, not just that an empty frame stays empty.
    QVERIFY(frame.writeHeader(7));
    const QByteArray before = bytesOf(frame);
    // A channel without an address makes writeHeader return false and change neither the bytes nor
    // the length.
    QVERIFY(!frame.writeHeader(channel));
    QCOMPARE(bytesOf(frame), before);
    QCOMPARE(frame.length(), 18);
  }

  void commandFieldIsLeftAloneByTheHeader() {
    ptz::PendingFrame frame;
    // writePrefix and writeLast fill the command field in two parts, four characters and then the
    // fifth.
    frame.writePrefix("3004");
    frame.writeLast('5');
    QCOMPARE(frame.command(), ptz::CommandField("30045"));
    QVERIFY(frame.writeHeader(1));
    QCOMPARE(frame.command(), ptz::CommandField("30045"));
    // writeCommand replaces the whole command field, and the header written before it survives.
    frame.writeCommand(ptz::kFocusStop);
    QCOMPARE(bytesOf(frame).mid(3, 2), QByteArray("01")); // header kept
    // Bytes 12 to 16 hold the five characters of the command field.
    QCOMPARE(bytesOf(frame).mid(12, 5), QByteArray("34008"));
  }

  // The three stops, and nothing else, are stops; the address tells the camera.
  void stopsAndCameras_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("stop");
    QTest::newRow("pan and tilt stop") << "28100" << true;
    QTest::newRow("zoom stop") << "28000" << true;
    QTest::newRow("focus stop") << "34008" << true;
    QTest::newRow("move up") << "28A00" << false;
    QTest::newRow("patrol stop, a function") << "300A5" << false;
  }
  void stopsAndCameras() {
    QFETCH(QString, command);
    QFETCH(bool, stop);
    const QByteArray text = command.toLatin1();
    ptz::PendingFrame first, second;
    first.writeCommand(ptz::commandField(text[0], text[1], text[2], text[3], text[4]));
    QVERIFY(first.writeHeader(12));
    // isStop judges the finished frame by its command field, so only the three stop codes give
    // true.
    QCOMPARE(ptz::isStop(first.bytes()), stop);
    second.writeCommand(ptz::kPanTiltStop);
    QVERIFY(second.writeHeader(12));
    // sameCamera compares only the address, so different commands on channel 12 match, and moving
    // the second frame to 21 makes them differ.
    QVERIFY(ptz::sameCamera(first.bytes(), second.bytes()));
    QVERIFY(second.writeHeader(21));
    QVERIFY(!ptz::sameCamera(first.bytes(), second.bytes()));
  }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(FrameTest)
#include "tst_frame.moc"
