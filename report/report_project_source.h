// The report's data set on the open project: record n is the n-th system in
// tree order (SystemOrder). Moving to a record calculates that system and runs
// its results, so the variables and the charts then answer for it; charts are
// drawn in memory for the system just calculated and never taken over from
// another one.
#pragma once

#include "report/report_variables.h"

#include <functional>

// What the report needs from the results: the run that fills the result fields
// for a system (true on success), the fields' texts, and a chart of the last run
// drawn into a picture.
struct ReportResultsBinding {
    std::function<bool(int SystemIndex)> ShowSystemResults;
    ResultFieldText FieldText;
    std::function<bool(ReportChart Chart, QPicture& Picture)> DrawChart;
};

class ReportProjectSource : public ReportRecords, public ReportChartSource {
public:
    ReportProjectSource(AppContext& App, ReportResultsBinding Binding);

    int RecordCount() const override;
    bool MoveTo(int Record, QString& Error) override;
    bool DrawChart(ReportChart Chart, QPicture& Picture) override;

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
