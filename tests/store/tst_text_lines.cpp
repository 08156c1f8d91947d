// Files into lines, names into text, and whole-file writes.

#include "text_lines.h"
#include "work_folder.h"

#include <QFile>
#include <QtTest>

class TextLinesTest : public QObject {
  Q_OBJECT

private slots:
  void splitLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("empty file") << QByteArray() << L{};
    QTest::newRow("only a line end") << QByteArray("\r\n") << L{""};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << L{"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb") << L{"a", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << L{"a", "b"};
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n") << L{"a", "", "b"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << L{"a", "b", "c", "d"};
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << L{"a", "b"};
    QTest::newRow("NUL first") << QByteArray("\0a\r\n", 4) << L{};
    QTest::newRow("blanks kept") << QByteArray(" a \r\n") << L{" a "};
  }
  void splitLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(store::splitLines(bytes), lines);
  }

  void readLines() {
    WorkFolder folder;
    folder.write("f.ini", "one\r\ntwo\rthree\nfour");
    QCOMPARE(store::readLines(folder.filePath("f.ini")), QList<QByteArray>({"one", "two", "three", "four"}));
    QCOMPARE(store::readLines(folder.filePath("f.ini"), 2), QList<QByteArray>({"one", "two"}));
    QVERIFY(!store::readLines(folder.filePath("missing.ini")));
    QVERIFY(!store::readLines(folder.path())); // a folder cannot be read as a file
  }

  // A device that never ends is read only up to the bound.
  void readLinesIsBounded() {
    const auto lines = store::readLines("/dev/zero");
    QVERIFY(lines);
    QVERIFY(lines->isEmpty());
    const auto endless = store::readLines("/dev/urandom", 64);
    QVERIFY(endless && endless->size() <= 64);
  }

  void decodeName_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << QByteArray("Gate 1") << "Gate 1";
    QTest::newRow("UTF-8 Cyrillic") << QByteArray("\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4") << QStringLiteral("Вход");
    QTest::newRow("Windows-1251 Cyrillic") << QByteArray("\xC2\xF5\xEE\xE4") << QStringLiteral("Вход");
    QTest::newRow("Windows-1251 capital Ya") << QByteArray("\xDF") << QStringLiteral("Я");
    QTest::newRow("empty") << QByteArray() << QString();
  }
  void decodeName() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(store::decodeName(bytes), name);
  }

  void writeWhole() {
    WorkFolder folder;
    QVERIFY(store::writeWhole(folder.filePath("new.ini"), "1\r\n"));
    QCOMPARE(folder.read("new.ini"), QByteArray("1\r\n"));
    folder.write("locked.ini", "old");
    QFile::setPermissions(folder.filePath("locked.ini"), QFile::ReadOwner);
    QVERIFY(!store::writeWhole(folder.filePath("locked.ini"), "new"));
    QCOMPARE(folder.read("locked.ini"), QByteArray("old"));
    QVERIFY(!store::writeWhole(folder.filePath("no/such/folder.ini"), "x"));
  }
};

QTEST_GUILESS_MAIN(TextLinesTest)
#include "tst_text_lines.moc"
