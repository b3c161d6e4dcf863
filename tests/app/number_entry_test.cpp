/*
 * Tests how typed number texts become values. ReadNumberEntry parses under the separators a
 * SeparatorGuard installs or applyNumberSeparators takes from a QLocale. CheckNumberEntry fits a
 * left field's text to its parameter's range and decimals, and EntryMaximum gives a field's upper
 * bound by power unit and incentive unit. The separators are shared state, so every case runs
 * inside a guard scoped to it or to the whole test, and no case depends on what an earlier one
 * left behind.
 */
#include "app/number_entry.h"

#include "app/number_text.h"
#include "engine/unit_conversion.h"
#include "tests/engine/separator_guard.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One parse case: the separators to install, the typed text and the expected value. nullopt means
// the text must be refused, never read as some other number.
struct EntryCase {
    const char* decimal;
    const char* thousands;
    const char* text;
    std::optional<double> value;
};

// Under comma decimals a full stop still reads as a decimal point when it cannot be a group: "0.3"
// is 0.3. "1.234", with three digits after it, is a group and reads as 1234.
TEST(ReadNumberEntry, LocaleFormAndAnUnambiguousFullStop) {
    const EntryCase cases[] = {
        {".", ",", "0.3", 0.3},
        {".", ",", "1,234.5", 1234.5},
        {".", ",", " 12 ", 12},
        {".", ",", "-5", -5},
        {".", ",", ".5", 0.5},
        {".", ",", "0,3", std::nullopt}, // not a grouping, and a comma is no decimal point here
        {".", ",", "1.2.3", std::nullopt},
        {".", ",", "12a", std::nullopt},
        {".", ",", "abc", std::nullopt},
        {".", ",", "", std::nullopt},
        {".", ",", "-", std::nullopt},
        {",", ".", "0,3", 0.3},
        {",", ".", "0.3", 0.3}, // cannot be a thousands group: the decimal point
        {",", ".", "1.234", 1234},
        {",", ".", "1.234,5", 1234.5},
        {",", ".", "1,2,3", std::nullopt},
        {",", ".", "12.34.5", std::nullopt},
    };
    for (const EntryCase& c : cases) {
        // The guard lives for one iteration, so each case's separators end with it and never leak
        // into the next case.
        SeparatorGuard separators(c.decimal, c.thousands);
        const std::optional<double> value = ReadNumberEntry(c.text);
        // ASSERT leaves the test at the first mismatch in refusal, so the dereference below never
        // meets an empty optional.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text << " with " << c.decimal;
        if (value) {
            // 1e-12 absorbs binary rounding of fractions such as 0.3 while still telling 1234.5
            // from 12345.
            EXPECT_NEAR(*value, *c.value, 1e-12) << c.text << " with " << c.decimal;
        }
    }
}

