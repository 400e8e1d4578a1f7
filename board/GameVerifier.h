#pragma once
// Verification by the game itself: the board links no game code. Each
// replay is written to a file of its own and judged by
// `tarvex --verify FILE --json`, run as a child process under limits
// (board/LimitedChild.h); a crash, a limit or a hang of the child rejects
// that replay and nothing else. On top of the game's verdict the board
// asks for its own game version and for the start state the board's
// content gives: a client changed to start elsewhere, with another score or
// in another level verifies against itself, and this is what keeps it off
// the table.
#include <string>
#include <string_view>

#include "board/BoardStore.h"
#include "board/LimitedChild.h"

namespace board {

class GameVerifier {
public:
    // `gameDirectory` holds the `tarvex` program and its content;
    // `workDirectory` takes the replay files while they are judged.
    GameVerifier(std::string gameDirectory, std::string workDirectory, ChildLimits limits);

    // The game's `--version` answer ("tarvex 1.0.0" gives "1.0.0").
    // Throws BoardStoreError when the game cannot tell it.
    const std::string& GameVersion();

    Verdict Judge(int64_t id, std::string_view replayBytes);

private:
    std::string GameProgram() const;

    std::string GameDirectory;
    std::string WorkDirectory;
    ChildLimits Limits;
    std::string Version;
};

// The game's JSON verdict and exit status as the board's Verdict; the
// expected game version is the board's own. Any malformed answer is a
// rejection that says so.
Verdict VerdictFromGame(const ChildOutcome& outcome, const std::string& expectedVersion,
                        const ChildLimits& limits);

}  // namespace board
