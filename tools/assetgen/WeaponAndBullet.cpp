// The gun (held and as the pickup) with its muzzle flash light, and the
// spent casing it ejects.
#include "Families.h"
#include "ObjectSet.h"
#include "Textures.h"

namespace assetgen {

enum WeaponSkin { SKIN_METAL, SKIN_GRIP };

// About 1.2 long with the barrel toward +x; the game centres it and turns it
// a quarter turn about y so the barrel points where the player looks.
static Mesh BuildWeapon() {
    Mesh mesh{"Weapon.lst", "Weapon.mat", {}};
    AddBox(mesh, SKIN_METAL, SKIN_METAL, {-0.30, -0.08, -0.07}, {0.25, 0.10, 0.07});    // receiver
    AddBox(mesh, SKIN_METAL, SKIN_METAL, {0.25, -0.01, -0.035}, {0.60, 0.06, 0.035});   // barrel
    AddBox(mesh, SKIN_METAL, SKIN_METAL, {0.25, -0.07, -0.05}, {0.45, -0.01, 0.05});    // handguard
    AddBox(mesh, SKIN_METAL, SKIN_METAL, {-0.05, 0.10, -0.015}, {0.05, 0.15, 0.015});   // sight
    AddBox(mesh, SKIN_METAL, SKIN_METAL, {0.02, -0.36, -0.04}, {0.13, -0.08, 0.04});    // magazine
    AddBox(mesh, SKIN_GRIP, SKIN_GRIP, {-0.24, -0.34, -0.045}, {-0.12, -0.08, 0.045});  // grip
    AddBox(mesh, SKIN_GRIP, SKIN_GRIP, {-0.60, -0.14, -0.05}, {-0.30, 0.06, 0.05});     // stock
    return mesh;
}

// Light 0 is the muzzle flash: warm, short range, moved to the gun when it fires.
static std::vector<PointLight> WeaponLights() {
    return {{{0.0, 0.0, 0.0}, {1.0, 0.8, 0.4}, 6.0, 1.0, 0.0, 0.0}};
}

static Mesh BuildBullet() {
    Mesh mesh{"Bullet.lst", "Bullet.mat", {}};
    AddBox(mesh, 0, 0, {-0.018, -0.018, -0.05}, {0.018, 0.018, 0.05});
    return mesh;
}

// Small meshes are seen in the shadows as often as in the light: they glow
// more than the walls.
static Material Glowing(const Color& ambient, double emissive) {
    return {ambient, ambient, {emissive, emissive, emissive}};
}

void WriteWeaponAndBullet(const OutputFolder& out) {
    WriteObject(out, "Weapon", BuildWeapon(), WeaponLights());
    WriteTextureList(out, "Weapon.lst", {{"Gunmetal.bmp", GunmetalTexture()}, {"Grip.bmp", GripTexture()}});
    WriteMaterials(out, "Weapon.mat", {Glowing({1.0, 1.0, 1.0}, 0.35), Glowing({1.0, 1.0, 1.0}, 0.3)});

    WriteObject(out, "Bullet", BuildBullet(), {});
    WriteTextureList(out, "Bullet.lst", {{"Brass.bmp", BrassTexture()}});
    WriteMaterials(out, "Bullet.mat", {Glowing({1.0, 1.0, 1.0}, 0.45)});
}

}  // namespace assetgen