// numberText and ReadNumberEntry both follow the separators that applyNumberSeparators installs
// from the locale.
TEST(NumberText, TheLocaleTakenAtStartUpShapesShownAndTypedNumbers) {
    struct Case {
        QLocale locale;
        const char* shown;
        const char* decimal;
        const char* thousands;
        const char* typed;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "1.234,50", ",", ".", "1.234,5"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,234.50", ".", ",", "1,234.5"},
    };
    // Taken before the loop, so the separators of the last locale applied are undone when the test
    // ends.
    SeparatorGuard restore(".", ",");
    for (const Case& c : cases) {
        applyNumberSeparators(c.locale);
        // 1234.5 with two decimals pads to "1.234,50" under German rules and "1,234.50" under US
        // rules.
        EXPECT_EQ(numberText(1234.5, 2), QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_EQ(decimalSeparatorText(), QString::fromUtf8(c.decimal)) << c.shown;
        EXPECT_EQ(thousandSeparatorText(), QString::fromUtf8(c.thousands)) << c.shown;
        // The typed text drops the trailing zero: entry needs no fixed count of decimals.
        const std::optional<double> typed = ReadNumberEntry(c.typed);
        ASSERT_TRUE(typed.has_value()) << c.typed;
        EXPECT_NEAR(*typed, 1234.5, 1e-12) << c.typed;
    }
}

// Each test gets its own registry with every parameter registered, so ranges, decimals and
// defaults come from the full table.
class NumberEntryTest : public ::testing::Test {
protected:
    NumberEntryTest() { registry.RegisterAll(); }
    TParameterRegistry registry;
};

// The text is also reformatted with the parameter's decimals. Parameter 4 turns "7" into "7.000"
// and cuts "0.1234" to "0.123", and neither counts as clamped.
TEST_F(NumberEntryTest, LeavingAFieldClampsToItsRangeWithTheParametersDecimals) {
    struct Case {
        int parameter;
        const char* text;
        const char* shown;
        bool clamped;
    };
    const Case cases[] = {
        {1, "12", "12", false},   // hours per day
        {1, "30", "24", true},    // above 24
        {1, "", "1", true},       // empty counts as 0: below the minimum
        {8, "-5", "0.2", true},   // motor power
        {8, "0.2", "0.2", false}, // its own minimum, 0.2000000030 as the float range end
        {4, "7", "7.000", false}, // the rate's three decimals
        {4, "0.1234", "0.123", false},
        {16, "100", "100", false},
    };
    for (const Case& c : cases) {
        // The bound passed is the parameter's own maximum; EntryMaximum below computes other
        // bounds.
        const NumberEntryCheck check =
            CheckNumberEntry(registry, c.parameter, c.text, registry.PrmMaximum(c.parameter));
        // Every text here is numeric, the empty one included, since it counts as 0 and clamps to
        // the minimum.
        EXPECT_TRUE(check.IsNumber) << c.text;
        EXPECT_EQ(check.Text, c.shown) << c.parameter << ": " << c.text;
        EXPECT_EQ(check.Clamped, c.clamped) << c.parameter << ": " << c.text;
    }
}

// With comma decimals, "0,3x" is refused and kept verbatim. "0.3" is accepted and rewritten in the
// locale's form with three decimals.
TEST_F(NumberEntryTest, ATextThatIsNoNumberIsRefusedAsItIs) {
    SeparatorGuard separators(",", ".");
    const NumberEntryCheck refused = CheckNumberEntry(registry, 4, "0,3x", 10);
    EXPECT_FALSE(refused.IsNumber);
    EXPECT_EQ(refused.Text, "0,3x");
    const NumberEntryCheck german = CheckNumberEntry(registry, 4, "0.3", 10);
    ASSERT_TRUE(german.IsNumber);
    EXPECT_EQ(german.Text, "0,300");
    EXPECT_NEAR(german.Value, 0.3, 1e-6);
}

// With kW chosen, the motor power limit becomes HpToKw(5000, bcmZelwood). The rebate limit is 250
// when per is 0 or -1 and 99999 when per is 1. Parameter 1 keeps 24 whatever the flags.
TEST_F(NumberEntryTest, MotorPowerAndIncentiveLimits) {
    struct Case {
        int parameter;
        bool kw;
        int per;
        double maximum;
    };
    const Case cases[] = {
        {Prm(TParameter::MotorPower), false, 0, 5000},
        {Prm(TParameter::MotorPower), true, 0, HpToKw(5000, bcmZelwood)},
        {Prm(TParameter::MotorPowerRebate), false, 0, 250},
        {Prm(TParameter::MotorPowerRebate), false, -1,
         250}, // no unit chosen counts as per power unit
        {Prm(TParameter::MotorPowerRebate), false, 1, 99999},
        {1, true, 0, 24},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EntryMaximum(registry, c.parameter, c.kw, bcmZelwood, c.per), c.maximum, 1e-3)
            << c.parameter << " kW " << c.kw << " per " << c.per;
}

} // namespace
