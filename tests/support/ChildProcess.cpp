/*
 * Runs a test body in a forked child, where a change of user, group or umask cannot reach the test
 * process, and turns the exit status into a bool.
 */
#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

namespace {

constexpr uid_t NOBODY = 65534;

}  // namespace

pid_t StartChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        bool succeeded = false;
        try {
            succeeded = body();
        } catch (...) {
        }
        // _exit: the child must not run the parent's exit handlers, which
        // would report the test framework's results a second time.
        _exit(succeeded ? 0 : 1);
    }
    return child;
}

bool ChildSucceeded(pid_t child) {
    int status = 0;
    // A failed fork gives -1, which waitpid would take to mean any child, so it is turned away
    // first.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunUnprivileged(const std::function<bool()>& body) {
    return ChildSucceeded(StartChild([&] {
        // The group goes first, since setgid would be refused once root is given up. Without root
        // the body runs as the current user.
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            return false;
        }
        return body();
    }));
}

bool RunAsUser(uid_t uid, gid_t gid, gid_t sharedGroup, const std::function<bool()>& body) {
    return ChildSucceeded(StartChild([&] {
        const gid_t groups[] = {sharedGroup};
        // Setting the real, effective and saved ids together leaves no root id to return to.
        if (setgroups(1, groups) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) {
            return false;
        }
        umask(002);
        return body();
    }));
}
