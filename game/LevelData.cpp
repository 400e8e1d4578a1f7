// Reading the level data files item by item.
#include "game/LevelData.h"

#include "files/ItemReader.h"
#include "scene/ObjectFiles.h"

namespace {

// Only pitch and yaw are stored; the roll stays 0.
void ReadTurn(ItemReader& reader, EulerAngles& angles) {
    angles.x = reader.ReadSingle();
    angles.y = reader.ReadSingle();
}

}  // namespace

void ReadStartPlacement(const Zi3v& engine, Player& player, Weapon& weapon, Bot& bot) {
    ItemReader reader(engine.ProgramPath("\\Data\\Startup.dat"));
    ReadPoint(reader, player.Position);
    ReadTurn(reader, player.View);
    ReadPoint(reader, weapon.PickupPos);
    ReadTurn(reader, weapon.PickupAngles);
    ReadPoint(reader, bot.Position);
    ReadTurn(reader, bot.Angles);
}

void ReadLevelBounds(const Zi3v& engine, Level& level) {
    ItemReader reader(engine.ProgramPath("\\Data\\Size.dat"));
    level.Bounds.minX = reader.ReadSingle();
    level.Bounds.maxX = reader.ReadSingle();
    level.Bounds.minZ = reader.ReadSingle();
    level.Bounds.maxZ = reader.ReadSingle();
}

// The list takes the new length at once; points past the end of a short
// file keep what they held. A negative count fails like any other.
void ReadObstacles(const Zi3v& engine, Level& level) {
    ItemReader reader(engine.ProgramPath("\\Data\\Collission.dat"));
    level.Obstacles.resize(static_cast<size_t>(ReadCount(reader)));
    for (Vector3& obstacle : level.Obstacles) {
        ReadPoint(reader, obstacle);
    }
}
