// pennarow-cli: checks, evaluates and converts project files with the
// program's own reader, engine and writer, without any window.

#include "cli/cli_exit.h"
#include "cli/cli_session.h"
#include "cli/command_line.h"
#include "cli/duty_cycle_command.h"
#include "cli/evaluate_output.h"
#include "cli/report_command.h"
#include "cli/terminal_text.h"
#include "cli/workbook_commands.h"
#include "program_version.h"

#include <QDate>
#include <QLocale>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Exit codes; 64 is the usual code for a command line the program cannot use.

constexpr const char* kUsage =
    "Usage: pennarow-cli check FILE\n"
    "       pennarow-cli evaluate FILE [--format text|json|csv] [--preferences]\n"
    "       pennarow-cli convert IN OUT\n"
    "       pennarow-cli report FILE --output OUT [--format FORMAT] [--preferences]\n"
    "       pennarow-cli duty-cycle LOG.csv --column NAME|N --unit UNIT [OPTIONS]\n"
    "       pennarow-cli export FILE --output OUT.xlsx [--preferences]\n"
    "       pennarow-cli rollup FILE... --output OUT.xlsx|OUT.csv [--preferences]\n"
    "       pennarow-cli --help | --version\n"
    "\n"
    "Estimates the energy, money and CO2 that variable frequency drives save on the\n"
    "fans and pumps of a project file (.PRWProj, or .PRW of the older kind).\n"
    "\n"
    "Commands:\n"
    "  check FILE         Check the file as the program does before opening it and\n"
    "                     print OK, or the reason it is refused. Values that are not\n"
    "                     numbers are read as 0, each with a warning naming its line;\n"
    "                     a system without its motor power or efficiency, or its days,\n"
    "                     hours or weeks of operation, opens with the value of a new\n"
    "                     system, with a warning naming the system and its line.\n"
    "  evaluate FILE      Open the file as the program does and print the results of\n"
    "                     every system and of the project.\n"
    "  convert IN OUT     Open IN (either file kind) as the program does and save it\n"
    "                     as OUT in the current format, the way the program saves.\n"
    "                     OUT may not be IN itself.\n"
    "\n"
    "Options of evaluate:\n"
    "  --format FORMAT    text  a readable summary (the default)\n"
    "                     json  every result of the engine, under the engine's names\n"
    "                     csv   a header, one row per system and a project row\n"
    "  --preferences      Take the settings a file does not carry from your\n"
    "                     preferences instead of the built-in defaults.\n"
    "\n"
    "Exit status: 0 done; 2 the file was refused (the reason is on standard error);\n"
    "64 the command line cannot be used; 1 the output could not be written.\n"
    "Messages and warnings go to standard error.\n";

// The form evaluate prints, set by --format; Text stays the default when no --format is given.
enum class Format { Text, Json, Csv };

// One command line of check, evaluate or convert, filled in by ParseCommand. Name is the first
// plain word, File the second, and Output the third, which only convert takes. HasFile and
// HasOutput record that the word was seen, apart from what it holds.
struct Command {
    std::string Name;
    std::string File;
    bool HasFile = false;
    std::string Output; // convert's OUT
    bool HasOutput = false;
    Format OutputFormat = Format::Text;
    // Kept as given, beside OutputFormat, so check and convert can refuse --format even when it
    // names text, which leaves OutputFormat at its default.
    std::optional<std::string> FormatOption; // the option as given, for check
    bool Preferences = false;
};

// Needs both the full byte count and a successful flush. A short write, or an error found only at
// the flush (a closed pipe or a full disk, for example), names the failure on standard error and
// returns false.
bool WriteOut(std::string_view Text) {
    const bool written = std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size();
    if (std::fflush(stdout) == 0 && written)
        return true;
    std::fprintf(stderr, "%s: the output could not be written.\n", kProgramName);
    return false;
}

// The exit status of a command whose whole result is Output: kExitOk once it is written, else
// kExitFailure.
int Finish(std::string_view Output) {
    return WriteOut(Output) ? kExitOk : kExitFailure;
}

// The session's settings store needs a temporary folder (unless it is the
// user's): without one there is no program run, so this says so and the
// command ends.
bool settingsReady(const CliSession& session) {
    if (!session.IsValid())
        std::fprintf(stderr, "%s: no temporary folder for the settings.\n", kProgramName);
    return session.IsValid();
}

// The session, with its temporary folder, is gone before anything is written:
// a reader that stops early ends the process on the broken pipe, and nothing
// may be left behind then.
int RunCheck(const Command& C) {
    {
        // check always reads with the built-in defaults; ParseCommand refuses --preferences for
        // it.
        CliSession session(SettingsSource::BuiltInDefaults);
        if (!settingsReady(session))
            return kExitFailure;
        // A refused file returns kExitRefused with nothing on standard output.
        if (!session.CheckFile(C.File))
            return kExitRefused;
    }
    return Finish("OK\n");
}

// Builds the chosen form into output inside the session's scope, as RunCheck does, and writes it
// only after the session is gone.
int RunEvaluate(const Command& C) {
    std::string output;
    {
        CliSession session(C.Preferences ? SettingsSource::UserPreferences
                                         : SettingsSource::BuiltInDefaults);
        if (!settingsReady(session))
            return kExitFailure;
        if (!session.OpenAndCalculate(C.File))
            return kExitRefused;
        // Each of the three formats has its case; JSON and text also carry the file name as the
        // user gave it, CSV does not.
        switch (C.OutputFormat) {
        case Format::Json:
            output = evaluateJson(session.App(), C.File);
            break;
        case Format::Csv:
            output = evaluateCsv(session.App());
            break;
        case Format::Text:
            output = evaluateText(session.App(), C.File);
            break;
        }
    }
    return Finish(output);
}

