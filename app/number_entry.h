// What a number field of the estimator makes of the text the user typed. The
// field shows numbers in the user's locale; a user may also type a full stop as
// the decimal point where that cannot be misread. Anything else is refused, so
// a text never silently turns into some other number.
#pragma once

#include "engine/parameter_registry.h"
#include "engine/zel_types.h"

#include <optional>
#include <string>
#include <string_view>

// The number of Text as the engine reads a locale text: the locale's form
// (grouped by threes or not grouped) or a full stop that cannot be a thousands
// separator as the decimal point. No value for an empty text and anything else.
std::optional<double> ReadNumberEntry(std::string_view Text);

// The outcome of checking one parameter field when it is left.
struct NumberEntryCheck {
    bool IsNumber = true; // false: the text is refused and stays as it is
    bool Clamped = false; // the value was outside its range (a beep)
    float Value = 0;      // the value the field stands for after the check
    std::string Text;     // the field's new text: Value with the parameter's decimals
};

// The range check of a parameter field: an empty text counts as 0, a value
// above Maximum becomes Maximum and one below the parameter's minimum its
// minimum; the text is rewritten with the parameter's decimals. A text that is
// not a number is refused.
NumberEntryCheck CheckNumberEntry(const TParameterRegistry& Registry, int Parameter,
                                  const std::string& Text, float Maximum);

// Per-unit incentives are limited to this much per hp or kW.
inline constexpr float MaxIncentivePerPowerUnit = 250;
// The largest motor the program takes, in hp; a kW project takes its kW equivalent.
inline constexpr float MaxMotorPowerHp = 5000;

// The upper limit of a parameter field: its range maximum, except for the motor
// power of a project that works in kW and for the incentive while it is given
// per unit of motor power (IncentivePer 0, or no unit chosen). Rules are the
// project's calculation rules, which convert the hp limit to kW.
float EntryMaximum(const TParameterRegistry& Registry, int Parameter, bool PowerInKw,
                   TZelCompatibilityMode Rules, int IncentivePer);
