#include "engine/unit_conversion.h"
#include "tests/engine/fake_project_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

constexpr double kTight = 1e-12;

TEST(PowerConversion, FollowsTheProjectsCalculationRules) {
    // No project registered: the program's own rules.
    EXPECT_EQ(CurrentCompatibilityMode(), bcmZelwood);
    EXPECT_NEAR(HpToKw(1), 0.7457, kTight);
    EXPECT_NEAR(KwToHp(0.7457), 1, kTight);
    EXPECT_NEAR(HpToKw(20), 14.914, kTight);

    FakeProjectSettings project(bcmMorlund);
    EXPECT_NEAR(HpToKw(1), 0.746, kTight);
    EXPECT_NEAR(KwToHp(7.46), 10, kTight);
    project.m_mode = bcmZelwood; // read at every call, never cached
    EXPECT_NEAR(HpToKw(1), 0.7457, kTight);
}

TEST(PowerConversion, KvaFromKwAndPowerFactor) {
    EXPECT_NEAR(KwToKva(9.8, 0.98), 10, kTight);
    EXPECT_TRUE(std::isnan(KwToKva(5, 0)));
}

TEST(LengthAndWeight, InternationalInchAndPound) {
    EXPECT_NEAR(InchToMm(1), 25.4, kTight);
    EXPECT_NEAR(MmToInch(254), 10, kTight);
    EXPECT_NEAR(LbToKg(1), 0.45359237, kTight);
    EXPECT_NEAR(KgToLb(1), 2.2046226218, 1e-10);
    EXPECT_NEAR(KgToLb(LbToKg(0.705)), 0.705, kTight);
}

TEST(UnitWords, MatchWholeWordIgnoringCase) {
    struct Case {
        bool (*recogniser)(std::string_view);
        std::string_view text;
        bool expected;
    };
    const Case cases[] = {
        {IsUnitHp, "HP", true},       {IsUnitHp, "Horsepower", true},
        {IsUnitHp, "h p", false},     {IsUnitHp, "hp ", false},
        {IsUnitKw, "KW", true},       {IsUnitKw, "Kilowatts", true},
        {IsUnitKw, "kilowatt", true}, {IsUnitKw, "k W", false},
        {IsUnitKw, "kWh", false},     {IsUnitInch, "\"", true},
        {IsUnitInch, "IN", true},     {IsUnitInch, "inches", true},
        {IsUnitInch, "\"\"", false},  {IsUnitMm, "Millimeters", true},
        {IsUnitMm, "mm", true},       {IsUnitMm, "cm", false},
        {IsUnitKg, "KG", true},       {IsUnitKg, "kilograms", true},
        {IsUnitKg, "g", false},       {IsUnitLb, "LBS", true},
        {IsUnitLb, "Pound", true},    {IsUnitLb, "pounds", true},
        {IsUnitLb, "", false},        {IsUnitHp, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.recogniser(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
