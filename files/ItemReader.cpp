#include "files/ItemReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// from_chars takes no '+' sign, while the files may carry one.
std::string_view WithoutPlusSign(std::string_view item) {
    if (item.size() > 1 && item[0] == '+' && item[1] != '+' && item[1] != '-') {
        item.remove_prefix(1);
    }
    return item;
}

// The system's words for the last failed call, such as ": No such file or
// directory"; empty when it gave none.
std::string SystemReason() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

}  // namespace

ItemReader::ItemReader(const std::string& path) : path(path) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ItemReadError("cannot open " + path + SystemReason());
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw ItemReadError("cannot read " + path + SystemReason());
    }
}

void ItemReader::Fail(const std::string& what) const {
    throw ItemReadError(path + ", item " + std::to_string(itemNumber) + ": " + what);
}

bool ItemReader::AtLineEnd() const { return cursor < text.size() && IsLineEnd(text[cursor]); }

// A line ends with LF, CR LF or a lone CR.
void ItemReader::SkipLineEnd() {
    if (text[cursor] == '\r' && cursor + 1 < text.size() && text[cursor + 1] == '\n') {
        ++cursor;
    }
    ++cursor;
}

// Whatever stands between a closing quote and the next separator is not
// part of the item; the separator itself is consumed.
void ItemReader::SkipToSeparator() {
    while (cursor < text.size() && text[cursor] != ',' && !AtLineEnd()) {
        ++cursor;
    }
    if (cursor == text.size()) {
        return;
    }
    if (text[cursor] == ',') {
        ++cursor;
    } else {
        SkipLineEnd();
    }
}

std::string ItemReader::NextItem() {
    ++itemNumber;
    // Blank lines between items are skipped like the blanks in front of one.
    while (cursor < text.size() && (IsBlank(text[cursor]) || IsLineEnd(text[cursor]))) {
        ++cursor;
    }
    if (cursor == text.size()) {
        Fail("the file ends before this item");
    }
    if (text[cursor] == '"') {
        const size_t first = cursor + 1;
        size_t close = first;
        while (close < text.size() && text[close] != '"' && !IsLineEnd(text[close])) {
            ++close;
        }
        if (close == text.size() || text[close] != '"') {
            Fail("the string has no closing quote");
        }
        cursor = close + 1;
        SkipToSeparator();
        return text.substr(first, close - first);
    }
    const size_t first = cursor;
    while (cursor < text.size() && text[cursor] != ',' && !AtLineEnd()) {
        ++cursor;
    }
    size_t last = cursor;
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    std::string item = text.substr(first, last - first);
    if (cursor < text.size()) {
        if (text[cursor] == ',') {
            ++cursor;
        } else {
            SkipLineEnd();
        }
    }
    return item;
}

template <typename Integer>
Integer ItemReader::ReadInteger(const char* kind) {
    const std::string item = NextItem();
    const std::string_view digits = WithoutPlusSign(item);
    Integer value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        Fail("\"" + item + "\" is outside the range of " + kind);
    }
    if (error != std::errc() || end != digits.data() + digits.size()) {
        Fail("\"" + item + "\" is not a whole number");
    }
    return value;
}

int16_t ItemReader::ReadInt16() { return ReadInteger<int16_t>("int16"); }

int32_t ItemReader::ReadInt32() { return ReadInteger<int32_t>("int32"); }

float ItemReader::ReadSingle() {
    const std::string item = NextItem();
    const std::string_view digits = WithoutPlusSign(item);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        Fail("\"" + item + "\" is outside the range of a single");
    }
    // from_chars also takes "inf" and "nan", which no data file means.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        Fail("\"" + item + "\" is not a number");
    }
    return value;
}

std::string ItemReader::ReadString() { return NextItem(); }
