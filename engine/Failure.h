#pragma once
// Failure handling shared by every subsystem.
//
// Platform calls that are refused throw PlatformError. Many game procedures
// are meant to carry on past a failing statement: each such statement is
// wrapped in SkipOnFailure, which leaves it out and lets the next one run.
// Ending the program is not a failure and is never skipped: it travels as
// ProgramEnded, which deliberately does not derive from std::exception.
//
// The message boxes carry the game's fixed texts; the cause behind them (the
// file and path, the refused call, the library's own words) is noted when a
// failure is raised and written beside the box's text on stderr. The note
// keeps the first cause since it was last cleared, the one that set off
// whatever failed after it: a step that reports its failure with a box
// clears it when it begins, and the box clears it once shown.
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// The first cause of a failure noted since the last ClearFailureCause;
// empty when there was none.
inline std::string& NotedFailureCause() {
    static std::string cause;
    return cause;
}
inline void NoteFailure(const std::string& cause) {
    if (NotedFailureCause().empty()) {
        NotedFailureCause() = cause;
    }
}
inline std::string FailureCause() { return NotedFailureCause(); }
inline void ClearFailureCause() { NotedFailureCause().clear(); }

// Its message names what was refused and why; raising it notes that as the
// cause of the failure.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& what) : std::runtime_error(what) { NoteFailure(what); }
};

}  // namespace platform

// Thrown (in tests) or acted upon (in the real program) when a path ends the
// program; carries the exit status.
struct ProgramEnded {
    int status = 0;
};

// Runs one statement of a procedure that continues after failures.
// Returns false when the statement failed and was skipped.
template <typename Statement>
bool SkipOnFailure(Statement&& statement) {
    try {
        statement();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A platform object that has not been made yet is a failure of the call
// that needs it, not a crash.
template <typename Object>
Object& Required(const std::shared_ptr<Object>& object) {
    if (!object) {
        throw platform::PlatformError("the platform object has not been created");
    }
    return *object;
}
