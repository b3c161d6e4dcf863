/*
 * Tests the per-system analysis on a 20 hp fan, where method 1 is the drive, method 2 the
 * across-the-line reference running at full power all year, and method 3 the present outlet damper
 * read from the FcFirstMethod curve. The tests cover operating hours, the step and interpolated
 * efficiency lookups, power and energy per flow point, peak billing, the demand-charge saving, the
 * payback table and rebates, CO2, the calculation cache and bad indexes. FanSettings builds the
 * settings record a project would hand over through Initialize. Each FanAnalysis test starts from
 * SetUp's initialised fan and may initialise again with changed settings. Expected values are
 * worked by hand from those inputs.
 */
#include "engine/efficiency.h"
#include "engine/system_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Payback time reported when nothing is ever saved.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTight = 1e-9;
// kW per hp under bcmZelwood; the bcmMorlund test expects 0.746 instead.
constexpr double kKwPerHp = 0.7457;

// The built-in curve of an efficiency type, indexed from zero.
const TEfficiencyCurve& Curve(TEfficiencyType type) {
    return EfficiencyTypeInfo(type).Default;
}

// Settings as the project hands them to a fan with an outlet damper: drive
// curve 97 %, the damper's curve as present method.
TZelEnergySystemAnalysisSettings FanSettings(TZelCompatibilityMode mode = bcmZelwood) {
    // A fresh record per call, so a test can change one field without touching the others.
    TZelEnergySystemAnalysisSettings s;
    for (int p = 1; p <= FlowPointCount; ++p) {
        s.Efficiency[FcVfd][p] = 97;
        // Curve entries are stored 1-based by point, the defaults 0-based, hence p - 1.
        s.Efficiency[FcFirstMethod][p] = Curve(vetOutletDamper)[static_cast<std::size_t>(p - 1)];
    }
    s.CompatibilityMode = mode;
    // Power factor used when demand is billed per kVA: kW / 0.98.
    s.Kva_Conversion = 0.98;
    // Selects the cumulative payback column; the payback test shows the plain column when false.
    s.L3s = true;
    // One CO2 factor per fuel selection: Cfp_Lbs1 for selection 0, Lbs2 for 1, Lbs3 for 2 and
    // Cfp_Lbs for 3, as the CO2 test checks.
    s.Cfp_Lbs = 1;
    s.Cfp_Lbs1 = 0.705;
    s.Cfp_Lbs2 = 0.419;
    s.Cfp_Lbs3 = 0.55;
    return s;
}

// A 20 hp fan, 95 % motor, 0.10 per kWh, round the clock, default duty cycle.
class FanAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultSystem(fan);
        fan.SetMtr_Hp(20);
        fan.SetMtr_Eff(95);
        fan.SetUtility_Rate(0.1f);
        // The alternate rate, twice the utility rate, is what peak points are billed at.
        fan.SetAlternate_Rate(0.2f);
        fan.SetHours_PerDay(24);
        fan.SetDays_PerWeek(7);
        fan.SetWeeks_PerYear(52);
        fan.SetDrive_Sell_Price(3000);
        Initialize(FanSettings());
    }
    // ASSERT_TRUE here returns only from this helper, so callers go on after a failed
    // initialisation.
    void Initialize(const TZelEnergySystemAnalysisSettings& settings) {
        bool ok = false;
        fan.Initialize(ok, settings);
        ASSERT_TRUE(ok);
    }
    // Runs the whole year at one flow: point 1 carries all the time.
    void SinglePoint(std::uint16_t flow) {
        // Every point's time is cleared first so no time is left at the other points.
        for (int p = 1; p <= FlowPointCount; ++p)
            fan.SetFlow_Time(p, 0);
        fan.SetFlow_Percent(1, flow);
        fan.SetFlow_Time(1, 100);
    }
    // Sets the utility rate so the drive saves `target` a year against the damper.
    void SavedCostPerYear(double target) {
        // Demand saving depends on the kW saved and the demand charge but not on the rate, so one
        // solve gives the rate: for a target of 1000 with no demand charge, rate = 1000 / saved
        // kWh.
        const double savedKwh = fan.FlowControl_SavedOperatingPowerPerYear(3);
        const double demand = fan.FlowControl_SavedUtilityDemandChargePerYear(3);
        fan.SetUtility_Rate(static_cast<float>((target - demand) / savedKwh));
        // The rate is stored as a float, so the result lands within a cent of the target rather
        // than exactly.
        ASSERT_NEAR(fan.FlowControl_SavedCostPerYear(3), target, 0.01);
    }

    TZelEnergySystemAnalysis fan;
};

// ---- operating time ---------------------------------------------------------------

