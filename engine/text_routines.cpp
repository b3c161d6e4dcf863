/*
 * Converts numbers to text and back in two notations: plain, with a full stop and no grouping, and
 * locale, which uses the separator pair held by Separators. The file also holds small text helpers
 * for UTF-8 and Windows-1252 conversion, validity checks, control-character escaping and debug
 * output. Formatting always builds plain text in FixedNotation first; LocaleNotation derives the
 * locale form from that text, and PadLeft pads last. Parsing runs the other way: LocaleToPlain
 * rewrites locale text into plain notation, and the same strict plain readers then read it, so a
 * refusal in either path ends in the caller's default. Until SetNumberSeparators runs, "." and ","
 * are used.
 */
#include "engine/text_routines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The one separator pair read by every locale formatter and parser; it starts as "." and "," and
// only SetNumberSeparators changes it.
struct SeparatorPair {
    std::string decimal = ".";
    std::string thousand = ",";
};

// A function-local static, so the pair is built on first use and every caller, before or after
// SetNumberSeparators, sees the same object.
SeparatorPair& Separators() {
    static SeparatorPair pair;
    return pair;
}

bool IsBlank(char c) {
    // Any byte up to and including the space counts as blank, so tabs, line breaks and other C0
    // controls are trimmed too; UTF-8 bytes are above 0x7F and never count.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Counts each byte that is not of the form 10xxxxxx, so each character counts once: "é" as C3
    // A9 counts as one.
    for (char c : text)
        if (!IsUtf8Continuation(c))
            ++count;
    return count;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would be found at every position without advancing, so the text is left
    // unchanged instead.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not scanned again; from "," to "" turns "1,234,567" into "1234567".
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

std::string PadLeft(std::string text, int width) {
    // Width is measured in characters, not bytes, so a multi-byte separator does not shorten the
    // padding; a width of zero or less, or a text already that wide, is left as it is.
    const std::size_t count = CharacterCount(text);
    if (width > 0 && count < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - count, ' ');
    return text;
}

// Fixed notation with "." and no grouping, correctly rounded and independent of
// the C library's locale (which a GUI toolkit may have switched).
std::string FixedNotation(double value, int decimals) {
    // Special values bypass to_chars so that they get the "Nan", "+Inf" and "-Inf" spellings
    // rather than its own.
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    decimals = decimals < 0 ? 0 : decimals;
    // The largest double has 309 integer digits, so 320 characters plus the decimals hold any
    // finite value with its sign and point.
    std::string buffer(static_cast<std::size_t>(320 + decimals), '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    // Cuts the buffer to the characters to_chars wrote.
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    // A value that rounds to zero is shown without a sign: "-0.00" reads as a fault.
    if (!buffer.empty() && buffer.front() == '-' &&
        buffer.find_first_not_of("-0.") == std::string::npos)
        buffer.erase(0, 1);
    return buffer;
}

// Groups the integer digits of a plain fixed-notation number by threes and puts
// in the locale separators.
std::string LocaleNotation(const std::string& plain) {
    // The special spellings carry no digits to group and pass through unchanged.
    if (plain == "Nan" || plain == "+Inf" || plain == "-Inf")
        return plain;
    const SeparatorPair& sep = Separators();
    // A leading minus stays outside the grouped digits; the integer digits end at the point, or at
    // the end of the text when there are no decimals.
    std::size_t digitsBegin = (!plain.empty() && plain.front() == '-') ? 1 : 0;
    std::size_t point = plain.find('.');
    std::size_t digitsEnd = point == std::string::npos ? plain.size() : point;

    std::string out = plain.substr(0, digitsBegin);
    const std::size_t digitCount = digitsEnd - digitsBegin;
    for (std::size_t i = 0; i < digitCount; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "-1234567.50" has seven digits, gets separators before the 2nd and 5th, and becomes
        // "-1,234,567.50" with the default pair.
        if (i > 0 && (digitCount - i) % 3 == 0)
            out += sep.thousand;
        out += plain[digitsBegin + i];
    }
    if (point != std::string::npos) {
        // Only the separator is localised; the decimals are copied as they are.
        out += sep.decimal;
        out.append(plain, point + 1, std::string::npos);
    }
    return out;
}

// Plain syntax: optional sign, digits with an optional "." and decimals, an
// optional exponent; at least one mantissa digit.
bool IsPlainFloatSyntax(std::string_view text) {
    std::size_t i = 0;
    // Consumes a run of ASCII digits from i and answers how many it took.
    auto digits = [&]() {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits may sit on either side of the point ("5.", ".5"), but ".", "+" or "e3" alone carry
    // none and are refused.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        // An exponent marker needs at least one digit, so "1e" and "1e+" are refused.
        if (digits() == 0)
            return false;
    }
    // Anything left over, such as "inf", "nan", hex digits or a comma, makes the whole text
    // invalid.
    return i == text.size();
}

bool ParsePlainFloat(std::string_view text, double& value) {
    text = TrimBlanks(text);
    // The syntax check runs first because from_chars would also accept forms like "inf" and "nan"
    // that plain notation does not allow.
    if (!IsPlainFloatSyntax(text))
        return false;
    // from_chars does not take a leading plus sign, so the plus is removed after the syntax check
    // has allowed it.
    if (text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // A value too large for a double is refused, and the result is stored only on success, so
    // value keeps its old content on failure.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParsePlainInt(std::string_view text, std::int64_t& value) {
    text = TrimBlanks(text);
    // A leading plus is removed for from_chars, and the second check refuses "+-5", which would
    // otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return false;
    }
    std::int64_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at a point or exponent, so "1.5" and "1e3" leave text unread and are
    // refused; a value outside 64 bits gives an error code.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// The locale text turned into plain notation; false when it holds a full stop
// that is neither the decimal nor the thousands separator.
// Thousands separators are read only where they group the whole part in
// threes ("1.234.567,5" in German): anything else is no grouping, so the text
// cannot hide another number behind a dropped separator.
bool IsGroupedWholePart(std::string_view whole, const std::string& thousand) {
    std::size_t start = 0;
    // A sign before the first group is skipped.
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+'))
        start = 1;
    bool first = true;
    while (true) {
        const std::size_t next = whole.find(thousand, start);
        const std::string_view group = whole.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start);
        // The first group may hold one to three digits and every later group exactly three:
        // "1,234,567" passes, but "1,23", "1234,567" and "1,,234" do not.
        if (group.empty() || (first ? group.size() > 3 : group.size() != 3))
            return false;
        for (char c : group)
            if (c < '0' || c > '9')
                return false;
        if (next == std::string_view::npos)
            return true;
        first = false;
        start = next + thousand.size();
    }
}

// A number as the user types it: the locale's form, with or without grouping;
// where the locale groups with a full stop, a full stop that cannot be a
// grouping ("0.3", "12.5") is read as the decimal point, as people type it.
bool LocaleToPlain(std::string_view text, std::string& plain) {
    text = TrimBlanks(text);
    // References into the shared pair, valid for the whole call.
    const std::string& decimal = Separators().decimal;
    const std::string& thousand = Separators().thousand;
    // Only the first decimal separator splits the text; fraction keeps that separator, which is
    // stripped below, and is empty when there is none.
    const std::size_t point = text.find(decimal);
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point);
    // Thousands separators are looked for only in the whole part, and only when the locale has
    // one.
    if (!thousand.empty() && whole.find(thousand) != std::string_view::npos) {
        if (IsGroupedWholePart(whole, thousand)) {
            plain = std::string(whole);
            ReplaceAll(plain, thousand, "");
        } else if (thousand == "." && point == std::string_view::npos &&
                   std::count(text.begin(), text.end(), '.') == 1) {
            // With "." as the thousands separator, a single full stop in a text without a decimal
            // separator is read as the decimal point when it groups nothing: German "12.5" stays
            // "12.5" and reads as 12.5, while "1.234" was grouped above and gives 1234.
            plain = std::string(text);
            return true;
        } else {
            // Any other misplaced thousands separator, such as "1,23" with ",", makes the text
            // unreadable rather than a different number.
            return false;
        }
    } else {
        // Without grouping, the whole part is kept as typed; any full stop in it is judged by the
        // last check.
        plain = std::string(whole);
    }
    if (!fraction.empty()) {
        std::string rest(fraction.substr(decimal.size()));
        // Refuses a second decimal separator, a thousands separator after the decimal one, or any
        // full stop in the decimals when the decimal separator is not ".": German "1,5.3" fails.
        if (rest.find(decimal) != std::string::npos ||
            (!thousand.empty() && rest.find(thousand) != std::string::npos) ||
            (decimal != "." && rest.find('.') != std::string::npos))
            return false;
        plain += "." + rest;
    }
    // With a decimal separator other than ".", plain may hold at most one full stop: with "," and
    // a blank thousands separator, "1.2,5" becomes "1.2.5" and is refused, while "1.5" reads as
    // 1.5.
    return decimal == "." || plain.find('.') == plain.rfind('.');
}

bool ParseFloat(std::string_view text, bool plain, double& value) {
    // Plain text skips normalisation; locale text is first rewritten into plain notation and then
    // passes the same strict reader.
    if (plain)
        return ParsePlainFloat(text, value);
    std::string normalized;
    return LocaleToPlain(text, normalized) && ParsePlainFloat(normalized, value);
}

bool ParseInt(std::string_view text, bool plain, std::int64_t& value) {
    if (plain)
        return ParsePlainInt(text, value);
    std::string normalized;
    // A locale text with decimals normalises to something like "12.5", which the integer reader
    // then refuses.
    return LocaleToPlain(text, normalized) && ParsePlainInt(normalized, value);
}

} // namespace

