#pragma once
// The replay file: one round as the platform answered it, in our own
// versioned binary format.
//
// The file starts with eight magic bytes and a 16-bit format version, then
// a row of chunks, each compressed on its own with zlib:
//   u32 chunk number (0, 1, ...), u32 raw size, u32 packed size,
//   u32 CRC-32 of the raw bytes, u8 1 on the last chunk else 0,
//   then the packed bytes.
// The raw bytes of all chunks joined are the records, each a tag byte and
// its fields, little-endian (Tag below). A record may run on into the next
// chunk. The first record is the header, the second the state the round
// starts from; the last is the end, in the last chunk. A file cut off after
// some chunks still holds every chunk before the cut, and the reader names
// the cut.
//
// Format 2 adds the round token to the header, after the date: the world
// table's ticket for a ranked round, empty when the round had none. The
// reader still reads format 1, whose rounds hold no token.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "contract/GameBoardContract.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RoundPace.h"

namespace replay {

// The first bytes and the versions are what a world table's board checks
// too, so they are stated with the rest of what the two agree on.
inline constexpr std::string_view FILE_MAGIC{contract::REPLAY_MAGIC, sizeof contract::REPLAY_MAGIC};
inline constexpr uint16_t FORMAT_VERSION = contract::NEWEST_REPLAY_FORMAT;
inline constexpr uint16_t OLDEST_FORMAT_VERSION = contract::OLDEST_REPLAY_FORMAT;

// A chunk holds at most this much before it is compressed and written.
inline constexpr uint32_t CHUNK_RAW_BYTES = 64 * 1024;

// What a round can hold, worked out from how fast the game lets a round go
// (engine/platform/RoundPace.h): a reader takes no more from a file, and
// nothing the game records is more. A file beyond a cap is refused before
// anything is replayed, within a second (tarvex_bench_refusal); a file
// within the caps replays in the time its frames take, about 7 s of one
// core at the cap on frames, well inside the 30 CPU seconds the world
// table gives a verification.
//
// No round runs faster than this many frames a second.
inline constexpr uint32_t MAX_FRAME_RATE = platform::TOP_FRAME_RATE;
// 90 seconds at that rate and two more for the frames that end it.
inline constexpr uint32_t MAX_ROUND_FRAMES = 92 * MAX_FRAME_RATE;
// The busiest frame a real round makes: an ordinary frame's calls and
// readings (under 100 records, about 190 bytes), every key but Escape
// changing at once (513 bytes), and room for the texts of failed calls.
inline constexpr uint32_t BUSIEST_FRAME_BYTES = 1024;
// One pass of the wait for a held key: a ProcessEvents call (2 bytes) and a
// keyboard read that changes nothing (3); the longest hold a round records
// is platform::MAX_HELD_KEY_PASSES of them, ten minutes.
inline constexpr uint32_t HELD_KEY_PASS_BYTES = 5;
// About 90 MiB.
inline constexpr uint64_t MAX_RAW_BYTES = uint64_t{MAX_ROUND_FRAMES} * BUSIEST_FRAME_BYTES +
                                          uint64_t{platform::MAX_HELD_KEY_PASSES} * HELD_KEY_PASS_BYTES;
// The whole file, chunk heads and packed records: what the game sends to a
// world table and what the table takes (online/, board/). A round's records
// pack at least five times (a real 90-second round at 1000 frames a second
// is about 1 MiB, the busiest the recorder tests make 2.6 MiB).
inline constexpr uint64_t MAX_FILE_BYTES = contract::MAX_REPLAY_FILE_BYTES;
inline constexpr uint32_t MAX_TEXT_BYTES = 4096;
inline constexpr uint32_t MAX_CONTENT_FILES = 1024;
inline constexpr uint32_t MAX_START_BYTES = 1024 * 1024;
// A world table's tokens are 32 hex digits; this leaves room and no more.
inline constexpr uint32_t MAX_TOKEN_BYTES = 64;

// A file that cannot be replayed as it is: unreadable, damaged, cut short,
// of another format version or of other content. The text is the reason,
// one line.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that ends after its header and start state but before the round's
// end record: the round of a program that was killed or lost its power.
// Every chunk before the cut is whole, so the round replays up to it.
class ReplayCutShort : public ReplayFileError {
public:
    using ReplayFileError::ReplayFileError;
};

enum class Tag : uint8_t {
    Header = 1,
    Start = 2,
    Clock = 3,       // f32 seconds since midnight
    Random = 4,      // f32 draw
    Keys = 5,        // u16 n, then n pairs of (u8 scan code, u8 value): the keys changed since the last read
    Mouse = 6,       // i32 x, y, z, 4 button bytes
    CallDone = 7,    // u8 call
    CallFailed = 8,  // u8 call, text: the error the call raised
    Frame = 9,       // u32 frame number, u32 digest of the game state after it
    End = 10,
};

// Every platform call of a round that can fail, named by what it does.
// The numbers are part of the format.
enum class Call : uint8_t {
    ClockRead = 1,
    RandomDraw = 2,
    RandomSeed = 3,
    KeyboardRead = 4,
    MouseRead = 5,
    MouseCapture = 6,
    MouseRelease = 7,
    ProcessEvents = 8,
    ShowRenderWindow = 9,
    MessageBox = 10,
    ShowCursor = 11,
    ChooseScreen = 12,
    SurfaceBackBuffer = 13,
    SurfaceAttachDepth = 14,
    SurfaceSetFont = 15,
    SurfaceSetTextColor = 16,
    SurfaceDrawText = 17,
    SurfaceDrawLine = 18,
    SurfaceCopyFrom = 19,
    SurfaceFlip = 20,
    RendererSetViewport = 21,
    RendererSetFiltering = 22,
    RendererSetAmbient = 23,
    RendererSetCullMode = 24,
    RendererSetTransform = 25,
    RendererSetLight = 26,
    RendererGetLight = 27,
    RendererEnableLight = 28,
    RendererIsLightEnabled = 29,
    RendererPinLight = 30,
    RendererIsLightPinned = 31,
    RendererSetMaterial = 32,
    RendererSetTexture = 33,
    RendererCheckTextures = 34,
    RendererBeginScene = 35,
    RendererClear = 36,
    RendererDrawTriangles = 37,
    RendererEndScene = 38,
    ScreenListModes = 39,
    ScreenListRenderers = 40,
    ScreenEnterFullScreen = 41,
    ScreenLeaveFullScreen = 42,
    ScreenCreateFlipChain = 43,
    ScreenListDepthFormats = 44,
    ScreenLoadBitmap = 45,
    ScreenCreateRenderer = 46,
    InputCountKeyboards = 47,
    InputCountMice = 48,
    InputOpenKeyboard = 49,
    InputOpenMouse = 50,
    SoundLoadEffect = 51,
    EffectPlay = 52,
    EffectStop = 53,
    EffectRewind = 54,
    OpenScreen = 55,
    OpenInput = 56,
    OpenSound = 57,
};
inline constexpr uint8_t LAST_CALL = static_cast<uint8_t>(Call::OpenSound);
// "DrawText" and the like, for the reports.
const char* CallName(Call call);

// One content file the round loaded, by its name below the program's
// folder, and a digest of its bytes.
struct ContentFile {
    std::string name;
    uint64_t digest = 0;
};

struct ReplayHeader {
    // The file's own format version, as read; a writer writes FORMAT_VERSION.
    uint16_t formatVersion = FORMAT_VERSION;
    std::string gameVersion;
    std::vector<ContentFile> content;
    std::string playerName;
    int16_t width = 0;
    int16_t height = 0;
    // Seconds since 1970-01-01 UTC when the round began.
    int64_t recordedAt = 0;
    // The world table's token the round began with: lowercase hex digits,
    // empty for a round played without one.
    std::string roundToken;
};

enum class Ending : uint8_t {
    // RunGame returned: 90 seconds passed or the player pressed Escape.
    Finished = 1,
    // The program ended during the round: a signal, the desktop's close
    // request or a fatal error. The state is that of the moment it ended.
    Interrupted = 2,
};

// What the round left: compared field by field after a replay.
struct EndState {
    Ending ending = Ending::Finished;
    int16_t finalScore = 0;
    float score = 0.0f;
    std::array<float, 3> playerPosition = {};
    std::array<float, 3> viewAngles = {};
    int32_t botState = 0;
    std::array<float, 3> botPosition = {};
    uint32_t frames = 0;
};
// A digest of the fields, stored beside them so that a damaged trailer is
// known as such.
uint32_t EndStateDigest(const EndState& end);

// A 64-bit FNV-1a digest, for the content files.
uint64_t ContentDigest(const void* bytes, size_t size, uint64_t digest = 14695981039346656037ull);

}  // namespace replay