TEST(OperatingTime, HoursPerDayWeekAndYear) {
    struct Case {
        std::uint16_t perDay, perWeek, weeks, select, perYear;
        double expected;
    };
    // 24 x 7 x 52 is 8736, but the full week round the clock counts as 8760; 24 x 7 x 51 = 8568
    // and 8 x 5 x 50 = 2000 are plain products.
    const Case cases[] = {
        {24, 7, 52, 0, 0, 8760}, // round the clock is a full year, not 8736 hours
        {24, 7, 51, 0, 0, 8568},   {8, 5, 50, 0, 0, 2000},
        {8, 5, 50, 1, 4000, 4000}, // hours per year given directly
        {24, 7, 52, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TZelEnergySystemAnalysis system;
        bool ok = false;
        system.Initialize(ok, FanSettings());
        system.SetHours_PerDay(c.perDay);
        system.SetDays_PerWeek(c.perWeek);
        system.SetWeeks_PerYear(c.weeks);
        system.SetHoursSelect(c.select);
        system.SetHours_PerYear(c.perYear);
        // Three systems, so every total is three times the per-system figure.
        system.SetSystems(3);
        EXPECT_EQ(system.OperatingTimePerYear(), c.expected) << c.perDay << "x" << c.perWeek;
        EXPECT_EQ(system.OperatingTimePerYearTotal(), 3 * c.expected);
    }
}

// ---- efficiency lookup --------------------------------------------------------------

// A curve whose entry k holds k, so the lookup shows which entry it used.
TZelEnergySystemAnalysisSettings NumberedCurve(TZelCompatibilityMode mode) {
    // Entry k holds k, so a lookup returns the number of the entry it read.
    TZelEnergySystemAnalysisSettings s = FanSettings(mode);
    for (int p = 1; p <= FlowPointCount; ++p)
        s.Efficiency[FcFirstMethod][p] = p;
    return s;
}

// Entry k covers 110 - 10 k % flow; the lookup takes the entry with the lowest flow at or above
// the given flow: 91 % reads entry 1 (100 %), 90 % entry 2, and anything at or below 10 % entry
// 10.
TEST_F(FanAnalysis, StepLookupUsesTheEntryAtOrAboveTheFlow) {
    Initialize(NumberedCurve(bcmZelwood));
    const std::pair<std::uint16_t, double> cases[] = {
        {100, 1}, {95, 1},  {91, 1}, {90, 2}, {85, 2},  {50, 6},
        {11, 9},  {10, 10}, {5, 10}, {0, 10}, {120, 1}, // more than full flow still reads the
                                                        // full-flow entry
    };
    for (const auto& [flow, entry] : cases) {
        fan.SetFlow_Percent(1, flow);
        EXPECT_EQ(fan.FlowPercent_Efficiency(3, 1), entry) << flow << " %";
    }
}

TEST_F(FanAnalysis, InterpolatedLookupBetweenTenPercentEntries) {
    // Entry k at flow 110 - 10k holds k, so the value falls by 0.1 per percent of flow.
    Initialize(NumberedCurve(bcmMorlund));
    // 12 % lies a fifth of the way from 10 % (10) to 20 % (9): 10 - 0.2 = 9.8.
    const std::pair<std::uint16_t, double> cases[] = {
        {100, 1},  {90, 2},
        {55, 5.5}, // half way between the 50 % (6) and 60 % (5) entries
        {12, 9.8}, {10, 10},
        {5, 10.5}, // below 10 % the slope scales with the flow itself: 10 - 5 x (9 - 10) / 10
        {0, 10},   // ... which leaves the 10 % entry at no flow
        {120, 1},
    };
    for (const auto& [flow, expected] : cases) {
        fan.SetFlow_Percent(1, flow);
        EXPECT_NEAR(fan.FlowPercent_Efficiency(3, 1), expected, kTight) << flow << " %";
    }
}

// ---- power and energy ---------------------------------------------------------------

TEST_F(FanAnalysis, PowerAtHalfFlowForDriveAndDamper) {
    // Point 6 of the default duty cycle is 50 % flow, 17 % of the time.
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(1, 6), 20 * 0.125, kTight);
    // 20 hp x 0.125 = 2.5 hp, times 0.7457 = 1.864 kW, divided by 0.95 x 0.97 = 0.9215 gives
    // 2.0231 kW.
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(1, 6), 20 * 0.125 * kKwPerHp / (0.95 * 0.97),
                kTight);
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(1, 6), 2.0231, 1e-4);
    // The damper's shaft power is the cube law divided by its curve fraction 0.1767: 2.5 / 0.1767
    // = 14.148 hp, drawn through the motor alone, without 0.97.
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(3, 6), 20 * 0.125 / 0.1767, kTight);
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(3, 6), 14.148, 1e-3);
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(3, 6), 20 * 0.125 / 0.1767 * kKwPerHp / 0.95,
                kTight);

    // 17 % of 8760 hours is 1489.2 hours a year.
    const double hours = 0.17 * 8760;
    EXPECT_NEAR(fan.FlowPercent_OperatingTimePerYear(1, 6), hours, kTight);
    const double kwh = fan.FlowPercent_OperatingPowerRequired(1, 6) * hours;
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerPerYear(1, 6), kwh, kTight);
    // Cost per hour uses the float rate 0.1f, the value the fan stores.
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(1, 6),
                0.1f * fan.FlowPercent_OperatingPowerRequired(1, 6), kTight);
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerYear(1, 6), 0.1f * kwh, kTight);
}

