// The result texts of a calculation run, item by item, on small projects
// whose numbers are worked out by hand beside each table.
#include "app/system_texts.h"
#include "tests/app/result_fixture.h"
#include "tests/engine/separator_guard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using ResultTextsTest = ResultFixture;

// Run(1) shows system 1, the only system, so every Project item equals its Total item, and each
// Total is the per-system value times the two systems. Worked numbers: 65,323.32 kWh x 0.705 =
// 46,053 lbs, / 2000 = 23.03 tons; the drive's 37,880.79 kWh gives 13.35 tons, the saving 9.67.
// Costs: 3,000 + 500 = 3,500 per system, 7,000 for both; year 1 nets 5,488.51 - 7,000 = -1,511.49.
TEST_F(ResultTextsTest, EveryResultOfAFanReadsAsWorkedOutByHand) {
    AddFan();
    ASSERT_TRUE(Run(1));
    // Present method: 10 hp = 7.457 kW at both points, 4380 h each: 65,323.32 kWh
    // per system. Drive (97 %): 7.6876 kW at full flow and 0.125 x that at half
    // flow: 37,880.79 kWh. Saved 27,442.53 kWh, at 0.1 per kWh 2,744.25 a year.
    // Coal at 0.705 lbs per kWh is above a short ton, so CO2 is in tons.
    // Payback (two systems, 7,000 invested): -7,000, then -1,511.49 and
    // 5,488.51 more each year; 7,000 / (27,442.53 / 5) = 1.275 years.
    ExpectTexts({
        {ResultItem::CatalogNumber, "VX-040"},
        {ResultItem::Co2Sentence,
         "Carbon Dioxide (CO2) savings estimation based on electricity produced "
         "from Coal at 0.705 lbs of CO2 per kWh"},
        {ResultItem::InstallationCost, "$ 500"},
        {ResultItem::DriveMotorEfficiency, "0 %"},
        {ResultItem::DrivePrice, "$ 3,000"},
        {ResultItem::MinimumHead, "10 ft wg"},
        {ResultItem::PresentCo2, "23.03 Ton(s)"},
        {ResultItem::DriveCo2, "13.35 Ton(s)"},
        {ResultItem::PresentCo2Total, "46.05 Ton(s)"},
        {ResultItem::ProjectPresentCo2, "46.05 Ton(s)"},
        {ResultItem::DriveCo2Total, "26.71 Ton(s)"},
        {ResultItem::ProjectDriveCo2, "26.71 Ton(s)"},
        {ResultItem::PresentEnergy, "65,323 kWh"},
        {ResultItem::DriveEnergy, "37,881 kWh"},
        {ResultItem::PresentEnergyTotal, "130,647 kWh"},
        {ResultItem::ProjectPresentEnergy, "130,647 kWh"},
        {ResultItem::DriveEnergyTotal, "75,762 kWh"},
        {ResultItem::ProjectDriveEnergy, "75,762 kWh"},
        {ResultItem::PaybackYears, "1.275 Years"},
        {ResultItem::ProjectPaybackYears, "1.275 Years"},
        {ResultItem::SavedCo2, "9.67 Ton(s)"},
        {ResultItem::SavedCo2Total, "19.35 Ton(s)"},
        {ResultItem::ProjectSavedCo2, "19.35 Ton(s)"},
        {ResultItem::SavedCost, "$ 2,744"},
        {ResultItem::SavedCostTotal, "$ 5,489"},
        {ResultItem::ProjectSavedCost, "$ 5,489"},
        {ResultItem::SavedEnergyCost, "$ 2,744"},
        {ResultItem::SavedEnergyCostTotal, "$ 5,489"},
        {ResultItem::SavedEnergy, "27,443 kWh"},
        {ResultItem::SavedEnergyTotal, "54,885 kWh"},
        {ResultItem::ProjectSavedEnergy, "54,885 kWh"},
        {ResultItem::SavedDemandCharge, "$ 0"},
        {ResultItem::SavedDemandChargeTotal, "$ 0"},
        {ResultItem::FlowControlCaption, "Flow Control:"},
        {ResultItem::FlowControl, "None (Across-the-Line)"},
        {ResultItem::MotorEfficiency, "100 %"},
        {ResultItem::EfficiencyLostPerRewind, "0 %"},
        {ResultItem::Fla, "14.2 A"},
        {ResultItem::TimesRewound, "0"},
        {ResultItem::MotorPower, "10 HP"},
        {ResultItem::MotorPrice, "$ 0"},
        {ResultItem::Rpm, "1,750"},
        {ResultItem::Voltage, "480 V"},
        {ResultItem::Systems, "2"},
        {ResultItem::OperatingHours, "8,760 Hours"},
        {ResultItem::OperatingHoursTotal, "17,520 Hours"},
        {ResultItem::DaysPerWeek, "7 Days"},
        {ResultItem::HoursCaption, "Hours per Day:"},
        {ResultItem::Hours, "24 Hours"},
        {ResultItem::WeeksPerYear, "52 Weeks"},
        {ResultItem::PaybackMode, "Cumulative (Zero-crossing indicates break-even point)"},
        {ResultItem::EquipmentCostFiveYears, "$ 6,000"},
        {ResultItem::ProjectEquipmentCost, "$ 6,000"},
        {ResultItem::EquipmentCostYear1, "$ 6,000"},
        {ResultItem::ExpensesFirstYear, "$ 3,500"},
        {ResultItem::ExpensesFiveYears, "$ 7,000"},
        {ResultItem::ExpensesYear1, "$ 7,000"},
        {ResultItem::ProjectExpenses, "$ 7,000"},
        {ResultItem::InstallationCostFiveYears, "$ 1,000"},
        {ResultItem::ProjectInstallationCost, "$ 1,000"},
        {ResultItem::InstallationCostYear1, "$ 1,000"},
        {ResultItem::NetCashFlowFiveYears, "$ 20,443"},
        {ResultItem::NetCashFlowYear1, "$ -1,511"},
        {ResultItem::NetCashFlowYear2, "$ 3,977"},
        {ResultItem::NetCashFlowYear3, "$ 9,466"},
        {ResultItem::NetCashFlowYear4, "$ 14,954"},
        {ResultItem::NetCashFlowYear5, "$ 20,443"},
        {ResultItem::SavedEnergyCostFiveYears, "$ 27,443"},
        {ResultItem::SavedEnergyCostYear1, "$ 5,489"},
        {ResultItem::ProjectSavedEnergyCost, "$ 5,489"},
        {ResultItem::SavedEnergyCostYear2, "$ 5,489"},
        {ResultItem::SavedEnergyCostYear5, "$ 5,489"},
        {ResultItem::SavedDemandChargeFiveYears, "$ 0"},
        {ResultItem::ProjectSavedDemandChargeFiveYears, "$ 0"},
        {ResultItem::SavedDemandChargeYear1, "$ 0"},
        {ResultItem::ProjectSavedDemandCharge, "$ 0"},
        {ResultItem::SavedDemandChargeYear5, "$ 0"},
        {ResultItem::UtilityRebateFiveYears, "$ 0"},
        {ResultItem::ProjectUtilityRebate, "$ 0"},
        {ResultItem::UtilityRebateYear1, "$ 0"},
        {ResultItem::UtilityRebateYear5, "$ 0"},
        {ResultItem::Title, "Supply fan AHU-1"},
        {ResultItem::Type, "Fan System"},
        {ResultItem::AlternateRate, "$ 0.100"},
        {ResultItem::DemandCharge, "$ 0.00"},
        {ResultItem::DemandRebate, "$ 0.00"},
        {ResultItem::ProjectIncentive, "$ 0 One-time"},
        {ResultItem::MotorPowerRebate, "$ 0 per HP; One-time"},
        {ResultItem::Rate, "$ 0.100"},
        {ResultItem::WeightUnits, "Weight Units: English"},
    });
    // A payback that is reached reads in blue, and the Never case below reads in red; items
    // without a colour rule stay in the window text colour.
    EXPECT_EQ(results.color(ResultItem::PaybackYears), ResultColor::Blue);
    EXPECT_EQ(results.color(ResultItem::ProjectPaybackYears), ResultColor::Blue);
    EXPECT_EQ(results.color(ResultItem::PresentEnergy), ResultColor::WindowText);
    // systemIndex records which system the run showed.
    EXPECT_EQ(results.systemIndex(), 1);
    // The fan sets no yearly rebate interval, so the yearly rebate row stays hidden; the pump
    // test, which uses RebateYearly, shows it.
    EXPECT_FALSE(results.yearlyRebateRowVisible());
    // The fan gives hours per day, days and weeks, so the daily hours are shown; the pump chooses
    // hours per year and hides them.
    EXPECT_TRUE(results.dailyHoursVisible());
}

