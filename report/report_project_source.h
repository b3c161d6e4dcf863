// The report's data set on the open project: record n is the n-th system in
// tree order (SystemOrder). The first move calculates every system once (the
// summary page's totals count them all); moving to a record then reads that
// system's results, so the variables and the charts answer for it; a chart is
// that of the system just read, never taken over from another one.
#pragma once

#include "report/report_variables.h"

#include <functional>

// What the report needs from the results: the run that reads the results of a
// calculated system (true on success), the numbers of the last run, and the
// chart data of that run.
struct ReportResultsBinding {
    std::function<bool(int SystemIndex)> ShowSystemResults;
    ReportResultSource Results;
    std::function<bool(ReportChart Chart, ReportChartData& Data)> ChartOf;
};

class ReportProjectSource : public ReportRecords, public ReportChartSource {
public:
    ReportProjectSource(AppContext& App, ReportResultsBinding Binding);

    int RecordCount() const override;
    bool MoveTo(int Record, QString& Error) override;
    bool ChartOf(ReportChart Chart, ReportChartData& Data) override;

    ReportSources Sources() { return {*this, m_variables, *this}; }
    // The system of the record moved to last (0 before any).
    int SystemIndex() const { return m_system; }

private:
    AppContext& m_app;
    ReportResultsBinding m_binding;
    ReportVariables m_variables;
    int m_system = 0;
    bool m_allCalculated = false;
};

// While a report is prepared nothing may replace or close the project it reads:
// the hand-off poll waits while one of these lives.
class ReportInProgress {
public:
    ReportInProgress();
    ~ReportInProgress();
    ReportInProgress(const ReportInProgress&) = delete;
    ReportInProgress& operator=(const ReportInProgress&) = delete;

    static bool Active();
};

// The name a report's files take: the project file's name without folder and
// extension, or "Energy Project" for a project never saved.
QString ReportBaseName(const TApplicationState& State);
