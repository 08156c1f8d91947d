#pragma once
// The port the frames go to, and its health as the operator sees it. A port
// that cannot be opened stays failed for the run. A write that fails puts the
// line in failure until a later write succeeds; a serial device whose node
// disappears (an adapter pulled while nothing is sent) does too, noticed by
// watching its folder. Each change is one line on standard error: the port,
// its device or URL, and the reason.

#include "send_scheduler.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QThread>

#include <cstdint>
#include <memory>

class PortLine : public QObject, public sched::Line {
  Q_OBJECT

public:
  enum class State { Working, SendFailed, OpenFailed };

  explicit PortLine(QObject *parent = nullptr);
  // Waits for a diagnosis still running, which its line's time-out bounds.
  ~PortLine() override;

  // Opens port 1 to 4. Why an open failed is found and printed in the
  // background: for a network line, asking the server again takes up to its
  // time-out.
  bool open(std::uint32_t port);
  bool write(const ptz::Frame &frame) override;
  void close();
  State state() const { return state_; }

signals:
  void changed(PortLine::State state);
  // Every frame written whole.
  void frameWritten(const ptz::Frame &frame);

private:
  void written(bool ok);
  void watchDevice();
  void deviceFolderChanged();
  void sendingFailed();
  void setState(State state);

  std::uint32_t port_ = 0;
  QString device_; // the device's path, or the network line's URL
  State state_ = State::Working;
  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::unique_ptr<QThread> diagnosis_;
};
