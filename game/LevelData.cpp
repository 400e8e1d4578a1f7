// Reading the level data files item by item.
#include "game/LevelData.h"

#include "files/ItemReader.h"

namespace {

void ReadPoint(ItemReader& reader, Vector3& point) {
    point.x = reader.ReadSingle();
    point.y = reader.ReadSingle();
    point.z = reader.ReadSingle();
}

// Only pitch and yaw are stored; the roll stays 0.
void ReadTurn(ItemReader& reader, EulerAngles& angles) {
    angles.x = reader.ReadSingle();
    angles.y = reader.ReadSingle();
}

}  // namespace

void ReadStartPlacement(Game& game) {
    ItemReader reader(game.Engine.ProgramPath("\\Data\\Startup.dat"));
    ReadPoint(reader, game.PlayerPos);
    ReadTurn(reader, game.ViewAngles);
    ReadPoint(reader, game.PickupPos);
    ReadTurn(reader, game.PickupAngles);
    ReadPoint(reader, game.BotPos);
    ReadTurn(reader, game.BotAngles);
}

void ReadLevelBounds(Game& game) {
    ItemReader reader(game.Engine.ProgramPath("\\Data\\Size.dat"));
    game.LevelBounds.minX = reader.ReadSingle();
    game.LevelBounds.maxX = reader.ReadSingle();
    game.LevelBounds.minZ = reader.ReadSingle();
    game.LevelBounds.maxZ = reader.ReadSingle();
}

// The list takes the new length at once; points past the end of a short
// file keep what they held.
void ReadObstacles(Game& game) {
    ItemReader reader(game.Engine.ProgramPath("\\Data\\Collission.dat"));
    const int16_t count = reader.ReadInt16();
    if (count < 0) {
        throw ItemReadError("negative obstacle count");
    }
    game.ObstacleCount = count;
    game.Obstacles.resize(static_cast<size_t>(count));
    for (Vector3& obstacle : game.Obstacles) {
        ReadPoint(reader, obstacle);
    }
}
