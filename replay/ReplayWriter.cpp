/*
 * Encodes a round's records into a buffer of raw bytes, which EmitChunk() compresses, frames and
 * hands to the sink whenever it is full, flushed or ended. Callers must give Header() first, then
 * Start(), then the round's records, and End() once at the close; nothing here checks that order,
 * but the reader refuses a file that breaks it. Each record is a tag byte followed by fixed
 * little-endian fields or length-prefixed text, and the reader takes them in the same order.
 */
#include "replay/ReplayWriter.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace replay {

namespace {

// Chunk fields before the packed bytes: number, raw size, packed size,
// CRC-32, last flag.
constexpr size_t CHUNK_HEAD_BYTES = 17;

// Low byte first, the inverse of the reader's LoadU32(): 513 is stored as 01 02 00 00.
void StoreU32(uint8_t* at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
    }
}

}  // namespace

ReplayWriter::ReplayWriter(ByteSink& sink)
    : sink(sink),
      stream(std::make_unique<z_stream_s>()),
      raw(CHUNK_RAW_BYTES),
      packed(CHUNK_HEAD_BYTES + compressBound(CHUNK_RAW_BYTES)) {
    // zlib's own state is made once here; each chunk only resets it.
    if (deflateInit(stream.get(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw platform::PlatformError("cannot start zlib's compression for the replay");
    }
    uint8_t prefix[FILE_MAGIC.size() + 2];
    std::memcpy(prefix, FILE_MAGIC.data(), FILE_MAGIC.size());
    prefix[FILE_MAGIC.size()] = static_cast<uint8_t>(FORMAT_VERSION & 0xFF);
    prefix[FILE_MAGIC.size() + 1] = static_cast<uint8_t>(FORMAT_VERSION >> 8);
    // These bytes stand before the first chunk, uncompressed, so the version can be read before
    // anything that depends on it.
    sink.Write(std::string_view(reinterpret_cast<const char*>(prefix), sizeof prefix));
    written += sizeof prefix;
}

// Frees zlib's state only. Records still in `raw` are not written, so End() or Flush() must come
// first.
ReplayWriter::~ReplayWriter() { deflateEnd(stream.get()); }

// A full buffer is emitted only when another byte arrives, so a record may straddle two chunks,
// and the chunk End() closes is never empty.
void ReplayWriter::Put(const void* bytes, size_t size) {
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        if (rawUsed == raw.size()) {
            EmitChunk(false);
        }
        const size_t step = std::min(size, raw.size() - rawUsed);
        std::memcpy(raw.data() + rawUsed, from, step);
        rawUsed += step;
        from += step;
        size -= step;
    }
}

void ReplayWriter::PutU8(uint8_t value) { Put(&value, 1); }

void ReplayWriter::PutU16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Put(bytes, 2);
}

void ReplayWriter::PutU32(uint32_t value) {
    uint8_t bytes[4];
    StoreU32(bytes, value);
    Put(bytes, 4);
}

void ReplayWriter::PutF32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(bits);
}

// Longer text is cut to the cap, because the reader refuses a file with a longer one. The cut
// counts bytes and may fall inside a multi-byte character.
void ReplayWriter::PutText(std::string_view text) {
    const size_t size = std::min<size_t>(text.size(), MAX_TEXT_BYTES);
    PutU16(static_cast<uint16_t>(size));
    Put(text.data(), size);
}

// The field order is the one ReadHeader() expects.
void ReplayWriter::Header(const ReplayHeader& header) {
    PutU8(static_cast<uint8_t>(Tag::Header));
    PutText(header.gameVersion);
    PutU32(static_cast<uint32_t>(header.content.size()));
    for (const ContentFile& file : header.content) {
        PutText(file.name);
        PutU32(static_cast<uint32_t>(file.digest));
        PutU32(static_cast<uint32_t>(file.digest >> 32));
    }
    PutText(header.playerName);
    PutU16(static_cast<uint16_t>(header.width));
    PutU16(static_cast<uint16_t>(header.height));
    PutU32(static_cast<uint32_t>(header.recordedAt));
    // Made unsigned before the shift, so a negative time is split by its bits; the reader joins
    // the halves to the same value.
    PutU32(static_cast<uint32_t>(static_cast<uint64_t>(header.recordedAt) >> 32));
    PutText(header.roundToken.substr(0, MAX_TOKEN_BYTES));
}

void ReplayWriter::Start(std::string_view state) {
    PutU8(static_cast<uint8_t>(Tag::Start));
    PutU32(static_cast<uint32_t>(state.size()));
    Put(state.data(), state.size());
}