// The pump's savings by point: -0.485 kW at 100 % flow (the drive draws more there), 5.754 kW at
// 80 % and 8.662 kW at 60 %. Over 6,000 h the full-flow point costs 1,200 h x -0.485 x 0.15 =
// -87.3, and the others save (3,000 x 5.754 + 1,800 x 8.662) x 0.08 = 2,628.3, which gives 2,541.
TEST_F(ResultTextsTest, PumpWithAnAlternateRatePointAndADemandCharge) {
    AddPump();
    // A project-level incentive on top of the system's own per-hp rebate; it counts only in the
    // Project items.
    project.SetUtility_Rebate(500);
    project.SetUtility_IncentiveRebateInterval(RebateOneTime);
    // Checks: 2,540.84 + 863.02 = 3,403.86 saved a year. With the 200 rebate, year 1 nets 3,603.86
    // - 5,000 = -1,396, and year 5 nets -5,000 + 5 x 3,603.86 = 13,019. The payback is 5,000 /
    // 3,603.86 = 1.387 years, and the project's is (5,000 - 500) / 3,603.86 = 1.249.
    ASSERT_TRUE(Run(1));
    // Worked out in the comment of each row: the valve draws 15.699, 14.040 and
    // 12.158 kW at 100, 80 and 60 % flow, the drive 16.184, 8.286 and 3.496 kW.
    // The full-flow point is billed at 0.15, the others at 0.08: 2,540.84 saved.
    // The smallest positive saving, 5.753 kW at 80 %, saves 12 x 12.5 x 5.753
    // = 863.02 of demand charge. A yearly rebate of 10 per hp is 200 a year.
    ExpectTexts({
        {ResultItem::FlowControl, "Throttling Valve"},
        {ResultItem::Type, "Pump System"},
        {ResultItem::PresentEnergy, "82,844 kWh"},
        {ResultItem::DriveEnergy, "50,573 kWh"},
        {ResultItem::SavedEnergy, "32,270 kWh"},
        {ResultItem::SavedEnergyCost, "$ 2,541"},
        {ResultItem::SavedDemandCharge, "$ 863"},
        {ResultItem::SavedCost, "$ 3,404"},
        {ResultItem::ExpensesFirstYear, "$ 5,000"},
        {ResultItem::NetCashFlowYear1, "$ -1,396"},
        {ResultItem::NetCashFlowYear5, "$ 13,019"},
        {ResultItem::UtilityRebateYear1, "$ 200"},
        {ResultItem::UtilityRebateYear2, "$ 200"},
        {ResultItem::UtilityRebateFiveYears, "$ 1,000"},
        // The project adds its one-time incentive of 500 to the rebates and to
        // every year of its payback.
        {ResultItem::ProjectUtilityRebate, "$ 1,500"},
        {ResultItem::PaybackYears, "1.387 Years"},
        {ResultItem::ProjectPaybackYears, "1.249 Years"},
        {ResultItem::HoursCaption, "Hours per Year:"},
        {ResultItem::Hours, "6,000 Hours"},
        {ResultItem::OperatingHours, "6,000 Hours"},
        {ResultItem::Rate, "$ 0.080"},
        {ResultItem::AlternateRate, "$ 0.150"},
        {ResultItem::DemandCharge, "$ 12.50"},
        {ResultItem::ProjectIncentive, "$ 500 One-time"},
        {ResultItem::MotorPowerRebate, "$ 10 per HP; Yearly"},
        {ResultItem::CatalogNumber, "N/A"},
        {ResultItem::PresentCo2, "29.20 Ton(s)"},
    });
    // The shown system's stored results, read point by point through dutyCycleRowTexts.
    const SystemResults& shown = results.resultSet()->System;
    // Point 1 was marked with SetPeak_Select, so it reads as the alternate-rate point; the
    // unmarked points read Normal.
    const DutyCycleRowTexts peak = dutyCycleRowTexts(shown, 1);
    EXPECT_EQ(peak.RateType, "Off-Peak/Alternate");
    EXPECT_EQ(peak.FlowPercent, "100");
    EXPECT_EQ(peak.FlowTime, "20");
    EXPECT_EQ(dutyCycleRowTexts(shown, 2).RateType, "Normal");
    EXPECT_EQ(dutyCycleRowTexts(shown, 2).FlowPercentLabel, "Summer");
    EXPECT_EQ(dutyCycleRowTexts(shown, 3).FlowTime, "30");
    // A point past the duty cycle gives an empty text, not "N/A".
    EXPECT_EQ(dutyCycleRowTexts(shown, 11).FlowPercent, ""); // no such point
    // SetUtility_MotorPowerRebateInterval(RebateYearly) in AddPump makes the yearly rebate row
    // visible.
    EXPECT_TRUE(results.yearlyRebateRowVisible());
    // SetHoursSelect(1) makes the pump give hours per year, so the daily-hours rows are hidden and
    // the caption becomes "Hours per Year:".
    EXPECT_FALSE(results.dailyHoursVisible());
}

