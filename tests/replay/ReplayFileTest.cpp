// The replay file on its own: what is written is read back exactly, across
// chunks; damaged, cut-short, foreign and oversized files fail with a
// reason and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/BusyReplays.h"

#include <zlib.h>

namespace {

using namespace replay;

class StringSink : public ByteSink {
public:
    void Write(std::string_view bytes) override { out.append(bytes); }
    std::string out;
};

ReplayHeader SampleHeader() {
    ReplayHeader header;
    header.gameVersion = "1.2.3";
    header.content = {{"Data/Size.dat", 0x0123456789abcdefull}, {"Objects/Bot Stand.obj", 42}};
    header.playerName = "Zoë";
    header.width = 800;
    header.height = 600;
    header.recordedAt = 1767225600;
    header.roundToken = "0123456789abcdef0123456789abcdef";
    return header;
}

EndState SampleEnd() {
    EndState end;
    end.ending = Ending::Interrupted;
    end.finalScore = 249;
    end.score = 249.9f;
    end.playerPosition = {1.5f, 0.0f, -3.25f};
    end.viewAngles = {0.1f, 3.0f, 0.0f};
    end.botState = 3;
    end.botPosition = {-7.0f, 0.5f, 12.0f};
    end.frames = 5401;
    return end;
}

// The keyboard of a frame: Up held in stretches, one key that moves on.
platform::KeyboardState KeysOf(int frame) {
    platform::KeyboardState keys = {};
    keys[platform::KEY_UP] = (frame / 30) % 2 ? 0x80 : 0;
    keys[static_cast<size_t>(frame % 256)] = 1;
    return keys;
}

// A round's worth of records: `frames` frames of a clock reading, a
// keyboard and a mouse read, a random draw, a few calls (one failing) and
// the frame's digest.
std::string WriteRound(int frames, std::function<void(ReplayWriter&, int)> extra = {},
                       const ReplayHeader& header = SampleHeader()) {
    StringSink sink;
    ReplayWriter writer(sink);
    writer.Header(header);
    writer.Start(std::string("start\0state", 11));
    for (int frame = 1; frame <= frames; ++frame) {
        writer.Clock(100.0f + frame * 0.016f);
        writer.Keys(KeysOf(frame));
        writer.Mouse(platform::MouseState{frame, -frame, 0, {static_cast<uint8_t>(frame % 2), 0, 0, 0}});
        writer.Random(static_cast<float>(frame % 97) / 97.0f);
        writer.CallDone(Call::ProcessEvents);
        writer.CallDone(Call::RendererDrawTriangles);
        if (frame % 50 == 0) {
            writer.CallFailed(Call::SurfaceFlip, "the flip was refused " + std::to_string(frame));
        }
        writer.Frame(static_cast<uint32_t>(frame), static_cast<uint32_t>(frame) * 2654435761u);
        if (extra) {
            extra(writer, frame);
        }
    }
    writer.End(SampleEnd());
    return sink.out;
}

void ReadAll(const std::string& bytes) {
    std::istringstream in(bytes);
    ReplayReader reader(in);
    Event event;
    while (reader.Next(event)) {
    }
}

std::string ReasonFor(const std::string& bytes) {
    try {
        ReadAll(bytes);
    } catch (const ReplayFileError& error) {
        return error.what();
    }
    return "";
}

TEST(ReplayFile, WhatIsWrittenIsReadBackAcrossChunks) {
    constexpr int frames = 6000;  // several chunks' worth
    const std::string bytes = WriteRound(frames, [](ReplayWriter& writer, int frame) {
        if (frame % 700 == 0) {
            writer.Flush();
        }
    });
    std::istringstream in(bytes);
    ReplayReader reader(in);
    EXPECT_EQ(reader.Header().gameVersion, "1.2.3");
    ASSERT_EQ(reader.Header().content.size(), 2u);
    EXPECT_EQ(reader.Header().content[0].name, "Data/Size.dat");
    EXPECT_EQ(reader.Header().content[0].digest, 0x0123456789abcdefull);
    EXPECT_EQ(reader.Header().playerName, "Zoë");
    EXPECT_EQ(reader.Header().width, 800);
    EXPECT_EQ(reader.Header().height, 600);
    EXPECT_EQ(reader.Header().recordedAt, 1767225600);
    EXPECT_EQ(reader.Header().roundToken, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(reader.Header().formatVersion, FORMAT_VERSION);
    EXPECT_EQ(reader.StartState(), std::string("start\0state", 11));

    Event event;
    for (int frame = 1; frame <= frames; ++frame) {
        ASSERT_TRUE(reader.Next(event));
        ASSERT_EQ(event.tag, Tag::Clock);
        EXPECT_EQ(event.value, 100.0f + frame * 0.016f);
        ASSERT_TRUE(reader.Next(event));
        ASSERT_EQ(event.tag, Tag::Keys);
        EXPECT_EQ(event.keys, KeysOf(frame)) << frame;
        ASSERT_TRUE(reader.Next(event));
        ASSERT_EQ(event.tag, Tag::Mouse);
        EXPECT_EQ(event.mouse.x, frame);
        EXPECT_EQ(event.mouse.y, -frame);
        EXPECT_EQ(event.mouse.buttons[0], frame % 2);
        ASSERT_TRUE(reader.Next(event));
        ASSERT_EQ(event.tag, Tag::Random);
        EXPECT_EQ(event.value, static_cast<float>(frame % 97) / 97.0f);
        for (Call call : {Call::ProcessEvents, Call::RendererDrawTriangles}) {
            ASSERT_TRUE(reader.Next(event));
            EXPECT_EQ(event.tag, Tag::CallDone);
            EXPECT_EQ(event.call, call);
        }
        if (frame % 50 == 0) {
            ASSERT_TRUE(reader.Next(event));
            EXPECT_EQ(event.tag, Tag::CallFailed);
            EXPECT_EQ(event.call, Call::SurfaceFlip);
            EXPECT_EQ(event.error, "the flip was refused " + std::to_string(frame));
        }
        ASSERT_TRUE(reader.Next(event));
        ASSERT_EQ(event.tag, Tag::Frame);
        EXPECT_EQ(event.frame, static_cast<uint32_t>(frame));
        EXPECT_EQ(event.digest, static_cast<uint32_t>(frame) * 2654435761u);
    }
    EXPECT_FALSE(reader.Next(event));
    EXPECT_TRUE(reader.Ended());
    const EndState expected = SampleEnd();
    EXPECT_EQ(reader.End().ending, expected.ending);
    EXPECT_EQ(reader.End().finalScore, expected.finalScore);
    EXPECT_EQ(reader.End().score, expected.score);
    EXPECT_EQ(reader.End().playerPosition, expected.playerPosition);
    EXPECT_EQ(reader.End().viewAngles, expected.viewAngles);
    EXPECT_EQ(reader.End().botState, expected.botState);
    EXPECT_EQ(reader.End().botPosition, expected.botPosition);
    EXPECT_EQ(reader.End().frames, expected.frames);
}

// Chunk fields: number at 0, raw size at 4, packed size at 8, CRC at 12,
// last flag at 16, packed bytes from 17. The first chunk starts after the
// ten bytes of magic and version.
constexpr size_t FIRST_CHUNK = 10;

std::string Patched(std::string bytes, size_t at, const std::string& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

std::string U32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int byte = 0; byte < 4; ++byte) {
        bytes[static_cast<size_t>(byte)] = static_cast<char>(value >> (8 * byte));
    }
    return bytes;
}

uint32_t ChunkSize(const std::string& bytes, size_t chunk) {
    uint32_t packed = 0;
    std::memcpy(&packed, bytes.data() + chunk + 8, 4);
    return 17 + packed;
}

TEST(ReplayFile, BadFilesFailWithTheirReason) {
    const std::string good = WriteRound(3000);
    ASSERT_EQ(ReasonFor(good), "");
    const size_t second = FIRST_CHUNK + ChunkSize(good, FIRST_CHUNK);
    ASSERT_LT(second, good.size()) << "the sample needs two chunks";
    std::string flipped = good;
    flipped[FIRST_CHUNK + 17 + 40] ^= 0x10;
    std::string otherVersion = good;
    otherVersion[8] = 3;
    std::string versionZero = good;
    versionZero[8] = 0;
    ReplayHeader badToken = SampleHeader();
    badToken.roundToken = "0123\n<b>";

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a Tarvex replay file"},
        {"a bitmap", "BM6\x10\0\0\0\0\0\0", "not a Tarvex replay file"},
        {"magic alone", good.substr(0, 8), "cut short in its first bytes"},
        {"a later format version", otherVersion,
         "recorded in replay format version 3, this program reads versions 1 to 2"},
        {"format version 0", versionZero,
         "recorded in replay format version 0, this program reads versions 1 to 2"},
        {"a token with other characters", WriteRound(10, {}, badToken),
         "damaged in chunk 0: its round token is not one a world table gives"},
        {"no chunk", good.substr(0, FIRST_CHUNK), "cut short before its first chunk"},
        {"cut in a chunk head", good.substr(0, FIRST_CHUNK + 9), "cut short in the head of chunk 0"},
        {"cut in a chunk", good.substr(0, FIRST_CHUNK + 100), "cut short in chunk 0"},
        {"last chunk missing", good.substr(0, second), "cut short after chunk 0: the round's end is missing"},
        {"a bit flipped", flipped, "damaged in chunk 0"},
        {"chunk numbered wrongly", Patched(good, second, U32(7)), "damaged in chunk 1: it is numbered 7"},
        {"raw size too large", Patched(good, FIRST_CHUNK + 4, U32(1u << 30)),
         "damaged in chunk 0: its sizes are out of range"},
        {"packed size too large", Patched(good, FIRST_CHUNK + 8, U32(0xFFFFFFF0u)),
         "damaged in chunk 0: its sizes are out of range"},
        {"checksum wrong", Patched(good, FIRST_CHUNK + 12, U32(0)),
         "damaged in chunk 0: its checksum does not match"},
        {"bytes after the end", good + "x", "damaged: bytes follow the last chunk"},
    };
    for (const Case& c : cases) {
        const std::string reason = ReasonFor(c.bytes);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
    }
}

