// The result texts of a calculation run, field by field, on small projects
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

using ResultFieldsTest = ResultFixture;

// The fixture's fan entry counts two identical systems, so each Tot_ field is twice its per-system
// figure, e.g. 2 x 65,323.32 = 130,647 kWh. With this one entry in the project, the project fields
// ending in 3 equal those totals.
TEST_F(ResultFieldsTest, EveryFieldOfAFanReadsAsWorkedOutByHand) {
    AddFan();
    // Run(1) shows system 1; a failed run leaves every field at "N/A", so the test stops here
    // rather than compare against that.
    ASSERT_TRUE(Run(1));
    // Present method: 10 hp = 7.457 kW at both points, 4380 h each: 65,323.32 kWh
    // per system. Drive (97 %): 7.6876 kW at full flow and 0.125 x that at half
    // flow: 37,880.79 kWh. Saved 27,442.53 kWh, at 0.1 per kWh 2,744.25 a year.
    // Coal at 0.705 lbs per kWh is above a short ton, so CO2 is in tons.
    // Payback (two systems, 7,000 invested): -7,000, then -1,511.49 and
    // 5,488.51 more each year; 7,000 / (27,442.53 / 5) = 1.275 years.
    ExpectFields({
        {rfApplTypeAggr_NumbOfSyst, "N/A"},
        {rfApplTypeAggr_TotlPowr, "N/A"},
        {rfCataNumb, "VX-040"},
        {rfCo2LabelMain, "Carbon Dioxide (CO2) savings estimation based on electricity produced "
                         "from Coal at 0.705 lbs of CO2 per kWh"},
        {rfDrivInstCost, "$ 500"},
        {rfDrivMotrEffc, "0 %"},
        {rfDrivPric, "$ 3,000"},
        {rfFlowMiniHead, "10 ft wg"},
        {rfPresent_Co2, "23.03 Ton(s)"},
        {rfCo2_System, "13.35 Ton(s)"},
        {rfTot_Present_Co2, "46.05 Ton(s)"},
        {rfTot_Present_Co23, "46.05 Ton(s)"},
        {rfTot_Co2_System, "26.71 Ton(s)"},
        {rfTot_Co2_System3, "26.71 Ton(s)"},
        {rfPresent_Kw, "65,323 kWh"},
        {rfKw_System, "37,881 kWh"},
        {rfTot_Present_Kw, "130,647 kWh"},
        {rfTot_Present_Kw3, "130,647 kWh"},
        {rfTot_Kw_System, "75,762 kWh"},
        {rfTot_Kw_System3, "75,762 kWh"},
        {rfPaybackLabel02, "1.275 Years"},
        {rfPaybackLabel023, "1.275 Years"},
        {rfCo2_Saved, "9.67 Ton(s)"},
        {rfTot_Co2_Saved, "19.35 Ton(s)"},
        {rfTot_Co2_Saved3, "19.35 Ton(s)"},
        {rfTot_Single, "$ 2,744"},
        {rfTot_Multi, "$ 5,489"},
        {rfTot_Multi3, "$ 5,489"},
        {rfEnergy_Saved, "$ 2,744"},
        {rfTot_Energy_Saved, "$ 5,489"},
        {rfKw_Saved, "27,443 kWh"},
        {rfTot_Kw_Saved, "54,885 kWh"},
        {rfTot_Kw_Saved3, "54,885 kWh"},
        {rfDemand_Saved, "$ 0"},
        {rfTot_Demand_Saved, "$ 0"},
        {rfFlowControlLabel2, "Flow Control:"},
        {rfFlowType, "None (Across-the-Line)"},
        {rfMotrEffc, "100 %"},
        {rfMotrEffcLostPerRwnd, "0 %"},
        {rfMotrFla, "14.2 A"},
        {rfMotrNumbOfTimeRwnd, "0"},
        {rfMotrPowr, "10 HP"},
        {rfMotrPric, "$ 0"},
        {rfMotrRpm, "1,750"},
        {rfMotrVltg, "480 V"},
        {rfNumbOfSyst, "2"},
        {rfOpr_Hours, "8,760 Hours"},
        {rfTot_Opr_Hours, "17,520 Hours"},
        {rfDaysPerWeek, "7 Days"},
        {rfHorsPerDayOrYear, "Hours per Day:"},
        {rfHorsPerDayOrYear_Valu, "24 Hours"},
        {rfWeekPerYear, "52 Weeks"},
        {rfCmLabel, "Cumulative (Zero-crossing indicates break-even point)"},
        {rfTot_Equipment_Cost_5Years, "$ 6,000"},
        {rfTot_Equipment_Cost3, "$ 6,000"},
        {rfTot_Equipment_Cost, "$ 6,000"},
        {rfExpn_FlowCtrl_Year1, "$ 3,500"},
        {rfExpnTotl_FlowCtrl_5YearSum, "$ 7,000"},
        {rfExpnTotl_FlowCtrl_Year1, "$ 7,000"},
        {rfExpnTotl_FlowCtrl_5YearSum_Proj, "$ 7,000"},
        {rfTot_Install_Cost_5Years, "$ 1,000"},
        {rfTot_Install_Cost3, "$ 1,000"},
        {rfTot_Install_Cost, "$ 1,000"},
        {rfNet_Cash_Flow_Total_5Year, "$ 20,443"},
        {rfNet_Cash_Flow_Year1, "$ -1,511"},
        {rfNet_Cash_Flow_Year1 + 1, "$ 3,977"},
        {rfNet_Cash_Flow_Year1 + 2, "$ 9,466"},
        {rfNet_Cash_Flow_Year1 + 3, "$ 14,954"},
        {rfNet_Cash_Flow_Year1 + 4, "$ 20,443"},
        {rfTot_Energy_Saved_After_5Years, "$ 27,443"},
        {rfTot_Energy_Saved_Year1, "$ 5,489"},
        {rfTot_Energy_Saved3, "$ 5,489"},
        {rfTot_Energy_Saved_Year2, "$ 5,489"},
        {rfTot_Energy_Saved_Year2 + 3, "$ 5,489"},
        {rfSavdUtilDmndChrg_Totl, "$ 0"},
        {rfSavdUtilDmndChrgTotl_Proj, "$ 0"},
        {rfSavdUtilDmndChrg_Yer1, "$ 0"},
        {rfTot_Demand_Saved3, "$ 0"},
        {rfSavdUtilDmndChrg_Yer2 + 3, "$ 0"},
        {rfTot_Util_Rebate_5Years, "$ 0"},
        {rfTot_Util_Rebate3, "$ 0"},
        {rfTot_Util_Rebate, "$ 0"},
        {rfTot_Util_Rebate_Year2 + 3, "$ 0"},
        {rfSystemIdLabel, "Supply fan AHU-1"},
        {rfSystemType, "Fan System"},
        {rfUtilAltrRate, "$ 0.100"},
        {rfUtilDmndChrg, "$ 0.00"},
        {rfUtilDmndChrgRebt, "$ 0.00"},
        {rfUtilInctRebt, "$ 0 One-time"},
        {rfUtilMotrPowrRebt, "$ 0 per HP; One-time"},
        {rfUtilRate, "$ 0.100"},
        {rfWeightLabelMain, "Weight Units: English"},
    });
    // A payback that is reached reads in blue; the never-paying drive further down turns the same
    // two fields red.
    EXPECT_EQ(results.Color(rfPaybackLabel02), ResultColor::Blue);
    EXPECT_EQ(results.Color(rfPaybackLabel023), ResultColor::Blue);
    // Fields without a colour rule keep the window text colour.
    EXPECT_EQ(results.Color(rfPresent_Kw), ResultColor::WindowText);
    // Both labels of a field show it.
    EXPECT_EQ(*results.LabelText("lblStp3_ProjMgmt_SystIden_Valu"), "Supply fan AHU-1");
    // Either label name of a field returns that field's text.
    EXPECT_EQ(*results.LabelText("SystemIdLabel"), "Supply fan AHU-1");
    // LabelText returns a pointer, and an unknown name gives nullptr, so the lines above
    // dereference it only for names that exist.
    EXPECT_EQ(results.LabelText("NoSuchLabel"), nullptr);
    // SystemIndex keeps the index of the last successful run; after a failed run it reads 0.
    EXPECT_EQ(results.SystemIndex(), 1);
    // All rebates here are one-time, so the yearly rebate row stays hidden. The hours are entered
    // per day ("Hours per Day:"), so the daily hours row shows.
    EXPECT_FALSE(results.YearlyRebateRowVisible());
    EXPECT_TRUE(results.DailyHoursVisible());
}

