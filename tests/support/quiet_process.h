#pragma once
// Starting a helper program (an X server, a window manager, ser2net) that the
// tests talk to by other means: its output discarded.

#include <QByteArray>
#include <QList>

#include <sys/types.h>

// Starts `argv` (searched in PATH) with stdout and stderr on /dev/null, the
// environment as it is but for the `set` entries ("NAME=value", replacing
// NAME), and `keepFd` (when >= 0) as its fd 3. The pid, or -1.
pid_t startQuietly(const QList<QByteArray> &argv, const QList<QByteArray> &set = {}, int keepFd = -1);
