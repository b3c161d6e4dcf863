#include "engine/static_head.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The reference values are given to four decimals.
constexpr double kFourDecimals = 0.5e-4;
constexpr double kTight = 1e-12;

TEST(StaticHeadModel, ReferenceDutyPoints) {
    struct Case {
        double q, s, m;
        double speed;
        bool atMinimum;
        double ratio;
    };
    const Case cases[] = {
        {0.5, 0.3, 0, 0.6474, false, 0.2505},  {0.7, 0.3, 0, 0.7778, false, 0.4547},
        {0.2, 0.3, 0, 0.5065, false, 0.1035},  {0.0, 0.3, 0, 0.4749, false, 0.0712},
        {0.2, 0.0, 0.3, 0.3000, true, 0.0240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " s " << c.s << " m " << c.m);
        EXPECT_NEAR(StaticHeadSpeed(c.q, c.s, c.m), c.speed, kFourDecimals);
        EXPECT_EQ(StaticHeadAtMinimumSpeed(c.q, c.s, c.m), c.atMinimum);
        EXPECT_NEAR(StaticHeadShaftPowerRatio(c.q, c.s, c.m), c.ratio, kFourDecimals);
        const TStaticHeadPoint point = StaticHeadPointAt(c.q, c.s, c.m);
        EXPECT_EQ(point.Speed, StaticHeadSpeed(c.q, c.s, c.m));
        EXPECT_EQ(point.AtMinimumSpeed, c.atMinimum);
        EXPECT_EQ(point.ShaftPowerRatio, StaticHeadShaftPowerRatio(c.q, c.s, c.m));
    }
}

TEST(StaticHeadModel, NoStaticHeadNoMinimumIsTheCubeLawExactly) {
    for (int f = 0; f <= 100; ++f) {
        const double q = f / 100.0;
        const double cube = q * q * q;
        EXPECT_EQ(StaticHeadShaftPowerRatio(q, 0, 0), cube) << "flow " << f;
        EXPECT_EQ(StaticHeadSpeed(q, 0, 0), q) << "flow " << f;
        EXPECT_FALSE(StaticHeadAtMinimumSpeed(q, 0, 0)) << "flow " << f;
        // The general formula, not only the exact branch, tends to the cube law.
        EXPECT_NEAR(StaticHeadShaftPowerRatio(q, 1e-12, 0), cube, 1e-11) << "flow " << f;
        // A minimum speed below the flow ratio changes nothing.
        if (f >= 30) {
            EXPECT_EQ(StaticHeadShaftPowerRatio(q, 0, 0.3), cube) << "flow " << f;
        }
    }
}

TEST(StaticHeadModel, DesignPointIsFullSpeedAndFullPowerForAnyInputs) {
    for (double s : {0.0, 0.3, 0.5, 0.9})
        for (double m : {0.0, 0.45, 0.9}) {
            SCOPED_TRACE(testing::Message() << "s " << s << " m " << m);
            EXPECT_NEAR(StaticHeadSpeed(1, s, m), 1, kTight);
            EXPECT_NEAR(StaticHeadShaftPowerRatio(1, s, m), 1, kTight);
        }
}

// Off the minimum the curve meets the system curve; at the minimum the pump or
// fan makes more head than the system needs and the difference is throttled.
TEST(StaticHeadModel, DeliveredHeadMeetsTheSystemCurveUnlessThrottled) {
    for (double s : {0.0, 0.2, 0.6})
        for (int f = 0; f <= 100; f += 10) {
            const double q = f / 100.0;
            const TStaticHeadPoint free = StaticHeadPointAt(q, s, 0);
            EXPECT_NEAR(free.Head, SystemHeadRatio(q, s), kTight) << "s " << s << " flow " << f;
            const TStaticHeadPoint held = StaticHeadPointAt(q, s, 0.8);
            if (held.AtMinimumSpeed) {
                EXPECT_EQ(held.Speed, 0.8);
                EXPECT_GT(held.Head, SystemHeadRatio(q, s)) << "s " << s << " flow " << f;
                EXPECT_GT(held.ShaftPowerRatio, free.ShaftPowerRatio) << "s " << s << " flow " << f;
            } else {
                EXPECT_EQ(held.ShaftPowerRatio, free.ShaftPowerRatio);
            }
        }
}

// Static head and a minimum speed only ever cost power against the cube law,
// and more static head costs more.
TEST(StaticHeadModel, NeverBelowTheCubeLawAndRisesWithStaticShare) {
    for (int f = 0; f <= 100; f += 5) {
        const double q = f / 100.0;
        double previous = q * q * q;
        for (double s = 0.1; s <= 0.9; s += 0.1) {
            const double ratio = StaticHeadShaftPowerRatio(q, s, 0);
            EXPECT_GE(ratio, previous - kTight) << "s " << s << " flow " << f;
            previous = ratio;
        }
    }
}

TEST(StaticHeadModel, ZeroSpeedDrawsNoPower) {
    EXPECT_EQ(StaticHeadShaftPowerRatio(0, 0, 0), 0);
    EXPECT_EQ(StaticHeadSpeed(0, 0, 0), 0);
    EXPECT_TRUE(std::isfinite(StaticHeadShaftPowerRatio(0, 0.9, 0.9)));
}

TEST(StaticHeadModel, RelativeEfficiencyPeaksAtTheDesignPoint) {
    EXPECT_NEAR(RelativeEfficiency(1), 1, kTight);
    EXPECT_NEAR(RelativeEfficiency(0.5), 0.75, kTight);
    EXPECT_NEAR(RelativeEfficiency(1.5), 0.75, kTight);
    EXPECT_EQ(RelativeEfficiency(0), 0);
}

} // namespace
