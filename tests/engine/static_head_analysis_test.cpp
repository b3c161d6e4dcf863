/*
 * Checks the static-head estimate of a system analysis against the drive's own figures, first on
 * randomly built projects and then on one hand-set fan. RandomProject loads the built-in
 * efficiency curves and several random systems under each calculation rule, then calls
 * InitializeAll. With no static head, every StaticHead_ figure, per point, per year and per
 * payback column, must equal the matching FcVfd figure or the saving against the present method,
 * bit for bit. With static head set, the project's totals must be its systems' sums and must
 * follow a later change. StaticHeadFan checks reference shaft powers, the minimum-speed clamp, the
 * cache and reset callback, and the range checks of both inputs.
 */
#include "engine/efficiency.h"
#include "engine/project_analysis.h"
#include "engine/static_head.h"
#include "engine/system_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Savings in the static-head estimate are always compared with the drive's savings against this
// method, never against FcVfd itself.
constexpr int kPresent = FcFirstMethod;
// Used both as a relative margin (times 1 - kTight) and as an absolute one, since single-precision
// inputs leave a little noise in the sums.
constexpr double kTight = 1e-9;
// Reference ratios are given to four decimals; powers scale them by the motor.
constexpr double kFourDecimals = 0.5e-4;

// A project with the built-in curves of every application and method.
void LoadDefaultCurves(TZelEnergyProjectAnalysis& project) {
    // Walks every efficiency type and copies its default curve into each application it applies
    // to, so any random method choice finds a curve.
    for (int type = 0; type < EfficiencyTypeCount; ++type) {
        const TEfficiencyTypeInfo& info = EfficiencyTypeInfo(static_cast<TEfficiencyType>(type));
        // Indexed by application minus one, so application 1 reads Fan, 2 Pump and 3 Cooling
        // Tower; the loop below relies on ApplicationIndexCount matching this array.
        const bool applies[] = {info.Fan, info.Pump, info.CoolingTower};
        // Types whose flow-control index is the across-the-line reference get no curve here; the
        // Default table is zero-based, hence p - 1.
        for (int a = 1; a <= ApplicationIndexCount; ++a)
            if (applies[a - 1] && info.FlowControlIndex != FcAcrossTheLineReference)
                for (int p = 1; p <= FlowPointCount; ++p)
                    project.SetEfficiency(a, info.FlowControlIndex, p,
                                          info.Default[static_cast<std::size_t>(p - 1)]);
    }
}

// Every input the figures read, drawn at random within the editor's ranges.
void RandomSystem(std::mt19937& random, TZelEnergySystem& s) {
    // Draws a real number from the half-open range [low, high).
    auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Unlike between, both ends are included, so whole(0, 1) is a fair coin.
    auto whole = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Starting from the defaults means any field not drawn below, the static-head share and
    // minimum speed among them, keeps its default.
    DefaultSystem(s);
    s.SetApplication_Type(whole(0, 1));
    s.SetFlow_Control(whole(0, 4));
    // Keeps the across-the-line flag consistent with the drawn flow-control choice.
    s.SetFlow_IsAcrossTheLine(s.Flow_Control() == FlowControlAcrossTheLine);
    s.SetMtr_Hp(static_cast<float>(between(0.5, 500)));
    s.SetMtr_Eff(static_cast<float>(between(80, 97)));
    s.SetMotor_NumberOfTimesRewound(static_cast<float>(whole(0, 3)));
    s.SetMotor_EfficiencyLostPerRewind(static_cast<float>(between(0, 2)));
    // Half the systems get a separate drive motor efficiency between 90 and 97 %; the others get
    // zero.
    s.SetDrive_MotorEfficiency(whole(0, 1) == 1 ? static_cast<float>(between(90, 97)) : 0.0f);
    s.SetUtility_Rate(static_cast<float>(between(0.03, 0.3)));
    s.SetAlternate_Rate(static_cast<float>(between(0.03, 0.3)));
    s.SetDemand_Charge(static_cast<float>(between(0, 20)));
    s.SetDemand_Rebate(static_cast<float>(between(0, 50)));
    s.setDemandUnit(whole(0, 1));
    s.SetDrive_Sell_Price(static_cast<float>(between(500, 50000)));
    s.SetInstallation_Cost(static_cast<float>(between(0, 5000)));
    s.SetUtility_MotorPowerRebate(static_cast<float>(between(0, 100)));
    s.SetUtility_MotorPowerRebateInterval(static_cast<std::uint16_t>(whole(0, 1)));
    s.SetUtility_MotorPowerRebatePer(whole(0, 1));
    s.SetSystems(static_cast<std::uint16_t>(whole(1, 5)));
    s.SetHoursSelect(static_cast<std::uint16_t>(whole(0, 1)));
    s.SetHours_PerDay(static_cast<std::uint16_t>(whole(1, 24)));
    s.SetDays_PerWeek(static_cast<std::uint16_t>(whole(1, 7)));
    s.SetWeeks_PerYear(static_cast<std::uint16_t>(whole(1, 52)));
    // Hours per year are drawn whether or not HoursSelect picks them, so both ways of counting
    // time occur.
    s.SetHours_PerYear(static_cast<std::uint16_t>(whole(0, 8760)));
    for (int p = 1; p <= FlowPointCount; ++p) {
        s.SetFlow_Percent(p, static_cast<std::uint16_t>(whole(0, 100)));
        s.SetFlow_Time(p, static_cast<std::uint16_t>(whole(0, 10)));
        // About one point in four is a peak point, billed at the alternate rate.
        s.SetPeak_Select(p, whole(0, 3) == 0);
    }
}

