/*
 * Writes files below one root folder and formats the numbers, strings and lines that go into them.
 * Text takes the same path as binary data, and failures surface as exceptions.
 */
#include "OutputFolder.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace assetgen {

OutputFolder::OutputFolder(std::filesystem::path root) : Root(std::move(root)) {}

void OutputFolder::WriteText(const std::string& relativePath, const std::string& text) const {
    WriteBytes(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

void OutputFolder::WriteBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
    // The path must be relative: joining an absolute one would discard Root.
    const std::filesystem::path path = Root / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode: text files get '\n' line ends on every platform, so the
    // output stays byte-identical wherever it is generated.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, since the write leaves the stream in its failed state.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string FormatNumber(double value) {
    double rounded = std::round(value * 10000.0) / 10000.0;
    // Negative zero compares equal to zero, so this drops its sign: -0.00004 rounds to -0.0 and is
    // written "0.0000".
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), rounded, std::chars_format::fixed, 4);
    // Very large values, such as 1e300, need more digits than the buffer holds.
    if (result.ec != std::errc()) {
        throw std::runtime_error("number does not fit its item");
    }
    return std::string(buffer, result.ptr);
}

// Nothing is escaped, so the value must not contain a double quote itself.
std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

std::string JoinItems(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) {
            line += ',';
        }
        line += items[i];
    }
    return line;
}

}  // namespace assetgen
