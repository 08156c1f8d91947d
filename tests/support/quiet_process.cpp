/*
 * Spawns a program with posix_spawnp, its stdout and stderr opened on /dev/null. The child's
 * environment is a copy of environ without the entries whose name a `set` entry names, followed by
 * the `set` entries. The char pointers handed to the spawn borrow from QByteArrays that live until
 * it returns.
 */
#include "quiet_process.h"

#include <fcntl.h>
#include <spawn.h>

#include <vector>

extern char **environ;

pid_t startQuietly(const QList<QByteArray> &argv, const QList<QByteArray> &set, int keepFd) {
  std::vector<char *> args;
  for (const QByteArray &a : argv) args.push_back(const_cast<char *>(a.constData()));
  args.push_back(nullptr);

  std::vector<QByteArray> entries;
  for (char **e = environ; *e; ++e) {
    const QByteArray entry(*e);
    bool replaced = false;
    // The prefix compared is the name with its '='; for "PATH=/x" it is "PATH=", so an entry named
    // PATHX is kept.
    for (const QByteArray &s : set) replaced = replaced || entry.startsWith(s.left(s.indexOf('=') + 1));
    if (!replaced) entries.push_back(entry);
  }
  for (const QByteArray &s : set) entries.push_back(s);
  std::vector<char *> env;
  for (QByteArray &e : entries) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The copy on fd 3 is made in the child, so the helper finds the descriptor at a fixed number.
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
  pid_t pid = -1;
  // A failed spawn gives -1 whatever was stored in pid.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}
