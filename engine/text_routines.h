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
std::string IntToText(std::int64_t Value, int Width, bool Plain);

// ---- text to number ----------------------------------------------------------

// Plain: the text is read in plain notation. Locale: the number as a user types
// it, with the locale decimal separator and thousands separators only where
// they group the whole part in threes; where the locale groups with a full
// stop, a full stop that groups nothing is the decimal point ("0.3"). Leading
// and trailing blanks are allowed; anything else that is not a finite number
// gives Default, never another number.
double TextToFloat(std::string_view Text, bool Plain, double Default);
float TextToSingle(std::string_view Text, bool Plain, float Default);
std::int32_t TextToInt(std::string_view Text, std::int32_t Default, bool Plain);
std::int64_t TextToInt64(std::string_view Text, std::int64_t Default, bool Plain);

// ---- text helpers --------------------------------------------------------------

// Appends Separator and Value, or only Value when Text is empty.
void AppendText(std::string& Text, std::string_view Value, std::string_view Separator);

// The text with every locale thousands separator removed and the locale decimal
// separator replaced by ".", ready for plain reading.
std::string NormalizeNumberText(std::string_view Text);
std::string RemoveThousandsSeparators(std::string_view Text);

// The file name without its extension (from the last "." of the name part).
std::string RemoveFileExtension(std::string_view FileName);

// Project files are Windows-1252; characters it cannot hold become "?".
std::string Utf8ToWindows1252(std::string_view Text);
std::string Windows1252ToUtf8(std::string_view Text);
// True when Text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view Text);
// True when every character of the UTF-8 Text has a byte of its own in Windows-1252.
bool FitsWindows1252(std::string_view Text);

// Control characters written where a reader sees them: C0 controls and DEL
// as "\x1B", C1 controls (UTF-8) as "\u009B"; the characters of Kept (a line
// break, a tab where the output lays them out) and everything else as they are.
// Texts from project files and command lines pass through this on their way to
// a terminal or a report, where ESC and its kin would be taken as commands.
std::string EscapeControlCharacters(std::string_view Text, std::string_view Kept = {});

// Sends Text to the debugger output channel (the debugger on Windows, standard
// error elsewhere); an empty text is not sent.
void DebugOutput(std::string_view Text);