void SetNumberSeparators(std::string_view decimalSeparator, std::string_view thousandSeparator) {
    SeparatorPair& sep = Separators();
    // An empty decimal separator, or one equal to the thousands separator, would make numbers
    // ambiguous, so the default pair is restored; an empty thousands separator alone is kept and
    // means no grouping.
    if (decimalSeparator.empty() || decimalSeparator == thousandSeparator) {
        sep.decimal = ".";
        sep.thousand = ",";
        return;
    }
    sep.decimal = std::string(decimalSeparator);
    sep.thousand = std::string(thousandSeparator);
}

const std::string& DecimalSeparator() {
    return Separators().decimal;
}
const std::string& ThousandSeparator() {
    return Separators().thousand;
}

std::string FloatToText(int Width, int Decimals, bool Plain, double Value) {
    std::string plain = FixedNotation(Value, Decimals);
    // Padding comes after localising, so the width counts the separators too.
    return PadLeft(Plain ? std::move(plain) : LocaleNotation(plain), Width);
}

std::string IntToText(std::int64_t Value, int Width, bool Plain) {
    // Integers take the float path with zero decimals, so they get the same grouping, padding and
    // special spellings.
    return FloatToText(Width, 0, Plain, static_cast<double>(Value));
}

double TextToFloat(std::string_view Text, bool Plain, double Default) {
    double value = 0;
    // On any refusal the caller's Default is returned as given.
    return ParseFloat(Text, Plain, value) ? value : Default;
}

