// The level data and the landscape mesh against the game's rules: squares
// around obstacle points (half size 2 player, 1.5 bot, 0.4 shot ray, 1 for
// windows and the pickup), strict comparisons, and a shot ray tested at
// points one unit apart that stops above y 3.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

#include "AssetFiles.h"

namespace {

constexpr double PLAYER_RADIUS = 2.0;
constexpr double BOT_RADIUS = 1.5;
constexpr double RAY_RADIUS = 0.4;
constexpr double WINDOW_X = 3.5;
constexpr double WINDOW_Z[2] = {12.5, 57.5};

struct Point {
    double X = 0.0;
    double Z = 0.0;
};

bool InSquare(const Point& p, const Point& centre, double half) {
    return centre.X - half < p.X && p.X < centre.X + half && centre.Z - half < p.Z && p.Z < centre.Z + half;
}

class LevelRules : public ::testing::Test {
protected:
    void SetUp() override {
        const auto dir = assettest::AssetsDir() / "Data";
        const std::vector<double> size = assettest::ReadNumbers(dir / "Size.dat");
        ASSERT_EQ(size.size(), 4u);
        MinX = size[0], MaxX = size[1], MinZ = size[2], MaxZ = size[3];
        Startup = assettest::ReadNumbers(dir / "Startup.dat");
        ASSERT_EQ(Startup.size(), 15u);
        const std::vector<double> points = assettest::ReadNumbers(dir / "Collission.dat");
        ASSERT_FALSE(points.empty());
        ASSERT_EQ(points.size(), 1 + 3 * static_cast<size_t>(points[0]));
        for (size_t i = 1; i < points.size(); i += 3) {
            Obstacles.push_back({points[i], points[i + 2]});
        }
    }

    Point PlayerStart() const { return {Startup[0], Startup[2]}; }
    Point Pickup() const { return {Startup[5], Startup[7]}; }
    Point BotStart() const { return {Startup[10], Startup[12]}; }

    // As the game's movement check: inside the bounds shrunk by the radius
    // and outside every obstacle square of that half size.
    bool Fits(const Point& p, double radius) const {
        if (p.X < MinX + radius || p.X > MaxX - radius || p.Z < MinZ + radius || p.Z > MaxZ - radius) {
            return false;
        }
        for (const Point& o : Obstacles) {
            if (InSquare(p, o, radius)) {
                return false;
            }
        }
        return true;
    }

    bool StopsRay(const Point& p, double half = RAY_RADIUS) const {
        for (const Point& o : Obstacles) {
            if (InSquare(p, o, half)) {
                return true;
            }
        }
        return false;
    }

    // Walking distance on a 0.25 grid from the start to the first spot that
    // satisfies `goal`, or nothing when no such spot can be reached.
    template <typename Goal>
    std::optional<double> WalkingDistance(const Point& from, Goal goal) const {
        constexpr double step = 0.25;
        const int cols = static_cast<int>(std::round((MaxX - MinX) / step)) + 1;
        const int rows = static_cast<int>(std::round((MaxZ - MinZ) / step)) + 1;
        const auto at = [&](int c, int r) { return Point{MinX + c * step, MinZ + r * step}; };
        std::vector<int> distance(static_cast<size_t>(cols * rows), -1);
        const int c0 = static_cast<int>(std::round((from.X - MinX) / step));
        const int r0 = static_cast<int>(std::round((from.Z - MinZ) / step));
        std::deque<std::pair<int, int>> open{{c0, r0}};
        distance[static_cast<size_t>(r0 * cols + c0)] = 0;
        while (!open.empty()) {
            const auto [c, r] = open.front();
            open.pop_front();
            const int here = distance[static_cast<size_t>(r * cols + c)];
            if (goal(at(c, r))) {
                return here * step;
            }
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) {
                    continue;
                }
                int& seen = distance[static_cast<size_t>(nr * cols + nc)];
                if (seen < 0 && Fits(at(nc, nr), PLAYER_RADIUS)) {
                    seen = here + 1;
                    open.push_back({nc, nr});
                }
            }
        }
        return std::nullopt;
    }

    double MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;
    std::vector<double> Startup;
    std::vector<Point> Obstacles;
};

TEST_F(LevelRules, FreeSpotRectangleLiesInsideTheBoundsWithTwoToSpare) {
    EXPECT_LE(MinX, 4.0 - 2.0);
    EXPECT_GE(MaxX, 54.0 + 2.0);
    EXPECT_LE(MinZ, 10.0 - 2.0);
    EXPECT_GE(MaxZ, 60.0 + 2.0);
}

