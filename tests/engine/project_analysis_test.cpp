/*
 * Checks the project analysis, which owns the system analyses up to MaxSystemCount, an efficiency
 * table indexed by application, flow-control curve and flow point, and settings it shares with
 * every system in use. The Project fixture writes the fan curves; SetUpSystem fills a system, and
 * Use sets the count and calls InitializeAll. Only after that are totals read. Tests cover index
 * checks, which curves Initialize hands a system, how settings reach the systems, totals summed
 * over the systems in use, the incentive in the payback columns, payback time, and
 * InitializeBatch. InitializeBatch defers each changed system's initialisation until the batch
 * closes.
 */
#include "engine/engine_state.h"
#include "engine/project_analysis.h"
#include "engine/unit_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The payback time expected when nothing is saved.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A value that is stored and handed on comes back bit for bit.
constexpr double kSame = 0;
// Energy and money below come from float inputs (74.57 %, 0.1 per kWh) that
// carry about 1e-8 relative error; a cent is far above that and far below a fault.
constexpr double kMoney = 1e-2;
// Payback times are ratios of such amounts.
constexpr double kYears = 1e-6;

// The fan curves of the test project: the drive loses nothing, the inlet vane
// draws twice, the outlet damper four times the cube-law power.
constexpr double kVfdPercent = 100;
// The drive curve is in percent, while the method curves are fractions that divide the drive's
// power. A 10 hp fan draws 10 / 0.5 = 20 kW with the inlet vane and 10 / 0.25 = 40 kW with the
// outlet damper.
constexpr double kInletVane = 0.5;
constexpr double kOutletDamper = 0.25;

using FcQuery = double (TZelEnergyProjectAnalysis::*)(int) const;
using YearQuery = double (TZelEnergyProjectAnalysis::*)(int, int) const;

// A member-function pointer paired with its name, so one loop can call every total and report
// which one failed.
struct NamedFcQuery {
    const char* name;
    FcQuery query;
};
struct NamedYearQuery {
    const char* name;
    YearQuery query;
};

using P = TZelEnergyProjectAnalysis;
// The per-flow-control totals, each taking only the curve number.
const NamedFcQuery kFcTotals[] = {
    {"OperatingPowerPerYearTotal", &P::FlowControl_OperatingPowerPerYearTotal},
    {"SavedOperatingPowerPerYearTotal", &P::FlowControl_SavedOperatingPowerPerYearTotal},
    {"SavedCostPerYearTotal", &P::FlowControl_SavedCostPerYearTotal},
    {"SavedOperatingCostPerYearTotal", &P::FlowControl_SavedOperatingCostPerYearTotal},
    {"Co2WeightPerYearTotal", &P::FlowControl_Co2WeightPerYearTotal},
    {"SavedCo2WeightPerYearTotal", &P::FlowControl_SavedCo2WeightPerYearTotal},
};
// The payback totals, each taking the curve number and a column from 1 to PaybackColumnCount.
const NamedYearQuery kYearTotals[] = {
    {"SavedOperatingCostTotal", &P::PaybackPerYear_SavedOperatingCostTotal},
    {"SavedUtilityDemandChargeTotal", &P::PaybackPerYear_SavedUtilityDemandChargeTotal},
    {"EquipmentCostTotal", &P::PaybackPerYear_EquipmentCostTotal},
    {"InstallationCostTotal", &P::PaybackPerYear_InstallationCostTotal},
    {"ExpensesTotal", &P::PaybackPerYear_ExpensesTotal},
    {"SavedCostTotal", &P::PaybackPerYear_SavedCostTotal},
    {"UtilityIncentiveTotal", &P::PaybackPerYear_UtilityIncentiveTotal},
    {"UtilityRebateTotal", &P::PaybackPerYear_UtilityRebateTotal},
    {"PaybackTotal", &P::PaybackPerYear_PaybackTotal},
    {"CumulativePaybackTotal", &P::PaybackPerYear_CumulativePaybackTotal},
};

// A project whose fans have known curves. Systems are filled by the tests; the
// project starts without any in use.
class Project : public ::testing::Test {
protected:
    // Only application 1 gets curves, at every point. Power factor 0.98, L3s on (cumulative
    // payback in the tests below) and a one-time incentive are set before any system is in use,
    // because the count starts at 0.
    void SetUp() override {
        for (int p = 1; p <= FlowPointCount; ++p) {
            project.SetEfficiency(1, FcVfd, p, kVfdPercent);
            project.SetEfficiency(1, FcFirstMethod, p, kInletVane);
            project.SetEfficiency(1, FcOutletDamper, p, kOutletDamper);
        }
        project.SetKva_Conversion(0.98);
        project.SetL3s(true);
        project.SetUtility_IncentiveRebateInterval(RebateOneTime);
    }

    // SystemAnalysis answers nullptr outside 1 to MaxSystemCount, so this must only be called with
    // an index in that range.
    TZelEnergySystemAnalysis& System(int i) { return *project.SystemAnalysis(i); }

    // A fan with inlet vane at full flow all its 1000 hours a year, billed 0.1
    // per kWh. A motor efficiency of 74.57 % turns every shaft hp into one kW,
    // so the drive draws hp kW, the inlet vane 2 hp kW: the drive saves
    // 1000 hp kWh and 100 hp in money a year.
    void SetUpSystem(int i, float hp, std::uint16_t systems, float drivePrice) {
        // DefaultSystem runs first, then each value below is written. Flow time 100 at point 1 and
        // 0 elsewhere puts all hours at full flow, so only point 1 of each curve matters.
        TZelEnergySystemAnalysis& s = System(i);
        DefaultSystem(s);
        s.SetMtr_Hp(hp);
        s.SetMtr_Eff(74.57f);
        s.SetHoursSelect(1);
        s.SetHours_PerYear(1000);
        s.SetUtility_Rate(0.1f);
        s.SetDrive_Sell_Price(drivePrice);
        for (int p = 1; p <= FlowPointCount; ++p)
            s.SetFlow_Time(p, p == 1 ? 100 : 0);
        s.SetSystems(systems);
    }

    // The ASSERT inside a void helper only leaves the helper; the calling test carries on after a
    // failure.
    void Use(int count) {
        project.SetSystemCount(count);
        bool ok = false;
        project.InitializeAll(ok);
        ASSERT_TRUE(ok);
    }

