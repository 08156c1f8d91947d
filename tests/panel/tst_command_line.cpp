// The programs' command lines, run as an operator runs them: what each
// answers, where, with which status, and which folder the panel keeps its
// files in.

#include "frame_tap.h"
#include "pty_pair.h"
#include "work_folder.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {
struct Ran {
  int status;
  QString out, err;
};
Ran run(const char *program, const QStringList &arguments, const QProcessEnvironment &environment = {}) {
  QProcess process;
  if (!environment.isEmpty()) process.setProcessEnvironment(environment);
  process.start(program, arguments);
  process.waitForFinished(20000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}
} // namespace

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
    QTest::newRow("ptzmon --help") << PTZMON_BINARY << QStringList{"--help"} << 0 << "usage: ptzmon"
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    const Ran ran = run(qPrintable(program), arguments, environment);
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
    QTest::newRow("joystick.ini") << "joystick.ini" << QByteArray("# mine\nstick_x = 3\ntwist = 2\ndead_zone = -5\n")
                                  << QStringList{"domedesk: joystick.ini line 3: unknown key \"twist\"\n",
                                                 "domedesk: joystick.ini line 4: dead_zone must be 0 to 32767\n"};
    QTest::newRow("keys.ini") << "keys.ini"
                              << QByteArray("# mine\nF1 = sbIris\nF2 = preset 65\nFoo+Bar = sbUp\nF3 = sbNowhere\n")
                              << QStringList{"domedesk: keys.ini line 3: \"preset 65\" is no control, preset 1 to 64, "
                                             "channel next or previous, release or none\n",
                                             "domedesk: keys.ini line 4: \"Foo+Bar\" is not one key\n",
                                             "domedesk: keys.ini line 5: \"sbNowhere\" is no control, preset 1 to "
                                             "64, channel next or previous, release or none\n"};
  }
  void settingsFileProblems() {
    QFETCH(QString, file);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, said);
    WorkFolder folder;
    folder.write(file, lines);
    PtyPair line;
    FrameTap tap(line);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PTZPORT_COM1", line.slavePath());
    QProcess panel;
    panel.setProcessEnvironment(environment);
    panel.setWorkingDirectory(folder.path());
    panel.start(DOMEDESK_BINARY, {});
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
    ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(panel.readAllStandardError());
    for (const QString &expected : said) QVERIFY2(out.contains(expected), qPrintable(out));
    QVERIFY2(out.count(file + " line") == said.size(), qPrintable(out));
  }

  // The settings folder, as named: the panel reads and writes there, not in
  // the folder it was started in. The own folder is made with examples.
  void settingsFolder_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--settings") << "--settings";
    QTest::newRow("--own-folder") << "--own-folder";
  }
  void settingsFolder() {
    QFETCH(QString, option);
    WorkFolder startedIn;
    QTemporaryDir named, home;
    PtyPair line;
    FrameTap tap(line);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PTZPORT_COM1", line.slavePath());
    environment.insert("XDG_CONFIG_HOME", home.path());
    const QString folder = option == "--settings" ? named.path() : home.path() + "/domedesk";
    QStringList arguments{option};
    if (option == "--settings") arguments << named.path();
    QProcess panel;
    panel.setProcessEnvironment(environment);
    panel.setWorkingDirectory(startedIn.path());
    panel.start(DOMEDESK_BINARY, arguments);
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
    ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitCode(), 0);
    QVERIFY(QFileInfo(folder + "/data.ini").isFile());
    QVERIFY(QFileInfo(folder + "/port.ini").isFile());
    QVERIFY(!QFileInfo::exists(startedIn.filePath("data.ini")));
    if (option == "--own-folder") {
      QVERIFY(QFileInfo(folder + "/README.txt").isFile());
      QVERIFY(QFileInfo(folder + "/channel.ini.example").isWritable());
      QVERIFY(!QFileInfo::exists(folder + "/channel.ini")); // examples only: the operator's files stay theirs
    }
  }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
