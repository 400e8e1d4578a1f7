#pragma once
// Text a replay file carries (the player's name, the game version, file
// names) made safe to print: the file may come from anyone, so its bytes
// are read as UTF-8, or as Windows-1252 when they are not valid UTF-8, and
// no control character reaches a terminal or a JSON reader as it is.
#include <cstdint>
#include <string>

namespace replay {

// UTF-8 with every control character shown as '?'.
std::string PrintableText(const std::string& recorded);

// A JSON string literal, quotes included, of the UTF-8 text: quotes,
// backslashes and control characters escaped.
std::string JsonString(const std::string& recorded);

// A content file's digest as 16 hexadecimal digits.
std::string DigestText(uint64_t digest);

}  // namespace replay
