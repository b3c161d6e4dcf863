/*
 * Builds a modal dialog with one HTML view and a Close button, and rebuilds that view's whole
 * content on each Refresh. Refresh reads the customer fields from App.Workspace and the systems
 * from the engine's project analysis. It recalculates every system with CalculateSingleSystem
 * before reading its results, then adds a project total. Project text is HTML-escaped before it
 * enters the markup, and numbers are formatted by FloatToText, so the view depends on the order:
 * calculate first, then read.
 */
#include "shell/workspace_window.h"

#include "app/project_session.h"
#include "engine/text_routines.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>

namespace {

// toHtmlEscaped turns &, <, > and double quotes into entities, so a company such as "A&B <North>"
// shows as typed and cannot break the table markup.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// Only the decimals argument varies between calls; the other FloatToText arguments are fixed here,
// so every number in the view is formatted the same way.
QString Number(double value, int decimals) {
    return QString::fromStdString(FloatToText(0, decimals, false, value));
}

// Code 0 depends on the application: type 1 gives "Throttling Valve" and any other type gives
// "Inlet Vane". Codes outside 0..4 give an empty string, which leaves the table cell blank.
const char* MethodName(int application, int flowControl) {
    switch (flowControl) {
    case 0:
        return application == 1 ? "Throttling Valve" : "Inlet Vane";
    case 1:
        return "Outlet Damper";
    case 2:
        return "Custom 1";
    case 3:
        return "Custom 2";
    case 4:
        return "None (Across-the-Line)";
    default:
        return "";
    }
}

} // namespace

// The Close button emits rejected, which is wired to reject, so closing by button or by Escape
// both end the modal dialog the same way.
WorkspaceWindow::WorkspaceWindow(AppContext& App, QWidget* Parent) : QDialog(Parent), m_app(App) {
    setObjectName(QStringLiteral("FanForm"));
    setWindowTitle(QStringLiteral("Pennarow"));
    setModal(true);
    m_view = new QTextBrowser;
    m_view->setObjectName(QStringLiteral("ProjectView"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(820, 560);
}

void WorkspaceWindow::Refresh() {
    const TWorkspaceFields& f = m_app.Workspace;
    TZelEnergyProjectAnalysis& project = m_app.Engine.ProjectAnalysis;
    const QString currency = QString::fromStdString(m_app.State.CurrencySymbol);
    // The placeholder bypasses Html because its angle brackets are already written as entities; a
    // real name is escaped.
    QString html = QStringLiteral("<h2>%1</h2>")
                       .arg(f.ProjectName.empty() ? QStringLiteral("Project: &lt;No Name&gt;")
                                                  : Html(f.ProjectName));
    // City, state and country are joined with single spaces, so an empty field leaves a doubled
    // space rather than a gap marker.
    html += QStringLiteral("<p>%1<br>%2<br>%3 %4 %5</p>")
                .arg(Html(f.CompanyFor), Html(f.ContactFor), Html(f.CityFor), Html(f.StateFor),
                     Html(f.CountryFor));
    html += QStringLiteral("<p>Utility: %1</p>").arg(Html(f.UtilityName));
    html +=
        QStringLiteral("<table border=1 cellpadding=4 cellspacing=0><tr><th>#</th><th>System</th>"
                       "<th>Flow control</th><th>Motor</th><th>Energy saved kWh/yr</th>"
                       "<th>Saved per year</th><th>Payback years</th></tr>");
    // Systems are numbered from 1 through SystemCount inclusive. Each is recalculated just before
    // its results are read, so the row reflects the current inputs. Every result here and in the
    // totals uses the same index 3, so rows and totals agree.
    for (int i = 1; i <= project.SystemCount(); ++i) {
        CalculateSingleSystem(m_app, i);
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        // Payback can be non-finite, for example when nothing is saved; such a value prints as
        // "never" instead of a raw infinity.
        const double payback = s.FlowControl_PaybackTime(3);
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=right>%4 hp</td>"
                               "<td align=right>%5</td><td align=right>%6 %7</td>"
                               "<td align=right>%8</td></tr>")
                    .arg(i)
                    .arg(Html(s.Application_Description()))
                    .arg(QLatin1String(MethodName(s.Application_Type(), s.Flow_Control())))
                    .arg(Number(s.Mtr_Hp(), 1))
                    .arg(Number(s.FlowControl_SavedOperatingPowerPerYearTotal(3), 0))
                    .arg(currency, Number(s.FlowControl_SavedCostPerYearTotal(3), 0))
                    .arg(std::isfinite(payback) ? Number(payback, 1) : QStringLiteral("never"));
    }
    // The table is closed even with no systems, so an empty project still shows the header row,
    // followed by the note below.
    html += QStringLiteral("</table>");
    if (project.SystemCount() == 0) {
        html += QStringLiteral("<p>This project does not contain any systems yet.</p>");
    } else {
        // The project as a whole, its utility incentive included.
        const double payback = project.FlowControl_PaybackTime(3);
        html += QStringLiteral("<h3>Project</h3><p>Energy saved: %1 kWh per year<br>"
                               "Saved per year: %2 %3<br>CO2 avoided: %4 %5 per year<br>"
                               "Payback: %6</p>")
                    .arg(Number(project.FlowControl_SavedOperatingPowerPerYearTotal(3), 0))
                    .arg(currency, Number(project.FlowControl_SavedCostPerYearTotal(3), 0))
                    .arg(Number(project.FlowControl_SavedCo2WeightPerYearTotal(3), 0))
                    .arg(QString::fromStdString(m_app.Setup.WeightLabel))
                    .arg(std::isfinite(payback) ? Number(payback, 1) + QStringLiteral(" years")
                                                : QStringLiteral("never"));
    }
    // setHtml replaces everything, so calling Refresh repeatedly never stacks old content.
    m_view->setHtml(html);
}
