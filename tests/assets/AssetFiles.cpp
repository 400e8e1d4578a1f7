/*
 * Turns asset files on disk into plain vectors and structs that tests can compare. ReadBytes loads
 * the whole file for the readers here. Text then goes through ReadItems, on which ReadNumbers and
 * ReadObjectFile build, while the bitmap and wave readers pick fields at byte offsets with U16 and
 * U32. A missing file, a wrong signature or a wrong item count throws, which fails the calling
 * test. No state is kept between calls.
 */
#include "AssetFiles.h"

#include "support/TestFiles.h"

#include <stdexcept>

namespace assettest {

std::filesystem::path AssetsDir() { return TARVEX_ASSETS_DIR; }

static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("cannot open " + path.string());
    }
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> ReadItems(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<std::string> items;
    std::string item;
    bool inItem = false;
    // Closes the current item. The flag decides, not the text: "\r\n" or two commas in a row add
    // nothing, while a quoted empty string still counts as an item.
    const auto finish = [&]() {
        if (inItem) {
            if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
                item = item.substr(1, item.size() - 2);
            }
            items.push_back(item);
        }
        item.clear();
        inItem = false;
    };
    for (const uint8_t byte : bytes) {
        const char c = static_cast<char>(byte);
        // Separators split inside quotes too, so no item can hold a comma.
        if (c == ',' || c == '\n' || c == '\r') {
            finish();
        } else if (c != ' ' || inItem) {
            item += c;
            inItem = true;
        }
    }
    // The last item may end at the end of the file, with no separator behind it.
    finish();
    return items;
}

std::vector<double> ReadNumbers(const std::filesystem::path& path) {
    std::vector<double> numbers;
    for (const std::string& item : ReadItems(path)) {
        numbers.push_back(std::stod(item));
    }
    return numbers;
}

ObjectFile ReadObjectFile(const std::string& name) {
    const std::vector<std::string> items = ReadItems(AssetsDir() / "Objects" / (name + ".obj"));
    if (items.size() < 3) {
        throw std::runtime_error(name + ": too few items");
    }
    const size_t count = std::stoul(items[0]);
    // Three leading items, then 33 a face: 3 indices and 6 corners of 5 numbers. Two faces make 3
    // + 66 = 69 items.
    if (items.size() != 3 + count * 33) {
        throw std::runtime_error(name + ": item count does not match the face count");
    }
    ObjectFile object{items[1], items[2], {}};
    for (size_t f = 0; f < count; f++) {
        const size_t at = 3 + f * 33;
        ObjectFace face;
        face.Cull = std::stoi(items[at]);
        face.Texture = std::stoi(items[at + 1]);
        face.Material = std::stoi(items[at + 2]);
        for (size_t c = 0; c < 6; c++) {
            // Corner 2 of face 1 starts at 36 + 3 + 10 = 49.
            const size_t v = at + 3 + c * 5;
            face.Corners[c] = {std::stod(items[v]), std::stod(items[v + 1]), std::stod(items[v + 2]),
                               std::stod(items[v + 3]), std::stod(items[v + 4])};
        }
        object.Faces.push_back(face);
    }
    return object;
}

static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Lowest byte first. The top byte is widened before the shift because 24 places would overflow
    // a signed int; at() throws past the end.
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

static uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

BitmapHeader ReadBitmapHeader(const std::filesystem::path& path) {
    const std::vector<uint8_t> b = ReadBytes(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        throw std::runtime_error(path.string() + " is not a bitmap");
    }
    return {static_cast<int32_t>(U32(b, 18)), static_cast<int32_t>(U32(b, 22)), U16(b, 28), U32(b, 30)};
}

WaveFile ReadWave(const std::filesystem::path& path) {
    const std::vector<uint8_t> b = ReadBytes(path);
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        throw std::runtime_error(path.string() + " is not a wave file");
    }
    WaveFile wave;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const uint32_t size = U32(b, at + 4);
        if (id == "fmt ") {
            wave.Format = U16(b, at + 8);
            wave.Channels = U16(b, at + 10);
            wave.SampleRate = U32(b, at + 12);
            wave.BitsPerSample = U16(b, at + 22);
        } else if (id == "data") {
            for (size_t s = 0; s + 1 < size; s += 2) {
                wave.Samples.push_back(static_cast<int16_t>(U16(b, at + 8 + s)));
            }
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wave;
}

}  // namespace assettest