    // The project's value less the sum of its systems' values.
    double ProjectPart(YearQuery projectQuery,
                       double (TZelEnergySystemAnalysis::*systemQuery)(int, int) const, int fc,
                       int yr) {
        // Subtracting the systems' sum leaves only what the project adds itself, such as its
        // incentive.
        double systems = 0;
        for (int i = 1; i <= project.SystemCount(); ++i)
            systems += (System(i).*systemQuery)(fc, yr);
        return (project.*projectQuery)(fc, yr) - systems;
    }

    TZelEnergyProjectAnalysis project;
};

// ---- systems and their indexes ----------------------------------------------------

TEST(ProjectSystems, IndexesRunToSystemCountAndAnalysesToTheLimit) {
    // A fresh project has no system in use, so index 1 is not yet valid.
    TZelEnergyProjectAnalysis project;
    EXPECT_EQ(project.SystemCount(), 0);
    EXPECT_FALSE(project.IsValidSystemIndex(1));

    // Valid indexes run from 1 to the count: with 3, indexes 1 and 3 pass while 0, 4 and 251 fail.
    project.SetSystemCount(3);
    struct Case {
        int index;
        bool valid;
    };
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{3, true},
                          Case{4, false}, Case{251, false}})
        EXPECT_EQ(project.IsValidSystemIndex(c.index), c.valid) << "index " << c.index;

    // Counts outside 0..250 are refused.
    project.SetSystemCount(-1);
    // A refused count leaves the previous count of 3 in place.
    EXPECT_EQ(project.SystemCount(), 3);
    project.SetSystemCount(MaxSystemCount + 1);
    EXPECT_EQ(project.SystemCount(), 3);
    project.SetSystemCount(MaxSystemCount);
    EXPECT_TRUE(project.IsValidSystemIndex(MaxSystemCount));
    EXPECT_FALSE(project.IsValidSystemIndex(MaxSystemCount + 1));

    // Every analysis exists whatever the count; none outside 1..250.
    project.SetSystemCount(0);
    // Analyses exist for 1 to MaxSystemCount whatever the count, and each index has its own
    // object.
    EXPECT_EQ(project.SystemAnalysis(0), nullptr);
    EXPECT_EQ(project.SystemAnalysis(MaxSystemCount + 1), nullptr);
    ASSERT_NE(project.SystemAnalysis(1), nullptr);
    ASSERT_NE(project.SystemAnalysis(MaxSystemCount), nullptr);
    EXPECT_NE(project.SystemAnalysis(1), project.SystemAnalysis(MaxSystemCount));
}

// ---- the efficiency table ---------------------------------------------------------

TEST_F(Project, EfficiencyOutsideTheTableReadsZeroAndIsNeverWritten) {
    // Each index is taken just outside its range: application 0 or 4, curve 0 or 8, point 0 or 11.
    // The setter ignores the write and the getter answers 0.
    struct Index {
        int a, fc, p;
    };
    for (const Index& i : {Index{0, 1, 1}, Index{4, 1, 1}, Index{1, 0, 1}, Index{1, 8, 1},
                           Index{1, 1, 0}, Index{1, 1, 11}}) {
        project.SetEfficiency(i.a, i.fc, i.p, 0.7);
        EXPECT_NEAR(project.Efficiency(i.a, i.fc, i.p), 0.0, kSame)
            << i.a << ", " << i.fc << ", " << i.p;
    }
    // The neighbours inside the table kept their values.
    EXPECT_NEAR(project.Efficiency(1, 1, 1), kVfdPercent, kSame);
    // Point 10 of application 1 still holds the drive value that SetUp wrote.
    EXPECT_NEAR(project.Efficiency(1, 1, 10), kVfdPercent, kSame);
    // Application 3 was never written by SetUp, so it reads 0.
    EXPECT_NEAR(project.Efficiency(3, 7, 10), 0.0, kSame);
}

// Both systems are fans (application 1), so a curve of application 1 reaches both as soon as it is
// set, with no Initialize call.
TEST_F(Project, AcrossTheLineReferenceIsNeverWrittenOtherCurvesReachEverySystem) {
    SetUpSystem(1, 10, 1, 3000);
    SetUpSystem(2, 20, 1, 3000);
    Use(2);

    // Writes to the across-the-line reference curve are ignored by the project and by the systems.
    project.SetEfficiency(1, FcAcrossTheLineReference, 5, 0.5);
    EXPECT_NEAR(project.Efficiency(1, FcAcrossTheLineReference, 5), 0.0, kSame);
    EXPECT_NEAR(System(1).Settings().Efficiency[FcAcrossTheLineReference][5], 0.0, kSame);

    project.SetEfficiency(1, FcFirstMethod, 5, 0.7);
    EXPECT_NEAR(project.Efficiency(1, FcFirstMethod, 5), 0.7, kSame);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(System(i).Settings().Efficiency[FcFirstMethod][5], 0.7, kSame)
            << "system " << i;
}

// Giving every entry a distinct value, a*100 + fc*10 + p, shows exactly which project entry each
// system slot received.
TEST_F(Project, InitializeHandsTheDriveTheReferenceAndThePresentMethod) {
    // Every entry its own value: application a, curve fc, point p.
    auto value = [](int a, int fc, int p) { return a * 100.0 + fc * 10.0 + p; };
    for (int a = 1; a <= 3; ++a)
        for (int fc = 1; fc <= FlowControlCount; ++fc)
            for (int p = 1; p <= FlowPointCount; ++p)
                project.SetEfficiency(a, fc, p, value(a, fc, p));
    SetUpSystem(1, 10, 1, 3000);
    project.SetSystemCount(1);

    // Application types 0 to 2 map to project rows 1 to 3, and method m fills the system's
    // FcFirstMethod slot from project curve m + 3. For example, application 0 with method 1 copies
    // value(1, 4, p) = 140 + p.
    for (int application = 0; application <= 2; ++application)
        for (int method = 0; method <= 4; ++method) {
            SCOPED_TRACE("application " + std::to_string(application) + ", flow control " +
                         std::to_string(method));
            System(1).SetApplication_Type(application);
            System(1).SetFlow_Control(method);
            bool ok = false;
            // Mode 0 with SystemIndex 1 initialises that one system.
            project.Initialize(ok, {.Mode = 0, .SystemIndex = 1});
            ASSERT_TRUE(ok);
            const TZelEfficiencyTable& e = System(1).Settings().Efficiency;
            const int a = application + 1;
            for (int p = 1; p <= FlowPointCount; ++p) {
                EXPECT_NEAR(e[FcVfd][p], value(a, FcVfd, p), kSame);
                EXPECT_NEAR(e[FcAcrossTheLineReference][p], 0.0, kSame); // never written
                // Only the drive and the present method are written; curves 4 up to
                // FlowControlCount stay 0 in the system.
                EXPECT_NEAR(e[FcFirstMethod][p], value(a, method + 3, p), kSame);
                for (int fc = 4; fc <= FlowControlCount; ++fc)
                    EXPECT_NEAR(e[fc][p], 0.0, kSame) << "fc " << fc;
            }
        }
}

