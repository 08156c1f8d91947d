// The pending frame: header, camera address, command field.

#include "frame.h"

#include <QtTest>

namespace {
QByteArray bytesOf(const ptz::PendingFrame &frame) {
  return QByteArray(reinterpret_cast<const char *>(frame.data()), static_cast<int>(ptz::kFrameSize));
}
} // namespace

class FrameTest : public QObject {
  Q_OBJECT

private slots:
  void emptyUntilTheFirstHeader() {
    ptz::PendingFrame frame;
    QCOMPARE(frame.length(), 0);
    QCOMPARE(bytesOf(frame), QByteArray(18, '\0'));
    QVERIFY(!frame.hasCommand());
  }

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
    frame.writeCommand(ptz::kPanTiltStop);
    QVERIFY(frame.writeHeader(channel));
    QCOMPARE(frame.length(), 18);
    QCOMPARE(bytesOf(frame).toHex(' '), hex);
  }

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
    QVERIFY(frame.writeHeader(7));
    const QByteArray before = bytesOf(frame);
    QVERIFY(!frame.writeHeader(channel));
    QCOMPARE(bytesOf(frame), before);
    QCOMPARE(frame.length(), 18);
  }

  void commandFieldIsLeftAloneByTheHeader() {
    ptz::PendingFrame frame;
    frame.writePrefix("3004");
    frame.writeLast('5');
    QCOMPARE(frame.command(), ptz::CommandField("30045"));
    QVERIFY(frame.writeHeader(1));
    QCOMPARE(frame.command(), ptz::CommandField("30045"));
    frame.writeCommand(ptz::kFocusStop);
    QCOMPARE(bytesOf(frame).mid(3, 2), QByteArray("01")); // header kept
    QCOMPARE(bytesOf(frame).mid(12, 5), QByteArray("34008"));
  }
};

QTEST_GUILESS_MAIN(FrameTest)
#include "tst_frame.moc"
