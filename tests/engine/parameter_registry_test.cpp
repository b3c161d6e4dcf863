#include "engine/parameter_registry.h"
#include "engine/prm_memory_fields.h"

#include "engine/efficiency.h"
#include "engine/text_routines.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int E = PrmFormEstimator;
constexpr int S = PrmFormSetup;

// ---- fakes -------------------------------------------------------------------------------------

struct FakeEdit final : TPrmEditField {
    std::string Content;
    int Writes = 0;

    std::string Text() const override { return Content; }
    void SetText(const std::string& Text) override {
        Content = Text;
        ++Writes;
    }
};

struct FindCall {
    int Form;
    std::string Name;
    bool operator==(const FindCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FindCall& call) {
    return out << "(form " << call.Form << ", \"" << call.Name << "\")";
}

// Knows the fields it was given; any other (form, name) is not found. A name can be made to
// answer NotFound or NotAnEdit although it is known. Every question is recorded.
class FakeLocator final : public TPrmFormLocator {
public:
    void AddField(int Form, const std::string& Name) { m_fields[{Form, Name}]; }
    void Answer(int Form, const std::string& Name, TPrmFindResult Result) {
        m_answers[{Form, Name}] = Result;
    }

    FakeEdit* Field(int Form, const std::string& Name) {
        const auto it = m_fields.find({Form, Name});
        return it == m_fields.end() ? nullptr : &it->second;
    }
    int TotalWrites() const {
        int writes = 0;
        for (const auto& [key, field] : m_fields)
            writes += field.Writes;
        return writes;
    }
    const std::vector<FindCall>& Calls() const { return m_calls; }

