/*
 * Checks the parameter registry against a table of the expected parameters that is built in this
 * file: each parameter's default, range, decimals, title and formatted texts. It also covers
 * registration of the duty-cycle and efficiency-curve groups, the error messages sent to the
 * handler, half-to-even rounding, roundedAsShown, and default texts under other separators. It
 * then checks that the efficiency-type and carbon-factor tables agree with the registered values.
 * Most tests build a registry whose handler records each message in a vector, so an error shows up
 * as an exact string comparison. The RegisteredParameters and CurveTables fixtures call
 * RegisterAll before each test.
 */
#include "engine/parameter_registry.h"

#include "engine/efficiency.h"
#include "engine/text_routines.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The lambda captures the vector by reference, so the vector must outlive every registry that
// holds this handler.
TPrmErrorHandler RecordInto(std::vector<std::string>& errors) {
    return [&errors](const std::string& message) { errors.push_back(message); };
}

// ---- the parameter table as the program needs it -----------------------------------------------

struct ExpectedParameter {
    // The values a registered parameter must report. Title stays empty unless set passes one,
    // because set's title parameter defaults to "".
    double Default = 0;
    double Minimum = 0;
    double Maximum = 0;
    int Decimals = 0;
    std::string Title;
};

using Curve = std::array<double, 10>; // point 1 (100 % flow) first

// Duty-cycle time shares for points 1 to 10, which add up to 100 (1+2+9+17+24+17+13+11+6+0).
// Parameters 16 to 25 take them in this order.
constexpr Curve kTimeShares = {1, 2, 9, 17, 24, 17, 13, 11, 6, 0};
// Flow of each duty-cycle point, from 100 at point 1 down to 10. Parameters 26 to 35 take them in
// this order.
constexpr Curve kFlows = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
// Shared by the groups that start at 42 and 62, so both groups get the same ten defaults.
constexpr Curve kThrottling = {1,      0.7683, 0.5725, 0.4098, 0.2789,
                               0.1767, 0.1012, 0.049,  0.0179, 0.0033};
// Defaults of the group at 52, which registerEfficiencyCurve(vetInletVane) registers on its own in
// a later test.
constexpr Curve kInletVane = {1, 0.81, 0.64, 0.49, 0.36, 0.25, 0.16, 0.091, 0.04, 0.01};
// All ones, used for the groups at 72 and 82.
constexpr Curve kFlat = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Indexed by parameter number; entry 0 unused.
std::array<ExpectedParameter, ParameterCount + 1> BuildExpected() {
    // Value-initialisation leaves entry 0, and any number that set never reaches, as zeros with an
    // empty title.
    std::array<ExpectedParameter, ParameterCount + 1> t{};
    // Numbers are written straight into the array without a bounds check, so every call here must
    // use 1 to ParameterCount.
    auto set = [&](int n, double value, double minimum, double maximum, int decimals,
                   const char* title = "") {
        t[static_cast<std::size_t>(n)] = {value, minimum, maximum, decimals, title};
    };

    set(1, 24, 1, 24, 0);
    set(2, 7, 1, 7, 0);
    set(3, 52, 1, 52, 0);
    set(4, 0.1, 0, 10, 3, "Cost per kWh");
    set(5, 0.1, 0, 10, 3);
    set(6, 0, 0, 100, 2);
    set(7, 0, 0, 99999, 1, "Utility Rebate");
    set(8, 20, 0.2, 5000, 1);
    set(9, 4, 0, 2000, 1);
    set(10, 95, 50, 100, 1, "Efficiency");
    set(11, 97, 50, 100, 1);
    set(12, 3000, 0, 1000000, 0, "Drive Cost");
    set(13, 0, 0, 100, 2, "Utility Rebate");
    set(14, 0, 0, 1000000, 0);
    set(15, 1, 1, 100, 0);
    // Point p fills parameter 16+p with its time share and parameter 26+p with its flow. For
    // example, p = 4 gives parameter 20 = 24 and parameter 30 = 60.
    for (int p = 0; p < 10; ++p) {
        set(16 + p, kTimeShares[static_cast<std::size_t>(p)], 0, 100, 0);
        set(26 + p, kFlows[static_cast<std::size_t>(p)], 0, 100, 0);
    }
    set(36, 10, 0, 1000, 1);
    set(37, 8760, 0, 8760, 0);
    set(38, 1, 0, 2, 3);
    set(39, 0.705, 0, 2, 3);
    set(40, 0.419, 0, 2, 3);
    set(41, 0.55, 0, 2, 3);
    // Five groups of ten, starting at 42, 52, 62, 72 and 82, cover 42 to 91 with no gaps. Every
    // point gets the range 0 to 1 and 4 decimals.
    struct CurveGroup {
        int First;
        Curve Values;
    };
    for (const CurveGroup& g :
         {CurveGroup{42, kThrottling}, CurveGroup{52, kInletVane}, CurveGroup{62, kThrottling},
          CurveGroup{72, kFlat}, CurveGroup{82, kFlat}})
        for (int p = 0; p < 10; ++p)
            set(g.First + p, g.Values[static_cast<std::size_t>(p)], 0, 1, 4);
    set(92, 0, 0, 99999, 1, "Utility Incentive");
    set(93, 0, 0, 1, 1, "New Motor Eff.");
    set(94, 0, 0, 10, 0);
    set(95, 0, 0, 1000000, 0, "Rewind Cost");
    set(96, 0, 0, 3600, 0);
    set(97, 0, 0, 5, 0);
    return t;
}

