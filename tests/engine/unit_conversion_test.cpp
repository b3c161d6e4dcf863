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

TEST(Weight, InternationalPound) {
    EXPECT_NEAR(LbToKg(1), 0.45359237, kTight);
    EXPECT_NEAR(KgToLb(1), 2.2046226218, 1e-10);
    EXPECT_NEAR(KgToLb(LbToKg(0.705)), 0.705, kTight);
}

} // namespace
