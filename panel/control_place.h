#pragma once
// Where the control sockets live: $XDG_RUNTIME_DIR/domedesk, else
// /tmp/domedesk-UID, a folder of the user's own that no one else can enter.
// A socket there is named after the panel: "default" unless told otherwise.

#include <QString>

inline constexpr char kDefaultControlName[] = "default";

// The folder's path, whether it exists or not.
QString controlFolderPath();

// The folder made (0700) or checked; empty, with the reason in `why`, when it
// exists and is not the user's own folder or others can reach it.
QString privateControlFolder(QString &why);

// Whether `name` can name a socket: 1 to 64 letters, digits, ".", "_" or
// "-", not starting with ".".
bool isControlName(const QString &name);
