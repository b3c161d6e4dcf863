// Number <-> text conversion, plain and locale, and the small text helpers the
// program shares.
//
// "Plain" is the language-neutral notation used by files and the settings
// store: optional sign, digits, a full stop as decimal point, optional
// exponent, no thousands separators. "Locale" uses the process-wide separator
// pair below, which the application sets once at start-up from the user's
// locale. A bad text never throws: it yields the caller's default.
#pragma once

#include "engine/zel_types.h"

#include <cstdint>
#include <string>
#include <string_view>

// ---- process-wide separators -------------------------------------------------

// Sets the decimal and thousands separators (each one character, UTF-8 encoded;
// the thousands separator may be empty for "no grouping"). When both are the
// same character the pair falls back to "." and "," so that numbers stay
// readable both ways.
void SetNumberSeparators(std::string_view decimalSeparator, std::string_view thousandSeparator);
const std::string& DecimalSeparator();
const std::string& ThousandSeparator();

// ---- number to text ----------------------------------------------------------

// Value with exactly `Decimals` decimals, padded on the left with blanks to at
// least `Width` characters. Plain: no grouping, "." as decimal point. Locale:
// integer part grouped by threes with the thousands separator, the locale
// decimal separator. Not-a-number is "Nan", infinities "+Inf" and "-Inf".
std::string FloatToText(int Width, int Decimals, bool Plain, double Value);
std::string SingleToText(int Width, int Decimals, bool Plain, float Value);
std::string IntToText(std::int64_t Value, int Width, bool Plain);
std::string ByteToText(std::uint8_t Value, int Width, bool Plain);
std::string WordToText(std::uint16_t Value, int Width, bool Plain);

// ---- text to number ----------------------------------------------------------

// Plain: the text is read in plain notation. Locale: every thousands separator
// is removed and the rest is read with the locale decimal separator. Leading
// and trailing blanks are allowed; anything else that is not a finite number
// gives Default.
double TextToFloat(std::string_view Text, bool Plain, double Default);
double TextToDouble(std::string_view Text, bool Plain, double Default);
float TextToSingle(std::string_view Text, bool Plain, float Default);
std::int32_t TextToInt(std::string_view Text, std::int32_t Default, bool Plain);
std::int64_t TextToInt64(std::string_view Text, std::int64_t Default, bool Plain);
std::uint16_t TextToWord(std::string_view Text, std::uint16_t Default, bool Plain);

// ---- text helpers --------------------------------------------------------------

// Appends Separator and Value, or only Value when Text is empty.
void AppendText(std::string& Text, std::string_view Value, std::string_view Separator);

constexpr std::uint16_t BoolToWord(bool Value) {
    return Value ? 1 : 0;
}
constexpr bool WordToBool(std::uint16_t Value) {
    return Value != 0;
}

// Membership in a byte set; false for any value above 255.
bool IsInByteSet(std::uint16_t Value, const TZelByteSet& Set);

// Moves the first Count characters of Text into Left. Left is empty and Text
// unchanged when Text is empty or Count < 1.
void SplitLeft(std::string& Text, int Count, std::string& Left);

// Cuts the text before the first Separator off Text into Token. False, with an
// empty Token, when Text holds no Separator. With Trim, Token is blank-trimmed
// and Text loses its leading and trailing blanks before and after the cut,
// except at an end where Text starts or ends with the separator itself.
bool ExtractToken(std::string_view Separator, std::string& Text, std::string& Token, bool Trim);

// Options of SplitText, combined with |.
inline constexpr int SplitKeepRemainder = 1; // append the text after the last separator
inline constexpr int SplitSkipEmpty = 2;     // leave out empty elements
inline constexpr int SplitTrim = 4;          // blank-trim every element

// Splits Text at every Separator into Parts (emptied first). True when Parts
// received at least one element.
bool SplitText(std::string_view Separator, std::string& Text, TZelStringArray& Parts, int Options);

// The text with every locale thousands separator removed and the locale decimal
// separator replaced by ".", ready for plain reading.
std::string NormalizeNumberText(std::string_view Text);
std::string RemoveThousandsSeparators(std::string_view Text);

// The file name without its extension (from the last "." of the name part).
std::string RemoveFileExtension(std::string_view FileName);

// An 8-bit copy of a UTF-8 text in the Windows-1252 code page that project
// files and mail message fields use; characters it cannot hold become "?".
std::string ToNewAnsiPChar(std::string_view Text);
std::string Utf8ToWindows1252(std::string_view Text);
std::string Windows1252ToUtf8(std::string_view Text);

// Reverses elements 0..HighIndex in place; nothing happens when HighIndex < 1.
template <typename Container> void ReverseItems(Container& Items, int HighIndex) {
    if (HighIndex < 1 || static_cast<std::size_t>(HighIndex) >= Items.size())
        return;
    for (int lo = 0, hi = HighIndex; lo < hi; ++lo, --hi)
        std::swap(Items[static_cast<std::size_t>(lo)], Items[static_cast<std::size_t>(hi)]);
}
template <typename Container> void ReverseBytes(Container& Items, int HighIndex) {
    ReverseItems(Items, HighIndex);
}
template <typename Container> void ReverseIntegers(Container& Items, int HighIndex) {
    ReverseItems(Items, HighIndex);
}
template <typename Container> void ReverseStrings(Container& Items, int HighIndex) {
    ReverseItems(Items, HighIndex);
}

// Sends Text to the debugger output channel (the debugger on Windows, standard
// error elsewhere); an empty text is not sent.
void DebugOutput(std::string_view Text);
