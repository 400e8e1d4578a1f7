#include "scene/FaceOrder.h"

#include <cstddef>
#include <utility>

namespace {

enum SortKey { SORT_TEXTURE = 1, SORT_MATERIAL = 2, SORT_CULL = 3 };

// What the sort looks at of a face, and where the face stands in the file.
// Exchanging these small records instead of whole 200-byte faces gives the
// same final order, since the sort only ever compares keys and exchanges.
struct FaceKeys {
    int32_t cull = 0;
    int16_t texture = 0;
    int16_t material = 0;
    int16_t filePosition = 0;
};

void SwapFaces(std::vector<FaceKeys>& list, int32_t a, int32_t b) { std::swap(list[a], list[b]); }

// For each position a, every later face with a strictly smaller key than the
// face standing at a at that moment is exchanged with it.
template <typename KeyOf>
void ExchangeSort(std::vector<FaceKeys>& list, int32_t first, int32_t last, KeyOf keyOf) {
    for (int32_t a = first; a <= last; ++a) {
        int32_t current = keyOf(list[a]);
        for (int32_t i = a + 1; i <= last; ++i) {
            if (keyOf(list[i]) < current) {
                SwapFaces(list, a, i);
                current = keyOf(list[a]);
            }
        }
    }
}

void SortFaces(std::vector<FaceKeys>& list, int32_t first, int32_t last, SortKey key) {
    switch (key) {
        case SORT_TEXTURE:
            ExchangeSort(list, first, last, [](const FaceKeys& f) { return int32_t{f.texture}; });
            break;
        case SORT_MATERIAL:
            ExchangeSort(list, first, last, [](const FaceKeys& f) { return int32_t{f.material}; });
            break;
        case SORT_CULL: ExchangeSort(list, first, last, [](const FaceKeys& f) { return f.cull; }); break;
    }
}

// Calls visit(first, last) for each maximal run of faces that sameRun
// holds for, comparing each face with the run's first face.
template <typename SameRun, typename Visit>
void ForEachRun(const std::vector<FaceKeys>& list, SameRun sameRun, Visit visit) {
    const int32_t count = static_cast<int32_t>(list.size());
    int32_t first = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (i == count || !sameRun(list[first], list[i])) {
            visit(first, i - 1);
            first = i;
        }
    }
}

bool SameTexture(const FaceKeys& a, const FaceKeys& b) { return a.texture == b.texture; }

bool SameTextureAndMaterial(const FaceKeys& a, const FaceKeys& b) {
    return SameTexture(a, b) && a.material == b.material;
}

bool SameState(const FaceKeys& a, const FaceKeys& b) {
    return SameTextureAndMaterial(a, b) && a.cull == b.cull;
}

std::vector<FaceKeys> KeysInOrder(const std::vector<Face>& faces, const std::vector<int16_t>& order) {
    std::vector<FaceKeys> list;
    list.reserve(order.size());
    for (const int16_t position : order) {
        const Face& face = faces[position];
        list.push_back(FaceKeys{face.cull, face.texture, face.material, position});
    }
    return list;
}

}  // namespace

std::vector<int16_t> SortedFaceOrder(const std::vector<Face>& faces) {
    std::vector<int16_t> fileOrder(faces.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        fileOrder[f] = static_cast<int16_t>(f);
    }
    std::vector<FaceKeys> list = KeysInOrder(faces, fileOrder);
    if (list.empty()) {
        return {};
    }
    SortFaces(list, 0, static_cast<int32_t>(list.size()) - 1, SORT_TEXTURE);
    ForEachRun(list, SameTexture,
               [&](int32_t first, int32_t last) { SortFaces(list, first, last, SORT_MATERIAL); });
    ForEachRun(list, SameTextureAndMaterial,
               [&](int32_t first, int32_t last) { SortFaces(list, first, last, SORT_CULL); });
    std::vector<int16_t> order;
    order.reserve(list.size());
    for (const FaceKeys& keys : list) {
        order.push_back(keys.filePosition);
    }
    return order;
}

std::vector<TocEntry> BuildToc(const std::vector<Face>& faces, const std::vector<int16_t>& order) {
    const std::vector<FaceKeys> list = KeysInOrder(faces, order);
    std::vector<TocEntry> toc;
    ForEachRun(list, SameState, [&](int32_t first, int32_t last) {
        const FaceKeys& run = list[first];
        toc.push_back(TocEntry{static_cast<int16_t>(6 * first), static_cast<int16_t>(6 * last + 5),
                               run.texture, run.material, run.cull});
    });
    return toc;
}
