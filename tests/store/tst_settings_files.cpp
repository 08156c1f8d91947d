// port.ini, channel.ini and the preset name files.

#include "settings_files.h"
#include "work_folder.h"

#include <QtTest>

class SettingsFilesTest : public QObject {
  Q_OBJECT

private slots:
  void portFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("3 with more lines, kept") << QByteArray("3\r\nCOM3\r\n") << 3 << QByteArray("3\r\nCOM3\r\n");
    QTest::newRow("4 without a line end, kept") << QByteArray("4") << 4 << QByteArray("4");
    QTest::newRow("1 after a lone LF, kept") << QByteArray("1\nx") << 1 << QByteArray("1\nx");
    QTest::newRow("3 and a blank") << QByteArray("3 \r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("a blank and 3") << QByteArray(" 3\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("COM3") << QByteArray("COM3\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("0") << QByteArray("0\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("5") << QByteArray("5") << 1 << QByteArray("1\r\n");
    QTest::newRow("empty first line") << QByteArray("\r\n3\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("empty file") << QByteArray("") << 1 << QByteArray("1\r\n");
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "3",
                                             2)
                               << 1 << QByteArray("1\r\n");
    QTest::newRow("missing") << QByteArray() << 1 << QByteArray("1\r\n");
  }
  void portFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, port);
    QFETCH(QByteArray, after);
    WorkFolder folder;
    if (!content.isNull()) folder.write("port.ini", content);
    QCOMPARE(store::readPortSetting(folder.path()), port);
    QCOMPARE(folder.read("port.ini"), after);
  }

  void portFileThatCannotBeRewritten() {
    WorkFolder folder;
    folder.write("port.ini", "COM2");
    QFile::setPermissions(folder.filePath("port.ini"), QFile::ReadOwner);
    QCOMPARE(store::readPortSetting(folder.path()), 1);
    QCOMPARE(folder.read("port.ini"), QByteArray("COM2"));
  }

  void channelFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three lines") << QByteArray("Gate\r\nYard\r\nHall\r\n") << QStringList{"Gate", "Yard", "Hall"};
    QTest::newRow("empty second line") << QByteArray("Gate\r\n\r\nHall") << QStringList{"Gate", "", "Hall"};
    QTest::newRow("blanks kept") << QByteArray(" Gate \r\n") << QStringList{" Gate "};
    QTest::newRow("Windows-1251") << QByteArray("\xC2\xF5\xEE\xE4\r\n") << QStringList{QStringLiteral("Вход")};
    QTest::newRow("UTF-8") << QByteArray("\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4\r\n") << QStringList{QStringLiteral("Вход")};
    QTest::newRow("missing") << QByteArray() << QStringList{QStringLiteral("Не установлено")};
    QTest::newRow("no line at all") << QByteArray("") << QStringList{QStringLiteral("Не установлено")};
    QTest::newRow("NUL first") << QByteArray("\0Gate", 5) << QStringList{QStringLiteral("Не установлено")};
  }
  void channelFile() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    WorkFolder folder;
    if (!content.isNull()) folder.write("channel.ini", content);
    QCOMPARE(store::loadChannelNames(folder.path()), names);
  }

  void onlyTheFirst64Lines() {
    WorkFolder folder;
    QByteArray many;
    for (int i = 0; i < 100000; ++i) many += "camera " + QByteArray::number(i) + "\r\n";
    folder.write("channel.ini", many);
    folder.write("preset_01ch.ini", many);
    const QStringList channels = store::loadChannelNames(folder.path());
    QCOMPARE(channels.size(), 64);
    QCOMPARE(channels.last(), QStringLiteral("camera 63"));
    store::ChannelTable table;
    store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames.size(), 64);
  }

  // Hostile files: a 10 MB file of 1 MB lines, junk, an emoji cut in half.
  void namesAndFilesAreBounded() {
    WorkFolder folder;
    QByteArray huge;
    for (int i = 0; i < 10; ++i) huge += QByteArray(1024 * 1024, char('a' + i)) + "\n";
    folder.write("channel.ini", huge);
    const QStringList channels = store::loadChannelNames(folder.path());
    QCOMPARE(channels.size(), 1); // only the first MiB is read: one line, cut
    QCOMPARE(channels.first(), QString(store::kMaxNameLength, 'a'));
    // The cut name keeps only what is shown, not the buffer of the whole line.
    QVERIFY2(channels.first().capacity() <= store::kMaxNameLength,
             qPrintable(QString::number(channels.first().capacity())));
    const QByteArray emoji = QStringLiteral("\U0001F4F7").toUtf8(); // two UTF-16 units
    folder.write("preset_01ch.ini", QByteArray(255, 'x') + emoji + "\r\n" + QByteArray("\xFF\xFE\x01junk"));
    store::ChannelTable table;
    store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames.size(), 2);
    QCOMPARE(table.entry(0)->presetNames[0], QString(255, 'x'));
    QCOMPARE(table.entry(0)->presetNames[1].size(), 7);
  }

  void presetFileNames() {
    QCOMPARE(store::presetFileName(1), QStringLiteral("preset_01ch.ini"));
    QCOMPARE(store::presetFileName(9), QStringLiteral("preset_09ch.ini"));
    QCOMPARE(store::presetFileName(64), QStringLiteral("preset_64ch.ini"));
  }

  // The first file missing ends the loading, even where later files exist.
  void presetFilesUpToTheFirstMissing() {
    WorkFolder folder;
    folder.write("preset_01ch.ini", "Door\r\nGate\r\n");
    folder.write("preset_03ch.ini", "Roof\r\n");
    store::ChannelTable table;
    table.entry(2)->presetNames = {"stale"};
    store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames, QStringList({"Door", "Gate"}));
    for (int c = 1; c < store::kChannels; ++c)
      QVERIFY2(table.entry(c)->presetNames.isEmpty(), qPrintable(QString::number(c)));
  }

  void allPresetFiles() {
    WorkFolder folder;
    for (int n = 1; n <= 64; ++n) folder.write(store::presetFileName(n), "P" + QByteArray::number(n) + "\r\n\r\nlast");
    folder.write("preset_02ch.ini", "");
    store::ChannelTable table;
    store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames, QStringList({"P1", "", "last"}));
    QVERIFY(table.entry(1)->presetNames.isEmpty()); // an empty file gives an empty list
    QCOMPARE(table.entry(63)->presetNames, QStringList({"P64", "", "last"}));
  }
};

QTEST_GUILESS_MAIN(SettingsFilesTest)
#include "tst_settings_files.moc"
