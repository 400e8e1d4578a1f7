// Data/Startup.dat, Data/Size.dat and Data/Collission.dat, from the layout.
#include "Families.h"
#include "LevelLayout.h"

namespace assetgen {

// Gives two lines, the position and then pitch and yaw, each with its own line end so that results
// can be joined directly.
static std::string FormatPlacement(const Placement& placement) {
    const Vec3& p = placement.Position;
    return JoinItems({FormatNumber(p.X), FormatNumber(p.Y), FormatNumber(p.Z)}) + "\n" +
           JoinItems({FormatNumber(placement.Pitch), FormatNumber(placement.Yaw)}) + "\n";
}

void WriteLevelData(const OutputFolder& out) {
    const LevelLayout& level = Level();
    // The records carry no labels, so their order alone tells them apart: player, pickup, bot, six
    // lines in all.
    out.WriteText("Data/Startup.dat",
                  FormatPlacement(level.Player) + FormatPlacement(level.Pickup) + FormatPlacement(level.Bot));
    out.WriteText("Data/Size.dat", JoinItems({FormatNumber(level.MinX), FormatNumber(level.MaxX),
                                              FormatNumber(level.MinZ), FormatNumber(level.MaxZ)}) +
                                       "\n");

    const std::vector<Vec3> points = ObstaclePoints(level);
    // The count comes from the same vector as the lines below, so the two always agree.
    std::string text = std::to_string(points.size()) + "\n";
    for (const Vec3& p : points) {
        text += JoinItems({FormatNumber(p.X), FormatNumber(p.Y), FormatNumber(p.Z)}) + "\n";
    }
    out.WriteText("Data/Collission.dat", text);
}

}  // namespace assetgen