// The pump gets an alternate rate at full flow, a demand charge and a yearly rebate of 10 per hp.
// The project gives a one-time incentive, so the system's and the project's paybacks differ.
TEST_F(ResultFieldsTest, PumpWithAnAlternateRatePointAndADemandCharge) {
    AddPump();
    // The 500 incentive reaches only the project figures: rfTot_Util_Rebate3 is 1,000 + 500 =
    // 1,500, and the project payback falls from 1.387 to 1.249 years.
    project.SetUtility_Rebate(500);
    project.SetUtility_IncentiveRebateInterval(RebateOneTime);
    // The pump is the only system, so index 1 is the only index that can run.
    ASSERT_TRUE(Run(1));
    // Worked out in the comment of each row: the valve draws 15.699, 14.040 and
    // 12.158 kW at 100, 80 and 60 % flow, the drive 16.184, 8.286 and 3.496 kW.
    // The full-flow point is billed at 0.15, the others at 0.08: 2,540.84 saved.
    // The smallest positive saving, 5.753 kW at 80 %, saves 12 x 12.5 x 5.753
    // = 863.02 of demand charge. A yearly rebate of 10 per hp is 200 a year.
    ExpectFields({
        {rfFlowType, "Throttling Valve"},
        {rfSystemType, "Pump System"},
        {rfPresent_Kw, "82,844 kWh"},
        {rfKw_System, "50,573 kWh"},
        {rfKw_Saved, "32,270 kWh"},
        {rfEnergy_Saved, "$ 2,541"},
        {rfDemand_Saved, "$ 863"},
        {rfTot_Single, "$ 3,404"},
        {rfExpn_FlowCtrl_Year1, "$ 5,000"},
        {rfNet_Cash_Flow_Year1, "$ -1,396"},
        {rfNet_Cash_Flow_Year1 + 4, "$ 13,019"},
        {rfTot_Util_Rebate, "$ 200"},
        {rfTot_Util_Rebate_Year2, "$ 200"},
        {rfTot_Util_Rebate_5Years, "$ 1,000"},
        // The project adds its one-time incentive of 500 to the rebates and to
        // every year of its payback.
        {rfTot_Util_Rebate3, "$ 1,500"},
        {rfPaybackLabel02, "1.387 Years"},
        {rfPaybackLabel023, "1.249 Years"},
        {rfHorsPerDayOrYear, "Hours per Year:"},
        {rfHorsPerDayOrYear_Valu, "6,000 Hours"},
        {rfOpr_Hours, "6,000 Hours"},
        {rfUtilRate, "$ 0.080"},
        {rfUtilAltrRate, "$ 0.150"},
        {rfUtilDmndChrg, "$ 12.50"},
        {rfUtilInctRebt, "$ 500 One-time"},
        {rfUtilMotrPowrRebt, "$ 10 per HP; Yearly"},
        {rfCataNumb, "N/A"},
        {rfPresent_Co2, "29.20 Ton(s)"},
    });
    // DutyCycleRow(1) is the full-flow row, billed at the alternate rate of 0.15 and run for 20 %
    // of the time.
    const DutyCycleRowTexts& peak = results.DutyCycleRow(1);
    EXPECT_EQ(peak.RateType, "Off-Peak/Alternate");
    EXPECT_EQ(peak.FlowPercent, "100");
    EXPECT_EQ(peak.FlowTime, "20");
    // The 80 % row uses the normal rate of 0.08.
    EXPECT_EQ(results.DutyCycleRow(2).RateType, "Normal");
    EXPECT_EQ(results.DutyCycleRow(2).FlowPercentLabel, "Summer");
    // Duty-cycle labels are answered by LabelText even though they belong to no result field (see
    // FieldOfLabel returning -1 below). The third row's time is 30.
    EXPECT_EQ(*results.LabelText("lblStp3_ProjMgmt_FlowTime3_Valu"), "30");
    EXPECT_EQ(*results.LabelText("lblStp3_ProjMgmt_UtilRateType1_Valu"), "Off-Peak/Alternate");
    // The motor power rebate is yearly, so its row shows. The hours are given per year, so the
    // daily hours row hides.
    EXPECT_TRUE(results.YearlyRebateRowVisible());
    EXPECT_FALSE(results.DailyHoursVisible());
}

