#include "joystick_input.h"

#include "uZodo.h"

#include <QDir>

#include "sdl_library.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kTriggerPressed = 16000; // of 32767: half way down

bool anyJoystickDevice() { return !QDir("/dev/input").entryList({"js*"}, QDir::System).isEmpty(); }

} // namespace

JoystickInput::JoystickInput(TfmZodo &window, joy::Mapping mapping, bool fromFile, QObject *parent)
    : QObject(parent), window_(window), mapping_(mapping), fromFile_(fromFile),
      stick_(mapping.deadZone, mapping.hysteresis) {
  pollTimer_.setTimerType(Qt::PreciseTimer);
  connect(&pollTimer_, &QTimer::timeout, this, &JoystickInput::poll);
  // The kernel adds and removes device files as joysticks come and go.
  if (QDir("/dev/input").exists()) {
    inputFolder_.addPath("/dev/input");
    connect(&inputFolder_, &QFileSystemWatcher::directoryChanged, this, [this] {
      if (joystick_)
        poll(); // an unplugged device is seen at once
      else if (anyJoystickDevice())
        lookForDevices();
    });
  }
  if (anyJoystickDevice()) lookForDevices();
}

JoystickInput::~JoystickInput() {
  close();
  if (startedSdl_) sdl_->SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void JoystickInput::lookForDevices() {
  if (joystick_) return;
  if (!sdl_ && !(sdl_ = SdlLibrary::get())) return; // no SDL here: no joystick
  if (!sdl_->SDL_WasInit(SDL_INIT_JOYSTICK)) {
    sdl_->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); // SDL has no window of ours
    if (sdl_->SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return;
    startedSdl_ = true;
  }
  sdl_->SDL_JoystickUpdate();
  if (sdl_->SDL_NumJoysticks() > 0) open(0);
}

void JoystickInput::open(int index) {
  if (!fromFile_ && sdl_->SDL_IsGameController(index)) {
    controller_ = sdl_->SDL_GameControllerOpen(index);
    joystick_ = controller_ ? sdl_->SDL_GameControllerGetJoystick(controller_) : nullptr;
  } else {
    joystick_ = sdl_->SDL_JoystickOpen(index);
  }
  if (!joystick_) return;
  if (!fromFile_ && !controller_) mapping_ = joy::plainJoystickMapping();
  stick_ = joy::Stick(mapping_.deadZone, mapping_.hysteresis);
  last_ = {};
  watchDevice(sdl_->SDL_JoystickPath(joystick_));
}

// A device with a file of its own wakes the panel when it has news; one
// without (a virtual device) is read on a timer, slowly while at rest.
void JoystickInput::watchDevice(const char *path) {
  deviceFd_ = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (deviceFd_ >= 0) {
    deviceReady_ = std::make_unique<QSocketNotifier>(deviceFd_, QSocketNotifier::Read);
    connect(deviceReady_.get(), &QSocketNotifier::activated, this, [this] {
      char events[512];
      while (::read(deviceFd_, events, sizeof events) > 0) {
      }
      poll();
    });
  } else {
    pollTimer_.start(kActiveIntervalMs);
  }
}

void JoystickInput::close() {
  hold(nullptr); // a camera is never left moving by a device that went away
  deviceReady_.reset();
  if (deviceFd_ >= 0) ::close(deviceFd_);
  deviceFd_ = -1;
  pollTimer_.stop();
  if (controller_)
    sdl_->SDL_GameControllerClose(controller_);
  else if (joystick_)
    sdl_->SDL_JoystickClose(joystick_);
  controller_ = nullptr;
  joystick_ = nullptr;
  last_ = {};
}

void JoystickInput::poll() {
  if (!joystick_) return;
  sdl_->SDL_JoystickUpdate();
  if (!sdl_->SDL_JoystickGetAttached(joystick_)) {
    close();
    lookForDevices(); // another one may be there
    return;
  }
  const State now = read();
  act(now);
  // Read often while in use; a few times a second at rest.
  const bool atRest = !held_ && !stick_.held();
  quietPolls_ = atRest ? quietPolls_ + 1 : 0;
  if (pollTimer_.isActive())
    pollTimer_.setInterval(quietPolls_ * kActiveIntervalMs > 1000 ? kRestIntervalMs : kActiveIntervalMs);
}

JoystickInput::State JoystickInput::read() const {
  State s;
  const auto button = [&](joy::Action a) {
    const int b = mapping_.buttons[int(a)];
    return b >= 0 && sdl_->SDL_JoystickGetButton(joystick_, b) != 0;
  };
  if (controller_) { // SDL's standard gamepad
    s.x = sdl_->SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    s.y = sdl_->SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    const auto pad = [&](SDL_GameControllerButton b) { return sdl_->SDL_GameControllerGetButton(controller_, b) != 0; };
    s.actions[int(joy::Action::ZoomIn)] =
        sdl_->SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
    s.actions[int(joy::Action::ZoomOut)] =
        sdl_->SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPressed;
    s.actions[int(joy::Action::FocusNear)] = pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.actions[int(joy::Action::FocusFar)] = pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.actions[int(joy::Action::PresetCall)] = pad(SDL_CONTROLLER_BUTTON_A);
    s.actions[int(joy::Action::ChannelPrevious)] = pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.actions[int(joy::Action::ChannelNext)] = pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.actions[int(joy::Action::PresetPrevious)] = pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.actions[int(joy::Action::PresetNext)] = pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    return s;
  }
  s.x = sdl_->SDL_JoystickGetAxis(joystick_, mapping_.stickX);
  s.y = sdl_->SDL_JoystickGetAxis(joystick_, mapping_.stickY);
  for (int a = 0; a < joy::kActions; ++a) s.actions[a] = button(joy::Action(a));
  if (mapping_.zoomAxis >= 0) { // a twist: one side in, the other out, with the stick's dead zone
    const int twist = sdl_->SDL_JoystickGetAxis(joystick_, mapping_.zoomAxis);
    const int threshold = mapping_.deadZone + mapping_.hysteresis;
    s.actions[int(joy::Action::ZoomIn)] = s.actions[int(joy::Action::ZoomIn)] || twist > threshold;
    s.actions[int(joy::Action::ZoomOut)] = s.actions[int(joy::Action::ZoomOut)] || twist < -threshold;
  }
  return s;
}

void JoystickInput::act(const State &now) {
  const auto pressed = [&](joy::Action a) { return now.actions[int(a)] && !last_.actions[int(a)]; };

  // Held controls, one at a time as with a mouse: the lens buttons, else the stick.
  const std::pair<joy::Action, SpeedButton *> lens[] = {{joy::Action::ZoomIn, window_.sbZumUp},
                                                        {joy::Action::ZoomOut, window_.sbZumDn},
                                                        {joy::Action::FocusNear, window_.sbFocusUp},
                                                        {joy::Action::FocusFar, window_.sbFocusDn}};
  SpeedButton *wanted = nullptr; // the one already held, else the first pressed
  for (const auto &[action, button] : lens)
    if (now.actions[int(action)] && (!wanted || button == held_)) wanted = button;
  const std::optional<ptz::Direction> direction = stick_.update(now.x, now.y);
  if (!wanted && direction) wanted = window_.directionButton(*direction);
  hold(wanted);

  OperatorActions &actions = window_;
  if (pressed(joy::Action::PresetCall)) actions.click(window_.sbPresetCall);
  if (pressed(joy::Action::ChannelNext)) actions.stepChannel(1);
  if (pressed(joy::Action::ChannelPrevious)) actions.stepChannel(-1);
  if (pressed(joy::Action::PresetNext)) actions.stepPreset(1);
  if (pressed(joy::Action::PresetPrevious)) actions.stepPreset(-1);
  last_ = now;
}

void JoystickInput::hold(SpeedButton *control) { static_cast<OperatorActions &>(window_).holdInstead(held_, control); }
