/*
 * Tracks the line to one port and how healthy it is. open() records the port and its device and
 * either starts watching the device's folders or marks the line failed for the run, printing why
 * from a background thread. Each write() goes through written(), which moves the state between
 * Working and SendFailed, and a folder change can also drop a Working line. Every change of state
 * goes out through changed().
 */
#include "port_line.h"

#include "device_name.h"
#include "line_url.h"
#include "port_diagnosis.h"
#include "ptzport.h"

#include <QFileInfo>

#include <cstdio>

namespace {

void say(const std::string &line) { std::fprintf(stderr, "domedesk: %s\n", line.c_str()); }

bool isNetworkLine(const QString &device) {
  ptz::LineUrl url;
  return ptz::parseLineUrl(device.toLocal8Bit().constData(), url) != ptz::UrlParse::NotAUrl;
}

} // namespace

PortLine::PortLine(QObject *parent) : QObject(parent) {}

PortLine::~PortLine() {
  if (diagnosis_) diagnosis_->wait();
}

bool PortLine::open(std::uint32_t port) {
  port_ = port;
  device_ = QString::fromLocal8Bit(ptz::DeviceName(port).path());
  if (ptzportOpen(port) == 0) {
    watchDevice();
    return true;
  }
  setState(State::OpenFailed);
  // The lambda takes the port by value, and the destructor waits for this thread, so it does not
  // outlive the object.
  diagnosis_.reset(QThread::create([port] { say(ptz::describeOpenFailure(port)); }));
  diagnosis_->start();
  return false;
}

bool PortLine::write(const ptz::Frame &frame) {
  const bool ok = ptzportSend(frame.data(), static_cast<uint32_t>(frame.size())) == 0;
  written(ok);
  if (ok) emit frameWritten(frame);
  return ok;
}

void PortLine::close() { ptzportClose(); }

void PortLine::written(bool ok) {
  // Only the first failure after working is reported: while SendFailed, later failures stay
  // silent, and OpenFailed is never left here.
  if (!ok && state_ == State::Working) sendingFailed();
  if (ok && state_ == State::SendFailed) {
    say("port " + std::to_string(port_) + " (" + device_.toStdString() + ") works again");
    setState(State::Working);
    watchDevice(); // a folder that went with the device is watched again
  }
}

// The folder of the device's name, and that of the device it links to: an
// adapter's /dev/serial/by-id link and its /dev/ttyUSB node go together.
void PortLine::watchDevice() {
  if (isNetworkLine(device_)) return;
  if (!watcher_) {
    watcher_ = std::make_unique<QFileSystemWatcher>();
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, &PortLine::deviceFolderChanged);
  }
  const QFileInfo name(device_);
  for (const QString &folder : {name.absolutePath(), QFileInfo(name.canonicalFilePath()).absolutePath()})
    if (!folder.isEmpty() && !watcher_->directories().contains(folder)) watcher_->addPath(folder);
}

void PortLine::deviceFolderChanged() {
  if (state_ == State::Working && !QFileInfo::exists(device_)) sendingFailed();
}

void PortLine::sendingFailed() {
  say(ptz::describeSendFailure(port_));
  setState(State::SendFailed);
}

void PortLine::setState(State state) {
  // Emits even when the state is unchanged.
  state_ = state;
  emit changed(state);
}