TEST_F(ResultFieldsTest, MetricKilowattProjectSpeaksInItsOwnUnitsAndCurrency) {
    // The units and the currency are set in the document state first, then pushed through the
    // preference setup's Update calls. Without those calls the field texts keep the previous
    // labels.
    app.Document.state().MetricUnits = true;
    app.Preferences.setup().UpdateUnits();
    app.Document.state().CurrencyMode = 0;
    app.Preferences.setup().UpdateCurrency();
    // With kW selected, the motor power and the per-unit rebate read in kW instead of HP.
    project.SetPower_Kw_Selected(true);
    // The coal factor of 0.32 shows to three decimals in the CO2 sentence, with the metric weight
    // label.
    project.SetCfp_Lbs1(0.32);
    TZelEnergySystemAnalysis& s = AddFan();
    // A 7.5 kW motor: 657 kWh across the line at 1 % of 8,760 h.
    s.SetMtr_Kw(7.5f);
    s.SetUtility_MotorPowerRebate(5);
    s.SetUtility_MotorPowerRebateInterval(RebateYearly);
    // One duty point, 100 % flow for 1 % of the year: 87.6 h. That gives 657 kWh x 0.32 = 210.24
    // kg of CO2, and twice that for the two systems.
    SetDutyCycle(s, {{100, 1}});
    ASSERT_TRUE(Run(1));
    // 7.5 kW across the line for 87.6 h: 657 kWh, 210.24 kg of CO2 (below a
    // metric ton of 1000 kg); the drive draws 7.5 / 0.97 kW.
    ExpectFields({
        {rfMotrPowr, "7.5 kW"},
        {rfUtilMotrPowrRebt, "\xE2\x82\xAC 5 per kW; Yearly"},
        {rfFlowMiniHead, "10 kPa"},
        {rfWeightLabelMain, "Weight Units: Metric"},
        {rfCo2LabelMain, "Carbon Dioxide (CO2) savings estimation based on electricity produced "
                         "from Coal at 0.320 kg of CO2 per kWh"},
        {rfPresent_Kw, "657 kWh"},
        {rfPresent_Co2, "210.24 kg"},
        {rfTot_Present_Co2, "420.48 kg"},
        {rfDrivPric, "\xE2\x82\xAC 3,000"},
        {rfUtilRate, "\xE2\x82\xAC 0.100"},
    });
}

