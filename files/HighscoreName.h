#pragma once
// The 8-bit encoding of highscore names: names are UTF-8 in the program and
// Windows-1252 in the file.
#include <cstddef>
#include <cstdint>
#include <string>

// A length field of two bytes leaves 14 bytes of a record for the name.
inline constexpr int HIGHSCORE_NAME_LIMIT = 14;

// Windows-1252 bytes of at most HIGHSCORE_NAME_LIMIT characters; a
// character the code page lacks becomes '?', and so does a malformed UTF-8
// sequence, one byte at a time.
std::string EncodeName(const std::string& name);
// UTF-8 of `count` Windows-1252 bytes. The five bytes the code page leaves
// unused read as the control characters U+0081, U+008D, U+008F, U+0090 and
// U+009D, which encode back to the same bytes.
std::string DecodeName(const uint8_t* bytes, size_t count);
// `text` when it is valid UTF-8, otherwise its bytes read as Windows-1252:
// a name saved by a program that wrote the code page instead of UTF-8.
std::string Utf8OrWindows1252(const std::string& text);
