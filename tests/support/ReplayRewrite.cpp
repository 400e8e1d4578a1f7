/*
 * Streams a replay from a reader to a writer without holding it whole. The header and the start
 * state go first, then the events one at a time, each passed through changeEvent before it is
 * written, and the end record last.
 */
#include "support/ReplayRewrite.h"

#include <fstream>
#include <stdexcept>

#include "files/DurableFile.h"
#include "replay/ReplayWriter.h"

namespace {

// Keeps only a reference, so the file must outlive the sink.
class FileSink : public replay::ByteSink {
public:
    explicit FileSink(StreamedFile& file) : file(file) {}
    void Write(std::string_view bytes) override { file.Append(bytes); }

private:
    StreamedFile& file;
};

// Writes only the fields that belong to the event's tag; a change to another field is lost. An
// unknown tag throws, so no record is dropped silently.
void WriteEvent(replay::ReplayWriter& writer, const replay::Event& event) {
    using replay::Tag;
    switch (event.tag) {
        case Tag::Clock: writer.Clock(event.value); return;
        case Tag::Random: writer.Random(event.value); return;
        case Tag::Keys: writer.Keys(event.keys); return;
        case Tag::Mouse: writer.Mouse(event.mouse); return;
        case Tag::CallDone: writer.CallDone(event.call); return;
        case Tag::CallFailed: writer.CallFailed(event.call, event.error); return;
        case Tag::Frame: writer.Frame(event.frame, event.digest); return;
        default: throw std::runtime_error("a record the rewriter does not know");
    }
}

}  // namespace

void RewriteReplay(const std::string& from, const std::string& to,
                   const std::function<void(replay::ReplayHeader&)>& changeHeader,
                   const std::function<void(replay::Event&, uint32_t frame)>& changeEvent) {
    std::ifstream in(from, std::ios::binary);
    replay::ReplayReader reader(in);
    StreamedFile out(to);
    FileSink sink(out);
    replay::ReplayWriter writer(sink);
    replay::ReplayHeader header = reader.Header();
    changeHeader(header);
    writer.Header(header);
    writer.Start(reader.StartState());
    replay::Event event;
    // Records before the first Frame record belong to frame 1. After the record of frame 7 the
    // count is 8, while that record itself was still passed with 7. If changeEvent alters
    // event.frame, the count follows the altered number.
    uint32_t frame = 1;
    while (reader.Next(event)) {
        changeEvent(event, frame);
        WriteEvent(writer, event);
        if (event.tag == replay::Tag::Frame) {
            frame = event.frame + 1;
        }
    }
    writer.End(reader.End());
    // Comes last, so an exception on the way leaves the copy uncommitted.
    out.Commit();
}