TEST_F(ResultFieldsTest, DriveThatSavesNothingNeverPaysBackInRed) {
    TZelEnergySystemAnalysis& s = AddFan();
    // Only full flow: the drive's own losses make it draw more than the line.
    SetDutyCycle(s, {{100, 100}});
    // Run(1) succeeds: a system that saves nothing still shows its fields.
    ASSERT_TRUE(Run(1));
    // With no saving the payback time comes out as never, for the system and for the project
    // alike.
    ExpectFields({{rfPaybackLabel02, "Never"}, {rfPaybackLabel023, "Never"}});
    // A never-reached payback reads red.
    EXPECT_EQ(results.Color(rfPaybackLabel02), ResultColor::Red);
    EXPECT_EQ(results.Color(rfPaybackLabel023), ResultColor::Red);
    // The negative saving keeps its minus sign at the front of the text.
    EXPECT_EQ(results.Text(rfKw_Saved).front(), '-');
    // Clearing leaves the colours alone.
    results.ClearResultFields();
    // ClearResultFields resets every text to "N/A".
    EXPECT_EQ(results.Text(rfPaybackLabel02), "N/A");
    // ClearResultFields leaves the colours as they were, so the red remains.
    EXPECT_EQ(results.Color(rfPaybackLabel02), ResultColor::Red);
}

