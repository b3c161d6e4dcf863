/*
 * Builds a table of built-in defaults for parameters 1..97 once, and registers them into a
 * TParameterRegistry that keeps one PRM_REC per number with its range, step, default text and
 * current value. RegisterAll goes through the numbers in a fixed order using registerBuiltIn,
 * registerDutyCycleColumn and registerEfficiencyCurve, and all three end in NewPrm. Members of a
 * group take their range, step and title from the group's head. An invalid registration goes to
 * the error handler, whose default ends the process. roundedAsShown turns incoming numbers into
 * the value their field text reads back as.
 */
#include "engine/parameter_registry.h"

#include "engine/energy_system.h"
#include "engine/text_routines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Step size of a number of decimals: the precision code of the records.
constexpr float StepOf(int decimals) {
    // Ten to the power of decimals, so 3 gives 1000; StepSizeDecimals turns 1000 back into 3.
    float step = 1;
    for (int i = 0; i < decimals; ++i)
        step *= 10;
    return step;
}

using DefaultTable = std::array<TParameterDefault, ParameterCount + 1>;

DefaultTable BuildDefaults() {
    // Slot 0 stays all-zero, so BuiltInParameterDefault can answer it for any invalid number.
    DefaultTable t{};
    auto set = [&](int n, float value, float minimum, float maximum, int decimals,
                   const char* title = "") {
        t[static_cast<std::size_t>(n)] = {value, minimum, maximum, StepOf(decimals), title};
    };
    // Group members keep only their default; the group head supplies the rest.
    auto member = [&](int n, double value) {
        t[static_cast<std::size_t>(n)].DefaultValue = static_cast<float>(value);
    };

    set(1, 24, 1, 24, 0); // hours per day
    set(2, 7, 1, 7, 0);   // days per week
    set(3, 52, 1, 52, 0); // weeks per year
    set(4, 0.1f, 0, 10, 3, "Cost per kWh");
    set(5, 0.1f, 0, 10, 3);                   // alternate (peak) rate per kWh
    set(6, 0, 0, 100, 2);                     // demand charge per kW or kVA and month
    set(7, 0, 0, 99999, 1, "Utility Rebate"); // project incentive
    set(8, 20, 0.2f, 5000, 1);                // motor power, hp or kW
    set(9, 4, 0, 2000, 1);                    // full-load current, A
    set(10, 95, 50, 100, 1, "Efficiency");    // motor efficiency, %
    set(11, static_cast<float>(DefaultVfdEfficiency), 50, 100, 1); // drive efficiency, %
    set(12, 3000, 0, 1000000, 0, "Drive Cost");
    set(13, 0, 0, 100, 2, "Utility Rebate"); // demand charge rebate
    set(14, 0, 0, 1000000, 0);               // installation cost
    set(15, 1, 1, 100, 0);                   // number of identical systems
    // Members are filled first, and the set() on each head afterwards adds the head's range,
    // decimals and title; the head's default is the same point-1 value either way.
    for (int p = 1; p <= FlowPointCount; ++p) {
        member(15 + p, DefaultFlowTime(1, p));
        member(25 + p, DefaultFlowPercent(1, p));
    }
    set(16, DefaultFlowTime(1, 1), 0, 100, 0);
    set(26, DefaultFlowPercent(1, 1), 0, 100, 0);
    set(36, 10, 0, 1000, 1);   // minimum head
    set(37, 8760, 0, 8760, 0); // hours per year
    // Each carbon factor gets the range 0..2 with three decimals at its own parameter number.
    for (const TCarbonFactorInfo& f : CarbonFactors())
        set(f.Parameter, static_cast<float>(f.Default), 0, 2, 3);
    // For each curve the ten points get their defaults, then the head (its first point) gets the
    // range 0..1 with four decimals (step 10000), which NewGroupMember passes on to the other
    // nine.
    for (TEfficiencyType type :
         {vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2}) {
        const TEfficiencyTypeInfo& info = EfficiencyTypeInfo(type);
        for (int p = 1; p <= FlowPointCount; ++p)
            member(info.FirstParameter + p - 1, info.Default[static_cast<std::size_t>(p - 1)]);
        set(info.FirstParameter, static_cast<float>(info.Default[0]), 0, 1, 4);
    }
    set(92, 0, 0, 99999, 1, "Utility Incentive"); // motor power rebate of a system
    set(93, 0, 0, 1, 1, "New Motor Eff.");        // motor efficiency with the drive
    set(94, 0, 0, 10, 0);                         // times rewound
    set(95, 0, 0, 1000000, 0, "Rewind Cost");
    set(96, 0, 0, 3600, 0); // motor speed, rev/min
    set(97, 0, 0, 5, 0);    // efficiency lost per rewind, %
    return t;
}

