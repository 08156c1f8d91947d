// The faults an operator meets: the line gone, stalled or replugged, a
// state file that cannot be written, hostile settings files, two panels on
// one line. The real panel, libptzport and pseudo-terminals throughout.

#include "device_lock.h"
#include "panel_program.h"
#include "panel_rig.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPortError = QStringLiteral("Ошибка инициализации порта");
const QString kSendError = QStringLiteral("Ошибка передачи");
const QString kTitle = QStringLiteral("Управление поворотным устройством");
const QColor kNavy(0, 0, 128);
const QColor kRed(192, 0, 0);

QColor indicatorColour(const TfmZodo &window) { return window.lbInd->palette().color(QPalette::WindowText); }

// A USB adapter's stable name, as in /dev/serial/by-id: a link to the line
// it stands for now, pointed at another line when it is plugged back.
struct AdapterName {
  QTemporaryDir folder;
  QString path = folder.filePath("ttyUSB0");
  bool pointAt(const PtyPair &line) {
    QFile::remove(path); // a dangling link too
    return QFile::link(line.slavePath(), path);
  }
};

const QByteArray kOldState = "PAN   : 5\r\n"; // valid, and not the form the panel writes

// Peak resident memory of this process, in KiB.
long peakKiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// The panel program in `folder` on `line`, ended with SIGTERM once its start
// frame is on the line. `limit` runs in the child before the program starts.
int runPanelProgram(WorkFolder &folder, PtyPair &line, const std::function<void()> &limit = {}) {
  QProcess panel;
  if (limit) panel.setChildProcessModifier(limit);
  startPanel(panel, DOMEDESK_BINARY, folder.path(), {},
             panelEnvironment(line.slavePath(), {"XDG_RUNTIME_DIR=" + folder.path()}));
  if (!panel.waitForStarted()) return -1;
  if (line.read(18, 20000).size() < 18) return -2; // never got going
  return endPanel(panel);
}

