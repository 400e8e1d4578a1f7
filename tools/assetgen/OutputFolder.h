#pragma once
// The folder the generator writes into, and the text conventions shared by
// every data file it writes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    // Relative paths use '/' and may contain spaces ("Objects/Bot Stand.obj").
    void WriteText(const std::string& relativePath, const std::string& text) const;
    void WriteBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path Root;
};

// A number with four decimals and '.' as separator, whatever the locale.
// Values that round to zero are written "0.0000", never "-0.0000".
std::string FormatNumber(double value);

// A string item: the value between double quotes.
std::string Quoted(const std::string& value);

// Items of one line, separated by commas.
std::string JoinItems(const std::vector<std::string>& items);

}  // namespace assetgen