void ReplayWriter::Clock(float seconds) {
    PutU8(static_cast<uint8_t>(Tag::Clock));
    PutF32(seconds);
}

void ReplayWriter::Random(float draw) {
    PutU8(static_cast<uint8_t>(Tag::Random));
    PutF32(draw);
}

// The count stands before the changes, so the keys are gone through twice. One changed key takes 1
// + 2 + 2 = 5 bytes; with none changed the record is still written, in 3, so that each read has
// its record.
void ReplayWriter::Keys(const platform::KeyboardState& keys) {
    uint16_t changed = 0;
    for (size_t code = 0; code < keys.size(); ++code) {
        changed += keys[code] != lastKeys[code] ? 1 : 0;
    }
    PutU8(static_cast<uint8_t>(Tag::Keys));
    PutU16(changed);
    for (size_t code = 0; code < keys.size(); ++code) {
        if (keys[code] != lastKeys[code]) {
            PutU8(static_cast<uint8_t>(code));
            PutU8(keys[code]);
        }
    }
    // Only after both passes, which compare with the previous read. The reader keeps the same
    // running state.
    lastKeys = keys;
}

void ReplayWriter::Mouse(const platform::MouseState& mouse) {
    PutU8(static_cast<uint8_t>(Tag::Mouse));
    PutI32(mouse.x);
    PutI32(mouse.y);
    PutI32(mouse.z);
    Put(mouse.buttons.data(), mouse.buttons.size());
}

void ReplayWriter::CallDone(Call call) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(Tag::CallDone), static_cast<uint8_t>(call)};
    Put(bytes, 2);
}

void ReplayWriter::CallFailed(Call call, std::string_view error) {
    PutU8(static_cast<uint8_t>(Tag::CallFailed));
    PutU8(static_cast<uint8_t>(call));
    PutText(error);
}

void ReplayWriter::Frame(uint32_t number, uint32_t digest) {
    PutU8(static_cast<uint8_t>(Tag::Frame));
    PutU32(number);
    PutU32(digest);
}

// The last record: its digest is taken from the struct, and the reader recomputes it from the
// fields it decoded.
void ReplayWriter::End(const EndState& end) {
    PutU8(static_cast<uint8_t>(Tag::End));
    PutU8(static_cast<uint8_t>(end.ending));
    PutU16(static_cast<uint16_t>(end.finalScore));
    PutF32(end.score);
    for (float value : end.playerPosition) {
        PutF32(value);
    }
    for (float value : end.viewAngles) {
        PutF32(value);
    }
    PutI32(end.botState);
    for (float value : end.botPosition) {
        PutF32(value);
    }
    PutU32(end.frames);
    PutU32(EndStateDigest(end));
    // Sets the last flag, after which the reader accepts no further byte.
    EmitChunk(true);
    ended = true;
}

void ReplayWriter::Flush() {
    // An empty chunk would be refused by the reader, and so would one after the last; both cases
    // do nothing.
    if (rawUsed > 0 && !ended) {
        EmitChunk(false);
    }
}

void ReplayWriter::EmitChunk(bool last) {
    // Each chunk is a complete zlib stream of its own, so the reader can unpack it without the
    // ones before.
    deflateReset(stream.get());
    stream->next_in = raw.data();
    stream->avail_in = static_cast<uInt>(rawUsed);
    stream->next_out = packed.data() + CHUNK_HEAD_BYTES;
    stream->avail_out = static_cast<uInt>(packed.size() - CHUNK_HEAD_BYTES);
    // One call is enough, because `packed` was sized by compressBound() for a full chunk; any
    // other result is an error.
    if (deflate(stream.get(), Z_FINISH) != Z_STREAM_END) {
        throw platform::PlatformError("zlib could not compress a chunk of the replay");
    }
    // The room given to deflate less the room it left over.
    const size_t packedSize = packed.size() - CHUNK_HEAD_BYTES - stream->avail_out;
    // The head is filled in after compression, since only then is the packed size known.
    StoreU32(packed.data(), chunkNumber++);
    StoreU32(packed.data() + 4, static_cast<uint32_t>(rawUsed));
    StoreU32(packed.data() + 8, static_cast<uint32_t>(packedSize));
    StoreU32(packed.data() + 12,
             static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), raw.data(), static_cast<uInt>(rawUsed))));
    packed[16] = last ? 1 : 0;
    // Cleared only after the head and checksum, which still need the count.
    rawUsed = 0;
    const size_t total = CHUNK_HEAD_BYTES + packedSize;
    sink.Write(std::string_view(reinterpret_cast<const char*>(packed.data()), total));
    written += total;
}

}  // namespace replay
