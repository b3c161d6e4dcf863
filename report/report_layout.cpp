/*
 * Reads and writes the report layout choices in the settings section "PRG": one flag per chart,
 * the estimation-page-only choice as two radio flags, and the system-data and chart-page flags.
 */
#include "report/report_layout.h"

#include <string>

namespace {

constexpr const char* kSection = "PRG";

std::string ChartKey(std::size_t index) {
    // Index 0 gives key "G1", index 1 gives "G2".
    return "G" + std::to_string(index + 1);
}

} // namespace

ReportLayoutChoices LoadReportLayout(const SettingsStore& Store) {
    ReportLayoutChoices choices;
    for (std::size_t i = 0; i < choices.Charts.size(); ++i)
        choices.Charts[i] = Store.ReadBoolean(kSection, ChartKey(i), true);
    // Two radio buttons: the full report unless only the estimation page was chosen.
    choices.EstimationPageOnly =
        Store.ReadBoolean(kSection, "PR1", false) || !Store.ReadBoolean(kSection, "PR2", true);
    choices.SystemData = Store.ReadBoolean(kSection, "PR2B", true);
    choices.ChartPages = Store.ReadBoolean(kSection, "PR2C", true);
    return choices;
}

void SaveReportLayout(SettingsStore& Store, const ReportLayoutChoices& Choices) {
    for (std::size_t i = 0; i < Choices.Charts.size(); ++i)
        Store.WriteBoolean(kSection, ChartKey(i), Choices.Charts[i]);
    Store.WriteBoolean(kSection, "PR1", Choices.EstimationPageOnly);
    // PR2 is written as the opposite of PR1, so the two radio flags never both read as set.
    Store.WriteBoolean(kSection, "PR2", !Choices.EstimationPageOnly);
    Store.WriteBoolean(kSection, "PR2B", Choices.SystemData);
    Store.WriteBoolean(kSection, "PR2C", Choices.ChartPages);
}

// Reads through the application's preferences store.
ReportLayoutChoices LoadReportLayout(const AppContext& App) {
    return LoadReportLayout(App.Preferences.store());
}

void SaveReportLayout(AppContext& App, const ReportLayoutChoices& Choices) {
    SaveReportLayout(App.Preferences.store(), Choices);
}