    TPrmFindResult FindEdit(int Form, const std::string& Name, TPrmEditField*& Edit) override {
        m_calls.push_back({Form, Name});
        const Key key{Form, Name};
        if (const auto answer = m_answers.find(key); answer != m_answers.end())
            return answer->second;
        const auto field = m_fields.find(key);
        if (field == m_fields.end())
            return TPrmFindResult::NotFound;
        Edit = &field->second;
        return TPrmFindResult::Found;
    }

private:
    using Key = std::pair<int, std::string>;
    std::map<Key, FakeEdit> m_fields;
    std::map<Key, TPrmFindResult> m_answers;
    std::vector<FindCall> m_calls;
};

TPrmErrorHandler RecordInto(std::vector<std::string>& errors) {
    return [&errors](const std::string& message) { errors.push_back(message); };
}

// ---- the parameter table as the program needs it -----------------------------------------------

struct ExpectedParameter {
    int Form = PrmFormNone;
    std::string EditName;
    double Default = 0;
    double Minimum = 0;
    double Maximum = 0;
    int Decimals = 0;
    std::string Title;
};

using Curve = std::array<double, 10>; // point 1 (100 % flow) first

constexpr Curve kTimeShares = {1, 2, 9, 17, 24, 17, 13, 11, 6, 0};
constexpr Curve kFlows = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
constexpr Curve kThrottling = {1,      0.7683, 0.5725, 0.4098, 0.2789,
                               0.1767, 0.1012, 0.049,  0.0179, 0.0033};
constexpr Curve kInletVane = {1, 0.81, 0.64, 0.49, 0.36, 0.25, 0.16, 0.091, 0.04, 0.01};
constexpr Curve kFlat = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

std::string EstimatorName(int n) {
    return (n < 10 ? "A10" : "A1") + std::to_string(n);
}

// Indexed by parameter number; entry 0 unused.
std::array<ExpectedParameter, ParameterCount + 1> BuildExpected() {
    std::array<ExpectedParameter, ParameterCount + 1> t{};
    auto estimator = [&](int n, double value, double minimum, double maximum, int decimals,
                         const char* title = "") {
        t[static_cast<std::size_t>(n)] = {E,       EstimatorName(n), value, minimum,
                                          maximum, decimals,         title};
    };
    auto setup = [&](int n, const std::string& name, double value, double minimum, double maximum,
                     int decimals) {
        t[static_cast<std::size_t>(n)] = {S, name, value, minimum, maximum, decimals, ""};
    };

    estimator(1, 24, 1, 24, 0);
    estimator(2, 7, 1, 7, 0);
    estimator(3, 52, 1, 52, 0);
    estimator(4, 0.1, 0, 10, 3, "Cost per kWh");
    estimator(5, 0.1, 0, 10, 3);
    estimator(6, 0, 0, 100, 2);
    estimator(7, 0, 0, 99999, 1, "Utility Rebate");
    estimator(8, 20, 0.2, 5000, 1);
    estimator(9, 4, 0, 2000, 1);
    estimator(10, 95, 50, 100, 1, "Efficiency");
    setup(11, "VfdE100", 97, 50, 100, 1);
    estimator(12, 3000, 0, 1000000, 0, "Drive Cost");
    estimator(13, 0, 0, 100, 2, "Utility Rebate");
    estimator(14, 0, 0, 1000000, 0);
    estimator(15, 1, 1, 100, 0);
    for (int p = 0; p < 10; ++p) {
        estimator(16 + p, kTimeShares[static_cast<std::size_t>(p)], 0, 100, 0);
        estimator(26 + p, kFlows[static_cast<std::size_t>(p)], 0, 100, 0);
    }
    estimator(36, 10, 0, 1000, 1);
    estimator(37, 8760, 0, 8760, 0);
    setup(38, "CfpLbs", 1, 0, 2, 3);
    setup(39, "CfpLbs1", 0.705, 0, 2, 3);
    setup(40, "CfpLbs2", 0.419, 0, 2, 3);
    setup(41, "CfpLbs3", 0.55, 0, 2, 3);
    struct CurveGroup {
        int First;
        const char* Prefix;
        Curve Values;
    };
    for (const CurveGroup& g :
         {CurveGroup{42, "DE", kThrottling}, CurveGroup{52, "IvE", kInletVane},
          CurveGroup{62, "VaE", kThrottling}, CurveGroup{72, "C1E", kFlat},
          CurveGroup{82, "C2E", kFlat}})
        for (int p = 0; p < 10; ++p)
            setup(g.First + p, g.Prefix + std::to_string(100 - 10 * p),
                  g.Values[static_cast<std::size_t>(p)], 0, 1, 4);
    estimator(92, 0, 0, 99999, 1, "Utility Incentive");
    estimator(93, 0, 0, 1, 1, "New Motor Eff.");
    estimator(94, 0, 0, 10, 0);
    estimator(95, 0, 0, 1000000, 0, "Rewind Cost");
    estimator(96, 0, 0, 3600, 0);
    estimator(97, 0, 0, 5, 0);
    return t;
}

const ExpectedParameter& Expected(int n) {
    static const auto table = BuildExpected();
    return table[static_cast<std::size_t>(n)];
}

// The estimator's steps come first (drive efficiency and demand rebate among them), then every
// other parameter by number.
std::vector<int> RegistrationOrder() {
    std::vector<int> order = {1, 2, 3, 4, 5, 6, 13, 8, 9, 10, 11, 12, 7, 14, 15};
    for (int n = 16; n <= ParameterCount; ++n)
        order.push_back(n);
    return order;
}

bool IsGroupMember(int n) {
    const bool dutyCycle = (n >= 17 && n <= 25) || (n >= 27 && n <= 35);
    const bool curvePoint = n >= 42 && n <= 91 && (n - 42) % 10 != 0;
    return dutyCycle || curvePoint;
}

void AddAllFields(FakeLocator& locator) {
    for (int n = 1; n <= ParameterCount; ++n)
        locator.AddField(Expected(n).Form, Expected(n).EditName);
}

// ---- a registry bound to a full set of fields --------------------------------------------------

class RegisteredParameters : public ::testing::Test {
protected:
    void SetUp() override {
        AddAllFields(Locator);
        ASSERT_TRUE(Registry.RegisterAll());
        ASSERT_TRUE(Errors.empty());
    }

    FakeEdit& FieldOf(int n) {
        FakeEdit* field = Locator.Field(Expected(n).Form, Expected(n).EditName);
        EXPECT_NE(field, nullptr);
        return *field;
    }