// Metric units, a different currency and motor power in kW all change only the units, prefixes and
// the CO2 factor of the texts.
TEST_F(ResultTextsTest, MetricKilowattProjectSpeaksInItsOwnUnitsAndCurrency) {
    // Each state change is followed by its Update call, and both happen before AddFan and Run.
    app.Document.state().MetricUnits = true;
    app.Preferences.setup().UpdateUnits();
    // CurrencyMode 0 gives the currency prefix expected below in place of "$".
    app.Document.state().CurrencyMode = 0;
    app.Preferences.setup().UpdateCurrency();
    // With kW selected, the motor power reads from Mtr_Kw, and the per-motor-power rebate is
    // quoted per kW.
    project.SetPower_Kw_Selected(true);
    // In metric units this factor is taken as kg per kWh: 657 kWh x 0.32 = 210.24 kg, and 420.48
    // kg for the fan's two systems.
    project.SetCfp_Lbs1(0.32);
    TZelEnergySystemAnalysis& s = AddFan();
    s.SetMtr_Kw(7.5f);
    s.SetUtility_MotorPowerRebate(5);
    s.SetUtility_MotorPowerRebateInterval(RebateYearly);
    // Only 1 % of the 8,760 hours runs, so the energy stays small enough for kWh and kg.
    SetDutyCycle(s, {{100, 1}});
    ASSERT_TRUE(Run(1));
    // 7.5 kW across the line for 87.6 h: 657 kWh, 210.24 kg of CO2 (below a
    // metric ton of 1000 kg); the drive draws 7.5 / 0.97 kW.
    ExpectTexts({
        {ResultItem::MotorPower, "7.5 kW"},
        {ResultItem::MotorPowerRebate, "\xE2\x82\xAC 5 per kW; Yearly"},
        {ResultItem::MinimumHead, "10 kPa"},
        {ResultItem::WeightUnits, "Weight Units: Metric"},
        {ResultItem::Co2Sentence,
         "Carbon Dioxide (CO2) savings estimation based on electricity produced "
         "from Coal at 0.320 kg of CO2 per kWh"},
        {ResultItem::PresentEnergy, "657 kWh"},
        {ResultItem::PresentCo2, "210.24 kg"},
        {ResultItem::PresentCo2Total, "420.48 kg"},
        {ResultItem::DrivePrice, "\xE2\x82\xAC 3,000"},
        {ResultItem::Rate, "\xE2\x82\xAC 0.100"},
    });
}

