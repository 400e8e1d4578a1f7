/*
 * Decodes a replay in two layers: the lower one loads compressed, checksummed chunks one at a time
 * into `raw`, the upper one takes little-endian fields out of it without regard to where a chunk
 * ends. The constructor reads the magic, version, header and start state, so a reader that exists
 * has them. Next() then gives one record per call until the end record, which must use up the last
 * chunk and the file. Sizes and counts from the file are held against their limits before memory
 * is sized by them.
 */
#include "replay/ReplayReader.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace replay {

namespace {

// Four 32-bit fields (number, raw size, packed size, CRC-32) and the last flag: 4 * 4 + 1 = 17.
// EmitChunk() in the writer lays out the same bytes.
constexpr size_t CHUNK_HEAD_BYTES = 17;

// Built byte by byte, low byte first, so the machine's own byte order does not matter: 01 02 00 00
// gives 1 + 2 * 256 = 513.
uint32_t LoadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

ReplayReader::ReplayReader(std::istream& in) : in(in) {
    char prefix[FILE_MAGIC.size() + 2] = {};
    in.read(prefix, sizeof prefix);
    // The magic is judged before the length, so a file that begins rightly but stops within the
    // version is called cut short, not foreign.
    if (in.gcount() < static_cast<std::streamsize>(FILE_MAGIC.size()) ||
        !std::equal(FILE_MAGIC.begin(), FILE_MAGIC.end(), prefix)) {
        throw ReplayFileError("not a Tarvex replay file");
    }
    if (in.gcount() != static_cast<std::streamsize>(sizeof prefix)) {
        throw ReplayFileError("cut short in its first bytes");
    }
    // Low byte first. Going through uint8_t keeps a byte above 127 from being sign-extended where
    // char is signed.
    const uint16_t version =
        static_cast<uint16_t>(static_cast<uint8_t>(prefix[FILE_MAGIC.size()]) |
                              (static_cast<uint8_t>(prefix[FILE_MAGIC.size() + 1]) << 8));
    if (version < OLDEST_FORMAT_VERSION || version > FORMAT_VERSION) {
        throw ReplayFileError("recorded in replay format version " + std::to_string(version) +
                              ", this program reads versions " + std::to_string(OLDEST_FORMAT_VERSION) +
                              " to " + std::to_string(FORMAT_VERSION));
    }
    header.formatVersion = version;
    // Without its whole header and start state a file holds no round.
    try {
        ReadHeader();
    } catch (const ReplayCutShort& cut) {
        throw ReplayFileError(cut.what());
    }
}

// chunksRead already counts the chunk at hand, so its number is one less; before the first chunk,
// 0 is named. Being [[noreturn]], it lets callers go on as if the checked value were good.
void ReplayReader::Damaged(const std::string& what) const {
    throw ReplayFileError("damaged in chunk " + std::to_string(chunksRead == 0 ? 0 : chunksRead - 1) + ": " +
                          what);
}

// Replaces `raw` with the next chunk, so it may run only when the old one is used up, as in
// Take().
void ReplayReader::LoadChunk() {
    if (lastChunk) {
        Damaged("a record runs past the last chunk");
    }
    uint8_t head[CHUNK_HEAD_BYTES];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() == 0 && chunksRead == 0) {
        throw ReplayFileError("cut short before its first chunk: the round's header is missing");
    }
    // The file ends exactly between two chunks. After three chunks the message names chunk 2, the
    // last whole one.
    if (in.gcount() == 0) {
        throw ReplayCutShort("cut short after chunk " + std::to_string(chunksRead - 1) +
                             ": the round's end is missing");
    }
    if (in.gcount() != static_cast<std::streamsize>(sizeof head)) {
        throw ReplayCutShort("cut short in the head of chunk " + std::to_string(chunksRead));
    }
    const uint32_t number = LoadU32(head);
    const uint32_t rawSize = LoadU32(head + 4);
    const uint32_t packedSize = LoadU32(head + 8);
    const uint32_t checksum = LoadU32(head + 12);
    // Counted before the checks, so that Damaged() names this chunk: the fourth raises the count
    // to 4 and must carry number 3.
    ++chunksRead;
    if (number != chunksRead - 1) {
        Damaged("it is numbered " + std::to_string(number));
    }
    // Checked before the buffers are resized, so a head cannot ask for more than one chunk's
    // memory. The writer emits no empty chunk, hence a raw size of 0 is refused too.
    if (rawSize == 0 || rawSize > CHUNK_RAW_BYTES || packedSize > compressBound(CHUNK_RAW_BYTES) ||
        head[16] > 1) {
        Damaged("its sizes are out of range");
    }
    fileTotal += CHUNK_HEAD_BYTES + packedSize;
    if (fileTotal > MAX_FILE_BYTES) {
        throw ReplayFileError("larger than any round can be (more than " +
                              std::to_string(MAX_FILE_BYTES >> 20) + " MiB)");
    }
    // Limited apart from the file's size, because well-compressed records unpack to many times
    // their packed bytes.
    rawTotal += rawSize;
    if (rawTotal > MAX_RAW_BYTES) {
        throw ReplayFileError("longer than any round can be (more than " +
                              std::to_string(MAX_RAW_BYTES >> 20) + " MiB of records)");
    }
    packed.resize(packedSize);
    in.read(reinterpret_cast<char*>(packed.data()), packedSize);
    if (in.gcount() != static_cast<std::streamsize>(packedSize)) {
        throw ReplayCutShort("cut short in chunk " + std::to_string(chunksRead - 1));
    }
    raw.resize(rawSize);
    // On entry the room in `raw`, on return the bytes written. A stream that is too long makes
    // uncompress() fail; one that is too short leaves this below rawSize.
    uLongf unpacked = rawSize;
    if (uncompress(raw.data(), &unpacked, packed.data(), packedSize) != Z_OK || unpacked != rawSize) {
        Damaged("it does not decompress to its size");
    }
    // The checksum covers the unpacked bytes, so it can be tested only after decompression.
    if (crc32(crc32(0L, Z_NULL, 0), raw.data(), rawSize) != checksum) {
        Damaged("its checksum does not match");
    }
    lastChunk = head[16] == 1;
    rawRead = 0;
}