TEST_F(LevelRules, FreeSpotsExistAllOverTheSearchRectangle) {
    // The free-spot search draws until it succeeds: each quarter of its
    // rectangle must offer room.
    for (const Point corner : {Point{4, 10}, Point{29, 10}, Point{4, 35}, Point{29, 35}}) {
        bool found = false;
        for (double x = corner.X; x < corner.X + 25 && !found; x += 0.5) {
            for (double z = corner.Z; z < corner.Z + 25 && !found; z += 0.5) {
                found = Fits({x, z}, PLAYER_RADIUS);
            }
        }
        EXPECT_TRUE(found) << "no free spot in the quarter from " << corner.X << ", " << corner.Z;
    }
}

TEST_F(LevelRules, StraightLineBetweenTheWindowsIsClearOfRaySquares) {
    // With a margin of 0.1 the line stays clear even for a shot that wobbles a little.
    for (double z = WINDOW_Z[0]; z <= WINDOW_Z[1]; z += 0.05) {
        ASSERT_FALSE(StopsRay({WINDOW_X, z}, RAY_RADIUS + 0.1)) << "obstacle near the shot line at z " << z;
    }
}

TEST_F(LevelRules, WindowSquaresAreFreeOfRaySquares) {
    for (const double windowZ : WINDOW_Z) {
        for (const Point& o : Obstacles) {
            EXPECT_FALSE(std::abs(o.X - WINDOW_X) < 1.0 + RAY_RADIUS &&
                         std::abs(o.Z - windowZ) < 1.0 + RAY_RADIUS)
                << "obstacle at " << o.X << ", " << o.Z << " overlaps the window at z " << windowZ;
        }
    }
}

TEST_F(LevelRules, ShotAlongZFromBehindTheFirstWindowPassesBothWindows) {
    // The game's shot: points one unit apart from the eye; windows are marked
    // at every point before the point may stop the ray. A level shot keeps
    // the eye's height, 2.8 or 2.85 while firing, below the 3 at which the
    // ray leaves the level, so only the bounds and the obstacles stop it.
    for (const double startZ : {8.1, 9.0, 9.55, 10.2}) {
        ASSERT_TRUE(Fits({WINDOW_X, startZ}, PLAYER_RADIUS))
            << "the player cannot stand behind the window at z " << startZ;
        bool passed[2] = {false, false};
        for (Point p{WINDOW_X, startZ};; p.Z += 1.0) {
            for (int w = 0; w < 2; w++) {
                passed[w] = passed[w] || InSquare(p, {WINDOW_X, WINDOW_Z[w]}, 1.0);
            }
            if (p.X < MinX || p.X > MaxX || p.Z < MinZ || p.Z > MaxZ || StopsRay(p)) {
                break;
            }
        }
        EXPECT_TRUE(passed[0] && passed[1]) << "shot from z " << startZ;
    }
}

TEST_F(LevelRules, CrossWallsLetPlayerAndBotThroughTheDoorwayOnly) {
    for (const double radius : {PLAYER_RADIUS, BOT_RADIUS}) {
        for (const double wallZ : WINDOW_Z) {
            std::vector<double> open;
            for (double x = MinX; x <= MaxX; x += 0.05) {
                if (Fits({x, wallZ}, radius)) {
                    open.push_back(x);
                }
            }
            ASSERT_FALSE(open.empty()) << "no doorway in the wall at z " << wallZ << " for radius " << radius;
            EXPECT_NEAR(open.back() - open.front(), 0.05 * (open.size() - 1), 1e-6)
                << "more than one way through the wall at z " << wallZ;
            EXPECT_GT(std::abs(open.front() - WINDOW_X), 2.0)
                << "the window at z " << wallZ << " lets radius " << radius << " through";
        }
    }
}

TEST_F(LevelRules, StartPickupAndBotAreLegal) {
    EXPECT_TRUE(Fits(PlayerStart(), PLAYER_RADIUS));
    EXPECT_TRUE(Fits(BotStart(), BOT_RADIUS));
    for (const Point& o : Obstacles) {
        ASSERT_FALSE(InSquare(BotStart(), o, 2.0))
            << "bot starts within 2 of the obstacle at " << o.X << ", " << o.Z;
    }
    EXPECT_FALSE(InSquare(PlayerStart(), BotStart(), PLAYER_RADIUS)) << "the bot blocks the player's start";
}

