#pragma once
// A joystick or gamepad steering the panel as the operator's mouse does: the
// stick holds the direction buttons, other axes and buttons the zoom and
// focus buttons, Call, and the next or previous channel or preset, all as
// the operator's actions. SDL2 finds the devices and reads them; it is loaded
// only once a joystick device file exists, and nothing runs while no device
// is there.

#include "mapping.h"
#include "stick.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <optional>

class SpeedButton;
class TfmZodo;
struct SdlLibrary;
struct _SDL_Joystick;
struct _SDL_GameController;

class JoystickInput : public QObject {
  Q_OBJECT

public:
  // `fromFile`: the mapping came from joystick.ini and applies to every
  // device by its raw axis and button numbers; otherwise a game controller
  // gets the standard gamepad layout and a plain joystick `mapping`.
  JoystickInput(TfmZodo &window, joy::Mapping mapping, bool fromFile, QObject *parent = nullptr);
  ~JoystickInput() override;

  // Takes the first device there is, when none is in use yet.
  void lookForDevices();
  // Reads the device once and acts on what changed.
  void poll();
  bool hasDevice() const { return joystick_ != nullptr; }

  // How often a device without a file of its own is read while at rest
  // and while in use.
  static constexpr int kRestIntervalMs = 250, kActiveIntervalMs = 10;

private:
  struct State {
    int x = 0, y = 0;
    bool actions[joy::kActions] = {};
  };
  State read() const;
  void act(const State &now);
  void hold(SpeedButton *control); // releases what it held first; null: release only
  void open(int index);
  void close();
  void watchDevice(const char *path);

  TfmZodo &window_;
  joy::Mapping mapping_;
  bool fromFile_;
  const SdlLibrary *sdl_ = nullptr; // loaded when a device is first looked for
  bool startedSdl_ = false;
  _SDL_Joystick *joystick_ = nullptr;
  _SDL_GameController *controller_ = nullptr;
  joy::Stick stick_;
  State last_;
  SpeedButton *held_ = nullptr;
  int quietPolls_ = 0;
  QFileSystemWatcher inputFolder_;
  int deviceFd_ = -1;
  std::unique_ptr<QSocketNotifier> deviceReady_;
  QTimer pollTimer_;
};
