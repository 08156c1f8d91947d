// The "key = value" files' common reading, the bound on what is reported of
// a file full of bad lines, and lines.ini.

#include "key_value_lines.h"
#include "line_names.h"
#include "text_lines.h"

#include <QtTest>

class KeyValueLinesTest : public QObject {
  Q_OBJECT

private slots:
  // Five messages are kept whole, the rest counted: one bad line more than
  // five adds a count line, never a sixth message.
  void problemsAreBounded_data() {
    // Five messages are kept and the rest are counted, so 524288 bad lines give 524288 − 5 =
    // 524283 in the count line.
    QTest::addColumn<int>("bad");
    QTest::addColumn<int>("lines"); // reported
    QTest::addColumn<QString>("last");
    QTest::newRow("5 bad lines") << 5 << 5 << "f.ini line 5: not \"key = value\"";
    QTest::newRow("6 bad lines") << 6 << 6 << "f.ini: 1 more line not taken";
    QTest::newRow("a mebibyte of bad lines") << 524288 << 6 << "f.ini: 524283 more lines not taken";
  }
  void problemsAreBounded() {
    QFETCH(int, bad);
    QFETCH(int, lines);
    QFETCH(QString, last);
    store::Problems problems;
    // Replacing each "xx" with "x\n" turns bad * 2 x's into bad lines that are each a lone "x",
    // none of them with an '='.
    const QList<QByteArray> file = store::splitLines(QByteArray(bad * 2, 'x').replace("xx", "x\n"));
    int taken = 0;
    store::forEachKeyValue(file, problems, [&](const store::KeyValue &) { ++taken; });
    QCOMPARE(taken, 0);
    // count() includes every problem, even those past the five kept messages.
    QCOMPARE(problems.count(), bad);
    const QStringList report = problems.report("f.ini");
    QCOMPARE(report.size(), lines);
    QCOMPARE(report.last(), last);
    // report() puts the file name in front of each message and numbers the lines from 1.
    QCOMPARE(report.first(), QStringLiteral("f.ini line 1: not \"key = value\""));
  }

  void splitting() {
    store::Problems problems;
    QList<store::KeyValue> lines;
    const auto take = [&](const store::KeyValue &line) { lines << line; };
    store::forEachKeyValue({"# a comment", "", "  a = 1 ", "b=c=d", "= 4", "e"}, problems, take);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].lineNumber, 3);
    QCOMPARE(lines[0].key, QByteArray("a"));
    QCOMPARE(lines[0].value, QByteArray("1"));
    QCOMPARE(lines[1].key, QByteArray("b"));
    QCOMPARE(lines[1].value, QByteArray("c=d"));
    // kept() holds the messages without a file name, which only report() adds.
    QCOMPARE(problems.kept(), QStringList({"line 5: not \"key = value\"", "line 6: not \"key = value\""}));
    lines.clear();
    // Split::AtLastEquals cuts at the last '=', so "= = x" gives the key "=" once the trailing
    // blank is trimmed.
    store::forEachKeyValue({"= = x"}, problems, take, "KEY = ACTION", store::Split::AtLastEquals);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].key, QByteArray("="));
  }

  // Only COM1 to COM4 in upper case are keys, and the list gives ports 1 to 4 in order, with an
  // empty entry for a port left unset.
  void linesFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("lines"); // ports 1 to 4
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("a device and a server")
        << QByteArray("# mine\nCOM1 = /dev/serial/by-id/usb-x-if00-port0\nCOM3=rfc2217://h:4002\n")
        << QList<QByteArray>{"/dev/serial/by-id/usb-x-if00-port0", "", "rfc2217://h:4002", ""} << QStringList();
    QTest::newRow("a later line replaces an earlier one")
        << QByteArray("COM2 = /dev/ttyUSB0\nCOM2 = /dev/ttyUSB1\n") << QList<QByteArray>{"", "/dev/ttyUSB1", "", ""}
        << QStringList();
    // An empty value and one holding an escape byte both name no device; "COM4" with no '=' gets
    // the message for this file's own form; the later valid COM4 line is still taken.
    QTest::newRow("bad lines, reported and left out")
        << QByteArray("COM5 = /dev/ttyUSB0\ncom1 = /dev/ttyUSB0\nCOM1 =\nCOM2 = /dev/tty\x1bUSB0\nCOM4\n"
                      "COM4 = /dev/ttyACM0\n")
        << QList<QByteArray>{"", "", "", "/dev/ttyACM0"}
        << QStringList{"line 1: \"COM5\" is not COM1, COM2, COM3 or COM4",
                       "line 2: \"com1\" is not COM1, COM2, COM3 or COM4", "line 3: names no device or URL",
                       "line 4: names no device or URL", "line 5: not \"COMn = DEVICE or URL\""};
  }
  void linesFile() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QStringList, problems);
    store::Problems found;
    const store::LineNames names = store::readLineNames(store::splitLines(file), found);
    QCOMPARE(QList<QByteArray>(names.line.begin(), names.line.end()), lines);
    QCOMPARE(found.kept(), problems);
  }
};

QTEST_GUILESS_MAIN(KeyValueLinesTest)
#include "tst_key_value_lines.moc"
