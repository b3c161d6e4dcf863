// Small projects whose results are worked out by hand: a fan running across
// the line and a pump on a throttling valve, with the calculation run that
// reads the results and fills the charts from them.
#pragma once

#include "app/app_context.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

struct ItemText {
    ResultItem Item;
    const char* Text;
};

class ResultFixture : public ::testing::Test, protected TestApp {
protected:
    ResultFixture()
        : project(app.Document.engine().ProjectAnalysis), results(app.Document.results()) {}

    TZelEnergySystemAnalysis& AddSystem() {
        project.SetSystemCount(project.SystemCount() + 1);
        return *project.SystemAnalysis(project.SystemCount());
    }

    // Two points of the duty cycle, the others without time.
    static void SetDutyCycle(TZelEnergySystem& s, std::vector<std::array<int, 2>> points) {
        for (int p = 1; p <= FlowPointCount; ++p)
            s.SetFlow_Time(p, 0);
        int p = 1;
        for (const auto& [flow, time] : points) {
            s.SetFlow_Percent(p, static_cast<std::uint16_t>(flow));
            s.SetFlow_Time(p, static_cast<std::uint16_t>(time));
            ++p;
        }
    }

    // A 10 hp fan running across the line at a motor efficiency of 100 %: two
    // identical systems, 8760 hours, half the time at full and half at half flow.
    TZelEnergySystemAnalysis& AddFan() {
        TZelEnergySystemAnalysis& s = AddSystem();
        s.SetApplication_Description("Supply fan AHU-1");
        s.SetApplication_Type(ApplicationFan);
        s.SetFlow_Control(FlowControlAcrossTheLine);
        s.SetFlow_IsAcrossTheLine(true);
        s.SetCatalog_Number("VX-040");
        s.SetMtr_Hp(10);
        s.SetMtr_Eff(100);
        s.SetFla(14.2f);
        s.SetHead(10);
        s.SetMotor_Rpm(1750);
        s.SetVoltage(2);
        s.SetSystems(2);
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
        SetDutyCycle(s, {{100, 50}, {50, 50}});
        s.SetUtility_Rate(0.1f);
        s.SetAlternate_Rate(0.1f);
        s.SetDrive_Sell_Price(3000);
        s.SetInstallation_Cost(500);
        return s;
    }

    // A 20 hp pump on a throttling valve, 6000 hours a year, its full-flow
    // point on the alternate rate, a demand charge, a yearly rebate per hp.
    TZelEnergySystemAnalysis& AddPump() {
        TZelEnergySystemAnalysis& s = AddSystem();
        s.SetApplication_Description("Chilled water pump P-2");
        s.SetApplication_Type(ApplicationPump);
        s.SetFlow_Control(0);
        s.SetMtr_Hp(20);
        s.SetMtr_Eff(95);
        s.SetHoursSelect(1);
        s.SetHours_PerYear(6000);
        SetDutyCycle(s, {{100, 20}, {80, 50}, {60, 30}});
        s.SetPeak_Select(1, true);
        s.SetFlow_PercentLabel(2, "Summer");
        s.SetUtility_Rate(0.08f);
        s.SetAlternate_Rate(0.15f);
        s.SetDemand_Charge(12.5f);
        s.SetDrive_Sell_Price(4000);
        s.SetInstallation_Cost(1000);
        s.SetUtility_MotorPowerRebate(10);
        s.SetUtility_MotorPowerRebatePer(0);
        s.SetUtility_MotorPowerRebateInterval(RebateYearly);
        return s;
    }

    // The calculation as the program runs it: the system is initialised, then
    // its results are read (a failed initialisation still asks the results).
    bool Run(int systemIndex) {
        TZelEnergyProjectAnalysisSettings settings;
        settings.SystemIndex = systemIndex;
        bool initialised = false;
        project.Initialize(initialised, settings);
        return results.showSystemResults(systemIndex);
    }

    void ExpectTexts(const std::vector<ItemText>& table) {
        for (const ItemText& row : table)
            EXPECT_EQ(results.text(row.Item), row.Text) << "item " << static_cast<int>(row.Item);
    }

    TZelEnergyProjectAnalysis& project;
    ShownResults& results;
};
