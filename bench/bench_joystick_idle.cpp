// What a joystick costs while nothing happens: the main thread's wake-ups
// (voluntary context switches) over 10 s of the event loop, after 2 s to
// settle, with no device, and with an idle device (an SDL virtual joystick,
// read on the rest timer).

#include "joystick_input.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kSeconds = 10;

long wakeUps() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Wake-ups per second while the event loop runs for kSeconds.
double idleWakeUps() {
  QEventLoop settle; // past the first second, when the device was just taken
  QTimer::singleShot(2000, &settle, &QEventLoop::quit);
  settle.exec();
  QEventLoop loop;
  QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
  const long before = wakeUps();
  loop.exec();
  return double(wakeUps() - before) / kSeconds;
}

void joystickIdle(benchmark::State &state, bool withDevice) {
  WorkFolder folder;
  PtyPair line;
  qputenv("PTZPORT_COM1", line.slavePath().toLocal8Bit());
  TfmZodo window;
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  const int index = withDevice ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 8, 0) : -1;
  JoystickInput input(window, joy::plainJoystickMapping(), false);
  input.lookForDevices();
  if (withDevice != input.hasDevice()) return state.SkipWithError("the device was not taken");
  QCoreApplication::processEvents(); // the start frame and the first reads
  double perSecond = 0;
  for (auto _ : state) perSecond = idleWakeUps();
  state.counters["wake_ups_per_s"] = perSecond;
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace

static void joystickIdleWithoutDevice(benchmark::State &state) { joystickIdle(state, false); }
static void joystickIdleWithIdleDevice(benchmark::State &state) { joystickIdle(state, true); }
BENCHMARK(joystickIdleWithoutDevice)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(joystickIdleWithIdleDevice)->Iterations(1)->Unit(benchmark::kSecond);