// Initialize refuses an index outside 1 to SystemCount, an application outside 0 to 2 and a method
// outside 0 to 4. ok starts true so that the refusal must clear it.
TEST_F(Project, InitializeRefusesABadIndexApplicationOrMethod) {
    SetUpSystem(1, 10, 1, 3000);
    SetUpSystem(2, 10, 1, 3000);
    project.SetSystemCount(1);
    struct Case {
        const char* name;
        int index;
        std::int32_t application;
        std::int32_t method;
    };
    const Case cases[] = {
        {"index 0", 0, 0, 0},
        {"index beyond the count", 2, 0, 0},
        {"index beyond the limit", MaxSystemCount + 1, 0, 0},
        {"application below fan", 1, -1, 0},
        {"application above cooling tower", 1, 3, 0},
        {"method below inlet vane", 1, 0, -1},
        {"method above across the line", 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        System(1).SetApplication_Type(c.application);
        System(1).SetFlow_Control(c.method);
        bool ok = true;
        // InitializeCount is read before and after each call, to show that a refused call is
        // counted as well.
        const std::int64_t before = project.InitializeCount();
        project.Initialize(ok, {.Mode = 0, .SystemIndex = c.index});
        EXPECT_FALSE(ok);
        // What the results check before reading a system says the same.
        EXPECT_FALSE(project.IsAnalysable(c.index));
        // A refused call counts too: it is a call a caller made.
        EXPECT_EQ(project.InitializeCount(), before + 1);
    }
    // Application pump with method 4 lies inside both ranges, so system 1 becomes analysable
    // again.
    System(1).SetApplication_Type(ApplicationPump);
    System(1).SetFlow_Control(4);
    EXPECT_TRUE(project.IsAnalysable(1));
}

TEST_F(Project, InitializeAllNeedsSystemsAndStopsAtTheFirstFailure) {
    bool ok = true;
    project.InitializeAll(ok);
    EXPECT_FALSE(ok) << "no systems in use";

    // The curves were written while no system was in use: nobody has them yet.
    for (int i = 1; i <= 3; ++i)
        SetUpSystem(i, 10, 1, 3000);
    // System 2 gets method 9, which lies outside 0 to 4, so InitializeAll fails on the second
    // system.
    project.SetSystemCount(3);
    System(2).SetFlow_Control(9);
    ok = true;
    project.InitializeAll(ok);
    EXPECT_FALSE(ok);
    // Systems are initialised in index order: system 1 already has its curve, and system 3 is
    // never reached.
    EXPECT_NEAR(System(1).Settings().Efficiency[FcFirstMethod][1], kInletVane, kSame);
    EXPECT_NEAR(System(3).Settings().Efficiency[FcFirstMethod][1], 0.0, kSame)
        << "system 3 comes after the failing one";

    System(2).SetFlow_Control(0);
    // ok is false from the failed call, so the true here must be written by InitializeAll itself.
    project.InitializeAll(ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(System(3).Settings().Efficiency[FcFirstMethod][1], kInletVane, kSame);
}

// CloneEfficiency(ok, to, fc, from) copies curve fc of application from onto application to. Each
// refused case has an index just outside its range, and none may write anything.
TEST_F(Project, CloneEfficiencyCopiesACurveThroughTheSetter) {
    struct Case {
        int to, fc, from;
    };
    for (const Case& c : {Case{0, 3, 1}, Case{4, 3, 1}, Case{2, 0, 1}, Case{2, 8, 1}, Case{2, 3, 0},
                          Case{2, 3, 4}}) {
        bool ok = true;
        project.CloneEfficiency(ok, c.to, c.fc, c.from);
        EXPECT_FALSE(ok) << c.to << ", " << c.fc << ", " << c.from;
    }
    for (int p = 1; p <= FlowPointCount; ++p)
        EXPECT_NEAR(project.Efficiency(2, FcFirstMethod, p), 0.0, kSame) << "point " << p;

    // Copying application 1 onto itself must succeed and leave its values as they were.
    bool ok = false;
    project.CloneEfficiency(ok, 1, FcFirstMethod, 1);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(project.Efficiency(1, FcFirstMethod, 3), kInletVane, kSame);

    // A cooling tower with outlet damper receives the copied curve at once.
    SetUpSystem(1, 10, 1, 3000);
    System(1).SetApplication_Type(ApplicationCoolingTower);
    System(1).SetFlow_Control(1);
    Use(1);
    ok = false;
    // Application 3 matches the cooling tower system, and method 1 makes the outlet damper its
    // present method. Because the copy goes through the setter, the system's FcFirstMethod slot
    // takes the copied curve at once.
    project.CloneEfficiency(ok, 3, FcOutletDamper, 1);
    EXPECT_TRUE(ok);
    for (int p = 1; p <= FlowPointCount; ++p) {
        EXPECT_NEAR(project.Efficiency(3, FcOutletDamper, p), kOutletDamper, kSame);
        EXPECT_NEAR(System(1).Settings().Efficiency[FcFirstMethod][p], kOutletDamper, kSame);
    }
}

// ---- shared settings ----------------------------------------------------------------

TEST_F(Project, SharedSettingsAreStoredAndHandedToEverySystem) {
    // Each setter must store its value on the project and also update the settings of every system
    // in use, with no Initialize call.
    SetUpSystem(1, 10, 1, 3000);
    SetUpSystem(2, 20, 1, 3000);
    Use(2);
    using Settings = TZelEnergySystemAnalysisSettings;
    struct Case {
        const char* name;
        std::function<void(P&)> change;
        std::function<void(const P&)> checkStored;
        std::function<void(const Settings&)> checkHanded;
    };
    const Case cases[] = {
        {"Carbon_Foot_Print_Selection", [](P& p) { p.SetCarbon_Foot_Print_Selection(2); },
         [](const P& p) { EXPECT_EQ(p.Carbon_Foot_Print_Selection(), 2); },
         [](const Settings& s) { EXPECT_EQ(s.Carbon_Foot_Print_Selection, 2); }},
        {"Cfp_Lbs", [](P& p) { p.SetCfp_Lbs(2.5); },
         [](const P& p) { EXPECT_NEAR(p.Cfp_Lbs(), 2.5, kSame); },
         [](const Settings& s) { EXPECT_NEAR(s.Cfp_Lbs, 2.5, kSame); }},
        {"Cfp_Lbs1", [](P& p) { p.SetCfp_Lbs1(1.5); },
         [](const P& p) { EXPECT_NEAR(p.Cfp_Lbs1(), 1.5, kSame); },
         [](const Settings& s) { EXPECT_NEAR(s.Cfp_Lbs1, 1.5, kSame); }},
        {"Cfp_Lbs2", [](P& p) { p.SetCfp_Lbs2(0.75); },
         [](const P& p) { EXPECT_NEAR(p.Cfp_Lbs2(), 0.75, kSame); },
         [](const Settings& s) { EXPECT_NEAR(s.Cfp_Lbs2, 0.75, kSame); }},
        {"Cfp_Lbs3", [](P& p) { p.SetCfp_Lbs3(1.25); },
         [](const P& p) { EXPECT_NEAR(p.Cfp_Lbs3(), 1.25, kSame); },
         [](const Settings& s) { EXPECT_NEAR(s.Cfp_Lbs3, 1.25, kSame); }},
        {"CompatibilityMode", [](P& p) { p.SetCompatibilityMode(bcmMorlund); },
         [](const P& p) { EXPECT_EQ(p.CompatibilityMode(), bcmMorlund); },
         [](const Settings& s) { EXPECT_EQ(s.CompatibilityMode, bcmMorlund); }},
        {"Kva_Conversion", [](P& p) { p.SetKva_Conversion(0.9); },
         [](const P& p) { EXPECT_NEAR(p.Kva_Conversion(), 0.9, kSame); },
         [](const Settings& s) { EXPECT_NEAR(s.Kva_Conversion, 0.9, kSame); }},
        {"L3s", [](P& p) { p.SetL3s(false); }, [](const P& p) { EXPECT_FALSE(p.L3s()); },
         [](const Settings& s) { EXPECT_FALSE(s.L3s); }},
        {"Power_Kw_Selected", [](P& p) { p.SetPower_Kw_Selected(true); },
         [](const P& p) { EXPECT_TRUE(p.Power_Kw_Selected()); },
         [](const Settings& s) { EXPECT_TRUE(s.Power_Kw_Selected); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(project);
        c.checkStored(project);
        for (int i = 1; i <= 2; ++i) {
            SCOPED_TRACE("system " + std::to_string(i));
            c.checkHanded(System(i).Settings());
        }
    }
}

// A power factor of 0 or below is ignored, so the 0.98 from SetUp stays. A negative incentive is
// ignored, while 0 is accepted.
TEST_F(Project, PowerFactorAndIncentiveRefuseNonsense) {
    project.SetKva_Conversion(0);
    project.SetKva_Conversion(-0.9);
    EXPECT_NEAR(project.Kva_Conversion(), 0.98, kSame);

    project.SetUtility_Rebate(250);
    project.SetUtility_Rebate(-1);
    EXPECT_NEAR(project.Utility_Rebate(), 250.0, kSame);
    project.SetUtility_Rebate(0);
    EXPECT_NEAR(project.Utility_Rebate(), 0.0, kSame);

    project.SetUtility_IncentiveRebateInterval(RebateYearly);
    EXPECT_EQ(project.Utility_IncentiveRebateInterval(), RebateYearly);
}

// System 1 is filled in, but the count is 0, so InitializeAll fails and every total runs over no
// systems.
TEST_F(Project, WithoutSystemsEveryTotalIsZeroAndSettingsAreStillStored) {
    SetUpSystem(1, 10, 1, 3000); // filled in, but not in use
    bool ok = true;
    project.InitializeAll(ok);
    EXPECT_FALSE(ok);

    for (int fc = 1; fc <= FlowControlCount; ++fc) {
        for (const NamedFcQuery& q : kFcTotals)
            EXPECT_NEAR((project.*q.query)(fc), 0.0, kSame) << q.name << "(" << fc << ")";
        for (int yr = 1; yr <= PaybackColumnCount; ++yr)
            for (const NamedYearQuery& q : kYearTotals)
                EXPECT_NEAR((project.*q.query)(fc, yr), 0.0, kSame)
                    << q.name << "(" << fc << ", " << yr << ")";
    }
    // With no saving, the payback time is infinite rather than 0.
    EXPECT_EQ(project.FlowControl_PaybackTime(3), kInf) << "nothing is saved";

    project.SetCfp_Lbs(2.5);
    project.SetCompatibilityMode(bcmMorlund);
    project.SetEfficiency(2, FcFirstMethod, 1, 0.4);
    EXPECT_NEAR(project.Cfp_Lbs(), 2.5, kSame);
    EXPECT_EQ(project.CompatibilityMode(), bcmMorlund);
    EXPECT_NEAR(project.Efficiency(2, FcFirstMethod, 1), 0.4, kSame);
}

// ---- totals over the systems ----------------------------------------------------------

// Two systems: 2 identical 10 hp fans with a demand charge of 2 per kW and
// month, and 3 identical 20 hp fans.
class TwoSystemProject : public Project {
protected:
    // System 1 has two 10 hp fans with a drive price of 3000, installation 100 and demand charge
    // 2. System 2 has three 20 hp fans with a drive price of 5000 and installation 200.
    void SetUp() override {
        Project::SetUp();
        SetUpSystem(1, 10, 2, 3000);
        System(1).SetInstallation_Cost(100);
        System(1).SetDemand_Charge(2);
        SetUpSystem(2, 20, 3, 5000);
        System(2).SetInstallation_Cost(200);
        // Selection 3 takes Cfp_Lbs as its factor, so each kWh counts as 2 in the CO2 totals
        // below.
        project.SetCarbon_Foot_Print_Selection(3); // the user's own factor
        project.SetCfp_Lbs(2);
        Use(2);
    }
};

TEST_F(TwoSystemProject, TotalsCountEveryIdenticalSystem) {
    // One fan of system 1: the drive 10 kW, the vane 20 kW, 1000 h; the demand
    // falls by 10 kW, 12 x 2 x 10 = 240 a year, so it saves 1000 + 240.
    // One fan of system 2: the drive 20 kW, the vane 40 kW; it saves 2000.
    struct Case {
        const char* name;
        double actual;
        double expected;
    };
    const P& p = project;
    // Column 1 is the purchase, columns 2 to 6 are years 1 to 5, and column 7 is the five-year
    // total. For example, yearly saving is 2 x 1000 + 3 x 2000 = 8000; demand saving is 2 x 240 =
    // 480; together they give 8480 a year and 42400 over five years. Equipment 21000 is 2 x 3000 +
    // 3 x 5000.
    const Case cases[] = {
        {"energy, drive", p.FlowControl_OperatingPowerPerYearTotal(1), 2 * 10000 + 3 * 20000},
        {"energy, reference", p.FlowControl_OperatingPowerPerYearTotal(2), 2 * 10000 + 3 * 20000},
        {"energy, vane", p.FlowControl_OperatingPowerPerYearTotal(3), 2 * 20000 + 3 * 40000},
        {"energy saved", p.FlowControl_SavedOperatingPowerPerYearTotal(3), 2 * 10000 + 3 * 20000},
        {"money saved", p.FlowControl_SavedCostPerYearTotal(3), 2 * 1240 + 3 * 2000},
        {"operating cost saved", p.FlowControl_SavedOperatingCostPerYearTotal(3),
         2 * 1000 + 3 * 2000},
        {"CO2", p.FlowControl_Co2WeightPerYearTotal(3), 2.0 * (2 * 20000 + 3 * 40000)},
        {"CO2 saved", p.FlowControl_SavedCo2WeightPerYearTotal(3), 2.0 * (2 * 10000 + 3 * 20000)},
        {"operating cost, purchase", p.PaybackPerYear_SavedOperatingCostTotal(3, 1), 0},
        {"operating cost, year 1", p.PaybackPerYear_SavedOperatingCostTotal(3, 2), 8000},
        {"operating cost, five years", p.PaybackPerYear_SavedOperatingCostTotal(3, 7), 40000},
        {"demand charge, purchase", p.PaybackPerYear_SavedUtilityDemandChargeTotal(3, 1), 0},
        {"demand charge, year 3", p.PaybackPerYear_SavedUtilityDemandChargeTotal(3, 4), 480},
        {"saved cost, year 3", p.PaybackPerYear_SavedCostTotal(3, 4), 8480},
        {"saved cost, five years", p.PaybackPerYear_SavedCostTotal(3, 7), 42400},
        {"equipment, purchase", p.PaybackPerYear_EquipmentCostTotal(3, 1), 2 * 3000 + 3 * 5000},
        {"equipment, year 1", p.PaybackPerYear_EquipmentCostTotal(3, 2), 21000},
        {"equipment, year 2", p.PaybackPerYear_EquipmentCostTotal(3, 3), 0},
        {"equipment, five years", p.PaybackPerYear_EquipmentCostTotal(3, 7), 21000},
        {"installation, purchase", p.PaybackPerYear_InstallationCostTotal(3, 1), 2 * 100 + 3 * 200},
        {"installation, five years", p.PaybackPerYear_InstallationCostTotal(3, 7), 800},
        {"expenses, purchase", p.PaybackPerYear_ExpensesTotal(3, 1), 21800},
        {"expenses, year 5", p.PaybackPerYear_ExpensesTotal(3, 6), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, kMoney) << c.name;
}

TEST_F(TwoSystemProject, TotalsRunOverTheSystemsInUseOnly) {
    // 160000 = 2 x 20000 + 3 x 40000.
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 160000, kMoney);
    // Dropping the count leaves system 2's analysis in place, but the totals no longer include it.
    project.SetSystemCount(1);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 2 * 20000, kMoney);
    EXPECT_NEAR(project.PaybackPerYear_EquipmentCostTotal(3, 1), 2 * 3000, kMoney);
}

// The project's incentive is counted once, however many systems there are.
TEST_F(TwoSystemProject, IncentiveFollowsItsInterval) {
    struct Case {
        const char* name;
        std::uint16_t interval;
        float value;
        std::array<double, PaybackColumnCount> expected; // Yr 1..7
    };
    // One-time: the purchase and year 1 columns each show 1000, years 2 to 5 show 0, and the total
    // counts it once. Yearly: 0 at purchase, then 100 in each of years 1 to 5, for a total of 500.
    // Interval 2, which is not one-time, behaves as yearly.
    const Case cases[] = {
        {"one-time", RebateOneTime, 1000, {1000, 1000, 0, 0, 0, 0, 1000}},
        {"yearly", RebateYearly, 100, {0, 100, 100, 100, 100, 100, 500}},
        {"unknown interval counts as yearly", 2, 100, {0, 100, 100, 100, 100, 100, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.SetUtility_IncentiveRebateInterval(c.interval);
        project.SetUtility_Rebate(c.value);
        // Curve 1 is the drive, so it never carries the incentive.
        for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
            EXPECT_NEAR(project.PaybackPerYear_UtilityIncentiveTotal(1, yr), 0.0, kSame)
                << "the drive is not compared with itself";
            for (int fc = 2; fc <= FlowControlCount; ++fc)
                EXPECT_NEAR(project.PaybackPerYear_UtilityIncentiveTotal(fc, yr),
                            c.expected[static_cast<std::size_t>(yr - 1)], kSame)
                    << "fc " << fc << ", yr " << yr;
        }
    }
}

TEST_F(TwoSystemProject, RebateTotalAddsTheIncentiveToTheSystemsRebates) {
    // 5 per hp once for each of the two 10 hp fans: 100 at purchase and year 1.
    System(1).SetUtility_MotorPowerRebate(5);
    struct Case {
        const char* name;
        std::uint16_t interval;
        float value;
        std::array<double, PaybackColumnCount> expected;
    };
    // Yearly case: 100 at purchase (the system's rebate only), 100 + 100 in year 1, then 100 a
    // year from the incentive, for a total of 100 + 500 = 600.
    const Case cases[] = {
        {"one-time", RebateOneTime, 1000, {1100, 1100, 0, 0, 0, 0, 1100}},
        {"yearly", RebateYearly, 100, {100, 200, 100, 100, 100, 100, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.SetUtility_IncentiveRebateInterval(c.interval);
        project.SetUtility_Rebate(c.value);
        for (int yr = 1; yr <= PaybackColumnCount; ++yr)
            EXPECT_NEAR(project.PaybackPerYear_UtilityRebateTotal(3, yr),
                        c.expected[static_cast<std::size_t>(yr - 1)], kMoney)
                << "yr " << yr;
    }
}

// A one-time incentive is in hand from the purchase on; a yearly one grows by
// one payment each operating year. Either way, plain or cumulative payback.
TEST_F(TwoSystemProject, PaybackCarriesTheIncentiveReceivedSoFar) {
    struct Case {
        const char* name;
        std::uint16_t interval;
        float value;
        bool cumulative;
        std::array<double, PaybackColumnCount> running;
    };
    // Each column holds the incentive received up to that column; the last equals everything
    // received. L3s does not change the project's share.
    const Case cases[] = {
        {"one-time, cumulative",
         RebateOneTime,
         1000,
         true,
         {1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {"one-time, plain", RebateOneTime, 1000, false, {1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {"yearly, cumulative", RebateYearly, 100, true, {0, 100, 200, 300, 400, 500, 500}},
        {"yearly, plain", RebateYearly, 100, false, {0, 100, 200, 300, 400, 500, 500}},
    };
    using S = TZelEnergySystemAnalysis;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.SetL3s(c.cumulative);
        project.SetUtility_IncentiveRebateInterval(c.interval);
        project.SetUtility_Rebate(c.value);
        for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
            const double expected = c.running[static_cast<std::size_t>(yr - 1)];
            // ProjectPart isolates the project's own addition to both payback totals.
            EXPECT_NEAR(ProjectPart(&P::PaybackPerYear_PaybackTotal,
                                    &S::PaybackPerYear_PaybackTotal, 3, yr),
                        expected, kMoney)
                << "payback, yr " << yr;
            EXPECT_NEAR(ProjectPart(&P::PaybackPerYear_CumulativePaybackTotal,
                                    &S::PaybackPerYear_CumulativePaybackTotal, 3, yr),
                        expected, kMoney)
                << "cumulative payback, yr " << yr;
            // The drive's own payback stays 0 in every column.
            EXPECT_NEAR(project.PaybackPerYear_PaybackTotal(1, yr), 0.0, kSame) << "yr " << yr;
        }
    }
}

// One 10 hp fan that saves 1000 a year with a drive of 3000.
TEST_F(Project, OneTimeIncentiveWorkedCase) {
    // The single system pays 3000 for the drive and saves 1000 a year; the one-time incentive adds
    // 1000.
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    project.SetUtility_Rebate(1000);
    struct Case {
        const char* name;
        bool cumulative;
        std::array<double, PaybackColumnCount> payback;
    };
    // The system alone: -3000 at purchase, -2000 after year 1, then +1000 a year.
    const Case cases[] = {
        {"cumulative", true, {-2000, -1000, 0, 1000, 2000, 3000, 3000}},
        {"plain", false, {-2000, -1000, 2000, 2000, 2000, 2000, 3000}},
    };
    // The cumulative payback does not depend on L3s, so both cases expect this one array.
    const std::array<double, PaybackColumnCount> cumulative = {-2000, -1000, 0,   1000,
                                                               2000,  3000,  3000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.SetL3s(c.cumulative);
        for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
            const auto i = static_cast<std::size_t>(yr - 1);
            EXPECT_NEAR(project.PaybackPerYear_PaybackTotal(3, yr), c.payback[i], kMoney)
                << "yr " << yr;
            EXPECT_NEAR(project.PaybackPerYear_CumulativePaybackTotal(3, yr), cumulative[i], kMoney)
                << "yr " << yr;
        }
        // 2000 to recover at 1000 a year.
        EXPECT_NEAR(project.FlowControl_PaybackTime(3), 2.0, kYears);
    }
}

TEST_F(Project, PaybackTimeFromTheProjectTable) {
    struct Case {
        const char* name;
        float drivePrice;
        float rate;
        std::uint16_t interval;
        float incentive;
        double expected;
    };
    // The payback time comes from column 1 (c1) and column 6 (c6): a negative c1 divided by the
    // mean yearly rise (c6 - c1) / 5. It is 0 once c1 is not below 0, 6 while c6 is still
    // negative, and infinite when nothing is saved, even when an incentive would cover the drive.
    const Case cases[] = {
        // c1 = -3000, c6 = 2000 + 5 x 100 = 2500: 3000 / (5500 / 5).
        {"yearly incentive", 3000, 0.1f, RebateYearly, 100, 3000.0 / 1100.0},
        {"incentive pays the drive", 3000, 0.1f, RebateOneTime, 3000, 0},
        {"incentive exceeds the drive", 3000, 0.1f, RebateOneTime, 5000, 0},
        // c1 = -10000, c6 = -10000 + 5 x 1000 = -5000: not within five years.
        {"not paid back in five years", 10000, 0.1f, RebateOneTime, 0, 6},
        {"nothing saved, even with an incentive", 3000, 0, RebateOneTime, 5000, kInf},
    };
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        System(1).SetDrive_Sell_Price(c.drivePrice);
        System(1).SetUtility_Rate(c.rate);
        project.SetUtility_IncentiveRebateInterval(c.interval);
        project.SetUtility_Rebate(c.incentive);
        // Infinity is compared for equality, because EXPECT_NEAR would take inf - inf, which is
        // NaN, and fail.
        if (c.expected == kInf)
            EXPECT_EQ(project.FlowControl_PaybackTime(3), kInf);
        else
            EXPECT_NEAR(project.FlowControl_PaybackTime(3), c.expected, kYears);
        // Curve 1 is the drive itself, so its payback time is always infinite.
        EXPECT_EQ(project.FlowControl_PaybackTime(1), kInf) << "the drive itself";
    }
}

TEST_F(Project, OutOfRangeQueriesAnswerZeroAndLeaveArraysAlone) {
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    project.SetUtility_Rebate(1000);
    // Curves -1, 0 and 8 give 0 from every total, and payback time 0 rather than infinity.
    for (int fc : {-1, 0, 8}) {
        for (const NamedFcQuery& q : kFcTotals)
            EXPECT_NEAR((project.*q.query)(fc), 0.0, kSame) << q.name << "(" << fc << ")";
        EXPECT_NEAR(project.FlowControl_PaybackTime(fc), 0.0, kSame) << fc;
        for (const NamedYearQuery& q : kYearTotals)
            EXPECT_NEAR((project.*q.query)(fc, 2), 0.0, kSame) << q.name << "(" << fc << ", 2)";
    }
    // Columns 0 and 8 lie outside 1 to PaybackColumnCount, so every year total answers 0.
    for (int yr : {0, 8})
        for (const NamedYearQuery& q : kYearTotals)
            EXPECT_NEAR((project.*q.query)(3, yr), 0.0, kSame) << q.name << "(3, " << yr << ")";

    // The array is filled with 42 so that any write by a refused call would show.
    TPaybackYearArray_Single values;
    values.Fill(42);
    project.PaybackPerYear_PaybackTotal_AsArray(0, values);
    project.PaybackPerYear_PaybackTotal_AsArray(8, values);
    for (float v : values)
        EXPECT_NEAR(v, 42.0, kSame);
    // A valid curve fills indexes 1 to PaybackColumnCount, which is why values[yr] is read from 1.
    project.PaybackPerYear_PaybackTotal_AsArray(3, values);
    const std::array<double, PaybackColumnCount> expected = {-2000, -1000, 0,   1000,
                                                             2000,  3000,  3000};
    for (int yr = 1; yr <= PaybackColumnCount; ++yr)
        EXPECT_NEAR(values[yr], expected[static_cast<std::size_t>(yr - 1)], kMoney) << yr;
}

// ---- the totals follow every change -------------------------------------------------

TEST_F(Project, TotalsFollowASystemsChange) {
    // Changes to a system's rate and unit count reach the totals with no Initialize call: the rate
    // 0.2 doubles the saving to 2000, and four units make it 8000.
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    EXPECT_NEAR(project.FlowControl_SavedCostPerYearTotal(3), 1000, kMoney);
    System(1).SetUtility_Rate(0.2f);
    EXPECT_NEAR(project.FlowControl_SavedCostPerYearTotal(3), 2000, kMoney);
    System(1).SetSystems(4);
    EXPECT_NEAR(project.FlowControl_SavedCostPerYearTotal(3), 8000, kMoney);
}

TEST_F(Project, NewFlowControlMethodBringsItsCurve) {
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 20000, kMoney);

    System(1).SetFlow_Control(1); // outlet damper: 10 / 0.25 = 40 kW
    EXPECT_NEAR(System(1).Settings().Efficiency[FcFirstMethod][1], kOutletDamper, kSame);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 40000, kMoney);

    System(1).SetFlow_Control(0); // back to the inlet vane
    EXPECT_NEAR(System(1).Settings().Efficiency[FcFirstMethod][1], kInletVane, kSame);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 20000, kMoney);
}

TEST_F(Project, NewApplicationBringsItsCurves) {
    // Row 2 belongs to the pump application. A drive value of 50 doubles the drive's power, and
    // 0.2 makes the method draw five times the cube-law power.
    for (int p = 1; p <= FlowPointCount; ++p) {
        project.SetEfficiency(2, FcVfd, p, 50);
        project.SetEfficiency(2, FcFirstMethod, p, 0.2);
    }
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(1), 10000, kMoney);

    System(1).SetApplication_Type(ApplicationPump);
    // A drive at 50 % doubles the drive's 10 kW; the valve draws 10 / 0.2 = 50 kW.
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(1), 20000, kMoney);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 50000, kMoney);
}

