/*
 * Drives the report actions against example projects: export, preview and mail, and the texts and
 * mail hand-off words behind them. The fixture gives each test its own temporary folder and,
 * through Binding, a callback recording which systems were shown and whether a report was in
 * progress each time. FakeMailProgram swaps the hand-off for a shell script that writes its
 * arguments, one per line, to a file MailArgs reads back. Dialogs are answered by zero-delay
 * timers that fire inside the dialog's own event loop, and the last test reads the exported PDF
 * with pdftotext.
 */
#include "app/project_session.h"
#include "app/shown_results.h"
#include "report/ui/report_actions.h"
#include "report/ui/report_mail.h"
#include "report/ui/report_preview_dialog.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses app, folder and messages from TestApp; the fixture adds only the temporary folder setup and
// the show and mail records.
class ReportActionsTest : public ::testing::Test, protected TestApp {
protected:
    // The document's temporary folder is moved into the test's folder and created, so the mail PDF
    // lands there and the refusal test can check it stays empty.
    ReportActionsTest() {
        app.Document.state().TempFolder = folder.filePath(QStringLiteral("temp")).toStdString();
        QDir().mkpath(QString::fromStdString(app.Document.state().TempFolder));
    }
    // The hand-off program is a shared setting reached by reference, so it is put back to
    // xdg-email after every test that FakeMailProgram changed.
    ~ReportActionsTest() override { MailHandOffProgram() = QStringLiteral("xdg-email"); }

    // Results that note, for each system shown, whether a report was in progress.
    ReportResultsBinding Binding() {
        // Records the system number and clears busyWhileShown if any call comes while no report is
        // in progress.
        return {[this](int System) {
                    shown.push_back(System);
                    busyWhileShown = busyWhileShown && ReportInProgress::Active();
                    return true;
                },
                []() -> const ResultSet* { return nullptr; },
                {}};
    }
    // A stand-in for the mail program that records its words and exits with Code.
    void FakeMailProgram(int Code) {
        const QString script = folder.filePath(QStringLiteral("mail.sh"));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script truncates mail-args.txt and writes each argument on its own line, so every
        // call leaves only its own words; arg fills %1 with the file and %2 with the exit code.
        file.write(QStringLiteral("#!/bin/sh\nfor word in \"$@\"; do printf '%s\\n' \"$word\"; "
                                  "done > '%1'\nexit %2\n")
                       .arg(folder.filePath(QStringLiteral("mail-args.txt")))
                       .arg(Code)
                       .toUtf8());
        file.close();
        // Owner execute permission lets the script be started directly as the program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MailHandOffProgram() = script;
    }
    // Empty when the script never ran.
    QString MailArgs() {
        QFile file(folder.filePath(QStringLiteral("mail-args.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // System numbers in the order the callback received them.
    std::vector<int> shown;
    // Stays true only if every callback ran while a report was in progress.
    bool busyWhileShown = true;
};

// With no project, export is refused with NoActiveProjectReportText; a new project without systems
// refuses mail with its own text. Neither writes the PDF or leaves a file in the temporary folder.
TEST_F(ReportActionsTest, NothingToReportIsRefusedWithItsMessage) {
    ReportActions actions(app, Binding());
    ReportActionResult r = actions.ExportTo(ReportOptions(), ReportFormat::Pdf,
                                            folder.filePath(QStringLiteral("a.pdf")), nullptr);
    EXPECT_EQ(r.What, ReportActionResult::Refused);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, NoActiveProjectReportText);

    ProjectSession(app).StartNew({});
    r = actions.Mail(ReportOptions(), nullptr);
    EXPECT_EQ(r.What, ReportActionResult::Refused);
    EXPECT_EQ(messages.Messages.back().Text, "Project does not contain any systems.");
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.pdf"))));
    EXPECT_TRUE(QDir(QString::fromStdString(app.Document.state().TempFolder)).isEmpty());
}

TEST_F(ReportActionsTest, ExportGoesThroughTheSystemsInTreeOrderWithTheHandOffPaused) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    const int count = app.Document.engine().ProjectAnalysis.SystemCount();
    ASSERT_GE(count, 3);
    // The tree shows the last system first.
    for (int i = 1; i <= count; ++i)
        app.Document.state().SystemOrder[static_cast<std::size_t>(i)] = i == 1 ? count : i - 1;
    ReportActions actions(app, Binding());
    ReportOptions options;
    // Without chart pages only the system order and the written file are checked.
    options.ChartPages = false;
    const QString file = folder.filePath(QStringLiteral("Riverside.pdf"));
    const ReportActionResult r = actions.ExportTo(options, ReportFormat::Pdf, file, nullptr);
    ASSERT_EQ(r.What, ReportActionResult::Done) << r.Message.toStdString();
    EXPECT_EQ(r.Files, QStringList{file});
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(shown.front(), count);
    EXPECT_EQ(shown[1], 1);
    // Every show came during the report, and the flag is off again afterwards.
    EXPECT_TRUE(busyWhileShown);
    EXPECT_FALSE(ReportInProgress::Active());
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(ReportActionsTest, PreviewBuildsPagesAsTheyAreShown) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    const int count = app.Document.engine().ProjectAnalysis.SystemCount();
    ReportActions actions(app, Binding());
    int pages = -1;
    std::vector<int> shownBeforeLast;
    // Once the preview is up, go to the last page, then close it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<ReportPreviewDialog*>(w);
            if (preview == nullptr || !preview->isVisible())
                continue;
            // Taken before any later page is shown, so the record holds only what building page 1
            // needed.
            pages = preview->PageCount();
            shownBeforeLast = shown;
            // It fits the screen it opens on (the offscreen one is 800 x 600).
            const QRect area = preview->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(preview->geometry()))
                << preview->geometry().width() << "x" << preview->geometry().height();
            // Showing the last page builds it, which shows the last system through the callback.
            preview->ShowPage(pages);
            EXPECT_EQ(preview->CurrentPage(), pages);
            // When REPORT_PREVIEW_PNG is set, page 2 is saved there as a picture, fitted to the
            // whole page if REPORT_PREVIEW_WHOLE is also set.
            if (const QString shot = qEnvironmentVariable("REPORT_PREVIEW_PNG"); !shot.isEmpty()) {
                preview->SetFitWholePage(qEnvironmentVariableIsSet("REPORT_PREVIEW_WHOLE"));
                preview->ShowPage(2);
                preview->grab().save(shot);
                preview->ShowPage(pages);
            }
            preview->accept();
        }
    });
    const ReportActionResult r = actions.Preview(ReportOptions(), nullptr);
    EXPECT_EQ(r.What, ReportActionResult::Done);
    // A summary page plus four pages per system: 3 systems give 13 pages.
    EXPECT_EQ(pages, 1 + count * 4);
    EXPECT_EQ(shownBeforeLast, std::vector<int>{1}); // only page 1 was built at first
    EXPECT_EQ(shown.back(), count);
    EXPECT_FALSE(ReportInProgress::Active());
}

