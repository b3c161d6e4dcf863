// What a report holds: the pages the Step 5 layout choices give for a project
// of a number of systems, in the order they are printed.
#pragma once

#include "report/report_layout.h"

#include <vector>

// The five kinds of page: the project summary, then per system its data page
// and up to three chart pages of two charts each.
enum class ReportPageKind { Summary = 1, SystemData = 2, Charts1 = 3, Charts2 = 4, Charts3 = 5 };

// The chart pictures, numbered as the report knows them (001 .. 008).
enum class ReportChart {
    SystemPayback = 1,
    DutyCycle = 2,
    PowerRequired = 3,
    EnergyUsage = 4,
    Co2Emissions = 5,
    EnergySavings = 6,
    ProjectPayback = 7,
    ProjectCashFlow = 8, // beside the project payback on the summary page
};

inline constexpr int ReportChartChoiceCount = 6; // G1 .. G6 choose charts 001 .. 006

// The Step 5 choices: the estimation page alone or the full report, its
// sections and its charts.
using ReportOptions = ReportLayoutChoices;

// The ticked chart boxes' charts in box order: they fill the chart pages'
// places one after another.
std::vector<ReportChart> ChosenCharts(const ReportOptions& Options);

// One page of the report: its kind and the pass (record 1.. = system in tree
// order) it is printed in.
struct ReportPlanEntry {
    ReportPageKind Kind = ReportPageKind::Summary;
    int Record = 1;
    bool operator==(const ReportPlanEntry&) const = default;
};

// The pages of a report over RecordCount systems, in print order. The passes
// end with the last record whatever a pass prints, so a report always ends;
// no system gives no page.
std::vector<ReportPlanEntry> PlanReport(const ReportOptions& Options, int RecordCount);

// The places of chart pictures on a chart page: page kind Charts1 holds the
// first two chosen charts, Charts2 the next two, Charts3 the last two.
std::vector<ReportChart> ChartsOfPage(const ReportOptions& Options, ReportPageKind Kind);
