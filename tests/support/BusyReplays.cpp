/*
 * Builds a replay in memory by driving a ReplayWriter from header to end. The noise starts from a
 * fixed number, so equal arguments give equal input to the writer.
 */
#include "support/BusyReplays.h"

#include "replay/ReplayWriter.h"

namespace {

class StringSink : public replay::ByteSink {
public:
    void Write(std::string_view bytes) override { out.append(bytes); }
    std::string out;
};

}  // namespace

std::string BusyReplay(uint32_t frames, int mouseReads, uint64_t heldKeyPasses) {
    StringSink sink;
    replay::ReplayWriter writer(sink);
    replay::ReplayHeader header;
    header.gameVersion = "busy";
    header.playerName = "Busy";
    header.width = 640;
    header.height = 480;
    writer.Header(header);
    writer.Start("start");
    uint32_t noise = 12345;
    // A linear congruential generator that wraps at 32 bits. The shift drops the low bits, whose
    // patterns repeat soonest, and leaves 0 to 16777215, so next() % 3 is never negative.
    const auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<int32_t>(noise >> 8);
    };
    for (uint32_t frame = 1; frame <= frames; ++frame) {
        // Stays below 80000: frame 79999 gives 79999, frame 80000 starts again at 0.
        writer.Clock(static_cast<float>(frame % 80000));
        for (int read = 0; read < mouseReads; ++read) {
            writer.Mouse(platform::MouseState{next(), next(), next() % 3, {0, 0, 0, 0}});
        }
        writer.Frame(frame, static_cast<uint32_t>(next()));
    }
    const platform::KeyboardState escapeDown = [] {
        platform::KeyboardState keys = {};
        keys[platform::KEY_ESCAPE] = 0x80;
        return keys;
    }();
    for (uint64_t pass = 0; pass < heldKeyPasses; ++pass) {
        writer.CallDone(replay::Call::ProcessEvents);
        writer.Keys(escapeDown);
    }
    writer.End(replay::EndState{});
    return sink.out;
}