// Every test runs once per calculation rule named in the instantiation at the end of the file.
class RandomProject : public ::testing::TestWithParam<TZelCompatibilityMode> {
protected:
    // One generator feeds Build and each RandomSystem call in turn, so a seed fixes the whole
    // project; reordering any draw changes every system after it. ASSERT_TRUE below returns only
    // from Build, so a failed initialisation still lets the test go on and report.
    void Build(unsigned seed, int count) {
        std::mt19937 random(seed);
        project.SetCompatibilityMode(GetParam());
        LoadDefaultCurves(project);
        project.SetKva_Conversion(0.9);
        project.SetL3s(random() % 2 == 0);
        project.SetCarbon_Foot_Print_Selection(0);
        project.SetCfp_Lbs1(0.705);
        project.SetUtility_Rebate(static_cast<float>(random() % 5000));
        project.SetUtility_IncentiveRebateInterval(static_cast<std::uint16_t>(random() % 2));
        // The system count must be set before the systems are filled, since SystemAnalysis(i) is
        // read for i up to count.
        project.SetSystemCount(count);
        for (int i = 1; i <= count; ++i)
            RandomSystem(random, *project.SystemAnalysis(i));
        bool ok = false;
        // Hands the project's settings (curves, rates, payback style) to every system; the figures
        // read below depend on it.
        project.InitializeAll(ok);
        ASSERT_TRUE(ok);
    }
    TZelEnergyProjectAnalysis project;
};

