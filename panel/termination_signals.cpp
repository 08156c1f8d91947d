#include "termination_signals.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int wakeUp[2] = {-1, -1}; // [0] read by the event loop, [1] written by the handler
// Catchable signals whose default ends the process, as the system or a user
// sends them: each ends the panel in order instead.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM};

extern "C" void onTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!::write(wakeUp[1], &byte, 1); // async-signal-safe; a full pipe already wakes the loop
  errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeUp) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(wakeUp[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char drained[64];
    while (::read(wakeUp[0], drained, sizeof drained) > 0) {
    }
    emit received();
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (const int signal : kSignals) ::signal(signal, SIG_DFL);
  notifier_.reset();
  for (int &fd : wakeUp) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}
