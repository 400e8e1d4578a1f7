/*
 * Trims spaces and tabs by narrowing the view, then lowers A to Z in a copy; a name of nothing but
 * blanks gives an empty key.
 */
#include "board/PlayerNames.h"

namespace board {

std::string NameKey(std::string_view name) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && isSpace(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isSpace(name.back())) {
        name.remove_suffix(1);
    }
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace board