// Without static head and minimum speed the second estimate is the drive's own,
// bit for bit: the model gives q^3 exactly and every later step is the same.
TEST_P(RandomProject, NoStaticHeadEqualsTheDrivesFiguresExactly) {
    // 20 seeds of 6 systems give 120 random systems per calculation rule.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Build(seed, 6);
        // RandomSystem never sets the static-head share or minimum speed, so the project must
        // report no static head.
        ASSERT_FALSE(project.HasStaticHead());
        for (int i = 1; i <= project.SystemCount(); ++i) {
            const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
            SCOPED_TRACE(testing::Message() << "system " << i);
            for (int p = 1; p <= FlowPointCount; ++p) {
                // EXPECT_EQ rather than EXPECT_NEAR: with no static head the estimate must
                // reproduce the drive's numbers to the last bit.
                EXPECT_EQ(s.StaticHead_ShaftPower(p), s.FlowPercent_ShaftPower(FcVfd, p));
                EXPECT_EQ(s.StaticHead_OperatingPowerRequired(p),
                          s.FlowPercent_OperatingPowerRequired(FcVfd, p));
                EXPECT_EQ(s.StaticHead_OperatingPowerPerYear(p),
                          s.FlowPercent_OperatingPowerPerYear(FcVfd, p));
                EXPECT_FALSE(s.StaticHead_AtMinimumSpeed(p));
            }
            EXPECT_EQ(s.StaticHead_OperatingPowerPerYearTotal(),
                      s.FlowControl_OperatingPowerPerYearTotal(FcVfd));
            EXPECT_EQ(s.StaticHead_OperatingCostPerYear(),
                      s.FlowControl_OperatingCostPerYear(FcVfd));
            // Savings sit on the present method's side: the estimate saves against kPresent just
            // as the drive does.
            EXPECT_EQ(s.StaticHead_SavedOperatingPowerPerYear(),
                      s.FlowControl_SavedOperatingPowerPerYear(kPresent));
            EXPECT_EQ(s.StaticHead_SavedOperatingCostPerYear(),
                      s.FlowControl_SavedOperatingCostPerYear(kPresent));
            EXPECT_EQ(s.StaticHead_SavedUtilityDemandChargePerYear(),
                      s.FlowControl_SavedUtilityDemandChargePerYear(kPresent));
            EXPECT_EQ(s.StaticHead_SavedCostPerYearTotal(),
                      s.FlowControl_SavedCostPerYearTotal(kPresent));
            EXPECT_EQ(s.StaticHead_PaybackTime(), s.FlowControl_PaybackTime(kPresent));
            EXPECT_EQ(s.StaticHead_Co2WeightPerYear(), s.FlowControl_Co2WeightPerYear(FcVfd));
            EXPECT_EQ(s.StaticHead_SavedCo2WeightPerYearTotal(),
                      s.FlowControl_SavedCo2WeightPerYearTotal(kPresent));
            // The stored results carry their own payback table, checked column by column against
            // the present method's table.
            const TStaticHeadResults& r = s.StaticHead();
            for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
                const TPaybackYearResults& y = r.PaybackPerYear[yr];
                SCOPED_TRACE(testing::Message() << "year column " << yr);
                EXPECT_EQ(y.Expenses, s.PaybackPerYear_Expenses(kPresent, yr));
                EXPECT_EQ(y.SavedCost, s.PaybackPerYear_SavedCost(kPresent, yr));
                EXPECT_EQ(y.UtilityRebate, s.PaybackPerYear_UtilityRebate(kPresent, yr));
                EXPECT_EQ(y.Savings, s.PaybackPerYear_Savings(kPresent, yr));
                EXPECT_EQ(y.Payback, s.PaybackPerYear_Payback(kPresent, yr));
                EXPECT_EQ(y.CumulativePayback, s.PaybackPerYear_CumulativePayback(kPresent, yr));
            }
        }
        // Project-wide totals must match the drive's as well, so the project adds up the estimate
        // the same way.
        EXPECT_EQ(project.StaticHead_OperatingPowerPerYearTotal(),
                  project.FlowControl_OperatingPowerPerYearTotal(FcVfd));
        EXPECT_EQ(project.StaticHead_SavedOperatingPowerPerYearTotal(),
                  project.FlowControl_SavedOperatingPowerPerYearTotal(kPresent));
        EXPECT_EQ(project.StaticHead_SavedCostPerYearTotal(),
                  project.FlowControl_SavedCostPerYearTotal(kPresent));
        EXPECT_EQ(project.StaticHead_PaybackTime(), project.FlowControl_PaybackTime(kPresent));
        EXPECT_EQ(project.StaticHead_SavedCo2WeightPerYearTotal(),
                  project.FlowControl_SavedCo2WeightPerYearTotal(kPresent));
    }
}

