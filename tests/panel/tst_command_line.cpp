// The programs' command lines, run as an operator runs them: what each
// answers, where, with which status, and which folder the panel keeps its
// files in.

#include "frame_tap.h"
#include "panel_program.h"
#include "pty_pair.h"
#include "work_folder.h"

#include <QProcess>
#include <QtTest>

#include <unistd.h>

class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  // No display is needed for any of these: DISPLAY is unset and no platform named.
  void answers_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what standard output holds
    QTest::addColumn<QString>("err"); // what standard error holds
    QTest::newRow("--help") << DOMEDESK_BINARY << QStringList{"--help"} << 0 << "--own-folder"
                            << "";
    QTest::newRow("-h") << DOMEDESK_BINARY << QStringList{"-h"} << 0 << "--settings <folder>"
                        << "";
    QTest::newRow("--version") << DOMEDESK_BINARY << QStringList{"--version"} << 0 << "domedesk 0."
                               << "";
    QTest::newRow("unknown option") << DOMEDESK_BINARY << QStringList{"--bogus"} << 2 << ""
                                    << "Unknown option 'bogus'";
    QTest::newRow("an argument") << DOMEDESK_BINARY << QStringList{"cameras"} << 2 << ""
                                 << "unexpected argument: cameras";
    QTest::newRow("no such folder") << DOMEDESK_BINARY << QStringList{"--settings", "/nonexistent/x"} << 2 << ""
                                    << "no such folder: /nonexistent/x";
    QTest::newRow("two folders") << DOMEDESK_BINARY << QStringList{"--settings", "/tmp", "--own-folder"} << 2 << ""
                                 << "give one";
    QTest::newRow("--help names the lines") << DOMEDESK_BINARY << QStringList{"--help"} << 0
                                            << "else the environment variable PTZPORT_COM<n>, else the line COMn = "
                                               "... in lines.ini"
                                            << "";
    QTest::newRow("--line without a line") << DOMEDESK_BINARY << QStringList{"--line", ""} << 2 << ""
                                           << "--line takes a device";
    QTest::newRow("ptzmon --help") << PTZMON_BINARY << QStringList{"--help"} << 0 << "usage: ptzmon"
                                   << "";
    QTest::newRow("ptzmon --help explains") << PTZMON_BINARY << QStringList{"--help"} << 0
                                            << "--summary      at the end, the number of frames per camera and command"
                                            << "";
    QTest::newRow("ptzmon, bad usage") << PTZMON_BINARY << QStringList{"--bogus"} << 2 << ""
                                       << "usage: ptzmon";
  }
  void answers() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Ran ran = runToEnd(program, arguments, QDir::currentPath(), panelEnvironment({}, {"QT_QPA_PLATFORM="}));
    QCOMPARE(ran.status, status);
    QVERIFY2(out.isEmpty() ? ran.out.isEmpty() : ran.out.contains(out), qPrintable(ran.out));
    QVERIFY2(err.isEmpty() ? ran.err.isEmpty() : ran.err.contains(err), qPrintable(ran.err));
  }

  // The lines of joystick.ini and keys.ini that cannot be taken are
  // reported with their numbers; the panel starts all the same.
  void settingsFileProblems_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("reported");
    QTest::newRow("joystick.ini") << "joystick.ini" << QByteArray("# mine\nstick_x = 3\ntwist = 2\ndead_zone = -5\n")
                                  << QStringList{"domedesk: joystick.ini line 3: unknown key \"twist\"\n",
                                                 "domedesk: joystick.ini line 4: dead_zone must be 0 to 32767\n"}
                                  << 2;
    QTest::newRow("keys.ini") << "keys.ini"
                              << QByteArray("# mine\nF1 = sbIris\nF2 = preset 65\nFoo+Bar = sbUp\nF3 = sbNowhere\n")
                              << QStringList{"domedesk: keys.ini line 3: \"preset 65\" is no control, preset 1 to 64, "
                                             "channel next or previous, release or none\n",
                                             "domedesk: keys.ini line 4: \"Foo+Bar\" is not one key\n",
                                             "domedesk: keys.ini line 5: \"sbNowhere\" is no control, preset 1 to "
                                             "64, channel next or previous, release or none\n"}
                              << 3;
    QByteArray mebibyte;
    for (int i = 0; i < 524288; ++i) mebibyte += "x\n";
    QTest::newRow("a mebibyte of bad joystick.ini lines")
        << "joystick.ini" << mebibyte
        << QStringList{"domedesk: joystick.ini line 1: not \"key = value\"\n",
                       "domedesk: joystick.ini line 5: not \"key = value\"\n",
                       "domedesk: joystick.ini: 524283 more lines not taken\n"}
        << 6;
  }
  void settingsFileProblems() {
    QFETCH(QString, file);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, said);
    QFETCH(int, reported); // lines on standard error
    WorkFolder folder;
    folder.write(file, lines);
    PtyPair line;
    FrameTap tap(line);
    QProcess panel;
    startPanel(panel, DOMEDESK_BINARY, folder.path(), {},
               panelEnvironment(line.slavePath(), {"XDG_RUNTIME_DIR=" + folder.path()}));
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
    QCOMPARE(endPanel(panel), 0);
    const QString err = QString::fromLocal8Bit(panel.readAllStandardError());
    for (const QString &expected : said) QVERIFY2(err.contains(expected), qPrintable(err));
    QVERIFY2(err.count(file) == reported, qPrintable(err));
  }

  // The settings folder, as named: the panel reads and writes there, not in
  // the folder it was started in. The own folder follows the base-directory
  // rules (a relative XDG_CONFIG_HOME is ignored) and is made with examples;
  // without a home it is refused.
  void settingsFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // HOME: a fresh folder; "HOME=" unsets, "HOME=\"\"" empties
    QTest::addColumn<QString>("folder");          // where the files go, under HOME; empty: refused
    QTest::newRow("--settings") << QStringList{"--settings", "HOME/named"} << QStringList() << "named";
    QTest::newRow("--own-folder") << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=HOME/cfg"}
                                  << "cfg/domedesk";
    QTest::newRow("--own-folder without XDG_CONFIG_HOME")
        << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=", "HOME=HOME"} << ".config/domedesk";
    QTest::newRow("--own-folder, a relative XDG_CONFIG_HOME")
        << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=cfg", "HOME=HOME"} << ".config/domedesk";
    QTest::newRow("--own-folder without HOME")
        << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=", "HOME="} << "";
    QTest::newRow("--own-folder, HOME empty")
        << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=", "HOME=\"\""} << "";
    QTest::newRow("--own-folder, HOME relative")
        << QStringList{"--own-folder"} << QStringList{"XDG_CONFIG_HOME=", "HOME=home"} << "";
  }
  void settingsFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, folder);
    WorkFolder startedIn;
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkdir("named"));
    PtyPair line;
    FrameTap tap(line);
    for (QString &argument : arguments) argument.replace("HOME", home.path());
    QStringList set{"XDG_RUNTIME_DIR=" + startedIn.path()};
    for (const QString &entry : environment)
      if (entry != "HOME=\"\"") set << QString(entry).replace("=HOME", "=" + home.path());
    QProcessEnvironment env = panelEnvironment(line.slavePath(), set);
    if (environment.contains("HOME=\"\"")) env.insert("HOME", "");
    QProcess panel;
    startPanel(panel, DOMEDESK_BINARY, startedIn.path(), arguments, env);
    if (folder.isEmpty()) {
      QVERIFY(panel.waitForFinished(20000));
      QCOMPARE(panel.exitCode(), 2);
      const QString err = QString::fromLocal8Bit(panel.readAllStandardError());
      QVERIFY2(err.startsWith("domedesk: no home folder for the panel's own folder") && err.count('\n') == 2,
               qPrintable(err)); // the reason and where to look for help
    } else {
      QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
      QCOMPARE(endPanel(panel), 0);
      const QString files = QDir(home.path()).filePath(folder);
      QVERIFY(QFileInfo(files + "/data.ini").isFile());
      QVERIFY(QFileInfo(files + "/port.ini").isFile());
      if (arguments.contains("--own-folder")) {
        QVERIFY(QFileInfo(files + "/README.txt").isFile());
        for (const char *example :
             {"channel.ini", "preset_01ch.ini", "lines.ini", "joystick.ini", "keys.ini", "control.ini"})
          QVERIFY2(QFileInfo(files + "/" + example + ".example").isWritable(), example);
        QVERIFY(!QFileInfo::exists(files + "/channel.ini")); // examples only: the operator's files stay theirs
      }
    }
    // Nothing in the launch folder, a relative XDG_CONFIG_HOME included.
    QCOMPARE(QDir(startedIn.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             folder.isEmpty() ? QStringList() : QStringList{"domedesk"}); // the control socket's folder
  }

  // A settings folder the user cannot enter is refused: the panel does not
  // start in the launch folder instead. Run as "nobody" when the tests run
  // as root, whom no mode keeps out.
  void settingsFolderThatCannotBeEntered() {
    QTemporaryDir startedIn, base;
    QVERIFY(QFile::setPermissions(startedIn.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    const QString closed = QDir(base.path()).filePath("closed");
    QVERIFY(QDir().mkdir(closed));
    QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess panel;
    if (::geteuid() == 0) {
      const std::function<void()> asNobody = becomeNobody();
      QVERIFY(asNobody);
      panel.setChildProcessModifier(asNobody);
    } else {
      QVERIFY(QFile::setPermissions(closed, {}));
    }
    startPanel(panel, DOMEDESK_BINARY, startedIn.path(), {"--settings", closed},
               panelEnvironment("/dev/null", {"XDG_RUNTIME_DIR=" + startedIn.path()}));
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitCode(), 2);
    QCOMPARE(QString::fromLocal8Bit(panel.readAllStandardError()),
             "domedesk: cannot enter the settings folder " + closed + ": Permission denied\n");
    QCOMPARE(QDir(startedIn.path()).entryList(QDir::Files), QStringList());
  }

  // A data.ini that cannot be written: the panel goes on, sends what it is
  // asked, and says so once, however often it tries again.
  void failedSaveSaidOnce() {
    WorkFolder folder;
    folder.write("data.ini", "old");
    QVERIFY(QFile::setPermissions(folder.filePath("data.ini"), QFile::ReadOwner));
    PtyPair line;
    FrameTap tap(line);
    const QProcessEnvironment environment = panelEnvironment(line.slavePath(), {"XDG_RUNTIME_DIR=" + folder.path()});
    QProcess panel;
    startPanel(panel, DOMEDESK_BINARY, folder.path(), {}, environment);
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
    for (int click = 0; click < 2; ++click) {
      QCOMPARE(runToEnd(DOMEDESK_BINARY, {"--send", "click sbAGC"}, folder.path(), environment).status, 0);
      QCOMPARE(tap.next(1).size(), 1);
      QTest::qWait(1300); // past the save that follows a change
    }
    QCOMPARE(endPanel(panel), 0);
    QCOMPARE(QString::fromLocal8Bit(panel.readAllStandardError()),
             QStringLiteral("domedesk: data.ini cannot be saved: the file is read-only\n"));
    QCOMPARE(folder.read("data.ini"), QByteArray("old"));
  }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