// With no saving, the payback is infinite, and both payback items read "Never" in red.
TEST_F(ResultTextsTest, DriveThatSavesNothingNeverPaysBackInRed) {
    TZelEnergySystemAnalysis& s = AddFan();
    // Only full flow: the drive's own losses make it draw more than the line.
    SetDutyCycle(s, {{100, 100}});
    ASSERT_TRUE(Run(1));
    ExpectTexts({{ResultItem::PaybackYears, "Never"}, {ResultItem::ProjectPaybackYears, "Never"}});
    EXPECT_EQ(results.color(ResultItem::PaybackYears), ResultColor::Red);
    EXPECT_EQ(results.color(ResultItem::ProjectPaybackYears), ResultColor::Red);
    // The saved energy is negative: the drive's consumption at full flow exceeds the line's.
    EXPECT_EQ(results.text(ResultItem::SavedEnergy).front(), '-');
    // Clearing leaves the colours alone.
    results.clear();
    // After clear, every text returns to "N/A", the same text it has before any run.
    EXPECT_EQ(results.text(ResultItem::PaybackYears), "N/A");
    EXPECT_EQ(results.color(ResultItem::PaybackYears), ResultColor::Red);
}

// AutoPowerUnits lets each energy group change units on its own size, so one system's items and
// the project's items can use different units.
TEST_F(ResultTextsTest, LargeSystemSwitchesToMegawattHoursAndTonsAsWholeGroups) {
    app.Document.state().AutoPowerUnits = true;
    TZelEnergySystemAnalysis& small = AddFan();
    // A second, large system makes the project total switch on its own.
    TZelEnergySystemAnalysis& large = AddFan();
    large.SetApplication_Description("Cooling tower fan");
    // 200 hp is 20 times the 10 hp fan, so every energy of this system is 20 times the fan's.
    large.SetMtr_Hp(200);
    // 0.2 hp and a single system, with 1 % of the time at each of two points.
    small.SetMtr_Hp(0.2f);
    small.SetSystems(1);
    SetDutyCycle(small, {{100, 1}, {50, 1}});
    // Run(2) shows the large system. Its total of 1,306,466 x 2 = 2,612,932 kWh is above 1,000, so
    // it reads 2,613 MWh, and 1,306,466 x 0.705 / 2000 = 460.53 tons.
    ASSERT_TRUE(Run(2));
    // The large system: 20 x the fan above, 1,306,466 kWh present, the drive
    // 757,616, saved 548,851; all six energy fields follow the present method.
    ExpectTexts({
        {ResultItem::PresentEnergy, "1,306 MWh"},
        {ResultItem::DriveEnergy, "758 MWh"},
        {ResultItem::SavedEnergy, "549 MWh"},
        {ResultItem::PresentEnergyTotal, "2,613 MWh"},
        {ResultItem::PresentCo2, "460.53 Ton(s)"},
    });
    // Running system 1 still fills the project items from both systems: 2,612,932 + 26.13 =
    // 2,612,959 kWh, and x 0.705 / 2000 = 921.07 tons.
    ASSERT_TRUE(Run(1));
    // The small one: 0.2 hp = 0.149 kW for 87.6 h at each point = 26.13 kWh
    // present and 18.42 lbs of CO2; its own groups stay small while the
    // project's stay large.
    ExpectTexts({
        {ResultItem::PresentEnergy, "26 kWh"},
        {ResultItem::SavedEnergy, "11 kWh"},
        {ResultItem::PresentCo2, "18.42 lbs"},
        {ResultItem::ProjectPresentEnergy, "2,613 MWh"},
        {ResultItem::ProjectPresentCo2, "921.07 Ton(s)"},
    });
    // Without automatic units the energy stays in kWh however large.
    app.Document.state().AutoPowerUnits = false;
    // The same system and project totals, now in kWh with grouping.
    ASSERT_TRUE(Run(2));
    ExpectTexts({{ResultItem::PresentEnergy, "1,306,466 kWh"},
                 {ResultItem::ProjectPresentEnergy, "2,612,959 kWh"}});
}

