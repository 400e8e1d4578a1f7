// Loading every mesh of the level before a game. The landscape's lights and
// the blood decal pool are set up in the first game only; the flash light
// takes a new slot in every game.
#include "game/LevelLoading.h"

#include <memory>
#include <string>
#include <vector>

#include "game/MuzzleFlash.h"

namespace {

const char* const KEY_FRAME_FILES[] = {
    "\\Objects\\Bot Stand.obj",
    "\\Objects\\Bot StepRight.obj",
    "\\Objects\\Bot StepLeft.obj",
    "\\Objects\\Bot Died.obj",
};
constexpr int32_t BLOOD_POOL_VERTICES = 5400;

// Each key frame is a fresh mesh, held by the animation from now on.
bool LoadBotAnimation(Bot& bot, Zi3v& engine) {
    bool loaded = true;
    std::vector<std::shared_ptr<Zi3vObject>> keyFrames;
    for (const char* file : KEY_FRAME_FILES) {
        auto keyFrame = std::make_shared<Zi3vObject>(engine);
        loaded &= keyFrame->CreateFromFile(engine.ProgramPath(file), false);
        keyFrame->Central(true, false, true);
        keyFrames.push_back(keyFrame);
    }
    loaded &= bot.Animation.CreateFromObjects(static_cast<int16_t>(keyFrames.size()), keyFrames);
    return loaded;
}

void CreateBloodPool(Bot& bot, Zi3v& engine) {
    bot.Blood.Initsialize(BLOOD_POOL_VERTICES);
    bot.Blood.EffectFileLoad(engine.ProgramPath("\\Objects\\Blood.obj"));
    bot.Blood.TextureSet(engine.ProgramPath("\\Textures\\Blood.bmp"));
    bot.Blood.MaterialSet(engine.ProgramPath("\\Materials\\Global.mat"), 0);
}

// Every load is tried; the results are judged together afterwards. Steps
// that fail with an error instead end the loading at once.
bool LoadMeshes(Game& game, bool firstGame) {
    Zi3v& engine = game.Engine;
    const std::string weaponFile = engine.ProgramPath("\\Objects\\Weapon.obj");
    bool loaded = true;
    loaded &= game.level.Landscape.CreateFromFile(engine.ProgramPath("\\Objects\\Landscape.obj"), firstGame);
    loaded &= game.weapon.PickupMesh.CreateFromFile(weaponFile, false);
    loaded &= game.weapon.HeldMesh.CreateFromFile(weaponFile, false);
    game.weapon.FlashLight = engine.Renderer().AddLight(HeldWeaponLight(game.weapon));
    for (Zi3vObject& bullet : game.weapon.BulletMeshes) {
        loaded &= bullet.CreateFromFile(engine.ProgramPath("\\Objects\\Bullet.obj"), false);
    }
    loaded &= LoadBotAnimation(game.bot, engine);
    if (firstGame) {
        CreateBloodPool(game.bot, engine);
    }
    return loaded;
}

}  // namespace

void LoadLevelObjects(Game& game, bool FirstGame) {
    bool loaded = false;
    platform::ClearFailureCause();
    if (!SkipOnFailure([&] { loaded = LoadMeshes(game, FirstGame); })) {
        game.Engine.FatalError("There was an error while loading the 3d-coordinates.");
    }
    if (!loaded) {
        game.Engine.FatalError("There was an error while loading the 3d-objects.");
    }
}
