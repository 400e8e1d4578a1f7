// How long the reader takes to refuse a replay file made to cost time, as
// --verify and --replay read every file whole before replaying it: files
// just beyond each cap of the reader, the byte cap reached with the
// smallest records there are (one call over and over, and the passes of a
// held Escape), which pack a thousand times. Prints each file's size, the time to the
// refusal and the reason; exits non-zero when a refusal takes a second or
// more, or a file is not refused.
//
//   tarvex_bench_refusal
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "replay/ReplayReader.h"
#include "support/BusyReplays.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string U32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int byte = 0; byte < 4; ++byte) {
        bytes[static_cast<size_t>(byte)] = static_cast<char>(value >> (8 * byte));
    }
    return bytes;
}

// The header and start state of a busy replay, then `chunks` chunks of
// nothing but `records` over and over: the kind of small file that cost
// seconds before the caps.
std::string RepeatedRecordChunks(uint32_t chunks, const std::string& records) {
    std::string file = BusyReplay(0, 0);
    // Keep the magic, the version and the first chunk (header, start and
    // end); drop its last-chunk flag and the end by writing the chunks anew.
    uint32_t packedSize = 0;
    for (int byte = 0; byte < 4; ++byte) {
        packedSize |= static_cast<uint32_t>(static_cast<uint8_t>(file[18 + byte])) << (8 * byte);
    }
    std::string raw(64 * 1024, '\0');
    uLongf rawSize = raw.size();
    uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
               reinterpret_cast<const Bytef*>(file.data() + 27), packedSize);
    constexpr size_t END_RECORD_BYTES = 56;
    raw.resize(rawSize - END_RECORD_BYTES);
    std::string out = file.substr(0, 10);
    const auto addChunk = [&out](uint32_t number, const std::string& records) {
        std::string packed(compressBound(records.size()), '\0');
        uLongf size = packed.size();
        compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(records.data()), records.size());
        packed.resize(size);
        const auto crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(records.data()), records.size()));
        out += U32(number) + U32(static_cast<uint32_t>(records.size())) + U32(static_cast<uint32_t>(size)) +
               U32(crc) + std::string(1, '\0') + packed;
    };
    addChunk(0, raw);
    std::string repeated;
    while (repeated.size() + records.size() <= replay::CHUNK_RAW_BYTES) {
        repeated += records;
    }
    for (uint32_t chunk = 1; chunk <= chunks; ++chunk) {
        addChunk(chunk, repeated);
    }
    return out;
}

}  // namespace

int main() {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Enough chunks of 64 KiB to pass the byte cap.
    const auto chunks = static_cast<uint32_t>(replay::MAX_RAW_BYTES / (replay::CHUNK_RAW_BYTES - 8) + 2);
    const std::vector<Case> cases = {
        {"one call record repeated beyond the byte cap",
         RepeatedRecordChunks(chunks, std::string("\x07\x08", 2))},
        {"a held Escape's passes beyond the byte cap",
         RepeatedRecordChunks(chunks, std::string("\x07\x08\x05\x00\x00", replay::HELD_KEY_PASS_BYTES))},
        {"beyond the frame cap (92001 frames)", BusyReplay(replay::MAX_ROUND_FRAMES + 1, 0)},
        {"beyond the size cap (20000 busy frames)", BusyReplay(20000, 60)},
    };
    int status = 0;
    for (const Case& c : cases) {
        std::string reason;
        const Clock::time_point start = Clock::now();
        try {
            std::istringstream in(c.bytes);
            replay::ReplayReader reader(in);
            replay::Event event;
            while (reader.Next(event)) {
            }
        } catch (const replay::ReplayFileError& error) {
            reason = error.what();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%-48s %8.1f KiB  %6.3f s  %s\n", c.what, c.bytes.size() / 1024.0, seconds,
                    reason.empty() ? "NOT REFUSED" : reason.c_str());
        if (reason.empty() || seconds >= 1.0) {
            status = 1;
        }
    }
    return status;
}
