// A joystick steering the real window through the controls' own events:
// SDL's virtual devices, frames read at the line.

#include "joystick_input.h"
#include "panel_rig.h"

#include <SDL2/SDL.h>

namespace {
// Channel 0: pan 7, tilt 3, zoom 2, focus 1; three channels, two presets.
const QByteArray kState = "PAN   : 7\r\nTILT  : 3\r\nZOOM  : 2\r\nFOCUS : 1\r\n";

// A virtual device the test moves, and the panel's input that reads it.
struct Pad {
  // SDL's device index for the virtual joystick, or -1 when attaching fails.
  int index = -1;
  SDL_Joystick *handle = nullptr;
  explicit Pad(SDL_JoystickType type) {
    // Attaches a device with six axes, sixteen buttons and no hats.
    index = SDL_JoystickAttachVirtual(type, 6, 16, 0);
    // Opening is tried only on a valid index. start checks handle and reports SDL_GetError when it
    // is null.
    handle = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  }
  // Closes the device before detaching it, the reverse of the order of construction.
  ~Pad() {
    if (handle) SDL_JoystickClose(handle);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
};
} // namespace

class JoystickTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelRig> rig;
  std::unique_ptr<Pad> pad;
  std::unique_ptr<JoystickInput> input;

  // One step: "stick X Y", "axis N V", "button N down|up", "unplug".
  void act(const QString &step) {
    // Words are taken by position without checks. Values are cast to Sint16, so the test's stick
    // values -32768 to 32767 pass through unchanged.
    const QStringList w = step.split(' ');
    if (w[0] == "stick") {
      SDL_JoystickSetVirtualAxis(pad->handle, 0, Sint16(w[1].toInt()));
      SDL_JoystickSetVirtualAxis(pad->handle, 1, Sint16(w[2].toInt()));
    } else if (w[0] == "axis") {
      SDL_JoystickSetVirtualAxis(pad->handle, w[1].toInt(), Sint16(w[2].toInt()));
    } else if (w[0] == "button") {
      SDL_JoystickSetVirtualButton(pad->handle, w[1].toInt(), w[2] == "down" ? 1 : 0);
    } else if (w[0] == "unplug") {
      // Dropping the Pad closes and detaches the device, so the poll that follows sees it gone.
      pad.reset();
    }
    // Every step ends in exactly one poll. The frames the test reads come from the input's
    // reaction to that poll.
    input->poll();
  }

