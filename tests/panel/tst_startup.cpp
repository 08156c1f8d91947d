// Start-up and shutdown seen from outside: files in the working folder, which
// device is held, the caption; the real libptzport over pseudo-terminals.

#include "device_lock.h"
#include "frame_tap.h"
#include "panel_program.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QProcess>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

namespace {
const QString kTitle = QStringLiteral("Управление поворотным устройством");
const QString kPortError = QStringLiteral("Ошибка инициализации порта");

bool held(const PtyPair &line) { return lockStateFor(line.slavePath().toLocal8Bit()) == LockState::Held; }
} // namespace

class StartupTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkFolder> folder;
  std::unique_ptr<PtyPair> com1, com3;

  // Starts the program in the working folder and waits for its start frame:
  // the window exists and its port is open.
  void startProgram(QProcess &panel) {
    startPanel(panel, DOMEDESK_BINARY, folder->path(), {},
               panelEnvironment(com1->slavePath(), {"XDG_RUNTIME_DIR=" + folder->path()}));
    QVERIFY(panel.waitForStarted());
    FrameTap tap(*com1);
    QCOMPARE(tap.next(1, 20000), QStringList("00 300AF"));
  }

private slots:
  void init() {
    folder = std::make_unique<WorkFolder>();
    com1 = std::make_unique<PtyPair>();
    com3 = std::make_unique<PtyPair>();
    qputenv("PTZPORT_COM1", com1->slavePath().toLocal8Bit());
    qputenv("PTZPORT_COM3", com3->slavePath().toLocal8Bit());
  }
  void cleanup() {
    com1.reset();
    com3.reset();
    folder.reset();
  }

  void portFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("3 with more lines") << QByteArray("3\r\nother text\r\n") << 3 << QByteArray("3\r\nother text\r\n");
    QTest::newRow("3 and a blank") << QByteArray("3 \r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("COM3") << QByteArray("COM3\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("0") << QByteArray("0\r\n") << 1 << QByteArray("1\r\n");
    QTest::newRow("empty") << QByteArray("") << 1 << QByteArray("1\r\n");
    QTest::newRow("missing") << QByteArray() << 1 << QByteArray("1\r\n");
  }
  void portFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, port);
    QFETCH(QByteArray, after);
    if (!content.isNull()) folder->write("port.ini", content);
    TfmZodo window;
    QCOMPARE(folder->read("port.ini"), after);
    QCOMPARE(held(*com1), port == 1);
    QCOMPARE(held(*com3), port == 3);
    QCOMPARE(window.windowTitle(), kTitle);
    QCOMPARE(window.outerSize(), QSize(312, 236));
  }

  void portThatCannotBeOpened() {
    qputenv("PTZPORT_COM1", "/nonexistent/ttyUSB0");
    {
      TfmZodo window;
      window.show();
      QCOMPARE(window.windowTitle(), kPortError);
      QCOMPARE(window.height(), 1); // the least a window system maps
    }
    QCOMPARE(folder->read("data.ini").size(), 518);
  }

  void channelsAndPresets() {
    folder->write("channel.ini", "Gate\r\n\r\nHall\r\n");
    folder->write("preset_01ch.ini", "Door\r\nRoad\r\n");
    folder->write("preset_03ch.ini", "Roof\r\n"); // number 2 is missing
    TfmZodo window;
    QCOMPARE(window.cbChannel->count(), 3);
    QCOMPARE(window.cbChannel->entryText(1), QString());
    QCOMPARE(window.cbChannel->ItemIndex(), 0);
    QCOMPARE(window.cbChannel->text(), QStringLiteral("Gate"));
    QCOMPARE(window.channelTable().entry(0)->presetNames, QStringList({"Door", "Road"}));
    for (int c = 1; c < 64; ++c) QVERIFY(window.channelTable().entry(c)->presetNames.isEmpty());
  }

  void stateFileIsReadAndWritten() {
    folder->write("data.ini", "PAN   : 5F\r\nTILT  : 12\r\n");
    {
      TfmZodo window;
      QCOMPARE(window.channelTable().entry(1)->panSpeed, 15);
      window.tbPan->setPosition(9); // the selected channel is 0
      QCOMPARE(window.channelTable().entry(0)->panSpeed, 9);
      QVERIFY(!folder->read("data.ini").startsWith("AUTO")); // not on the path of the change
      // Shortly after the change, while the panel runs: a crash loses nothing.
      QTRY_VERIFY_WITH_TIMEOUT(folder->read("data.ini").contains("PAN   : 9F"), 10000);
      window.tbTilt->setPosition(3);
    }
    const QByteArray saved = folder->read("data.ini");
    QCOMPARE(saved.size(), 518);
    QVERIFY(saved.contains("PAN   : 9F" + QByteArray(62, '0') + "\r\n"));
    QVERIFY(saved.contains("TILT  : 32" + QByteArray(62, '0') + "\r\n")); // written at the end as well
  }

  // A FIFO as a settings file would block its open: it counts as unreadable,
  // the panel starts as without that file, and the FIFO stays a FIFO.
  void fifoAsASettingsFile_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"port.ini", "channel.ini", "preset_01ch.ini", "data.ini"}) QTest::newRow(name) << name;
  }
  void fifoAsASettingsFile() {
    QFETCH(QString, name);
    QCOMPARE(::mkfifo(QFile::encodeName(folder->filePath(name)).constData(), 0600), 0);
    QProcess panel;
    startProgram(panel);
    if (QTest::currentTestFailed()) return;
    ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitCode(), 0);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(folder->filePath(name)).constData(), &after), 0);
    QVERIFY(S_ISFIFO(after.st_mode));
  }

  // The program itself, ended by a signal as a logout, a closed pipe or a
  // stray alarm would: it ends in order and saves data.ini.
  void terminationSignalSavesTheState_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGQUIT") << SIGQUIT;
    QTest::newRow("SIGUSR1") << SIGUSR1;
    QTest::newRow("SIGPIPE") << SIGPIPE;
    QTest::newRow("SIGALRM") << SIGALRM;
  }
  void terminationSignalSavesTheState() {
    QFETCH(int, signal);
    QProcess panel;
    startProgram(panel);
    if (QTest::currentTestFailed()) return;
    // Only now look at the lock, once: a probe taking the lock while the
    // panel opens would keep the panel from its port.
    QVERIFY(held(*com1));
    ::kill(static_cast<pid_t>(panel.processId()), signal);
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);
    QCOMPARE(folder->read("data.ini").size(), 518);
    QVERIFY(!held(*com1));
  }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