    FakeLocator Locator;
    std::vector<std::string> Errors;
    TParameterRegistry Registry{&Locator, RecordInto(Errors)};
};

TEST_F(RegisteredParameters, AsksForEveryFieldOnceInRegistrationOrder) {
    std::vector<FindCall> expected;
    for (int n : RegistrationOrder())
        expected.push_back({Expected(n).Form, Expected(n).EditName});
    EXPECT_EQ(Locator.Calls(), expected);
}

TEST_F(RegisteredParameters, MatchTheParameterTable) {
    for (int n = 1; n <= ParameterCount; ++n) {
        SCOPED_TRACE("parameter " + std::to_string(n));
        const ExpectedParameter& e = Expected(n);
        EXPECT_TRUE(Registry.IsRegistered(n));
        EXPECT_EQ(Registry.PrmEditName(n), e.EditName);
        EXPECT_EQ(Registry.PrmEdit(n), Locator.Field(e.Form, e.EditName));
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

TEST_F(RegisteredParameters, SetPrmValueStoresAndShowsOnlyWhenAsked) {
    FakeEdit& field = FieldOf(37);

    Registry.SetPrmValue(37, false, 1234);
    EXPECT_FLOAT_EQ(Registry.PrmValue(37), 1234.0f);
    EXPECT_EQ(Registry.PrmValueText(37), "1,234");
    EXPECT_EQ(field.Writes, 0);

    Registry.SetPrmValue(37, true, 4321.4f);
    EXPECT_FLOAT_EQ(Registry.PrmValue(37), 4321.4f);
    EXPECT_EQ(field.Content, "4,321");

    // The default stays as it was.
    EXPECT_EQ(Registry.PrmDefaultText(37), "8,760");
    EXPECT_FLOAT_EQ(Registry.PrmDefaultValue(37), 8760.0f);
}

TEST_F(RegisteredParameters, ShowRoutinesFormatWithTheParameterDecimals) {
    struct Case {
        int Number;
        float Value;
        const char* Text;
        const char* DefaultText;
    };
    constexpr std::array<Case, 5> cases = {{{4, 0.12345f, "0.123", "0.100"},
                                            {10, 88.76f, "88.8", "95.0"},
                                            {12, -1500.4f, "-1,500", "3,000"},
                                            {45, 0.5f, "0.5000", "0.4098"},
                                            {95, 1234567.0f, "1,234,567", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        FakeEdit& field = FieldOf(c.Number);
        const float before = Registry.PrmValue(c.Number);

        Registry.ShowPrmValue(c.Number, c.Value);
        EXPECT_EQ(field.Content, c.Text);
        EXPECT_FLOAT_EQ(Registry.PrmValue(c.Number), before); // shown, not stored

        Registry.SetPrmValue(c.Number, false, c.Value);
        field.Content.clear();
        Registry.ShowPrmCurrent(c.Number);
        EXPECT_EQ(field.Content, c.Text);

        // The default, not the value just stored.
        Registry.ShowPrmDefault(c.Number);
        EXPECT_EQ(field.Content, c.DefaultText);
    }
}

TEST_F(RegisteredParameters, ValueRoundsHalfToEven) {
    struct Case {
        float Value;
        std::int32_t Rounded;
    };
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
        Registry.SetPrmValue(37, false, c.Value);
        EXPECT_EQ(Registry.PrmValueRounded(37), c.Rounded);
    }
}

TEST_F(RegisteredParameters, ShowFlowDefaultWritesThePointOfTheDutyCycle) {
    for (int app = 1; app <= 3; ++app) {
        for (int p = 0; p < 10; ++p) {
            SCOPED_TRACE("application " + std::to_string(app) + ", point " + std::to_string(p + 1));
            Registry.ShowFlowDefault(16 + p, app);
            EXPECT_EQ(FieldOf(16 + p).Content,
                      std::to_string(static_cast<int>(kTimeShares[static_cast<std::size_t>(p)])));
            Registry.ShowFlowDefault(26 + p, app);
            EXPECT_EQ(FieldOf(26 + p).Content,
                      std::to_string(static_cast<int>(kFlows[static_cast<std::size_t>(p)])));
        }
    }
}

TEST_F(RegisteredParameters, ShowFlowDefaultIgnoresOtherParametersAndApplications) {
    struct Case {
        int Number;
        int Application;
    };
    constexpr std::array<Case, 6> cases = {{{15, 1}, {36, 1}, {16, 0}, {16, 4}, {26, 0}, {35, 4}}};
    for (const Case& c : cases)
        Registry.ShowFlowDefault(c.Number, c.Application);
    EXPECT_EQ(Locator.TotalWrites(), 0);
}

TEST_F(RegisteredParameters, EditReadersUseLocaleRules) {
    struct Case {
        const char* Text;
        std::optional<double> Float; // nullopt: the text is not a number
    };
    const std::array<Case, 8> cases = {{{"1,234.5", 1234.5},
                                        {"1,234", 1234},
                                        {" 42 ", 42},
                                        {"-3", -3},
                                        {"0.705", 0.705},
                                        {"12abc", std::nullopt},
                                        {"1.2.3", std::nullopt},
                                        {"", std::nullopt}}};
    constexpr double defaultFloat = -7.25;
    FakeEdit& field = FieldOf(37);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.Text + "\"");
        field.Content = c.Text;
        const double expectedFloat = c.Float.value_or(defaultFloat);
        EXPECT_NEAR(Registry.EditFloat(37, defaultFloat), expectedFloat, 1e-12);
        EXPECT_FLOAT_EQ(Registry.EditSingle(37, static_cast<float>(defaultFloat)),
                        static_cast<float>(expectedFloat));
        EXPECT_EQ(Registry.EditText(37, "unused"), c.Text);
    }
}

TEST_F(RegisteredParameters, NumbersOutsideTheRangeAnswerNothing) {
    for (int n : {-1, 0, ParameterCount + 1}) {
        SCOPED_TRACE("number " + std::to_string(n));
        Registry.SetPrmValue(n, true, 5);
        Registry.ShowPrmValue(n, 5);
        Registry.ShowPrmCurrent(n);
        Registry.ShowPrmDefault(n);
        EXPECT_FALSE(Registry.IsRegistered(n));
        EXPECT_EQ(Registry.PrmRecord(n), nullptr);
        EXPECT_EQ(Registry.PrmEdit(n), nullptr);
        EXPECT_FLOAT_EQ(Registry.PrmValue(n), 0.0f);
        EXPECT_EQ(Registry.PrmValueRounded(n), 0);
        EXPECT_EQ(Registry.PrmValueText(n), "");
        EXPECT_EQ(Registry.PrmDefaultText(n), "");
        EXPECT_FLOAT_EQ(Registry.PrmDefaultValue(n), 0.0f);
        EXPECT_FLOAT_EQ(Registry.PrmMinimum(n), 0.0f);
        EXPECT_FLOAT_EQ(Registry.PrmMaximum(n), 0.0f);
        EXPECT_EQ(Registry.PrmDecimals(n), 0);
        EXPECT_EQ(Registry.PrmTitle(n), "");
        EXPECT_EQ(Registry.PrmEditName(n), "");
        EXPECT_NEAR(Registry.EditFloat(n, 1.5), 1.5, 0.0);
        EXPECT_EQ(Registry.EditText(n, "none"), "none");

        const TParameterDefault& d = BuiltInParameterDefault(n);
        EXPECT_FLOAT_EQ(d.DefaultValue, 0.0f);
        EXPECT_FLOAT_EQ(d.RangeMaximum, 0.0f);
        EXPECT_EQ(d.Title, "");
    }
    EXPECT_EQ(Locator.TotalWrites(), 0);
}

// ---- registration without fields, and registration errors --------------------------------------

TEST(ParameterRegistry, HeadlessRegistrationKeepsNamesButBindsNoFields) {
    std::vector<std::string> errors;
    TParameterRegistry registry(nullptr, RecordInto(errors));
    ASSERT_TRUE(registry.RegisterAll());
    EXPECT_TRUE(errors.empty());
    for (int n = 1; n <= ParameterCount; ++n) {
        SCOPED_TRACE("parameter " + std::to_string(n));
        EXPECT_TRUE(registry.IsRegistered(n));
        EXPECT_EQ(registry.PrmEdit(n), nullptr);
        EXPECT_EQ(registry.PrmEditName(n), Expected(n).EditName);
    }
    // Without a field a shown value is still stored and reading falls back to the default.
    registry.SetPrmValue(8, true, 30);
    registry.ShowPrmDefault(8);
    EXPECT_FLOAT_EQ(registry.PrmValue(8), 30.0f);
    EXPECT_NEAR(registry.EditFloat(8, 2.5), 2.5, 0.0);
    EXPECT_FLOAT_EQ(registry.EditSingle(8, 2.5f), 2.5f);
    EXPECT_EQ(registry.EditText(8, "none"), "none");
}

TEST(ParameterRegistry, GroupMembersTakeTheirRangeFromTheGroupHead) {
    std::vector<std::string> errors;
    TParameterRegistry registry(nullptr, RecordInto(errors));
    for (int n = 1; n <= ParameterCount; ++n) {
        if (!IsGroupMember(n))
            continue;
        SCOPED_TRACE("parameter " + std::to_string(n));
        const TParameterDefault& d = BuiltInParameterDefault(n);
        EXPECT_FLOAT_EQ(d.DefaultValue, static_cast<float>(Expected(n).Default));
        EXPECT_FLOAT_EQ(d.RangeMinimum, 0.0f);
        EXPECT_FLOAT_EQ(d.RangeMaximum, 0.0f);

        errors.clear();
        EXPECT_FALSE(registry.registerBuiltIn(n, E));
        EXPECT_EQ(errors, std::vector<std::string>{"Default.NewPrm(): Invalid Parameter; Num = " +
                                                   std::to_string(n)});
        EXPECT_FALSE(registry.IsRegistered(n));
    }
}

TEST(ParameterRegistry, NewPrmChecksNumberRangeValueAndStep) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        int Number;
        float Step, Maximum, Minimum, Value;
        const char* Error; // nullptr: accepted
    };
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
        FakeLocator locator;
        locator.AddField(E, EstimatorName(c.Number));
        std::vector<std::string> errors;
        TParameterRegistry registry(&locator, RecordInto(errors));

