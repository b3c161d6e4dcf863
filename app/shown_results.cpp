/*
 * Keeps the results of the last run for display. showSystemResults reads them through ReadResults,
 * builds chart inputs and charts from them, bumps the counters and calls every listener. clear
 * drops only the flag behind text and resultSet, so numbers, charts and counters stay. After a
 * run, a life-cycle change in the document reprices just the cash-flow charts from the amounts
 * kept in m_chartInputs. Listeners are callbacks keyed by growing ids and are called from a copy
 * of the list.
 */
#include "app/shown_results.h"

#include "app/app_context.h"
#include "app/project_systems.h"
#include "app/result_texts.h"
#include "engine/debug_log.h"

#include <utility>

namespace {

// The method the results compare with the drive: the system's own.
constexpr int kPresentMethod = 3;

} // namespace

ShownResults::ShownResults(AppContext& App) : m_app(App) {
    // The results live in the document and go before it; the destructor lets go.
    m_lifeCycleConnection = QObject::connect(&m_app.Document, &ProjectDocument::lifeCycleChanged,
                                             [this] { ApplyLifeCycleInputs(); });
}

ShownResults::~ShownResults() {
    QObject::disconnect(m_lifeCycleConnection);
}

void ShownResults::ApplyLifeCycleInputs() {
    // Before any run there are no cash-flow charts to redraw, but the
    // project's life-cycle figures still follow the inputs.
    if (!m_charts.Filled) {
        Notify();
        return;
    }
    const TLifeCycleInputs& inputs = m_app.Document.LifeCycle();
    // Equal inputs end here without Notify, so a signal that leaves the life-cycle inputs as they
    // were redraws nothing; only the system's stored inputs are compared.
    if (inputs == m_chartInputs.LifeCycle.Inputs)
        return;
    // The amounts are the payback table's of the last run; only the inputs change.
    for (TLifeCycleResult* r : {&m_chartInputs.LifeCycle, &m_chartInputs.ProjectLifeCycle})
        *r = LifeCycle(inputs, r->NetInvestment, r->YearlySavedCost, r->YearlyRebates);
    // The numbers follow too, even after a clear, so lastRun matches the redrawn charts.
    m_results.System.LifeCycle = m_chartInputs.LifeCycle;
    m_results.Project.LifeCycle = m_chartInputs.ProjectLifeCycle;
    BuildCashFlowCharts(m_charts, m_chartInputs);
    ++m_cashFlowRevision;
    Notify();
}

int ShownResults::addListener(std::function<void()> listener) {
    m_listeners.emplace_back(m_nextListenerId, std::move(listener));
    // Ids start at 1 and only grow, so an id is not handed out twice and a removed one stays
    // removed.
    return m_nextListenerId++;
}

void ShownResults::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

std::string ShownResults::text(ResultItem item) const {
    return m_hasResults ? ResultText(m_results, item) : std::string(kNotAvailableText);
}

ResultColor ShownResults::color(ResultItem item) const {
    // Keyed on m_runCount rather than m_hasResults, so after a clear the colours still follow the
    // last run; before any run every item uses the plain window-text colour.
    return m_runCount == 0 ? ResultColor::WindowText : resultColor(m_results, item);
}

void ShownResults::clear() {
    // Numbers, charts and counters stay, which is what lastRun, charts and the colours rely on.
    m_hasResults = false;
    Notify();
}

void ShownResults::Notify() {
    // A listener may remove itself while being told.
    const auto listeners = m_listeners;
    // Because the copy is walked, a listener removed by an earlier one during the same pass is
    // still called once.
    for (const auto& entry : listeners)
        entry.second();
}

void ShownResults::WriteDebugLogs(const TZelEnergySystemAnalysis& System) const {
    std::string fileName = analysisLogFileName;
    // The member name wins; an empty name falls back to a file name derived from the state's
    // ProgramPath.
    if (fileName.empty())
        fileName = ::AnalysisLogFileName(m_app.Document.state().ProgramPath);
    bool ok = false;
    TZelDebugLog log(ok, {true, fileName});
    // A log that fails to open skips both writes silently, and the run carries on.
    if (!ok)
        return;
    System.DebugLog(log);
    m_app.Document.engine().ProjectAnalysis.DebugLog(log);
}

bool ShownResults::showSystemResults(int SystemIndex) {
    const TZelEnergyProjectAnalysis& project = m_app.Document.engine().ProjectAnalysis;
    // The calculation has initialised the system; the results only read it.
    if (!project.IsAnalysable(SystemIndex))
        return false;
    // Read into a local first, so nothing shown changes until the system has passed the check and
    // the read is done.
    ResultSet results = ReadResults(m_app, SystemIndex);
    if (analysisLogging)
        WriteDebugLogs(*project.SystemAnalysis(SystemIndex));

    m_results = std::move(results);
    m_hasResults = true;
    const SystemResults& s = m_results.System;
    const TZelEnergySystemAnalysis& a = *project.SystemAnalysis(SystemIndex);
    const int fc = kPresentMethod;
    ChartInputs in;
    in.SystemTitle = s.Title;
    // The comparison series is titled by the flow-control text, or by the system type when that
    // text is empty.
    in.CompareTitle = s.FlowControl.empty() ? s.Type : s.FlowControl;
    in.ProjectName = m_app.Document.Customer().ProjectName;
    in.PaybackMode = ResultText(m_results, ResultItem::PaybackMode);
    a.Flow_Percent_AsArray(in.FlowPercent);
    a.Flow_Time_AsArray(in.FlowTime);
    // Each pair fills the compare series with the present method fc and the drive series with
    // method 1.
    a.FlowPercent_OperatingPowerRequiredTotal_AsArray(fc, in.PowerCompare);
    a.FlowPercent_OperatingPowerRequiredTotal_AsArray(1, in.PowerDrive);
    a.FlowPercent_OperatingPowerPerYearTotal_AsArray(fc, in.EnergyCompare);
    a.FlowPercent_OperatingPowerPerYearTotal_AsArray(1, in.EnergyDrive);
    a.FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(fc, in.EnergySavings);
    a.FlowPercent_Co2WeightPerYearTotal_AsArray(fc, in.Co2Compare);
    a.FlowPercent_Co2WeightPerYearTotal_AsArray(1, in.Co2Drive);
    a.PaybackPerYear_PaybackTotal_AsArray(fc, in.Payback);
    project.PaybackPerYear_PaybackTotal_AsArray(fc, in.ProjectPayback);
    in.AutoPowerUnits = m_results.Units.AutoPowerUnits;
    in.MetricUnits = m_results.Units.MetricUnits;
    in.WeightLabel = m_results.Units.WeightLabel;
    in.CurrencySymbol = m_results.Units.CurrencySymbol;
    in.LifeCycle = s.LifeCycle;
    in.ProjectLifeCycle = m_results.Project.LifeCycle;
    in.Systems = s.Systems;
    // Charts are built before the inputs are moved into m_chartInputs, which keeps them for later
    // life-cycle redraws.
    m_charts = BuildSystemCharts(in);
    m_chartInputs = std::move(in);
    // Both counters move on every successful run, while cashFlowRevision also moves on life-cycle
    // changes alone.
    ++m_runCount;
    ++m_cashFlowRevision;
    Notify();
    return true;
}
