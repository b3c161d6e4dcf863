#include "engine/finance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The solver stops on a bracket of 1e-10; money sums of a few thousand agree
// to far better than a cent.
constexpr double kRate = 1e-9;
constexpr double kMoney = 1e-6;

TLifeCycleInputs Inputs(int Years, double DiscountPercent, double EscalationPercent) {
    TLifeCycleInputs in;
    in.LifeYears = Years;
    in.DiscountRatePercent = DiscountPercent;
    in.EscalationPercent = EscalationPercent;
    return in;
}

TEST(LifeCycleFinance, DefaultsAndBoundsOfTheInputs) {
    const TLifeCycleInputs defaults;
    EXPECT_EQ(defaults.LifeYears, 15);
    EXPECT_DOUBLE_EQ(defaults.DiscountRatePercent, 5.0);
    EXPECT_DOUBLE_EQ(defaults.EscalationPercent, 0.0);
    EXPECT_TRUE(defaults.IsValid());
    struct Case {
        TLifeCycleInputs In;
        bool Valid;
    };
    for (const Case& c : {Case{Inputs(1, 0, -10), true}, Case{Inputs(40, 30, 20), true},
                          Case{Inputs(0, 5, 0), false}, Case{Inputs(41, 5, 0), false},
                          Case{Inputs(15, -0.1, 0), false}, Case{Inputs(15, 30.1, 0), false},
                          Case{Inputs(15, 5, -10.1), false}, Case{Inputs(15, 5, 20.1), false}})
        EXPECT_EQ(c.In.IsValid(), c.Valid)
            << c.In.LifeYears << " " << c.In.DiscountRatePercent << " " << c.In.EscalationPercent;
}

TEST(LifeCycleFinance, CashFlowsEscalateTheSavedCostButNotTheRebates) {
    const std::vector<double> flows = LifeCycleCashFlows(5000, 1000, 200, 3, 0.10);
    ASSERT_EQ(flows.size(), 4u);
    EXPECT_DOUBLE_EQ(flows[0], -5000);
    EXPECT_NEAR(flows[1], 1000 * 1.1 + 200, kMoney);
    EXPECT_NEAR(flows[2], 1000 * 1.21 + 200, kMoney);
    EXPECT_NEAR(flows[3], 1000 * 1.331 + 200, kMoney);
}

// Without escalation the flows are an annuity of E + Y.
TEST(LifeCycleFinance, NetPresentValueWithoutEscalationIsTheAnnuity) {
    struct Case {
        double I0, E, Y;
        int N;
        double DPercent;
    };
    for (const Case& c : {Case{10000, 3000, 0, 5, 5}, Case{25000, 4100, 350, 15, 7.5},
                          Case{800, 120, 40, 40, 30}, Case{50000, 2500, 0, 1, 0.5}}) {
        const double d = c.DPercent / 100;
        const double expected =
            -c.I0 + (c.E + c.Y) * (std::pow(1 + d, c.N) - 1) / (d * std::pow(1 + d, c.N));
        const TLifeCycleResult r = LifeCycle(Inputs(c.N, c.DPercent, 0), c.I0, c.E, c.Y);
        EXPECT_NEAR(r.NetPresentValue, expected, kMoney) << c.I0 << " " << c.N;
        EXPECT_NEAR(NetPresentValue(r.CashFlow, d), expected, kMoney);
        ASSERT_EQ(r.CashFlow.size(), static_cast<std::size_t>(c.N + 1));
        ASSERT_TRUE(r.SavingsToInvestmentRatio.has_value());
        EXPECT_NEAR(*r.SavingsToInvestmentRatio, (expected + c.I0) / c.I0, 1e-9);
    }
}

// With escalation and no yearly rebate: a growing annuity.
TEST(LifeCycleFinance, NetPresentValueWithEscalationIsTheGrowingAnnuity) {
    struct Case {
        double I0, E;
        int N;
        double DPercent, EPercent;
    };
    for (const Case& c :
         {Case{10000, 3000, 5, 5, 3}, Case{25000, 4100, 20, 8, -4}, Case{12000, 1500, 40, 2, 6},
          Case{900, 300, 10, 0, 5}, Case{900, 300, 10, 30, 20}, Case{900, 300, 12, 4, -10}}) {
        const double d = c.DPercent / 100;
        const double e = c.EPercent / 100;
        const double expected =
            -c.I0 + c.E * (1 + e) / (d - e) * (1 - std::pow((1 + e) / (1 + d), c.N));
        const TLifeCycleResult r = LifeCycle(Inputs(c.N, c.DPercent, c.EPercent), c.I0, c.E, 0);
        EXPECT_NEAR(r.NetPresentValue, expected, kMoney) << c.N << " " << c.DPercent;
    }
}

