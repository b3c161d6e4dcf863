/*
 * Converts motor power between horsepower and kilowatts under the chosen rules, real power to
 * apparent power, and kilograms to pounds.
 */
#include "engine/unit_conversion.h"

#include <cmath>
#include <limits>

double KwPerHp(TZelCompatibilityMode mode) {
    // Any mode other than bcmMorlund uses the Zelwood factor.
    return mode == bcmMorlund ? KwPerHpMorlund : KwPerHpZelwood;
}

double HpToKw(double Value, TZelCompatibilityMode Rules) {
    return Value * KwPerHp(Rules);
}
double KwToHp(double Value, TZelCompatibilityMode Rules) {
    return Value / KwPerHp(Rules);
}

double KwToKva(double Kw, double PowerFactor) {
    if (PowerFactor == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Kw / PowerFactor;
}

double KgToLb(double Value) {
    return Value / KgPerLb;
}
double LbToKg(double Value) {
    return Value * KgPerLb;
}
