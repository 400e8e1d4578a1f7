#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "scene/FaceOrder.h"

namespace {

// The loading sort written out as plainly as possible on whole faces: the
// reference the index-based sort must agree with face for face.
int32_t KeyOf(const Face& face, int key) {
    return key == 1 ? face.texture : key == 2 ? face.material : face.cull;
}

void LiteralSortFaces(std::vector<Face>& faces, int first, int last, int key) {
    for (int a = first; a <= last; ++a) {
        for (int i = a; i <= last; ++i) {
            if (KeyOf(faces[i], key) < KeyOf(faces[a], key)) {
                std::swap(faces[i], faces[a]);
            }
        }
    }
}

template <typename Same>
void SortRuns(std::vector<Face>& faces, Same same, int key) {
    int first = 0;
    for (int i = 1; i <= static_cast<int>(faces.size()); ++i) {
        if (i == static_cast<int>(faces.size()) || !same(faces[first], faces[i])) {
            LiteralSortFaces(faces, first, i - 1, key);
            first = i;
        }
    }
}

std::vector<Face> LiteralLoadingSort(std::vector<Face> faces) {
    LiteralSortFaces(faces, 0, static_cast<int>(faces.size()) - 1, 1);
    SortRuns(
        faces, [](const Face& a, const Face& b) { return a.texture == b.texture; }, 2);
    SortRuns(
        faces,
        [](const Face& a, const Face& b) { return a.texture == b.texture && a.material == b.material; }, 3);
    return faces;
}

TEST(FaceOrder, MatchesTheExchangeSortOfWholeFacesOnRandomMeshes) {
    std::mt19937 random(20240611);
    for (int mesh = 0; mesh < 40; ++mesh) {
        // Few distinct keys, so that most faces tie and the handling of
        // equal keys decides the order.
        const int faceCount = 1 + static_cast<int>(random() % 300);
        std::vector<Face> faces(static_cast<size_t>(faceCount));
        for (int f = 0; f < faceCount; ++f) {
            faces[f].texture = static_cast<int16_t>(random() % 4);
            faces[f].material = static_cast<int16_t>(random() % 3);
            faces[f].cull = 1 + static_cast<int32_t>(random() % 3);
            faces[f].corners[0].x = static_cast<float>(f);
        }
        const std::vector<Face> expected = LiteralLoadingSort(faces);
        const std::vector<int16_t> order = SortedFaceOrder(faces);
        ASSERT_EQ(order.size(), expected.size());
        for (size_t position = 0; position < order.size(); ++position) {
            ASSERT_EQ(order[position], static_cast<int16_t>(expected[position].corners[0].x))
                << "mesh " << mesh << ", position " << position;
        }
    }
}

}  // namespace
