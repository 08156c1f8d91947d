// port.ini, channel.ini and the preset name files.

#include "settings_files.h"
#include "work_folder.h"

#include <QtTest>

class SettingsFilesTest : public QObject {
  Q_OBJECT

private slots:
  // The port, what port.ini holds afterwards, what was kept of it in
  // port.ini.bak, and the reason given for replacing it.
  void portFile_data() {
    // A file whose first line is exactly 1, 2, 3 or 4 is left byte for byte, with its extra lines
    // and missing line end; anything else gives port 1, rewrites port.ini as "1\r\n" and copies
    // what it held to port.ini.bak.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("backup"); // null: none
    QTest::addColumn<QString>("why");
    QTest::newRow("3 with more lines, kept")
        << QByteArray("3\r\nCOM3\r\n") << 3 << QByteArray("3\r\nCOM3\r\n") << QByteArray() << "";
    QTest::newRow("4 without a line end, kept") << QByteArray("4") << 4 << QByteArray("4") << QByteArray() << "";
    // A lone LF ends the first line just as CRLF does.
    QTest::newRow("1 after a lone LF, kept") << QByteArray("1\nx") << 1 << QByteArray("1\nx") << QByteArray() << "";
    // A trailing blank makes the line invalid, and the reason quotes the line and says where the
    // old content went.
    QTest::newRow("3 and a blank")
        << QByteArray("3 \r\nmine\r\n") << 1 << QByteArray("1\r\n") << QByteArray("3 \r\nmine\r\n")
        << "its first line is \"3 \", not 1, 2, 3 or 4; what it held is kept in port.ini.bak";
    QTest::newRow("a blank and 3") << QByteArray(" 3\r\n") << 1 << QByteArray("1\r\n") << QByteArray(" 3\r\n")
                                   << "its first line is \" 3\"";
    QTest::newRow("COM3") << QByteArray("COM3\r\n") << 1 << QByteArray("1\r\n") << QByteArray("COM3\r\n") << "\"COM3\"";
    QTest::newRow("0") << QByteArray("0\r\n") << 1 << QByteArray("1\r\n") << QByteArray("0\r\n") << "\"0\"";
    QTest::newRow("5") << QByteArray("5") << 1 << QByteArray("1\r\n") << QByteArray("5") << "\"5\"";
    // Control bytes in the reason are written as \xNN, so the message stays printable.
    QTest::newRow("a tab and an escape, shown as bytes")
        << QByteArray("2\t\x1B[2J") << 1 << QByteArray("1\r\n") << QByteArray("2\t\x1B[2J")
        << "its first line is \"2\\x09\\x1B[2J\"";
    QTest::newRow("empty first line") << QByteArray("\r\n3\r\n") << 1 << QByteArray("1\r\n") << QByteArray("\r\n3\r\n")
                                      << "its first line is \"\"";
    // An empty file is replaced without a backup because there is nothing to keep, yet a file that
    // starts with NUL, also reported as empty, is still copied to port.ini.bak.
    QTest::newRow("empty file") << QByteArray("") << 1 << QByteArray("1\r\n") << QByteArray() << "it is empty";
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "3",
                                             2)
                               << 1 << QByteArray("1\r\n")
                               << QByteArray("\0"
                                             "3",
                                             2)
                               << "it is empty";
    // With no file, port 1 is used and port.ini is created as "1\r\n" with no reason and no
    // backup.
    QTest::newRow("missing") << QByteArray() << 1 << QByteArray("1\r\n") << QByteArray() << "";
  }
  void portFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, port);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, backup);
    QFETCH(QString, why);
    WorkFolder folder;
    // A null row means no file at all, while an empty non-null row writes an empty file, which is
    // what tells "missing" apart from "empty file".
    if (!content.isNull()) folder.write("port.ini", content);
    const store::PortSetting setting = store::readPortSetting(folder.path());
    QCOMPARE(setting.port, port);
    // The reason is matched by containment, so a row may give just part of it, and an empty
    // expectation requires no reason at all.
    QVERIFY2(why.isEmpty() ? setting.why.isEmpty() : setting.why.contains(why), qPrintable(setting.why));
    QCOMPARE(folder.read("port.ini"), after);
    QCOMPARE(folder.read("port.ini.bak"), backup);
  }

  // Nothing the operator wrote is lost: without a copy, port.ini stays.
  void portFileThatCannotBeRewritten_data() {
    QTest::addColumn<QString>("locked"); // made read-only
    QTest::addColumn<QString>("why");
    // Both rows still give port 1 and leave port.ini as "COM2", since it either cannot be written
    // or has no copy to fall back on.
    QTest::newRow("port.ini read-only") << "port.ini"
                                        << "it cannot be written: the file is read-only";
    QTest::newRow("an old port.ini.bak read-only")
        << "port.ini.bak"
        << "left as it is, since no copy could be kept in port.ini.bak: the file is read-only";
  }
  void portFileThatCannotBeRewritten() {
    QFETCH(QString, locked);
    QFETCH(QString, why);
    WorkFolder folder;
    folder.write("port.ini", "COM2");
    folder.write("port.ini.bak", "older");
    // setPermissions sets exactly the listed flags, so only owner read remains and the file
    // becomes read-only.
    QFile::setPermissions(folder.filePath(locked), QFile::ReadOwner);
    const store::PortSetting setting = store::readPortSetting(folder.path());
    QCOMPARE(setting.port, 1);
    QVERIFY2(setting.why.contains(why), qPrintable(setting.why));
    QCOMPARE(folder.read("port.ini"), QByteArray("COM2"));
  }

  // --check looks without writing.
  void inspectingChangesNothing() {
    // "2 " would be replaced because of its trailing blank, and inspectPortSetting only reports
    // that, creating neither a new port.ini nor a backup.
    WorkFolder folder;
    folder.write("port.ini", "2 ");
    const store::PortSetting setting = store::inspectPortSetting(folder.path());
    QCOMPARE(setting.file, store::PortSetting::File::Replaced);
    QCOMPARE(folder.read("port.ini"), QByteArray("2 "));
    QVERIFY(!QFileInfo::exists(folder.filePath("port.ini.bak")));
  }

  // Lines are kept as they are, blanks and empty lines included; a missing file, an empty one or
  // one that starts with NUL gives a single default name.
  void channelFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three lines") << QByteArray("Gate\r\nYard\r\nHall\r\n") << QStringList{"Gate", "Yard", "Hall"};
    QTest::newRow("empty second line") << QByteArray("Gate\r\n\r\nHall") << QStringList{"Gate", "", "Hall"};
    QTest::newRow("blanks kept") << QByteArray(" Gate \r\n") << QStringList{" Gate "};
    // This row and the next hold the same name in two encodings and must give the same string, so
    // the encoding is settled for each file.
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
    QCOMPARE(store::loadChannelNames(folder.path()).names, names);
  }

  void onlyTheFirst64Lines() {
    WorkFolder folder;
    QByteArray many;
    // 100000 lines are written, yet both channel.ini and a preset file yield only their first 64
    // names.
    for (int i = 0; i < 100000; ++i) many += "camera " + QByteArray::number(i) + "\r\n";
    folder.write("channel.ini", many);
    folder.write("preset_01ch.ini", many);
    const store::ChannelList channels = store::loadChannelNames(folder.path());
    QCOMPARE(channels.names.size(), 64);
    QCOMPARE(channels.names.last(), QStringLiteral("camera 63"));
    QVERIFY(channels.linesLeftOut);
    store::ChannelTable table;
    store::loadPresetNames(folder.path(), table);
    // entry(0) is channel 1, filled from preset_01ch.ini.
    QCOMPARE(table.entry(0)->presetNames.size(), 64);
  }

  // Hostile files: a 10 MB file of 1 MB lines, junk, an emoji cut in half.
  void namesAndFilesAreBounded() {
    WorkFolder folder;
    QByteArray huge;
    // Ten lines of 1 MiB, each one letter and then '\n', make a 10 MiB file; since only the first
    // MiB is read, it holds no line end, so the file gives one name cut to kMaxNameLength.
    for (int i = 0; i < 10; ++i) huge += QByteArray(1024 * 1024, char('a' + i)) + "\n";
    folder.write("channel.ini", huge);
    const QStringList channels = store::loadChannelNames(folder.path()).names;
    QCOMPARE(channels.size(), 1); // only the first MiB is read: one line, cut
    QCOMPARE(channels.first(), QString(store::kMaxNameLength, 'a'));
    // The cut name keeps only what is shown, not the buffer of the whole line.
    QVERIFY2(channels.first().capacity() <= store::kMaxNameLength,
             qPrintable(QString::number(channels.first().capacity())));
    // The name comes out as the 255 'x' alone, so the emoji's two units are dropped together
    // rather than split.
    const QByteArray emoji = QStringLiteral("\U0001F4F7").toUtf8(); // two UTF-16 units
    folder.write("preset_01ch.ini", QByteArray(255, 'x') + emoji + "\r\n" + QByteArray("\xFF\xFE\x01junk"));
    store::ChannelTable table;
    store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames.size(), 2);
    QCOMPARE(table.entry(0)->presetNames[0], QString(255, 'x'));
    // The seven bytes of the junk line give a seven-character name, one character for each byte.
    QCOMPARE(table.entry(0)->presetNames[1].size(), 7);
  }

  void channelListBounds_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("leftOut");
    // 64 lines fit exactly; a 65th sets linesLeftOut while the list stays at 64.
    QTest::newRow("64 lines") << 64 << false;
    QTest::newRow("65 lines") << 65 << true;
  }
  void channelListBounds() {
    QFETCH(int, lines);
    QFETCH(bool, leftOut);
    WorkFolder folder;
    QByteArray file;
    for (int i = 0; i < lines; ++i) file += "c\r\n";
    folder.write("channel.ini", file);
    const store::ChannelList channels = store::loadChannelNames(folder.path());
    QCOMPARE(channels.names.size(), 64);
    QCOMPARE(channels.linesLeftOut, leftOut);
  }

  void presetFileNames() {
    // The file number is the channel, 1 to 64, in two digits with a leading zero.
    QCOMPARE(store::presetFileName(1), QStringLiteral("preset_01ch.ini"));
    QCOMPARE(store::presetFileName(9), QStringLiteral("preset_09ch.ini"));
    QCOMPARE(store::presetFileName(64), QStringLiteral("preset_64ch.ini"));
  }

  // The first file missing ends the loading, even where later files exist.
  void presetFilesUpToTheFirstMissing() {
    // preset_02ch.ini is missing, so loading stops there: preset_03ch.ini is listed in notLoaded
    // and missing names file 2.
    WorkFolder folder;
    folder.write("preset_01ch.ini", "Door\r\nGate\r\n");
    folder.write("preset_03ch.ini", "Roof\r\n");
    store::ChannelTable table;
    // A stale list is planted for channel 3, and the loop below shows that loading clears it even
    // though its file is never read.
    table.entry(2)->presetNames = {"stale"};
    const store::PresetGap gap = store::loadPresetNames(folder.path(), table);
    QCOMPARE(table.entry(0)->presetNames, QStringList({"Door", "Gate"}));
    for (int c = 1; c < store::kChannels; ++c)
      QVERIFY2(table.entry(c)->presetNames.isEmpty(), qPrintable(QString::number(c)));
    QCOMPARE(gap.missing, 2);
    QCOMPARE(gap.notLoaded, QList<int>{3});
  }

  void allPresetFiles() {
    WorkFolder folder;
    // Each file holds "P<n>", an empty line and "last" with no line end, which gives three names.
    for (int n = 1; n <= 64; ++n) folder.write(store::presetFileName(n), "P" + QByteArray::number(n) + "\r\n\r\nlast");
    // An empty preset_02ch.ini still exists, so loading goes on past it and missing stays 0.
    folder.write("preset_02ch.ini", "");
    store::ChannelTable table;
    QCOMPARE(store::loadPresetNames(folder.path(), table).missing, 0);
    QCOMPARE(table.entry(0)->presetNames, QStringList({"P1", "", "last"}));
    QVERIFY(table.entry(1)->presetNames.isEmpty()); // an empty file gives an empty list
    QCOMPARE(table.entry(63)->presetNames, QStringList({"P64", "", "last"}));
  }
};

QTEST_GUILESS_MAIN(SettingsFilesTest)
#include "tst_settings_files.moc"
