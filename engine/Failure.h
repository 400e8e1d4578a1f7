#pragma once
// Failure handling shared by every subsystem.
//
// Platform calls that are refused throw PlatformError, content that lacks
// what the game needs throws ContentError. Many game procedures
// are meant to carry on past a failing statement: each such statement is
// wrapped in SkipOnFailure, which leaves it out and lets the next one run.
// SkipOnFailure is the one idiom for such steps; its result tells whether
// the step went through, for a caller that notes failures.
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
#include <type_traits>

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

// The game's content lacks what a step needs of it, such as a mesh without
// the light that the muzzle flash moves. Content files that cannot be read
// at all fail with ItemReadError (files/ItemReader.h).
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown (in tests) or acted upon (in the real program) when a path ends the
// program; carries the exit status.
struct ProgramEnded {
    int status = 0;
};

// Runs one statement of a procedure that continues after failures.
// Returns false when the statement failed and was skipped. A statement that
// returns bool reports its own outcome: its false is a failure as well, so a
// step such as a bring-up step can refuse without throwing.
template <typename Statement>
bool SkipOnFailure(Statement&& statement) {
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Statement&>, bool>) {
            return statement();
        } else {
            statement();
            return true;
        }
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