// Storing a record changes its application and its method one after the
// other, and the store's calculation initialises the system as well: inside a
// batch those changes mark the system, and it is initialised once, when the
// batch closes or by the caller's own Initialize, whichever comes first. The
// results are those of systems initialised afresh.
TEST_F(Project, ABatchInitialisesEachChangedSystemOnce) {
    for (int p = 1; p <= FlowPointCount; ++p) {
        project.SetEfficiency(2, FcVfd, p, 50);
        project.SetEfficiency(2, FcFirstMethod, p, 0.2);
    }
    struct Case {
        const char* name;
        std::function<void()> change; // inside the batch
        int initialisedInside;
        int initialisedAtClose;
    };
    // Each case counts Initialize calls inside the batch and at its close. A hp change marks
    // nothing. The caller's own Initialize clears the mark, so the close adds none, and the totals
    // it read before then still used the old curves. An inner batch leaves the initialisation to
    // the outer close. A system that leaves the use is not initialised. Ten point writes to a
    // shared curve give one initialisation per system, 3 in all.
    const Case cases[] = {
        {"a new application and method",
         [this] {
             System(1).SetApplication_Type(ApplicationPump);
             System(1).SetFlow_Control(0);
         },
         0, 1},
        {"a change that needs no other curves", [this] { System(1).SetMtr_Hp(20); }, 0, 0},
        {"the caller's Initialize after totals were read with the old curves",
         [this] {
             System(2).SetApplication_Type(ApplicationPump);
             EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 60000, kMoney);
             bool ok = false;
             project.Initialize(ok, {.Mode = 0, .SystemIndex = 2});
             EXPECT_TRUE(ok);
         },
         1, 0},
        {"a batch inside the batch",
         [this] {
             TZelEnergyProjectAnalysis::InitializeBatch inner(project);
             System(3).SetFlow_Control(1);
         },
         0, 1},
        {"a system that leaves the use",
         [this] {
             System(3).SetApplication_Type(ApplicationPump);
             project.SetSystemCount(2);
         },
         0, 0},
        {"a curve shared by every system, point by point",
         [this] {
             for (int p = 1; p <= FlowPointCount; ++p)
                 project.SetEfficiency(1, FcFirstMethod, p, kOutletDamper);
         },
         0, 3},
    };
    // Every case resets all three systems and calls Use(3), so no case depends on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= 3; ++i)
            SetUpSystem(i, 10, 1, 3000);
        Use(3);
        // Three fans with inlet vanes, each drawing 20 kW all its 1000 hours.
        ASSERT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 60000, kMoney);
        std::int64_t before = project.InitializeCount();
        {
            // The batch's scope ends at the closing brace; that is where the deferred
            // initialisations run.
            TZelEnergyProjectAnalysis::InitializeBatch batch(project);
            c.change();
            EXPECT_EQ(project.InitializeCount() - before, c.initialisedInside);
            before = project.InitializeCount();
        }
        EXPECT_EQ(project.InitializeCount() - before, c.initialisedAtClose);

        // The total after the batch must equal, exactly, the total after a fresh InitializeAll.
        const double total = project.FlowControl_OperatingPowerPerYearTotal(3);
        bool ok = false;
        project.InitializeAll(ok);
        ASSERT_TRUE(ok);
        EXPECT_NEAR(total, project.FlowControl_OperatingPowerPerYearTotal(3), kSame);
    }
}

