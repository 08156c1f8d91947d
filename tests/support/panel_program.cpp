/*
 * Builds the environment for a start of the panel program without a display, starts it in a given
 * folder, and ends it either by SIGTERM or by waiting up to 20 s for it to exit on its own.
 * panelEnvironment feeds startPanel, and a test then calls endPanel on a panel that keeps running;
 * runToEnd starts a program through startPanel and waits for it to finish by itself. becomeNobody
 * returns a step that switches a child process to the user nobody before it runs its program.
 */
#include "panel_program.h"

#include <csignal>
#include <pwd.h>
#include <unistd.h>

QProcessEnvironment panelEnvironment(const QString &line, const QStringList &set) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // The inherited PTZPORT_COM1 is dropped first, so an empty `line` leaves it unset instead of
  // keeping the host's value.
  environment.remove("PTZPORT_COM1");
  if (!line.isEmpty()) environment.insert("PTZPORT_COM1", line);
  for (const QString &entry : set) {
    // The value is everything after the first '='; "A=b=c" gives name A and value "b=c".
    const QString name = entry.section('=', 0, 0), value = entry.section('=', 1);
    // Only "NAME=" removes; a bare "NAME" with no '=' also has an empty value but does not end
    // with '=', so it is inserted with an empty value.
    if (value.isEmpty() && entry.endsWith('='))
      environment.remove(name);
    else
      environment.insert(name, value);
  }
  return environment;
}

void startPanel(QProcess &panel, const QString &program, const QString &folder, const QStringList &arguments,
                const QProcessEnvironment &environment) {
  panel.setProcessEnvironment(environment);
  panel.setWorkingDirectory(folder);
  panel.start(program, arguments);
}

int endPanel(QProcess &panel) {
  // SIGTERM goes to the pid directly, as a close from the window manager would, and only while the
  // process runs.
  if (panel.state() == QProcess::Running) ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
  if (!panel.waitForFinished(20000)) {
    panel.kill();
    panel.waitForFinished();
    return -1;
  }
  // A crash gives -1, so callers never mistake it for an exit code.
  return panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
}

Ran runToEnd(const QString &program, const QStringList &arguments, const QString &folder,
             const QProcessEnvironment &environment) {
  QProcess process;
  startPanel(process, program, folder, arguments, environment);
  const bool ended = process.waitForFinished(20000);
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  // Output written before a forced kill is still returned.
  return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

std::function<void()> becomeNobody() {
  const passwd *nobody = ::getpwnam("nobody");
  if (!nobody) return {};
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  return [uid, gid] {
    // The group goes first, because once the user is no longer root the group can no longer be
    // changed; _exit ends the child without running exit handlers.
    if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(kCannotBecome);
  };
}
