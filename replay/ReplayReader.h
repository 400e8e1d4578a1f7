#pragma once
// Reads a replay file (ReplayFormat.h) record by record. Whatever the file
// holds, the reader keeps at most one chunk in memory, takes no more than
// MAX_FILE_BYTES, MAX_RAW_BYTES and MAX_ROUND_FRAMES frames from it, refuses clock readings and random draws
// the platform never gives, throws ReplayCutShort where a file ends after its start state without the round's
// end, and fails with ReplayFileError and a one-line reason: never a crash or a read past what it was given.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "replay/ReplayFormat.h"

namespace replay {

// One record of the round after the start state.
struct Event {
    Tag tag = Tag::CallDone;
    Call call = Call::ClockRead;
    // Clock and Random.
    float value = 0.0f;
    // Frame.
    uint32_t frame = 0;
    uint32_t digest = 0;
    // Keys: the whole keyboard as read, the changes applied.
    platform::KeyboardState keys = {};
    platform::MouseState mouse;
    // CallFailed.
    std::string error;
};

class ReplayReader {
public:
    // Reads the format version, the header and the start state.
    explicit ReplayReader(std::istream& in);

    const ReplayHeader& Header() const { return header; }
    const std::string& StartState() const { return startState; }
    // The next record; false once the end record has been read, whose
    // fields End() then gives. The end must close the last chunk.
    bool Next(Event& event);
    const EndState& End() const { return end; }
    // Frame records read so far.
    uint32_t FramesRead() const { return frames; }
    bool Ended() const { return ended; }

private:
    void Take(void* bytes, size_t size);
    uint8_t TakeU8();
    uint16_t TakeU16();
    uint32_t TakeU32();
    float TakeF32();
    std::string TakeText(const char* what);
    void LoadChunk();
    void ReadHeader();
    void ReadEnd();
    [[noreturn]] void Damaged(const std::string& what) const;

    std::istream& in;
    std::vector<uint8_t> raw;
    size_t rawRead = 0;
    std::vector<uint8_t> packed;
    uint32_t chunksRead = 0;
    bool lastChunk = false;
    uint64_t rawTotal = 0;
    // The file's bytes so far, its first ten included.
    uint64_t fileTotal = FILE_MAGIC.size() + 2;
    uint32_t frames = 0;
    ReplayHeader header;
    std::string startState;
    platform::KeyboardState keys = {};
    EndState end;
    bool ended = false;
};

}  // namespace replay