// Whether the program can be started by the user `become` switches to.
bool nobodyCanRun(const std::function<void()> &become) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    become();
    ::_exit(::access(DOMEDESK_BINARY, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class FaultsTest : public QObject {
  Q_OBJECT

private slots:
  void lineGoesAway() {
    PanelRig rig;
    QCOMPARE(rig.start().size(), 1);
    rig.line.closeMaster();
    const QString before = rig.window->lbInd->text();
    rig.click(rig.window->sbAGC);
    QTRY_VERIFY(rig.window->lbInd->text() != before); // steps although nothing arrives
    QCOMPARE(rig.window->windowTitle(), kSendError);
    rig.click(rig.window->sbIris);
    QTest::qWait(20);
    QVERIFY(rig.window->isVisible());
    rig.window.reset();
    QCOMPARE(rig.folder.read("data.ini").size(), 518);
  }

  // Nobody reads the line: each send gives up after its time-out. The figure
  // itself is measured in the benchmarks; the test's own time-out only
  // guards against a hang.
  void lineStopsDraining() {
    PanelRig rig;
    QCOMPARE(rig.start().size(), 1);
    const int filler = ::open(rig.line.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    QVERIFY(filler >= 0);
    const QByteArray block(1024, 'x');
    // The kernel moves what was written on to the reader's side a little
    // later, which makes room again: fill until a pause makes none.
    do {
      while (::write(filler, block.constData(), size_t(block.size())) > 0) {
      }
      while (::write(filler, "x", 1) > 0) {
      }
      QThread::msleep(50);
    } while (::write(filler, "x", 1) > 0);
    ::close(filler);
    for (int i = 0; i < 5; ++i) {
      const QString before = rig.window->lbInd->text();
      rig.click(rig.window->sbAGC);
      QTRY_VERIFY(rig.window->lbInd->text() != before);
    }
    QVERIFY(rig.window->isVisible());
    QCOMPARE(rig.window->windowTitle(), kSendError);
    QCOMPARE(indicatorColour(*rig.window), kRed);
  }

  // A USB adapter unplugged while nothing is sent: the caption and the
  // indicator say so at once. Plugged back, the next click reaches the
  // camera through the same path, and the caption comes back.
  void adapterPulledWhileIdle() {
    PanelRig rig;
    AdapterName adapter;
    QVERIFY(adapter.pointAt(rig.line));
    QCOMPARE(rig.start(1, adapter.path.toLocal8Bit()), QStringList("00 300AF"));
    QCOMPARE(rig.window->windowTitle(), kTitle);
    QCOMPARE(indicatorColour(*rig.window), kNavy);
    rig.line.closeMaster(); // its node goes with it
    QTRY_COMPARE(rig.window->windowTitle(), kSendError);
    QCOMPARE(indicatorColour(*rig.window), kRed);
    PtyPair replugged;
    FrameTap tap(replugged);
    QVERIFY(adapter.pointAt(replugged));
    rig.click(rig.window->sbAGC);
    QCOMPARE(tap.next(1), QStringList("00 300AE"));
    QCOMPARE(rig.window->windowTitle(), kTitle);
    QCOMPARE(indicatorColour(*rig.window), kNavy);
    QCOMPARE(tap.during(30), QStringList()); // nothing sent twice
  }

  // A line gone during a hold: the release's stop fails and is sent again
  // until the line is back. The caption follows the line.
  void stopReachesALineThatComesBack() {
    PanelRig rig;
    AdapterName adapter;
    QVERIFY(adapter.pointAt(rig.line));
    QCOMPARE(rig.start(1, adapter.path.toLocal8Bit()), QStringList("00 300AF"));
    rig.press(rig.window->sbUp);
    QCOMPARE(rig.tap.next(1), QStringList("00 28A00"));
    rig.line.closeMaster();
    rig.release(rig.window->sbUp);
    QTRY_COMPARE(rig.window->windowTitle(), kSendError);
    QTest::qWait(600); // a few rounds go by with the line away
    PtyPair replugged;
    FrameTap tap(replugged);
    QVERIFY(adapter.pointAt(replugged));
    QCOMPARE(tap.next(1, 2000), QStringList("00 28100"));
    QCOMPARE(rig.window->windowTitle(), kTitle);
    QCOMPARE(tap.during(600), QStringList()); // once it went, it waits no more
  }

  void readOnlyStateFileStaysAsItWas() {
    PanelRig rig;
    rig.folder.write("data.ini", kOldState);
    QFile::setPermissions(rig.folder.filePath("data.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    rig.start();
    rig.window->tbPan->setPosition(9);
    rig.window.reset();
    QCOMPARE(rig.folder.read("data.ini"), kOldState);
  }

  // The program in a folder it may not write to: it exits normally and the
  // old file stays whole. Root may write anywhere, so as root the program
  // runs as nobody.
  void readOnlyFolder() {
    WorkFolder folder;
    PtyPair line;
    folder.write("port.ini", "1\r\n");
    folder.write("data.ini", kOldState);
    QFile::setPermissions(folder.filePath("data.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    std::function<void()> asNobody;
    if (::geteuid() == 0) {
      asNobody = becomeNobody();
      QVERIFY(asNobody);
      QVERIFY(::chmod(line.slavePath().toLocal8Bit().constData(), 0666) == 0);
      if (!nobodyCanRun(asNobody)) QSKIP("nobody cannot reach the build folder");
    }
    QCOMPARE(runPanelProgram(folder, line, asNobody), 0);
    QCOMPARE(folder.read("data.ini"), kOldState);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // A full disk, as a file-size limit: the new file cannot be written whole,
  // so the old one stays.
  void fullDisk() {
    WorkFolder folder;
    PtyPair line;
    folder.write("port.ini", "1\r\n");
    folder.write("data.ini", kOldState);
    const auto smallDisk = [] {
      ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
      const rlimit limit{100, 100};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    QCOMPARE(runPanelProgram(folder, line, smallDisk), 0);
    QCOMPARE(folder.read("data.ini"), kOldState);
  }

  // 100 000 channels, a 10 MB preset file of 1 MB lines, junk, a NUL first:
  // the panel starts, offers at most 64 channels and presets, and holds
  // little memory for them.
  void hostileSettingsFiles() {
    PanelRig rig;
    QByteArray channels;
    for (int i = 0; i < 100000; ++i) channels += "Camera " + QByteArray::number(i) + "\r\n";
    rig.folder.write("channel.ini", channels);
    QByteArray huge;
    for (int i = 0; i < 10; ++i) huge += QByteArray(1024 * 1024, 'p') + "\n";
    rig.folder.write("preset_01ch.ini", huge);
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk += char((i * 7919) % 256);
    rig.folder.write("preset_02ch.ini", junk);
    rig.folder.write("data.ini", junk);
    rig.folder.write("port.ini", QByteArray("\0"
                                            "3\r\n",
                                            4));
    const long before = peakKiB();
    QCOMPARE(rig.start(), QStringList({"00 300AF"}));
    QCOMPARE(rig.window->cbChannel->count(), 64);
    QCOMPARE(rig.window->cbPreset->count(), 1);
    QCOMPARE(rig.window->cbPreset->entryText(0).size(), 256);
    QVERIFY(rig.window->channelTable().entry(1)->presetNames.size() <= 64);
    QVERIFY2(peakKiB() - before < 64 * 1024, qPrintable(QString::number(peakKiB() - before)));
    QCOMPARE(rig.folder.read("port.ini"), QByteArray("1\r\n"));
  }

  // A second panel on a line the first holds gets the port error and sends
  // nothing.
  void secondPanelOnAHeldLine() {
    PanelRig rig;
    LockHolder first(rig.line.slavePath().toLocal8Bit());
    QVERIFY(first.locked());
    QCOMPARE(rig.start(0), QStringList());
    QCOMPARE(rig.window->windowTitle(), kPortError);
    rig.window->sbAGC->setDown(true);
    rig.window->sbAGCClick(nullptr);
    QCOMPARE(rig.tap.during(30), QStringList());
  }

  // ... and the first keeps working.
  void firstPanelKeepsWorking() {
    PanelRig rig;
    QCOMPARE(rig.start(), QStringList({"00 300AF"}));
    WorkFolder second;
    QProcess other; // on the same line as the rig's window
    startPanel(other, DOMEDESK_BINARY, second.path(), {},
               panelEnvironment(qEnvironmentVariable("PTZPORT_COM1"), {"XDG_RUNTIME_DIR=" + second.path()}));
    QVERIFY(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.read("port.ini") == "1\r\n", 20000); // it has started
    QCOMPARE(rig.tap.during(300), QStringList());                        // and sent nothing
    rig.click(rig.window->sbAGC);
    QCOMPARE(rig.tap.next(1), QStringList("00 300AE"));
    other.terminate();
    QVERIFY(other.waitForFinished(20000));
  }
};

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