TEST_F(FanAnalysis, MethodTotalsAreTheSumsOfThePoints) {
    // Two systems: per-system figures stay, the Total figures double.
    fan.SetSystems(2);
    for (int fc = 1; fc <= 3; ++fc) {
        double kwh = 0, cost = 0;
        for (int p = 1; p <= FlowPointCount; ++p) {
            kwh += fan.FlowPercent_OperatingPowerPerYear(fc, p);
            cost += fan.FlowPercent_OperatingCostPerYear(fc, p);
        }
        EXPECT_NEAR(fan.FlowControl_OperatingPowerPerYear(fc), kwh, 1e-6) << fc;
        EXPECT_NEAR(fan.FlowControl_OperatingPowerPerYearTotal(fc), 2 * kwh, 1e-6) << fc;
        EXPECT_NEAR(fan.FlowControl_OperatingCostPerYear(fc), cost, 1e-6) << fc;
    }
    // The drive saves against the damper, point by point and in the sum.
    EXPECT_NEAR(fan.FlowControl_SavedOperatingPowerPerYear(3),
                fan.FlowControl_OperatingPowerPerYear(3) - fan.FlowControl_OperatingPowerPerYear(1),
                1e-6);
    EXPECT_NEAR(fan.FlowPercent_SavedOperatingPowerPerYearTotal(3, 4),
                2 * (fan.FlowPercent_OperatingPowerPerYear(3, 4) -
                     fan.FlowPercent_OperatingPowerPerYear(1, 4)),
                1e-6);
    // The drive saves nothing against itself.
    EXPECT_EQ(fan.FlowControl_SavedOperatingPowerPerYear(1), 0);
    EXPECT_GT(fan.FlowControl_SavedOperatingPowerPerYear(3), 0);
}

TEST_F(FanAnalysis, AcrossTheLineReferenceRunsAtFullPowerAllYear) {
    // 20 x 0.7457 / 0.95 = 15.70 kW, about 137,500 kWh over 8760 hours.
    const double fullKw = 20 * kKwPerHp / 0.95;
    // The reference puts all the time on point 1 and none elsewhere.
    EXPECT_NEAR(fan.FlowPercent_FlowTime(2, 1), 100, kTight);
    EXPECT_EQ(fan.FlowPercent_FlowTime(2, 2), 0);
    EXPECT_EQ(fan.FlowPercent_FlowPercent(2, 7), 100);
    // Full power with efficiency 1, so no curve is read.
    EXPECT_EQ(fan.FlowPercent_Efficiency(2, 7), 1.0);
    EXPECT_NEAR(fan.FlowControl_OperatingPowerPerYear(2), fullKw * 8760, 1e-6);
}

TEST_F(FanAnalysis, PresentSystemWithoutFlowControlRunsAtFullFlow) {
    // Both the method and the flag are set, as RandomSystem keeps them in step.
    fan.SetFlow_Control(FlowControlAcrossTheLine);
    fan.SetFlow_IsAcrossTheLine(true);
    for (int p = 1; p <= FlowPointCount; ++p) {
        EXPECT_EQ(fan.FlowPercent_FlowPercent(3, p), 100) << p;
        EXPECT_EQ(fan.FlowPercent_Efficiency(3, p), 1.0) << p;
        // Unlike the reference, the present system keeps the duty cycle's times, which still add
        // up to the same full year.
        EXPECT_EQ(fan.FlowPercent_FlowTime(3, p), fan.Flow_Time(p)) << p;
    }
    EXPECT_NEAR(fan.FlowControl_OperatingPowerPerYear(3), fan.FlowControl_OperatingPowerPerYear(2),
                1e-6);
}

TEST_F(FanAnalysis, LeavingAcrossTheLineUsesTheCurveAgain) {
    // The flag alone switches the curve off; clearing it must read the damper's 0.1767 at 50 %
    // flow again.
    fan.SetFlow_IsAcrossTheLine(true);
    EXPECT_EQ(fan.FlowPercent_Efficiency(3, 6), 1.0);
    fan.SetFlow_IsAcrossTheLine(false);
    EXPECT_NEAR(fan.FlowPercent_Efficiency(3, 6), 0.1767, kTight);
}

TEST_F(FanAnalysis, PointWithoutTimeContributesNothing) {
    // Point 10 (10 % flow) has no time in the default duty cycle.
    EXPECT_GT(fan.FlowPercent_OperatingPowerRequired(3, 10), 0);
    EXPECT_EQ(fan.FlowPercent_OperatingTimePerYear(3, 10), 0);
    EXPECT_EQ(fan.FlowPercent_OperatingPowerPerYear(3, 10), 0);
    EXPECT_EQ(fan.FlowPercent_OperatingCostPerYear(3, 10), 0);
}

