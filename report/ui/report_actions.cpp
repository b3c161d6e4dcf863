/*
 * Runs the report's preview, print, export and e-mail actions for the open project. Each action
 * starts with CanReport and then builds a fresh ReportBuilder over a ReportProjectSource made from
 * the one results binding, while a ReportInProgress marker is held. Print paints pages as the
 * builder hands them out; export and e-mail go through Write and WriteReport. A TitleKeeper puts
 * the application's display name back when the action returns, and Fail shows each failure to the
 * user before returning it. Preview's print button reuses Print, with the preview dialog as the
 * print dialog's parent.
 */
#include "report/ui/report_actions.h"

#include "report/export_target.h"
#include "report/report_binding.h"
#include "report/report_renderer.h"
#include "report/ui/report_mail.h"
#include "report/ui/report_preview_dialog.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// The progress of one report: modal, so nothing else takes input while the
// report is prepared, with "Cancel" to stop it. It appears only when the
// report takes a moment.
class ReportProgressDialog {
public:
    // PageCount is the range's maximum, so each finished page moves the bar one step; for example,
    // page 3 of 12 shows 25%.
    ReportProgressDialog(QWidget* Parent, int PageCount)
        : m_dialog(QLatin1String(PreparingReportText), QStringLiteral("Cancel"), 0, PageCount,
                   Parent) {
        m_dialog.setObjectName(QStringLiteral("ReportProgress"));
        m_dialog.setWindowTitle(QStringLiteral("Pennarow Report"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // The dialog shows itself only once the work looks likely to run past 400 ms, so a short
        // report never flashes it.
        m_dialog.setMinimumDuration(400);
        // The dialog neither closes nor resets when it reaches PageCount, so the last page's
        // setValue leaves it and its cancel state as they are.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    // Called after every page; false once the user pressed "Cancel".
    bool operator()(int Done, int) {
        // The second argument, the page count, is unused because the range was fixed at
        // construction.
        m_dialog.setValue(Done); // a modal progress dialog lets its own events run here
        return !m_dialog.wasCanceled();
    }
    // The callback holds a pointer to this dialog. Write and Print keep the dialog alive until the
    // report run that calls it has returned.
    ReportProgress Callback() {
        return [this](int Done, int Count) { return (*this)(Done, Count); };
    }

private:
    QProgressDialog m_dialog;
};

// Letter portrait with zero margins and full-page painting, so page coordinates start at the
// paper's corner and the renderer places everything itself.
void SetUpPrinter(QPrinter& Printer) {
    Printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    Printer.setFullPage(true);
    Printer.setDocName(QStringLiteral("Pennarow Report"));
}

enum class PaintOutcome { Done, Cancelled, Failed };

// The painter begins on the first page rather than up front, so a run that yields no page never
// starts the printer. Each later page first asks for a new sheet. A false from the page callback,
// after a printer failure or from Progress after Cancel, stops the run.
PaintOutcome PaintReport(ReportBuilder& Builder, QPrinter& Printer, const ReportProgress& Progress,
                         QString& Error) {
    QPainter painter;
    int done = 0;
    const ReportBuilder::Outcome outcome = Builder.Run(
        [&](const ReportPage& page) {
            if (!painter.isActive()) {
                if (!painter.begin(&Printer)) {
                    Error = QStringLiteral("The printer could not be started.");
                    return false;
                }
            } else if (!Printer.newPage()) {
                Error = QStringLiteral("The printer took no further page.");
                return false;
            }
            ReportRenderer::Paint(painter, page);
            // Progress gets the number of pages painted so far, for example 1 after the first
            // page, and its answer decides whether the builder goes on.
            return Progress(++done, Builder.PageCount());
        },
        Error);
    // The painter is ended on every outcome, so the printer job is closed after cancel and failure
    // too.
    if (painter.isActive())
        painter.end();
    // Error is filled both by the page callback and by Run itself. Any error text wins over the
    // builder's outcome, so a run that failed is reported as Failed even if it also stopped early.
    if (!Error.isEmpty())
        return PaintOutcome::Failed;
    return outcome == ReportBuilder::Outcome::Done ? PaintOutcome::Done : PaintOutcome::Cancelled;
}

// The application's title is the same after an action as before it.
class TitleKeeper {
public:
    // Records the display name at construction. The destructor writes it back only if it changed
    // during the action.
    TitleKeeper() : m_title(QGuiApplication::applicationDisplayName()) {}
    ~TitleKeeper() {
        if (QGuiApplication::applicationDisplayName() != m_title)
            QGuiApplication::setApplicationDisplayName(m_title);
    }

private:
    QString m_title;
};

// The primary screen's logical dpi, rounded (for example 96 or 120), or 96 when there is no
// primary screen.
int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96;
}

} // namespace

// Preview leaves the switch and takes the text after it, which also serves any value outside the
// enum.
QString ReportActionErrorText(ReportAction Action) {
    switch (Action) {
    case ReportAction::Mail:
        return QStringLiteral("An error has occurred while e-mailing.");
    case ReportAction::Export:
        return QStringLiteral("An error has occurred while exporting the active report.");
    case ReportAction::Print:
        return QStringLiteral("An error has occurred while printing.");
    case ReportAction::Preview:
        break;
    }
    return QStringLiteral("An error has occurred during print preview.");
}

ReportActions::ReportActions(AppContext& App) : ReportActions(App, BindReportToResults(App)) {}

ReportActions::ReportActions(AppContext& App, ReportResultsBinding Binding)
    : m_app(App), m_binding(std::move(Binding)) {}

// A missing project is checked before the system count, so it is the refusal shown even when there
// are no systems either. A refusal is shown as an information box and stored in Result with its
// text. True leaves Result untouched.
bool ReportActions::CanReport(ReportActionResult& Result) const {
    const char* refusal = nullptr;
    if (!m_app.Document.state().ProjectActive)
        refusal = NoActiveProjectReportText;
    else if (m_app.Document.SystemCount() == 0)
        refusal = NoSystemsReportText;
    if (refusal == nullptr)
        return true;
    m_app.Messages.Show(refusal, MessageIcon::Information, MessageButtons::Ok);
    Result = {ReportActionResult::Refused, QLatin1String(refusal), {}};
    return false;
}

// Detail, when given, goes on its own line below the action's sentence, for example "An error has
// occurred while printing." followed by "The printer took no further page."
ReportActionResult ReportActions::Fail(ReportAction Action, const QString& Detail) const {
    QString text = ReportActionErrorText(Action);
    if (!Detail.isEmpty())
        text += QLatin1Char('\n') + Detail;
    m_app.Messages.Show(text.toStdString(), MessageIcon::Error, MessageButtons::Ok);
    return {ReportActionResult::Failed, text, {}};
}

QString ReportActions::DateText() const {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

ReportWriteResult ReportActions::Write(const ReportOptions& Options, ReportFormat Format,
                                       const QString& FileName, QWidget* Parent) {
    const ReportInProgress busy;
    ReportProjectSource source(m_app, m_binding);
    ReportBuilder builder(source.Sources(), Options, DateText());
    // The progress dialog is made after the builder because its range is the builder's page count.
    ReportProgressDialog progress(Parent, builder.PageCount());
    ReportWriteOptions options;
    // PDF output gets a resolution derived from the screen's dpi.
    options.PdfResolution = PdfInputResolution(ScreenDpi());
    options.Title = QStringLiteral("Pennarow Report - ") + ReportBaseName(m_app.Document.state());
    return WriteReport(builder, Format, FileName, progress.Callback(), options);
}

ReportActionResult ReportActions::Preview(const ReportOptions& Options, QWidget* Parent) {
    ReportActionResult result;
    if (!CanReport(result))
        return result;
    // Declared first, so the title is restored last, after the dialog, the builder and the busy
    // marker are gone.
    const TitleKeeper title;
    const ReportInProgress busy;
    ReportProjectSource source(m_app, m_binding);
    ReportBuilder builder(source.Sources(), Options, DateText());
    // The print callback needs the dialog as its parent, but the dialog does not exist yet while
    // its constructor's arguments are built. The lambda captures shown by reference and reads it
    // only when printing is asked for, which is after the assignment below.
    ReportPreviewDialog* shown = nullptr;
    ReportPreviewDialog dialog(
        builder,
        [&] {
            Print(Options, shown);
            builder.ForgetLoadedRecord(); // printing went through every system
        },
        Parent);
    shown = &dialog;
    dialog.exec();
    // A preview error is read after the dialog closes and is reported once, through Fail.
    if (!dialog.Error().isEmpty())
        return Fail(ReportAction::Preview, dialog.Error());
    return {};
}

ReportActionResult ReportActions::Print(const ReportOptions& Options, QWidget* Parent) {
    ReportActionResult result;
    if (!CanReport(result))
        return result;
    const TitleKeeper title;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, Parent);
    dialog.setObjectName(QStringLiteral("ReportPrint"));
    // Cancelling the print dialog returns before any report is built or any busy marker is taken.
    if (dialog.exec() != QDialog::Accepted)
        return {ReportActionResult::Cancelled, {}, {}};
    const ReportInProgress busy;
    ReportProjectSource source(m_app, m_binding);
    ReportBuilder builder(source.Sources(), Options, DateText());
    ReportProgressDialog progress(Parent, builder.PageCount());
    QString error;
    // Done and Cancelled return without a message. Only Failed reaches Fail, with the painter's or
    // builder's error text.
    switch (PaintReport(builder, printer, progress.Callback(), error)) {
    case PaintOutcome::Done:
        return {};
    case PaintOutcome::Cancelled:
        return {ReportActionResult::Cancelled, {}, {}};
    case PaintOutcome::Failed:
        break;
    }
    return Fail(ReportAction::Print, error);
}

ReportActionResult ReportActions::Export(const ReportOptions& Options, ReportFormat Format,
                                         QWidget* Parent) {
    ReportActionResult result;
    if (!CanReport(result))
        return result;
    const ReportFormatInfo& info = ReportFormatOf(Format);
    // The save dialog opens in the project file's folder, or in the home folder when the project
    // has no file name yet.
    const QString folder =
        m_app.Document.state().ProjectFileName.empty()
            ? QDir::homePath()
            : QFileInfo(QString::fromStdString(m_app.Document.state().ProjectFileName))
                  .absolutePath();
    QFileDialog dialog(Parent, QStringLiteral("Export Energy Savings Estimation Report"), folder,
                       QLatin1String(info.Filter));
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QLatin1String(info.Extension));
    dialog.selectFile(ReportBaseName(m_app.Document.state()) + QLatin1Char('.') +
                      QLatin1String(info.Extension));
    // An accepted dialog with no selected file also counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {ReportActionResult::Cancelled, {}, {}};
    // "r.html" typed while the chooser shows JPG is an HTML report, not JPEG
    // pictures named r_1.html.
    const ReportExportChoice choice =
        ChooseReportExport(dialog.selectedFiles().constFirst(), Format);
    // The format used is the one ChooseReportExport settled on, which can differ from the Format
    // the dialog was opened with.
    return ExportTo(Options, choice.Format, choice.FileName, Parent);
}

