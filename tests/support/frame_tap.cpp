/*
 * Collects bytes from the pseudo-terminal master into pending_ while spinning the event loop. take
 * cuts them into 18-byte frames, each decoded by ptz::parseFrame or shown as hex. next stops at a
 * frame count or a timeout, and during runs for a fixed time. Bytes short of a whole frame stay in
 * pending_ for the next call, except that during reports them as "partial".
 */
#include "frame_tap.h"

#include "decoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int kFrameSize = 18;
}

QStringList FrameTap::take(int count) {
  QStringList frames;
  while (frames.size() < count && pending_.size() >= kFrameSize) {
    const QByteArray bytes = pending_.left(kFrameSize);
    pending_.remove(0, kFrameSize);
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const auto fields = ptz::parseFrame({data, static_cast<std::size_t>(kFrameSize)});
    // "%02d" pads the camera number, so camera 5 reads "05". Only the first 5 characters of the
    // command text are used.
    frames << (fields
                   ? QString::asprintf("%02d ", fields->camera) + QString::fromLatin1(fields->command.text().data(), 5)
                   : "malformed " + QString::fromLatin1(bytes.toHex(' ')));
  }
  return frames;
}

QStringList FrameTap::next(int count, int timeoutMs) {
  QStringList frames;
  QElapsedTimer clock;
  clock.start();
  while (frames.size() < count && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pending_ += line_.readNow();
    frames += take(count - static_cast<int>(frames.size()));
    if (frames.size() < count) QThread::usleep(200);
  }
  return frames;
}

QStringList FrameTap::during(int ms) {
  QStringList frames;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pending_ += line_.readNow();
    QThread::usleep(200);
  }
  // 1 << 20 serves as a count no test reaches, so every whole frame pending is taken.
  frames += take(1 << 20);
  if (!pending_.isEmpty()) frames << "partial " + QString::fromLatin1(pending_.toHex(' '));
  return frames;
}

QStringList FrameTap::exactly(int count, int quietMs) {
  QStringList frames = next(count); // first: the two reads must not swap
  frames += during(quietMs);
  return frames;
}