float TextToSingle(std::string_view Text, bool Plain, float Default) {
    double value = 0;
    // 3.4028234663852886e38 is the largest finite float, so a larger magnitude gives Default
    // rather than an infinity from the cast.
    if (!ParseFloat(Text, Plain, value) || std::fabs(value) > 3.4028234663852886e38)
        return Default;
    return static_cast<float>(value);
}

std::int32_t TextToInt(std::string_view Text, std::int32_t Default, bool Plain) {
    std::int64_t value = 0;
    // A value that parses as 64-bit but lies outside the 32-bit range gives Default, not a
    // truncated number.
    if (!ParseInt(Text, Plain, value) || value < INT32_MIN || value > INT32_MAX)
        return Default;
    return static_cast<std::int32_t>(value);
}

std::int64_t TextToInt64(std::string_view Text, std::int64_t Default, bool Plain) {
    std::int64_t value = 0;
    return ParseInt(Text, Plain, value) ? value : Default;
}

void AppendText(std::string& Text, std::string_view Value, std::string_view Separator) {
    // The separator goes only between items, never before the first.
    if (!Text.empty())
        Text += Separator;
    Text += Value;
}

std::string RemoveThousandsSeparators(std::string_view Text) {
    std::string text(Text);
    // With no thousands separator set, ReplaceAll leaves the text as it is.
    ReplaceAll(text, Separators().thousand, "");
    return text;
}

std::string NormalizeNumberText(std::string_view Text) {
    // Thousands separators go first, so that with a "." thousands separator and a "," decimal the
    // full stops are gone before the comma becomes one.
    std::string text = RemoveThousandsSeparators(Text);
    if (Separators().decimal != ".")
        ReplaceAll(text, Separators().decimal, ".");
    return text;
}

