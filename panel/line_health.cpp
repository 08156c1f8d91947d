/*
 * Tracks one port's line state and reports each change on standard error and through changed().
 * The owner calls opened() once, then sent() after each send. A failed open is diagnosed on its
 * own thread. A failed send, or a device node that disappears, moves Working to SendFailed, and a
 * later successful send moves it back to Working.
 */
#include "line_health.h"

#include "device_name.h"
#include "line_url.h"
#include "port_diagnosis.h"

#include <QFileInfo>

#include <cstdio>

namespace {

void say(const std::string &line) { std::fprintf(stderr, "domedesk: %s\n", line.c_str()); }

bool isNetworkLine(const QString &device) {
  ptz::LineUrl url;
  // Anything parseLineUrl does not rate as NotAUrl counts as a network line.
  return ptz::parseLineUrl(device.toLocal8Bit().constData(), url) != ptz::UrlParse::NotAUrl;
}

} // namespace

LineHealth::LineHealth(std::uint32_t port, QObject *parent)
    : QObject(parent), port_(port), device_(QString::fromLocal8Bit(ptz::DeviceName(port).path())) {}

LineHealth::~LineHealth() {
  if (diagnosis_) diagnosis_->wait();
}

void LineHealth::opened(bool ok) {
  if (ok) {
    watchDevice();
    return;
  }
  setState(State::OpenFailed);
  // The thread captures only the port, by value; the destructor waits for it.
  diagnosis_.reset(QThread::create([port = port_] { say(ptz::describeOpenFailure(port)); }));
  diagnosis_->start();
}

void LineHealth::sent(bool written) {
  // Only a Working line fails, so OpenFailed stays as it is and repeated failures print once.
  if (!written && state_ == State::Working) sendingFailed();
  if (written && state_ == State::SendFailed) {
    say("port " + std::to_string(port_) + " (" + device_.toStdString() + ") works again");
    setState(State::Working);
    watchDevice(); // a folder that went with the device is watched again
  }
}

// The folder of the device's name, and that of the device it links to: an
// adapter's /dev/serial/by-id link and its /dev/ttyUSB node go together.
void LineHealth::watchDevice() {
  // A network line has no device node or folder to watch.
  if (isNetworkLine(device_)) return;
  if (!watcher_) {
    watcher_ = std::make_unique<QFileSystemWatcher>();
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, &LineHealth::deviceFolderChanged);
  }
  const QFileInfo name(device_);
  for (const QString &folder : {name.absolutePath(), QFileInfo(name.canonicalFilePath()).absolutePath()})
    if (!folder.isEmpty() && !watcher_->directories().contains(folder)) watcher_->addPath(folder);
}

void LineHealth::deviceFolderChanged() {
  // Any change in a watched folder lands here. It counts only when the device path itself is gone
  // while the line still works.
  if (state_ == State::Working && !QFileInfo::exists(device_)) sendingFailed();
}

void LineHealth::sendingFailed() {
  say(ptz::describeSendFailure(port_));
  setState(State::SendFailed);
}

void LineHealth::setState(State state) {
  state_ = state;
  emit changed(state);
}
