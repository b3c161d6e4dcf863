/*
 * Builds indented JSON text one value at a time. A stack of levels records, for each open object
 * or array, whether it is an object, whether it is still empty and whether it holds objects.
 * BeforeValue and Key use that to place commas, and a flag set by Key keeps the value after it
 * from adding a second comma. Object keys each start an indented line, two spaces per level, while
 * arrays of plain values stay on one line. Strings are escaped and any invalid UTF-8 byte is
 * replaced, and non-finite numbers become quoted strings.
 */
#include "cli/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The UTF-8 replacement character, emitted once for each byte that does not begin a valid
// sequence.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Every whole number below 2^53 is a double exactly.
constexpr double kExactWholeLimit = 9007199254740992.0;

// Length of the valid UTF-8 sequence at the start of Text, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view Text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
    const auto continuation = [&](std::size_t i) {
        return i < Text.size() && (byte(i) & 0xC0) == 0x80;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // No overlong forms and no UTF-16 surrogates.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// JSON has no NaN or infinity literals, so these are written as quoted strings; negative zero
// skips the integer path so it keeps its sign.
template <typename T> void AppendNumber(std::string& Out, T Value) {
    if (std::isnan(Value)) {
        Out += "\"Nan\"";
        return;
    }
    if (std::isinf(Value)) {
        Out += Value > 0 ? "\"+Inf\"" : "\"-Inf\"";
        return;
    }
    std::array<char, 32> buffer{};
    std::to_chars_result result{};
    // Most results are whole numbers (zeros above all); below 2^53 they are
    // exact as integers, and integer conversion is several times faster.
    if (std::fabs(Value) < kExactWholeLimit && Value == std::trunc(Value) &&
        !(Value == 0 && std::signbit(Value)))
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                               static_cast<std::int64_t>(Value));
    else
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value);
    Out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

} // namespace

void AppendJsonString(std::string& Out, std::string_view Text) {
    static constexpr char kHex[] = "0123456789abcdef";
    Out += '"';
    std::size_t i = 0;
    while (i < Text.size()) {
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(Text.substr(i));
            if (length == 0) {
                Out += kReplacementCharacter;
                ++i;
            } else {
                Out.append(Text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            Out += "\\\"";
            break;
        case '\\':
            Out += "\\\\";
            break;
        case '\n':
            Out += "\\n";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\t':
            Out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                Out += "\\u00";
                Out += kHex[c >> 4];
                Out += kHex[c & 0xF];
            } else {
                Out += static_cast<char>(c);
            }
        }
        ++i;
    }
    Out += '"';
}

// Indentation is two spaces for each container still open.
void JsonWriter::NewLine() {
    m_out += '\n';
    m_out.append(2 * m_levels.size(), ' ');
}

// After a key the comma was already written by Key; at top level there is no container and so no
// comma.
void JsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (!level.Empty)
        m_out += ',';
    level.Empty = false;
}

// Must be called inside an open object; it writes its own comma and line break, then sets
// m_afterKey for the value that follows.
void JsonWriter::Key(std::string_view Name) {
    Level& level = m_levels.back();
    if (!level.Empty)
        m_out += ',';
    level.Empty = false;
    NewLine();
    AppendJsonString(m_out, Name);
    m_out += ": ";
    m_afterKey = true;
}

// An object inside an array marks that array as holding objects and starts on its own line, so
// arrays of objects print one object per line.
void JsonWriter::BeginObject() {
    BeforeValue();
    if (!m_levels.empty() && !m_levels.back().IsObject) {
        m_levels.back().HoldsObjects = true;
        NewLine();
    }
    m_out += '{';
    m_levels.push_back({true, true, false});
}

// An empty object closes on the same line as "{}"; closing the outermost object ends the output
// with a newline.
void JsonWriter::EndObject() {
    const bool empty = m_levels.back().Empty;
    m_levels.pop_back();
    if (!empty)
        NewLine();
    m_out += '}';
    if (m_levels.empty())
        m_out += '\n';
}

// Arrays start no new line, so arrays of numbers stay compact, like [1,2,3].
void JsonWriter::BeginArray() {
    BeforeValue();
    m_out += '[';
    m_levels.push_back({false, true, false});
}

// The closing bracket gets its own line only when the array held objects.
void JsonWriter::EndArray() {
    const bool holdsObjects = m_levels.back().HoldsObjects;
    m_levels.pop_back();
    if (holdsObjects)
        NewLine();
    m_out += ']';
}

void JsonWriter::Number(double Value) {
    BeforeValue();
    AppendNumber(m_out, Value);
}

void JsonWriter::Number(float Value) {
    BeforeValue();
    AppendNumber(m_out, Value);
}

// 24 characters cover any 64-bit integer, whose longest form, the minimum with its sign, has 20.
void JsonWriter::Integer(std::int64_t Value) {
    BeforeValue();
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value);
    m_out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

void JsonWriter::Bool(bool Value) {
    BeforeValue();
    m_out += Value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    m_out += "null";
}

void JsonWriter::String(std::string_view Text) {
    BeforeValue();
    AppendJsonString(m_out, Text);
}
