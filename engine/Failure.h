#pragma once
// Failure handling shared by every subsystem.
//
// Every failure the game raises is a TarvexError: a refused platform call
// throws PlatformError, content that lacks what the game needs throws
// ContentError, a data file that cannot be read throws ItemReadError
// (files/ItemReader.h). Many game procedures are meant to carry on past a
// failing statement: each such statement is wrapped in SkipOnFailure, which
// leaves it out and lets the next one run. SkipOnFailure is the one idiom
// for such steps; its result tells whether the step went through, and a
// caller that notes failures gathers them as `went &= SkipOnFailure(...)`.
// Ending the program is not a failure and is never skipped: it travels as
// ProgramEnded, which deliberately does not derive from std::exception.
//
// The message boxes carry the game's fixed texts; the cause behind them (the
// file and path, the refused call, the library's own words) is noted when a
// failure is raised and written beside the box's text on stderr. The note
// keeps the first cause since it was last cleared, the one that set off
// whatever failed after it: a step that reports its failure with a box
// clears it when it begins, and the engine clears it once the box is shown
// (Zi3v::ShowMessage).
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

// The first cause of a failure noted since the last ClearFailureCause;
// empty when there was none. Each thread notes its own: the world table's
// network thread raises errors too, and they are never the cause behind
// a message box of the game.
inline std::string& NotedFailureCause() {
    thread_local std::string cause;
    return cause;
}
inline void NoteFailure(const std::string& cause) {
    if (NotedFailureCause().empty()) {
        NotedFailureCause() = cause;
    }
}
inline std::string FailureCause() { return NotedFailureCause(); }
inline void ClearFailureCause() { NotedFailureCause().clear(); }

}  // namespace platform

// A failure of the game: its message is the cause, the file and path, the
// refused call or the missing content, and raising it notes that cause for
// the message box that may follow.
class TarvexError : public std::runtime_error {
public:
    explicit TarvexError(const std::string& cause) : std::runtime_error(cause) {
        platform::NoteFailure(cause);
    }
    std::string cause() const { return what(); }
};

namespace platform {

// A platform call was refused: the message names what and why.
class PlatformError : public TarvexError {
public:
    using TarvexError::TarvexError;
};

}  // namespace platform

// The game's content lacks what a step needs of it, such as a mesh without
// the light that the muzzle flash moves.
class ContentError : public TarvexError {
public:
    using TarvexError::TarvexError;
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
