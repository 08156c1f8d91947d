// The Windows-1251 table against Qt's own decoder, byte for byte.

#include "cp1251.h"

#include <QStringDecoder>
#include <QtTest>

class Cp1251Test : public QObject {
  Q_OBJECT

private slots:
  // Each byte from 0 to 255 is decoded on its own by both Qt's windows-1251 decoder and
  // fromCp1251, so any table entry that disagrees fails at that byte.
  void everyByteAsQtDecodesIt() {
    QStringDecoder qt("windows-1251");
    QVERIFY(qt.isValid());
    for (int byte = 0; byte < 256; ++byte) {
      const char c = char(byte);
      const QString expected = qt.decode(QByteArrayView(&c, 1));
      QCOMPARE(store::fromCp1251(QByteArrayView(&c, 1)), expected);
    }
  }

  void aName() {
    // The literal is split because a greedy hex escape would otherwise swallow the following "5".
    QCOMPARE(store::fromCp1251("\xC2\xF5\xEE\xE4 \xB9"
                               "5"),
             QStringLiteral("Вход №5"));
  }
};

QTEST_GUILESS_MAIN(Cp1251Test)
#include "tst_cp1251.moc"