// EnergyDisplayUnit and WeightDisplayUnit switch to the larger unit only when the value is
// strictly above the threshold.
TEST_F(ResultTextsTest, UnitThresholdsAreStrictlyAboveAThousandAndATon) {
    struct Case {
        bool Auto;
        double Kwh;
        const char* Suffix;
        double Divisor;
    };
    for (const Case& c : {Case{true, 1000, " kWh", 1}, Case{true, 1000.01, " MWh", 1000},
                          Case{false, 1e9, " kWh", 1}, Case{true, -5000, " kWh", 1}}) {
        // 1000 kWh stays in kWh, and 1000.01 becomes MWh. Without Auto even 1e9 stays in kWh, and
        // -5000 stays in kWh, so the comparison uses the signed value.
        const ResultUnit unit = EnergyDisplayUnit(c.Auto, c.Kwh);
        EXPECT_EQ(unit.Suffix, c.Suffix) << c.Kwh;
        EXPECT_DOUBLE_EQ(unit.Divisor, c.Divisor);
    }
    struct WeightCase {
        bool Metric;
        double Weight;
        const char* Suffix;
        double Divisor;
    };
    for (const WeightCase& c :
         {WeightCase{false, 2000, " lbs", 1}, WeightCase{false, 2500, " Ton(s)", 2000},
          WeightCase{true, 1000, " kg", 1}, WeightCase{true, 1000.5, " Ton(s)", 1000}}) {
        // The English threshold is 2,000 lbs to the ton and the metric one is 1,000 kg; at or
        // below it, the unit named by the second argument is kept.
        const ResultUnit unit = WeightDisplayUnit(c.Metric, c.Metric ? "kg" : "lbs", c.Weight);
        EXPECT_EQ(unit.Suffix, c.Suffix) << c.Weight;
        EXPECT_DOUBLE_EQ(unit.Divisor, c.Divisor);
    }
    // 2,000 lbs keeps its two decimals; 2,500 lbs is 1.25 tons.
    EXPECT_EQ(WeightText(2000, {" lbs", 1}), "2,000.00 lbs");
    // 2,500 / 2,000 = 1.25, shown with two decimals like the 2,000.00 lbs above.
    EXPECT_EQ(WeightText(2500, {" Ton(s)", 2000}), "1.25 Ton(s)");
}