// Most records lie whole inside the chunk at hand: those are copied at
// once, which keeps the refusal of a file of the smallest records within
// its second.
void ReplayReader::Take(void* bytes, size_t size) {
    if (raw.size() - rawRead >= size) {
        std::memcpy(bytes, raw.data() + rawRead, size);
        rawRead += size;
        return;
    }
    auto* to = static_cast<uint8_t*>(bytes);
    // Carries a field across chunks: with 1 byte left of 4 wanted, it copies 1, loads the next
    // chunk and copies 3. A chunk is loaded only when a byte of it is needed, which lets ReadEnd()
    // ask whether the last one is used up.
    while (size > 0) {
        if (rawRead == raw.size()) {
            LoadChunk();
        }
        const size_t step = std::min(size, raw.size() - rawRead);
        std::memcpy(to, raw.data() + rawRead, step);
        rawRead += step;
        to += step;
        size -= step;
    }
}

// Takes the byte straight from the chunk; only at a chunk's end does it go through Take(), which
// loads the next.
uint8_t ReplayReader::TakeU8() {
    if (rawRead < raw.size()) {
        return raw[rawRead++];
    }
    uint8_t value = 0;
    Take(&value, 1);
    return value;
}

uint16_t ReplayReader::TakeU16() {
    uint8_t bytes[2];
    Take(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReplayReader::TakeU32() {
    uint8_t bytes[4];
    Take(bytes, 4);
    return LoadU32(bytes);
}

// Copies the bit pattern, so the recorded float comes back exactly. A NaN can come out as well,
// and callers must check for it.
float ReplayReader::TakeF32() {
    const uint32_t bits = TakeU32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A 16-bit length, then that many bytes with no terminator. `what` only names the field in the
// error.
std::string ReplayReader::TakeText(const char* what) {
    const uint16_t size = TakeU16();
    if (size > MAX_TEXT_BYTES) {
        Damaged(std::string("its ") + what + " is too long");
    }
    std::string text(size, '\0');
    Take(text.data(), size);
    return text;
}

namespace {

// Empty, or lowercase hex digits up to the cap: the token is printed and
// sent on, so nothing else may hide in it.
bool IsRoundToken(const std::string& token) {
    return token.size() <= MAX_TOKEN_BYTES && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

// Takes the fields in the order ReplayWriter::Header() and Start() put them; a field changed in
// one must change in the other.
void ReplayReader::ReadHeader() {
    if (TakeU8() != static_cast<uint8_t>(Tag::Header)) {
        Damaged("it does not begin with the header");
    }
    header.gameVersion = TakeText("game version");
    const uint32_t files = TakeU32();
    if (files > MAX_CONTENT_FILES) {
        Damaged("it lists too many content files");
    }
    for (uint32_t index = 0; index < files; ++index) {
        ContentFile file;
        file.name = TakeText("content file name");
        // The low half is taken in its own statement, since C++ does not fix which of two calls
        // within one expression runs first.
        const uint64_t low = TakeU32();
        file.digest = low | (static_cast<uint64_t>(TakeU32()) << 32);
        header.content.push_back(std::move(file));
    }
    header.playerName = TakeText("player's name");
    header.width = static_cast<int16_t>(TakeU16());
    header.height = static_cast<int16_t>(TakeU16());
    const uint64_t low = TakeU32();
    header.recordedAt = static_cast<int64_t>(low | (static_cast<uint64_t>(TakeU32()) << 32));
    // Version 1 has no token. Reading one there would swallow the start state's tag and shift all
    // that follows.
    if (header.formatVersion >= 2) {
        header.roundToken = TakeText("round token");
        if (!IsRoundToken(header.roundToken)) {
            Damaged("its round token is not one a world table gives");
        }
    }
    // The sizes were stored as 16 bits and cast back to signed, so 0xFFFF arrives here as -1 and
    // is refused.
    if (header.width <= 0 || header.height <= 0) {
        Damaged("its screen size is not a size");
    }

    if (TakeU8() != static_cast<uint8_t>(Tag::Start)) {
        Damaged("the start state does not follow the header");
    }
    const uint32_t size = TakeU32();
    if (size > MAX_START_BYTES) {
        Damaged("its start state is too large");
    }
    startState.resize(size);
    Take(startState.data(), size);
}

// Mirrors ReplayWriter::End(), then checks that nothing follows, neither in the chunk nor in the
// file.
void ReplayReader::ReadEnd() {
    const uint8_t ending = TakeU8();
    if (ending != static_cast<uint8_t>(Ending::Finished) &&
        ending != static_cast<uint8_t>(Ending::Interrupted)) {
        Damaged("its end names no way a round ends");
    }
    end.ending = static_cast<Ending>(ending);
    end.finalScore = static_cast<int16_t>(TakeU16());
    end.score = TakeF32();
    for (float& value : end.playerPosition) {
        value = TakeF32();
    }
    for (float& value : end.viewAngles) {
        value = TakeF32();
    }
    end.botState = static_cast<int32_t>(TakeU32());
    for (float& value : end.botPosition) {
        value = TakeF32();
    }
    end.frames = TakeU32();
    // The digest is recomputed from the decoded fields, so it also catches a field read in the
    // wrong order.
    if (TakeU32() != EndStateDigest(end)) {
        Damaged("its end state does not match its digest");
    }
    if (!lastChunk || rawRead != raw.size()) {
        Damaged("records follow the round's end");
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        throw ReplayFileError("damaged: bytes follow the last chunk");
    }
    // Set only after the checks above, so Ended() tells a whole round from one cut short.
    ended = true;
}

// Fills only the fields that belong to the record's tag; when the caller reuses an Event, the
// others keep what an earlier record left.
bool ReplayReader::Next(Event& event) {
    if (ended) {
        return false;
    }
    const uint8_t tag = TakeU8();
    event.tag = static_cast<Tag>(tag);
    switch (event.tag) {
        case Tag::Clock:
            event.value = TakeF32();
            // A time of day in seconds, as the clock reads it.
            if (!(event.value >= 0.0f && event.value <= 86400.0f)) {
                Damaged("a clock reading of " + std::to_string(event.value) + " is no time of day");
            }
            return true;
        case Tag::Random:
            event.value = TakeF32();
            // Written as a negated range, like the clock's test, because comparisons with NaN are
            // false and NaN is thus refused. 0 passes, 1 does not.
            if (!(event.value >= 0.0f && event.value < 1.0f)) {
                Damaged("a random draw of " + std::to_string(event.value) + " lies outside [0, 1)");
            }
            return true;
        case Tag::Keys: {
            const uint16_t changes = TakeU16();
            if (changes > keys.size()) {
                Damaged("a keyboard read changes more keys than there are");
            }
            // Only changes are stored, so the member `keys` carries the keyboard from one read to
            // the next. It starts all zero, as the writer's lastKeys does; the two must begin
            // alike.
            for (uint16_t change = 0; change < changes; ++change) {
                const uint8_t code = TakeU8();
                keys[code] = TakeU8();
            }
            event.keys = keys;
            return true;
        }
        case Tag::Mouse:
            event.mouse.x = static_cast<int32_t>(TakeU32());
            event.mouse.y = static_cast<int32_t>(TakeU32());
            event.mouse.z = static_cast<int32_t>(TakeU32());
            Take(event.mouse.buttons.data(), event.mouse.buttons.size());
            return true;
        case Tag::CallDone:
        case Tag::CallFailed: {
            const uint8_t call = TakeU8();
            // Calls are numbered from 1 to LAST_CALL; the check comes before the cast, so the
            // event never holds another number.
            if (call == 0 || call > LAST_CALL) {
                Damaged("a record names call " + std::to_string(call) + ", which this program does not know");
            }
            event.call = static_cast<Call>(call);
            if (event.tag == Tag::CallFailed) {
                event.error = TakeText("error text");
            }
            return true;
        }
        case Tag::Frame:
            event.frame = TakeU32();
            event.digest = TakeU32();
            // Counted before the comparison: frame number MAX_ROUND_FRAMES is still accepted, the
            // one after it is refused.
            if (++frames > MAX_ROUND_FRAMES) {
                throw ReplayFileError("longer than any round can be (more than " +
                                      std::to_string(MAX_ROUND_FRAMES) + " frames, 92 seconds at " +
                                      std::to_string(MAX_FRAME_RATE) + " frames a second)");
            }
            return true;
        case Tag::End: ReadEnd(); return false;
        // These two belong to the constructor's part of the file. Met again within the round, they
        // are refused like an unknown tag.
        case Tag::Header:
        case Tag::Start: break;
    }
    Damaged("a record has the unknown tag " + std::to_string(tag));
}

}  // namespace replay