// The window's export: an extension typed in the dialog that names a format
// chooses it; any other name gets the chooser's format and extension.
TEST_F(ReportActionsTest, ExportTakesTheFormatOfTheTypedExtension) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Warehouse make-up air unit.PRWProj")));
    ReportActions actions(app, Binding());
    ReportOptions options;
    options.EstimationPageOnly = true;
    // .html names a format and overrides the JPEG chooser; .docx does not, so the PDF chooser's
    // extension is appended and the file starts with the PDF header.
    const struct {
        const char* Typed;
        ReportFormat Chooser;
        const char* Written;
        const char* Magic;
    } cases[] = {
        {"r.html", ReportFormat::Jpeg, "r.html", "<!DOCTYPE html>"},
        {"s.docx", ReportFormat::Pdf, "s.docx.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        // Answers the save dialog Export opens by picking the typed name.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->selectFile(folder.filePath(QLatin1String(c.Typed)));
                    static_cast<QDialog*>(dialog)->accept(); // as "Save" does
                }
        });
        const ReportActionResult r = actions.Export(options, c.Chooser, nullptr);
        ASSERT_EQ(r.What, ReportActionResult::Done) << c.Typed << r.Message.toStdString();
        const QString written = folder.filePath(QLatin1String(c.Written));
        ASSERT_EQ(r.Files.value(0), written) << c.Typed;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Written;
        EXPECT_TRUE(file.readAll().startsWith(c.Magic)) << c.Written;
    }
}

TEST_F(ReportActionsTest, AFailedExportTellsWhatWasBeingDone) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Warehouse make-up air unit.PRWProj")));
    ReportActions actions(app, Binding());
    // The folder no/such does not exist, so the write fails and one error message names the
    // export.
    const ReportActionResult r =
        actions.ExportTo(ReportOptions(), ReportFormat::Rtf,
                         folder.filePath(QStringLiteral("no/such/a.rtf")), nullptr);
    EXPECT_EQ(r.What, ReportActionResult::Failed);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(QString::fromStdString(messages.Messages[0].Text)
                    .startsWith(QStringLiteral("An error has occurred while exporting the active "
                                               "report.\nThe report could not be written to ")));
}

