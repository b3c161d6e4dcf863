// Unit conversions of the engine and the forms, and the recognisers for unit
// words found in drive catalogs.
#pragma once

#include "engine/zel_types.h"

#include <string_view>

// Kilowatts per horsepower under each set of calculation rules: the program's
// own rules use the mechanical horsepower rounded to 0.7457 kW; the other rules
// use the coarser 0.746.
inline constexpr double KwPerHpZelwood = 0.7457;
inline constexpr double KwPerHpMorlund = 0.746;
// 1 inch is 25.4 mm exactly (international yard of 1959).
inline constexpr double MmPerInch = 25.4;
// 1 lb is 0.45359237 kg exactly (international pound of 1959).
inline constexpr double KgPerLb = 0.45359237;

double KwPerHp(TZelCompatibilityMode mode);

// Motor power, using the factor of the given calculation rules.
double HpToKw(double Value, TZelCompatibilityMode Rules);
double KwToHp(double Value, TZelCompatibilityMode Rules);

// Apparent power from real power: Kw / PowerFactor, not-a-number for a power
// factor of 0.
double KwToKva(double Kw, double PowerFactor);

double KgToLb(double Value);
double LbToKg(double Value);
