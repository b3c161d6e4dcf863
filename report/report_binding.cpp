/*
 * Connects the report to the program's shown results: a binding of three callables over
 * App.Document.results(), and a lookup that copies one chart's data out of a results run's charts.
 */
#include "report/report_binding.h"

#include "app/shown_results.h"

bool ReportChartOf(const SystemCharts& Charts, ReportChart Chart, ReportChartData& Data) {
    // No chart data until a run has filled the charts.
    if (!Charts.Filled)
        return false;
    switch (Chart) {
    case ReportChart::SystemPayback:
        Data = Charts.Payback;
        return true;
    case ReportChart::ProjectPayback:
        Data = Charts.ProjectPayback;
        return true;
    case ReportChart::ProjectCashFlow:
        Data = Charts.ProjectCashFlow;
        return true;
    case ReportChart::DutyCycle:
        Data = Charts.DutyCycle;
        return true;
    case ReportChart::PowerRequired:
        Data = Charts.PowerRequired;
        return true;
    case ReportChart::EnergyUsage:
        Data = Charts.EnergyUsage;
        return true;
    case ReportChart::Co2Emissions:
        Data = Charts.Co2Emissions;
        return true;
    case ReportChart::EnergySavings:
        Data = Charts.EnergySavings;
        return true;
    }
    // Reached only for a Chart value outside the listed ones.
    return false;
}

ReportResultsBinding BindReportToResults(AppContext& App) {
    ShownResults& fields = App.Document.results();
    // Each callable captures the ShownResults by reference, so the binding must not outlive
    // App.Document's results.
    return {[&fields](int SystemIndex) { return fields.showSystemResults(SystemIndex); },
            [&fields] { return fields.resultSet(); },
            [&fields](ReportChart Chart, ReportChartData& Data) {
                return ReportChartOf(fields.charts(), Chart, Data);
            }};
}