TEST_F(FanAnalysis, RewoundMotorAndNewMotorWithTheDrive) {
    // Two rewinds of 1.5 points each take the 95 % motor to 92 %.
    fan.SetMotor_NumberOfTimesRewound(2);
    fan.SetMotor_EfficiencyLostPerRewind(1.5f);
    const double shaft3 = fan.FlowPercent_ShaftPower(3, 6);
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(3, 6), shaft3 * kKwPerHp / 0.92, kTight);
    // The drive also uses the rewound 92 %: 2.5 hp x 0.7457 / (0.92 x 0.97).
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(1, 6), 2.5 * kKwPerHp / (0.92 * 0.97),
                kTight);
    // The damper's figure below stays at 92 %.
    fan.SetDrive_MotorEfficiency(96); // replaces the rewound efficiency for the drive only
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(1, 6), 2.5 * kKwPerHp / (0.96 * 0.97),
                kTight);
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(3, 6), shaft3 * kKwPerHp / 0.92, kTight);
}

// A zero curve entry or motor efficiency gives zero power instead of dividing by zero.
TEST_F(FanAnalysis, ZeroEfficienciesGiveZeroPowerNotInfinity) {
    TZelEnergySystemAnalysisSettings s = FanSettings();
    s.Efficiency[FcFirstMethod][6] = 0;
    Initialize(s);
    EXPECT_EQ(fan.FlowPercent_ShaftPower(3, 6), 0);
    fan.SetMtr_Eff(0);
    EXPECT_EQ(fan.FlowPercent_OperatingPowerRequired(1, 6), 0);
    EXPECT_EQ(fan.FlowPercent_OperatingPowerRequired(3, 5), 0);
}

TEST_F(FanAnalysis, OtherRulesTakePowerFractionsFromTheCurve) {
    // Under bcmMorlund the curves hold fractions of full power rather than efficiencies.
    TZelEnergySystemAnalysisSettings s = FanSettings(bcmMorlund);
    for (int p = 1; p <= FlowPointCount; ++p)
        s.Efficiency[FcVfd][p] = 0.5; // a fraction of full power in these rules
    Initialize(s);
    // Damper: 20 x 0.1767 = 3.534 hp; drive: 20 x 0.5 = 10 hp.
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(3, 6), 20 * 0.1767, kTight);
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(1, 6), 20 * 0.5, kTight);
    // 0.746 kW per hp, and no drive efficiency on top of the drive's power fraction.
    EXPECT_NEAR(fan.FlowPercent_OperatingPowerRequired(1, 6), 10 * 0.746 / 0.95, kTight);
}

// ---- billing ------------------------------------------------------------------------

TEST_F(FanAnalysis, PeakPointsAreBilledAtTheAlternateRate) {
    // Point 6 is billed at 0.2 while point 5 stays at 0.1.
    fan.SetPeak_Select(6, true);
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(1, 6),
                0.2f * fan.FlowPercent_OperatingPowerRequired(1, 6), kTight);
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(1, 5),
                0.1f * fan.FlowPercent_OperatingPowerRequired(1, 5), kTight);
}

TEST_F(FanAnalysis, FullSpeedMethodIsBilledAtPeakWhenItsFullFlowPointIs) {
    // The full-flow point is point 2 here; the reference runs all year at point 1.
    fan.SetFlow_Percent(1, 95);
    fan.SetFlow_Percent(2, 100);
    fan.SetPeak_Select(2, true);
    const double fullKw = 20 * kKwPerHp / 0.95;
    // The reference runs all year at full flow, so it takes the peak rate of the full-flow point:
    // 0.2 x 15.70 kW.
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(2, 1), 0.2f * fullKw, kTight);
    // The drive and the damper follow the flow: their point 1 is not a peak point.
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(1, 1),
                0.1f * fan.FlowPercent_OperatingPowerRequired(1, 1), kTight);

    // With no point at 100 % the reference is billed at 0.1 x 15.70 = 1.570 per hour.
    fan.SetFlow_Percent(2, 90); // no full-flow point: no such rule
    EXPECT_NEAR(fan.FlowPercent_OperatingCostPerHour(2, 1), 0.1f * fullKw, kTight);
}

// ---- demand charge --------------------------------------------------------------------

