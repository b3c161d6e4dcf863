/*
 * Checks the engine's number and text helpers. It covers writing floats and integers with a width,
 * a number of decimals and either plain or locale notation, and reading text back into numbers
 * under several decimal and thousands separator settings. It also covers some string, path, code
 * page and fixed array helpers. Tests that need other separators construct a SeparatorGuard at
 * their start; the tests without one expect comma thousands and a full stop decimal. Each table
 * test makes one call per row and names the row's inputs when the result differs.
 */
#include "engine/text_routines.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Not-a-number and infinity inputs for the rows where FloatToText writes a word instead of digits.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One formatting row: the minimum width in characters, the number of decimals, whether plain
// notation (no grouping, full stop point) is asked, the value, and the exact text expected.
struct FloatTextCase {
    int width;
    int decimals;
    bool plain;
    double value;
    const char* expected;
};

TEST(FloatToText, PlainAndLocaleWithCommaThousands) {
    // Width pads on the left with blanks, after the sign: the 8 wide rows put five blanks before
    // 2.2 and three before -12.3. A positive infinity is written with a plus sign, which lets
    // "+Inf" fill width 6 with two blanks.
    const FloatTextCase cases[] = {
        {10, 10, true, 0.5, "0.5000000000"},
        {10, 10, true, 8760, "8760.0000000000"},
        {0, 0, true, 1234567, "1234567"},
        {0, 0, false, 1234567, "1,234,567"},
        {0, 2, false, -1234567.891, "-1,234,567.89"},
        {0, 3, false, 999.9996, "1,000.000"}, // rounding carries into a new group
        {0, 2, false, 123, "123.00"},
        {0, 0, false, 100, "100"},
        {0, 0, false, 1000, "1,000"},
        {8, 1, true, 2.25, "     2.2"}, // binary 2.25 is exact: ties go to even
        {8, 1, false, -12.34, "   -12.3"},
        {3, 0, true, 123456, "123456"}, // width is a minimum, never a cut
        {0, 2, true, -0.001, "0.00"},   // no "-0.00"
        {0, 0, true, kNan, "Nan"},
        {6, 2, false, kInf, "  +Inf"},
        {0, 2, true, -kInf, "-Inf"},
        {0, -3, true, 12.7, "13"}, // negative decimals count as none
    };
    // The streamed inputs identify the failing row, since EXPECT_EQ alone shows only the two
    // strings.
    for (const FloatTextCase& c : cases)
        EXPECT_EQ(FloatToText(c.width, c.decimals, c.plain, c.value), c.expected)
            << "value " << c.value << " decimals " << c.decimals << " plain " << c.plain;
}

// With a decimal comma and full stop thousands, locale output swaps both marks, and IntToText
// follows the same setting.
TEST(FloatToText, LocaleUsesTheProcessSeparators) {
    SeparatorGuard german(",", ".");
    EXPECT_EQ(FloatToText(0, 2, false, 1234567.5), "1.234.567,50");
    EXPECT_EQ(FloatToText(0, 2, true, 1234567.5), "1234567.50"); // plain ignores the locale
    EXPECT_EQ(IntToText(-1234, 0, false), "-1.234");
}

// Padding counts characters, not bytes: 12, the separator and 345 make six characters, so width 8
// adds two blanks, whereas counting the separator's three bytes would give eight and add none.
TEST(FloatToText, MultiByteThousandsSeparatorPadsByCharacters) {
    SeparatorGuard french(",", "\u202F"); // narrow no-break space
    // 12345.25 is exact in binary, so its tie at one decimal goes to the even digit and gives ,2.
    EXPECT_EQ(FloatToText(0, 1, false, 12345.25), "12\u202F345,2");
    // 8 characters wide although the separator takes three bytes.
    EXPECT_EQ(FloatToText(8, 0, false, 12345), "  12\u202F345");
}

// An empty thousands separator leaves digits ungrouped, and reading the same text back needs no
// grouping to be stripped.
TEST(FloatToText, EmptyThousandsSeparatorMeansNoGrouping) {
    SeparatorGuard noGrouping(",", "");
    EXPECT_EQ(FloatToText(0, 1, false, 1234567.5), "1234567,5");
    EXPECT_EQ(TextToFloat("1234567,5", false, -1), 1234567.5);
}

// IntToText takes value, width, plain, an order unlike FloatToText's width, decimals, plain,
// value.
TEST(IntegerToText, AllWidthsShareTheFloatRules) {
    EXPECT_EQ(IntToText(1234567, 0, false), "1,234,567");
    EXPECT_EQ(IntToText(1234567, 0, true), "1234567");
    EXPECT_EQ(IntToText(-5, 4, true), "  -5");
}