        const bool accepted =
            registry.NewPrm(c.Number, 'A', '1', "", E, c.Step, c.Maximum, c.Minimum, c.Value, "");
        EXPECT_EQ(accepted, c.Error == nullptr);
        EXPECT_EQ(registry.IsRegistered(c.Number), c.Error == nullptr);
        if (c.Error == nullptr) {
            EXPECT_TRUE(errors.empty());
            EXPECT_FLOAT_EQ(registry.PrmValue(c.Number), c.Value);
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{c.Error});
            EXPECT_TRUE(locator.Calls().empty()); // checked before any field is looked up
        }
    }
}

TEST(ParameterRegistry, NewPrmKeepsWhatItIsGiven) {
    FakeLocator locator;
    locator.AddField(S, "Custom");
    std::vector<std::string> errors;
    TParameterRegistry registry(&locator, RecordInto(errors));

    ASSERT_TRUE(registry.NewPrm(5, 'B', '2', "Custom", S, 100, 10, -10, -2.5f, "Title"));
    EXPECT_EQ(registry.PrmEdit(5), locator.Field(S, "Custom"));
    EXPECT_EQ(registry.PrmEditName(5), "Custom");
    EXPECT_EQ(registry.PrmTitle(5), "Title");
    EXPECT_EQ(registry.PrmDecimals(5), 2);
    EXPECT_EQ(registry.PrmDefaultText(5), "-2.50");
    EXPECT_FLOAT_EQ(registry.PrmMinimum(5), -10.0f);
    EXPECT_FLOAT_EQ(registry.PrmMaximum(5), 10.0f);
    EXPECT_EQ(registry.PrmRecord(5)->Menu, 'B');
    EXPECT_EQ(registry.PrmRecord(5)->Menu_Sub, '2');

    // Without a form there is neither a name nor a question to the locator.
    ASSERT_TRUE(registry.NewPrm(6, 'A', '1', "", PrmFormNone, 1, 10, 0, 1, ""));
    EXPECT_EQ(registry.PrmEditName(6), "");
    EXPECT_EQ(registry.PrmEdit(6), nullptr);
    EXPECT_EQ(locator.Calls().size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST(ParameterRegistry, DecimalsFollowTheStepSize) {
    struct Case {
        float Step;
        int Decimals;
    };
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
    TParameterRegistry registry(nullptr, [](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.Step));
        EXPECT_EQ(StepSizeDecimals(c.Step), c.Decimals);
        ASSERT_TRUE(registry.NewPrm(1, 'A', '1', "", PrmFormNone, c.Step, 10, 0, 1, ""));
        EXPECT_EQ(registry.PrmDecimals(1), c.Decimals);
    }
    EXPECT_EQ(StepSizeDecimals(0.5f), 0);
}

TEST(ParameterRegistry, FieldLookupFailureStopsRegistration) {
    struct Case {
        int Number;
        TPrmFindResult Result;
        const char* Error;
        int RegisteredBefore; // registered by an earlier call
    };
    constexpr std::array<Case, 4> cases = {{
        {8, TPrmFindResult::NotFound, "Default.New_Prm(): FindComponent() Failed; Num = 8", 13},
        {8, TPrmFindResult::NotAnEdit, "Default.New_Prm(): cmpEdit Type Cast Failed; Num = 8", 13},
        {45, TPrmFindResult::NotFound, "Default.New_Prm(): FindComponent() Failed; Num = 45", 41},
        {11, TPrmFindResult::NotAnEdit, "Default.New_Prm(): cmpEdit Type Cast Failed; Num = 11",
         10},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Error);
        FakeLocator locator;
        AddAllFields(locator);
        locator.Answer(Expected(c.Number).Form, Expected(c.Number).EditName, c.Result);
        std::vector<std::string> errors;
        TParameterRegistry registry(&locator, RecordInto(errors));

        EXPECT_FALSE(registry.RegisterAll());
        EXPECT_EQ(errors, std::vector<std::string>{c.Error});
        EXPECT_TRUE(registry.IsRegistered(c.RegisteredBefore));
        EXPECT_FALSE(registry.IsRegistered(c.Number));
        EXPECT_EQ(registry.PrmEdit(c.Number), nullptr);
        EXPECT_FALSE(registry.IsRegistered(ParameterCount)); // nothing after the failure
        EXPECT_EQ(locator.Calls().back(),
                  (FindCall{Expected(c.Number).Form, Expected(c.Number).EditName}));
    }
}

TEST(ParameterRegistry, EfficiencyGroupChecksItsArguments) {
    struct Case {
        TEfficiencyType Type;
        const char* Format;
        int FirstFlow, FlowStep;
        const char* Error;
    };
    const std::array<Case, 6> cases = {{
        {vetOutletDamper, "", 100, -10, "Default.New_Prm_Efficiency(): Invalid Parameter"},
        {vetOutletDamper, "DE%d", -1, 10, "Default.New_Prm_Efficiency(): Invalid Parameter"},
        {vetOutletDamper, "DE%d", 100, 0, "Default.New_Prm_Efficiency(): Invalid Parameter"},
        {vetNone, "DE%d", 100, -10, "Default.New_Prm_Efficiency(): Invalid EfficiencyType"},
        {vetVariableSpeedDrive, "VfdE%d", 100, -10,
         "Default.New_Prm_Efficiency(): Invalid EfficiencyType"},
        {static_cast<TEfficiencyType>(EfficiencyTypeCount), "DE%d", 100, -10,
         "Default.New_Prm_Efficiency(): Invalid EfficiencyType"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Error) + ", type " + std::to_string(c.Type));
        FakeLocator locator;
        AddAllFields(locator);
        std::vector<std::string> errors;
        TParameterRegistry registry(&locator, RecordInto(errors));

        EXPECT_FALSE(registry.registerEfficiencyCurve(c.Type, c.Format, c.FirstFlow, c.FlowStep));
        EXPECT_EQ(errors, std::vector<std::string>{c.Error});
        EXPECT_TRUE(locator.Calls().empty());
        for (int n = 1; n <= ParameterCount; ++n)
            EXPECT_FALSE(registry.IsRegistered(n)) << "parameter " << n;
    }
}

TEST(ParameterRegistry, EfficiencyGroupNamesItsFieldsByFormatAndFlowStep) {
    FakeLocator locator;
    for (int flow = 10; flow <= 100; flow += 10)
        locator.AddField(S, "Vane" + std::to_string(flow) + "pc");
    std::vector<std::string> errors;
    TParameterRegistry registry(&locator, RecordInto(errors));

    ASSERT_TRUE(registry.registerEfficiencyCurve(vetInletVane, "Vane%dpc", 10, 10));
    EXPECT_TRUE(errors.empty());
    for (int k = 0; k < 10; ++k) {
        const int n = 52 + k;
        SCOPED_TRACE("parameter " + std::to_string(n));
        const std::string name = "Vane" + std::to_string(10 + 10 * k) + "pc";
        EXPECT_EQ(registry.PrmEditName(n), name);
        EXPECT_EQ(registry.PrmEdit(n), locator.Field(S, name));
        // The value belongs to the parameter, not to the flow its field was named after.
        EXPECT_FLOAT_EQ(registry.PrmValue(n),
                        static_cast<float>(kInletVane[static_cast<std::size_t>(k)]));
        EXPECT_EQ(registry.PrmDecimals(n), 4);
    }
}

TEST(ParameterRegistry, FlowGroupChecksItsArguments) {
    struct Case {
        int Application, FirstIndex;
        const char* Error;
    };
    constexpr std::array<Case, 6> cases = {{
        {0, 16, "Default.New_Prm_Flow(): Invalid Parameter"},
        {4, 26, "Default.New_Prm_Flow(): Invalid Parameter"},
        {1, 15, "Default.New_Prm_Flow(): Invalid FirstIndex"},
        {1, 17, "Default.New_Prm_Flow(): Invalid FirstIndex"},
        {2, 25, "Default.New_Prm_Flow(): Invalid FirstIndex"},
        {3, 36, "Default.New_Prm_Flow(): Invalid FirstIndex"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Error);
        std::vector<std::string> errors;
        TParameterRegistry registry(nullptr, RecordInto(errors));
        EXPECT_FALSE(registry.registerDutyCycleColumn(c.Application, c.FirstIndex));
        EXPECT_EQ(errors, std::vector<std::string>{c.Error});
        for (int n = 1; n <= ParameterCount; ++n)
            EXPECT_FALSE(registry.IsRegistered(n)) << "parameter " << n;
    }
}

TEST(ParameterRegistry, FlowGroupOfEveryApplicationHasTheSameDefaults) {
    for (int app = 1; app <= 3; ++app) {
        SCOPED_TRACE("application " + std::to_string(app));
        TParameterRegistry registry(nullptr, [](const std::string&) {});
        ASSERT_TRUE(registry.registerDutyCycleColumn(app, 16));
        ASSERT_TRUE(registry.registerDutyCycleColumn(app, 26));
        for (int n = 16; n <= 35; ++n) {
            EXPECT_FLOAT_EQ(registry.PrmValue(n), static_cast<float>(Expected(n).Default))
                << "parameter " << n;
            EXPECT_FLOAT_EQ(registry.PrmMaximum(n), 100.0f) << "parameter " << n;
        }
    }
}

TEST(ParameterRegistry, RangesAreTheRegisteredOnes) {
    TParameterRegistry registry(nullptr, [](const std::string&) {});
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
    ASSERT_TRUE(registry.NewPrm(1, 'A', '1', "", PrmFormNone, 1, 3.9f, -2.7f, 0, ""));
    EXPECT_FLOAT_EQ(registry.PrmMinimum(1), -2.7f);
    EXPECT_FLOAT_EQ(registry.PrmMaximum(1), 3.9f);
}

TEST(ParameterRegistry, ErrorMessageNamesTheParameter) {
    struct Case {
        const char* Text;
        int Number;
        const char* Message;
    };
    constexpr std::array<Case, 5> cases = {{{"", 0, "Unknown Error"},
                                            {"", 5, "Unknown Error; Num = 5"},
                                            {"Broken", 0, "Broken"},
                                            {"Broken", -1, "Broken"},
                                            {"Broken", 97, "Broken; Num = 97"}}};
    for (const Case& c : cases)
        EXPECT_EQ(PrmErrorMessage(c.Text, c.Number), c.Message);
}

TEST(ParameterRegistryDeathTest, WithoutHandlerAnErrorEndsTheProgram) {
    EXPECT_EXIT(TParameterRegistry().registerBuiltIn(17, E),
                ::testing::ExitedWithCode(EXIT_FAILURE), "Invalid Parameter; Num = 17");
}

// ---- separators ------------------------------------------------------------------------------

TEST(ParameterSeparators, DefaultTextsUseTheSeparatorsInForceAtRegistration) {
    struct Case {
        int Number;
        const char* Text;
    };
    constexpr std::array<Case, 5> cases = {
        {{4, "0,100"}, {8, "20,0"}, {12, "3.000"}, {37, "8.760"}, {45, "0,4098"}}};
    const SeparatorGuard guard(",", ".");
    TParameterRegistry registry(nullptr, [](const std::string&) {});
    ASSERT_TRUE(registry.RegisterAll());
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.Number));
        EXPECT_EQ(registry.PrmDefaultText(c.Number), c.Text);
        EXPECT_EQ(registry.PrmValueText(c.Number), c.Text);
        EXPECT_FLOAT_EQ(registry.PrmDefaultValue(c.Number),
                        static_cast<float>(Expected(c.Number).Default));
    }
}

