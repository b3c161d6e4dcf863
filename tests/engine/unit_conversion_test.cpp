/*
 * Checks the engine's unit conversions: horsepower and kilowatts under each set of calculation
 * rules, kilovolt-amperes from kilowatts and a power factor, and pounds and kilograms.
 */
#include "engine/unit_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>

namespace {

constexpr double kTight = 1e-12;

// Each rule set has its own kW per hp factor, and converting back from 10 factors' worth of kW
// must give 10 hp.
TEST(PowerConversion, FollowsTheCalculationRulesGiven) {
    for (const auto& [rules, kwPerHp] :
         {std::pair{bcmZelwood, 0.7457}, std::pair{bcmMorlund, 0.746}}) {
        EXPECT_NEAR(HpToKw(1, rules), kwPerHp, kTight);
        EXPECT_NEAR(HpToKw(20, rules), 20 * kwPerHp, kTight);
        EXPECT_NEAR(KwToHp(10 * kwPerHp, rules), 10, kTight);
    }
}

TEST(PowerConversion, KvaFromKwAndPowerFactor) {
    EXPECT_NEAR(KwToKva(9.8, 0.98), 10, kTight);
    // A zero power factor gives NaN rather than infinity.
    EXPECT_TRUE(std::isnan(KwToKva(5, 0)));
}

TEST(Weight, InternationalPound) {
    EXPECT_NEAR(LbToKg(1), 0.45359237, kTight);
    EXPECT_NEAR(KgToLb(1), 2.2046226218, 1e-10);
    EXPECT_NEAR(KgToLb(LbToKg(0.705)), 0.705, kTight);
}

} // namespace
