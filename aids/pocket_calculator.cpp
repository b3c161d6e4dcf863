/*
 * Implements a pocket calculator as a state machine driven by Press, with Paste feeding a number
 * in and Display reading the screen out. Typed digits build the text m_entry, whose parsed value
 * is kept in m_value. An operation key folds m_value into m_accumulator under the pending
 * operation, and Show ends typing by making a computed number current. m_operand records whether a
 * fresh number followed the last operation key, and the repeat fields let = run again. A
 * non-finite result goes through Fail into an error state.
 */
#include "aids/pocket_calculator.h"

#include "engine/text_routines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Significant digits shown for a result: the most a 64-bit float holds for
// certain, so 0.1 + 0.2 shows 0.3.
constexpr int ShownDigits = 15;

// Replaces only the first point; the texts passed here hold at most one.
std::string WithUserSeparator(std::string plain) {
    const std::string& separator = DecimalSeparator();
    if (const auto point = plain.find('.'); point != std::string::npos)
        plain.replace(point, 1, separator);
    return plain;
}

// With 15 significant digits, very large or small values switch to exponent form.
std::string Format(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, ShownDigits);
    return WithUserSeparator(std::string(buffer, result.ptr));
}

// An unreadable text, such as a lone minus, leaves value at 0.
double ParseEntry(const std::string& entry) {
    double value = 0;
    const char* begin = entry.data();
    // from_chars takes no plus sign but a minus sign; "12." reads as 12.
    std::from_chars(begin, begin + entry.size(), value);
    return value;
}

