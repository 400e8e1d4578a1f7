/*
 * Checks ItemReader by writing a small text into a temporary file and pulling typed items out of
 * it one after another. Each ReaderCase carries the text, the reads that must succeed in order,
 * and optionally one last read that must throw ItemReadError. ReadOne turns the kind stored in a
 * case into the matching reader call, so a single test body serves the well-formed and the
 * malformed tables alike. Opening a missing file is checked on its own, because there the
 * constructor has to throw.
 */
#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "files/ItemReader.h"
#include "support/GameTestEnvironment.h"

namespace {

enum class Kind { Int16, Int32, Single, String };

using Value = std::variant<int16_t, int32_t, float, std::string>;

// The kind picks the reader method and the variant holds the result to compare with. The two must
// agree, since variants that hold different alternatives are never equal, even for the same
// number.
struct Read {
    Kind kind;
    Value expected;
};

// Build reads through these helpers: the parameter type settles the alternative stored in the
// variant. I16(3) and I32(3) are therefore different expectations.
Read I16(int16_t v) { return {Kind::Int16, v}; }
Read I32(int32_t v) { return {Kind::Int32, v}; }
Read F(float v) { return {Kind::Single, v}; }
Read S(const std::string& v) { return {Kind::String, v}; }

Value ReadOne(ItemReader& reader, Kind kind) {
    switch (kind) {
        case Kind::Int16: return reader.ReadInt16();
        case Kind::Int32: return reader.ReadInt32();
        case Kind::Single: return reader.ReadSingle();
        case Kind::String: return reader.ReadString();
    }
    // Reached only with a value outside the four enumerators. It yields the variant's first
    // alternative, an int16_t of 0.
    return {};
}

struct ReaderCase {
    const char* name;
    std::string text;
    // Reads that succeed with these values, in order.
    std::vector<Read> reads;
    // Kind of one more read that must fail afterwards, if any.
    std::optional<Kind> failing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name;
// otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest builds a new fixture for each case, so no case sees the items.txt of another.
class ItemReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(ItemReaderTest, ReadsItemsOrFailsClearly) {
    const ReaderCase& c = GetParam();
    directory.Write("items.txt", c.text);
    ItemReader reader((directory.Path() / "items.txt").string());
    // One reader serves the whole loop, so each read starts where the previous one stopped. Floats
    // are compared exactly, which works because the expected values, such as 1.5 and -0.125, have
    // exact binary forms.
    for (size_t i = 0; i < c.reads.size(); ++i) {
        EXPECT_EQ(ReadOne(reader, c.reads[i].kind), c.reads[i].expected) << "read " << i;
    }
    // Uses the reader as the reads above left it. For "1,,2" the first read takes 1 and this one
    // meets the empty item between the commas.
    if (c.failing) {
        EXPECT_THROW(ReadOne(reader, *c.failing), ItemReadError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, ItemReaderTest,
    ::testing::Values(ReaderCase{"SeveralItemsPerLine",
                                 "3,\"Bot Stand.lig\",1.5,-70000\n",
                                 {I16(3), S("Bot Stand.lig"), F(1.5f), I32(-70000)},
                                 std::nullopt},
                      ReaderCase{"OneItemPerLine",
                                 "3\n\"Bot Stand.lig\"\n1.5\n-70000\n",
                                 {I16(3), S("Bot Stand.lig"), F(1.5f), I32(-70000)},
                                 std::nullopt},
                      ReaderCase{"CarriageReturnBeforeLineFeed",
                                 "3\r\n\"a b\"\r\n1.5\r\n",
                                 {I16(3), S("a b"), F(1.5f)},
                                 std::nullopt},
                      ReaderCase{"BlanksInFrontAndBehindAreSkipped",
                                 "  3 ,\t \"x\" ,   -2.25  \n",
                                 {I16(3), S("x"), F(-2.25f)},
                                 std::nullopt},
                      ReaderCase{"BlankLinesBetweenItems", "1\n\n  \n2", {I16(1), I16(2)}, std::nullopt},
                      ReaderCase{"CommaInsideQuotes", "\"a,b\",7", {S("a,b"), I16(7)}, std::nullopt},
                      ReaderCase{"EmptyString", "\"\",7", {S(""), I16(7)}, std::nullopt},
                      ReaderCase{"UnquotedString", "Tex0.bmp , 4", {S("Tex0.bmp"), I16(4)}, std::nullopt},
                      ReaderCase{"IntegerLimits",
                                 "-32768,32767,-2147483648,2147483647",
                                 {I16(-32768), I16(32767), I32(INT32_MIN), I32(INT32_MAX)},
                                 std::nullopt},
                      ReaderCase{"NumberForms",
                                 "+5,+0.5,.25,-0.125,1e3,7",
                                 {I16(5), F(0.5f), F(0.25f), F(-0.125f), F(1000.0f), F(7.0f)},
                                 std::nullopt},
                      ReaderCase{"LastItemWithoutLineEnd", "12", {I32(12)}, std::nullopt},
                      // What follows the last item a caller needs is never looked at.
                      ReaderCase{"TrailingContentIsIgnored", "1\ngarbage \"", {I16(1)}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The number cases sit just past a limit where there is one: 32768 is one above the int16_t
// maximum and -32769 one below its minimum. 2.0 is refused as an integer although its value is
// whole. "1,5" is quoted so that the comma stays inside the item; unquoted it would split into 1
// and 5, and the first read would succeed.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ItemReaderTest,
    ::testing::Values(
        ReaderCase{"EmptyFile", "", {}, Kind::Int16},
        ReaderCase{"EndsBeforeTheItem", "1,2\n", {I16(1), I16(2)}, Kind::Single},
        ReaderCase{"OnlyBlanksLeft", "1\n  \n\n", {I16(1)}, Kind::String},
        ReaderCase{"WordForInt16", "abc", {}, Kind::Int16},
        ReaderCase{"FractionForInt16", "1.5", {}, Kind::Int16},
        ReaderCase{"WholeFractionForInt32", "2.0", {}, Kind::Int32},
        ReaderCase{"AboveInt16", "32768", {}, Kind::Int16},
        ReaderCase{"BelowInt16", "-32769", {}, Kind::Int16},
        ReaderCase{"AboveInt32", "2147483648", {}, Kind::Int32},
        ReaderCase{"DigitsThenLetters", "12abc", {}, Kind::Int32},
        ReaderCase{"EmptyItem", "1,,2", {I16(1)}, Kind::Int16},
        ReaderCase{"DoubleSign", "+-5", {}, Kind::Int16}, ReaderCase{"WordForSingle", "x1", {}, Kind::Single},
        ReaderCase{"TwoPoints", "1.5.2", {}, Kind::Single},
        ReaderCase{"CommaAsDecimalSeparator", "\"1,5\"", {}, Kind::Single},
        ReaderCase{"NotANumber", "nan", {}, Kind::Single}, ReaderCase{"Infinity", "inf", {}, Kind::Single},
        ReaderCase{"AboveSingle", "1e50", {}, Kind::Single},
        ReaderCase{"UnterminatedStringAtEnd", "\"Mesh.txt", {}, Kind::String},
        ReaderCase{"UnterminatedStringAtLineEnd", "\"Mesh.txt\n\"Mesh.mat\"", {}, Kind::String}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemReaderOpen, MissingFileFailsToOpen) {
    TemporaryDirectory directory;
    EXPECT_THROW(ItemReader((directory.Path() / "missing.dat").string()), ItemReadError);
}

}  // namespace
