// domedesk --check on folders an operator writes, and what the start-up
// makes of the same folders: which line it opens (--line, the environment,
// lines.ini, the default) and the warnings it prints.

#include "device_lock.h"
#include "frame_tap.h"
#include "panel_program.h"
#include "pty_pair.h"
#include "work_folder.h"

#include <QtTest>

namespace {
// Files of a folder, by name; "WHOLE" stands for a whole state file.
using Files = QList<QPair<QString, QByteArray>>;

// Gives the bytes to write for a file in a row, expanding only the marker "WHOLE".
QByteArray contentOf(const QByteArray &bytes) {
  if (bytes != "WHOLE") return bytes;
  QByteArray whole; // what the panel itself writes
  // Each key is 8 characters, followed by 64 zeros and CRLF, which makes 74 bytes a line. Seven
  // lines make 518 bytes, the size the "all well" row expects the report to give.
  for (const char *key : {"AUTO  : ", "IRIS  : ", "AGC   : ", "PAN   : ", "TILT  : ", "ZOOM  : ", "FOCUS : "})
    whole += key + QByteArray(64, '0') + "\r\n";
  return whole;
}
} // namespace

// Runs the panel binary in a scratch folder with a pseudo-terminal as its line. Each row compares
// what it prints, its exit status, and what it leaves behind.
class SettingsCheckTest : public QObject {
  Q_OBJECT

private slots:
  // Each folder's report: lines it must hold (the pty's path written as
  // PTY), and its exit status. The folder is left as it was.
  void check_data() {
    // The file contents pass through contentOf, and then every "PTY" is replaced by the
    // pseudo-terminal's path.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("environment"); // PTY: the pty's path
    QTest::addColumn<QStringList>("arguments");
    // Each string must occur somewhere in standard output. Order and other output are not checked.
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("status");
    // The shared base is port 1, three named channels and a whole data.ini. Most rows add files to
    // it.
    const Files cameras{{"port.ini", "1\r\n"}, {"channel.ini", "Gate\r\nYard\r\nHall\r\n"}, {"data.ini", "WHOLE"}};
    // Preset files with CRLF or with LF line ends are both counted: one, none and two presets.
    // Channel addresses run one below the channel number, from 00. A missing joystick.ini is not a
    // problem, so the status is 0.
    QTest::newRow("all well, the line from the environment")
        << (cameras + Files{{"preset_01ch.ini", "Door\r\n"}, {"preset_02ch.ini", ""}, {"preset_03ch.ini", "A\nB\n"}})
        << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"port: 1, from port.ini",
                       "line: PTY, from PTZPORT_COM1 in the environment: a character "
                       "device you can open",
                       "channels: 3, from channel.ini",
                       "  channel 1, address 00, \"Gate\": 1 preset\n",
                       "  channel 2, address 01, \"Yard\": 0 presets\n",
                       "  channel 3, address 02, \"Hall\": 2 presets\n",
                       "data.ini: 518 bytes, whole",
                       "joystick.ini: not there, the defaults apply",
                       "everything would work"}
        << 0;
    // With preset_02ch.ini missing, loading stops there. Channel 3 gets no presets although its
    // file is present, and this counts as one problem, so the status is 1.
    QTest::newRow("a gap in the preset files")
        << (cameras + Files{{"preset_01ch.ini", "Door\r\nRoof\r\n"}, {"preset_03ch.ini", "Stage\r\n"}})
        << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"  channel 1, address 00, \"Gate\": 2 presets",
                       "  channel 2, address 01, \"Yard\": no presets: preset_02ch.ini is missing",
                       "  channel 3, address 02, \"Hall\": no presets: the missing preset_02ch.ini ends the loading "
                       "before preset_03ch.ini",
                       "problem: preset_02ch.ini is missing: channels 2 to 64 have no preset names; not read: "
                       "preset_03ch.ini",
                       "1 thing would not work as written"}
        << 1;
    QTest::newRow("lines.ini names the line")
        << (cameras + Files{{"lines.ini", "# mine\nCOM1 = PTY\n"}}) << QStringList{"PTZPORT_COM1="} << QStringList()
        << QStringList{"line: PTY, from lines.ini line 2: a character device "
                       "you can open",
                       "lines.ini: every line taken"}
        << 0;
    // The environment wins over lines.ini. The device lines.ini names is never examined, so its
    // absence is no problem and the status stays 0.
    QTest::newRow("the environment before lines.ini")
        << (cameras + Files{{"lines.ini", "COM1 = /dev/nonexistent\n"}}) << QStringList{"PTZPORT_COM1=PTY"}
        << QStringList() << QStringList{"line: PTY, from PTZPORT_COM1 in the environment"} << 0;
    // --line wins over both the environment and lines.ini, even though both of them name a device
    // that is not there.
    QTest::newRow("--line before both") << (cameras + Files{{"lines.ini", "COM1 = /dev/nonexistent\n"}})
                                        << QStringList{"PTZPORT_COM1=/dev/nonexistent"} << QStringList{"--line", "PTY"}
                                        << QStringList{"line: PTY, from --line"} << 0;
    // port.ini's 2 makes lines.ini's COM2 entry count. Its COM1 entry names a missing device but
    // is ignored.
    QTest::newRow("lines.ini names port 2's line")
        << Files{{"port.ini", "2\r\n"}, {"lines.ini", "COM1 = /dev/nonexistent\nCOM2 = PTY\n"}}
        << QStringList{"PTZPORT_COM2="} << QStringList()
        << QStringList{"port: 2, from port.ini", "line: PTY, from lines.ini line 2"} << 0;
    // A missing device on the chosen line is a problem, and the status becomes 1.
    QTest::newRow("a device that is not there")
        << (cameras + Files{{"lines.ini", "COM1 = /dev/nonexistent\n"}}) << QStringList{"PTZPORT_COM1="}
        << QStringList()
        << QStringList{"problem: line: /dev/nonexistent, from lines.ini line 1: no such device",
                       "1 thing would not work as written"}
        << 1;
    // A regular file in place of the device is refused as not a serial device.
    QTest::newRow("not a device") << cameras << QStringList{"PTZPORT_COM1=/etc/hostname"} << QStringList()
                                  << QStringList{"problem: line: /etc/hostname, from PTZPORT_COM1 in the environment: "
                                                 "not a serial device"}
                                  << 1;
    // A network address with host and port is accepted without connecting, and the report says it
    // was not tried.
    QTest::newRow("a server") << cameras << QStringList{"PTZPORT_COM1=rfc2217://cameras.example:4002"} << QStringList()
                              << QStringList{"line: rfc2217://cameras.example:4002, from PTZPORT_COM1 in the "
                                             "environment: a network line to cameras.example port 4002 (RFC 2217), "
                                             "not tried"}
                              << 0;
    QTest::newRow("a malformed address") << cameras << QStringList{"PTZPORT_COM1=socket://nowhere"} << QStringList()
                                         << QStringList{"problem: line: socket://nowhere, from PTZPORT_COM1 in the "
                                                        "environment: not a valid socket://HOST:PORT"}
                                         << 1;
    // The trailing blank makes "2 " invalid. The check only reports the replacement a start would
    // make; check() also verifies that the folder is unchanged.
    QTest::newRow("port.ini that a start replaces")
        << Files{{"port.ini", "2 \r\n"}} << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"port: 1", "problem: a start replaces port.ini by \"1\" (keeping what it holds in "
                                  "port.ini.bak): its first line is \"2 \", not 1, 2, 3 or 4"}
        << 1;
    // An empty folder is not a problem. Every file takes its default, a single channel with the
    // default name, and the status is 0.
    QTest::newRow("no files at all")
        << Files() << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"port: 1 (port.ini is missing: a start makes it, holding 1)",
                       "channels: 1 (channel.ini is missing or empty)",
                       "  channel 1, address 00, \"Не установлено\": no presets: preset_01ch.ini is missing",
                       "data.ini: missing: every channel starts with the defaults, and a start makes it",
                       "everything would work"}
        << 0;
    // The five problems come from different files. data.ini holds one value where 64 are needed
    // and has no FOCUS line. control.ini is refused because check() below makes it readable by
    // others.
    QTest::newRow("a malformed data.ini and bad lines")
        << Files{{"data.ini", "AUTO  : 0\r\n"},
                 {"joystick.ini", "twist = 2\n"},
                 {"keys.ini", "F1 = sbNowhere\n"},
                 {"control.ini", "control_port = 0\n"}}
        << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"problem: data.ini: line 1 (AUTO) holds 1 values, not 64",
                       "problem: data.ini: no FOCUS line: every channel's FOCUS is the default",
                       "problem: joystick.ini line 1: unknown key \"twist\"",
                       "problem: keys.ini line 1: \"sbNowhere\" is no control",
                       "problem: control.ini: not read: it must be your own file that no one else can read"}
        << 1;
    // 65 lines of "c" are cut to 64 channels, and the surplus is a problem.
    QTest::newRow("more than 64 channels")
        << Files{{"channel.ini", QByteArray("c\n").repeated(65)}} << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList{"channels: 64, from channel.ini",
                       "problem: channel.ini has more than 64 lines: only the first 64 are channels"}
        << 1;
  }
  // Every string that mentions the line is passed through withPty before use: file contents,
  // environment entries, arguments and expected output.
  void check() {
    QFETCH(Files, files);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    QFETCH(int, status);
    WorkFolder folder;
    PtyPair line;
    FrameTap tap(line);
    const auto withPty = [&](QString text) { return text.replace("PTY", line.slavePath()); };
    for (const auto &[name, bytes] : files) folder.write(name, withPty(QString::fromUtf8(contentOf(bytes))).toUtf8());
    // This sets mode 0604 (owner read and write, others read) on control.ini whenever a row writes
    // it. That is the reason the malformed row expects control.ini to be refused.
    if (QFileInfo::exists(folder.filePath("control.ini")))
      QFile::setPermissions(folder.filePath("control.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QStringList set;
    for (const QString &entry : environment) set << withPty(entry);
    QStringList withLine;
    for (const QString &argument : arguments) withLine << withPty(argument);
    // The file names taken before the run are compared afterwards, to show that --check creates,
    // removes and renames nothing.
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

    // XDG_RUNTIME_DIR points into the test's own folder, as in startUp below, and the other
    // settings come from the row.
    const Ran ran =
        runToEnd(DOMEDESK_BINARY, QStringList{"--check"} + withLine, folder.path(),
                 panelEnvironment({}, set + QStringList{"QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=" + folder.path()}));
    // On failure, the message shows the expected line along with the whole output, for comparison.
    for (const QString &expected : said)
      QVERIFY2(ran.out.contains(withPty(expected)), qPrintable(withPty(expected) + "\n--- in ---\n" + ran.out));
    QCOMPARE(ran.status, status);
    // A --check run must report everything on standard output and leave standard error empty.
    QVERIFY2(ran.err.isEmpty(), qPrintable(ran.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore); // nothing made, nothing replaced
    QCOMPARE(tap.during(50), QStringList());                           // the port was not opened
  }

  // A device another program holds, named by its process.
  void checkSeesAHeldDevice() {
    // The LockHolder takes the pty's lock before the run, so the check must find the chosen line
    // held, name the process that holds it, and exit with 1.
    WorkFolder folder;
    PtyPair line;
    LockHolder holder(line.slavePath().toLocal8Bit());
    QVERIFY(holder.locked());
    const Ran ran = runToEnd(DOMEDESK_BINARY, {"--check"}, folder.path(), panelEnvironment(line.slavePath()));
    QVERIFY2(ran.out.contains("problem: line: " + line.slavePath() +
                              ", from PTZPORT_COM1 in the environment: held by another program (process "),
             qPrintable(ran.out));
    QCOMPARE(ran.status, 1);
  }

  // The start-up opens the line that --check names, and says on standard
  // error, one line each, what --check calls a problem of the files.
  void startUp_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("environment"); // PTY: the pty's path
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said"); // on standard error
    // An empty "said" list means that standard error must hold no line at all (see the count
    // below).
    QTest::newRow("lines.ini") << Files{{"lines.ini", "COM1 = PTY\n"}} << QStringList{"PTZPORT_COM1="} << QStringList()
                               << QStringList();
    QTest::newRow("--line") << Files{{"lines.ini", "COM1 = /dev/nonexistent\n"}}
                            << QStringList{"PTZPORT_COM1=/dev/nonexistent"} << QStringList{"--line", "PTY"}
                            << QStringList();
    QTest::newRow("the environment before lines.ini")
        << Files{{"lines.ini", "COM1 = /dev/nonexistent\n"}} << QStringList{"PTZPORT_COM1=PTY"} << QStringList()
        << QStringList();
    QTest::newRow("a gap in the preset files, more than 64 channels, port.ini replaced")
        << Files{{"port.ini", "2 \r\n"},
                 {"channel.ini", QByteArray("c\n").repeated(70)},
                 {"preset_01ch.ini", "Door\n"},
                 {"preset_03ch.ini", "Stage\n"},
                 {"lines.ini", "COM1 = PTY\nCOM9 = /dev/ttyUSB0\n"}}
        << QStringList{"PTZPORT_COM1="} << QStringList()
        << QStringList{"domedesk: port.ini replaced by \"1\", port 1 used: its first line is \"2 \", not 1, 2, 3 "
                       "or 4; what it held is kept in port.ini.bak\n",
                       "domedesk: channel.ini has more than 64 lines: only the first 64 are channels\n",
                       "domedesk: preset_02ch.ini is missing: channels 2 to 64 have no preset names; not read: "
                       "preset_03ch.ini\n",
                       "domedesk: lines.ini line 2: \"COM9\" is not COM1, COM2, COM3 or COM4\n"};
  }
  // The panel is started for real. The start frame can arrive only on the pty the panel opened, so
  // receiving it proves which line was chosen.
  void startUp() {
    QFETCH(Files, files);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    WorkFolder folder;
    PtyPair line;
    FrameTap tap(line);
    const auto withPty = [&](QString text) { return text.replace("PTY", line.slavePath()); };
    for (const auto &[name, bytes] : files) folder.write(name, withPty(QString::fromUtf8(bytes)).toUtf8());
    QStringList set, withLine;
    for (const QString &entry : environment) set << withPty(entry);
    for (const QString &argument : arguments) withLine << withPty(argument);
    QProcess panel;
    // Its control socket in the folder: panels of other tests keep theirs.
    set << "XDG_RUNTIME_DIR=" + folder.path();
    startPanel(panel, DOMEDESK_BINARY, folder.path(), withLine, panelEnvironment({}, set));
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF")); // the start's one frame, on the chosen line
    QCOMPARE(endPanel(panel), 0);
    const QString err = QString::fromLocal8Bit(panel.readAllStandardError());
    for (const QString &expected : said) QVERIFY2(err.contains(expected), qPrintable(expected + "\n-- in --\n" + err));
    // The newline count must equal the number of expected messages, so each warning is exactly one
    // line and nothing else is printed.
    QCOMPARE(err.count('\n'), said.size());
    // Only the row with "2 " in port.ini checks that the old bytes were kept, unchanged, in
    // port.ini.bak.
    if (files.contains({"port.ini", "2 \r\n"})) QCOMPARE(folder.read("port.ini.bak"), QByteArray("2 \r\n"));
  }
};

// The panel runs as a separate process, so this test needs no widgets of its own.
QTEST_GUILESS_MAIN(SettingsCheckTest)
#include "tst_settings_check.moc"
