// data.ini: every reading rule, the fixed written form, the round trip.

#include "state_file.h"
#include "text_lines.h"
#include "work_folder.h"

#include <QtTest>

namespace {

QByteArray line(const char *key, const QByteArray &values) { return QByteArray(key) + values; }
QByteArray zeros(int n) { return QByteArray(n, '0'); }

// One stored field of every channel as 64 characters, as the writer codes it.
QByteArray column(const store::ChannelTable &table, const QByteArray &field) {
  QByteArray values;
  for (int c = 0; c < store::kChannels; ++c) {
    const store::ChannelEntry &e = *table.entry(c);
    const int value = field == "AUTO"   ? e.autoOn
                      : field == "IRIS" ? e.irisOn
                      : field == "AGC"  ? e.agcOn
                      : field == "PAN"  ? e.panSpeed
                      : field == "TILT" ? e.tiltSpeed
                      : field == "ZOOM" ? e.zoomSpeed
                                        : e.focusSpeed;
    values += "0123456789ABCDEF"[value];
  }
  return values;
}

} // namespace

class StateFileTest : public QObject {
  Q_OBJECT

private slots:
  // Each row gives the raw file, the field to look at and the 64 characters expected for that
  // field after decoding into a fresh table. Keys are 8 characters, so the value for channel c
  // sits at column 8 + c.
  void reading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("values"); // of every channel after reading
    const QByteArray hex = "0123456789ABCDEF";
    QTest::newRow("only a PAN line") << line("PAN   : ", hex + hex + hex + hex) << QByteArray("PAN")
                                     << hex + hex + hex + hex;
    QTest::newRow("only a PAN line: TILT stays 0")
        << line("PAN   : ", hex + hex + hex + hex) << QByteArray("TILT") << zeros(64);
    // 'a' and 'f' are not values, so those channels keep 0: "5aFf" reads as 5, 0, F, 0.
    QTest::newRow("lower-case hex is no value")
        << line("PAN   : ", "5aFf" + zeros(60)) << QByteArray("PAN") << "50F0" + zeros(60);
    // On a flag line only '0' clears the flag. 'x', '1', a blank and 'A' all set it, so "0x1 A"
    // gives 01111.
    QTest::newRow("any letter or a blank switches a flag on")
        << line("AUTO  : ", "0x1 A" + zeros(59)) << QByteArray("AUTO") << "01111" + zeros(59);
    // On a ZOOM line '3' is kept while '4', '9' and '5' all leave 0.
    QTest::newRow("digit 4 on a ZOOM line is no value")
        << line("ZOOM  : ", "3495" + zeros(60)) << QByteArray("ZOOM") << "3000" + zeros(60);
    // The key must match exactly, blanks and case included. Otherwise the line is skipped and
    // every channel stays 0.
    QTest::newRow("key with one blank fewer") << line("AGC  : ", QByteArray(65, '1')) << QByteArray("AGC") << zeros(64);
    QTest::newRow("key in lower case") << line("agc   : ", QByteArray(64, '1')) << QByteArray("AGC") << zeros(64);
    // In the second line 'x' and '9' are not ZOOM values, so channels 1 and 2 keep the '1' from
    // the first line. Only channel 0 takes the second line's '2'.
    QTest::newRow("two ZOOM lines: valid characters of the second win")
        << line("ZOOM  : ", "1111" + zeros(60)) + "\r\n" + line("ZOOM  : ", "2x9" + zeros(61)) << QByteArray("ZOOM")
        << "211" + zeros(61);
    // Every character of a flag line sets its flag one way or the other, so the later line turns
    // channels 1 to 63 off again.
    QTest::newRow("a later flag line replaces every flag")
        << line("IRIS  : ", QByteArray(64, '1')) + "\r\n" + line("IRIS  : ", "1" + zeros(63)) << QByteArray("IRIS")
        << "1" + zeros(63);
    // 8 key characters plus 64 values end at column 72. The 28 '3's after that are ignored.
    QTest::newRow("characters past 72 do nothing")
        << line("FOCUS : ", QByteArray(64, '2') + QByteArray(28, '3')) << QByteArray("FOCUS") << QByteArray(64, '2');
    // The second line sets only channels 0 to 2. Channels 3 to 63 keep the F from the first line.
    QTest::newRow("short line: channels past its end keep their value")
        << line("TILT  : ", QByteArray(64, 'F')) + "\n" + line("TILT  : ", "123") << QByteArray("TILT")
        << "123" + QByteArray(61, 'F');
    // Keys are found in any order. A lone CR ends the FOCUS line, so the AUTO line is still read.
    QTest::newRow("lines in another order, lone CR ends")
        << line("FOCUS : ", QByteArray(64, '1')) + "\r" + line("AUTO  : ", QByteArray(64, '1')) << QByteArray("AUTO")
        << QByteArray(64, '1');
    QTest::newRow("key alone") << QByteArray("PAN   : ") << QByteArray("PAN") << zeros(64);
    QTest::newRow("empty file") << QByteArray() << QByteArray("PAN") << zeros(64);
  }
  // The table starts at its defaults, which the "key alone" and "empty file" rows show to be 0 in
  // every stored field.
  void reading() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, values);
    store::ChannelTable table;
    store::decodeStateFile(store::splitLines(file), table);
    QCOMPARE(column(table, field), values);
  }

  // Loading resets only the fields data.ini stores, and does so even when there is no file to
  // read.
  void loadingClearsFirstAndSurvivesAMissingFile() {
    WorkFolder folder;
    store::ChannelTable table;
    table.entry(3)->panSpeed = 9;
    table.entry(3)->bwOn = true;
    table.entry(3)->presetIndex = 4;
    // The folder is new, so data.ini does not exist.
    store::loadStateFile(folder.filePath("data.ini"), table);
    QCOMPARE(table.entry(3)->panSpeed, 0);
    QVERIFY(table.entry(3)->bwOn);            // not a stored field
    QCOMPARE(table.entry(3)->presetIndex, 4); // nor this
  }

  // The written form is seven lines in the fixed order AUTO, IRIS, AGC, PAN, TILT, ZOOM, FOCUS.
  // Each has an 8-character key, 64 upper-case hex digits and CR LF.
  void writtenForm() {
    store::ChannelTable table;
    table.entry(0)->panSpeed = 5;
    table.entry(1)->panSpeed = 15;
    table.entry(1)->tiltSpeed = 10;
    table.entry(63)->autoOn = true;
    table.entry(2)->zoomSpeed = 3;
    table.entry(2)->focusSpeed = 2;
    // Pan 5 and 15 give "5F", tilt 10 gives 'A', and the AUTO flag of channel 63 is the last
    // character of its line.
    const QByteArray expected = "AUTO  : " + zeros(63) + "1\r\n" + "IRIS  : " + zeros(64) + "\r\n" +
                                "AGC   : " + zeros(64) + "\r\n" + "PAN   : 5F" + zeros(62) + "\r\n" + "TILT  : 0A" +
                                zeros(62) + "\r\n" + "ZOOM  : 003" + zeros(61) + "\r\n" + "FOCUS : 002" + zeros(61) +
                                "\r\n";
    QCOMPARE(store::encodeStateFile(table), expected);
    // 7 lines of 8 + 64 + 2 bytes: 7 × 74 = 518.
    QCOMPARE(expected.size(), 518);
  }

  // A channel whose tilt differs from its pan gets both back, in a file of the
  // fixed form whatever form the file read had.
  void roundTrip() {
    WorkFolder folder;
    // The junk line is skipped and TILT may come before PAN. The five characters after column 72
    // are ignored, and 'C' is pan 12 for channel 0.
    folder.write("data.ini", "junk line\r\n" + line("TILT  : ", "7" + zeros(63)) + "\r\n" +
                                 line("PAN   : ", "C" + zeros(63) + "EXTRA"));
    store::ChannelTable table;
    store::loadStateFile(folder.filePath("data.ini"), table);
    table.entry(40)->irisOn = true;
    table.entry(40)->agcOn = true;
    QVERIFY(store::saveStateFile(folder.filePath("data.ini"), table));
    const QByteArray saved = folder.read("data.ini");
    // Whatever form was read, the save is the fixed 518-byte form.
    QCOMPARE(saved.size(), 518);
    store::ChannelTable again;
    store::loadStateFile(folder.filePath("data.ini"), again);
    // Encoding what was read back reproduces the saved bytes exactly.
    QCOMPARE(store::encodeStateFile(again), saved);
    QCOMPARE(again.entry(0)->panSpeed, 12);
    QCOMPARE(again.entry(0)->tiltSpeed, 7);
    QVERIFY(again.entry(40)->irisOn && again.entry(40)->agcOn && !again.entry(40)->autoOn);
  }

  void readOnlyFileIsLeftAlone() {
    WorkFolder folder;
    folder.write("data.ini", "old");
    QFile::setPermissions(folder.filePath("data.ini"), QFile::ReadOwner | QFile::ReadGroup);
    // Saving the default table would replace "old", so the comparison below shows nothing was
    // written.
    QVERIFY(!store::saveStateFile(folder.filePath("data.ini"), store::ChannelTable()));
    QCOMPARE(folder.read("data.ini"), QByteArray("old"));
  }

  // What --check says of a state file: each line missing, each line of the
  // wrong length and its first wrong value.
  void stateFileProblems_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("problems");
    store::ChannelTable table;
    // The encoding of a default table is the complete form and must report no problems.
    const QByteArray whole = store::encodeStateFile(table);
    QTest::newRow("whole") << whole << QStringList();
    QTest::newRow("LF line ends") << QByteArray(whole).replace("\r\n", "\n") << QStringList();
    QTest::newRow("no FOCUS line") << whole.left(whole.indexOf("FOCUS"))
                                   << QStringList{"no FOCUS line: every channel's FOCUS is the default"};
    QTest::newRow("PAN one value short") << QByteArray(whole).replace("PAN   : " + zeros(64), "PAN   : " + zeros(63))
                                         << QStringList{"line 4 (PAN) holds 63 values, not 64"};
    // "004" puts the '4' at index 2, which is reported as channel 3: channels are counted from 1
    // in messages.
    QTest::newRow("a ZOOM of 4 on channel 3")
        << QByteArray(whole).replace("ZOOM  : " + zeros(64), "ZOOM  : 004" + zeros(61))
        << QStringList{"line 6 (ZOOM): '4' for channel 3 is not a value the panel writes"};
    // With no key line present, each missing line is reported in the fixed order.
    QTest::newRow("junk") << QByteArray("junk") << QStringList{"no AUTO line: every channel's AUTO is the default",
                                                               "no IRIS line: every channel's IRIS is the default",
                                                               "no AGC line: every channel's AGC is the default",
                                                               "no PAN line: every channel's PAN is the default",
                                                               "no TILT line: every channel's TILT is the default",
                                                               "no ZOOM line: every channel's ZOOM is the default",
                                                               "no FOCUS line: every channel's FOCUS is the default"};
  }
  void stateFileProblems() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, problems);
    QCOMPARE(store::stateFileProblems(store::splitLines(file)), problems);
  }

  // entry() gives a pointer only for indices 0 to 63, and null outside them.
  void entriesOutsideTheTableReachNothing() {
    store::ChannelTable table;
    QVERIFY(!table.entry(-1));
    QVERIFY(!table.entry(64));
    QVERIFY(table.entry(0) && table.entry(63));
  }
};

QTEST_GUILESS_MAIN(StateFileTest)
#include "tst_state_file.moc"