ReportActionResult ReportActions::ExportTo(const ReportOptions& Options, ReportFormat Format,
                                           const QString& FileName, QWidget* Parent) {
    ReportActionResult result;
    if (!CanReport(result))
        return result;
    const TitleKeeper title;
    const ReportWriteResult written = Write(Options, Format, FileName, Parent);
    if (written.Outcome == ReportWriteResult::Cancelled)
        return {ReportActionResult::Cancelled, {}, {}};
    if (written.Outcome == ReportWriteResult::Failed)
        return Fail(ReportAction::Export, written.Error);
    // A word processor opens the RTF report at once, ready for editing.
    if (Format == ReportFormat::Rtf)
        QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
    // Files lists what WriteReport produced, which can be several files, as picture exports are.
    return {ReportActionResult::Done, {}, written.Files};
}

ReportActionResult ReportActions::Mail(const ReportOptions& Options, QWidget* Parent) {
    ReportActionResult result;
    if (!CanReport(result))
        return result;
    const TitleKeeper title;
    // The PDF goes to the project's temp folder, or to the system temp folder when none is set,
    // and is named after the project.
    const QString folder = m_app.Document.state().TempFolder.empty()
                               ? QDir::tempPath()
                               : QString::fromStdString(m_app.Document.state().TempFolder);
    // m_pdfFile is set before writing, so ReportPdfFile names this path even when the write then
    // fails or is cancelled.
    m_pdfFile =
        QDir(folder).filePath(ReportBaseName(m_app.Document.state()) + QStringLiteral(".pdf"));
    const ReportWriteResult written = Write(Options, ReportFormat::Pdf, m_pdfFile, Parent);
    if (written.Outcome == ReportWriteResult::Cancelled)
        return {ReportActionResult::Cancelled, {}, {}};
    if (written.Outcome == ReportWriteResult::Failed)
        return Fail(ReportAction::Mail, written.Error);
    MailMessage message;
    message.AttachmentPath = m_pdfFile;
    // Every part of the message except the attachment is left empty, so the compose window opens
    // with only the PDF attached.
    const int code = SendMailWithAttachment(message);
    const QString text = MailFailureText(code, m_pdfFile);
    // Success, and the user closing the compose window, both give an empty text and count as Done.
    if (text.isEmpty())
        return {ReportActionResult::Done, {}, written.Files};
    // A missing mail program, or a hand-off that could not start, is shown as a warning. Other
    // codes are shown as errors. The result is Failed either way and still lists the written
    // files.
    m_app.Messages.Show(text.toStdString(),
                        code == MailResult::NoMailProgram || code == MailResult::NoHandOff
                            ? MessageIcon::Warning
                            : MessageIcon::Error,
                        MessageButtons::Ok);
    return {ReportActionResult::Failed, text, written.Files};
}
