#pragma once
// The panel program as an operator starts it, for the tests that run the real
// binary: offscreen, in a settings folder, on a given line.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The environment of a start without a display: offscreen, PTZPORT_COM1 on
// `line` when it is not empty, and `set` ("NAME=value"; "NAME=" removes).
QProcessEnvironment panelEnvironment(const QString &line, const QStringList &set = {});

// Starts `program` in `folder` (the launch folder) with that environment.
void startPanel(QProcess &panel, const QString &program, const QString &folder, const QStringList &arguments,
                const QProcessEnvironment &environment);

// The exit status of a child that could not become another user.
inline constexpr int kCannotBecome = 97;

// A child-process step (QProcess::setChildProcessModifier) that runs the
// program as the user "nobody", exiting with kCannotBecome when it cannot;
// empty when there is no such user.
std::function<void()> becomeNobody();

// Ends a running panel as a window manager's close would (SIGTERM), and
// returns its exit status (-1 when it crashed or did not end in 20 s).
int endPanel(QProcess &panel);

// A program run to its end (20 s at most): its status (-1 when it crashed
// or did not end) and what it wrote.
struct Ran {
  int status;
  QString out, err;
};
Ran runToEnd(const QString &program, const QStringList &arguments, const QString &folder,
             const QProcessEnvironment &environment);
