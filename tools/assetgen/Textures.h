#pragma once
// The generated bitmaps the meshes are painted with. Repeating textures
// (floor, wall, ceiling, pillar) tile seamlessly; the others cover one face
// or one mesh.
#include "Image.h"

namespace assetgen {

// Level surfaces, 128 x 128 unless noted.
Image FloorTexture();    // stone tiles, one unit each at 32 pixels per unit
Image WallTexture();     // bricks, one by half a unit
Image CeilingTexture();  // concrete panels with rivets
Image CrateTexture();    // 64 x 64 wooden crate side
Image PillarTexture();   // 64 x 64 ribbed metal
Image LampTexture();     // 64 x 64 glowing lamp panel

// Small meshes, 64 x 64.
Image GunmetalTexture();
Image GripTexture();
Image BrassTexture();
Image BotSuitTexture();
Image BotVisorTexture();
Image BloodTexture();

}  // namespace assetgen