// The separators are kept only when they differ and the decimal is not empty; otherwise both fall
// back to full stop and comma, while a valid pair such as comma and blank is taken as given.
TEST(NumberSeparators, SameCharacterFallsBackToFullStopAndComma) {
    SeparatorGuard same(",", ",");
    EXPECT_EQ(DecimalSeparator(), ".");
    EXPECT_EQ(ThousandSeparator(), ",");
    SetNumberSeparators("", " ");
    EXPECT_EQ(DecimalSeparator(), ".");
    EXPECT_EQ(ThousandSeparator(), ",");
    SetNumberSeparators(",", " ");
    EXPECT_EQ(DecimalSeparator(), ",");
    EXPECT_EQ(ThousandSeparator(), " ");
}

// One reading row: the text, whether plain notation is required, and the value expected.
struct TextFloatCase {
    const char* text;
    bool plain;
    double expected; // kDefault when the text must be rejected
};
// A default that none of the rows could produce, so a rejected text is told apart from any value
// read.
constexpr double kDefault = -7.25;

TEST(TextToFloat, CommaThousandsFullStopDecimal) {
    // Accepted here are blanks around the number, a single sign, exponents and a point with digits
    // on only one side. Refused are empty text, a lone sign or point, an exponent with no digits,
    // a second point, trailing letters, hexadecimal, nan, inf and a double sign.
    const TextFloatCase cases[] = {
        {"1,250.5", false, 1250.5},
        {"1,250.5", true, kDefault}, // a comma is an error in plain notation
        {"1250.5", true, 1250.5},
        {"  -3.5 ", true, -3.5},
        {"+2", true, 2},
        {"1e3", true, 1000},
        {"2.5E-1", true, 0.25},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"", true, kDefault},
        {"", false, kDefault},
        {"-", true, kDefault},
        {".", true, kDefault},
        {"1e", true, kDefault},
        {"1.2.3", true, kDefault},
        {"12abc", true, kDefault},
        {"0x10", true, kDefault},
        {"nan", true, kDefault},
        {"inf", false, kDefault},
        {"1e999", true, kDefault}, // overflow is not a number we can use
        {"+-1", true, kDefault},
    };
    for (const TextFloatCase& c : cases)
        EXPECT_EQ(TextToFloat(c.text, c.plain, kDefault), c.expected)
            << '"' << c.text << "\" plain " << c.plain;
}

// Typed numbers under a comma-decimal locale: the locale's form, grouped in
// threes or not; a full stop that cannot be a grouping is the decimal point as
// people type it; anything else is no number, never another number.
TEST(TextToFloat, LocaleWithCommaDecimal) {
    // A full stop followed by exactly three digits is grouping, so 1.000 is a thousand; with one
    // or two digits and no comma it is the decimal point, as 0.3 and 12.25 show. Beside a comma it
    // must be a true three digit group, else the text is refused.
    SeparatorGuard german(",", ".");
    const TextFloatCase cases[] = {
        {"1.250,5", false, 1250.5},
        {"1250,5", false, 1250.5},
        {"1.234.567", false, 1234567},
        {"-1.000", false, -1000},
        {"0,3", false, 0.3},
        {"0.3", false, 0.3}, // was read as 3: a curve point of 0.3 became 1
        {"1.5", false, 1.5},
        {"12.25", false, 12.25},
        {"1.2.3", false, kDefault},
        {"1.25,5", false, kDefault},
        {"1,2,3", false, kDefault},
        {"1,5.5", false, kDefault},
        {"1,5", true, kDefault},
        {"1.5", true, 1.5},
    };
    for (const TextFloatCase& c : cases)
        EXPECT_EQ(TextToFloat(c.text, c.plain, kDefault), c.expected) << '"' << c.text << '"';
    // TextToInt takes the default second and reads by the same rules: 1.000 is a grouped thousand,
    // while 1.5 is a fraction and so gives the default.
    EXPECT_EQ(TextToInt("1.000", -1, false), 1000);
    EXPECT_EQ(TextToInt("1.5", -1, false), -1);
}

TEST(TextToFloat, LocaleWithBlankThousandsReadsAFullStopAsThePoint) {
    // With blank thousands a full stop cannot be a group mark, so it reads as the point; groups
    // must still hold three digits, and a full stop may not stand beside the comma decimal.
    SeparatorGuard blank(",", " ");
    EXPECT_EQ(TextToFloat("1 250,5", false, kDefault), 1250.5);
    EXPECT_EQ(TextToFloat("1.5", false, kDefault), 1.5); // cannot be misread here
    EXPECT_EQ(TextToFloat("1 25,5", false, kDefault), kDefault);
    EXPECT_EQ(TextToFloat("1.5,5", false, kDefault), kDefault);
}