TEST_F(FanAnalysis, DemandSavingIsTheSmallestPositiveSavingOfTheOperatedPoints) {
    // kW saved at point p: damper minus drive.
    auto saved = [&](int p) {
        return fan.FlowPercent_OperatingPowerRequired(3, p) -
               fan.FlowPercent_OperatingPowerRequired(1, p);
    };
    // Take the time away from the point that saves least: it no longer counts.
    int least = 1;
    for (int p = 2; p <= FlowPointCount; ++p)
        if (saved(p) > 0 && saved(p) < saved(least))
            least = p;
    // Removing all time from that point must take it out of the minimum.
    fan.SetFlow_Time(least, 0);
    double smallest = 1e30;
    // A point counts only with at least 1 % of the time and a positive saving.
    for (int p = 1; p <= FlowPointCount; ++p)
        if (fan.Flow_Time(p) >= 1 && saved(p) > 0)
            smallest = std::min(smallest, saved(p));
    EXPECT_LT(saved(least), smallest);
    EXPECT_NEAR(fan.FlowControl_SavedPowerRequiredMinimum(3), smallest, kTight);

    fan.SetDemand_Charge(10);
    fan.SetDemand_Rebate(50);
    // Smallest saved kW x 12 months x a demand charge of 10.
    EXPECT_NEAR(fan.FlowControl_SavedUtilityDemandChargePerYear(3), smallest * 12 * 10, 1e-9);
    // The demand rebate of 50 is paid once on the same smallest saving.
    EXPECT_NEAR(fan.FlowControl_EarnedUtilityDemandChargeRebate(3), smallest * 50, 1e-9);
    EXPECT_NEAR(fan.FlowControl_SavedCostPerYear(3),
                fan.FlowControl_SavedOperatingCostPerYear(3) + smallest * 120, 1e-9);

    // Per kVA the saved demand is the kW divided by the 0.98 power factor.
    fan.setDemandUnit(1); // billed per kVA: more demand saved by the power factor
    EXPECT_NEAR(fan.FlowControl_SavedUtilityDemandChargePerYear(3), smallest / 0.98 * 120, 1e-9);
    TZelEnergySystemAnalysisSettings s = FanSettings();
    // With no power factor the per-kVA demand saving is expected to be NaN, neither zero nor
    // infinity.
    s.Kva_Conversion = 0;
    Initialize(s);
    EXPECT_TRUE(std::isnan(fan.FlowControl_SavedUtilityDemandChargePerYear(3)));
}

TEST_F(FanAnalysis, NoDemandSavingWhenTheDriveSavesNothing) {
    // All time at 100 % flow, where the drive's own losses outweigh the damper's.
    SinglePoint(100); // at full flow the drive's own losses make it draw more
    fan.SetDemand_Charge(10);
    EXPECT_LT(fan.FlowControl_SavedOperatingPowerPerYear(3), 0); // a loss stays a loss
    // No positive saving at any operated point gives a minimum of zero, and so no demand saving.
    EXPECT_EQ(fan.FlowControl_SavedPowerRequiredMinimum(3), 0);
    EXPECT_EQ(fan.FlowControl_SavedUtilityDemandChargePerYear(3), 0);
}

// ---- payback ----------------------------------------------------------------------------

TEST_F(FanAnalysis, PaybackTableCumulativeAndPlain) {
    // The drive costs 3000, so roughly 1000 saved a year pays back in three years.
    SavedCostPerYear(1000);
    const double sc = fan.FlowControl_SavedCostPerYear(3);
    // Column 1 is the purchase, columns 2 to 6 are years one to five, column 7 the total after
    // five years.
    const double cumulative[] = {-3000,         sc - 3000,     2 * sc - 3000, 3 * sc - 3000,
                                 4 * sc - 3000, 5 * sc - 3000, 5 * sc - 3000};
    // With L3s off the payback column shows each year alone, sc - 3000 in year one and sc after;
    // the cumulative column and the payback time stay the same.
    const double plain[] = {-3000, sc - 3000, sc, sc, sc, sc, 5 * sc - 3000};
    for (int yr = 1; yr <= 7; ++yr) {
        EXPECT_NEAR(fan.PaybackPerYear_Payback(3, yr), cumulative[yr - 1], 1e-6) << yr;
        EXPECT_NEAR(fan.PaybackPerYear_CumulativePayback(3, yr), cumulative[yr - 1], 1e-6) << yr;
    }
    EXPECT_NEAR(fan.FlowControl_PaybackTime(3), 3, 1e-4);
    EXPECT_NEAR(fan.FlowControl_PaybackTime(3), 3000 / sc, 1e-12);

    TZelEnergySystemAnalysisSettings s = FanSettings();
    s.L3s = false;
    Initialize(s);
    for (int yr = 1; yr <= 7; ++yr) {
        EXPECT_NEAR(fan.PaybackPerYear_Payback(3, yr), plain[yr - 1], 1e-6) << yr;
        EXPECT_NEAR(fan.PaybackPerYear_CumulativePayback(3, yr), cumulative[yr - 1], 1e-6) << yr;
    }
    EXPECT_NEAR(fan.FlowControl_PaybackTime(3), 3000 / sc, 1e-12);
}

