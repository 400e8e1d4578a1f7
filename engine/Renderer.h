#pragma once
// The renderer as the engine drives it: made for the screen's back buffer,
// it clears the whole screen, holds the camera, draws meshes and decal
// pools (engine/Drawing.h), loads their textures and hands out its
// numbered light slots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Types.h"
#include "engine/platform/Platform.h"

class EngineScreen;

// A light slot as AddLight hands it out: the slot's number. Removing a
// light closes up the slots above it, so a handle given out above the
// removed one names the slot below from then on; its holder is not told.
using LightHandle = int16_t;

// Every operation before Open, and every refused call, throws.
class EngineRenderer {
public:
    explicit EngineRenderer(EngineScreen& screen) : screen(screen) {}
    EngineRenderer(const EngineRenderer&) = delete;
    EngineRenderer& operator=(const EngineRenderer&) = delete;

    // Makes the screen's renderer, its viewport and clear rectangle the
    // whole screen, with linear texture filtering and a dim grey ambient
    // light.
    void Open();
    void Close();

    // The projection between those planes with the field of view chosen
    // for the screen's size (engine/FieldOfView.h); a quarter turn on both
    // axes unless the player chose an angle.
    void SetProjection(float nearPlane, float farPlane);
    // The player's horizontal degrees for a 4:3 picture, none for the fixed
    // view; kept, and once a projection is set, set again with its planes.
    // The picture alone changes, so it is chosen outside rounds only.
    void SetFieldOfView(std::optional<float> degreesFor4By3);
    // The view from eye towards target, y up.
    void SetCamera(const Vector3& eye, const Vector3& target);

    void BeginScene();
    // Clears the whole screen; flags are platform::CLEAR_TARGET and
    // platform::CLEAR_DEPTH.
    void Clear(uint32_t flags, uint32_t color, float depth);
    void EndScene();
    void RenderObject(const DrawableMesh& object);
    void RenderEffectObject(const DrawableDecals& effect);
    // Refused when the renderer can take no texture at all.
    void CheckTextureSupport();
    // A bitmap loaded to draw with.
    std::shared_ptr<platform::Surface> LoadTexture(const std::string& path);

    // The next free slot, set and switched on. Slots are never cleared
    // between games.
    LightHandle AddLight(const LightRecord& light);
    // The same for one of the level's own lights: pinned, it shades however
    // many other slots are enabled.
    LightHandle AddPinnedLight(const LightRecord& light);
    // Every slot above it moves down one with its light, switch and pin;
    // the last one is switched off, unpinned and freed.
    void RemoveLight(LightHandle light);
    void UpdateLight(LightHandle light, const LightRecord& record);
    void EnableLight(LightHandle light, bool on);
    // Slots 0 to LightsInUse() - 1 are handed out.
    int16_t LightsInUse() const { return nextLight; }

    const platform::Rect& ClearRect() const { return clearRect; }

private:
    platform::Renderer& Backend() const;

    EngineScreen& screen;
    std::shared_ptr<platform::Renderer> renderer;
    platform::Rect clearRect;
    int16_t nextLight = 0;
    std::optional<float> fieldOfView;
    // The planes of the last projection set; none before the first.
    std::optional<std::pair<float, float>> planes;
    // Reused for every draw so that drawing a frame allocates nothing.
    std::vector<Vertex> worldVertices;
};
