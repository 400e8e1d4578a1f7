// Text from a replay file or a world table reaches a terminal and JSON
// readers: names recorded as Windows-1252 come out as UTF-8, and no
// control character or quote gets through unescaped.
#include <gtest/gtest.h>

#include "files/PrintableText.h"

namespace {

TEST(PrintableText, NamesBecomeUtf8AndControlsAreDefused) {
    struct Case {
        std::string recorded;
        std::string printable;
        std::string json;
    };
    for (const Case& c : std::vector<Case>{
             {"Tess", "Tess", "\"Tess\""},
             {"", "", "\"\""},
             // Windows-1252, not valid UTF-8: e acute and the euro sign.
             {"\xE9t\xE9 \x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\""},
             // Valid UTF-8 stays as it is.
             {"J\xC3\xB8rn", "J\xC3\xB8rn", "\"J\xC3\xB8rn\""},
             {"a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\""},
             {"\x1B[2J\n", "?[2J?", "\"\\u001b[2J\\u000a\""},
             {"x\x7Fy", "x?y", "\"x\\u007fy\""},
             // U+0085, a control character of two bytes in UTF-8.
             {"a\xC2\x85z", "a?z", "\"a\xC2\x85z\""},
             // A byte Windows-1252 leaves unused reads as a control character.
             {"\x81\xFF", "?\xC3\xBF", "\"\xC2\x81\xC3\xBF\""},
         }) {
        EXPECT_EQ(PrintableText(c.recorded), c.printable) << c.recorded;
        EXPECT_EQ(JsonString(c.recorded), c.json) << c.recorded;
    }
}

}  // namespace
