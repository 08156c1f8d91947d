#pragma once
// The panel's own "key = value" settings files in the settings folder:
// joystick.ini, keys.ini, control.ini and lines.ini. A file that is not
// there gives the defaults; what a file holds that cannot be taken is added
// to `problems` and left out.

#include "control_settings.h"
#include "key_map.h"
#include "key_value_lines.h"
#include "line_names.h"
#include "mapping.h"

struct JoystickSetup {
  joy::Mapping mapping;
  bool fromFile = false;
};
JoystickSetup readJoystickFile(store::Problems &problems);

KeyMap readKeysFile(store::Problems &problems);

// Read only when it is the user's own file and no one else can read it: it
// may hold the TCP token.
remote::ControlSettings readControlFile(store::Problems &problems);

store::LineNames readLinesFile(store::Problems &problems);
