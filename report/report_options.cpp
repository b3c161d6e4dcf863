/*
 * Turns the layout choices into the ordered list of report pages and the charts that each chart
 * page holds.
 */
#include "report/report_options.h"

namespace {

constexpr int kChartsPerPage = 2;

} // namespace

// Box i stands for chart i + 1, so ticked boxes 2 and 5 give DutyCycle and Co2Emissions, in that
// order.
std::vector<ReportChart> ChosenCharts(const ReportOptions& Options) {
    std::vector<ReportChart> charts;
    for (int i = 0; i < ReportChartChoiceCount; ++i) {
        if (Options.Charts[static_cast<std::size_t>(i)])
            charts.push_back(static_cast<ReportChart>(i + 1));
    }
    return charts;
}

// With five charts chosen, both sections on and two records, there are (5 + 1) / 2 = 3 chart
// pages. The plan is the summary, then for each record its data page and Charts1 to Charts3: nine
// entries, which matches the reserve.
std::vector<ReportPlanEntry> PlanReport(const ReportOptions& Options, int RecordCount) {
    std::vector<ReportPlanEntry> plan;
    if (RecordCount <= 0)
        return plan;
    plan.push_back({ReportPageKind::Summary, 1});
    if (Options.EstimationPageOnly)
        return plan;
    // The data page is left out only when the chart pages stand in for it (a
    // store edited by hand may hold both sections off: the data page stays).
    const bool dataPage = Options.SystemData || !Options.ChartPages;
    const int charts = Options.ChartPages ? static_cast<int>(ChosenCharts(Options).size()) : 0;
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
    // Summary and SystemData come before Charts1 and get no charts. Charts2 takes the chosen
    // charts at places 2 and 3, counting from 0, and fewer when the list runs out.
    const int page = static_cast<int>(Kind) - static_cast<int>(ReportPageKind::Charts1);
    std::vector<ReportChart> charts;
    if (page < 0)
        return charts;
    const std::vector<ReportChart> chosen = ChosenCharts(Options);
    for (int i = page * kChartsPerPage;
         i < (page + 1) * kChartsPerPage && i < static_cast<int>(chosen.size()); ++i)
        charts.push_back(chosen[static_cast<std::size_t>(i)]);
    return charts;
}