TEST(ParameterSeparators, FieldsAreWrittenAndReadWithTheSeparators) {
    const SeparatorGuard guard(",", ".");
    FakeLocator locator;
    AddAllFields(locator);
    TParameterRegistry registry(&locator, [](const std::string&) {});
    ASSERT_TRUE(registry.RegisterAll());

    registry.SetPrmValue(36, true, 12345.3f);
    EXPECT_EQ(locator.Field(E, "A136")->Content, "12.345,3");
    EXPECT_NEAR(registry.EditFloat(36, 0), 12345.3, 1e-9);

    locator.Field(E, "A136")->Content = "1,5";
    EXPECT_FLOAT_EQ(registry.EditSingle(36, 0), 1.5f);
    // A full stop that groups nothing is no thousands separator: never 15.
    locator.Field(E, "A136")->Content = "1.5";
    EXPECT_FLOAT_EQ(registry.EditSingle(36, 0), 1.5f);
    locator.Field(E, "A136")->Content = "1.500";
    EXPECT_NEAR(registry.EditFloat(36, 0), 1500, 0.0);
}

// ---- the curve and carbon-factor tables agree with the parameters ------------------------------

class CurveTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Registry.RegisterAll()); }
    TParameterRegistry Registry{nullptr, [](const std::string&) {}};
};

