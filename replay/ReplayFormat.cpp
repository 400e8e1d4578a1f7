/*
 * Gives platform calls their names for reports and computes the two digests a replay is checked
 * with. EndStateDigest runs a CRC-32 over the fields of an end state; ContentDigest folds a
 * content file's bytes into 64 bits. Each function works from its arguments alone, so they can be
 * called in any order. The digests are stored in replay files, so their results must stay the same
 * for files already recorded.
 */
#include "replay/ReplayFormat.h"

#include <cstring>

#include <zlib.h>

namespace replay {

// Returns a string literal, which stays valid for the whole run and is not to be freed. The text
// can differ from the enumerator: EffectPlay gives SoundEffect.PlayLooping.
const char* CallName(Call call) {
    switch (call) {
        case Call::ClockRead: return "SecondsSinceMidnight";
        case Call::RandomDraw: return "Random.Next";
        case Call::RandomSeed: return "Random.Seed";
        case Call::KeyboardRead: return "Keyboard.Read";
        case Call::MouseRead: return "Mouse.Read";
        case Call::MouseCapture: return "Mouse.Capture";
        case Call::MouseRelease: return "Mouse.Release";
        case Call::ProcessEvents: return "ProcessEvents";
        case Call::ShowRenderWindow: return "ShowRenderWindow";
        case Call::MessageBox: return "MessageBox";
        case Call::ShowCursor: return "ShowCursor";
        case Call::ChooseScreen: return "ChooseScreenAt";
        case Call::SurfaceBackBuffer: return "Surface.BackBuffer";
        case Call::SurfaceAttachDepth: return "Surface.AttachDepthBuffer";
        case Call::SurfaceSetFont: return "Surface.SetFont";
        case Call::SurfaceSetTextColor: return "Surface.SetTextColor";
        case Call::SurfaceDrawText: return "Surface.DrawText";
        case Call::SurfaceDrawLine: return "Surface.DrawLine";
        case Call::SurfaceCopyFrom: return "Surface.CopyFrom";
        case Call::SurfaceFlip: return "Surface.Flip";
        case Call::RendererSetViewport: return "Renderer.SetViewport";
        case Call::RendererSetFiltering: return "Renderer.SetLinearFiltering";
        case Call::RendererSetAmbient: return "Renderer.SetAmbientLight";
        case Call::RendererSetCullMode: return "Renderer.SetCullMode";
        case Call::RendererSetTransform: return "Renderer.SetTransform";
        case Call::RendererSetLight: return "Renderer.SetLight";
        case Call::RendererGetLight: return "Renderer.GetLight";
        case Call::RendererEnableLight: return "Renderer.EnableLight";
        case Call::RendererIsLightEnabled: return "Renderer.IsLightEnabled";
        case Call::RendererPinLight: return "Renderer.PinLight";
        case Call::RendererIsLightPinned: return "Renderer.IsLightPinned";
        case Call::RendererSetMaterial: return "Renderer.SetMaterial";
        case Call::RendererSetTexture: return "Renderer.SetTexture";
        case Call::RendererCheckTextures: return "Renderer.CheckTextureSupport";
        case Call::RendererBeginScene: return "Renderer.BeginScene";
        case Call::RendererClear: return "Renderer.Clear";
        case Call::RendererDrawTriangles: return "Renderer.DrawTriangles";
        case Call::RendererEndScene: return "Renderer.EndScene";
        case Call::ScreenListModes: return "Screen.ListModes";
        case Call::ScreenListRenderers: return "Screen.ListRenderers";
        case Call::ScreenEnterFullScreen: return "Screen.EnterFullScreen";
        case Call::ScreenLeaveFullScreen: return "Screen.LeaveFullScreen";
        case Call::ScreenCreateFlipChain: return "Screen.CreateFlipChain";
        case Call::ScreenListDepthFormats: return "Screen.ListDepthFormats";
        case Call::ScreenLoadBitmap: return "Screen.LoadBitmap";
        case Call::ScreenCreateRenderer: return "Screen.CreateRenderer";
        case Call::InputCountKeyboards: return "Input.CountKeyboards";
        case Call::InputCountMice: return "Input.CountMice";
        case Call::InputOpenKeyboard: return "Input.OpenKeyboard";
        case Call::InputOpenMouse: return "Input.OpenMouse";
        case Call::SoundLoadEffect: return "Sound.LoadEffect";
        case Call::EffectPlay: return "SoundEffect.PlayLooping";
        case Call::EffectStop: return "SoundEffect.Stop";
        case Call::EffectRewind: return "SoundEffect.Rewind";
        case Call::OpenScreen: return "OpenScreen";
        case Call::OpenInput: return "OpenInput";
        case Call::OpenSound: return "OpenSound";
    }
    // Reached by a value that is no enumerator, such as 0 or 58 cast to Call. As the switch has no
    // default, a compiler can warn when a new Call is given no name.
    return "an unknown call";
}

// Adds the fields one by one, not the struct as a whole, because padding bytes have no fixed
// value: ending takes one byte and finalScore is aligned to two, which leaves a gap.
uint32_t EndStateDigest(const EndState& end) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // Carries on from the CRC so far, so the result is that of the fields laid end to end, 51
    // bytes in all.
    const auto add = [&crc](const void* bytes, size_t size) {
        crc = crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    };
    // The order and width of the fields decide the digest: swapping or widening one breaks the
    // match with files already written. Floats count by their bits, so 0.0 and -0.0 differ here
    // though they compare equal.
    add(&end.ending, sizeof end.ending);
    add(&end.finalScore, sizeof end.finalScore);
    add(&end.score, sizeof end.score);
    add(end.playerPosition.data(), sizeof end.playerPosition);
    add(end.viewAngles.data(), sizeof end.viewAngles);
    add(&end.botState, sizeof end.botState);
    add(end.botPosition.data(), sizeof end.botPosition);
    add(&end.frames, sizeof end.frames);
    return static_cast<uint32_t>(crc);
}

// Passing an earlier result as `digest` continues it, so "a" and then "b" gives the same as "ab"
// at once. With size 0 the starting value comes back unchanged.
uint64_t ContentDigest(const void* bytes, size_t size, uint64_t digest) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t index = 0; index < size; ++index) {
        // FNV-1a needs the xor before the multiplication; the unsigned product wraps modulo 2^64.
        digest ^= data[index];
        digest *= 1099511628211ull;
    }
    return digest;
}

}  // namespace replay