TEST(LifeCycleFinance, InternalRateOfReturnOfFiveEqualFlows) {
    const std::vector<double> flows = {-10000, 3000, 3000, 3000, 3000, 3000};
    const auto irr = InternalRateOfReturn(flows);
    ASSERT_TRUE(irr.has_value());
    EXPECT_NEAR(*irr, 0.152382, 5e-7);
    EXPECT_NEAR(NetPresentValue(flows, *irr), 0, 1e-5);
    const TLifeCycleResult r = LifeCycle(Inputs(5, 5, 0), 10000, 2800, 200);
    ASSERT_TRUE(r.InternalRateOfReturn.has_value());
    EXPECT_NEAR(*r.InternalRateOfReturn, *irr, kRate);
}

// Roots near both ends of the interval and a loss-making project.
TEST(LifeCycleFinance, InternalRateOfReturnAcrossTheInterval) {
    struct Case {
        std::vector<double> Flows;
        double Expected;
    };
    for (const Case& c : {Case{{-100, 1000}, 9.0}, Case{{-100, 1100}, 10.0}, Case{{-100, 2}, -0.98},
                          Case{{-1000, 500, 500}, 0.0}, Case{{-1000, 400, 400}, -0.136675042}}) {
        const auto irr = InternalRateOfReturn(c.Flows);
        ASSERT_TRUE(irr.has_value()) << c.Expected;
        EXPECT_NEAR(*irr, c.Expected, 1e-7);
        EXPECT_NEAR(NetPresentValue(c.Flows, *irr), 0, 1e-4);
    }
}

TEST(LifeCycleFinance, DiscountedPaybackIsInterpolatedBetweenYears) {
    // Undiscounted: C = -1000, -400, 200: 1 + 400 / 600 years.
    EXPECT_NEAR(*DiscountedPaybackYears({-1000, 600, 600, 600}, 0), 1 + 400.0 / 600, 1e-12);
    // At 10 %: C1 = -1000 + 550 / 1.1 = -500, C2 = -500 + 605 / 1.21 = 0 exactly at year 2.
    EXPECT_NEAR(*DiscountedPaybackYears({-1000, 550, 605, 665.5}, 0.10), 2.0, 1e-9);
    // Ten more at the start: C2 = -10, C3 = C2 + 665.5 / 1.331 = 490.
    EXPECT_NEAR(*DiscountedPaybackYears({-1010, 550, 605, 665.5}, 0.10), 2 + 10.0 / 500, 1e-9);
    // Reached exactly at the last year.
    const TLifeCycleResult r = LifeCycle(Inputs(4, 0, 0), 1000, 250, 0);
    ASSERT_TRUE(r.DiscountedPaybackYears.has_value());
    EXPECT_NEAR(*r.DiscountedPaybackYears, 4.0, 1e-12);
}

TEST(LifeCycleFinance, CasesWithoutAFigure) {
    // Nothing invested (the rebates cover the price): paid back at once, no
    // rate of return and no ratio.
    for (const double i0 : {0.0, -250.0}) {
        const TLifeCycleResult r = LifeCycle(Inputs(10, 5, 0), i0, 1000, 0);
        EXPECT_FALSE(r.InternalRateOfReturn.has_value());
        EXPECT_FALSE(r.SavingsToInvestmentRatio.has_value());
        ASSERT_TRUE(r.DiscountedPaybackYears.has_value());
        EXPECT_EQ(*r.DiscountedPaybackYears, 0.0);
        EXPECT_NEAR(r.NetPresentValue, -i0 + 1000 * (1 - std::pow(1.05, -10)) / 0.05, kMoney);
    }
    // Not paid back within the life: no discounted payback, a ratio below 1,
    // and a negative rate of return.
    {
        const TLifeCycleResult r = LifeCycle(Inputs(5, 5, 0), 10000, 1500, 0);
        EXPECT_FALSE(r.DiscountedPaybackYears.has_value());
        ASSERT_TRUE(r.SavingsToInvestmentRatio.has_value());
        EXPECT_LT(*r.SavingsToInvestmentRatio, 1.0);
        ASSERT_TRUE(r.InternalRateOfReturn.has_value());
        EXPECT_LT(*r.InternalRateOfReturn, 0.0);
    }
    // The drive costs more to run than the present method: the net present
    // value stays negative at every rate, so there is no rate of return.
    {
        const TLifeCycleResult r = LifeCycle(Inputs(15, 5, 0), 5000, -300, 0);
        EXPECT_FALSE(r.InternalRateOfReturn.has_value());
        EXPECT_FALSE(r.DiscountedPaybackYears.has_value());
        EXPECT_LT(*r.SavingsToInvestmentRatio, 0.0);
    }
    // The return lies above 1000 % a year, outside the interval searched.
    EXPECT_FALSE(InternalRateOfReturn({-100, 5000}).has_value());
}

} // namespace
