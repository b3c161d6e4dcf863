#include "app/parameter_fields.h"

#include "engine/efficiency.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr ParameterForm E = ParameterForm::Estimator;
constexpr ParameterForm S = ParameterForm::Setup;

// A window's field that counts what is written into it.
struct FakeField final : ParameterField {
    std::string content;
    int writes = 0;

    std::string text() const override { return content; }
    void setText(const std::string& text) override {
        content = text;
        ++writes;
    }
};

// ---- which window holds a parameter, and under which name
// ----------------------------------------

struct ExpectedField {
    ParameterForm form = ParameterForm::None;
    std::string name;
};

std::string EstimatorName(int n) {
    return (n < 10 ? "A10" : "A1") + std::to_string(n);
}

// Indexed by parameter number; entry 0 unused.
std::array<ExpectedField, ParameterCount + 1> BuildExpected() {
    std::array<ExpectedField, ParameterCount + 1> t{};
    for (int n = 1; n <= ParameterCount; ++n)
        t[static_cast<std::size_t>(n)] = {E, EstimatorName(n)};
    auto setup = [&](int n, const std::string& name) {
        t[static_cast<std::size_t>(n)] = {S, name};
    };
    setup(11, "VfdE100");
    setup(38, "CfpLbs");
    setup(39, "CfpLbs1");
    setup(40, "CfpLbs2");
    setup(41, "CfpLbs3");
    struct CurveGroup {
        int first;
        const char* prefix;
    };
    for (const CurveGroup& g : {CurveGroup{42, "DE"}, CurveGroup{52, "IvE"}, CurveGroup{62, "VaE"},
                                CurveGroup{72, "C1E"}, CurveGroup{82, "C2E"}})
        for (int p = 0; p < 10; ++p)
            setup(g.first + p, g.prefix + std::to_string(100 - 10 * p));
    return t;
}

const ExpectedField& Expected(int n) {
    static const auto table = BuildExpected();
    return table[static_cast<std::size_t>(n)];
}

TEST(ParameterFieldNames, MatchTheParameterTable) {
    for (int n = 1; n <= ParameterCount; ++n) {
        SCOPED_TRACE("parameter " + std::to_string(n));
        EXPECT_EQ(formOfParameter(n), Expected(n).form);
        EXPECT_EQ(parameterFieldName(n), Expected(n).name);
    }
    for (int n : {-1, 0, ParameterCount + 1}) {
        EXPECT_EQ(formOfParameter(n), ParameterForm::None) << n;
        EXPECT_EQ(parameterFieldName(n), "") << n;
    }
}

TEST(ParameterFieldNames, AgreeWithTheCurveAndFactorTables) {
    for (TEfficiencyType type :
         {vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2}) {
        const TEfficiencyTypeInfo& info = EfficiencyTypeInfo(type);
        SCOPED_TRACE(info.DisplayName);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(parameterFieldName(info.FirstParameter + k),
                      EfficiencyEditName(type, 100 - 10 * k));
    }
    // The drive's curve is one field for every point.
    for (int flow : {100, 70, 10})
        EXPECT_EQ(parameterFieldName(11), EfficiencyEditName(vetVariableSpeedDrive, flow));
    for (const TCarbonFactorInfo& f : CarbonFactors())
        EXPECT_EQ(parameterFieldName(f.Parameter), f.EditName) << f.Caption;
}

// ---- the fields of a registered set of parameters
// ------------------------------------------------

class ParameterFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registry.RegisterAll()); }

    // A window's field bound to parameter n.
    FakeField& Bound(int n) {
        FakeField& field = window[n];
        EXPECT_TRUE(fields.bind(formOfParameter(n), n, &field));
        field.writes = 0;
        return field;
    }

    TParameterRegistry registry{[](const std::string& m) { FAIL() << m; }};
    ParameterFields fields{registry};
    std::map<int, FakeField> window;
};

TEST_F(ParameterFieldsTest, EveryParameterStartsOnAnEmptyFieldInMemory) {
    for (int n = 1; n <= ParameterCount; ++n) {
        SCOPED_TRACE("parameter " + std::to_string(n));
        ASSERT_NE(fields.field(n), nullptr);
        EXPECT_TRUE(fields.isInMemory(n));
        EXPECT_EQ(fields.text(n, "none"), "");
    }
    // An empty field holds no number: reading it falls back, the value stays.
    EXPECT_NEAR(fields.number(8, 2.5), 2.5, 0.0);
    EXPECT_EQ(fields.entry(8), std::nullopt);
    fields.showDefault(8);
    EXPECT_EQ(fields.text(8, ""), "20.0");
    EXPECT_FLOAT_EQ(registry.PrmValue(8), 20.0f);
}

TEST_F(ParameterFieldsTest, SetValueStoresAndShowsWhileTheRegistryOnlyStores) {
    FakeField& field = Bound(37);

    registry.SetPrmValue(37, 1234);
    EXPECT_FLOAT_EQ(registry.PrmValue(37), 1234.0f);
    EXPECT_EQ(field.writes, 0);

    fields.setValue(37, 4321.4f);
    EXPECT_FLOAT_EQ(registry.PrmValue(37), 4321.4f);
    EXPECT_EQ(field.content, "4,321");
    EXPECT_EQ(registry.PrmDefaultText(37), "8,760");
}