// The energy and weight units are chosen per group of fields: each system's own fields follow its
// own present figure, and the project fields follow the project total.
TEST_F(ResultFieldsTest, LargeSystemSwitchesToMegawattHoursAndTonsAsWholeGroups) {
    // Automatic units must be on for the switch to MWh. Without it only the weight switches, as
    // the end of this test shows.
    app.Document.state().AutoPowerUnits = true;
    TZelEnergySystemAnalysis& small = AddFan();
    // A second, large system makes the project total switch on its own.
    TZelEnergySystemAnalysis& large = AddFan();
    // The large fan keeps two systems at 200 hp, 20 x the 10 hp default. Its present use is 20 x
    // 65,323.32 = 1,306,466 kWh.
    large.SetApplication_Description("Cooling tower fan");
    large.SetMtr_Hp(200);
    // The small fan is a single system of 0.2 hp at two points of 1 % each, so its figures stay
    // far below every threshold.
    small.SetMtr_Hp(0.2f);
    small.SetSystems(1);
    SetDutyCycle(small, {{100, 1}, {50, 1}});
    // Run(2) shows the large fan. 1,306,466 x 0.705 lbs / 2,000 = 460.53 tons.
    ASSERT_TRUE(Run(2));
    // The large system: 20 x the fan above, 1,306,466 kWh present, the drive
    // 757,616, saved 548,851; all six energy fields follow the present method.
    ExpectFields({
        {rfPresent_Kw, "1,306 MWh"},
        {rfKw_System, "758 MWh"},
        {rfKw_Saved, "549 MWh"},
        {rfTot_Present_Kw, "2,613 MWh"},
        {rfPresent_Co2, "460.53 Ton(s)"},
    });
    // Run(1) shows the small fan. The project total of the shared fields stays large: 2 x 460.53
    // plus the small fan's 18.42 lbs gives 921.07 tons.
    ASSERT_TRUE(Run(1));
    // The small one: 0.2 hp = 0.149 kW for 87.6 h at each point = 26.13 kWh
    // present and 18.42 lbs of CO2; its own groups stay small while the
    // project's stay large.
    ExpectFields({
        {rfPresent_Kw, "26 kWh"},
        {rfKw_Saved, "11 kWh"},
        {rfPresent_Co2, "18.42 lbs"},
        {rfTot_Present_Kw3, "2,613 MWh"},
        {rfTot_Present_Co23, "921.07 Ton(s)"},
    });
    // Without automatic units the energy stays in kWh however large.
    app.Document.state().AutoPowerUnits = false;
    // Automatic units are off now, so the energy stays in kWh. The weight would still switch to
    // tons above its threshold.
    ASSERT_TRUE(Run(2));
    ExpectFields({{rfPresent_Kw, "1,306,466 kWh"}, {rfTot_Present_Kw3, "2,612,959 kWh"}});
}

// The switch to MWh, or to tons, happens only above the threshold, never at it.
TEST_F(ResultFieldsTest, UnitThresholdsAreStrictlyAboveAThousandAndATon) {
    struct Case {
        bool Auto;
        double Kwh;
        const char* Suffix;
        double Divisor;
    };
    // 1,000 kWh stays in kWh while 1,000.01 switches. A figure of 1e9 stays in kWh when automatic
    // units are off. A negative total of -5,000 does not switch.
    for (const Case& c : {Case{true, 1000, " kWh", 1}, Case{true, 1000.01, " MWh", 1000},
                          Case{false, 1e9, " kWh", 1}, Case{true, -5000, " kWh", 1}}) {
        // EnergyUnit is static: it needs only the automatic flag and the value.
        const ResultUnit unit = ResultFields::EnergyUnit(c.Auto, c.Kwh);
        EXPECT_EQ(unit.Suffix, c.Suffix) << c.Kwh;
        EXPECT_DOUBLE_EQ(unit.Divisor, c.Divisor);
    }
    struct WeightCase {
        bool Metric;
        double Weight;
        const char* Suffix;
        double Divisor;
    };
    // The English ton is 2,000 lbs and the metric ton 1,000 kg. Only a weight strictly above
    // either one switches, and the divisor is that ton.
    for (const WeightCase& c :
         {WeightCase{false, 2000, " lbs", 1}, WeightCase{false, 2500, " Ton(s)", 2000},
          WeightCase{true, 1000, " kg", 1}, WeightCase{true, 1000.5, " Ton(s)", 1000}}) {
        // The second argument is the small unit's label, used as the suffix when no switch
        // happens.
        const ResultUnit unit =
            ResultFields::WeightUnit(c.Metric, c.Metric ? "kg" : "lbs", c.Weight);
        EXPECT_EQ(unit.Suffix, c.Suffix) << c.Weight;
        EXPECT_DOUBLE_EQ(unit.Divisor, c.Divisor);
    }
    // 2,000 lbs keeps its two decimals; 2,500 lbs is 1.25 tons.
    results.ShowWeightValue(rfPresent_Co2, " lbs", 1, 2000);
    // Without a switch the weight keeps two decimals and its thousands separator.
    EXPECT_EQ(results.Text(rfPresent_Co2), "2,000.00 lbs");
    results.ShowWeightValue(rfPresent_Co2, " Ton(s)", 2000, 2500);
    // 2,500 / 2,000 = 1.25 tons.
    EXPECT_EQ(results.Text(rfPresent_Co2), "1.25 Ton(s)");
}

