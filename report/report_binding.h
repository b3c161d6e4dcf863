// Where the report meets the results: the run that reads the results of a
// system, those results, and the chart data of that run.
#pragma once

#include "report/report_project_source.h"

// The binding for the program's own results on App (App.Document.results() and its charts).
ReportResultsBinding BindReportToResults(AppContext& App);

// The chart Chart of a results run; false before any run filled the charts.
bool ReportChartOf(const SystemCharts& Charts, ReportChart Chart, ReportChartData& Data);
