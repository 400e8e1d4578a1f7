#pragma once
// Failure handling shared by every subsystem.
//
// Platform calls that are refused throw PlatformError. Many game procedures
// are meant to carry on past a failing statement: each such statement is
// wrapped in SkipOnFailure, which leaves it out and lets the next one run.
// Ending the program is not a failure and is never skipped: it travels as
// ProgramEnded, which deliberately does not derive from std::exception.
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