// Each case writes one field, then reads it back. Some cases share a field, so the order matters:
// the zero-divisor checks after the loop rely on the texts that the last cases left behind.
TEST_F(ResultFieldsTest, FormattersFollowTheirRules) {
    struct Case {
        const char* What;
        std::function<void()> Write;
        int Field;
        const char* Text;
    };
    // An infinite payback time stands for a payback that never comes.
    const double inf = std::numeric_limits<double>::infinity();
    // Money rounds to whole units with the sign after the prefix: -1,234.6 gives "$ -1,235". A
    // rate keeps its parameter's three decimals: 0.0926 gives 0.093. Energy is shown whole: 1,500
    // / 1,000 = 1.5 gives "2 MWh". The test for "> 5 Years" sees the unrounded time, so 5.9999
    // still prints as years, rounded to 6.000, while 6 does not.
    const std::vector<Case> cases = {
        {"fraction", [&] { results.ShowGeneralValue(rfMotrPowr, "", "HP", 7.5); }, rfMotrPowr,
         "7.5 HP"},
        {"whole", [&] { results.ShowGeneralValue(rfMotrPowr, "", "HP", 20); }, rfMotrPowr, "20 HP"},
        {"one decimal", [&] { results.ShowGeneralValue(rfMotrEffc, "", "%", 95.44); }, rfMotrEffc,
         "95.4 %"},
        {"prefix", [&] { results.ShowGeneralValue(rfUtilInctRebt, "$", "", 2500); }, rfUtilInctRebt,
         "$ 2,500"},
        {"cost", [&] { results.ShowMoneyValue(rfDrivInstCost, "$ ", 1, 0.25); }, rfDrivInstCost,
         "$ 0"},
        {"negative cost", [&] { results.ShowMoneyValue(rfTot_Single, "$ ", 1, -1234.6); },
         rfTot_Single, "$ -1,235"},
        // A rate keeps its parameter's decimals, whatever its size.
        {"rate below 1",
         [&] { results.ShowRateValue(rfUtilRate, "$ ", Prm(TParameter::Rate), 0.08); }, rfUtilRate,
         "$ 0.080"},
        {"rate above 1",
         [&] { results.ShowRateValue(rfUtilRate, "$ ", Prm(TParameter::Rate), 1.75); }, rfUtilRate,
         "$ 1.750"},
        {"rate of 3 decimals",
         [&] { results.ShowRateValue(rfUtilRate, "$ ", Prm(TParameter::Rate), 0.0926); },
         rfUtilRate, "$ 0.093"},
        {"demand charge",
         [&] { results.ShowRateValue(rfUtilDmndChrg, "$ ", Prm(TParameter::DemandCharge), 11.5); },
         rfUtilDmndChrg, "$ 11.50"},
        {"energy", [&] { results.ShowEnergyValue(rfPresent_Kw, " MWh", 1000, 1500); }, rfPresent_Kw,
         "2 MWh"},
        {"never", [&] { results.FormatPaybackTime(rfPaybackLabel02, inf); }, rfPaybackLabel02,
         "Never"},
        {"beyond five years", [&] { results.FormatPaybackTime(rfPaybackLabel02, 6); },
         rfPaybackLabel02, "> 5 Years"},
        {"at once", [&] { results.FormatPaybackTime(rfPaybackLabel02, 0); }, rfPaybackLabel02,
         "Immediately"},
        {"years", [&] { results.FormatPaybackTime(rfPaybackLabel02, 2.5); }, rfPaybackLabel02,
         "2.500 Years"},
        {"just below six", [&] { results.FormatPaybackTime(rfPaybackLabel02, 5.9999); },
         rfPaybackLabel02, "6.000 Years"},
    };
    // Each case writes its field, then reads it back.
    for (const Case& c : cases) {
        c.Write();
        EXPECT_EQ(results.Text(c.Field), c.Text) << c.What;
    }
    // A zero divisor keeps the text the field had.
    results.ShowEnergyValue(rfPresent_Kw, " kWh", 0, 99);
    results.ShowWeightValue(rfPresent_Co2, " lbs", 0, 99);
    results.ShowMoneyValue(rfTot_Single, "$ ", 0, 99);
    EXPECT_EQ(results.Text(rfPresent_Kw), "2 MWh");
    EXPECT_EQ(results.Text(rfPresent_Co2), "N/A");
    EXPECT_EQ(results.Text(rfTot_Single), "$ -1,235");
}

