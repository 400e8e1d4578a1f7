#pragma once
// Runs another program as a child process under limits, so that whatever a
// hostile input makes it do stays in the child: CPU seconds, address space
// and file size are capped by setrlimit, no core is written, and a child
// that outlives its wall time is killed with its whole process group. Its
// output is read up to a cap; beyond it the child is killed.
#include <cstdint>
#include <string>
#include <vector>

namespace board {

struct ChildLimits {
    int cpuSeconds = 30;
    uint64_t addressSpaceBytes = 2ull << 30;
    uint64_t fileSizeBytes = 1u << 20;
    int wallSeconds = 60;
    size_t outputBytes = 64 * 1024;
};

struct ChildOutcome {
    enum class Kind {
        Exited,         // status is the exit status
        Signalled,      // status is the signal (SIGXCPU for the CPU limit)
        TimedOut,       // killed after the wall time
        TooMuchOutput,  // killed after writing more than the cap
        NotStarted,     // the program could not be run; `errors` says why
    };
    Kind kind = Kind::NotStarted;
    int status = 0;
    std::string output;  // standard output
    std::string errors;  // standard error, up to the cap
};

// `arguments[0]` is the program's path; the child's working folder is
// `workingDirectory` and its environment only `environment` (NAME=value).
ChildOutcome RunLimitedChild(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                             const std::vector<std::string>& environment, const ChildLimits& limits);

// "exited with 4", "killed by signal 9 (Killed)", ..., for reasons.
std::string DescribeChildEnd(const ChildOutcome& outcome, const ChildLimits& limits);

}  // namespace board
