/*
 * Runs the report command. Parse turns the words into a ReportCommand and settles the format, from
 * --format or else from OUT's extension. RunReportCommand then starts an offscreen
 * QGuiApplication, opens and calculates the project in a CliSession, and builds the report from
 * the project's results, using the layout held in the session's settings and today's date. It
 * writes the report with WriteReport and lists the files written on standard output. Any failure
 * ends with a message on standard error and a nonzero exit status.
 */
#include "cli/report_command.h"
#include "cli/cli_exit.h"

#include "cli/cli_session.h"
#include "cli/command_line.h"
#include "cli/terminal_text.h"
#include "report/report_binding.h"
#include "report/report_options.h"
#include "report/report_output.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

const char* const ReportCommandUsage =
    "  report FILE --output OUT [--format pdf|rtf|html|gif|bmp|jpg|tif] [--preferences]\n"
    "                     Write the customer's report of the project to OUT. The\n"
    "                     format is taken from OUT's extension unless given; a\n"
    "                     picture format writes one file per page (OUT_1.gif ...),\n"
    "                     HTML puts its chart pictures in the folder OUT_files.\n"
    "                     The report's pages, company and preparer texts come from\n"
    "                     your preferences with --preferences, else the defaults.\n"
    "                     The files written are listed on standard output.\n";

namespace {

// Format stays empty until --format gives it or Parse takes it from Output.
struct ReportCommand {
    std::string File;
    std::string Output;
    std::optional<ReportFormat> Format;
    bool Preferences = false;
};

// An error message, or nothing when the command line is complete.
std::optional<std::string> Parse(const std::vector<std::string_view>& Args, ReportCommand& C) {
    bool hasFile = false;
    const auto onOption = [&C](std::string_view name, std::string_view value) -> CliResult {
        if (name == "--preferences") {
            C.Preferences = true;
        } else if (name == "--output") {
            C.Output = value;
        } else {
            // A later --format replaces an earlier one; an unknown word is an error with this
            // message.
            C.Format = ReportFormatFromWord(
                QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
            if (!C.Format)
                return "unknown format '" + std::string(value) +
                       "' (use pdf, rtf, html, gif, bmp, jpg or tif)";
        }
        return std::nullopt;
    };
    if (CliResult error = parseCommandLine(
            Args, {{"--preferences", {}, false}, {"--output", "-o", true}, {"--format", {}, true}},
            onOption, oneFileWord(C.File, hasFile)))
        return error;
    if (!hasFile)
        return std::string("missing FILE after 'report'");
    // An --output given with an empty value counts as missing.
    if (C.Output.empty())
        return std::string("missing '--output OUT' for 'report'");
    // An explicit --format wins over the extension; OUT's name is read only when none was given.
    if (!C.Format) {
        C.Format = ReportFormatFromName(QString::fromStdString(C.Output));
        if (!C.Format)
            return "cannot tell the format from '" + C.Output +
                   "': give --format or an extension (.pdf, .rtf, .html, .gif, .bmp, .jpg, .tif)";
    }
    return std::nullopt;
}

// Without a display the report draws off screen: the fonts and painters need
// an application object, not a window.
// Qt's own notes about the platform (no runtime folder, no display) are not
// the user's business; real errors still reach standard error.
void QuietQtNotes(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    // Only critical and fatal messages are shown, prefixed with the program's name; debug, info
    // and warning messages are dropped.
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", kProgramName, Message.toLocal8Bit().constData());
}

std::unique_ptr<QGuiApplication> MakeApplication() {
    // A platform already set in QT_QPA_PLATFORM is kept; otherwise the offscreen one is chosen,
    // which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtNotes);
    // Static because QGuiApplication keeps references to argc and argv, which must stay valid for
    // the application's whole life.
    static int argc = 1;
    static char name[] = "pennarow-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int RunReportCommand(const std::vector<std::string_view>& Args) {
    ReportCommand command;
    if (const std::optional<std::string> error = Parse(Args, command))
        return UsageError(*error);
    // Made only after the command line is accepted, and kept until the return, so it outlives the
    // session declared after it.
    const std::unique_ptr<QGuiApplication> application = MakeApplication();

    CliSession session(command.Preferences ? SettingsSource::UserPreferences
                                           : SettingsSource::BuiltInDefaults);
    if (!session.IsValid()) {
        std::fprintf(stderr, "%s: no temporary folder for the settings.\n", kProgramName);
        return kExitFailure;
    }
    if (!session.OpenAndCalculate(command.File))
        return kExitRefused;
    AppContext& app = session.MutableApp();
    const ReportOptions options = LoadReportLayout(app.Preferences.store());
    ReportProjectSource source(app, BindReportToResults(app));
    ReportBuilder builder(source.Sources(), options,
                          QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    ReportWriteOptions writeOptions;
    writeOptions.Title =
        QStringLiteral("Pennarow Report - ") + ReportBaseName(app.Document.state());
    const ReportWriteResult result = WriteReport(
        builder, *command.Format, QString::fromStdString(command.Output), {}, writeOptions);
    // Any outcome other than Written fails; the error text goes through TerminalText so its
    // control characters are shown as escapes.
    if (result.Outcome != ReportWriteResult::Written) {
        std::fprintf(stderr, "%s: %s\n", kProgramName,
                     TerminalText(result.Error.toStdString()).c_str());
        return kExitFailure;
    }
    // One line per entry of result.Files, in their order.
    std::string listing;
    for (const QString& file : result.Files)
        listing += file.toStdString() + '\n';
    // The same checks as the tool's other output: a short write or a failed flush is an output
    // failure.
    const bool written = std::fwrite(listing.data(), 1, listing.size(), stdout) == listing.size();
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "%s: the output could not be written.\n", kProgramName);
        return kExitFailure;
    }
    return kExitOk;
}