std::string F32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

// The records of a one-chunk file, and a one-chunk file of records: for
// forging records that the writer never makes.
std::string RecordsOf(const std::string& file) {
    uint32_t rawSize = 0;
    std::memcpy(&rawSize, file.data() + FIRST_CHUNK + 4, 4);
    std::string raw(rawSize, '\0');
    uLongf size = rawSize;
    uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
               reinterpret_cast<const Bytef*>(file.data() + FIRST_CHUNK + 17),
               ChunkSize(file, FIRST_CHUNK) - 17);
    return raw;
}

// Chunks of CHUNK_RAW_BYTES as the writer makes them, the last one marked.
std::string FileOf(const std::string& raw) {
    std::string file("TVXREPLY\x02\x00", 10);
    uint32_t number = 0;
    for (size_t from = 0; from < raw.size(); from += CHUNK_RAW_BYTES, ++number) {
        const std::string records = raw.substr(from, CHUNK_RAW_BYTES);
        std::string packed(compressBound(records.size()), '\0');
        uLongf size = packed.size();
        compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(records.data()), records.size());
        packed.resize(size);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(records.data()), records.size()));
        const bool last = from + CHUNK_RAW_BYTES >= raw.size();
        file += U32(number) + U32(static_cast<uint32_t>(records.size())) + U32(static_cast<uint32_t>(size)) +
                U32(crc) + std::string(1, last ? '\x01' : '\x00') + packed;
    }
    return file;
}