TEST_F(ReportActionsTest, MailHandsThePdfOverAndReportsEveryFailure) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Warehouse make-up air unit.PRWProj")));
    ReportActions actions(app, Binding());
    // Mail writes the report as a PDF named after the project into the temporary folder before the
    // hand-off.
    const QString pdf = QDir(QString::fromStdString(app.Document.state().TempFolder))
                            .filePath(QStringLiteral("Warehouse make-up air unit.pdf"));
    const struct {
        int ExitCode; // of the mail program
        ReportActionResult::Status What;
        const char* Told; // start of the message, "" for none
    } cases[] = {
        {0, ReportActionResult::Done, ""},
        {3, ReportActionResult::Failed, "No mail program is set up on this computer."},
        {4, ReportActionResult::Failed, "Error detected while sending mail [EMAIL FAILURE]"},
        {1, ReportActionResult::Failed, "Error detected while sending mail [EMAIL FAILURE]"},
        {2, ReportActionResult::Failed, "Error detected while sending mail [ATTACHMENT NOT FOUND]"},
    };
    for (const auto& c : cases) {
        messages.Messages.clear();
        FakeMailProgram(c.ExitCode);
        const ReportActionResult r = actions.Mail(ReportOptions(), nullptr);
        EXPECT_EQ(r.What, c.What) << c.ExitCode;
        EXPECT_EQ(actions.ReportPdfFile(), pdf);
        EXPECT_TRUE(QFile::exists(pdf));
        // Whatever the exit code, the program gets exactly --attach and the PDF path.
        EXPECT_EQ(MailArgs(), QStringLiteral("--attach\n") + pdf + QStringLiteral("\n"));
        if (*c.Told == '\0') {
            EXPECT_TRUE(messages.Messages.empty()) << c.ExitCode;
        } else {
            ASSERT_EQ(messages.Messages.size(), 1u) << c.ExitCode;
            const QString text = QString::fromStdString(messages.Messages[0].Text);
            EXPECT_TRUE(text.startsWith(QLatin1String(c.Told))) << text.toStdString();
            // The user can attach the report by hand.
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(pdf))) << text.toStdString();
        }
    }
    // No hand-off program at all.
    MailHandOffProgram() = folder.filePath(QStringLiteral("no-such-program"));
    messages.Messages.clear();
    EXPECT_EQ(actions.Mail(ReportOptions(), nullptr).What, ReportActionResult::Failed);
    ASSERT_EQ(messages.Messages.size(), 1u);
    // A hand-off that cannot be started is reported as a warning with its own text.
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_TRUE(QString::fromStdString(messages.Messages[0].Text)
                    .startsWith(QStringLiteral("The mail hand-off program could not be started.")))
        << messages.Messages[0].Text;
}

// The hand-off gets only words it accepts: an option only with a text, the
// recipient only when there is one, and then as a mailto address, which
// neither a leading "-" nor a missing "@" turns into a refused command line.
TEST_F(ReportActionsTest, TheMailHandOffGetsOnlyWordsItAccepts) {
    FakeMailProgram(0);
    const auto message = [](const char* Subject, const char* Body, const char* To) {
        MailMessage m;
        m.Subject = QString::fromUtf8(Subject);
        m.Body = QString::fromUtf8(Body);
        m.AttachmentPath = QStringLiteral("/t/North Wing.pdf");
        m.ToAddress = QString::fromUtf8(To);
        m.ToName = QStringLiteral("Ann");
        return m;
    };
    // The last row shows the percent-encoding: a blank becomes %20, ? %3F, = %3D and & %26, so
    // recipient text cannot add fields to the mailto address.
    const struct {
        MailMessage Message;
        const char* Words;
    } cases[] = {
        {message("", "", ""), "--attach\n/t/North Wing.pdf\n"},
        {message("Report", "See attached", ""),
         "--subject\nReport\n--body\nSee attached\n--attach\n/t/North Wing.pdf\n"},
        {message("", "", "ann@example.com"),
         "--attach\n/t/North Wing.pdf\nmailto:ann@example.com\n"},
        {message("", "", "--cc@x"), "--attach\n/t/North Wing.pdf\nmailto:--cc@x\n"},
        {message("", "", "Ann Lee?x=y&z"),
         "--attach\n/t/North Wing.pdf\nmailto:Ann%20Lee%3Fx%3Dy%26z\n"},
    };
    for (const auto& c : cases) {
        // Each call rewrites mail-args.txt, so every case reads only its own words.
        EXPECT_EQ(SendMailWithAttachment(c.Message), MailResult::Success);
        EXPECT_EQ(MailArgs(), QString::fromUtf8(c.Words)) << c.Words;
    }
    MailMessage none;
    // With nothing set, not even --attach is passed, yet the call still counts as success.
    EXPECT_EQ(SendMailWithAttachment(none), MailResult::Success);
    EXPECT_EQ(MailArgs(), QString());
}

