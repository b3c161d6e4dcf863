#include "app/number_entry.h"

#include "engine/text_routines.h"
#include "engine/unit_conversion.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace {

bool IsBlankText(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::optional<double> ReadNumberEntry(std::string_view Text) {
    // The engine reads the locale's form and an unambiguous full stop, and
    // answers the default for anything else.
    const double value = TextToFloat(Text, false, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

NumberEntryCheck CheckNumberEntry(const TParameterRegistry& Registry, int Parameter,
                                  const std::string& Text, float Maximum) {
    NumberEntryCheck check;
    double value = 0;
    if (!IsBlankText(Text)) {
        const std::optional<double> read = ReadNumberEntry(Text);
        if (!read) {
            check.IsNumber = false;
            check.Text = Text;
            return check;
        }
        value = *read;
    }
    // The range ends are floats, and so is the value the field keeps: compared
    // as that float, the field's own minimum (0.2 is 0.2000000030 as a float) is in range.
    const double minimum = Registry.PrmMinimum(Parameter);
    const auto held = static_cast<float>(value);
    if (held > Maximum) {
        value = Maximum;
        check.Clamped = true;
    } else if (held < minimum) {
        value = minimum;
        check.Clamped = true;
    }
    check.Text = FloatToText(0, Registry.PrmDecimals(Parameter), false, value);
    check.Value = static_cast<float>(TextToFloat(check.Text, false, value));
    return check;
}

float EntryMaximum(const TParameterRegistry& Registry, int Parameter, bool PowerInKw,
                   TZelCompatibilityMode Rules, int IncentivePer) {
    if (Parameter == Prm(TParameter::MotorPower) && PowerInKw)
        return static_cast<float>(HpToKw(MaxMotorPowerHp, Rules));
    if (Parameter == Prm(TParameter::MotorPowerRebate) && IncentivePer != 1)
        return MaxIncentivePerPowerUnit;
    return Registry.PrmMaximum(Parameter);
}
