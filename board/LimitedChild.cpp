/*
 * Starts a program with fork and execve, collects its output through two pipes and reports how it
 * ended. RunLimitedChild prepares pipes and pointers before the fork, and BecomeChild applies the
 * limits in the child. The parent meanwhile alternates between draining the pipes and looking for
 * the child's exit, until both pipes are closed and the child has ended, or a limit is hit. The
 * process group is then killed, the child reaped and its ending sorted into a ChildOutcome::Kind.
 */
#include "board/LimitedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace board {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe OpenPipe() {
    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of the executed program; dup2 clears the flag on the copies,
    // so descriptors 1 and 2 stay open there.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    return {ends[0], ends[1]};
}

void CloseIfOpen(int& descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

// The pointers lead into texts, which must stay alive and unchanged while they are used; the null
// marks the end of the list for execve.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only calls that are safe after a
// fork of a threaded process.
[[noreturn]] void BecomeChild(const Pipe& out, const Pipe& err, const char* directory, char* const* arguments,
                              char* const* environment, const ChildLimits& limits) {
    setpgid(0, 0);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || dup2(nothing, 0) < 0 || dup2(out.write, 1) < 0 || dup2(err.write, 2) < 0 ||
        chdir(directory) != 0) {
        // _exit rather than exit: the parent's exit handlers and copied stream buffers must not
        // run or be flushed here.
        _exit(127);
    }
    // The hard limit lies one second above the soft one: at cpuSeconds the kernel sends SIGXCPU,
    // which DescribeChildEnd recognises, and a child that survives it is killed a second later.
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1};
    const rlimit space{limits.addressSpaceBytes, limits.addressSpaceBytes};
    const rlimit size{limits.fileSizeBytes, limits.fileSizeBytes};
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0 || setrlimit(RLIMIT_AS, &space) != 0 ||
        setrlimit(RLIMIT_FSIZE, &size) != 0 || setrlimit(RLIMIT_CORE, &none) != 0) {
        _exit(127);
    }
    execve(arguments[0], arguments, environment);
    _exit(127);
}

// Reads what is there; false at the end of the stream.
bool Drain(int descriptor, std::string& into, size_t cap, bool& overflowed) {
    std::array<char, 4096> buffer{};
    const ssize_t got = read(descriptor, buffer.data(), buffer.size());
    if (got <= 0) {
        return got < 0 && errno == EINTR;
    }
    // With a cap of 65536 and 65000 bytes held, room is 536: a read of 4096 bytes appends 536 and
    // sets overflowed. Bytes past the cap are still read and dropped, so that a full pipe does not
    // block the child.
    const size_t room = cap - std::min(cap, into.size());
    into.append(buffer.data(), std::min(room, static_cast<size_t>(got)));
    overflowed = overflowed || static_cast<size_t>(got) > room;
    return true;
}

}  // namespace

ChildOutcome RunLimitedChild(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                             const std::vector<std::string>& environment, const ChildLimits& limits) {
    ChildOutcome outcome;
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = environment;
    const std::vector<char*> argv = PointersTo(argumentTexts);
    const std::vector<char*> envp = PointersTo(environmentTexts);
    Pipe out = OpenPipe();
    Pipe err = OpenPipe();
    if (out.read < 0 || err.read < 0 || access(arguments.at(0).c_str(), X_OK) != 0) {
        outcome.errors = arguments.at(0) + ": " + std::strerror(errno);
        for (int* end : {&out.read, &out.write, &err.read, &err.write}) {
            CloseIfOpen(*end);
        }
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0) {
        BecomeChild(out, err, workingDirectory.c_str(), argv.data(), envp.data(), limits);
    }
    // While the parent held these write ends, its reads would not reach the end of the stream
    // after the child had gone.
    CloseIfOpen(out.write);
    CloseIfOpen(err.write);
    if (child < 0) {
        outcome.errors = std::string("fork: ") + std::strerror(errno);
        CloseIfOpen(out.read);
        CloseIfOpen(err.read);
        return outcome;
    }
    // Set on both sides of the fork, so that the group exists whichever process runs first.
    setpgid(child, child);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    bool overflowed = false;
    bool timedOut = false;
    bool exited = false;
    int status = 0;
    while (!exited || out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || overflowed) {
            timedOut = !overflowed;
            break;
        }
        // The child is looked at often: one that ended while something it
        // started still holds its output has given its answer.
        std::array<pollfd, 2> waiting = {pollfd{out.read, POLLIN, 0}, pollfd{err.read, POLLIN, 0}};
        // poll skips negative descriptors; with both pipes closed it serves as a pause of at most
        // 50 ms between looks at the child.
        if (poll(waiting.data(), waiting.size(), static_cast<int>(std::min<int64_t>(left.count(), 50))) < 0 &&
            errno != EINTR) {
            break;
        }
        if (waiting[0].revents != 0 && !Drain(out.read, outcome.output, limits.outputBytes, overflowed)) {
            CloseIfOpen(out.read);
        }
        // Too much standard error is cut at the cap without stopping the child.
        bool ignored = false;
        if (waiting[1].revents != 0 && !Drain(err.read, outcome.errors, limits.outputBytes, ignored)) {
            CloseIfOpen(err.read);
        }
        if (!exited && waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            // Whatever the child left behind in its group goes with it, and
            // with it the last holders of the pipes.
            kill(-child, SIGKILL);
        }
    }
    kill(-child, SIGKILL);
    CloseIfOpen(out.read);
    CloseIfOpen(err.read);
    // After a break the child may not have been reaped yet; this fills status and leaves no
    // zombie.
    while (!exited && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // These two come first, because a child killed for them would otherwise be reported as
    // signalled.
    if (timedOut) {
        outcome.kind = ChildOutcome::Kind::TimedOut;
    } else if (overflowed) {
        outcome.kind = ChildOutcome::Kind::TooMuchOutput;
    } else if (WIFSIGNALED(status)) {
        outcome.kind = ChildOutcome::Kind::Signalled;
        outcome.status = WTERMSIG(status);
    } else {
        outcome.kind = ChildOutcome::Kind::Exited;
        outcome.status = WEXITSTATUS(status);
    }
    return outcome;
}

std::string DescribeChildEnd(const ChildOutcome& outcome, const ChildLimits& limits) {
    switch (outcome.kind) {
        case ChildOutcome::Kind::Exited: return "exited with " + std::to_string(outcome.status);
        case ChildOutcome::Kind::Signalled:
            if (outcome.status == SIGXCPU) {
                return "stopped at its CPU limit of " + std::to_string(limits.cpuSeconds) + " s (signal " +
                       std::to_string(outcome.status) + ")";
            }
            return "crashed (signal " + std::to_string(outcome.status) + ", " + strsignal(outcome.status) +
                   ")";
        case ChildOutcome::Kind::TimedOut:
            return "took longer than " + std::to_string(limits.wallSeconds) + " s and was stopped";
        case ChildOutcome::Kind::TooMuchOutput:
            return "wrote more than " + std::to_string(limits.outputBytes) + " bytes and was stopped";
        case ChildOutcome::Kind::NotStarted: break;
    }
    return "could not be started: " + outcome.errors;
}

}  // namespace board
