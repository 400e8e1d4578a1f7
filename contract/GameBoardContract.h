#pragma once
// What the game and the world table's board agree on, in one place: the
// board includes no module of the game and learns of a replay only by
// running `tarvex --verify FILE --json`, so the file's first bytes, the
// verdict's exit statuses and JSON members, and the largest file either
// side takes are stated here, where both sides read them. Includes nothing
// of the project; the game's replay and online modules and the board
// include it.
#include <cstdint>

namespace contract {

// A replay file begins with these eight bytes and a 16-bit little-endian
// format version; the board takes the versions from the oldest to the
// newest here.
inline constexpr char REPLAY_MAGIC[8] = {'T', 'V', 'X', 'R', 'E', 'P', 'L', 'Y'};
inline constexpr uint16_t OLDEST_REPLAY_FORMAT = 1;
inline constexpr uint16_t NEWEST_REPLAY_FORMAT = 2;

// The largest replay file a round makes, with room to spare (the game's
// replay format works it out from the pace of a round): the game sends no
// larger one to a board, and the board takes no larger one.
inline constexpr uint64_t MAX_REPLAY_FILE_BYTES = 8 * 1024 * 1024;

// The exit statuses of `tarvex --verify`.
enum VerifyExit : int {
    // The replay reaches its recorded round.
    VERIFY_MATCHES = 0,
    // It does not: a frame or the end differs, or the game asked for
    // something the recording does not hold.
    VERIFY_DIVERGES = 1,
    // The file cannot be replayed: damaged, of another format version or
    // of other content.
    VERIFY_UNREADABLE = 2,
    // A whole file that ends before its round does (a program killed
    // mid-round); consistent as far as it goes.
    VERIFY_CUT_SHORT = 3,
};

// The members of the one JSON object `--verify --json` prints.
namespace verdict {
inline constexpr const char* EXIT_STATUS = "exitStatus";
// The player's name from the file, or null.
inline constexpr const char* NAME = "name";
inline constexpr const char* RECORDED_SCORE = "recordedScore";
inline constexpr const char* REPLAYED_SCORE = "replayedScore";
inline constexpr const char* FRAMES = "frames";
// The round's length in seconds, a hold of a key after its last frame
// included: the board's window for a ranked round.
inline constexpr const char* ROUND_SECONDS = "roundSeconds";
// "finished", "interrupted" or "cut short".
inline constexpr const char* ENDING = "ending";
inline constexpr const char* GAME_VERSION = "gameVersion";
inline constexpr const char* FORMAT_VERSION = "formatVersion";
// The world table's token the round began with, or null.
inline constexpr const char* TOKEN = "token";
inline constexpr const char* CONTENT = "content";
inline constexpr const char* STOPPED_AFTER_FRAME = "stoppedAfterFrame";
inline constexpr const char* FIRST_DIFFERING_FRAME = "firstDifferingFrame";
inline constexpr const char* DIFFERENCE = "difference";
inline constexpr const char* END_DIFFERENCES = "endDifferences";
// Why the round was not replayed to its end, or null.
inline constexpr const char* REASON = "reason";
// "fresh" when the round started as this game starts every round.
inline constexpr const char* START_STATE = "startState";
inline constexpr const char* START_STATE_FRESH = "fresh";
// The round's identity, which a copy of it shares.
inline constexpr const char* INPUTS_DIGEST = "inputsDigest";
}  // namespace verdict

}  // namespace contract