// Counts digits only, so a sign and the point do not use up MaxDigits.
int DigitCount(const std::string& entry) {
    return static_cast<int>(
        std::count_if(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

} // namespace

// Relies on Digit0 to Digit9 having values 0 to 9; 12 is clamped to Digit9.
PocketCalculator::Key PocketCalculator::DigitKey(int Digit) {
    return static_cast<Key>(std::clamp(Digit, 0, 9));
}

void PocketCalculator::Press(Key Pressed) {
    if (Pressed <= Key::Digit9) {
        EnterDigit(static_cast<int>(Pressed));
        return;
    }
    // Clear always resets; in error, ClearEntry and Point reset too. The memory is saved and
    // restored around the reset, and a Point then starts the entry "0.".
    if (Pressed == Key::Clear || (m_error && Pressed == Key::ClearEntry) ||
        (m_error && Pressed == Key::Point)) {
        const double memory = m_memory;
        *this = PocketCalculator();
        m_memory = memory;
        if (Pressed == Key::Point)
            EnterPoint();
        return;
    }
    if (Pressed == Key::MemoryClear) {
        m_memory = 0;
        return;
    }
    if (m_error) // only a digit, the point or a clear key leaves an error
        return;
    switch (Pressed) {
    case Key::Point:
        EnterPoint();
        break;
    case Key::Add:
    case Key::Subtract:
    case Key::Multiply:
    case Key::Divide:
        Operate(Pressed == Key::Add        ? Operation::Add
                : Pressed == Key::Subtract ? Operation::Subtract
                : Pressed == Key::Multiply ? Operation::Multiply
                                           : Operation::Divide);
        break;
    case Key::Equals:
        Equals();
        break;
    case Key::Percent:
        Percent();
        break;
    case Key::SquareRoot:
        // The square root of a negative number is an error rather than a NaN.
        if (m_value < 0)
            Fail();
        else if (Show(std::sqrt(m_value)))
            m_operand = true;
        break;
    case Key::ChangeSign:
        if (!m_entry.empty()) {
            // A zero entry such as 0 or 0. stays unsigned; a negative one loses its minus.
            if (ParseEntry(m_entry) == 0 && m_entry.front() != '-')
                break; // no "-0"
            if (m_entry.front() == '-')
                m_entry.erase(0, 1);
            else
                m_entry.insert(0, 1, '-');
            m_value = ParseEntry(m_entry);
        } else if (m_value != 0) {
            // With no entry the shown result is negated in place.
            m_value = -m_value;
        }
        m_operand = true;
        break;
    case Key::Backspace:
        if (!m_entry.empty()) {
            m_entry.pop_back();
            // Removing the last digit or leaving a bare minus shows 0; without an entry Backspace
            // does nothing.
            if (m_entry.empty() || m_entry == "-")
                m_entry = "0";
            m_value = ParseEntry(m_entry);
        }
        break;
    case Key::ClearEntry:
        m_entry = "0";
        m_value = 0;
        m_operand = true;
        break;
    case Key::MemoryRecall:
        if (Show(m_memory))
            m_operand = true;
        break;
    case Key::MemoryAdd:
    case Key::MemorySubtract: {
        const double memory = Pressed == Key::MemoryAdd ? m_memory + m_value : m_memory - m_value;
        // On overflow the memory keeps its old value and no error is raised.
        if (std::isfinite(memory))
            m_memory = memory;
        m_entry.clear(); // the next digit starts a new number
        break;
    }
    default:
        break;
    }
}

bool PocketCalculator::Paste(std::string_view Text) {
    // NaN as the fallback makes unreadable text fail the finiteness test.
    const double value = TextToFloat(Text, false, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(value))
        return false;
    if (m_error)
        Press(Key::Clear);
    Show(value);
    m_operand = true;
    return true;
}

std::string PocketCalculator::Display() const {
    if (m_error)
        return "Error";
    if (!m_entry.empty())
        return WithUserSeparator(m_entry);
    return Format(m_value);
}

void PocketCalculator::EnterDigit(int Digit) {
    if (m_error)
        Press(Key::Clear);
    if (m_entry.empty())
        m_entry = "0";
    // At 15 digits no digit is added, but a point or a sign change still is.
    if (DigitCount(m_entry) >= MaxDigits)
        return;
    const char digit = static_cast<char>('0' + Digit);
    // A lone zero is replaced, not extended: 0 then 7 gives 7, and -0 then 7 gives -7.
    if (m_entry == "0" || m_entry == "-0")
        m_entry.back() = digit;
    else
        m_entry.push_back(digit);
    m_value = ParseEntry(m_entry);
    m_operand = true;
}

void PocketCalculator::EnterPoint() {
    if (m_entry.empty())
        m_entry = "0";
    // A second point is ignored; m_value needs no update, since a trailing point changes nothing.
    if (m_entry.find('.') == std::string::npos)
        m_entry.push_back('.');
    m_operand = true;
}

void PocketCalculator::Operate(Operation Next) {
    // The pending operation runs only with a fresh operand; an operation key right after another
    // leaves the accumulator alone.
    if (m_pending != Operation::None && m_operand) {
        // Left to right, as typed: 2 + 3 x 4 is 20.
        bool ok = true;
        const double result = Apply(m_accumulator, m_pending, m_value, ok);
        if (!ok || !Show(result)) {
            Fail();
            return;
        }
        m_accumulator = result;
    } else if (m_pending == Operation::None) {
        m_accumulator = m_value;
    }
    m_pending = Next; // a second operation key in a row replaces the first
    // A new operation ends any = repeat.
    m_repeatOp = Operation::None;
    m_entry.clear();
    m_operand = false;
}

void PocketCalculator::Equals() {
    Operation op = m_pending;
    double left = m_accumulator;
    double right = m_operand ? m_value : m_accumulator; // 5 + = is 10
    if (op == Operation::None) {
        op = m_repeatOp; // 2 x 3 = = is 18
        left = m_value;
        right = m_repeatOperand;
    }
    // With nothing to repeat, = only ends the entry.
    if (op == Operation::None) {
        m_entry.clear();
        return;
    }
    bool ok = true;
    const double result = Apply(left, op, right, ok);
    if (!ok || !Show(result)) {
        Fail();
        return;
    }
    m_pending = Operation::None;
    // The operation and its right side are kept for the next =.
    m_repeatOp = op;
    m_repeatOperand = right;
    m_operand = false;
}

void PocketCalculator::Percent() {
    // 200 + 10 % takes 10 % of 200 (20), so = gives 220. 200 x 10 % and
    // 200 / 10 % finish at once with 10 % as 0.1: 20 and 2,000, which = keeps.
    if (m_pending == Operation::Multiply || m_pending == Operation::Divide) {
        bool ok = true;
        const double result = Apply(m_accumulator, m_pending, m_value / 100, ok);
        if (!ok || !Show(result)) {
            Fail();
            return;
        }
        // The percent finishes the calculation, so nothing stays pending or repeatable.
        m_pending = Operation::None;
        m_repeatOp = Operation::None;
        m_operand = true;
        return;
    }
    const bool ofAccumulator = m_pending == Operation::Add || m_pending == Operation::Subtract;
    // Outside add or subtract the percent only divides: 50 % gives 0.5.
    const double result = ofAccumulator ? m_accumulator * m_value / 100 : m_value / 100;
    if (Show(result))
        m_operand = true;
}

bool PocketCalculator::Show(double Value) {
    if (!std::isfinite(Value)) {
        Fail();
        return false;
    }
    // -0.0 compares equal to 0, so every zero is stored as plain 0.
    m_value = Value == 0 ? 0 : Value; // no "-0"
    m_entry.clear();
    return true;
}

// The memory survives an error.
void PocketCalculator::Fail() {
    m_error = true;
    m_value = 0;
    m_accumulator = 0;
    m_pending = Operation::None;
    m_repeatOp = Operation::None;
    m_entry.clear();
    m_operand = false;
}

double PocketCalculator::Apply(double Left, Operation Op, double Right, bool& Ok) const {
    double result = 0;
    switch (Op) {
    case Operation::Add:
        result = Left + Right;
        break;
    case Operation::Subtract:
        result = Left - Right;
        break;
    case Operation::Multiply:
        result = Left * Right;
        break;
    case Operation::Divide:
        // Division by zero is reported through Ok instead of giving an infinity.
        if (Right == 0) {
            Ok = false;
            return 0;
        }
        result = Left / Right;
        break;
    case Operation::None:
        result = Right;
        break;
    }
    // Ok also turns false when the result overflows to an infinity.
    Ok = std::isfinite(result);
    return result;
}
