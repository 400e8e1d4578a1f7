// Reads fuzzed bytes as a replay file, record by record to the end, the way
// --verify checks a file before replaying it. A file that is not a round
// must fail with ReplayFileError; anything else (a crash, a sanitizer
// report, a hang, an allocation beyond libFuzzer's limit) is a finding. A
// file that reads to its end is written again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    StringSink rewritten;
    std::string first;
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
