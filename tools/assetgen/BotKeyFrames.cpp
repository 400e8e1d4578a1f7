// The bot's four key frames: standing, right foot forward, left foot
// forward, and lying dead. The game blends between them vertex by vertex,
// so all four are built from one list of body parts in one order and
// differ only in where the corners end up.
#include <algorithm>
#include <numbers>

#include "Families.h"
#include "ObjectSet.h"
#include "Textures.h"

namespace assetgen {

enum BotSkin { SKIN_SUIT, SKIN_VISOR };
enum Limb { LIMB_NONE, LIMB_RIGHT_LEG, LIMB_LEFT_LEG, LIMB_RIGHT_ARM, LIMB_LEFT_ARM };

// The bot faces -z (the way it walks at yaw 0), so its right side is -x.
struct BodyPart {
    Vec3 Min;
    Vec3 Max;
    Limb SwingsWith = LIMB_NONE;
    BotSkin Skin = SKIN_SUIT;
};

// Swing angles in radians about x at hip or shoulder; positive swings forward.
struct Pose {
    double RightLeg = 0.0;
    double LeftLeg = 0.0;
    double RightArm = 0.0;
    double LeftArm = 0.0;
    bool Lying = false;
};

static const Vec3 HIP{0.0, 1.2, 0.0};
static const Vec3 SHOULDER{0.0, 2.3, 0.0};

// About 3 tall with the feet at 0: a shot at eye height (2.8) meets the head.
static const BodyPart BODY[] = {
    {{-0.36, 0.0, -0.15}, {-0.06, 1.2, 0.15}, LIMB_RIGHT_LEG},
    {{-0.36, 0.0, -0.34}, {-0.06, 0.14, 0.15}, LIMB_RIGHT_LEG},
    {{0.06, 0.0, -0.15}, {0.36, 1.2, 0.15}, LIMB_LEFT_LEG},
    {{0.06, 0.0, -0.34}, {0.36, 0.14, 0.15}, LIMB_LEFT_LEG},
    {{-0.40, 1.10, -0.20}, {0.40, 1.45, 0.20}},
    {{-0.46, 1.45, -0.26}, {0.46, 2.40, 0.24}},
    {{-0.72, 1.30, -0.12}, {-0.48, 2.38, 0.12}, LIMB_RIGHT_ARM},
    {{0.48, 1.30, -0.12}, {0.72, 2.38, 0.12}, LIMB_LEFT_ARM},
    {{-0.26, 2.46, -0.26}, {0.26, 3.0, 0.26}},
    {{-0.20, 2.64, -0.30}, {0.20, 2.80, -0.26}, LIMB_NONE, SKIN_VISOR},
};

static Vec3 SwingCorner(const Vec3& corner, Limb limb, const Pose& pose) {
    switch (limb) {
        case LIMB_RIGHT_LEG: return RotateAboutX(corner, HIP, pose.RightLeg);
        case LIMB_LEFT_LEG: return RotateAboutX(corner, HIP, pose.LeftLeg);
        case LIMB_RIGHT_ARM: return RotateAboutX(corner, SHOULDER, pose.RightArm);
        case LIMB_LEFT_ARM: return RotateAboutX(corner, SHOULDER, pose.LeftArm);
        case LIMB_NONE: break;
    }
    return corner;
}

static Mesh BuildBot(const Pose& pose) {
    Mesh mesh{"Bot.lst", "Bot.mat", {}};
    for (const BodyPart& part : BODY) {
        const size_t first = mesh.Faces.size();
        AddBox(mesh, part.Skin, part.Skin, part.Min, part.Max);
        for (size_t f = first; f < mesh.Faces.size(); f++) {
            for (Corner& corner : mesh.Faces[f].Corners) {
                corner.Position = SwingCorner(corner.Position, part.SwingsWith, pose);
                if (pose.Lying) {
                    // Falls on its back: the head swings to +z, away from where it faced.
                    corner.Position = RotateAboutX(corner.Position, {}, std::numbers::pi / 2.0);
                }
            }
        }
    }
    // Swung legs lift the feet: put the lowest point back on the floor.
    double lowest = mesh.Faces.front().Corners.front().Position.Y;
    for (const Face& face : mesh.Faces) {
        for (const Corner& corner : face.Corners) {
            lowest = std::min(lowest, corner.Position.Y);
        }
    }
    for (Face& face : mesh.Faces) {
        for (Corner& corner : face.Corners) {
            corner.Position.Y -= lowest;
        }
    }
    return mesh;
}

void WriteBotKeyFrames(const OutputFolder& out) {
    WriteObject(out, "Bot Stand", BuildBot({}), {});
    WriteObject(out, "Bot StepRight", BuildBot({0.45, -0.35, -0.4, 0.4, false}), {});
    WriteObject(out, "Bot StepLeft", BuildBot({-0.35, 0.45, 0.4, -0.4, false}), {});
    WriteObject(out, "Bot Died", BuildBot({0.1, -0.1, 0.35, 0.2, true}), {});
    WriteTextureList(out, "Bot.lst",
                     {{"BotSuit.bmp", BotSuitTexture()}, {"BotVisor.bmp", BotVisorTexture()}});
    // Bright orange that glows even in the dark corners, so the bot stands
    // out against the brick walls wherever it walks.
    const Color white{1.0, 1.0, 1.0};
    WriteMaterials(out, "Bot.mat", {{white, white, {0.5, 0.45, 0.4}}, {white, white, {0.9, 0.9, 0.9}}});
}

}  // namespace assetgen