// Each formatter is checked on its rounding, prefix and suffix rules, and the payback formatter on
// its special texts.
TEST_F(ResultTextsTest, FormattersFollowTheirRules) {
    // The expected texts below show three decimals for the rate parameter and two for the demand
    // charge.
    const int rate = app.Document.registry().PrmDecimals(Prm(TParameter::Rate));
    const int demand = app.Document.registry().PrmDecimals(Prm(TParameter::DemandCharge));
    // An infinite payback is the "Never" case.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"fraction", GeneralValueText("", "HP", 7.5), "7.5 HP"},
        {"whole", GeneralValueText("", "HP", 20), "20 HP"},
        {"one decimal", GeneralValueText("", "%", 95.44), "95.4 %"},
        {"prefix", GeneralValueText("$", "", 2500), "$ 2,500"},
        {"cost", MoneyText("$ ", 0.25), "$ 0"},
        {"negative cost", MoneyText("$ ", -1234.6), "$ -1,235"},
        // A rate keeps its parameter's decimals, whatever its size.
        {"rate below 1", RateText("$ ", rate, 0.08), "$ 0.080"},
        {"rate above 1", RateText("$ ", rate, 1.75), "$ 1.750"},
        {"rate of 3 decimals", RateText("$ ", rate, 0.0926), "$ 0.093"},
        {"demand charge", RateText("$ ", demand, 11.5), "$ 11.50"},
        {"energy", EnergyText(1500, {" MWh", 1000}), "2 MWh"},
        {"never", PaybackTimeText(inf), "Never"},
        {"beyond five years", PaybackTimeText(6), "> 5 Years"},
        {"at once", PaybackTimeText(0), "Immediately"},
        {"years", PaybackTimeText(2.5), "2.500 Years"},
        {"just below six", PaybackTimeText(5.9999), "6.000 Years"},
    };
    // MoneyText rounds to whole units (0.25 gives 0, -1,234.6 gives -1,235), and EnergyText rounds
    // 1,500 / 1,000 = 1.5 to "2 MWh". The five-year limit is tested on the unrounded value: 5.9999
    // reads "6.000 Years", while 6 reads "> 5 Years".
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