TEST_F(Project, TotalsFollowTheProjectsCurvesAndSettings) {
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 20000, kMoney);
    // All the hours are at point 1, so changing point 1 alone moves the vane's draw to 10 / 0.25 =
    // 40 kW.
    project.SetEfficiency(1, FcFirstMethod, 1, kOutletDamper);
    EXPECT_NEAR(project.FlowControl_OperatingPowerPerYearTotal(3), 40000, kMoney);

    // 40000 kWh x 2 = 80000; with factor 3 it becomes 120000.
    project.SetCarbon_Foot_Print_Selection(3);
    project.SetCfp_Lbs(2);
    EXPECT_NEAR(project.FlowControl_Co2WeightPerYearTotal(3), 80000, kMoney);
    project.SetCfp_Lbs(3);
    EXPECT_NEAR(project.FlowControl_Co2WeightPerYearTotal(3), 120000, kMoney);
    project.SetCarbon_Foot_Print_Selection(1); // natural gas, factor still 0
    EXPECT_NEAR(project.FlowControl_Co2WeightPerYearTotal(3), 0.0, kMoney);
}

TEST_F(Project, TotalsFollowTheIncentive) {
    SetUpSystem(1, 10, 1, 3000);
    Use(1);
    // Cumulative year 3: -3000 + 3 x 1000.
    EXPECT_NEAR(project.PaybackPerYear_PaybackTotal(3, 4), 0.0, kMoney);
    // Column 4 is year 3, where the system alone breaks even, so the totals show the incentive
    // itself: one-time 100; yearly, 100 in each of years 1 to 3, giving 300.
    project.SetUtility_Rebate(100);
    EXPECT_NEAR(project.PaybackPerYear_PaybackTotal(3, 4), 100, kMoney);
    project.SetUtility_IncentiveRebateInterval(RebateYearly);
    EXPECT_NEAR(project.PaybackPerYear_PaybackTotal(3, 4), 300, kMoney);
}

