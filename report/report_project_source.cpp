/*
 * Serves report records from the open project. On its first call, MoveTo calculates every system
 * once. Each call then selects the system that a record names through the project's system order,
 * and ChartOf answers charts only while a system is selected. ReportInProgress objects keep a
 * shared counter that tells whether any report is being prepared.
 */
#include "report/report_project_source.h"

#include "app/project_session.h"

#include <QFileInfo>

namespace {

// The count of live ReportInProgress objects; Active is true while it is above zero.
int g_reportsInProgress = 0;

} // namespace

ReportProjectSource::ReportProjectSource(AppContext& App, ReportResultsBinding Binding)
    : m_app(App), m_binding(std::move(Binding)), m_variables(App, m_binding.Results) {}

int ReportProjectSource::RecordCount() const {
    return m_app.Document.engine().ProjectAnalysis.SystemCount();
}

bool ReportProjectSource::MoveTo(int Record, QString& Error) {
    // Cleared first so that after any failure below no system is selected and ChartOf answers
    // false.
    m_system = 0;
    // The summary page's project totals count every system: each one is
    // calculated with the project's values before the first page.
    if (!m_allCalculated) {
        for (int i = 1; i <= RecordCount(); ++i) {
            if (!CalculateSingleSystem(m_app, i)) {
                Error = QStringLiteral("System %1 cannot be calculated.").arg(i);
                return false;
            }
        }
        m_allCalculated = true;
    }
    // Record n reads SystemOrder[n], so slot 0 is never read; a Record below 1 or at or past the
    // end gives index 0, which goes to the check below.
    const int index =
        Record >= 1 && Record < static_cast<int>(m_app.Document.state().SystemOrder.size())
            ? m_app.Document.state().SystemOrder[static_cast<std::size_t>(Record)]
            : 0;
    if (!m_app.Document.engine().ProjectAnalysis.IsValidSystemIndex(index)) {
        Error = QStringLiteral("System %1 of the report is not in the project.").arg(Record);
        return false;
    }
    // Every system was calculated above and nothing changes the project while a
    // report is prepared: the results are only read.
    if (m_binding.ShowSystemResults && !m_binding.ShowSystemResults(index)) {
        Error = QStringLiteral("System %1 cannot be calculated.").arg(index);
        return false;
    }
    m_system = index;
    m_variables.SetSystem(index);
    return true;
}

bool ReportProjectSource::ChartOf(ReportChart Chart, ReportChartData& Data) {
    return m_system != 0 && m_binding.ChartOf && m_binding.ChartOf(Chart, Data);
}

ReportInProgress::ReportInProgress() {
    ++g_reportsInProgress;
}

ReportInProgress::~ReportInProgress() {
    --g_reportsInProgress;
}

bool ReportInProgress::Active() {
    return g_reportsInProgress > 0;
}

QString ReportBaseName(const TApplicationState& State) {
    if (State.ProjectFileName.empty())
        return QLatin1String(NewProjectFileBaseName);
    // completeBaseName drops only the last suffix: "plant.v2.prj" gives "plant.v2".
    return QFileInfo(QString::fromStdString(State.ProjectFileName)).completeBaseName();
}