TEST_F(LevelRules, PickupIsReachedFromTheStartWithinThreeSecondsOfWalking) {
    const std::optional<double> distance =
        WalkingDistance(PlayerStart(), [&](const Point& p) { return InSquare(p, Pickup(), 1.0); });
    ASSERT_TRUE(distance.has_value()) << "no path from the start to the pickup";
    EXPECT_LE(*distance, 3.0 * 6.0);
}

TEST_F(LevelRules, EveryPartOfTheLevelIsReachableFromTheStart) {
    // Through both doorways: the far strip behind the second window wall.
    const std::optional<double> farStrip =
        WalkingDistance(PlayerStart(), [](const Point& p) { return p.Z > WINDOW_Z[1]; });
    EXPECT_TRUE(farStrip.has_value());
    const std::optional<double> bot =
        WalkingDistance(PlayerStart(), [&](const Point& p) { return InSquare(p, BotStart(), 1.0); });
    EXPECT_TRUE(bot.has_value());
}

TEST_F(LevelRules, BotIsInPlainSightOfTheStart) {
    const Point from = PlayerStart();
    const Point to = BotStart();
    for (double t = 0.0; t <= 1.0; t += 0.01) {
        const Point p{from.X + (to.X - from.X) * t, from.Z + (to.Z - from.Z) * t};
        ASSERT_FALSE(StopsRay(p)) << "obstacle between start and bot at " << p.X << ", " << p.Z;
    }
}

// Wall faces of the landscape between the floor and y 3 (above it the shot
// stops anyway) stop a shot that crosses them: of two ray points one unit
// apart on either side of the face, at least one lies in a ray square or
// outside the bounds. A straight crossing is the worst case; a slanted ray
// moves less than a unit across the face per step.
// Left out: the wall below each window, which the shot line must cross.
TEST_F(LevelRules, WallFacesOfTheLandscapeStopTheShot) {
    struct Crossing {
        Point At;
        Point Normal;
    };
    std::vector<Crossing> crossings;
    const assettest::ObjectFile landscape = assettest::ReadObjectFile("Landscape");
    for (const assettest::ObjectFace& face : landscape.Faces) {
        for (size_t t = 0; t < 2; t++) {
            const auto& a = face.Corners[t * 3];
            const auto& b = face.Corners[t * 3 + 1];
            const auto& c = face.Corners[t * 3 + 2];
            const double nx = (b.Y - a.Y) * (c.Z - a.Z) - (b.Z - a.Z) * (c.Y - a.Y);
            const double ny = (b.Z - a.Z) * (c.X - a.X) - (b.X - a.X) * (c.Z - a.Z);
            const double nz = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
            const double length = std::hypot(nx, nz);
            if (std::abs(ny) > 1e-9 || length < 1e-9) {
                continue;  // not a wall
            }
            for (int i = 0; i <= 6; i++) {
                for (int j = 0; i + j <= 6; j++) {
                    const double u = i / 6.0, v = j / 6.0;
                    const double x = a.X + (b.X - a.X) * u + (c.X - a.X) * v;
                    const double y = a.Y + (b.Y - a.Y) * u + (c.Y - a.Y) * v;
                    const double z = a.Z + (b.Z - a.Z) * u + (c.Z - a.Z) * v;
                    const bool underWindow =
                        std::abs(x - WINDOW_X) < 1.45 &&
                        (std::abs(z - WINDOW_Z[0]) < 0.5 || std::abs(z - WINDOW_Z[1]) < 0.5);
                    if (y > 0.0 && y <= 3.0 && !underWindow) {
                        crossings.push_back({{x, z}, {nx / length, nz / length}});
                    }
                }
            }
        }
    }
    ASSERT_GT(crossings.size(), 1000u);
    const auto stops = [&](const Point& p) {
        return p.X < MinX || p.X > MaxX || p.Z < MinZ || p.Z > MaxZ || StopsRay(p);
    };
    for (const Crossing& crossing : crossings) {
        for (double before = 0.0; before < 1.0; before += 0.1) {
            const Point& p = crossing.At;
            const Point& n = crossing.Normal;
            const Point near{p.X - n.X * before, p.Z - n.Z * before};
            const Point far{p.X + n.X * (1.0 - before), p.Z + n.Z * (1.0 - before)};
            ASSERT_TRUE(stops(near) || stops(far)) << "a shot passes the wall at " << p.X << ", " << p.Z;
        }
    }
}

}  // namespace