TEST(TextToFloat, EnglishLocaleRefusesACommaThatIsNoGrouping) {
    // Under English settings a comma counts only as grouping with three digits after it, so 0,3
    // and 12,50 give the default rather than another number.
    SeparatorGuard english(".", ",");
    EXPECT_EQ(TextToFloat("1,250.5", false, kDefault), 1250.5);
    EXPECT_EQ(TextToFloat("0.3", false, kDefault), 0.3);
    EXPECT_EQ(TextToFloat("0,3", false, kDefault), kDefault); // was read as 3
    EXPECT_EQ(TextToFloat("12,50", false, kDefault), kDefault);
}

// 1e39 fits a double but lies beyond float's largest finite value of about 3.4e38, so the default
// comes back.
TEST(TextToSingle, OutOfFloatRangeGivesTheDefault) {
    EXPECT_FLOAT_EQ(TextToSingle("0.1", true, -1), 0.1f);
    EXPECT_EQ(TextToSingle("1e39", true, -1), -1);
}

// TextToInt takes text, default and plain. 12.0 is no integer, and 2147483648, one past the 32-bit
// maximum, is refused by TextToInt but read by TextToInt64.
TEST(TextToInteger, SyntaxRangeAndDefaults) {
    EXPECT_EQ(TextToInt("", 5, false), 5);
    EXPECT_EQ(TextToInt("", 5, true), 5);
    EXPECT_EQ(TextToInt("1,234", 0, false), 1234);
    EXPECT_EQ(TextToInt("1,234", -1, true), -1);
    EXPECT_EQ(TextToInt(" -42 ", 0, true), -42);
    EXPECT_EQ(TextToInt("12.0", -1, true), -1);
    EXPECT_EQ(TextToInt("2147483647", -1, true), 2147483647);
    EXPECT_EQ(TextToInt("2147483648", -1, true), -1);
    EXPECT_EQ(TextToInt64("2147483648", -1, true), 2147483648LL);
}

// The separator is added only when the text already holds something, so the first value goes in
// bare.
TEST(AppendText, SeparatorOnlyBetweenValues) {
    std::string text;
    AppendText(text, "a", ", ");
    EXPECT_EQ(text, "a");
    AppendText(text, "b", ", ");
    EXPECT_EQ(text, "a, b");
}

// NormalizeNumberText turns locale text into plain notation, dropping grouping and making the
// decimal a full stop, so that a plain read can follow; RemoveThousandsSeparators only drops the
// grouping.
TEST(NumberText, NormalizeForPlainReading) {
    EXPECT_EQ(NormalizeNumberText("1,234.5"), "1234.5");
    EXPECT_EQ(RemoveThousandsSeparators("1,234,567"), "1234567");
    SeparatorGuard german(",", ".");
    EXPECT_EQ(NormalizeNumberText("1.234,5"), "1234.5");
    EXPECT_EQ(TextToFloat(NormalizeNumberText("0,705"), true, -1), 0.705);
}

// Only a point after the last path separator, of either slash kind, starts an extension: points in
// folder names stay, and a.b.c loses only its last part.
TEST(RemoveFileExtension, OnlyFromTheNamePart) {
    EXPECT_EQ(RemoveFileExtension("/home/a/plant.PRWProj"), "/home/a/plant");
    EXPECT_EQ(RemoveFileExtension("C:\\jobs\\v1.2\\plant"), "C:\\jobs\\v1.2\\plant");
    EXPECT_EQ(RemoveFileExtension("/data.d/plant"), "/data.d/plant");
    EXPECT_EQ(RemoveFileExtension("a.b.c"), "a.b");
    EXPECT_EQ(RemoveFileExtension("plain"), "plain");
}

// Bytes 1 to 255 must come back unchanged after conversion to UTF-8 and back, and a byte that is
// not valid UTF-8 becomes a question mark on the way back.
TEST(Windows1252, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
    EXPECT_EQ(Windows1252ToUtf8("\x80 5\xb0"), "\u20ac 5\u00b0");
    EXPECT_EQ(Utf8ToWindows1252("bad \xff byte"), "bad ? byte"); // invalid UTF-8
}

// These arrays index from 1: the flow array runs 1 to 10, so begin points at element 1 and end
// minus one at element 10. InRange rejects 0, and the payback array does not reach 8.
TEST(FixedArrays, IndexedFromOne) {
    TFlowPercentArray_Word flows;
    flows[1] = 100;
    flows[10] = 10;
    EXPECT_EQ(*flows.begin(), 100);
    EXPECT_EQ(*(flows.end() - 1), 10);
    EXPECT_TRUE(TFlowPercentArray_Word::InRange(10));
    EXPECT_FALSE(TFlowPercentArray_Word::InRange(0));
    EXPECT_FALSE(TPaybackYearArray_Single::InRange(8));
}

} // namespace
