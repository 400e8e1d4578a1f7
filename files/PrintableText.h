#pragma once
// Text from outside the game made safe to show: a replay file or a world
// table may come from anyone, so their bytes are read as UTF-8, or as
// Windows-1252 when they are not valid UTF-8, and no control character
// reaches a terminal, a JSON reader or the screen as it is.
#include <cstddef>
#include <string>

// UTF-8 with every control character shown as '?'.
std::string PrintableText(const std::string& text);

// A JSON string literal, quotes included, of the UTF-8 text: quotes,
// backslashes and control characters escaped.
std::string JsonString(const std::string& text);

// The first `limit` characters of UTF-8 `text`, the last one "…" when cut.
std::string FitCharacters(const std::string& text, size_t limit);