// Builds the table once, on the first call, as a function-local static. The number is not
// range-checked, so callers pass 1 to ParameterCount.
const ExpectedParameter& Expected(int n) {
    static const auto table = BuildExpected();
    return table[static_cast<std::size_t>(n)];
}

// True for numbers whose built-in default carries no range of its own: duty-cycle points 2 to 10
// of each column, and every curve point except the first of its group of ten. For example, 42
// gives (42-42)%10 == 0, so it is not a member; 43 is a member; 52 is not.
bool IsGroupMember(int n) {
    const bool dutyCycle = (n >= 17 && n <= 25) || (n >= 27 && n <= 35);
    const bool curvePoint = n >= 42 && n <= 91 && (n - 42) % 10 != 0;
    return dutyCycle || curvePoint;
}

// ---- the registered parameters -----------------------------------------------------------------

class RegisteredParameters : public ::testing::Test {
protected:
    // Registration must succeed and send no message, otherwise every test of the fixture stops
    // here.
    void SetUp() override {
        ASSERT_TRUE(Registry.RegisterAll());
        ASSERT_TRUE(Errors.empty());
    }

    // Members are initialised in declaration order, so Errors exists before Registry is given a
    // handler that refers to it. Swapping these two lines would hand the registry a reference to a
    // vector that is not yet constructed.
    std::vector<std::string> Errors;
    TParameterRegistry Registry{RecordInto(Errors)};
};

// Right after RegisterAll, each value equals its default, so the value text must equal the default
// text.
TEST_F(RegisteredParameters, MatchTheParameterTable) {
    for (int n = 1; n <= ParameterCount; ++n) {
        SCOPED_TRACE("parameter " + std::to_string(n));
        const ExpectedParameter& e = Expected(n);
        EXPECT_TRUE(Registry.IsRegistered(n));
        // The expected doubles are narrowed to float, and EXPECT_FLOAT_EQ accepts a difference of
        // up to 4 ULPs.
        EXPECT_FLOAT_EQ(Registry.PrmValue(n), static_cast<float>(e.Default));
        EXPECT_FLOAT_EQ(Registry.PrmDefaultValue(n), static_cast<float>(e.Default));
        EXPECT_FLOAT_EQ(Registry.PrmMinimum(n), static_cast<float>(e.Minimum));
        EXPECT_FLOAT_EQ(Registry.PrmMaximum(n), static_cast<float>(e.Maximum));
        EXPECT_EQ(Registry.PrmDecimals(n), e.Decimals);
        EXPECT_EQ(Registry.PrmTitle(n), e.Title);
        EXPECT_EQ(Registry.PrmValueText(n), Registry.PrmDefaultText(n));
    }
}