// 15 and 16 share one text, and codes such as 7 and 27 read as UNKNOWN. MailFailureText gives no
// text for a user abort, a reason text for a numeric code, and its own text when no send function
// exists.
TEST(ReportMail, MapiCodesReadAsTheirTexts) {
    const std::pair<int, const char*> cases[] = {
        {0, "SUCCESS"},
        {1, "USER_ABORT"},
        {5, "INSUFFICIENT MEMORY"},
        {7, "UNKNOWN"},
        {15, "NO MESSAGES / BAD RECIPIENT"},
        {16, "NO MESSAGES / BAD RECIPIENT"},
        {26, "NO SUPPORTED"},
        {27, "UNKNOWN"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(MapiErrorText(code), QLatin1String(text)) << code;
    EXPECT_TRUE(MailFailureText(MailResult::UserAbort, QStringLiteral("/t/a.pdf")).isEmpty());
    EXPECT_TRUE(MailFailureText(5, QStringLiteral("/t/a.pdf"))
                    .startsWith(QStringLiteral("Error detected while sending mail [INSUFFICIENT "
                                               "MEMORY]")));
    EXPECT_TRUE(MailFailureText(MailResult::NoSendFunction, QStringLiteral("/t/a.pdf"))
                    .startsWith(QStringLiteral("E-Mail function [MAPI] is not available.")));
}

// ReportBaseName gives Energy Project without a project file, else the file name with folder and
// extension removed.
TEST(ReportActionTexts, ErrorTextsAndBaseNames) {
    EXPECT_EQ(ReportActionErrorText(ReportAction::Mail),
              QStringLiteral("An error has occurred while e-mailing."));
    EXPECT_EQ(ReportActionErrorText(ReportAction::Print),
              QStringLiteral("An error has occurred while printing."));
    EXPECT_EQ(ReportActionErrorText(ReportAction::Preview),
              QStringLiteral("An error has occurred during print preview."));
    TApplicationState state;
    EXPECT_EQ(ReportBaseName(state), QStringLiteral("Energy Project"));
    state.ProjectFileName = "/plants/North Wing.PRWProj";
    EXPECT_EQ(ReportBaseName(state), QStringLiteral("North Wing"));
}

} // namespace

namespace {

// The page's text as pdftotext reads it, blanks and line breaks dropped.
QString PdfPageText(const QString& File, int Page) {
    // Waits at most 30 seconds and returns whatever was written by then, with every blank and line
    // break removed so layout does not matter.
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                   QString::number(Page), File, QStringLiteral("-")});
    extract.waitForFinished(30000);
    return QString::fromUtf8(extract.readAllStandardOutput())
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// Result texts get the same blank removal so they can be found in PdfPageText output.
QString Compact(const std::string& Text) {
    return QString::fromStdString(Text).remove(QRegularExpression(QStringLiteral("\\s")));
}

TEST_F(ReportActionsTest, TheProgramsReportShowsItsResultsAndCharts) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    // Built without Binding, so no systems are recorded here.
    ReportActions actions(app);
    ReportOptions options;
    options.Charts = {true, false, false, false, false, false}; // the payback chart alone
    const QString file = folder.filePath(QStringLiteral("Riverside.pdf"));
    ASSERT_EQ(actions.ExportTo(options, ReportFormat::Pdf, file, nullptr).What,
              ReportActionResult::Done);
    // After the report the results are the last system's; the project's are the same
    // for every system.
    const ShownResults& results = app.Document.results();
    const QString summary = PdfPageText(file, 1);
    for (ResultItem item : {ResultItem::ProjectPresentEnergy, ResultItem::ProjectDriveEnergy,
                            ResultItem::ProjectSavedCost, ResultItem::ProjectPaybackYears,
                            ResultItem::ProjectExpenses})
        EXPECT_TRUE(summary.contains(Compact(results.text(item))))
            << static_cast<int>(item) << " " << results.text(item);
    // With blanks removed, the summary must hold "SimplePayback:" directly followed by the
    // project's name.
    EXPECT_TRUE(summary.contains(QStringLiteral("SimplePayback:") +
                                 Compact(app.Document.Customer().ProjectName)));
    // The last system's data page and its payback chart, drawn for that system.
    const int count = app.Document.engine().ProjectAnalysis.SystemCount();
    // With the payback chart alone each system has a data page and a chart page after the summary,
    // so the last system's are pages 2 × count and 2 × count + 1; for 3 systems, 6 and 7.
    const QString data = PdfPageText(file, 1 + 2 * count - 1);
    for (ResultItem item : {ResultItem::Title, ResultItem::FlowControl, ResultItem::MotorPower,
                            ResultItem::PaybackYears, ResultItem::NetCashFlowFiveYears})
        EXPECT_TRUE(data.contains(Compact(results.text(item)))) << static_cast<int>(item);
    const QString chart = PdfPageText(file, 1 + 2 * count);
    EXPECT_TRUE(chart.contains(QStringLiteral("SimplePayback:") +
                               Compact(results.text(ResultItem::Title))));
}

} // namespace