TEST_F(FanAnalysis, PaybackColumns) {
    // Installation 500 and a demand charge of 5 give a positive demand saving and expenses of
    // 3500.
    fan.SetInstallation_Cost(500);
    fan.SetDemand_Charge(5);
    SavedCostPerYear(1200);
    const double soc = fan.FlowControl_SavedOperatingCostPerYear(3);
    const double sdc = fan.FlowControl_SavedUtilityDemandChargePerYear(3);
    struct Column {
        const char* name;
        double (TZelEnergySystemAnalysis::*query)(int, int) const;
        double values[7];
    };
    const Column columns[] = {
        {"EquipmentCost",
         &TZelEnergySystemAnalysis::PaybackPerYear_EquipmentCost,
         {3000, 3000, 0, 0, 0, 0, 3000}},
        {"InstallationCost",
         &TZelEnergySystemAnalysis::PaybackPerYear_InstallationCost,
         {500, 500, 0, 0, 0, 0, 500}},
        {"Expenses",
         &TZelEnergySystemAnalysis::PaybackPerYear_Expenses,
         {3500, 3500, 0, 0, 0, 0, 3500}},
        {"SavedOperatingCost",
         &TZelEnergySystemAnalysis::PaybackPerYear_SavedOperatingCost,
         {0, soc, soc, soc, soc, soc, 5 * soc}},
        {"SavedUtilityDemandCharge",
         &TZelEnergySystemAnalysis::PaybackPerYear_SavedUtilityDemandCharge,
         {0, sdc, sdc, sdc, sdc, sdc, 5 * sdc}},
        {"SavedCost",
         &TZelEnergySystemAnalysis::PaybackPerYear_SavedCost,
         {0, soc + sdc, soc + sdc, soc + sdc, soc + sdc, soc + sdc, 5 * (soc + sdc)}},
    };
    // Per-system columns ignore the system count; only the Total queries multiply by it.
    fan.SetSystems(3);
    for (const Column& c : columns)
        for (int yr = 1; yr <= 7; ++yr)
            EXPECT_NEAR((fan.*c.query)(3, yr), c.values[yr - 1], 1e-6) << c.name << " " << yr;
    // Column 2 for three systems: 3 x 3500 = 10500.
    EXPECT_NEAR(fan.PaybackPerYear_ExpensesTotal(3, 2), 3 * 3500, 1e-6);
    EXPECT_GT(sdc, 0);
    // The drive is not compared with itself.
    EXPECT_EQ(fan.PaybackPerYear_Expenses(1, 1), 0);
    EXPECT_EQ(fan.FlowControl_PaybackTime(1), kInf);
}

TEST_F(FanAnalysis, RebatesOneTimeAndYearly) {
    SavedCostPerYear(1000);
    const double sc = fan.FlowControl_SavedCostPerYear(3);
    // Per system, so the 500 is the rebate as given.
    fan.SetUtility_MotorPowerRebatePer(1); // per system
    fan.SetUtility_MotorPowerRebate(500);
    fan.SetUtility_MotorPowerRebateInterval(RebateOneTime);
    // A one-time rebate shows in columns 1 and 2 and once, not twice, in the total.
    const double oneTime[] = {500, 500, 0, 0, 0, 0, 500};
    for (int yr = 1; yr <= 7; ++yr)
        EXPECT_NEAR(fan.PaybackPerYear_UtilityRebate(3, yr), oneTime[yr - 1], 1e-9) << yr;
    // Savings count the purchase column too, so the total holds the rebate twice.
    EXPECT_NEAR(fan.PaybackPerYear_Savings(3, 1), 500, 1e-9);
    EXPECT_NEAR(fan.PaybackPerYear_Savings(3, 7), 5 * sc + 1000, 1e-6);

    fan.SetUtility_MotorPowerRebate(100);
    fan.SetUtility_MotorPowerRebateInterval(RebateYearly);
    // A yearly rebate of 100 in each of years one to five, 500 in the total.
    const double yearly[] = {0, 100, 100, 100, 100, 100, 500};
    for (int yr = 1; yr <= 7; ++yr)
        EXPECT_NEAR(fan.PaybackPerYear_UtilityRebate(3, yr), yearly[yr - 1], 1e-9) << yr;

    // Interval values other than one-time and yearly give no motor power rebate.
    fan.SetUtility_MotorPowerRebateInterval(7); // neither: no rebate at all
    EXPECT_EQ(fan.PaybackPerYear_UtilityRebate(3, 2), 0);
    EXPECT_EQ(fan.PaybackPerYear_UtilityRebate(3, 7), 0);

    // The one-time demand rebate arrives in year one.
    fan.SetDemand_Rebate(40);
    // The demand rebate alone fills year one, since the motor power rebate is off.
    EXPECT_NEAR(fan.PaybackPerYear_UtilityRebate(3, 2),
                fan.FlowControl_EarnedUtilityDemandChargeRebate(3), 1e-9);
    EXPECT_GT(fan.FlowControl_EarnedUtilityDemandChargeRebate(3), 0);
}

TEST_F(FanAnalysis, RebatePerUnitOfMotorPowerFollowsTheProjectUnit) {
    // 0 means per unit of motor power: 10 x 20 hp = 200.
    fan.SetUtility_MotorPowerRebatePer(0);
    fan.SetUtility_MotorPowerRebate(10);
    EXPECT_NEAR(fan.UtilityMotorPowerRebate(), 200, 1e-9);
    TZelEnergySystemAnalysisSettings s = FanSettings();
    s.Power_Kw_Selected = true;
    Initialize(s);
    // With power in kW, 10 x 14.914 kW = 149.14.
    EXPECT_NEAR(fan.UtilityMotorPowerRebate(), 10.0 * fan.Mtr_Kw(), 1e-9);
    EXPECT_NEAR(fan.UtilityMotorPowerRebate(), 149.14, 1e-4);
}

