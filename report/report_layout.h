// The report choices of Step 5, kept between runs in the settings store
// (section "PRG"): which pages the report has and which charts fill its chart
// pages.
#pragma once

#include "app/app_context.h"
#include "storage/settings_store.h"

#include <array>

struct ReportLayoutChoices {
    std::array<bool, 6> Charts{true, true, true, true, true, true}; // G1..G6
    bool EstimationPageOnly =
        false;              // PR1 "Energy Savings Estimation Page" (else PR2, the full report)
    bool SystemData = true; // PR2B "System Data"
    bool ChartPages = true; // PR2C "Chart Page(s)"
};

ReportLayoutChoices LoadReportLayout(const SettingsStore& Store);
void SaveReportLayout(SettingsStore& Store, const ReportLayoutChoices& Choices);

// The same in the program's own settings store.
ReportLayoutChoices LoadReportLayout(const AppContext& App);
void SaveReportLayout(AppContext& App, const ReportLayoutChoices& Choices);
