// Files into lines, names into text, and whole-file writes.

#include "text_lines.h"
#include "work_folder.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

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

  // Only regular files are read: a FIFO would block the open, a device may
  // never end. Each of these is unreadable, at once.
  void onlyRegularFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("folder") << ".";
  }
  void onlyRegularFiles() {
    QFETCH(QString, name);
    WorkFolder folder;
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    QVERIFY(!store::readLines(name.startsWith('/') ? name : folder.filePath(name)));
  }

  // A huge file is read only up to the bound.
  void readLinesIsBounded() {
    WorkFolder folder;
    folder.write("huge.ini", QByteArray(3 * store::kMaxFileBytes, 'a') + "\n");
    const auto lines = store::readLines(folder.filePath("huge.ini"));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 1);
    QCOMPARE(lines->first().size(), store::kMaxFileBytes);
  }

  // The line count stops the reading at lines, however they end: long lines
  // ending in CR LF still give all the lines asked for.
  void lineCountCountsLines_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
  }
  void lineCountCountsLines() {
    QFETCH(QByteArray, end);
    WorkFolder folder;
    QByteArray text;
    for (int i = 0; i < 100; ++i) text += QByteArray(10000, 'n') + end;
    folder.write("long.ini", text);
    const auto lines = store::readLines(folder.filePath("long.ini"), 64);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 64);
    QCOMPARE(lines->last(), QByteArray(10000, 'n'));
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

  // The decoder is made once: a name in Windows-1251 leaves nothing behind
  // for the UTF-8 name after it.
  void namesDecodeOneAfterAnother() {
    QCOMPARE(store::decodeName("\xC2\xF5\xEE\xE4"), QStringLiteral("Вход"));
    QCOMPARE(store::decodeName("\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4"), QStringLiteral("Вход"));
    QCOMPARE(store::decodeName("\xD0"), QStringLiteral("Р")); // half a UTF-8 character: Windows-1251
    QCOMPARE(store::decodeName("Gate"), QStringLiteral("Gate"));
  }

  void writeWhole() {
    WorkFolder folder;
    QVERIFY(store::writeWhole(folder.filePath("new.ini"), "1\r\n"));
    QCOMPARE(folder.read("new.ini"), QByteArray("1\r\n"));
    folder.write("locked.ini", "old");
    QFile::setPermissions(folder.filePath("locked.ini"), QFile::ReadOwner);
    const store::Saved locked = store::writeWhole(folder.filePath("locked.ini"), "new");
    QVERIFY(!locked);
    QCOMPARE(locked.why, QStringLiteral("the file is read-only"));
    QCOMPARE(folder.read("locked.ini"), QByteArray("old"));
    const store::Saved nowhere = store::writeWhole(folder.filePath("no/such/folder.ini"), "x");
    QVERIFY(!nowhere);
    QVERIFY2(nowhere.why.contains("No such file or directory"), qPrintable(nowhere.why));
  }

  // A save that completes removes what a killed save left behind, and only that.
  void leftoversOfAKilledSaveAreRemoved() {
    WorkFolder folder;
    folder.write("data.ini.Ab3xYz", "half");
    folder.write("data.ini.bak", "keep");
    folder.write("data.ini.toolong", "keep");
    QVERIFY(store::writeWhole(folder.filePath("data.ini"), "whole"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"data.ini", "data.ini.bak", "data.ini.toolong"}));
  }

  // A save replaces only a regular file, also through a link; anything else
  // stays as it is.
  void writeWholeReplacesOnlyRegularFiles_data() {
    QTest::addColumn<QString>("what"); // what data.ini is
    QTest::addColumn<bool>("written");
    QTest::newRow("a link to a regular file") << "link to file" << true;
    QTest::newRow("a link to a FIFO") << "link to fifo" << false;
    QTest::newRow("a dangling link") << "dangling link" << false;
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a folder") << "folder" << false;
  }
  void writeWholeReplacesOnlyRegularFiles() {
    QFETCH(QString, what);
    QFETCH(bool, written);
    WorkFolder folder;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("target");
    const QString path = folder.filePath("data.ini");
    if (what == "link to file") {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("old");
    }
    if (what == "link to fifo") QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    if (what.startsWith("link") || what == "dangling link") QVERIFY(QFile::link(target, path));
    if (what == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (what == "folder") QVERIFY(QDir(folder.path()).mkdir("data.ini"));

    const store::Saved saved = store::writeWhole(path, "new");
    QCOMPARE(bool(saved), written);
    QCOMPARE(saved.why.isEmpty(), written); // a refusal says why
    const QFileInfo afterPath(path), afterTarget(target);
    if (what.startsWith("link")) QVERIFY(afterPath.isSymLink()); // the link stays a link
    if (what == "link to file") QCOMPARE(folder.read("data.ini"), QByteArray("new"));
    if (what == "link to fifo") QVERIFY(!afterTarget.isFile() && afterTarget.exists());
    if (what == "dangling link") QVERIFY(!afterTarget.exists());
    if (what == "fifo" || what == "folder") QVERIFY(!afterPath.isFile() && afterPath.exists());
    // No temporary file is left behind, here or by the target.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList("data.ini"));
    QVERIFY(QDir(elsewhere.path()).entryList({"target.*"}, QDir::AllEntries | QDir::System).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TextLinesTest)
#include "tst_text_lines.moc"