const DefaultTable& Defaults() {
    // Built on the first call; a function-local static is initialised exactly once even when
    // threads race, and nothing changes it afterwards.
    static const DefaultTable table = BuildDefaults();
    return table;
}

// Used whenever the registry is built without a handler, so a registration error ends the program
// and no registration call returns false.
[[noreturn]] void DefaultErrorHandler(const std::string& message) {
    DebugOutput(message);
#ifdef _WIN32
    std::fprintf(stderr, "%s\n", message.c_str());
#endif
    std::exit(EXIT_FAILURE);
}

} // namespace

const TParameterDefault& BuiltInParameterDefault(int Number) {
    const bool valid = Number >= 1 && Number <= ParameterCount;
    // An invalid number reads slot 0, the all-zero record, so callers always get a reference and
    // never index out of bounds.
    return Defaults()[valid ? static_cast<std::size_t>(Number) : 0];
}

int StepSizeDecimals(float StepSize) {
    // The thresholds are upper bounds, so steps that are not exact powers of ten still map: 1000
    // and 250 give 3, 0.5 gives 0, 20000 gives 4.
    if (StepSize <= 1)
        return 0;
    if (StepSize <= 10)
        return 1;
    if (StepSize <= 100)
        return 2;
    if (StepSize <= 1000)
        return 3;
    return 4;
}

std::string PrmErrorMessage(const std::string& Text, int Number) {
    // Example: ("Invalid Parameter", 12) gives "Invalid Parameter; Num = 12"; a Number of 0 leaves
    // the number out.
    std::string message = Text.empty() ? "Unknown Error" : Text;
    if (Number > 0)
        message += "; Num = " + std::to_string(Number);
    return message;
}

// An empty handler, whether nullptr or an empty std::function, is replaced, so m_onError is always
// callable.
TParameterRegistry::TParameterRegistry(TPrmErrorHandler OnError)
    : m_onError(OnError ? std::move(OnError) : DefaultErrorHandler) {}

bool TParameterRegistry::Fail(const std::string& Text, int Number) {
    // If the handler returns, Fail answers false, which each registration method passes straight
    // up to its caller.
    m_onError(PrmErrorMessage(Text, Number));
    return false;
}

// ---- registration ----

bool TParameterRegistry::RegisterAll() {
    // Field order of the estimator's steps, then the setup's pages.
    for (int n : {1, 2, 3, 4, 5, 6, 13, 8, 9, 10, 11, 12, 7, 14, 15})
        if (!registerBuiltIn(n))
            return false;
    // Only application 1's duty cycle is registered: 16..25 get the time shares and 26..35 the
    // flows, each column with its head's range.
    if (!registerDutyCycleColumn(1, 16) || !registerDutyCycleColumn(1, 26))
        return false;
    // 38..41 are the carbon factors, registered one by one with the ranges BuildDefaults gave
    // them.
    for (int n : {36, 37, 38, 39, 40, 41})
        if (!registerBuiltIn(n))
            return false;
    for (TEfficiencyType type :
         {vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2})
        if (!registerEfficiencyCurve(type))
            return false;
    for (int n = 92; n <= 97; ++n)
        if (!registerBuiltIn(n))
            return false;
    // Reached only when every registration succeeded; an earlier failure returns false and leaves
    // the later numbers unregistered.
    return true;
}