TEST_F(ParameterFieldsTest, ShowRoutinesFormatWithTheParameterDecimals) {
    struct Case {
        int number;
        float value;
        const char* text;
        const char* defaultText;
    };
    constexpr std::array<Case, 5> cases = {{{4, 0.12345f, "0.123", "0.100"},
                                            {10, 88.76f, "88.8", "95.0"},
                                            {12, -1500.4f, "-1,500", "3,000"},
                                            {45, 0.5f, "0.5000", "0.4098"},
                                            {95, 1234567.0f, "1,234,567", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.number));
        FakeField& field = Bound(c.number);
        const float before = registry.PrmValue(c.number);

        fields.showValue(c.number, c.value);
        EXPECT_EQ(field.content, c.text);
        EXPECT_FLOAT_EQ(registry.PrmValue(c.number), before); // shown, not stored

        registry.SetPrmValue(c.number, c.value);
        field.content.clear();
        fields.showCurrent(c.number);
        EXPECT_EQ(field.content, c.text);

        // The default, not the value just stored.
        fields.showDefault(c.number);
        EXPECT_EQ(field.content, c.defaultText);
    }
}

TEST_F(ParameterFieldsTest, ShowFlowDefaultWritesThePointOfTheDutyCycle) {
    constexpr std::array<const char*, 10> times = {"1",  "2",  "9",  "17", "24",
                                                   "17", "13", "11", "6",  "0"};
    for (int app = 1; app <= 3; ++app) {
        for (int p = 0; p < 10; ++p) {
            SCOPED_TRACE("application " + std::to_string(app) + ", point " + std::to_string(p + 1));
            fields.showFlowDefault(16 + p, app);
            EXPECT_EQ(fields.text(16 + p, ""), times[static_cast<std::size_t>(p)]);
            fields.showFlowDefault(26 + p, app);
            EXPECT_EQ(fields.text(26 + p, ""), std::to_string(100 - 10 * p));
        }
    }
}

TEST_F(ParameterFieldsTest, ShowFlowDefaultIgnoresOtherParametersAndApplications) {
    struct Case {
        int number;
        int application;
    };
    constexpr std::array<Case, 6> cases = {{{15, 1}, {36, 1}, {16, 0}, {16, 4}, {26, 0}, {35, 4}}};
    for (const Case& c : cases)
        Bound(c.number);
    for (const Case& c : cases)
        fields.showFlowDefault(c.number, c.application);
    for (const auto& [number, field] : window)
        EXPECT_EQ(field.writes, 0) << "parameter " << number;
}

// Leaving a field reads its text once with the locale's rules; a text that is
// no number gives no value at all rather than some other number.
TEST_F(ParameterFieldsTest, ReadersUseLocaleRulesAndRefuseWhatIsNoNumber) {
    struct Case {
        const char* text;
        std::optional<double> value; // nullopt: the text is not a number
    };
    const std::array<Case, 8> cases = {{{"1,234.5", 1234.5},
                                        {"1,234", 1234},
                                        {" 42 ", 42},
                                        {"-3", -3},
                                        {"0.705", 0.705},
                                        {"12abc", std::nullopt},
                                        {"1.2.3", std::nullopt},
                                        {"", std::nullopt}}};
    constexpr double fallback = -7.25;
    FakeField& field = Bound(37);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        field.content = c.text;
        EXPECT_NEAR(fields.number(37, fallback), c.value.value_or(fallback), 1e-12);
        EXPECT_EQ(fields.entry(37).has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_NEAR(*fields.entry(37), *c.value, 1e-12);
        }
        EXPECT_EQ(fields.text(37, "unused"), c.text);
        EXPECT_FLOAT_EQ(registry.PrmValue(37), 8760.0f); // reading stores nothing
    }
}

TEST_F(ParameterFieldsTest, NumbersOutsideTheRangeAnswerNothing) {
    for (int n = 1; n <= ParameterCount; ++n)
        Bound(n);
    for (int n : {-1, 0, ParameterCount + 1}) {
        SCOPED_TRACE("number " + std::to_string(n));
        FakeField stray;
        EXPECT_FALSE(fields.bind(ParameterForm::Estimator, n, &stray));
        fields.setValue(n, 5);
        fields.showValue(n, 5);
        fields.showCurrent(n);
        fields.showDefault(n);
        fields.showFlowDefault(n, 1);
        EXPECT_EQ(fields.field(n), nullptr);
        EXPECT_FALSE(fields.isInMemory(n));
        EXPECT_NEAR(fields.number(n, 1.5), 1.5, 0.0);
        EXPECT_EQ(fields.entry(n), std::nullopt);
        EXPECT_EQ(fields.text(n, "none"), "none");
        EXPECT_EQ(stray.writes, 0);
    }
    for (const auto& [number, field] : window)
        EXPECT_EQ(field.writes, 0) << "parameter " << number;
}

