// libptzport on a real pseudo-terminal: what reaches the line, the line
// settings, exclusive use and a line that stops draining.

#include "device_lock.h"
#include "pty_pair.h"
#include "ptzport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

int openDescriptorCount() {
  return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

} // namespace

class PtzportPtyTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PtyPair> line;

private slots:
  void init() {
    line = std::make_unique<PtyPair>();
    QVERIFY(line->isValid());
    qputenv("PTZPORT_COM1", line->slavePath().toLocal8Bit());
  }
  void cleanup() {
    ptzportClose();
    line.reset();
  }

  void frameArrivesUnchanged() {
    QCOMPARE(ptzportOpen(1), 0);
    const QByteArray frame = QByteArray::fromHex("02414430350A0D11137FFF3A39303231FF03");
    QCOMPARE(frame.size(), 18);
    QCOMPARE(ptzportSend(frame.constData(), static_cast<uint32_t>(frame.size())), 0);
    QCOMPARE(line->read(18).toHex(' '), frame.toHex(' '));
    QCOMPARE(line->readAvailable(), QByteArray()); // nothing added, no line end
  }

  void lineSettingsAre19200RawWithoutFlowControl() {
    QCOMPARE(ptzportOpen(1), 0);
    termios t{};
    QCOMPARE(::tcgetattr(line->masterFd(), &t), 0); // on Linux, the slave's settings
    QCOMPARE(::cfgetospeed(&t), speed_t(B19200));
    QCOMPARE(::cfgetispeed(&t), speed_t(B19200));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QVERIFY(t.c_cflag & CLOCAL);
    QCOMPARE(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
  }

  void openHoldsTheDeviceExclusively() {
    const QByteArray path = line->slavePath().toLocal8Bit();
    QCOMPARE(lockStateFor(path), LockState::Free);
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(lockStateFor(path), LockState::Held);
    QCOMPARE(ptzportClose(), 0);
    QCOMPARE(lockStateFor(path), LockState::Free);
  }

  void deviceHeldByAnotherProcessFails() {
    LockHolder holder(line->slavePath().toLocal8Bit());
    QVERIFY(holder.locked());
    const int before = openDescriptorCount();
    QCOMPARE(ptzportOpen(1), -1);
    QCOMPARE(openDescriptorCount(), before);
    const char frame[18] = {};
    QCOMPARE(ptzportSend(frame, sizeof frame), -1);
  }

  void portsOutsideOneToFourOpenNothing_data() {
    QTest::addColumn<uint>("port");
    QTest::newRow("0") << 0u;
    QTest::newRow("5") << 5u;
    QTest::newRow("huge") << 0xFFFFFFFFu;
  }
  void portsOutsideOneToFourOpenNothing() {
    QFETCH(uint, port);
    const int before = openDescriptorCount();
    QCOMPARE(ptzportOpen(port), -1);
    QCOMPARE(openDescriptorCount(), before);
  }

  // What is not a character device is never held and never written to.
  void onlyCharacterDevicesOpen_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("regular file") << "file";
    QTest::newRow("FIFO with a reader") << "fifo";
  }
  void onlyCharacterDevicesOpen() {
    QFETCH(QString, what);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("ttyFake"));
    int reader = -1;
    if (what == "file") {
      QFile file(QFile::decodeName(path));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("settings that must stay");
    } else {
      QCOMPARE(::mkfifo(path.constData(), 0600), 0);
      reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    }
    qputenv("PTZPORT_COM1", path);
    QCOMPARE(ptzportOpen(1), -1);
    const char frame[] = "\x02"
                         "AD00;GC7:9028100\x03";
    QCOMPARE(ptzportSend(frame, 18), -1);
    if (what == "file") {
      QFile file(QFile::decodeName(path));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), QByteArray("settings that must stay"));
    } else {
      char got[32];
      QCOMPARE(::read(reader, got, sizeof got), ssize_t(0)); // nothing, and no writer left
      ::close(reader);
    }
  }

  void missingDeviceFails() {
    qputenv("PTZPORT_COM1", "/nonexistent/ttyUSB9");
    QCOMPARE(ptzportOpen(1), -1);
  }

  // The kernel buffer fills up when nobody reads the master; every send
  // returns within its time-out and the first one that cannot finish reports
  // failure. The loop bound only guards against a hang.
  void lineNobodyReadsFailsInsteadOfHanging() {
    QCOMPARE(ptzportOpen(1), 0);
    const char frame[18] = {2, 'A', 'D', '0', '0', ';', 'G', 'C', '7', ':', '9', '0', '2', '8', '1', '0', '0', 3};
    int sent = 0;
    while (sent < 100000 && ptzportSend(frame, sizeof frame) == 0) ++sent;
    QVERIFY2(sent > 0 && sent < 100000, qPrintable(QString::number(sent)));
  }

  void sendFailsOnceTheLineIsGone() {
    QCOMPARE(ptzportOpen(1), 0);
    line->closeMaster();
    const char frame[18] = {};
    QCOMPARE(ptzportSend(frame, sizeof frame), -1);
    QCOMPARE(ptzportClose(), 0);
  }

  // The adapter unplugged (the master closes) and plugged back in (the same
  // path now names a new line): the frame that found it gone is lost, the
  // next one goes out on the new line, alone.
  void adapterPluggedBackIn() {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyUSB0");
    QVERIFY(QFile::link(line->slavePath(), link));
    qputenv("PTZPORT_COM1", link.toLocal8Bit());
    QCOMPARE(ptzportOpen(1), 0);
    const QByteArray first("\x02"
                           "AD01;GC7:9028A55"
                           "\x03"),
        second("\x02"
               "AD01;GC7:9028100"
               "\x03");
    QCOMPARE(ptzportSend(first.constData(), 18), 0);
    QCOMPARE(line->read(18), first);
    line->closeMaster();
    QCOMPARE(ptzportSend(first.constData(), 18), -1);
    PtyPair replugged;
    QVERIFY(QFile::remove(link) && QFile::link(replugged.slavePath(), link));
    QCOMPARE(ptzportSend(second.constData(), 18), 0);
    QCOMPARE(replugged.read(18), second);
    QCOMPARE(replugged.readAvailable(), QByteArray());
    QCOMPARE(ptzportClose(), 0);
  }

  void sendAfterCloseFails() {
    QCOMPARE(ptzportOpen(1), 0);
    QCOMPARE(ptzportClose(), 0);
    const char frame[18] = {};
    QCOMPARE(ptzportSend(frame, sizeof frame), -1);
    QCOMPARE(ptzportClose(), -1);
  }
};

QTEST_GUILESS_MAIN(PtzportPtyTest)
#include "tst_ptzport_pty.moc"
