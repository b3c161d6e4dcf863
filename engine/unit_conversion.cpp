#include "engine/unit_conversion.h"

#include "engine/project_settings.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (EqualsIgnoringCase(text, word))
            return true;
    return false;
}

} // namespace

double KwPerHp(TZelCompatibilityMode mode) {
    return mode == bcmMorlund ? KwPerHpMorlund : KwPerHpZelwood;
}

double HpToKw(double Value) {
    return Value * KwPerHp(CurrentCompatibilityMode());
}
double KwToHp(double Value) {
    return Value / KwPerHp(CurrentCompatibilityMode());
}

double KwToKva(double Kw, double PowerFactor) {
    if (PowerFactor == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Kw / PowerFactor;
}

double InchToMm(double Value) {
    return Value * MmPerInch;
}
double MmToInch(double Value) {
    return Value / MmPerInch;
}
double KgToLb(double Value) {
    return Value / KgPerLb;
}
double LbToKg(double Value) {
    return Value * KgPerLb;
}

bool IsUnitHp(std::string_view Text) {
    return IsOneOf(Text, {"hp", "horsepower"});
}
bool IsUnitKw(std::string_view Text) {
    return IsOneOf(Text, {"kw", "kilowatt", "kilowatts"});
}
bool IsUnitInch(std::string_view Text) {
    return IsOneOf(Text, {"\"", "in", "inch", "inches"});
}
bool IsUnitMm(std::string_view Text) {
    return IsOneOf(Text, {"mm", "millimeter", "millimeters"});
}
bool IsUnitKg(std::string_view Text) {
    return IsOneOf(Text, {"kg", "kilogram", "kilograms"});
}
bool IsUnitLb(std::string_view Text) {
    return IsOneOf(Text, {"lb", "lbs", "pound", "pounds"});
}