TEST_F(FanAnalysis, PaybackTimeNeverWithinFiveYearsAndNever) {
    SavedCostPerYear(400);
    // After five years 3000 - 5 x 400 = 1000 is still owed, so the answer is 6.
    EXPECT_EQ(fan.FlowControl_PaybackTime(3), 6); // -3000 + 5 x 400 is still below zero

    fan.SetUtility_MotorPowerRebatePer(1);
    fan.SetUtility_MotorPowerRebate(5000);
    // A 5000 rebate per system covers the 3000 purchase at once.
    EXPECT_EQ(fan.FlowControl_PaybackTime(3), 0); // the purchase column already pays

    // No demand charge either, so nothing is saved at all.
    fan.SetUtility_Rate(0); // nothing saved: never, whatever the rebates
    EXPECT_EQ(fan.FlowControl_PaybackTime(3), kInf);
}

// ---- CO2 --------------------------------------------------------------------------------

TEST_F(FanAnalysis, Co2FollowsTheSelectedFuel) {
    // Selections 7 and -1 lie outside 0..3 and fall back to the selection 0 factor.
    const std::pair<int, double> fuels[] = {{0, 0.705}, {1, 0.419}, {2, 0.55},
                                            {3, 1.0},   {7, 0.705}, {-1, 0.705}};
    for (const auto& [selection, factor] : fuels) {
        TZelEnergySystemAnalysisSettings s = FanSettings();
        s.Carbon_Foot_Print_Selection = selection;
        Initialize(s);
        EXPECT_EQ(fan.Co2WeightPerPower(), factor) << selection;
        EXPECT_NEAR(fan.FlowControl_Co2WeightPerYear(3),
                    factor * fan.FlowControl_OperatingPowerPerYear(3), 1e-6);
        EXPECT_NEAR(fan.FlowPercent_Co2WeightPerYear(1, 4),
                    factor * fan.FlowPercent_OperatingPowerPerYear(1, 4), 1e-9);
        EXPECT_NEAR(fan.FlowControl_SavedCo2WeightPerYear(3),
                    factor * fan.FlowControl_SavedOperatingPowerPerYear(3), 1e-6);
    }
    // Four systems: the CO2 total is four times the per-system saving.
    fan.SetSystems(4);
    EXPECT_NEAR(fan.FlowControl_SavedCo2WeightPerYearTotal(3),
                4 * fan.FlowControl_SavedCo2WeightPerYear(3), 1e-6);
    EXPECT_EQ(fan.FlowControl_SavedCo2WeightPerYear(1), 0);
}

// ---- cache ------------------------------------------------------------------------------

TEST_F(FanAnalysis, RelevantChangeClearsTheCacheAndRaisesOnReset) {
    int resets = 0;
    // The callback receives the analysis that changed.
    fan.SetOnReset([&](TZelEnergySystemAnalysis* sender) {
        EXPECT_EQ(sender, &fan);
        ++resets;
    });
    const double before = fan.FlowControl_OperatingCostPerYear(3);
    EXPECT_TRUE(fan.IsCalculated(savFlowControl_OperatingCostPerYear));

    // A change that is not a calculation input keeps the cache and raises no reset.
    fan.SetApplication_Description("Return fan"); // not a calculation input
    EXPECT_TRUE(fan.IsCalculated(savFlowControl_OperatingCostPerYear));
    EXPECT_EQ(resets, 0);

    fan.SetUtility_Rate(0.2f);
    EXPECT_FALSE(fan.IsCalculated(savFlowControl_OperatingCostPerYear));
    EXPECT_EQ(resets, 1);
    // Doubling the rate doubles the cost, computed afresh from the cleared cache.
    EXPECT_NEAR(fan.FlowControl_OperatingCostPerYear(3), 2 * before, 1e-6);

    fan.SetFlow_Control(0); // unchanged: nothing happens
    // A method change raises no reset; the fan keeps its figures until the project sends the new
    // curves.
    fan.SetFlow_Control(1); // a method change waits for the project's new curves
    EXPECT_EQ(resets, 1);
}

TEST_F(FanAnalysis, PowerSetInKilowattsClearsTheCache) {
    const double before = fan.FlowPercent_ShaftPower(1, 1);
    // Setting power in kW must clear the cache like setting it in hp; 1e-4 allows for the float
    // record.
    fan.SetMtr_Kw(2 * fan.Mtr_Kw());
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(1, 1), 2 * before, 1e-4);
}

TEST_F(FanAnalysis, CloneOfANewPowerClearsTheCache) {
    fan.FlowPercent_ShaftPower(1, 1);
    TZelEnergySystem edited;
    bool ok = false;
    // Copies the analysed fan into a plain record, edits it there and copies back.
    edited.Clone(ok, &fan);
    edited.SetMtr_Kw(30);
    fan.Clone(ok, &edited);
    EXPECT_FALSE(fan.IsCalculated(savFlowPercent_ShaftPower));
    // Point 1 of the default duty cycle runs at full flow, so shaft power is the motor's 30 /
    // 0.7457 = 40.23 hp.
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(1, 1), 30 / kKwPerHp, 1e-4);
}