TEST_F(CurveTables, EveryEditableCurveMatchesItsParameters) {
    struct Case {
        TEfficiencyType Type;
        int FirstParameter;
    };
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
            EXPECT_EQ(EfficiencyEditName(c.Type, 100 - 10 * k), Registry.PrmEditName(n));
            EXPECT_EQ(FormatEditName(info.EditNameFormat, 100 - 10 * k), Registry.PrmEditName(n));
        }
    }
}

TEST_F(CurveTables, DriveCurveIsOneFieldAndAcrossTheLineHasNone) {
    const TEfficiencyTypeInfo& vfd = EfficiencyTypeInfo(vetVariableSpeedDrive);
    EXPECT_EQ(vfd.FirstParameter, 11);
    for (double point : vfd.Default)
        EXPECT_FLOAT_EQ(static_cast<float>(point), Registry.PrmValue(11));
    for (int flow : {100, 70, 10})
        EXPECT_EQ(EfficiencyEditName(vetVariableSpeedDrive, flow), Registry.PrmEditName(11));

    EXPECT_EQ(EfficiencyTypeInfo(vetNone).FirstParameter, 0);
    EXPECT_EQ(EfficiencyEditName(vetNone, 70), "");
    // A type outside the table answers the across-the-line record.
    EXPECT_EQ(&EfficiencyTypeInfo(static_cast<TEfficiencyType>(EfficiencyTypeCount)),
              &EfficiencyTypeInfo(vetNone));
}

