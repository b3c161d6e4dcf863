#include "app/number_entry.h"

#include "engine/text_routines.h"
#include "engine/unit_conversion.h"

#include <cctype>

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits at the front of text; answers how many there were.
std::size_t DigitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    return n;
}

// Digits, optionally grouped: "1234" or "1,234,567" (first group 1 to 3
// digits, every further group exactly 3). Appends the bare digits to plain.
bool ReadIntegerPart(std::string_view& text, std::string_view thousands, std::string& plain) {
    std::size_t first = DigitRun(text);
    plain.append(text.substr(0, first));
    text.remove_prefix(first);
    if (thousands.empty() || text.substr(0, thousands.size()) != thousands)
        return true;
    if (first == 0 || first > 3)
        return false;
    while (!text.empty() && text.substr(0, thousands.size()) == thousands) {
        text.remove_prefix(thousands.size());
        if (DigitRun(text) != 3)
            return false;
        plain.append(text.substr(0, 3));
        text.remove_prefix(3);
    }
    return true;
}

// "-" integer-part [decimal digits]; at least one digit somewhere.
std::optional<double> ReadWith(std::string_view text, std::string_view decimal,
                               std::string_view thousands) {
    std::string plain;
    if (!text.empty() && text.front() == '-') {
        plain += '-';
        text.remove_prefix(1);
    }
    const std::size_t before = plain.size();
    if (!ReadIntegerPart(text, thousands, plain))
        return std::nullopt;
    const bool integerDigits = plain.size() > before;
    bool fractionDigits = false;
    if (!text.empty() && text.substr(0, decimal.size()) == decimal) {
        text.remove_prefix(decimal.size());
        const std::size_t n = DigitRun(text);
        plain += '.';
        plain.append(text.substr(0, n));
        text.remove_prefix(n);
        fractionDigits = n > 0;
    }
    if (!text.empty() || (!integerDigits && !fractionDigits))
        return std::nullopt;
    return TextToFloat(plain, true, 0);
}

} // namespace

std::optional<double> ReadNumberEntry(std::string_view Text) {
    const std::string_view text = Trimmed(Text);
    if (text.empty())
        return std::nullopt;
    if (auto value = ReadWith(text, DecimalSeparator(), ThousandSeparator()))
        return value;
    // "0.3" under a locale whose decimal point is a comma: a full stop that
    // cannot be a thousands separator here is the decimal point.
    if (DecimalSeparator() != ".")
        return ReadWith(text, ".", {});
    return std::nullopt;
}

NumberEntryCheck CheckNumberEntry(const TParameterRegistry& Registry, int Parameter,
                                  const std::string& Text, float Maximum) {
    NumberEntryCheck check;
    double value = 0;
    if (!Trimmed(Text).empty()) {
        const std::optional<double> read = ReadNumberEntry(Text);
        if (!read) {
            check.IsNumber = false;
            check.Text = Text;
            return check;
        }
        value = *read;
    }
    const double minimum = Registry.PrmMinimum(Parameter);
    if (value > Maximum) {
        value = Maximum;
        check.Clamped = true;
    } else if (value < minimum) {
        value = minimum;
        check.Clamped = true;
    }
    check.Text = FloatToText(0, Registry.PrmDecimals(Parameter), false, value);
    check.Value = static_cast<float>(TextToFloat(check.Text, false, value));
    return check;
}

float EntryMaximum(const TParameterRegistry& Registry, int Parameter, bool PowerInKw,
                   int IncentivePer) {
    if (Parameter == kPrmMotorPower && PowerInKw)
        return static_cast<float>(HpToKw(MaxMotorPowerHp));
    if (Parameter == kPrmMotorPowerRebate && IncentivePer != 1)
        return MaxIncentivePerPowerUnit;
    return Registry.PrmMaximum(Parameter);
}