TEST_F(FanAnalysis, InitializeKeepsTheCacheUnlessTheSettingsDiffer) {
    int resets = 0;
    fan.SetOnReset([&](TZelEnergySystemAnalysis*) { ++resets; });
    fan.FlowControl_PaybackTime(3);
    Initialize(FanSettings());
    // Identical settings leave the cached payback time in place.
    EXPECT_TRUE(fan.IsCalculated(savFlowControl_PaybackTime));

    TZelEnergySystemAnalysisSettings s = FanSettings();
    s.Efficiency[FcFirstMethod][6] = 0.2;
    Initialize(s);
    EXPECT_FALSE(fan.IsCalculated(savFlowControl_PaybackTime));
    EXPECT_EQ(resets, 0); // settings are the project's business, not a record change
    // 2.5 hp of cube-law power divided by the changed curve entry 0.2 gives 12.5 hp.
    EXPECT_NEAR(fan.FlowPercent_ShaftPower(3, 6), 2.5 / 0.2, kTight);
}

TEST(CacheFlags, SetAndTestRespectTheRange) {
    TZelEnergySystemAnalysis system;
    // A new analysis starts in the Initialized state.
    EXPECT_EQ(system.AnalysisState(), Initialized);
    // Flags 0..39 are valid, more than the 36 cached values; 40 and -1 are ignored or read as
    // false.
    system.SetCalculated(39);
    EXPECT_TRUE(system.IsCalculated(39));
    EXPECT_FALSE(system.IsCalculated(40));
    EXPECT_FALSE(system.IsCalculated(-1));
    system.SetCalculated(40); // ignored
    EXPECT_EQ(SystemAnalysisValueCount, 36);
}

TEST(SettingsRecord, ClearResetsEverything) {
    TZelEnergySystemAnalysisSettings s = FanSettings(bcmMorlund);
    bool ok = false;
    TZelEnergySystemAnalysis::Clear(ok, s);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.CompatibilityMode, bcmZelwood);
    EXPECT_EQ(s.Kva_Conversion, 0);
    EXPECT_FALSE(s.L3s);
    EXPECT_EQ(s.Efficiency[FcVfd][1], 0);
}

// ---- bad indexes ----------------------------------------------------------------------

TEST_F(FanAnalysis, IndexesOutOfRangeAreNeutral) {
    // Methods 0 and 8 and points 0 and 11 are out of range; each query gives zero or false.
    for (int fc : {0, 8})
        for (int i : {1, 0, 11}) {
            EXPECT_EQ(fan.FlowPercent_OperatingPowerRequired(fc, i), 0);
            EXPECT_EQ(fan.FlowPercent_Efficiency(fc, i), 0);
            EXPECT_EQ(fan.FlowControl_SavedCostPerYear(fc), 0);
            EXPECT_EQ(fan.PaybackPerYear_Payback(fc, i), 0);
            EXPECT_FALSE(fan.FlowControl_IsAcrossTheLine(fc));
        }
    EXPECT_EQ(fan.FlowPercent_OperatingPowerRequired(1, 11), 0);
    EXPECT_EQ(fan.PaybackPerYear_Payback(3, 8), 0);
    EXPECT_EQ(fan.PaybackPerYear_Savings(3, 0), 0);

    TFlowPercentArray_Single points;
    // -1 marks entries, so an untouched array shows the bad method left it alone.
    points.Fill(-1);
    fan.FlowPercent_OperatingPowerPerYearTotal_AsArray(8, points);
    EXPECT_EQ(points[1], -1); // untouched
    TPaybackYearArray_Single years;
    years.Fill(-1);
    fan.PaybackPerYear_PaybackTotal_AsArray(0, years);
    EXPECT_EQ(years[7], -1);
}

TEST_F(FanAnalysis, ArraysForChartsHoldTheTotals) {
    fan.SetSystems(2);
    TFlowPercentArray_Single points;
    fan.FlowPercent_OperatingPowerRequiredTotal_AsArray(3, points);
    EXPECT_FLOAT_EQ(points[6],
                    static_cast<float>(fan.FlowPercent_OperatingPowerRequiredTotal(3, 6)));
    fan.FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(3, points);
    EXPECT_FLOAT_EQ(points[4],
                    static_cast<float>(fan.FlowPercent_SavedOperatingPowerPerYearTotal(3, 4)));
    fan.FlowPercent_Co2WeightPerYearTotal_AsArray(1, points);
    EXPECT_FLOAT_EQ(points[5], static_cast<float>(2 * fan.FlowPercent_Co2WeightPerYear(1, 5)));
    TPaybackYearArray_Single years;
    fan.PaybackPerYear_PaybackTotal_AsArray(3, years);
    // Two systems, each with -3000 in the purchase column, give -6000.
    EXPECT_FLOAT_EQ(years[1], -6000.0f);
}

} // namespace
