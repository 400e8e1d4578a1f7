#pragma once
// Runs part of a test in a child process, for what one process cannot show
// alone: a save killed half-way, two copies of the game saving at once, a
// player without root's right to write anywhere.
#include <sys/types.h>
#include <functional>

// Starts `body` in a child, which ends with status 0 when `body` returns
// true and 1 otherwise (or when it throws).
pid_t StartChild(const std::function<bool()>& body);
// Waits for the child; true when it ended with status 0.
bool ChildSucceeded(pid_t child);
// Runs `body` in a child that, when the suite runs as root, first gives up
// root for the "nobody" user, so that file permissions apply to it.
bool RunUnprivileged(const std::function<bool()>& body);
// Runs `body` in a child as the user `uid` with the group `gid` and the
// supplementary group `sharedGroup` and the umask 002 of players who share
// files through a group. Only root can switch users: the child fails
// before `body` when the switch is refused.
bool RunAsUser(uid_t uid, gid_t gid, gid_t sharedGroup, const std::function<bool()>& body);
