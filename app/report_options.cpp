/*
 * Reads and writes the report choices in the "PRG" section of a store, keeps at least one of the
 * data and chart sections on, and plans the report's pages: one summary page, then for each record
 * a data page and chart pages of up to two chosen charts each. PlanReport and ChartsOfPage both
 * count from ChosenCharts, so a chart page's contents follow the order of the chart choices.
 */
#include "app/report_options.h"

namespace {

constexpr const char* kSection = "PRG";
const std::array<const char*, ReportChartChoiceCount> kChartKeys{"G1", "G2", "G3",
                                                                 "G4", "G5", "G6"};
constexpr int kChartsPerPage = 2;

} // namespace

// Chart choice i maps to ReportChart i + 1, so choice 0 becomes chart 1.
std::vector<ReportChart> ReportOptions::ChosenCharts() const {
    std::vector<ReportChart> charts;
    for (int i = 0; i < ReportChartChoiceCount; ++i) {
        if (Charts[static_cast<std::size_t>(i)])
            charts.push_back(static_cast<ReportChart>(i + 1));
    }
    return charts;
}

// When both sections are off, turns on the one not clicked and answers true: turning system data
// off while chart pages are off turns chart pages back on.
bool KeepOneReportSection(ReportOptions& Options, bool SystemDataClicked) {
    if (Options.SystemData || Options.ChartPages)
        return false;
    if (SystemDataClicked)
        Options.ChartPages = true;
    else
        Options.SystemData = true;
    return true;
}

ReportOptions LoadReportOptions(const TCustomRegistry& Store) {
    ReportOptions o;
    for (int i = 0; i < ReportChartChoiceCount; ++i)
        o.Charts[static_cast<std::size_t>(i)] =
            Store.ReadBoolean(kSection, kChartKeys[static_cast<std::size_t>(i)], true);
    // The two radio buttons are stored apart; the full report wins when both
    // or neither are set, as it is the one checked by default.
    const bool estimation = Store.ReadBoolean(kSection, "PR1", false);
    const bool full = Store.ReadBoolean(kSection, "PR2", true);
    // Only PR1 set with PR2 clear gives the estimation-only report.
    o.EstimationPageOnly = estimation && !full;
    o.SystemData = Store.ReadBoolean(kSection, "PR2B", true);
    o.ChartPages = Store.ReadBoolean(kSection, "PR2C", true);
    // A store edited by hand may hold both sections off: the data page comes back.
    if (!o.SystemData && !o.ChartPages)
        o.SystemData = true;
    return o;
}

void SaveReportOptions(TCustomRegistry& Store, const ReportOptions& Options) {
    for (int i = 0; i < ReportChartChoiceCount; ++i)
        Store.WriteBoolean(kSection, kChartKeys[static_cast<std::size_t>(i)],
                           Options.Charts[static_cast<std::size_t>(i)]);
    Store.WriteBoolean(kSection, "PR1", Options.EstimationPageOnly);
    // PR2 is always written as the opposite of PR1, so loading reads the same choice back.
    Store.WriteBoolean(kSection, "PR2", !Options.EstimationPageOnly);
    Store.WriteBoolean(kSection, "PR2B", Options.SystemData);
    Store.WriteBoolean(kSection, "PR2C", Options.ChartPages);
}

std::vector<ReportPlanEntry> PlanReport(const ReportOptions& Options, int RecordCount) {
    std::vector<ReportPlanEntry> plan;
    // No records: an empty plan, without even the summary page.
    if (RecordCount <= 0)
        return plan;
    plan.push_back({ReportPageKind::Summary, 1});
    if (Options.EstimationPageOnly)
        return plan;
    // The data page is left out only when the chart pages stand in for it.
    const bool dataPage = Options.SystemData || !Options.ChartPages;
    const int charts = Options.ChartPages ? static_cast<int>(Options.ChosenCharts().size()) : 0;
    // Rounds up: 5 chosen charts need 3 pages, the last holding one chart.
    const int chartPages = (charts + kChartsPerPage - 1) / kChartsPerPage;
    plan.reserve(1 + static_cast<std::size_t>(RecordCount) * (1 + chartPages));
    for (int record = 1; record <= RecordCount; ++record) {
        if (dataPage)
            plan.push_back({ReportPageKind::SystemData, record});
        for (int p = 0; p < chartPages; ++p)
            plan.push_back(
                {static_cast<ReportPageKind>(static_cast<int>(ReportPageKind::Charts1) + p),
                 record});
    }
    return plan;
}

std::vector<ReportChart> ChartsOfPage(const ReportOptions& Options, ReportPageKind Kind) {
    // Kinds before Charts1 give a negative page and no charts; a page past the chosen charts also
    // gives none.
    const int page = static_cast<int>(Kind) - static_cast<int>(ReportPageKind::Charts1);
    std::vector<ReportChart> charts;
    if (page < 0)
        return charts;
    const std::vector<ReportChart> chosen = Options.ChosenCharts();
    for (int i = page * kChartsPerPage;
         i < (page + 1) * kChartsPerPage && i < static_cast<int>(chosen.size()); ++i)
        charts.push_back(chosen[static_cast<std::size_t>(i)]);
    return charts;
}