// Static head only ever costs energy against the cube law, so the second
// estimate saves less energy and money for energy (the demand saving is the
// smallest positive saving of a point, which may move either way); the project
// adds its systems up. Under the other calculation rules the drive's power
// comes from a curve, so only the sums are checked there.
TEST_P(RandomProject, StaticHeadSavesLessEnergyAndTheProjectAddsItsSystemsUp) {
    // 10 seeds of 4 systems; each system then gets its own share and minimum speed.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Build(seed, 4);
        double saved = 0, energy = 0;
        for (int i = 1; i <= project.SystemCount(); ++i) {
            TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
            // System i gets 10 i % static head and 5 i % minimum speed: system 1 has 10 % and 5 %,
            // system 4 has 40 % and 20 %.
            s.SetFlow_StaticHeadShare(static_cast<float>(10 * i));
            s.SetFlow_MinimumSpeed(static_cast<std::uint16_t>(5 * i));
            // Only under bcmZelwood is the drive's power the cube law, so only there can the
            // estimate be held above it system by system.
            if (GetParam() == bcmZelwood) {
                // A relative margin: the estimate may fall below the drive's yearly energy by at
                // most one part in a billion.
                EXPECT_GE(s.StaticHead_OperatingPowerPerYear(),
                          s.FlowControl_OperatingPowerPerYear(FcVfd) * (1 - kTight))
                    << "system " << i;
                EXPECT_LE(s.StaticHead_SavedOperatingCostPerYear(),
                          s.FlowControl_SavedOperatingCostPerYear(kPresent) + kTight)
                    << "system " << i;
            }
            // The sums are built from the same per-system getters the project is expected to add
            // up.
            saved += s.StaticHead_SavedCostPerYearTotal();
            energy += s.StaticHead_OperatingPowerPerYearTotal();
        }
        EXPECT_TRUE(project.HasStaticHead());
        // Mixed margin, relative for large sums and absolute near zero; the saving may be
        // negative, hence fabs.
        EXPECT_NEAR(project.StaticHead_SavedCostPerYearTotal(), saved,
                    1e-9 * (1 + std::fabs(saved)));
        // Energy is never negative here, so no fabs is needed.
        EXPECT_NEAR(project.StaticHead_OperatingPowerPerYearTotal(), energy, 1e-9 * (1 + energy));
        // A change in one system reaches the project's totals.
        project.SystemAnalysis(1)->SetFlow_StaticHeadShare(0);
        // With both inputs at zero, system 1 drops back to the drive's figures, so its energy and
        // the project's total must change; an unchanged total would mean the project kept a stale
        // sum.
        project.SystemAnalysis(1)->SetFlow_MinimumSpeed(0);
        EXPECT_NE(project.StaticHead_OperatingPowerPerYearTotal(), energy);
    }
}

// Each RandomProject test runs once per rule; GetParam() returns the current one.
INSTANTIATE_TEST_SUITE_P(BothCalculationRules, RandomProject,
                         ::testing::Values(bcmZelwood, bcmMorlund));

// A 20 hp fan with inlet vane, 95 % motor behind a 97 % drive, round the clock.
class StaticHeadFan : public ::testing::Test {
protected:
    // The fan's record is set before Initialize, which hands it the 97 % drive curve and the
    // inlet-vane curve as present method.
    void SetUp() override {
        DefaultSystem(fan);
        fan.SetMtr_Hp(20);
        fan.SetMtr_Eff(95);
        fan.SetUtility_Rate(0.1f);
        fan.SetHours_PerDay(24);
        fan.SetDays_PerWeek(7);
        fan.SetWeeks_PerYear(52);
        fan.SetDrive_Sell_Price(3000);
        for (int p = 1; p <= FlowPointCount; ++p) {
            // A flat 97 % for the drive at every point, so the drive adds the same factor to every
            // point's power.
            settings.Efficiency[FcVfd][p] = 97;
            settings.Efficiency[kPresent][p] =
                EfficiencyTypeInfo(vetInletVane).Default[static_cast<std::size_t>(p - 1)];
        }
        settings.Cfp_Lbs1 = 0.705;
        bool ok = false;
        // Fails the fixture if the settings are refused; the tests then stop at the point where
        // SetUp returns.
        fan.Initialize(ok, settings);
        ASSERT_TRUE(ok);
    }
    // Points 1..4 at 70, 50, 20 and 0 % flow, a quarter of the year each.
    void FourPoints() {
        // Point 4 at 0 % flow checks that the static head still costs power when no flow is
        // delivered.
        const std::uint16_t flows[] = {70, 50, 20, 0};
        for (int p = 1; p <= FlowPointCount; ++p) {
            // Points after the fourth get no flow and no time, so they add nothing to the yearly
            // sums.
            fan.SetFlow_Percent(p, p <= 4 ? flows[p - 1] : 0);
            fan.SetFlow_Time(p, p <= 4 ? 25 : 0);
        }
    }
    TZelEnergySystemAnalysisSettings settings;
    TZelEnergySystemAnalysis fan;
};