// The date line of a saved file, in the user's short form as the program writes it.
std::string Today() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

// True only when both paths name one existing file, so different spellings of the same file are
// caught too. The error_code overload does not throw, and an error, as when OUT does not exist
// yet, counts as not the same.
bool SameFile(const std::string& A, const std::string& B) {
    std::error_code error;
    return std::filesystem::equivalent(A, B, error) && !error;
}

// The project is read with the program's reader and written with its writer:
// a file of the older kind comes out in the current format, a current one as
// the program saves it.
int RunConvert(const Command& C) {
    // Tested before the session is made, so this usage error creates no temporary folder.
    if (SameFile(C.File, C.Output))
        return UsageError("'" + C.Output + "' is the input file itself; convert writes a new file");
    // convert writes to a file, not to standard output, so the session lives until the return. It
    // always uses the built-in defaults, since --preferences is refused for convert.
    CliSession session(SettingsSource::BuiltInDefaults);
    if (!settingsReady(session))
        return kExitFailure;
    if (!session.Open(C.File))
        return kExitRefused;
    // A failed save is an output failure (kExitFailure), not a refused file.
    return session.Save(C.Output, Today()) ? kExitOk : kExitFailure;
}

// Reads the words after the program name. An error message, or nothing.
std::optional<std::string> ParseCommand(const std::vector<std::string_view>& Args, Command& C) {
    // Called for the two options declared below, so every name other than --preferences is
    // --format. A later --format replaces an earlier one, and FormatOption is set before the value
    // is checked.
    const auto onOption = [&C](std::string_view name, std::string_view value) -> CliResult {
        if (name == "--preferences") {
            C.Preferences = true;
            return std::nullopt;
        }
        C.FormatOption = std::string(value);
        if (value == "text")
            C.OutputFormat = Format::Text;
        else if (value == "json")
            C.OutputFormat = Format::Json;
        else if (value == "csv")
            C.OutputFormat = Format::Csv;
        else
            return "unknown format '" + std::string(value) + "' (use text, json or csv)";
        return std::nullopt;
    };
    // Takes the plain words in order: the command, then FILE, then OUT for convert. Any further
    // word is an error, e.g. evaluate a.PRWProj b gives "unexpected argument 'b'".
    const auto onWord = [&C](std::string_view word) -> CliResult {
        if (C.Name.empty()) {
            C.Name = word;
            if (C.Name != "check" && C.Name != "evaluate" && C.Name != "convert")
                return "unknown command '" + C.Name + "'";
        } else if (!C.HasFile) {
            C.File = word;
            C.HasFile = true;
        } else if (C.Name == "convert" && !C.HasOutput) {
            C.Output = word;
            C.HasOutput = true;
        } else {
            return "unexpected argument '" + std::string(word) + "'";
        }
        return std::nullopt;
    };
    // --preferences takes no value and --format takes one; an error parseCommandLine reports is
    // returned unchanged.
    if (CliResult error = parseCommandLine(
            Args, {{"--preferences", {}, false}, {"--format", {}, true, " (text, json or csv)"}},
            onOption, onWord))
        return error;
    // The checks run in this order, so convert alone reports the missing IN before the missing
    // OUT. An option that does not apply is named only when the words are complete.
    if (C.Name.empty())
        return std::string("missing command (check, evaluate, convert or report)");
    if (C.Name == "convert" && !C.HasFile)
        return std::string("missing IN after 'convert'");
    if (!C.HasFile)
        return "missing FILE after '" + C.Name + "'";
    if (C.Name == "convert" && !C.HasOutput)
        return std::string("missing OUT after 'convert IN'");
    // With both options given, the message names --format.
    if (C.Name == "convert" && (C.FormatOption || C.Preferences))
        return "option '" + std::string(C.FormatOption ? "--format" : "--preferences") +
               "' does not apply to 'convert'";
    if (C.Name == "check" && C.FormatOption)
        return std::string("option '--format' does not apply to 'check'");
    if (C.Name == "check" && C.Preferences)
        return std::string("option '--preferences' does not apply to 'check'");
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // Every word after the program's own name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // --help and --version answer whatever else the line holds.
    for (const std::string_view arg : args) {
        // Words after -- are not scanned here, so a later --help or --version is not answered by
        // this loop.
        if (arg == "--")
            break;
        // The help joins this command's usage with the usage texts of the spreadsheet, report and
        // duty-cycle commands, in that order.
        if (arg == "--help" || arg == "-h")
            return Finish(std::string(kUsage) + "\nSpreadsheets:\n" + WorkbookCommandsUsage +
                          "\nThe customer's report:\n" + ReportCommandUsage +
                          "\nA duty cycle from a measured log:\n" + DutyCycleCommandUsage);
        if (arg == "--version")
            return Finish(std::string(kProgramName) + " " + ProgramVersion + "\n");
    }
    // These four commands are matched only as the first word and parse the words after it
    // themselves; every other line goes to ParseCommand.
    if (!args.empty() && args.front() == "duty-cycle")
        return RunDutyCycleCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "report")
        return RunReportCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "export")
        return RunExportCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "rollup")
        return RunRollupCommand({args.begin() + 1, args.end()});
    Command command;
    // A line ParseCommand cannot use ends with UsageError's status.
    if (const std::optional<std::string> error = ParseCommand(args, command))
        return UsageError(*error);
    if (command.Name == "check")
        return RunCheck(command);
    if (command.Name == "convert")
        return RunConvert(command);
    // ParseCommand accepts only check, evaluate and convert as names, so any other command
    // reaching here is evaluate.
    return RunEvaluate(command);
}