TEST_F(RegisteredParameters, DefaultTextsCarryTheParameterDecimals) {
    struct Case {
        int Number;
        const char* Text;
    };
    // Decimals come from the table, and values of 1000 or more get a thousands separator.
    // Parameter 4 has 3 decimals, so 0.1 shows as "0.100"; parameter 12 has 0, so 3000 shows as
    // "3,000"; parameter 45 is the fourth point of the curve at 42, so it shows 0.4098 with 4
    // decimals.
    constexpr std::array<Case, 9> cases = {{{1, "24"},
                                            {4, "0.100"},
                                            {6, "0.00"},
                                            {8, "20.0"},
                                            {12, "3,000"},
                                            {37, "8,760"},
                                            {39, "0.705"},
                                            {45, "0.4098"},
                                            {95, "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        EXPECT_EQ(Registry.PrmDefaultText(c.Number), c.Text);
        EXPECT_EQ(Registry.PrmValueText(c.Number), c.Text);
    }
}

TEST_F(RegisteredParameters, SetPrmValueStoresTheValueAndKeepsTheDefault) {
    // Parameter 37 has 0 decimals, so the stored 4321.4 below keeps its fraction as a value but
    // its text drops it ("4,321").
    Registry.SetPrmValue(37, 1234);
    EXPECT_FLOAT_EQ(Registry.PrmValue(37), 1234.0f);
    EXPECT_EQ(Registry.PrmValueText(37), "1,234");

    Registry.SetPrmValue(37, 4321.4f);
    EXPECT_FLOAT_EQ(Registry.PrmValue(37), 4321.4f);
    EXPECT_EQ(Registry.PrmValueText(37), "4,321");

    // The default stays as it was.
    EXPECT_EQ(Registry.PrmDefaultText(37), "8,760");
    // SetPrmValue touches only the current value; the default value and default text stay as they
    // were at registration.
    EXPECT_FLOAT_EQ(Registry.PrmDefaultValue(37), 8760.0f);
}

TEST_F(RegisteredParameters, TextsCarryTheParameterDecimals) {
    struct Case {
        int Number;
        float Value;
        const char* Text;
    };
    // Formatting and storing apply no range check. -1500.4 lies below parameter 12's minimum of 0
    // and still shows "-1,500"; 1234567 exceeds parameter 95's maximum of 1000000 and still shows
    // with two separators. 88.76 with 1 decimal rounds to "88.8".
    constexpr std::array<Case, 5> cases = {{{4, 0.12345f, "0.123"},
                                            {10, 88.76f, "88.8"},
                                            {12, -1500.4f, "-1,500"},
                                            {45, 0.5f, "0.5000"},
                                            {95, 1234567.0f, "1,234,567"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        const float before = Registry.PrmValue(c.Number);
        EXPECT_EQ(Registry.PrmText(c.Number, c.Value), c.Text);
        EXPECT_FLOAT_EQ(Registry.PrmValue(c.Number), before); // formatted, not stored
        // After the value is stored, the value text must be the same string PrmText produced.
        Registry.SetPrmValue(c.Number, c.Value);
        EXPECT_EQ(Registry.PrmValueText(c.Number), c.Text);
    }
}

TEST_F(RegisteredParameters, ValueRoundsHalfToEven) {
    struct Case {
        float Value;
        std::int32_t Rounded;
    };
    // Exact halves go to the even integer: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0. 1000000.5 is
    // exactly representable as a float, so it is a true tie and goes to the even 1000000.
    constexpr std::array<Case, 11> cases = {{{2.5f, 2},
                                             {3.5f, 4},
                                             {-2.5f, -2},
                                             {-3.5f, -4},
                                             {0.5f, 0},
                                             {1.5f, 2},
                                             {-0.5f, 0},
                                             {2.4f, 2},
                                             {2.6f, 3},
                                             {-2.6f, -3},
                                             {1000000.5f, 1000000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.Value));
        // Parameter 37 is used for every case; the stored values are not clamped, as the negative
        // cases show.
        Registry.SetPrmValue(37, c.Value);
        EXPECT_EQ(Registry.PrmValueRounded(37), c.Rounded);
    }
}

// Duty-cycle defaults are the same for applications 1 to 3: parameter 16+p gets the share of point
// p+1 and 26+p its flow.
TEST(ParameterRegistry, FlowDefaultIsThePointOfTheDutyCycle) {
    for (int app = 1; app <= 3; ++app) {
        for (int p = 0; p < 10; ++p) {
            SCOPED_TRACE("application " + std::to_string(app) + ", point " + std::to_string(p + 1));
            EXPECT_EQ(TParameterRegistry::FlowDefault(16 + p, app),
                      static_cast<float>(kTimeShares[static_cast<std::size_t>(p)]));
            EXPECT_EQ(TParameterRegistry::FlowDefault(26 + p, app),
                      static_cast<float>(kFlows[static_cast<std::size_t>(p)]));
        }
    }
}

TEST(ParameterRegistry, FlowDefaultIgnoresOtherParametersAndApplications) {
    struct Case {
        int Number;
        int Application;
    };
    // Numbers 15 and 36 lie just outside 16 to 35, and applications 0 and 4 just outside 1 to 3;
    // each of these gives nullopt.
    constexpr std::array<Case, 6> cases = {{{15, 1}, {36, 1}, {16, 0}, {16, 4}, {26, 0}, {35, 4}}};
    for (const Case& c : cases)
        EXPECT_EQ(TParameterRegistry::FlowDefault(c.Number, c.Application), std::nullopt)
            << "parameter " << c.Number << ", application " << c.Application;
}

TEST_F(RegisteredParameters, NumbersOutsideTheRangeAnswerNothing) {
    // The numbers just below and just above 1 to ParameterCount. Every accessor answers zero or an
    // empty string, SetPrmValue is ignored, and no error message is expected.
    for (int n : {-1, 0, ParameterCount + 1}) {
        SCOPED_TRACE("number " + std::to_string(n));
        Registry.SetPrmValue(n, 5);
        EXPECT_FALSE(Registry.IsRegistered(n));
        EXPECT_EQ(Registry.PrmRecord(n), nullptr);
        EXPECT_FLOAT_EQ(Registry.PrmValue(n), 0.0f);
        EXPECT_EQ(Registry.PrmValueRounded(n), 0);
        EXPECT_EQ(Registry.PrmValueText(n), "");
        EXPECT_EQ(Registry.PrmText(n, 5), "");
        EXPECT_EQ(Registry.PrmDefaultText(n), "");
        EXPECT_FLOAT_EQ(Registry.PrmDefaultValue(n), 0.0f);
        EXPECT_FLOAT_EQ(Registry.PrmMinimum(n), 0.0f);
        EXPECT_FLOAT_EQ(Registry.PrmMaximum(n), 0.0f);
        EXPECT_EQ(Registry.PrmDecimals(n), 0);
        EXPECT_EQ(Registry.PrmTitle(n), "");

        // BuiltInParameterDefault also answers a zeroed record, rather than failing, for a number
        // outside the range.
        const TParameterDefault& d = BuiltInParameterDefault(n);
        EXPECT_FLOAT_EQ(d.DefaultValue, 0.0f);
        EXPECT_FLOAT_EQ(d.RangeMaximum, 0.0f);
        EXPECT_EQ(d.Title, "");
    }
    // Nothing in range changed either.
    for (int n = 1; n <= ParameterCount; ++n)
        EXPECT_FLOAT_EQ(Registry.PrmValue(n), static_cast<float>(Expected(n).Default))
            << "parameter " << n;
}

// ---- registration and its errors ---------------------------------------------------------------

TEST(ParameterRegistry, GroupMembersTakeTheirRangeFromTheGroupHead) {
    // The registry is never given RegisterAll, so each group member is registered alone. With a
    // zero minimum and maximum, NewPrm's check that the maximum exceeds the minimum fails. The
    // duty-cycle and curve group registrations tested below are what supply a usable range.
    std::vector<std::string> errors;
    TParameterRegistry registry(RecordInto(errors));
    for (int n = 1; n <= ParameterCount; ++n) {
        if (!IsGroupMember(n))
            continue;
        SCOPED_TRACE("parameter " + std::to_string(n));
        const TParameterDefault& d = BuiltInParameterDefault(n);
        EXPECT_FLOAT_EQ(d.DefaultValue, static_cast<float>(Expected(n).Default));
        EXPECT_FLOAT_EQ(d.RangeMinimum, 0.0f);
        EXPECT_FLOAT_EQ(d.RangeMaximum, 0.0f);

        errors.clear();
        // Exactly one message per refused number, naming that number.
        EXPECT_FALSE(registry.registerBuiltIn(n));
        EXPECT_EQ(errors, std::vector<std::string>{"Default.NewPrm(): Invalid Parameter; Num = " +
                                                   std::to_string(n)});
        EXPECT_FALSE(registry.IsRegistered(n));
    }
}

TEST(ParameterRegistry, NewPrmChecksNumberRangeValueAndStep) {
    // NaN fails every comparison, so it must be refused rather than slip past a range check.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        int Number;
        float Step, Maximum, Minimum, Value;
        const char* Error; // nullptr: accepted
    };
    // The arguments run step, maximum, minimum, value. A parameter is accepted only when the
    // maximum exceeds the minimum, the value lies within them (ends included), the step is at
    // least 1 and the number is 1 to 97. Negative ranges are allowed. For number 0 or below the
    // message has no "Num =" part, matching PrmErrorMessage.
    const std::array<Case, 14> cases = {{
        {"value at minimum", 5, 1, 10, 0, 0, nullptr},
        {"value at maximum", 5, 1, 10, 0, 10, nullptr},
        {"negative range", 5, 1, -1, -10, -5, nullptr},
        {"maximum equals minimum", 5, 1, 10, 10, 10,
         "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"maximum below minimum", 5, 1, 0, 10, 5, "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"value below minimum", 5, 1, 10, 0, -0.001f,
         "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"value above maximum", 5, 1, 10, 0, 10.001f,
         "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"value not a number", 5, 1, 10, 0, nan, "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"step below one", 5, 0.5f, 10, 0, 5, "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"step zero", 5, 0, 10, 0, 5, "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"number zero", 0, 1, 10, 0, 5, "Default.NewPrm(): Invalid Parameter"},
        {"number negative", -3, 1, 10, 0, 5, "Default.NewPrm(): Invalid Parameter"},
        {"number above range", 98, 1, 10, 0, 5, "Default.NewPrm(): Invalid Parameter; Num = 98"},
        {"last number", 97, 1, 10, 0, 5, nullptr},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> errors;
        TParameterRegistry registry(RecordInto(errors));

        // Each case gets a fresh registry, so a case cannot see an earlier case's registration.
        // The two chars are the values PrmRecord later reports as Menu and Menu_Sub.
        const bool accepted =
            registry.NewPrm(c.Number, 'A', '1', c.Step, c.Maximum, c.Minimum, c.Value, "");
        EXPECT_EQ(accepted, c.Error == nullptr);
        EXPECT_EQ(registry.IsRegistered(c.Number), c.Error == nullptr);
        if (c.Error == nullptr) {
            EXPECT_TRUE(errors.empty());
            EXPECT_FLOAT_EQ(registry.PrmValue(c.Number), c.Value);
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{c.Error});
        }
    }
}

TEST(ParameterRegistry, NewPrmKeepsWhatItIsGiven) {
    std::vector<std::string> errors;
    TParameterRegistry registry(RecordInto(errors));

    // Step 100 gives 2 decimals, which is why the default -2.5 shows as "-2.50".
    ASSERT_TRUE(registry.NewPrm(5, 'B', '2', 100, 10, -10, -2.5f, "Title"));
    EXPECT_EQ(registry.PrmTitle(5), "Title");
    EXPECT_EQ(registry.PrmDecimals(5), 2);
    EXPECT_EQ(registry.PrmDefaultText(5), "-2.50");
    EXPECT_FLOAT_EQ(registry.PrmValue(5), -2.5f);
    EXPECT_FLOAT_EQ(registry.PrmMinimum(5), -10.0f);
    EXPECT_FLOAT_EQ(registry.PrmMaximum(5), 10.0f);
    EXPECT_EQ(registry.PrmRecord(5)->Menu, 'B');
    EXPECT_EQ(registry.PrmRecord(5)->Menu_Sub, '2');
    EXPECT_TRUE(errors.empty());
}

TEST(ParameterRegistry, DecimalsFollowTheStepSize) {
    struct Case {
        float Step;
        int Decimals;
    };
    // Decimals grow by one each time the step passes a power of ten and stop at 4. For example, 10
    // gives 1 and 10.5 gives 2; 1000 gives 3 and 1001 gives 4; 1e9 still gives 4.
    constexpr std::array<Case, 10> cases = {{{1, 0},
                                             {1.5f, 1},
                                             {10, 1},
                                             {10.5f, 2},
                                             {100, 2},
                                             {101, 3},
                                             {1000, 3},
                                             {1001, 4},
                                             {10000, 4},
                                             {1e9f, 4}}};
    TParameterRegistry registry([](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.Step));
        EXPECT_EQ(StepSizeDecimals(c.Step), c.Decimals);
        // Number 1 is registered again in every case, and each registration replaces the last, so
        // its decimals follow the newest step.
        ASSERT_TRUE(registry.NewPrm(1, 'A', '1', c.Step, 10, 0, 1, ""));
        EXPECT_EQ(registry.PrmDecimals(1), c.Decimals);
    }
    // StepSizeDecimals itself accepts a step below 1 and answers 0, although NewPrm refuses such a
    // step.
    EXPECT_EQ(StepSizeDecimals(0.5f), 0);
}

TEST(ParameterRegistry, EfficiencyGroupChecksItsType) {
    // vetNone, vetVariableSpeedDrive and the value one past the last type are all refused with the
    // same single message, and no parameter is registered.
    const std::array<TEfficiencyType, 3> cases = {
        vetNone, vetVariableSpeedDrive, static_cast<TEfficiencyType>(EfficiencyTypeCount)};
    for (TEfficiencyType type : cases) {
        SCOPED_TRACE("type " + std::to_string(type));
        std::vector<std::string> errors;
        TParameterRegistry registry(RecordInto(errors));

        EXPECT_FALSE(registry.registerEfficiencyCurve(type));
        EXPECT_EQ(errors, std::vector<std::string>{
                              "Default.registerEfficiencyCurve(): Invalid EfficiencyType"});
        for (int n = 1; n <= ParameterCount; ++n)
            EXPECT_FALSE(registry.IsRegistered(n)) << "parameter " << n;
    }
}

TEST(ParameterRegistry, EfficiencyGroupRegistersItsTenPoints) {
    std::vector<std::string> errors;
    TParameterRegistry registry(RecordInto(errors));

    // Only 52 to 61 are registered. The neighbours 51 and 62 stay unregistered, so the group
    // writes exactly ten numbers.
    ASSERT_TRUE(registry.registerEfficiencyCurve(vetInletVane));
    EXPECT_TRUE(errors.empty());
    for (int k = 0; k < 10; ++k) {
        const int n = 52 + k;
        SCOPED_TRACE("parameter " + std::to_string(n));
        EXPECT_TRUE(registry.IsRegistered(n));
        EXPECT_FLOAT_EQ(registry.PrmValue(n),
                        static_cast<float>(kInletVane[static_cast<std::size_t>(k)]));
        EXPECT_EQ(registry.PrmDecimals(n), 4);
        EXPECT_FLOAT_EQ(registry.PrmMaximum(n), 1.0f);
    }
    EXPECT_FALSE(registry.IsRegistered(51));
    EXPECT_FALSE(registry.IsRegistered(62));
}

TEST(ParameterRegistry, FlowGroupChecksItsArguments) {
    struct Case {
        int Application, FirstIndex;
        const char* Error;
    };
    // The application must be 1 to 3 and FirstIndex exactly 16 or 26. Each bad argument has its
    // own message, so the cases show which check refused the call.
    constexpr std::array<Case, 6> cases = {{
        {0, 16, "Default.registerDutyCycleColumn(): Invalid Parameter"},
        {4, 26, "Default.registerDutyCycleColumn(): Invalid Parameter"},
        {1, 15, "Default.registerDutyCycleColumn(): Invalid FirstIndex"},
        {1, 17, "Default.registerDutyCycleColumn(): Invalid FirstIndex"},
        {2, 25, "Default.registerDutyCycleColumn(): Invalid FirstIndex"},
        {3, 36, "Default.registerDutyCycleColumn(): Invalid FirstIndex"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Error);
        std::vector<std::string> errors;
        TParameterRegistry registry(RecordInto(errors));
        EXPECT_FALSE(registry.registerDutyCycleColumn(c.Application, c.FirstIndex));
        EXPECT_EQ(errors, std::vector<std::string>{c.Error});
        for (int n = 1; n <= ParameterCount; ++n)
            EXPECT_FALSE(registry.IsRegistered(n)) << "parameter " << n;
    }
}

TEST(ParameterRegistry, FlowGroupOfEveryApplicationHasTheSameDefaults) {
    for (int app = 1; app <= 3; ++app) {
        SCOPED_TRACE("application " + std::to_string(app));
        TParameterRegistry registry([](const std::string&) {});
        // Both columns must be registered for 16 to 35 to be readable, and each carries the
        // maximum 100.
        ASSERT_TRUE(registry.registerDutyCycleColumn(app, 16));
        ASSERT_TRUE(registry.registerDutyCycleColumn(app, 26));
        for (int n = 16; n <= 35; ++n) {
            EXPECT_FLOAT_EQ(registry.PrmValue(n), static_cast<float>(Expected(n).Default))
                << "parameter " << n;
            EXPECT_FLOAT_EQ(registry.PrmMaximum(n), 100.0f) << "parameter " << n;
        }
    }
}

// Ranges with fractional bounds, such as 0.2 to 5000 for parameter 8, are reported exactly as
// registered.
TEST(ParameterRegistry, RangesAreTheRegisteredOnes) {
    TParameterRegistry registry([](const std::string&) {});
    ASSERT_TRUE(registry.RegisterAll());
    struct Case {
        int Number;
        float Minimum, Maximum;
    };
    constexpr std::array<Case, 4> cases = {
        {{8, 0.2f, 5000}, {4, 0, 10}, {10, 50, 100}, {93, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        EXPECT_FLOAT_EQ(registry.PrmMinimum(c.Number), c.Minimum);
        EXPECT_FLOAT_EQ(registry.PrmMaximum(c.Number), c.Maximum);
    }
    // A registration again replaces the range, fractions and all.
    ASSERT_TRUE(registry.NewPrm(1, 'A', '1', 1, 3.9f, -2.7f, 0, ""));
    EXPECT_FLOAT_EQ(registry.PrmMinimum(1), -2.7f);
    EXPECT_FLOAT_EQ(registry.PrmMaximum(1), 3.9f);
}

TEST(ParameterRegistry, ErrorMessageNamesTheParameter) {
    struct Case {
        const char* Text;
        int Number;
        const char* Message;
    };
    // An empty text becomes "Unknown Error". "; Num = n" is added only for n above 0, so 0 and -1
    // leave the text alone.
    constexpr std::array<Case, 5> cases = {{{"", 0, "Unknown Error"},
                                            {"", 5, "Unknown Error; Num = 5"},
                                            {"Broken", 0, "Broken"},
                                            {"Broken", -1, "Broken"},
                                            {"Broken", 97, "Broken; Num = 97"}}};
    for (const Case& c : cases)
        EXPECT_EQ(PrmErrorMessage(c.Text, c.Number), c.Message);
}

TEST(ParameterRegistryDeathTest, WithoutHandlerAnErrorEndsTheProgram) {
    // A registry built without a handler ends the process with EXIT_FAILURE on its first error.
    // The test runs in a child process and matches the message on stderr. Parameter 17 is a group
    // member, so registerBuiltIn is bound to fail.
    EXPECT_EXIT(TParameterRegistry().registerBuiltIn(17), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Invalid Parameter; Num = 17");
}

// ---- a number entering as its field shows it ----------------------------------------------------

TEST(RoundedAsShown, RoundsTheFieldsFloatAsItsTextDoes) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // The value is rounded as its float would be shown, and only an exact tie of that float goes
    // to the even digit. For example, 0.03125 gives 0.0312, 97.25 gives 97.2 and -1.25 gives -1.2,
    // while 0.7065 gives 0.706 because its float lies just below the half. EXPECT_EQ below
    // requires the result to be exactly the double of the decimal number.
    const Case cases[] = {
        {0.76835, 4, 0.7684}, // the float is 0.76835000515: up, where the double goes down
        {0.81005, 4, 0.8101},
        {0.7065, 3, 0.706},   // the float is 0.70649999380: down, where the
                              // double goes up
        {0.03125, 4, 0.0312}, // exactly half-way as a float: to the even digit
        {0.09375, 4, 0.0938},
        {97.25, 1, 97.2},
        {97.75, 1, 97.8},
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {0.1767, 4, 0.1767}, // already as shown: the decimal number itself
        {1.0 / 3.0, 4, 0.3333},
        {12345.67, 1, 12345.7},
        {0.00004, 4, 0.0},
        {-0.00004, 4, 0.0},
        {-1.25, 1, -1.2},
    };
    for (const Case& c : cases) {
        const double rounded = roundedAsShown(c.value, c.decimals);
        EXPECT_EQ(rounded, c.expected) << c.value << " with " << c.decimals << " decimals";
        // A negative input that rounds to zero must come back as +0, never -0.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << c.value;
    }
    EXPECT_TRUE(std::isnan(roundedAsShown(std::nan(""), 2)));
    // 1e39 is larger than the biggest float, so it cannot be rounded through a float and comes
    // back unchanged.
    EXPECT_EQ(roundedAsShown(1e39, 2), 1e39); // beyond a float: left alone
}

// ---- separators ------------------------------------------------------------------------------

TEST(ParameterSeparators, DefaultTextsUseTheSeparatorsInForceAtRegistration) {
    struct Case {
        int Number;
        const char* Text;
    };
    constexpr std::array<Case, 5> cases = {
        {{4, "0,100"}, {8, "20,0"}, {12, "3.000"}, {37, "8.760"}, {45, "0,4098"}}};
    // Decimal comma and thousands point, as the expected texts "0,100" and "3.000" show. The
    // registry is built and registered while the guard is in scope, because default texts take the
    // separators in force at registration.
    const SeparatorGuard guard(",", ".");
    TParameterRegistry registry([](const std::string&) {});
    ASSERT_TRUE(registry.RegisterAll());
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        EXPECT_EQ(registry.PrmDefaultText(c.Number), c.Text);
        EXPECT_EQ(registry.PrmValueText(c.Number), c.Text);
        EXPECT_FLOAT_EQ(registry.PrmDefaultValue(c.Number),
                        static_cast<float>(Expected(c.Number).Default));
    }
}

// ---- the curve and carbon-factor tables agree with the parameters ------------------------------

class CurveTables : public ::testing::Test {
protected:
    // Errors are discarded here; SetUp only asserts that registration succeeds.
    void SetUp() override { ASSERT_TRUE(Registry.RegisterAll()); }
    TParameterRegistry Registry{[](const std::string&) {}};
};

TEST_F(CurveTables, EveryEditableCurveMatchesItsParameters) {
    struct Case {
        TEfficiencyType Type;
        int FirstParameter;
    };
    // Each editable type must name the first number of its group, and its ten built-in defaults
    // must equal the registered values.
    constexpr std::array<Case, 5> cases = {{{vetOutletDamper, 42},
                                            {vetInletVane, 52},
                                            {vetThrottlingValve, 62},
                                            {vetCustom1, 72},
                                            {vetCustom2, 82}}};
    for (const Case& c : cases) {
        const TEfficiencyTypeInfo& info = EfficiencyTypeInfo(c.Type);
        SCOPED_TRACE(info.DisplayName);
        EXPECT_EQ(info.FirstParameter, c.FirstParameter);
        for (int k = 0; k < 10; ++k) {
            const int n = c.FirstParameter + k;
            SCOPED_TRACE("parameter " + std::to_string(n));
            EXPECT_FLOAT_EQ(static_cast<float>(info.Default[static_cast<std::size_t>(k)]),
                            Registry.PrmValue(n));
            // Point k has flow 100 - 10k, so k = 0 gives 100 and k = 9 gives 10. The edit name
            // must be the type's format with that flow.
            EXPECT_EQ(EfficiencyEditName(c.Type, 100 - 10 * k),
                      FormatEditName(info.EditNameFormat, 100 - 10 * k));
        }
    }
}

TEST_F(CurveTables, DriveCurveIsOneFieldAndAcrossTheLineHasNone) {
    // The drive curve is one field, parameter 11, so every point of its default equals that one
    // value (97 in the table). The edit name stays "VfdE100" whatever the flow.
    const TEfficiencyTypeInfo& vfd = EfficiencyTypeInfo(vetVariableSpeedDrive);
    EXPECT_EQ(vfd.FirstParameter, 11);
    for (double point : vfd.Default)
        EXPECT_FLOAT_EQ(static_cast<float>(point), Registry.PrmValue(11));
    for (int flow : {100, 70, 10})
        EXPECT_EQ(EfficiencyEditName(vetVariableSpeedDrive, flow), "VfdE100");

    // vetNone names no parameter and has an empty edit name.
    EXPECT_EQ(EfficiencyTypeInfo(vetNone).FirstParameter, 0);
    EXPECT_EQ(EfficiencyEditName(vetNone, 70), "");
    // A type outside the table answers the across-the-line record.
    EXPECT_EQ(&EfficiencyTypeInfo(static_cast<TEfficiencyType>(EfficiencyTypeCount)),
              &EfficiencyTypeInfo(vetNone));
}

TEST_F(CurveTables, CarbonFactorsMatchTheirParameters) {
    // One flag per parameter slot 38 to 41 and one per selection index. The final comparisons
    // require every slot and every selection to be hit by some entry.
    std::vector<bool> selectionSeen(CarbonFactorCount, false);
    std::vector<bool> parameterSeen(CarbonFactorCount, false);
    for (const TCarbonFactorInfo& f : CarbonFactors()) {
        SCOPED_TRACE(f.Caption);
        ASSERT_GE(f.Parameter, 38);
        ASSERT_LE(f.Parameter, 41);
        ASSERT_GE(f.Selection, 0);
        ASSERT_LT(f.Selection, CarbonFactorCount);
        parameterSeen[static_cast<std::size_t>(f.Parameter - 38)] = true;
        selectionSeen[static_cast<std::size_t>(f.Selection)] = true;
        EXPECT_FLOAT_EQ(Registry.PrmValue(f.Parameter), static_cast<float>(f.Default));
    }
    EXPECT_EQ(parameterSeen, std::vector<bool>(CarbonFactorCount, true));
    EXPECT_EQ(selectionSeen, std::vector<bool>(CarbonFactorCount, true));
}

TEST(EditNameFormat, ReplacesEveryPlaceholderAndNothingElse) {
    struct Case {
        const char* Format;
        int Number;
        const char* Name;
    };
    // Every "%d" is replaced by the number as plain text substitution, not printf. "%%d" becomes
    // "%1", because its second '%' and the 'd' form the placeholder. "%s" stays as written, and an
    // empty format gives an empty name.
    constexpr std::array<Case, 6> cases = {{{"DE%d", 70, "DE70"},
                                            {"%d-%d", 5, "5-5"},
                                            {"A%d", -10, "A-10"},
                                            {"X%s%d", 3, "X%s3"},
                                            {"%%d", 1, "%1"},
                                            {"", 1, ""}}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatEditName(c.Format, c.Number), c.Name) << "format " << c.Format;
}

} // namespace