TEST_F(CurveTables, CarbonFactorsMatchTheirParameters) {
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
        EXPECT_EQ(Registry.PrmEditName(f.Parameter), f.EditName);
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

namespace {

// A window created after the registry takes over the fields of its form.
TEST(ParameterRegistryRebind, AWindowTakesOverItsFormsFieldsAndTheirTexts) {
    TPrmMemoryForms memory;
    TParameterRegistry registry(&memory, [](const std::string& m) { FAIL() << m; });
    ASSERT_TRUE(registry.RegisterAll());
    registry.ShowPrmValue(11, 96);  // the VFD field, on the setup form
    registry.ShowPrmValue(4, 0.2f); // an estimator field

    class WindowFields : public TPrmFormLocator {
    public:
        TPrmFindResult FindEdit(int Form, const std::string& Name, TPrmEditField*& Edit) override {
            if (Form != PrmFormSetup)
                return TPrmFindResult::NotFound;
            Edit = &fields[Name];
            return TPrmFindResult::Found;
        }
        std::map<std::string, TPrmMemoryField> fields;
    } window;
    registry.RebindEdits(window, PrmFormSetup);

    EXPECT_EQ(registry.PrmEdit(11), &window.fields["VfdE100"]);
    EXPECT_EQ(window.fields["VfdE100"].Text(), "96.0");
    EXPECT_EQ(registry.PrmEdit(4), memory.Field(PrmFormEstimator, "A104")); // other form kept
    EXPECT_EQ(window.fields.count("A104"), 0u);
    EXPECT_EQ(window.fields.size(), 1u + 4u + 5u * 10u); // VFD, CO2 factors, five curves
}

} // namespace