  // The 73 that ends each movement frame below matches the pan 7 and tilt 3 set in kState. The
  // start frame is checked before the pad exists, so only the steps' frames follow.
  void start(SDL_JoystickType type) {
    rig = std::make_unique<PanelRig>();
    rig->folder.write("channel.ini", "Gate\r\nYard\r\nHall\r\n");
    rig->folder.write("preset_01ch.ini", "Door\r\nRoad\r\n");
    rig->folder.write("data.ini", kState);
    QCOMPARE(rig->start(), QStringList("00 300AF"));
    pad = std::make_unique<Pad>(type);
    QVERIFY2(pad->handle, SDL_GetError());
    // The input must find the pad in lookForDevices before any step runs.
    input = std::make_unique<JoystickInput>(*rig->window, joy::plainJoystickMapping(), false);
    input->lookForDevices();
    QVERIFY(input->hasDevice());
  }

private slots:
  // The dummy video driver lets SDL start without a display. The game controller subsystem is
  // needed for the bindings used in gameController.
  void initTestCase() {
    qputenv("SDL_VIDEODRIVER", "dummy");
    QCOMPARE(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
  }
  void cleanupTestCase() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER); }
  // The input goes first because it reads the pad. The pad goes before the rig.
  void cleanup() {
    input.reset();
    pad.reset();
    rig.reset();
  }

  // A plain joystick with the default mapping: each step, then exactly the
  // frames it puts on the line.
  void plainJoystick_data() {
    QTest::addColumn<QStringList>("steps"); // "step => frame, frame"
    const auto row = [](const char *name, QStringList steps) { QTest::newRow(name) << steps; };
    // 23170 is about 32767 divided by the square root of 2, so the diagonal rows put the stick at
    // full reach at 45 degrees.
    row("right, then rest", {"stick 32767 0 => 00 28C73", "stick 0 0 => 00 28100"});
    row("down-right", {"stick 23170 23170 => 00 28D73", "stick 0 0 => 00 28100"});
    row("down", {"stick 0 32767 => 00 28E73", "stick 0 0 => 00 28100"});
    row("down-left", {"stick -23170 23170 => 00 28F73", "stick 0 0 => 00 28100"});
    row("left", {"stick -32768 0 => 00 28873", "stick 0 0 => 00 28100"});
    row("up-left", {"stick -23170 -23170 => 00 28973", "stick 0 0 => 00 28100"});
    row("up", {"stick 0 -32768 => 00 28A73", "stick 0 0 => 00 28100"});
    row("up-right", {"stick 23170 -23170 => 00 28B73", "stick 0 0 => 00 28100"});
    row("noise at rest sends nothing", {"stick 3000 -2000 =>", "stick -7000 4000 =>", "stick 10000 0 =>"});
    // A move starts at 12000 but continues at 9000 and 8500 and stops only at 7000. Together with
    // 10000 starting nothing in the row above, this shows the start threshold lies above the stop
    // threshold.
    row("hysteresis around the dead zone",
        {"stick 12000 0 => 00 28C73", "stick 9000 0 =>", "stick 8500 1000 =>", "stick 7000 0 => 00 28100"});
    row("from one octant to another",
        {"stick 32767 0 => 00 28C73", "stick 0 32767 => 00 28E73", "stick 0 0 => 00 28100"});
    row("zoom by the twist",
        {"axis 2 30000 => 00 22000", "axis 2 0 => 00 28000", "axis 2 -30000 => 00 26000", "axis 2 0 => 00 28000"});
    row("focus near and far", {"button 1 down => 00 34001", "button 1 up => 00 34008", "button 2 down => 00 34005",
                               "button 2 up => 00 34008"});
    row("preset call", {"button 0 down => 00 30000", "button 0 up =>"});
    // Button 4 steps to the second and then the third channel. At the last channel a further press
    // sends nothing, and button 3 then goes back to the second channel, "01".
    row("next and previous channel", {"button 4 down => 01 300AF", "button 4 up =>", "button 4 down => 02 300AF",
                                      "button 4 up =>", "button 4 down =>", "button 3 down => 01 300AF"});
    row("previous channel at the first", {"button 3 down =>"});
    row("next preset, then call", {"button 6 down =>", "button 0 down => 00 30001"});
    row("unplugged during a move", {"stick 0 -32768 => 00 28A73", "unplug => 00 28100"});
  }
  void plainJoystick() {
    QFETCH(QStringList, steps);
    start(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    for (const QString &line : steps) {
      const QString step = line.section(" =>", 0, 0);
      const QString after = line.section("=>", 1).trimmed();
      const QStringList expected = after.isEmpty() ? QStringList() : after.split(", ");
      act(step);
      // Waits for exactly as many frames as expected. On a mismatch, the message names the step
      // and both lists.
      const QStringList frames = rig->tap.exactly(int(expected.size()), 60);
      QVERIFY2(frames == expected, qPrintable(step + ": " + frames.join(", ") + " where " + expected.join(", ")));
    }
  }

  // SDL's standard gamepad: the left stick moves, A calls the preset, the
  // pad's down steps to the next channel.
  void gameController() {
    start(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SDL_GameController *controller = SDL_GameControllerOpen(pad->index);
    QVERIFY2(controller, SDL_GetError());
    // The bindings are looked up, so the test moves whichever raw axis or button SDL's mapping
    // gives for the gamepad's left stick, A and pad-down.
    const auto axis = [&](SDL_GameControllerAxis a) {
      return SDL_GameControllerGetBindForAxis(controller, a).value.axis;
    };
    const auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetBindForButton(controller, b).value.button;
    };
    SDL_JoystickSetVirtualAxis(pad->handle, axis(SDL_CONTROLLER_AXIS_LEFTX), 32767);
    input->poll();
    QCOMPARE(rig->tap.exactly(1), QStringList("00 28C73"));
    SDL_JoystickSetVirtualAxis(pad->handle, axis(SDL_CONTROLLER_AXIS_LEFTX), 0);
    input->poll();
    QCOMPARE(rig->tap.exactly(1), QStringList("00 28100"));
    SDL_JoystickSetVirtualButton(pad->handle, button(SDL_CONTROLLER_BUTTON_A), 1);
    input->poll();
    QCOMPARE(rig->tap.exactly(1), QStringList("00 30000"));
    SDL_JoystickSetVirtualButton(pad->handle, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), 1);
    input->poll();
    QCOMPARE(rig->tap.exactly(1), QStringList("01 300AF"));
    SDL_GameControllerClose(controller);
  }
};

QTEST_MAIN(JoystickTest)
#include "tst_joystick.moc"