// The guard sets "," as the decimal separator and "." as the grouping separator, so 1234.5 reads
// 1.234,5 and 0.125 reads 0,125.
TEST_F(ResultTextsTest, NumbersUseTheUsersSeparators) {
    SeparatorGuard german(",", ".");
    EXPECT_EQ(GeneralValueText("", "kW", 1234.5), "1.234,5 kW");
    EXPECT_EQ(RateText("\xE2\x82\xAC ", app.Document.registry().PrmDecimals(Prm(TParameter::Rate)),
                       0.125),
              "\xE2\x82\xAC 0,125");
}

// Rebate-per code 1 reads "per system". With codes the texts do not know, the per, interval and
// incentive parts come out empty, but the amounts stay.
TEST_F(ResultTextsTest, RebateTextsWithUnknownCodesLeaveTheirPartOut) {
    TZelEnergySystemAnalysis& s = AddFan();
    s.SetUtility_MotorPowerRebatePer(1);
    project.SetUtility_Rebate(1500);
    project.SetUtility_IncentiveRebateInterval(RebateYearly);
    ASSERT_TRUE(Run(1));
    // The fan never sets a rebate interval and reads One-time, while the project incentive reads
    // Yearly from RebateYearly.
    ExpectTexts({{ResultItem::ProjectIncentive, "$ 1,500 Yearly"},
                 {ResultItem::MotorPowerRebate, "$ 0 per system; One-time"}});
    s.SetUtility_MotorPowerRebatePer(7);
    s.SetUtility_MotorPowerRebateInterval(3);
    project.SetUtility_IncentiveRebateInterval(2);
    ASSERT_TRUE(Run(1));
    ExpectTexts(
        {{ResultItem::ProjectIncentive, "$ 1,500"}, {ResultItem::MotorPowerRebate, "$ 0 per ; "}});
}

// The sentence names the source chosen by Carbon_Foot_Print_Selection. Selection 3 uses the user's
// title and falls back to "User Defined" when that title is empty, and 7 reads Coal.
TEST_F(ResultTextsTest, CarbonSentenceNamesTheChosenSource) {
    AddFan();
    struct Case {
        int Selection;
        const char* Title;
        const char* Source;
    };
    for (const Case& c :
         {Case{1, "", "Natural Gas"}, Case{2, "", "Oil"}, Case{3, "Landfill gas", "Landfill gas"},
          Case{3, "", "User Defined"}, Case{7, "", "Coal"}}) {
        project.SetCarbon_Foot_Print_Selection(c.Selection);
        // The title is set in every case, but only the selection 3 cases show it.
        app.Document.state().CarbonFootprintTitle = c.Title;
        ASSERT_TRUE(Run(1));
        EXPECT_NE(results.text(ResultItem::Co2Sentence)
                      .find(std::string("produced from ") + c.Source + " at "),
                  std::string::npos)
            << results.text(ResultItem::Co2Sentence);
    }
}