bool TParameterRegistry::NewPrm(int Number, char Menu, char MenuSub, float Step, float Maximum,
                                float Minimum, float Value, const std::string& Title) {
    // The tests are written as negations so that a NaN bound, value or step also fails; the range
    // must be non-empty (Maximum strictly above Minimum) and the step at least 1.
    if (!InRange(Number) || !(Maximum > Minimum) || !(Minimum <= Value) || !(Value <= Maximum) ||
        !(Step >= 1))
        return Fail("Default.NewPrm(): Invalid Parameter", Number);

    PRM_REC r;
    r.Default_Value = Value;
    r.Range_Step = {Minimum, Maximum, Step};
    // The default text carries the step's decimals (step 1000 gives three), and PrmDefaultValue
    // later parses this text.
    r.Default_Value_Text = FloatToText(0, StepSizeDecimals(Step), false, Value);
    r.Help_Type = 1;
    r.Menu = Menu;
    r.Menu_Sub = MenuSub;
    r.Num = static_cast<std::uint8_t>(Number);
    r.PrmNum = static_cast<std::uint8_t>(Number);
    r.Title = Title;
    r.Value_Index = Value;

    const auto i = static_cast<std::size_t>(Number);
    // Registering a number again replaces its record; m_registered only ever goes from false to
    // true.
    m_prm[i] = r;
    m_registered[i] = true;
    return true;
}

bool TParameterRegistry::registerBuiltIn(int Number) {
    const TParameterDefault& d = BuiltInParameterDefault(Number);
    // Every built-in parameter goes to menu 'A', sub '1', with the range, step and title of its
    // own table entry.
    return NewPrm(Number, 'A', '1', d.StepSize, d.RangeMaximum, d.RangeMinimum, d.DefaultValue,
                  d.Title);
}

bool TParameterRegistry::NewGroupMember(int Number, int Head, float Value) {
    const TParameterDefault& h = BuiltInParameterDefault(Head);
    // Only the head keeps the group title; a member uses its own entry's title, which member() in
    // BuildDefaults does not set.
    const std::string& title = Number == Head ? h.Title : BuiltInParameterDefault(Number).Title;
    return NewPrm(Number, 'A', '1', h.StepSize, h.RangeMaximum, h.RangeMinimum, Value, title);
}

bool TParameterRegistry::registerEfficiencyCurve(TEfficiencyType EfficiencyType) {
    // The drive has no registered curve here; vetNone and values from EfficiencyTypeCount on are
    // refused as well.
    if (EfficiencyType == vetNone || EfficiencyType == vetVariableSpeedDrive ||
        static_cast<int>(EfficiencyType) >= EfficiencyTypeCount)
        return Fail("Default.registerEfficiencyCurve(): Invalid EfficiencyType", 0);
    const int head = EfficiencyTypeInfo(EfficiencyType).FirstParameter;
    // A curve is ten consecutive numbers from its head; each point keeps its own built-in default
    // and takes the head's range and step.
    for (int k = 0; k < FlowPointCount; ++k) {
        const int n = head + k;
        if (!NewGroupMember(n, head, BuiltInParameterDefault(n).DefaultValue))
            return false;
    }
    return true;
}

bool TParameterRegistry::registerDutyCycleColumn(int ApplicationIndex, int FirstIndex) {
    if (ApplicationIndex < 1 || ApplicationIndex > 3)
        return Fail("Default.registerDutyCycleColumn(): Invalid Parameter", 0);
    if (FirstIndex != 16 && FirstIndex != 26)
        return Fail("Default.registerDutyCycleColumn(): Invalid FirstIndex", 0);
    for (int p = 1; p <= FlowPointCount; ++p) {
        // The defaults come from the chosen application's table, so applications 2 and 3 would
        // register other values under the same head range.
        const std::uint16_t value = FirstIndex == 16 ? DefaultFlowTime(ApplicationIndex, p)
                                                     : DefaultFlowPercent(ApplicationIndex, p);
        if (!NewGroupMember(FirstIndex + p - 1, FirstIndex, value))
            return false;
    }
    return true;
}

// ---- access ----

