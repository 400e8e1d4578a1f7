/*
 * Checks that an INI text can be read and edited without disturbing what the player wrote by hand.
 * Reading yields entries with section, key, value and line number, plus a list of the lines that
 * make no sense. Editing goes through Set and Remove, and Text then gives the whole document back,
 * with the lines not concerned unchanged to the byte. The edit tests are a table of before and
 * after texts run by one parameterised test.
 */
#include "files/IniDocument.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A player's file: comments of both kinds, blank lines, a section and a key
// the game does not know, CRLF on one line, spaces where they like them.
const std::string PLAYERS_FILE =
    "; my settings\n"
    "# written by hand\n"
    "\n"
    "[mouse]\n"
    "  sensitivity=2.5   \n"
    "accel = on\r\n"
    "\n"
    "[mods]\n"
    "skin = red\n";

TEST(IniDocument, ReadsEntriesWithSectionsAndLineNumbers) {
    const IniDocument document(PLAYERS_FILE + "[ Sound ]\nvolume = 50");
    const std::vector<IniDocument::Entry> entries = document.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].section, "mouse");
    EXPECT_EQ(entries[0].key, "sensitivity");
    EXPECT_EQ(entries[0].value, "2.5");
    EXPECT_EQ(entries[0].line, 5);
    EXPECT_EQ(entries[1].value, "on");  // the '\r' is no part of the value
    EXPECT_EQ(entries[2].section, "mods");
    EXPECT_EQ(entries[3].section, "Sound");
    EXPECT_EQ(entries[3].line, 11);
    EXPECT_TRUE(document.MalformedLines().empty());
}

TEST(IniDocument, NamesTheLinesThatAreNeitherHeaderNorKeyLine) {
    const IniDocument document("[view\nfov\n= 90\n[]\nflash = 50\n");
    EXPECT_EQ(document.MalformedLines(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(document.Entries().size(), 1u);
    EXPECT_EQ(document.Entries()[0].line, 5);
}

// A ';' or '#' opens a comment only at the start of a line; inside a value it is kept, as it may
// name a key to bind.
TEST(IniDocument, ValuesKeepSemicolonsAndHashesAsKeyNames) {
    const IniDocument document("[controls]\nfire = ;, #\n");
    ASSERT_EQ(document.Entries().size(), 1u);
    EXPECT_EQ(document.Entries()[0].value, ";, #");
}

// Covers a missing final newline, bare CRLF lines and an empty text, where splitting into lines
// and joining again could easily add or lose bytes.
TEST(IniDocument, UnchangedTextComesBackByteForByte) {
    for (const std::string& text :
         {PLAYERS_FILE, std::string("a = 1"), std::string("\r\n\r\n"), std::string()}) {
        EXPECT_EQ(IniDocument(text).Text(), text);
    }
}

// One edit and the exact text it must leave. edit is a plain function pointer, so the lambdas in
// the table can't capture anything.
struct EditCase {
    const char* name;
    std::string before;
    std::string after;
    void (*edit)(IniDocument&);
};

class IniDocumentEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniDocumentEdit, ChangesOnlyTheLinesOfTheKey) {
    IniDocument document(GetParam().before);
    GetParam().edit(document);
    EXPECT_EQ(document.Text(), GetParam().after);
}

// Set finds section and key whatever their case but keeps the file's spelling, and rewrites the
// line as "key = value" with its own line ending. For a repeated key the last line takes the new
// value and earlier ones go: volume 10 and 20 become a single 40 below the comment. A new key goes
// before the blank line that closes its section; a new section gets a blank line ahead of it
// unless the file is empty. Remove leaves the header even when its section ends up empty.
INSTANTIATE_TEST_SUITE_P(
    Edits, IniDocumentEdit,
    ::testing::Values(
        EditCase{"ReplacesTheValueInPlace", PLAYERS_FILE,
                 "; my settings\n# written by hand\n\n[mouse]\nsensitivity = 3\naccel = on\r\n\n[mods]\nskin "
                 "= red\n",
                 [](IniDocument& d) { d.Set("Mouse", "SENSITIVITY", "3"); }},
        EditCase{"AddsAKeyAfterTheLastLineOfItsSection", PLAYERS_FILE,
                 "; my settings\n# written by hand\n\n[mouse]\n  sensitivity=2.5   \naccel = on\r\ninvert = "
                 "yes\n\n"
                 "[mods]\nskin = red\n",
                 [](IniDocument& d) { d.Set("mouse", "invert", "yes"); }},
        EditCase{"AddsASectionAtTheEnd", PLAYERS_FILE, PLAYERS_FILE + "\n[sound]\nvolume = 40\n",
                 [](IniDocument& d) { d.Set("sound", "volume", "40"); }},
        EditCase{"EndsAnUnfinishedLastLineFirst", "[mods]\nskin = red",
                 "[mods]\nskin = red\n\n[sound]\nvolume = 40\n",
                 [](IniDocument& d) { d.Set("sound", "volume", "40"); }},
        EditCase{"StartsAnEmptyFile", "", "[sound]\nvolume = 40\n",
                 [](IniDocument& d) { d.Set("sound", "volume", "40"); }},
        EditCase{"KeepsCrLfLines", "[sound]\r\nvolume = 10\r\n", "[sound]\r\nvolume = 40\r\n",
                 [](IniDocument& d) { d.Set("sound", "volume", "40"); }},
        EditCase{"LeavesOneLineOfARepeatedKey", "[sound]\nvolume = 10\n; louder\nvolume = 20\n",
                 "[sound]\n; louder\nvolume = 40\n", [](IniDocument& d) { d.Set("sound", "volume", "40"); }},
        EditCase{"RemovesEveryLineOfAKeyAndNothingElse", PLAYERS_FILE + "[mouse]\nsensitivity = 4\n",
                 "; my settings\n# written by hand\n\n[mouse]\naccel = on\r\n\n[mods]\nskin = red\n[mouse]\n",
                 [](IniDocument& d) { d.Remove("mouse", "sensitivity"); }},
        EditCase{"LeavesTheSameKeyOfAnotherSection", "[pad]\ninvert = yes\n[mouse]\ninvert = yes\n",
                 "[pad]\ninvert = yes\n[mouse]\n", [](IniDocument& d) { d.Remove("mouse", "invert"); }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

}  // namespace
