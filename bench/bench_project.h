// The projects the benchmarks open: Count fans and pumps with varied inputs,
// written as the program writes them.
#pragma once

#include "storage/headless_project.h"

#include <string>

// Systems alternate between application types 0 and 1 through i % 2, and every system runs 24
// hours, 7 days, 52 weeks.
inline void FillBenchProject(THeadlessProject& program, int Count) {
    program.State.ProjectType = TProjectType::MultiSystem;
    program.Values.Customer.ProjectName = "Full plant";
    program.Values.Utility = DefaultUtilityValues();
    program.Values.Utility.Name = "City Power";
    TZelEnergyProjectAnalysis& project = program.Engine.ProjectAnalysis;
    project.SetSystemCount(Count);
    for (int i = 1; i <= Count; ++i) {
        TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        s.SetApplication_Description("System " + std::to_string(i));
        s.SetApplication_Type(i % 2);
        // Parsed as 5 + (i % 40) * 5: system 1 gets 10, system 40 gets 5, and system 39 gets the
        // largest, 200.
        s.SetMtr_Hp(static_cast<float>(5 + i % 40 * 5));
        s.SetMtr_Eff(90.0F + static_cast<float>(i % 6));
        s.SetDrive_Sell_Price(static_cast<float>(2000 + 40 * i));
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
        // One to three identical units: system 3 has 1 and system 1 has 2.
        s.SetSystems(static_cast<std::uint16_t>(1 + i % 3));
    }
    // Runs after the loop, so the order covers all Count systems.
    SetSystemOrderByIndex(program.State, Count);
}

// False when the file cannot be written.
inline bool WriteBenchProject(const std::string& FileName, int Count) {
    THeadlessProject program;
    FillBenchProject(program, Count);
    TProjectFileContext context = program.Context();
    return WriteProjectFile(context, FileName, "12/12/2026");
}
