// The monitor's splitter over byte streams, fed whole and byte by byte.

#include "frame_splitter.h"

#include <QtTest>

namespace {
// Each frame is 18 bytes: 0x02, 16 characters, 0x03. The literal is split so that the hex escape
// cannot swallow the following "AD" as more hex digits.
const QByteArray kFrameA("\x02"
                         "AD05;GC7:9028955"
                         "\x03");
const QByteArray kFrameB("\x02"
                         "AD12;GC7:9030010"
                         "\x03");

// Pieces as "F:" or "G:" and their hex.
QStringList split(const QByteArray &stream, int readSize) {
  ptzmon::FrameSplitter splitter;
  QStringList pieces;
  const auto out = [&](const ptzmon::Piece &p) {
    const QByteArray bytes(reinterpret_cast<const char *>(p.bytes.data()), qsizetype(p.bytes.size()));
    pieces << (p.kind == ptzmon::Piece::Kind::Frame ? "F:" : "G:") + QString::fromLatin1(bytes.toHex());
  };
  // The stream is fed in slices of readSize bytes, as successive reads would deliver it.
  for (qsizetype at = 0; at < stream.size(); at += readSize) {
    const QByteArray read = stream.mid(at, readSize);
    splitter.feed({reinterpret_cast<const std::uint8_t *>(read.constData()), std::size_t(read.size())}, out);
  }
  // finish hands out whatever is still held, which "cut frame at the end" relies on to see the
  // last 5 bytes as garbage.
  splitter.finish(out);
  return pieces;
}

QString frame(const QByteArray &bytes) { return "F:" + QString::fromLatin1(bytes.toHex()); }
QString garbage(const QByteArray &bytes) { return "G:" + QString::fromLatin1(bytes.toHex()); }
} // namespace

class FrameSplitterTest : public QObject {
  Q_OBJECT

private slots:
  void streams_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("one frame") << kFrameA << QStringList{frame(kFrameA)};
    QTest::newRow("two frames") << kFrameA + kFrameB << QStringList{frame(kFrameA), frame(kFrameB)};
    QTest::newRow("leading garbage") << "xy" + kFrameA << QStringList{garbage("xy"), frame(kFrameA)};
    // left(17) keeps all but the closing 0x03; putting 0x04 in its place turns those 18 bytes into
    // one garbage run.
    QTest::newRow("wrong end byte, then a frame")
        << kFrameA.left(17) + "\x04" + kFrameB << QStringList{garbage(kFrameA.left(17) + "\x04"), frame(kFrameB)};
    QTest::newRow("cut frame, then a frame")
        << kFrameA.left(7) + kFrameB << QStringList{garbage(kFrameA.left(7)), frame(kFrameB)};
    QTest::newRow("cut frame at the end")
        << kFrameA + kFrameB.left(5) << QStringList{frame(kFrameA), garbage(kFrameB.left(5))};
    QTest::newRow("trailing garbage") << kFrameA + "\r\n" << QStringList{frame(kFrameA), garbage("\r\n")};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
  }
  void streams() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, pieces);
    QCOMPARE(split(stream, 4096), pieces);
  }

  // A frame split at any byte is still one frame.
  void framesSplitAtEveryByte() {
    // Read sizes 1 to 18 put a slice boundary at every position within an 18-byte frame.
    for (int readSize = 1; readSize <= 18; ++readSize)
      QCOMPARE(split(kFrameA + kFrameB, readSize), QStringList({frame(kFrameA), frame(kFrameB)}));
  }

  // Garbage read in pieces may show as several runs, but every byte shows.
  void noByteIsDropped() {
    // Leading garbage, two start bytes followed by "zz", and a cut frame at the end, read 3 bytes
    // at a time; joining the bytes of all pieces must give back the stream, however the garbage is
    // grouped.
    const QByteArray stream = "ab" + kFrameA + "\x02\x02zz" + kFrameB.left(10);
    QByteArray seen;
    // mid(2) drops the "F:" or "G:" prefix.
    for (const QString &piece : split(stream, 3)) seen += QByteArray::fromHex(piece.mid(2).toLatin1());
    QCOMPARE(seen, stream);
  }
};

QTEST_GUILESS_MAIN(FrameSplitterTest)
#include "tst_frame_splitter.moc"
