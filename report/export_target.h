// Where a report export may write, and what it may replace or remove there.
//
// An export replaces a regular file or takes a free name; a folder, a device
// or a FIFO is refused. Whatever it writes besides the target (the pictures'
// folder of an HTML report, the pages of a picture export) goes first into a
// hidden work folder of its own beside the target, ".report-XXXXXX", which
// holds a record of every file put into it. The record is what proves a
// folder or a page the export's own: only what a record lists is ever
// replaced or removed, a link is never followed, and a work folder left
// behind by an export that was killed is removed by the next export beside it.
#pragma once

#include "report/report_format.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <system_error>

// The cause as the system words it: "No space left on device", "Permission denied".
QString ReportErrorText(std::error_code Error);
QString ReportErrorText(int Errno);

// Why writing to File failed. Qt words a write that stopped short (the disk
// filled up half way through a block) as "Unknown error"; one more byte at the
// end of the file, a temporary one that is dropped anyway, makes the system
// name the cause.
QString ReportWriteFailure(QFileDevice& File);

// Why FileName cannot be an export's output ("is a folder", "is not a regular
// file"; links followed), or nothing when it may be written.
std::optional<QString> ReportTargetRefusal(const QString& FileName);

// Removes the work folders that killed exports left beside Target: those
// whose record proves them an export's, that no running export holds and that
// were last changed before this call. Anything else is left alone.
void RemoveKilledReportWork(const QString& Target);

// The hidden folder an export works in, beside its target. Removed with what
// it holds unless it became the target's folder.
class ReportWorkFolder {
public:
    explicit ReportWorkFolder(const QString& Target);
    ~ReportWorkFolder();
    ReportWorkFolder(const ReportWorkFolder&) = delete;
    ReportWorkFolder& operator=(const ReportWorkFolder&) = delete;

    bool IsValid() const;
    // Why the folder could not be made.
    QString Error() const;
    QString Path() const;

    // Records Name as the export's own and answers the path to write it to;
    // empty, with Error set, when the record could not be written.
    QString Add(const QString& Name, QString& Error);
    // Renames the added file Name to Target (a regular file or a free name).
    bool MoveOut(const QString& Name, const QString& Target, QString& Error);
    // The folder takes the name Folder: a free name, or a folder an earlier
    // export made there that holds nothing but what its record lists (it is
    // replaced). Anything else of that name, a link above all, is left as it
    // is and refused.
    bool BecomeFolder(const QString& Folder, QString& Error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Why an HTML export cannot put its pictures in Folder (asked before the
// report is written, so that the user does not wait for a refusal), or
// nothing when the name is free or an earlier export's folder.
std::optional<QString> ReportFolderRefusal(const QString& Folder);

// The hidden record beside a picture export's pages: ".<target's name>.pages".
QString ReportPageRecord(const QString& Target);
// After a picture export has placed its Pages for Target: removes the pages of
// the earlier export to Target that this one did not replace (only files the
// earlier record lists, still as it left them) and records the new ones.
bool ReplaceEarlierPages(const QString& Target, const QStringList& Pages, ReportWorkFolder& Work,
                         QString& Error);

// The window's export: the format the typed name's extension names, else the
// chooser's, whose extension is then added to the name.
struct ReportExportChoice {
    ReportFormat Format;
    QString FileName;
};
ReportExportChoice ChooseReportExport(const QString& Typed, ReportFormat Chooser);

// A text of the project as an RTF or HTML report shows it: control characters
// escaped as the command-line tool shows them, line breaks and tabs kept.
QString ReportShownText(const QString& Text);
