// Step 5's four report actions on the open project: preview, print, export and
// e-mail. Each checks that there is something to report, prepares the report
// with a progress dialog that can cancel it (the project cannot be replaced
// meanwhile), tells the user what went wrong, and returns what happened.
#pragma once

#include "app/app_context.h"
#include "report/report_choices.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/report_project_source.h"

#include <QStringList>

class QWidget;

struct ReportActionResult {
    enum Status { Done, Refused, Cancelled, Failed } What = Done;
    QString Message;   // what the user was told, if anything
    QStringList Files; // an export's or the e-mail's files
};

inline constexpr const char* NoActiveProjectReportText =
    "There is currently no active project, click on New under the File menu to start a project.";
inline constexpr const char* NoSystemsReportText = "Project does not contain any systems.";
inline constexpr const char* PreparingReportText = "Please wait preparing report....";

// The action's error text: "An error has occurred " and what was being done.
QString ReportActionErrorText(ReportAction Action);

class ReportActions {
public:
    // The report of App's project with its own results and charts.
    explicit ReportActions(AppContext& App);
    // Binding: how the report reaches the results (the tests give their own).
    ReportActions(AppContext& App, ReportResultsBinding Binding);

    ReportActionResult Preview(const ReportOptions& Options, QWidget* Parent);
    ReportActionResult Print(const ReportOptions& Options, QWidget* Parent);
    // Asks for the file in Format's save dialog, named after the project.
    ReportActionResult Export(const ReportOptions& Options, ReportFormat Format, QWidget* Parent);
    // Exports without asking (the file is chosen already).
    ReportActionResult ExportTo(const ReportOptions& Options, ReportFormat Format,
                                const QString& FileName, QWidget* Parent);
    ReportActionResult Mail(const ReportOptions& Options, QWidget* Parent);

    // The file the last e-mail action attached.
    QString ReportPdfFile() const { return m_pdfFile; }

private:
    // The two checks every action starts with; a refusal has been shown.
    bool CanReport(ReportActionResult& Result) const;
    ReportActionResult Fail(ReportAction Action, const QString& Detail) const;
    // Writes the report with the progress dialog.
    ReportWriteResult Write(const ReportOptions& Options, ReportFormat Format,
                            const QString& FileName, QWidget* Parent);
    QString DateText() const;

    AppContext& m_app;
    ReportResultsBinding m_binding;
    QString m_pdfFile;
};
