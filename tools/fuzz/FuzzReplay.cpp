// Reads fuzzed bytes as a replay file, record by record to the end, the way
// --verify checks a file before replaying it. A file that is not a round
// must fail with ReplayFileError; anything else (a crash, a sanitizer
// report, a hang, an allocation beyond libFuzzer's limit) is a finding. A
// file that reads to its end is written again and must read back the same.
//
// The same bytes are then taken as the records of a round (the start state,
// the events, the end) behind a header that names the shipped content, and
// framed into chunks as the writer frames them, so that no checksum stands
// in the way: that file is played back as --verify plays it, on the
// headless platform, which restores the start state and replays the
// records whatever they hold. A refusal, a divergence or a platform error
// is an answer; undefined behaviour or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <filesystem>

#include <zlib.h>

#include "FuzzInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "replay/ContentFiles.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "start/StartScreen.h"

namespace {

class StringSink : public replay::ByteSink {
public:
    void Write(std::string_view bytes) override { out.append(bytes); }
    std::string out;
};

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "replay inconsistency: %s\n", what);
        std::abort();
    }
}

// Every record of a file that reads whole, in order, as text.
std::string Transcript(const std::string& bytes, StringSink* rewrite) {
    std::istringstream in(bytes);
    replay::ReplayReader reader(in);
    std::unique_ptr<replay::ReplayWriter> writer;
    if (rewrite != nullptr) {
        writer = std::make_unique<replay::ReplayWriter>(*rewrite);
        writer->Header(reader.Header());
        writer->Start(reader.StartState());
    }
    std::string text =
        reader.Header().gameVersion + "|" + reader.Header().playerName + "|" + reader.StartState();
    replay::Event event;
    while (reader.Next(event)) {
        text += std::to_string(static_cast<int>(event.tag)) + ":" +
                std::to_string(static_cast<int>(event.call)) + ":" + std::to_string(event.value) + ":" +
                std::to_string(event.frame) + ":" + std::to_string(event.digest) + ":" + event.error + ";";
        if (!writer) {
            continue;
        }
        switch (event.tag) {
            case replay::Tag::Clock: writer->Clock(event.value); break;
            case replay::Tag::Random: writer->Random(event.value); break;
            case replay::Tag::Keys: writer->Keys(event.keys); break;
            case replay::Tag::Mouse: writer->Mouse(event.mouse); break;
            case replay::Tag::CallDone: writer->CallDone(event.call); break;
            case replay::Tag::CallFailed: writer->CallFailed(event.call, event.error); break;
            case replay::Tag::Frame: writer->Frame(event.frame, event.digest); break;
            default: Require(false, "the reader handed out a record it should have refused");
        }
    }
    if (writer) {
        writer->End(reader.End());
    }
    return text + std::to_string(reader.End().frames);
}

void PutU16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutU32(std::string& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

void PutText(std::string& out, const std::string& text) {
    PutU16(out, static_cast<uint16_t>(text.size()));
    out += text;
}

// The shipped content with the start placement of a committed round, once
// for the run, and the header record naming it.
struct ShippedContent {
    ShippedContent() {
        std::filesystem::copy(TARVEX_ASSETS_DIR, scratch.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(TARVEX_RECORDED_ROUNDS_DIR "/standing_frag/Startup.dat",
                                   scratch.Path() / "Data" / "Startup.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        header += static_cast<char>(replay::Tag::Header);
        PutText(header, "fuzz");
        const std::vector<replay::ContentFile> content = replay::DigestContent(scratch.Path().string());
        PutU32(header, static_cast<uint32_t>(content.size()));
        for (const replay::ContentFile& file : content) {
            PutText(header, file.name);
            PutU32(header, static_cast<uint32_t>(file.digest));
            PutU32(header, static_cast<uint32_t>(file.digest >> 32));
        }
        PutText(header, "Fuzz");
        PutU16(header, 1024);
        PutU16(header, 768);
        PutU32(header, 0);
        PutU32(header, 0);
    }
    FuzzScratch scratch;
    std::string header;
};

// A replay file of the records, in chunks of at most the writer's size.
std::string Framed(const std::string& records) {
    std::string file(replay::FILE_MAGIC.begin(), replay::FILE_MAGIC.end());
    PutU16(file, replay::FORMAT_VERSION);
    uint32_t number = 0;
    for (size_t at = 0; at < records.size(); at += replay::CHUNK_RAW_BYTES, ++number) {
        const std::string raw = records.substr(at, replay::CHUNK_RAW_BYTES);
        std::string packed(compressBound(raw.size()), '\0');
        uLongf size = packed.size();
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 raw.size());
        PutU32(file, number);
        PutU32(file, static_cast<uint32_t>(raw.size()));
        PutU32(file, static_cast<uint32_t>(size));
        PutU32(file, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                 reinterpret_cast<const Bytef*>(raw.data()), raw.size())));
        file += at + replay::CHUNK_RAW_BYTES >= records.size() ? '\1' : '\0';
        file.append(packed.data(), size);
    }
    return file;
}

void PlayBackAsRecords(const std::string& records) {
    static const ShippedContent shipped;
    const std::string directory = shipped.scratch.Path().string();
    const std::string path = shipped.scratch.Write("fuzzed.tvxreplay", Framed(shipped.header + records));
    try {
        replay::PlayBack(
            path, directory,
            [&directory](const replay::ReplayHeader& header) {
                return CreateHeadlessPlatform(directory, header.width, header.height);
            },
            replay::RoundReplayer::Mode::Verify, HUD_FONT);
    } catch (const replay::ReplayFileError&) {
    } catch (const TarvexError&) {
    } catch (const ProgramEnded&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    StringSink rewritten;
    std::string first;
    PlayBackAsRecords(bytes);
    try {
        first = Transcript(bytes, &rewritten);
    } catch (const replay::ReplayFileError&) {
        return 0;
    }
    try {
        Require(Transcript(rewritten.out, nullptr) == first, "a file written again reads differently");
    } catch (const replay::ReplayFileError&) {
        Require(false, "a file written again cannot be read");
    }
    return 0;
}
