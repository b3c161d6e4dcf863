// The results the program shows: the numbers of the last calculation run of
// the selected system and of the project (ResultSet, app/system_results.h),
// with the chart data of the same run. A run reads the numbers once; the
// estimator's labels, the Step 3 summary, the tables, the charts and the
// report's variables format them when they show them (app/result_texts.h),
// and are told after every run and every clear.
#pragma once

#include "app/result_charts.h"
#include "app/result_texts.h"
#include "app/system_results.h"
#include "engine/project_analysis.h"

#include <QMetaObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AppContext;

class ShownResults {
public:
    explicit ShownResults(AppContext& App);
    ~ShownResults();
    ShownResults(const ShownResults&) = delete;
    ShownResults& operator=(const ShownResults&) = delete;

    // ---- the run ----
    // Reads the results of system SystemIndex, which the calculation has
    // initialised (CalculateSingleSystem), and of the project, and builds the
    // charts from them. Never initialises the analysis. False, with nothing
    // changed, for a system the project cannot analyse (no system at that
    // index, an application or a present method without curves).
    bool showSystemResults(int SystemIndex);
    // No results from now on: every result reads "N/A". The last run stays
    // behind for what keeps showing it (lastRun).
    void clear();

    // The numbers of the last successful run, with their units; nullptr
    // before any run and after a clear.
    const ResultSet* resultSet() const { return m_hasResults ? &m_results : nullptr; }
    // The last successful run's numbers even after a clear: the Step 3
    // summary's duty-cycle rows and the payback colours keep showing them,
    // and the layout of the pages follows them. System.Index 0 before any run.
    const ResultSet& lastRun() const { return m_results; }

    // The text of Item as it is shown now: "N/A" without results.
    std::string text(ResultItem item) const;
    // Its colour: a payback time's is the last run's, also after a clear.
    ResultColor color(ResultItem item) const;

    // The system of the last successful run (0 before any).
    int systemIndex() const { return m_results.System.Index; }
    // The Step 4 row of yearly utility rebates (years 2 to 5) is shown only for
    // a yearly incentive.
    bool yearlyRebateRowVisible() const { return m_results.System.YearlyRebateRowVisible; }
    // Step 3 summary layout of the shown system: the flow-control row (not
    // for a cooling tower) and the days and weeks rows (daily hours only).
    bool flowControlRowVisible() const { return m_results.System.FlowControlRowVisible; }
    bool dailyHoursVisible() const { return m_results.System.DailyHoursVisible; }

    // The charts of the last run.
    const SystemCharts& charts() const { return m_charts; }
    // Counts the successful runs: the charts changed when it did.
    int runCount() const { return m_runCount; }
    // Counts the changes of the cash-flow charts: every run, and every change
    // of the project's life-cycle inputs after one (which redraws only them).
    int cashFlowRevision() const { return m_cashFlowRevision; }

    // While set, every successful run first writes the system's and then the
    // project's debug log to this file (empty: the analysis log of the user's
    // state folder).
    bool analysisLogging = false;
    std::string analysisLogFileName;

    // Called after a run, a clear or a change of the life-cycle inputs, so
    // that labels, charts and tables show the new results. The id removes the
    // listener again.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

private:
    void Notify();
    void ApplyLifeCycleInputs();
    void WriteDebugLogs(const TZelEnergySystemAnalysis& System) const;

    AppContext& m_app;
    ResultSet m_results;
    bool m_hasResults = false;
    int m_runCount = 0;
    SystemCharts m_charts;
    ChartInputs m_chartInputs; // of the last run
    int m_cashFlowRevision = 0;
    QMetaObject::Connection m_lifeCycleConnection;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListenerId = 1;
};

// Calls a function after every change of the shown results for as long as it
// lives: a widget that shows results holds one.
class ShownResultsListener {
public:
    ShownResultsListener(ShownResults& Results, std::function<void()> Changed)
        : m_results(Results), m_id(Results.addListener(std::move(Changed))) {}
    ~ShownResultsListener() { m_results.removeListener(m_id); }
    ShownResultsListener(const ShownResultsListener&) = delete;
    ShownResultsListener& operator=(const ShownResultsListener&) = delete;

private:
    ShownResults& m_results;
    int m_id;
};
