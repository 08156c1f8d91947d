#pragma once
// The line's health as the operator sees it. A port that cannot be opened
// stays failed for the run. A send that fails puts the line in failure until
// a later send succeeds; a serial device whose node disappears (an adapter
// pulled while nothing is sent) does too, noticed by watching its folder.
// Each change is one line on standard error: the port, its device or URL,
// and the reason.

#include <QFileSystemWatcher>
#include <QObject>
#include <QThread>

#include <cstdint>
#include <memory>

class LineHealth : public QObject {
  Q_OBJECT

public:
  enum class State { Working, SendFailed, OpenFailed };

  explicit LineHealth(std::uint32_t port, QObject *parent = nullptr);
  // Waits for a diagnosis still running, which its line's time-out bounds.
  ~LineHealth() override;

  // The result of opening the port. Why an open failed is found and printed
  // in the background: for a network line, asking the server again takes up
  // to its time-out.
  void opened(bool ok);
  // The result of each send.
  void sent(bool written);
  State state() const { return state_; }

signals:
  void changed(LineHealth::State state);

private:
  void watchDevice();
  void deviceFolderChanged();
  void sendingFailed();
  void setState(State state);

  std::uint32_t port_;
  QString device_; // the device's path, or the network line's URL
  State state_ = State::Working;
  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::unique_ptr<QThread> diagnosis_;
};
