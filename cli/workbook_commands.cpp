/*
 * Runs the export and rollup commands, which share one parser and one start. RunInSession parses
 * the words into a Command, makes a CliSession with the chosen settings and hands both to the
 * command's work. export opens and calculates one project and writes its workbook. rollup rolls up
 * every file given, names each unreadable one on standard error, and writes the result even then.
 */
#include "cli/workbook_commands.h"
#include "cli/cli_exit.h"

#include "cli/cli_session.h"
#include "cli/command_line.h"
#include "cli/terminal_text.h"
#include "workbook/project_workbook.h"
#include "workbook/rollup.h"

#include <cstdio>
#include <optional>
#include <string>

const char* const WorkbookCommandsUsage =
    "  export FILE --output OUT.xlsx [--preferences]\n"
    "                     Write the project as a workbook: the inputs and totals,\n"
    "                     one row per system, the duty cycles, the payback tables\n"
    "                     and the life-cycle cash flows with live formulas.\n"
    "  rollup FILE... --output OUT.xlsx|OUT.csv [--preferences]\n"
    "                     One row per project and every system of every project\n"
    "                     ranked by simple payback, with totals. A file that cannot\n"
    "                     be read is listed with its reason (and on standard\n"
    "                     error); the others are rolled up all the same, and the\n"
    "                     exit status is then 2.\n";

namespace {

// Files holds exactly one file for export and one or more for rollup; Parse enforces both.
struct Command {
    std::vector<std::string> Files;
    std::string Output;
    bool HasOutput = false;
    bool Preferences = false;
};

std::optional<std::string> Parse(const std::vector<std::string_view>& Args, const char* Name,
                                 bool ManyFiles, Command& C) {
    // Every name other than --preferences is --output; a later --output replaces an earlier one.
    const auto onOption = [&C](std::string_view name, std::string_view value) -> CliResult {
        if (name == "--preferences") {
            C.Preferences = true;
        } else {
            C.Output = value;
            C.HasOutput = true;
        }
        return std::nullopt;
    };
    const auto onWord = [&C, ManyFiles](std::string_view word) -> CliResult {
        if (!ManyFiles && !C.Files.empty())
            return "unexpected argument '" + std::string(word) + "'";
        C.Files.emplace_back(word);
        return std::nullopt;
    };
    if (CliResult error = parseCommandLine(
            Args, {{"--preferences", {}, false}, {"--output", "-o", true}}, onOption, onWord))
        return error;
    if (C.Files.empty())
        return "missing FILE after '" + std::string(Name) + "'";
    // An --output with an empty value counts as missing too.
    if (!C.HasOutput || C.Output.empty())
        return "missing '--output OUT' for '" + std::string(Name) + "'";
    return std::nullopt;
}

// Prints Message, escaped, as a line on standard error; the callers here do not use the false it
// returns.
bool Refuse(const std::string& Message) {
    std::fprintf(stderr, "%s\n", TerminalText(Message).c_str());
    return false;
}

// Parses the command line and runs Work in a session; the exit code.
template <typename Work>
int RunInSession(const std::vector<std::string_view>& Args, const char* Name, bool ManyFiles,
                 Work work) {
    Command c;
    if (const std::optional<std::string> error = Parse(Args, Name, ManyFiles, c))
        return UsageError(*error);
    CliSession session(c.Preferences ? SettingsSource::UserPreferences
                                     : SettingsSource::BuiltInDefaults);
    if (!session.IsValid()) {
        Refuse("no temporary folder for the settings.");
        return kExitFailure;
    }
    return work(c, session);
}

} // namespace

int RunExportCommand(const std::vector<std::string_view>& Args) {
    // A refused file ends with kExitRefused before any workbook is written.
    return RunInSession(Args, "export", false, [](const Command& c, CliSession& session) {
        if (!session.OpenAndCalculate(c.Files.front()))
            return kExitRefused;
        if (const std::optional<std::string> error =
                WriteProjectWorkbook(session.App(), c.Output)) {
            Refuse(*error);
            return kExitFailure;
        }
        return kExitOk;
    });
}

int RunRollupCommand(const std::vector<std::string_view>& Args) {
    return RunInSession(Args, "rollup", true, [](const Command& c, CliSession& session) {
        // A project whose Read() is false could not be read. Its Reason goes to standard error
        // here, and, as the usage says, WriteRollup lists it in the output.
        const Rollup rollup = RollUpProjects(session.MutableApp(), c.Files);
        bool allRead = true;
        for (const RollupProject& p : rollup.Projects) {
            if (p.Read())
                continue;
            allRead = false;
            Refuse(p.File + ": " + p.Reason);
        }
        // A failed write takes precedence: the status is then kExitFailure even when some files
        // were refused.
        if (const std::optional<std::string> error = WriteRollup(rollup, c.Output)) {
            Refuse(*error);
            return kExitFailure;
        }
        // E.g. three files with one unreadable: the roll-up of the other two is written and the
        // status is kExitRefused.
        return allRead ? kExitOk : kExitRefused;
    });
}
