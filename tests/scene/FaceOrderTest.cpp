#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "scene/FaceOrder.h"

namespace {

struct Keys {
    int16_t texture;
    int16_t material;
    int32_t cull;
};

std::vector<Face> FacesWith(const std::vector<Keys>& keys) {
    std::vector<Face> faces(keys.size());
    for (size_t f = 0; f < keys.size(); ++f) {
        faces[f].texture = keys[f].texture;
        faces[f].material = keys[f].material;
        faces[f].cull = keys[f].cull;
    }
    return faces;
}

std::tuple<int16_t, int16_t, int32_t> KeyOf(const Face& face) {
    return {face.texture, face.material, face.cull};
}

// Worked by hand through the exchange sort, which compares each later face
// with the face standing at the current place at that moment and does not
// keep the file order of equal keys. Faces A, B, C, ... are file positions
// 0, 1, 2, ...
struct WorkedExample {
    const char* name;
    std::vector<Keys> faces;
    std::vector<int16_t> order;
};

TEST(FaceOrder, WorkedExamples) {
    const std::vector<WorkedExample> examples = {
        {"textures 1 1 0: C B A", {{1, 0, 1}, {1, 0, 1}, {0, 0, 1}}, {2, 1, 0}},
        // After B is exchanged to the front, C and D are compared with B's
        // key, not A's.
        {"textures 3 1 2 1: B D C A", {{3, 0, 1}, {1, 0, 1}, {2, 0, 1}, {1, 0, 1}}, {1, 3, 2, 0}},
        // A stable sort would give D A B C.
        {"textures 1 1 1 0: D B C A", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {0, 0, 1}}, {3, 1, 2, 0}},
        // Textures first (A C | B D), then materials within each texture.
        {"materials within textures: C A B D", {{0, 1, 1}, {1, 0, 1}, {0, 0, 1}, {1, 1, 1}}, {2, 0, 1, 3}},
        // Culls within texture and material: (0 0 | 0 1), then 3 1 2 inside.
        {"culls within materials: C D B A", {{0, 1, 2}, {0, 0, 3}, {0, 0, 1}, {0, 0, 2}}, {2, 3, 1, 0}},
        {"no faces", {}, {}},
    };
    for (const WorkedExample& example : examples) {
        EXPECT_EQ(SortedFaceOrder(FacesWith(example.faces)), example.order) << example.name;
    }
}

// Whatever the ties, the order holds every face once, ascending by
// texture, then material, then cull; the table of contents has one entry
// per combination that occurs, covering the faces' vertices in order.
TEST(FaceOrder, RandomMeshesComeOutSortedWithOneEntryPerCombination) {
    std::mt19937 random(20240611);
    for (int mesh = 0; mesh < 40; ++mesh) {
        // Few distinct keys, so that most faces tie.
        const int faceCount = 1 + static_cast<int>(random() % 300);
        std::vector<Face> faces(static_cast<size_t>(faceCount));
        std::set<std::tuple<int16_t, int16_t, int32_t>> combinations;
        for (Face& face : faces) {
            face.texture = static_cast<int16_t>(random() % 4);
            face.material = static_cast<int16_t>(random() % 3);
            face.cull = 1 + static_cast<int32_t>(random() % 3);
            combinations.insert(KeyOf(face));
        }
        const std::vector<int16_t> order = SortedFaceOrder(faces);

        std::vector<int16_t> positions = order;
        std::sort(positions.begin(), positions.end());
        std::vector<int16_t> everyFace(faces.size());
        for (size_t f = 0; f < everyFace.size(); ++f) {
            everyFace[f] = static_cast<int16_t>(f);
        }
        ASSERT_EQ(positions, everyFace) << "mesh " << mesh << ": not every face once";
        for (size_t place = 1; place < order.size(); ++place) {
            ASSERT_LE(KeyOf(faces[order[place - 1]]), KeyOf(faces[order[place]]))
                << "mesh " << mesh << ", place " << place;
        }

        const std::vector<TocEntry> toc = BuildToc(faces, order);
        ASSERT_EQ(toc.size(), combinations.size()) << "mesh " << mesh;
        int32_t next = 0;
        for (const TocEntry& entry : toc) {
            EXPECT_EQ(entry.start, next) << "mesh " << mesh;
            for (int32_t place = entry.start / 6; place <= entry.end / 6; ++place) {
                const Face& face = faces[order[static_cast<size_t>(place)]];
                EXPECT_EQ(KeyOf(face), std::make_tuple(entry.texture, entry.material, entry.cull))
                    << "mesh " << mesh << ", place " << place;
            }
            next = entry.end + 1;
        }
        EXPECT_EQ(next, 6 * faceCount) << "mesh " << mesh;
    }
}

}  // namespace