bool TParameterRegistry::IsRegistered(int n) const {
    return InRange(n) && m_registered[static_cast<std::size_t>(n)];
}

const PRM_REC* TParameterRegistry::PrmRecord(int n) const {
    return InRange(n) ? &m_prm[static_cast<std::size_t>(n)] : nullptr;
}

float TParameterRegistry::PrmValue(int n) const {
    return InRange(n) ? m_prm[static_cast<std::size_t>(n)].Value_Index : 0;
}

std::int32_t TParameterRegistry::PrmValueRounded(int n) const {
    // lrint follows the default rounding mode: to nearest, ties to even.
    const float value = PrmValue(n);
    // 2147483647.0f is stored as 2^31, so only magnitudes below 2^31 pass, which lrint turns into
    // an int32 without overflow; NaN fails the comparison and gives 0.
    if (!(std::fabs(value) < 2147483647.0f))
        return 0;
    return static_cast<std::int32_t>(std::lrint(value));
}

int TParameterRegistry::PrmDecimals(int n) const {
    // Decimals come from the registered step, so a number in range that was never registered reads
    // a step of 0 and gets 0 decimals.
    return InRange(n) ? StepSizeDecimals(m_prm[static_cast<std::size_t>(n)].Range_Step[2]) : 0;
}

std::string TParameterRegistry::PrmValueText(int n) const {
    return PrmText(n, PrmValue(n));
}

std::string TParameterRegistry::PrmDefaultText(int n) const {
    return InRange(n) ? m_prm[static_cast<std::size_t>(n)].Default_Value_Text : std::string();
}

float TParameterRegistry::PrmDefaultValue(int n) const {
    // Parsed back from the default text, so it is the default as shown with the parameter's
    // decimals, not Default_Value itself.
    return TextToSingle(PrmDefaultText(n), false, 0);
}

float TParameterRegistry::PrmMinimum(int n) const {
    return InRange(n) ? m_prm[static_cast<std::size_t>(n)].Range_Step[0] : 0;
}

float TParameterRegistry::PrmMaximum(int n) const {
    return InRange(n) ? m_prm[static_cast<std::size_t>(n)].Range_Step[1] : 0;
}

std::string TParameterRegistry::PrmTitle(int n) const {
    return InRange(n) ? m_prm[static_cast<std::size_t>(n)].Title : std::string();
}

std::string TParameterRegistry::PrmText(int n, float Value) const {
    return InRange(n) ? FloatToText(0, PrmDecimals(n), false, Value) : std::string();
}

void TParameterRegistry::SetPrmValue(int n, float Value) {
    if (InRange(n))
        m_prm[static_cast<std::size_t>(n)].Value_Index = Value;
}

// Static: it reads only the default tables, so it works without any registration. Example: n 18
// for application 2 is point 3 of that application's time shares.
std::optional<float> TParameterRegistry::FlowDefault(int n, int ApplicationIndex) {
    if (ApplicationIndex < 1 || ApplicationIndex > 3)
        return std::nullopt;
    if (n >= 16 && n <= 25)
        return DefaultFlowTime(ApplicationIndex, n - 15);
    if (n >= 26 && n <= 35)
        return DefaultFlowPercent(ApplicationIndex, n - 25);
    return std::nullopt;
}

// Example: 12.345 with 1 decimal is held as a float, written as 12.3 and read back as 12.3.
double roundedAsShown(double value, int decimals) {
    // Converting to float first gives the same 32-bit number a field would hold, so the text is
    // written from that number.
    const auto held = static_cast<float>(value);
    // NaN, infinities and doubles too large for a float are non-finite here and skip the round
    // trip through text.
    if (!std::isfinite(held))
        return value;
    // A field's own formatting, so the number is the one its text reads back as.
    return TextToFloat(FloatToText(0, decimals, true, held), true, value);
}

double enteredValue(const TParameterRegistry& registry, int number, double value) {
    // A number outside 1..97 has 0 decimals, so its value comes back rounded to a whole number.
    return roundedAsShown(value, registry.PrmDecimals(number));
}