// Every cut and every flipped byte of a small file is refused or read
// whole; none gets through as another round.
TEST(ReplayFile, NoCutOrFlipOfASmallFileIsTakenForARound) {
    const std::string good = WriteRound(40);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_NE(ReasonFor(good.substr(0, cut)), "") << "cut at " << cut;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] ^= 0x01;
        if (ReasonFor(flipped).empty()) {
            // Deflate leaves bits unused at the end of a stream: a flip
            // there reads back the very same records.
            EXPECT_EQ(RecordsOf(flipped), RecordsOf(good)) << "flip at " << at;
        }
    }
}

// Only records as the writer makes them are read: a tag or a call number
// the format does not have, a second header or a key list longer than the
// keyboard is damage.
TEST(ReplayFile, RecordsTheFormatDoesNotHaveAreDamage) {
    constexpr size_t END_RECORD_BYTES = 56;
    const std::string raw = RecordsOf(WriteRound(0));
    ASSERT_EQ(ReasonFor(FileOf(raw)), "") << "the forging itself must make a good file";
    const std::string before = raw.substr(0, raw.size() - END_RECORD_BYTES);
    const std::string end = raw.substr(raw.size() - END_RECORD_BYTES);

    struct Case {
        const char* what;
        std::string record;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"unknown tag", std::string("\x2A", 1), "a record has the unknown tag 42"},
             {"unknown call", std::string("\x07\xFF", 2), "a record names call 255"},
             {"call zero", std::string("\x07\x00", 2), "a record names call 0"},
             {"a second header", std::string("\x01", 1), "a record has the unknown tag 1"},
             {"too many key changes", std::string("\x05\x01\x01", 3), "a keyboard read changes more keys"},
             {"an end that is not last", end, "records follow the round's end"},
             {"a clock reading that is not a number", "\x03" + F32(std::nanf("")), "is no time of day"},
             {"a clock reading before midnight", "\x03" + F32(-0.5f), "is no time of day"},
             {"a clock reading past a day", "\x03" + F32(86400.5f), "is no time of day"},
             {"a random draw of one", "\x04" + F32(1.0f), "lies outside [0, 1)"},
             {"a negative random draw", "\x04" + F32(-0.25f), "lies outside [0, 1)"},
             {"a random draw that is not a number", "\x04" + F32(std::nanf("")), "lies outside [0, 1)"},
         }) {
        const std::string reason = ReasonFor(FileOf(before + c.record + end));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

// How many records the reader hands out before it refuses the file, and why.
struct Refusal {
    uint64_t recordsRead = 0;
    std::string reason;
};

Refusal ReadUntilRefused(const std::string& bytes) {
    Refusal refusal;
    try {
        std::istringstream in(bytes);
        ReplayReader reader(in);
        Event event;
        while (reader.Next(event)) {
            ++refusal.recordsRead;
        }
    } catch (const ReplayFileError& error) {
        refusal.reason = error.what();
    }
    return refusal;
}

// A file is refused as soon as it holds more than a round at the top
// frame rate could: the work done before the refusal is bounded by the
// caps, not by the file's length. What the game can record reads whole,
// the longest hold of a key included, however small it packs.
TEST(ReplayFile, FilesBeyondWhatARoundMakesAreRefusedAtTheCap) {
    constexpr size_t END_RECORD_BYTES = 56;
    const std::string raw = RecordsOf(WriteRound(0));
    std::string heldBeyondTheByteCap = raw.substr(0, raw.size() - END_RECORD_BYTES);
    // A ProcessEvents call and a keyboard read that changes nothing.
    const std::string pass("\x07\x08\x05\x00\x00", HELD_KEY_PASS_BYTES);
    while (heldBeyondTheByteCap.size() <= MAX_RAW_BYTES) {
        heldBeyondTheByteCap += pass;
    }
    heldBeyondTheByteCap += raw.substr(raw.size() - END_RECORD_BYTES);

    struct Case {
        const char* what;
        std::string file;
        const char* reason;  // empty: read whole
        uint64_t mostRecordsRead;
    };
    for (const Case& c : std::vector<Case>{
             {"a round at the frame cap", BusyReplay(MAX_ROUND_FRAMES, 0), "", 2ull * MAX_ROUND_FRAMES},
             {"a round beyond the frame cap", BusyReplay(MAX_ROUND_FRAMES + 1000, 0),
              "more than 92000 frames", 2ull * MAX_ROUND_FRAMES + 1},
             {"the longest hold a round records, in one frame",
              BusyReplay(1, 0, platform::MAX_HELD_KEY_PASSES), "", 2ull * platform::MAX_HELD_KEY_PASSES + 2},
             {"a held key's records repeated beyond the byte cap", FileOf(heldBeyondTheByteCap),
              "more than 90 MiB of records", MAX_RAW_BYTES / 2},
             // Mouse reads of numbers that never repeat pack less than twice.
             {"a file beyond the size cap", BusyReplay(20000, 60),
              "larger than any round can be (more than 8 MiB)", 20000ull * 62},
         }) {
        const Refusal refusal = ReadUntilRefused(c.file);
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(refusal.reason, "") << c.what;
        } else {
            EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << c.what << ": " << refusal.reason;
        }
        EXPECT_LE(refusal.recordsRead, c.mostRecordsRead) << c.what;
    }
}

}  // namespace