TEST(ParameterFieldSeparators, FieldsAreWrittenAndReadWithTheSeparators) {
    const SeparatorGuard guard(",", ".");
    TParameterRegistry registry([](const std::string&) {});
    ASSERT_TRUE(registry.RegisterAll());
    ParameterFields fields(registry);
    ParameterField& field = *fields.field(36);

    fields.setValue(36, 12345.3f);
    EXPECT_EQ(field.text(), "12.345,3");
    EXPECT_NEAR(fields.number(36, 0), 12345.3, 1e-9);

    field.setText("1,5");
    EXPECT_NEAR(fields.number(36, 0), 1.5, 1e-12);
    // A full stop that groups nothing is no thousands separator: never 15.
    field.setText("1.5");
    EXPECT_NEAR(fields.number(36, 0), 1.5, 1e-12);
    field.setText("1.500");
    EXPECT_NEAR(fields.number(36, 0), 1500, 0.0);
}

// ---- a number entering as its field shows it ----------------------------------------------------

// The rule gives the very number a field's text reads back as, for every
// parameter, values across its range and the half-way points of its decimals,
// with either pair of separators.
TEST(RoundedAsShown, EqualsWhatTheFieldsTextReadsBackAs) {
    for (const auto& [decimal, thousand] : {std::pair{".", ","}, std::pair{",", "."}}) {
        const SeparatorGuard guard(decimal, thousand);
        TParameterRegistry registry([](const std::string& m) { FAIL() << m; });
        ASSERT_TRUE(registry.RegisterAll());
        ParameterFields fields(registry);
        std::mt19937 random(20261213);
        int differing = 0;
        for (int n = 1; n <= ParameterCount; ++n) {
            const double minimum = registry.PrmMinimum(n);
            const double maximum = registry.PrmMaximum(n);
            const double step = std::pow(10.0, -registry.PrmDecimals(n));
            std::uniform_real_distribution<double> across(minimum, maximum);
            std::vector<double> values;
            for (int i = 0; i < 500; ++i)
                values.push_back(across(random));
            for (double v = minimum + step / 2; v < maximum && values.size() < 1000; v += step)
                values.push_back(v);
            for (const double value : values) {
                fields.showValue(n, static_cast<float>(value));
                const double read = fields.number(n, std::nan(""));
                if (enteredValue(registry, n, value) != read && ++differing <= 5)
                    ADD_FAILURE() << "parameter " << n << ": " << value << " shows as "
                                  << fields.text(n, "") << " but rounds to "
                                  << enteredValue(registry, n, value);
            }
        }
        EXPECT_EQ(differing, 0) << decimal;
    }
}

// ---- a window's fields come and go
// -----------------------------------------------------------------

TEST_F(ParameterFieldsTest, AWindowTakesOverItsFieldsAndTheirTextsAndHandsThemBack) {
    fields.showValue(11, 96);  // the drive's field, on the setup form
    fields.showValue(4, 0.2f); // an estimator field
    ParameterField* estimatorField = fields.field(4);

    // The setup dialog binds its own fields, one per parameter of its form.
    for (int n = 1; n <= ParameterCount; ++n)
        if (formOfParameter(n) == S)
            fields.bind(S, n, &window[n]);
    EXPECT_EQ(fields.field(11), &window[11]);
    EXPECT_FALSE(fields.isInMemory(11));
    EXPECT_EQ(window[11].content, "96.0");
    EXPECT_EQ(window[45].content, "");          // a field in memory that was never shown
    EXPECT_EQ(fields.field(4), estimatorField); // the other form is left alone
    EXPECT_EQ(window.count(4), 0u);
    EXPECT_EQ(window.size(), 1u + 4u + 5u * 10u); // drive, CO2 factors, five curves

    // Binding the same field again writes nothing into it.
    const int writes = window[11].writes;
    fields.bind(S, 11, &window[11]);
    EXPECT_EQ(window[11].writes, writes);
    // No field binds nothing.
    EXPECT_FALSE(fields.bind(S, 11, nullptr));
    EXPECT_EQ(fields.field(11), &window[11]);
    // Nor does a field of a parameter the other window holds: its closing
    // would leave the registry pointing at a field that is gone.
    FakeField stray;
    EXPECT_FALSE(fields.bind(S, 4, &stray));
    EXPECT_FALSE(fields.bind(ParameterForm::None, 4, &stray));
    EXPECT_EQ(fields.field(4), estimatorField);

    // The user types; the dialog closes: memory takes over the texts.
    window[11].content = "95.5";
    fields.release(S);
    EXPECT_TRUE(fields.isInMemory(11));
    EXPECT_EQ(fields.text(11, ""), "95.5");
    window[11].content = "gone";
    EXPECT_EQ(fields.text(11, ""), "95.5");
    EXPECT_EQ(fields.field(4), estimatorField);
    EXPECT_EQ(fields.text(4, ""), "0.200");
}

} // namespace