// The guard sets comma decimals and point grouping. Both the general and the rate formatters must
// follow them.
TEST_F(ResultFieldsTest, NumbersUseTheUsersSeparators) {
    // From here, 1234.5 must read 1.234,5.
    SeparatorGuard german(",", ".");
    // The general value keeps its single decimal, so only the separators change.
    results.ShowGeneralValue(rfMotrPowr, "", "kW", 1234.5);
    EXPECT_EQ(results.Text(rfMotrPowr), "1.234,5 kW");
    // The rate keeps its three decimals with a comma: 0.125 reads 0,125.
    results.ShowRateValue(rfUtilRate, "\xE2\x82\xAC ", Prm(TParameter::Rate), 0.125);
    EXPECT_EQ(results.Text(rfUtilRate), "\xE2\x82\xAC 0,125");
}

// Codes outside the known set give an empty part but still keep the surrounding text.
TEST_F(ResultFieldsTest, RebateTextsWithUnknownCodesLeaveTheirPartOut) {
    TZelEnergySystemAnalysis& s = AddFan();
    // Code 1 for the motor power rebate reads "per system". The amount stays 0 because the fan
    // sets none.
    s.SetUtility_MotorPowerRebatePer(1);
    project.SetUtility_Rebate(1500);
    // A yearly project incentive prints "Yearly" after its amount.
    project.SetUtility_IncentiveRebateInterval(RebateYearly);
    ASSERT_TRUE(Run(1));
    ExpectFields(
        {{rfUtilInctRebt, "$ 1,500 Yearly"}, {rfUtilMotrPowrRebt, "$ 0 per system; One-time"}});
    // Unknown per code 7 and interval code 3 leave "per ; " with nothing between.
    s.SetUtility_MotorPowerRebatePer(7);
    s.SetUtility_MotorPowerRebateInterval(3);
    // Incentive interval code 2 drops the interval word, leaving the amount alone.
    project.SetUtility_IncentiveRebateInterval(2);
    ASSERT_TRUE(Run(1));
    ExpectFields({{rfUtilInctRebt, "$ 1,500"}, {rfUtilMotrPowrRebt, "$ 0 per ; "}});
}

// Only the source name inside the sentence is checked, so the factor and the weight unit may vary
// from case to case.
TEST_F(ResultFieldsTest, CarbonSentenceNamesTheChosenSource) {
    AddFan();
    struct Case {
        int Selection;
        const char* Title;
        const char* Source;
    };
    // Selection 3 takes the custom title from the document state, or "User Defined" when that
    // title is empty. Selection 7 reads "Coal".
    for (const Case& c :
         {Case{1, "", "Natural Gas"}, Case{2, "", "Oil"}, Case{3, "Landfill gas", "Landfill gas"},
          Case{3, "", "User Defined"}, Case{7, "", "Coal"}}) {
        project.SetCarbon_Foot_Print_Selection(c.Selection);
        // The custom source title lives in the document state, not in the project.
        app.Document.state().CarbonFootprintTitle = c.Title;
        ASSERT_TRUE(Run(1));
        EXPECT_NE(
            results.Text(rfCo2LabelMain).find(std::string("produced from ") + c.Source + " at "),
            std::string::npos)
            << results.Text(rfCo2LabelMain);
    }
}

// Each application type has its own chooser, and the same control code names a different method in
// each. A custom title replaces its entry's name.
TEST_F(ResultFieldsTest, FlowControlNamesFollowTheChoosersAndTheCustomTitles) {
    TZelEnergySystemAnalysis& s = AddFan();
    // The system is not across the line, so the flow control chooser names the method.
    s.SetFlow_IsAcrossTheLine(false);
    // Custom title 2 appears for pump code 3 in the cases below.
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
        EXPECT_EQ(results.Text(rfFlowType), c.Name);
        EXPECT_EQ(results.Text(rfFlowControlLabel2), c.Caption);
    }
    // Type 2 was run last and is named "Cooling Tower System".
    EXPECT_EQ(results.Text(rfSystemType), "Cooling Tower System");
    // After the type 2 run the flow control row is hidden, even though the field holds "Bypass".
    EXPECT_FALSE(results.FlowControlRowVisible());
    // With no method name the charts compare against the system's type.
    s.SetApplication_Type(ApplicationPump);
    s.SetFlow_Control(1);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(results.Charts().PowerRequired.Series[0].Title, "Pump System ");
    EXPECT_TRUE(results.FlowControlRowVisible());
}