// ---- the start-up objects ------------------------------------------------------------

TEST(EngineStartUp, ProjectStartsWithTheProgramsSettings) {
    // A new EngineState must hold these start values before any setup code writes the project.
    EngineState state;
    const P& p = state.ProjectAnalysis;
    EXPECT_EQ(p.Carbon_Foot_Print_Selection(), 0);
    EXPECT_NEAR(p.Cfp_Lbs(), 1.0, kSame);
    EXPECT_NEAR(p.Cfp_Lbs1(), 0.0, kSame);
    EXPECT_NEAR(p.Cfp_Lbs2(), 0.0, kSame);
    EXPECT_NEAR(p.Cfp_Lbs3(), 0.0, kSame);
    EXPECT_EQ(p.CompatibilityMode(), bcmZelwood);
    EXPECT_NEAR(p.Kva_Conversion(), 0.98, kSame);
    EXPECT_TRUE(p.L3s());
    EXPECT_FALSE(p.Power_Kw_Selected());
    EXPECT_NEAR(p.Utility_Rebate(), 0.0, kSame);
    EXPECT_EQ(p.Utility_IncentiveRebateInterval(), RebateOneTime);
    EXPECT_EQ(p.SystemCount(), 0);

    // Only the across-the-line curve is known before the setup writes the others.
    for (int a = 1; a <= ApplicationIndexCount; ++a)
        for (int fc = 1; fc <= FlowControlCount; ++fc)
            for (int pt = 1; pt <= FlowPointCount; ++pt)
                EXPECT_NEAR(p.Efficiency(a, fc, pt), fc == FcNone ? 1.0 : 0.0, kSame)
                    << a << ", " << fc << ", " << pt;
}

