// The report written to a file in one of the seven formats, from the same pages
// the preview shows. Every output is written beside its target under a
// temporary name and takes the target's name only when complete, so a failed or
// cancelled report leaves no file behind and an older file of that name intact.
#pragma once

#include "report/report_builder.h"
#include "report/report_format.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Pixels per inch of the page pictures.
inline constexpr int ReportPictureDpi = 150;
// The PDF's resolution: the screen's when at most 120 pixels per inch, else 96.
int PdfInputResolution(int ScreenDpi);

// Called after every page; answers false to cancel the report.
using ReportProgress = std::function<bool(int PagesDone, int PageCount)>;

struct ReportWriteResult {
    enum Status { Written, Cancelled, Failed } Outcome = Failed;
    QString Error;
    QStringList Files; // what was written (a picture format writes one file per page)
};

struct ReportWriteOptions {
    int PdfResolution = 96;
    // A PDF of this many pages or more is written in two halves at once, on
    // two threads, and joined (when the machine has two cores).
    int PdfHalvesFrom = 40;
    QString Title = QStringLiteral("Pennarow Report");
};

ReportWriteResult WriteReport(ReportBuilder& Builder, ReportFormat Format, const QString& FileName,
                              const ReportProgress& Progress = {},
                              const ReportWriteOptions& Options = {});

// The file names of a picture export: the target for a one-page report, else
// the target's base name followed by "_" and the page number, padded to the
// width of the last one so the files sort in page order.
QStringList ReportPictureFileNames(const QString& FileName, int PageCount);
// The folder beside an HTML report that holds its chart pictures.
QString ReportHtmlPictureFolder(const QString& HtmlFileName);