// A system with an empty description is titled by its index, padded to three digits.
TEST_F(ResultFieldsTest, UnnamedSystemIsTitledByItsIndex) {
    AddFan();
    TZelEnergySystemAnalysis& second = AddFan();
    second.SetApplication_Description("");
    ASSERT_TRUE(Run(2));
    // The second system is shown, hence 002.
    EXPECT_EQ(results.Text(rfSystemIdLabel), "<No Name>: 002");
    // Index 251 names no system, so its title is empty.
    EXPECT_EQ(GetSystemTitle(project, 251), "");
}

// A run that fails at any point leaves every field at "N/A", the charts empty and the index at 0,
// with no notice to the listeners.
TEST_F(ResultFieldsTest, FailedRunChangesNothingAndTellsNoOne) {
    AddFan();
    int told = 0;
    const int id = results.AddListener([&] { ++told; });
    // Index 0, an index past the only system, and 251 all fail.
    for (int index : {0, 2, 251})
        EXPECT_FALSE(Run(index)) << index;
    // An application type the project has no curves for fails its initialisation.
    project.SystemAnalysis(1)->SetApplication_Type(5);
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(told, 0);
    // Every field reads "N/A" after the failed runs.
    for (int field = 0; field < ResultFieldCount; ++field)
        EXPECT_EQ(results.Text(field), "N/A") << field;
    EXPECT_EQ(results.SystemIndex(), 0);
    EXPECT_FALSE(results.Charts().Filled);
    // With the type restored, the same system runs again.
    project.SystemAnalysis(1)->SetApplication_Type(0);
    EXPECT_TRUE(results.ShowSystemResults(1));
    // A successful run notifies each listener exactly once.
    EXPECT_EQ(told, 1); // one notice for the whole run
    // Index 2 fails and sends no notice.
    EXPECT_FALSE(results.ShowSystemResults(2));
    // Once the listener is removed, clearing the fields reaches it no more.
    results.RemoveListener(id);
    results.ClearResultFields();
    EXPECT_EQ(told, 1);
}

TEST_F(ResultFieldsTest, EveryFieldHasItsLabelsAndEveryLabelItsField) {
    int labels = 0;
    for (int field = 0; field < ResultFieldCount; ++field) {
        // Every field must have at least one label name.
        ASSERT_FALSE(ResultFields::LabelNames(field).empty()) << field;
        for (const char* name : ResultFields::LabelNames(field)) {
            // FieldOfLabel must map each label back to its own field, so the two tables agree both
            // ways.
            EXPECT_EQ(ResultFields::FieldOfLabel(name), field) << name;
            ++labels;
        }
    }
    // Four fields have two labels each, so the labels number the field count plus four.
    EXPECT_EQ(labels, 104); // four fields have two labels
    // Duty-cycle labels belong to no result field, so FieldOfLabel gives -1 for them.
    EXPECT_EQ(ResultFields::FieldOfLabel("lblStp3_ProjMgmt_FlowTime1_Valu"), -1);
    // Every index below ResultFieldCount has labels, so the empty list shows that 100 lies outside
    // the table.
    EXPECT_TRUE(ResultFields::LabelNames(100).empty());
}

// With logging on, one run writes the system's inputs and then the project's to the same file.
TEST_F(ResultFieldsTest, AnalysisLogGetsTheSystemAndThenTheProject) {
    AddFan();
    // The log goes into the fixture's temporary folder.
    const QString log = folder.filePath("analysis.log");
    // Logging and the file name must be set before the run for the log to be written.
    results.AnalysisLogging = true;
    results.AnalysisLogFileName = log.toStdString();
    ASSERT_TRUE(Run(1));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // One start marker for the system and one for the project.
    EXPECT_EQ(text.count(QStringLiteral("---sta---")), 2);
    // The system's motor horsepower is written before the project's rebate, so the system comes
    // first.
    EXPECT_LT(text.indexOf(QStringLiteral("Mtr_Hp")),
              text.indexOf(QStringLiteral("Utility_Rebate")));
}

} // namespace