TEST_F(StaticHeadFan, ShaftPowerFollowsTheModelAndTheRestTheDrivesSteps) {
    FourPoints();
    // 30 % of the design head is static; the ratios below are the model's values for 70, 50, 20
    // and 0 % flow at that share.
    fan.SetFlow_StaticHeadShare(30);
    const double ratios[] = {0.4547, 0.2505, 0.1035, 0.0712};
    // Round the clock is 8760 hours a year, a quarter of it 2190 hours per point.
    const double hours = 8760 * 0.25;
    // Motor 95 % times drive 97 % gives 0.9215.
    const double input = 0.95 * 0.97; // motor and drive
    double energy = 0;
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(testing::Message() << "point " << p);
        EXPECT_NEAR(fan.StaticHead_ShaftPower(p), 20 * ratios[p - 1], 20 * kFourDecimals);
        // Point 1: 20 x 0.4547 = 9.094 hp, times 0.7457 = 6.781 kW at the shaft, divided by 0.9215
        // gives about 7.36 kW drawn.
        const double kw = fan.StaticHead_ShaftPower(p) * 0.7457 / input;
        EXPECT_NEAR(fan.StaticHead_OperatingPowerRequired(p), kw, kTight);
        EXPECT_NEAR(fan.StaticHead_OperatingPowerPerYear(p), kw * hours, 1e-6);
        EXPECT_FALSE(fan.StaticHead_AtMinimumSpeed(p));
        energy += kw * hours;
    }
    EXPECT_NEAR(fan.StaticHead_OperatingPowerPerYear(), energy, 1e-6);
    // The rate is stored as a float, so the expected cost uses the same rounded 0.1.
    EXPECT_NEAR(fan.StaticHead_OperatingCostPerYear(), static_cast<double>(0.1f) * energy, 1e-6);
    // The saving is the present method's yearly energy minus the estimate's, not minus the
    // drive's.
    EXPECT_NEAR(fan.StaticHead_SavedOperatingPowerPerYear(),
                fan.FlowControl_OperatingPowerPerYear(kPresent) - energy, 1e-6);
    EXPECT_NEAR(fan.StaticHead_Co2WeightPerYear(), 0.705 * energy, 1e-6);
    // Zero flow still turns the fan against the static pressure.
    EXPECT_GT(fan.StaticHead_ShaftPower(4), 0);
    EXPECT_EQ(fan.FlowPercent_ShaftPower(FcVfd, 4), 0);
}

// A 30 % minimum speed leaves points 1 and 2 on the cube law and holds points 3 and 4 at 30 %
// speed.
TEST_F(StaticHeadFan, PointsBelowTheMinimumSpeedRunAtItAndAreMarked) {
    FourPoints();
    fan.SetFlow_MinimumSpeed(30);
    const struct {
        int point;
        double speed;
        bool atMinimum;
        double ratio;
    } cases[] = {
        {1, 0.70, false, 0.343}, // above the minimum: the cube law
        {2, 0.50, false, 0.125},
        {3, 0.30, true, 0.0240},  // 20 % flow throttled at 30 % speed
        {4, 0.30, true, 0.01796}, // 0 % flow: 0.3 x 1.33 x 0.09 / 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point);
        // Speed is checked tightly because at the minimum it is the set fraction itself, 0.30.
        EXPECT_NEAR(fan.StaticHead_Speed(c.point), c.speed, kTight);
        EXPECT_EQ(fan.StaticHead_AtMinimumSpeed(c.point), c.atMinimum);
        EXPECT_NEAR(fan.StaticHead_ShaftPower(c.point), 20 * c.ratio, 20 * kFourDecimals);
    }
    // A bad point answers the neutral value.
    EXPECT_EQ(fan.StaticHead_Speed(0), 0);
    EXPECT_FALSE(fan.StaticHead_AtMinimumSpeed(11));
    EXPECT_EQ(fan.StaticHead_ShaftPower(11), 0);
}