std::string RemoveFileExtension(std::string_view FileName) {
    // A dot before the last slash or backslash belongs to a folder name: "dir.v2/file" is returned
    // whole, and "dir/file.txt" becomes "dir/file".
    const std::size_t nameStart = FileName.find_last_of("/\\");
    const std::size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos || (nameStart != std::string_view::npos && dot < nameStart))
        return std::string(FileName);
    return std::string(FileName.substr(0, dot));
}

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; the five bytes the code page
// leaves undefined map to the C1 control of the same number so that any file
// round-trips unchanged.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    // Writes the code point in one to four bytes according to its size; for example 0xE9 becomes
    // C3 A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i], advancing i; an invalid sequence
// yields U+FFFD and advances one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length; a continuation byte, or a byte from 0xF8 up,
    // gives 0 and counts as broken.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // A sequence cut off by the end of the text is broken too; i must be below the text size on
    // entry.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // A missing continuation byte advances past the lead only, so the next call starts again
        // at the byte that follows; overlong forms and surrogates decode here without complaint,
        // and IsValidUtf8 checks them.
        if (!IsUtf8Continuation(text[i + static_cast<std::size_t>(k)])) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

} // namespace

std::string Utf8ToWindows1252(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const char32_t cp = DecodeUtf8(Text, i);
        // Below 0x80, and from 0xA0 to 0xFF, the code point equals its Windows-1252 byte.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // Everything else is looked up in the table for bytes 0x80..0x9F, where the index gives
        // the byte; U+FFFD from broken input is not in the table and also becomes "?".
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp)
                mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte becomes exactly one character, so Utf8ToWindows1252 turns the result back into
        // the same bytes.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

bool IsValidUtf8(std::string_view Text) {
    for (std::size_t i = 0; i < Text.size();) {
        const auto lead = static_cast<unsigned char>(Text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length is worked out here too, because DecodeUtf8 reports a failure only by how far
        // it moves.
        const std::size_t length = (lead >> 5) == 0x6    ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        const std::size_t start = i;
        const char32_t cp = DecodeUtf8(Text, i);
        // DecodeUtf8 advances one byte on a broken sequence; a whole one is read at once.
        if (length == 0 || i - start != length)
            return false;
        // The smallest code point each length may carry; anything below it is an overlong form, so
        // C0 80, which decodes to 0, is refused.
        constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < shortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

bool FitsWindows1252(std::string_view Text) {
    for (std::size_t i = 0; i < Text.size();) {
        const char32_t cp = DecodeUtf8(Text, i);
        // Uses the same direct ranges and table as Utf8ToWindows1252, so true means that
        // conversion would substitute no "?"; broken UTF-8 decodes to U+FFFD and answers false.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
            continue;
        if (std::find(std::begin(kCp1252High), std::end(kCp1252High), cp) == std::end(kCp1252High))
            return false;
    }
    return true;
}

void DebugOutput(std::string_view Text) {
    if (Text.empty())
        return;
#ifdef _WIN32
    // OutputDebugStringA needs a terminated string, hence the copy.
    OutputDebugStringA(std::string(Text).c_str());
#else
    // Elsewhere each text gets a line of its own and is flushed at once.
    std::fwrite(Text.data(), 1, Text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
#endif
}

std::string EscapeControlCharacters(std::string_view Text, std::string_view Kept) {
    const auto escape = [](const char* Format, unsigned Code) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, Format, Code);
        return std::string(escaped);
    };
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto c = static_cast<unsigned char>(Text[i]);
        // Kept applies only to C0 controls and DEL; the C1 branch below takes no notice of it.
        if ((c < 0x20 || c == 0x7F) && Kept.find(Text[i]) == std::string_view::npos) {
            // Example: ESC, byte 0x1B, becomes the four characters \x1B.
            out += escape("\\x%02X", c);
        } else if (c == 0xC2 && i + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[i + 1]) <= 0x9F) {
            // In UTF-8 a C1 control is C2 followed by 80..9F, and the second byte equals the code
            // point, so that byte is printed and ++i consumes both; C2 A0 and above pass through.
            out += escape("\\u%04X", static_cast<unsigned char>(Text[++i]));
        } else {
            out += Text[i];
        }
    }
    return out;
}