TEST(EngineStartUp, EverySystemIsANewFan) {
    EngineState state;
    // The same ten time shares as the duty-cycle defaults, point 1 first.
    const std::array<std::uint16_t, FlowPointCount> times = {1, 2, 9, 17, 24, 17, 13, 11, 6, 0};
    for (int i = 1; i <= MaxSystemCount; ++i) {
        const TZelEnergySystemAnalysis* s = state.ProjectAnalysis.SystemAnalysis(i);
        ASSERT_NE(s, nullptr) << i;
        SCOPED_TRACE("system " + std::to_string(i));
        EXPECT_EQ(s->Systems(), 1);
        EXPECT_EQ(s->Application_Type(), ApplicationFan);
        EXPECT_EQ(s->Flow_Control(), 0);
        EXPECT_FALSE(s->Flow_IsAcrossTheLine());
        EXPECT_EQ(s->Utility_MotorPowerRebateInterval(), RebateOneTime);
        for (int p = 1; p <= FlowPointCount; ++p) {
            // Flow runs from 100 at point 1 down to 10 at point 10.
            EXPECT_EQ(s->Flow_Percent(p), 110 - 10 * p) << "point " << p;
            EXPECT_EQ(s->Flow_Time(p), times[static_cast<std::size_t>(p - 1)]) << "point " << p;
        }
    }
}

// Settings reach the system through InitializeAll, but no inlet vane curve has been written yet,
// so its slot holds 0.
TEST(EngineStartUp, StartValuesReachTheSystemsInUse) {
    EngineState state;
    P& project = state.ProjectAnalysis;
    project.SetSystemCount(1);
    bool ok = false;
    project.InitializeAll(ok);
    ASSERT_TRUE(ok);
    TZelEnergySystemAnalysis& system = *project.SystemAnalysis(1);
    EXPECT_NEAR(system.Settings().Kva_Conversion, 0.98, kSame);
    EXPECT_TRUE(system.Settings().L3s);
    EXPECT_NEAR(system.Settings().Cfp_Lbs, 1.0, kSame);
    EXPECT_NEAR(system.Settings().Efficiency[FcFirstMethod][5], 0.0, kSame)
        << "the inlet vane curve is not written yet";

    // Changing to across-the-line fills the FcFirstMethod slot at once with 1.0, the one curve the
    // start-up table holds.
    system.SetFlow_Control(FlowControlAcrossTheLine);
    EXPECT_NEAR(system.Settings().Efficiency[FcFirstMethod][5], 1.0, kSame);
}

} // namespace