// The inputs are cached like the drive's figures: a change of either input
// recomputes only this estimate, any other input both.
TEST_F(StaticHeadFan, CacheFollowsTheInputs) {
    // Counts OnReset callbacks to show which input changes the fan reports as record changes.
    int resets = 0;
    fan.SetOnReset([&](TZelEnergySystemAnalysis*) { ++resets; });
    // Before either input is set, the estimate is the drive's yearly energy, and reading it also
    // caches that drive figure.
    const double cubeLaw = fan.StaticHead_OperatingPowerPerYear();
    EXPECT_EQ(cubeLaw, fan.FlowControl_OperatingPowerPerYear(FcVfd));
    ASSERT_TRUE(fan.IsCalculated(savFlowControl_OperatingPowerPerYear));

    // A static-head input raises one reset but leaves the drive's cached figure in place: only the
    // estimate is recomputed.
    fan.SetFlow_StaticHeadShare(40);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(fan.IsCalculated(savFlowControl_OperatingPowerPerYear));
    const double withStaticHead = fan.StaticHead_OperatingPowerPerYear();
    // At 40 % static head the yearly energy rises more than 10 % over the cube law for this duty
    // cycle.
    EXPECT_GT(withStaticHead, cubeLaw * 1.1);

    // At 60 % minimum speed, the 50, 20 and 0 % flow points are held faster, so energy rises
    // again.
    fan.SetFlow_MinimumSpeed(60);
    EXPECT_EQ(resets, 2);
    EXPECT_GT(fan.StaticHead_OperatingPowerPerYear(), withStaticHead);

    // Motor power is an input of every figure, so it clears the drive's cache as well as the
    // estimate.
    fan.SetMtr_Hp(40); // doubles every power
    EXPECT_FALSE(fan.IsCalculated(savFlowControl_OperatingPowerPerYear));
    const double doubled = fan.StaticHead_OperatingPowerPerYear();
    fan.SetMtr_Hp(20);
    // Every power scales with the motor's power, so 40 hp gives exactly twice the 20 hp energy.
    EXPECT_NEAR(doubled, 2 * fan.StaticHead_OperatingPowerPerYear(), 1e-6);

    // A new drive curve from the project is a settings change.
    const double before = fan.StaticHead_OperatingPowerPerYear();
    // The drive's curve drops from 97 to 50 % at every point; Initialize with different settings
    // must clear the cache.
    for (int p = 1; p <= FlowPointCount; ++p)
        settings.Efficiency[FcVfd][p] = 50;
    bool ok = false;
    fan.Initialize(ok, settings);
    // The drive efficiency divides the power drawn, so energy grows by 97 / 50 = 1.94.
    EXPECT_NEAR(fan.StaticHead_OperatingPowerPerYear(), before * 97 / 50, 1e-6);
}

// Both setters keep the old value when given one outside 0..90 or not finite.
TEST(StaticHeadInputs, SettersRefuseValuesOutsideTheirRange) {
    TZelEnergySystemAnalysis system;
    system.SetFlow_StaticHeadShare(33.3f);
    system.SetFlow_MinimumSpeed(25);
    // Includes values just outside both ends, NaN and infinity; each must leave 33.3 in place.
    for (float bad : {-0.1f, 90.1f, std::nanf(""), INFINITY})
        system.SetFlow_StaticHeadShare(bad);
    system.SetFlow_MinimumSpeed(91);
    EXPECT_EQ(system.Flow_StaticHeadShare(), 33.3f);
    EXPECT_EQ(system.Flow_MinimumSpeed(), 25);
    // 33.3f widened to double is about 33.2999992, so 0.333 within 1e-15 shows the share is
    // rounded to one decimal before it becomes a fraction.
    EXPECT_NEAR(system.StaticHead_Share(), 0.333, 1e-15); // one decimal, no float noise
    EXPECT_NEAR(system.StaticHead_MinimumSpeed(), 0.25, 1e-15);
    // 90 is the inclusive upper bound for both inputs.
    system.SetFlow_StaticHeadShare(90);
    system.SetFlow_MinimumSpeed(90);
    EXPECT_EQ(system.Flow_StaticHeadShare(), 90);
    EXPECT_EQ(system.Flow_MinimumSpeed(), 90);
    EXPECT_TRUE(system.HasStaticHead());
    // HasStaticHead is false only when both inputs are zero again.
    system.SetFlow_StaticHeadShare(0);
    system.SetFlow_MinimumSpeed(0);
    EXPECT_FALSE(system.HasStaticHead());
}

} // namespace
