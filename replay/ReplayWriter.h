#pragma once
// Writes a replay file (ReplayFormat.h) as the round goes. Everything it
// needs is allocated when it is made: recording a frame allocates nothing.
// A chunk is compressed and handed to the sink when it is full and when
// Flush() asks, so a crash loses at most what came after the last flush.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "replay/ReplayFormat.h"

struct z_stream_s;

namespace replay {

// Where the file's bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

class ReplayWriter {
public:
    // Writes the magic and the format version at once.
    explicit ReplayWriter(ByteSink& sink);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Header(const ReplayHeader& header);
    void Start(std::string_view state);
    void Clock(float seconds);
    void Random(float draw);
    // Only the keys that changed since the last read are written.
    void Keys(const platform::KeyboardState& keys);
    void Mouse(const platform::MouseState& mouse);
    void CallDone(Call call);
    void CallFailed(Call call, std::string_view error);
    void Frame(uint32_t number, uint32_t digest);
    // The trailer, then the last chunk.
    void End(const EndState& end);
    // Compresses and writes what has been recorded so far.
    void Flush();

    // Bytes written to the sink so far.
    uint64_t BytesWritten() const { return written; }

private:
    void Put(const void* bytes, size_t size);
    void PutU8(uint8_t value);
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
    void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
    void PutF32(float value);
    void PutText(std::string_view text);
    void EmitChunk(bool last);

    ByteSink& sink;
    std::unique_ptr<z_stream_s> stream;
    std::vector<uint8_t> raw;
    size_t rawUsed = 0;
    std::vector<uint8_t> packed;
    uint32_t chunkNumber = 0;
    uint64_t written = 0;
    bool ended = false;
    platform::KeyboardState lastKeys = {};
};

}  // namespace replay