// The method name comes from the chooser of the system's application type, so one Flow_Control
// code names different methods under different types.
TEST_F(ResultTextsTest, FlowControlNamesFollowTheChoosersAndTheCustomTitles) {
    TZelEnergySystemAnalysis& s = AddFan();
    // Turned off so that the name comes from Flow_Control and not from "None (Across-the-Line)".
    s.SetFlow_IsAcrossTheLine(false);
    // The custom title replaces the name of method 3 under type 1, while method 2 under type 0
    // keeps "Custom 1".
    app.Preferences.setup().Controls.CustomTitle2 = "Eddy clutch";
    struct Case {
        int Type;
        int FlowControl;
        const char* Name;
        const char* Caption;
    };
    for (const Case& c :
         {Case{0, 0, "Inlet Vane", "Flow Control:"}, Case{0, 1, "Outlet Damper", "Flow Control:"},
          Case{0, 2, "Custom 1", "Flow Control:"}, Case{1, 3, "Eddy clutch", "Flow Control:"},
          Case{1, 1, "", ""}, // the pump chooser has no outlet damper
          Case{2, 4, "Bypass", "Flow Control:"}}) {
        s.SetApplication_Type(c.Type);
        s.SetFlow_Control(c.FlowControl);
        ASSERT_TRUE(Run(1));
        EXPECT_EQ(results.text(ResultItem::FlowControl), c.Name);
        EXPECT_EQ(results.text(ResultItem::FlowControlCaption), c.Caption);
    }
    // The last case left type 2 in place.
    EXPECT_EQ(results.text(ResultItem::Type), "Cooling Tower System");
    EXPECT_FALSE(results.flowControlRowVisible());
    // With no method name the charts compare against the system's type.
    s.SetApplication_Type(ApplicationPump);
    s.SetFlow_Control(1);
    ASSERT_TRUE(Run(1));
    // The series title is the type text followed by a space, because the method name is empty.
    EXPECT_EQ(results.charts().PowerRequired.Series[0].Title, "Pump System ");
    EXPECT_TRUE(results.flowControlRowVisible());
}

// A system with an empty description is titled with its index padded to three digits.
TEST_F(ResultTextsTest, UnnamedSystemIsTitledByItsIndex) {
    AddFan();
    TZelEnergySystemAnalysis& second = AddFan();
    second.SetApplication_Description("");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(results.text(ResultItem::Title), "<No Name>: 002");
    // An index past the project's systems gives an empty title.
    EXPECT_EQ(GetSystemTitle(project, 251), "");
}

// A run that fails leaves every text "N/A", fills no charts, counts no run and sends no notice to
// the listeners.
TEST_F(ResultTextsTest, FailedRunChangesNothingAndTellsNoOne) {
    AddFan();
    int told = 0;
    // The returned id is what removeListener takes at the end.
    const int id = results.addListener([&] { ++told; });
    // 0 lies below the first system, and 2 and 251 lie past the single one.
    for (int index : {0, 2, 251})
        EXPECT_FALSE(Run(index)) << index;
    // An application type the project has no curves for fails its initialisation.
    project.SystemAnalysis(1)->SetApplication_Type(5);
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(told, 0);
    for (int item = 0; item < kResultItemCount; ++item)
        EXPECT_EQ(results.text(static_cast<ResultItem>(item)), "N/A") << item;
    EXPECT_EQ(results.runCount(), 0);
    EXPECT_EQ(results.systemIndex(), 0);
    EXPECT_FALSE(results.charts().Filled);
    project.SystemAnalysis(1)->SetApplication_Type(0);
    // showSystemResults is called directly, without a new Initialize, and succeeds for system 1.
    EXPECT_TRUE(results.showSystemResults(1));
    // One notice arrives for the whole run, however many items it fills.
    EXPECT_EQ(told, 1); // one notice for the whole run
    // A failed showing of a missing system adds no notice; told stays 1.
    EXPECT_FALSE(results.showSystemResults(2));
    // After the listener is removed, clear reaches no one, so told is still 1.
    results.removeListener(id);
    results.clear();
    EXPECT_EQ(told, 1);
}

TEST_F(ResultTextsTest, AnalysisLogGetsTheSystemAndThenTheProject) {
    AddFan();
    const QString log = folder.filePath("analysis.log");
    // With logging on, the run writes its analysis to the named file.
    results.analysisLogging = true;
    results.analysisLogFileName = log.toStdString();
    ASSERT_TRUE(Run(1));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The marker opens two blocks: one for the system and one for the project.
    EXPECT_EQ(text.count(QStringLiteral("---sta---")), 2);
    // A system field appears before a project field, so the system block is written first.
    EXPECT_LT(text.indexOf(QStringLiteral("Mtr_Hp")),
              text.indexOf(QStringLiteral("Utility_Rebate")));
}

} // namespace
