/*
 * Runs the duty-cycle command: it reads the command line into a DutyCycleCommand, then leads a
 * measured log through the logged-data steps in a fixed order. Those steps check the binning
 * settings, inspect the file's layout, resolve the value and time columns, settle the timestamp
 * form, and read and bin the samples. Each step needs the one before it, since columns are looked
 * up in the inspected layout and the date form is sniffed in the chosen time column. A bad command
 * line ends in UsageError and an unusable file in Refused, and the result goes to standard output
 * as text or JSON.
 */
#include "cli/duty_cycle_command.h"
#include "cli/cli_exit.h"
#include "cli/command_line.h"

#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "storage/logged_data_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

const char* const DutyCycleCommandUsage =
    "  duty-cycle LOG.csv --column NAME|N --unit flow|speed|hz|kw [--time-column NAME|N]\n"
    "             [--full X] [--off PERCENT] [--static-share PERCENT]\n"
    "             [--date-format iso|mdy|dmy|unix] [--format text|json]\n"
    "                     Turn a measured log into the ten duty-cycle points and the\n"
    "                     operating hours per year. --column is the value, by header\n"
    "                     name or number (1 is the first); the time column is the\n"
    "                     first that holds times unless given. --unit: flow and speed\n"
    "                     in percent of full, hz with --full the full frequency\n"
    "                     (default 60), kw with --full the power at full flow\n"
    "                     (required). --off: flow below which a sample is off time\n"
    "                     (default 5). --static-share: the system's static head in\n"
    "                     percent of full head (default 0). --date-format overrides\n"
    "                     the timestamp form found in the first 100 rows. A file it\n"
    "                     cannot use exits with 2 and a message naming the row.\n";

namespace {

// Filled in by Parse; the optionals stay empty until their option is given, and after a successful
// Parse Unit is always set.
struct DutyCycleCommand {
    std::string File;
    std::string Column;
    std::optional<std::string> TimeColumn;
    std::optional<LoggedUnit> Unit;
    std::optional<double> Full;
    double Off = DefaultOffPercent;
    double StaticSharePercent = 0;
    std::optional<LoggedDateFormat> DateFormat;
    bool Json = false;
};

// Prints "pennarow-cli: FILE: row N: MESSAGE" and returns the refusal status; a Row of 0 or less
// drops the row part, so {12, "bad time"} for log.csv gives "log.csv: row 12: bad time" after the
// program name.
int Refused(const std::string& File, const LoggedDataError& Error) {
    const std::string where = Error.Row > 0 ? "row " + std::to_string(Error.Row) + ": " : "";
    std::fprintf(stderr, "%s: %s: %s%s\n", kProgramName, TerminalText(File).c_str(), where.c_str(),
                 TerminalText(Error.Message).c_str());
    return kExitRefused;
}

// Accepts only text that is a finite number from end to end: "2.5" and "1e3" pass, while "12 kW",
// " 5", "" and "inf" give nothing.
std::optional<double> Number(std::string_view Text) {
    double value = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (Text.empty() || error != std::errc() || end != Text.data() + Text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An error message, or nothing when the command line is complete.
std::optional<std::string> Parse(const std::vector<std::string_view>& Args, DutyCycleCommand& C) {
    // Presence is tracked apart from the values, since an empty --column value still counts as
    // given.
    bool hasFile = false;
    bool hasColumn = false;
    const auto onOption = [&C, &hasColumn](std::string_view name,
                                           std::string_view value) -> CliResult {
        // An option may be repeated; the last value given replaces the earlier ones.
        if (name == "--column") {
            C.Column = value;
            hasColumn = true;
        } else if (name == "--time-column") {
            C.TimeColumn = std::string(value);
        } else if (name == "--unit") {
            C.Unit = LoggedUnitFromName(std::string(value));
            if (!C.Unit)
                return "unknown unit '" + std::string(value) + "' (use flow, speed, hz or kw)";
        } else if (name == "--full") {
            C.Full = Number(value);
            if (!C.Full || *C.Full <= 0)
                return std::string("option '--full' needs a number above 0");
        } else if (name == "--off") {
            const std::optional<double> off = Number(value);
            if (!off || *off < 0 || *off > 100)
                return std::string("option '--off' needs a percent from 0 to 100");
            C.Off = *off;
        } else if (name == "--static-share") {
            const std::optional<double> share = Number(value);
            // The limit is HighestStaticShare turned into a percent, because the option is a
            // percent and the setting a fraction.
            if (!share || *share < 0 || *share > 100 * HighestStaticShare)
                return std::string("option '--static-share' needs a percent from 0 to 90");
            C.StaticSharePercent = *share;
        } else if (name == "--date-format") {
            C.DateFormat = LoggedDateFormatFromName(value);
            if (!C.DateFormat)
                return "unknown date format '" + std::string(value) +
                       "' (use iso, mdy, dmy or unix)";
        } else {
            // Only "--format" reaches here, as parseCommandLine hands on only the names listed
            // below.
            if (value != "text" && value != "json")
                return "unknown format '" + std::string(value) + "' (use text or json)";
            C.Json = value == "json";
        }
        return std::nullopt;
    };
    // Every option takes a value and none has a short form, so "--unit=kw" and "--unit kw" are the
    // same.
    if (CliResult error = parseCommandLine(Args,
                                           {{"--column", {}, true},
                                            {"--time-column", {}, true},
                                            {"--unit", {}, true},
                                            {"--full", {}, true},
                                            {"--off", {}, true},
                                            {"--static-share", {}, true},
                                            {"--date-format", {}, true},
                                            {"--format", {}, true}},
                                           onOption, oneFileWord(C.File, hasFile)))
        return error;
    // These checks run after the whole line is read, because options may come in any order and
    // --full is judged against the final --unit.
    if (!hasFile)
        return std::string("missing LOG after 'duty-cycle'");
    if (!hasColumn)
        return std::string("missing '--column NAME|N' (the logged value)");
    if (!C.Unit)
        return std::string("missing '--unit flow|speed|hz|kw'");
    if (C.Full && (*C.Unit == LoggedUnit::Flow || *C.Unit == LoggedUnit::Speed))
        return "option '--full' does not apply to --unit " + std::string(LoggedUnitName(*C.Unit));
    if (*C.Unit == LoggedUnit::Power && !C.Full)
        return std::string("--unit kw needs '--full X', the power at full flow in kW");
    return std::nullopt;
}

// Formats with a fixed number of decimals, e.g. Fixed(3.14159, 2) gives "3.14".
std::string Fixed(double Value, int Decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
    return text;
}

// Builds the readable report: the file and columns used, the period from the first to the last
// sample, one table row per duty-cycle point, then the hour and row totals. Column names and the
// file name go through TerminalText.
std::string TextOutput(const LoggedImport& Import) {
    const LoggedDutyCycle& r = Import.Result;
    const auto name = [&](int column) {
        return "'" + TerminalText(Import.Layout.ColumnNames[static_cast<std::size_t>(column)]) +
               "'";
    };
    std::string out = "Duty cycle from " + TerminalText(Import.FileName) + "\n";
    out +=
        "Value column " + name(Import.ValueColumn) + " as " + LoggedUnitName(Import.Binning.Unit);
    out += ", time column " + name(Import.TimeColumn) + " (" +
           LoggedDateFormatDescription(Import.Format) + ")\n";
    const std::vector<LoggedSample>& samples = Import.Read.Samples;
    out += "Period: " + LoggedTimeText(samples.front().TimeMs) + " to " +
           LoggedTimeText(samples.back().TimeMs) + "\n\n";
    out += "  Flow %  Time %    Hours\n";
    // FlowTime and PointHours are read at the same index as FlowPercent; a point of 50, 20 and
    // 1752 hours prints as "      50      20   1752.0".
    for (std::size_t k = 0; k < r.FlowPercent.size(); ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "  %6d  %6d  %7.1f\n", r.FlowPercent[k], r.FlowTime[k],
                      r.PointHours[k]);
        out += line;
    }
    out += "\nOperating hours per year: " + std::to_string(r.OperatingHoursPerYear) + "\n";
    // With no operating hours the table still prints, followed by a note that the log gives no
    // duty cycle.
    if (r.HoursOperating == 0)
        out += "Nothing ran above the off threshold: the log gives no duty cycle.\n";
    out += "Hours logged " + Fixed(r.HoursLogged, 2) + ", operating " + Fixed(r.HoursOperating, 2) +
           ", off " + Fixed(r.HoursOff, 2) + ", missing " + Fixed(r.HoursMissing, 2) + "\n";
    out += "Samples " + std::to_string(r.Samples) + ", skipped rows " +
           std::to_string(Import.Read.SkippedRows) + ", duplicate rows " +
           std::to_string(Import.DuplicateRows) + ", clipped samples " +
           std::to_string(r.ClippedSamples) + "\n";
    return out;
}

// Writes one JSON object with the two point arrays, the yearly operating hours, the four hour
// totals as numbers and the four counts as integers; PointHours is not written.
std::string JsonOutput(const LoggedImport& Import) {
    const LoggedDutyCycle& r = Import.Result;
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("FlowPercent");
    json.BeginArray();
    for (int flow : r.FlowPercent)
        json.Integer(flow);
    json.EndArray();
    json.Key("FlowTime");
    json.BeginArray();
    for (int time : r.FlowTime)
        json.Integer(time);
    json.EndArray();
    json.Key("OperatingHoursPerYear");
    json.Integer(r.OperatingHoursPerYear);
    // Fixed arrays keep the keys in the same order on every run.
    const std::pair<const char*, double> hours[] = {{"HoursLogged", r.HoursLogged},
                                                    {"HoursOperating", r.HoursOperating},
                                                    {"HoursOff", r.HoursOff},
                                                    {"HoursMissing", r.HoursMissing}};
    for (const auto& [key, value] : hours) {
        json.Key(key);
        json.Number(value);
    }
    const std::pair<const char*, std::int64_t> counts[] = {{"Samples", r.Samples},
                                                           {"SkippedRows", Import.Read.SkippedRows},
                                                           {"DuplicateRows", Import.DuplicateRows},
                                                           {"ClippedSamples", r.ClippedSamples}};
    for (const auto& [key, value] : counts) {
        json.Key(key);
        json.Integer(value);
    }
    json.EndObject();
    return out;
}

// The column named on the command line, or the refusal naming the header row.
std::optional<int> Column(const LoggedImport& Import, const std::string& Text,
                          LoggedDataError& Error) {
    // FindLoggedColumn resolves Text by header name or column number; the refusal is built only
    // when that fails.
    const std::optional<int> column = FindLoggedColumn(Import.Layout, Text);
    if (column)
        return column;
    // Lists the header names as "a, b, c" so the message shows which columns exist; Refused
    // escapes the whole message later.
    std::string names;
    for (const std::string& name : Import.Layout.ColumnNames)
        names += (names.empty() ? "" : ", ") + name;
    // With a header the error points at row 1; without one it points at the first data row's
    // number, or at no row when none is known, since Refused omits a row of 0.
    Error.Row =
        Import.Layout.HasHeader
            ? 1
            : (Import.Layout.FirstRowNumbers.empty() ? 0 : Import.Layout.FirstRowNumbers[0]);
    Error.Message = "there is no column '" + Text + "' (the columns are " + names + ")";
    return std::nullopt;
}

} // namespace

// Returns 64 for a bad command line, 2 for a file it refuses, 1 when standard output fails and 0
// otherwise.
int RunDutyCycleCommand(const std::vector<std::string_view>& Args) {
    DutyCycleCommand c;
    if (const std::optional<std::string> error = Parse(Args, c))
        return UsageError(*error);

    // Full falls back to DefaultFullFrequencyHz when not given, which matters for hz since kw
    // always has --full; the static share turns from percent into a fraction, so 30 becomes 0.3.
    LoggedImport import;
    import.FileName = c.File;
    import.Binning.Unit = *c.Unit;
    import.Binning.FullValue = c.Full.value_or(DefaultFullFrequencyHz);
    import.Binning.OffPercent = c.Off;
    import.Binning.StaticShare = c.StaticSharePercent / 100;
    LoggedDataError error;
    // The binning settings are checked before the file is inspected, so a bad combination is
    // refused without reading the log; row 0 leaves the row out.
    if (const std::optional<std::string> refused = CheckLoggedBinning(import.Binning))
        return Refused(c.File, {0, *refused});
    if (!InspectLoggedData(c.File, import.Layout, error))
        return Refused(c.File, error);
    // The inspection may succeed with no data rows, but the format step below reads
    // FirstRows.front(), so at least one row is required here.
    if (import.Layout.FirstRows.empty())
        return Refused(c.File, {0, "fewer than two readable rows: the file has no data rows"});

    const std::optional<int> value = Column(import, c.Column, error);
    if (!value)
        return Refused(c.File, error);
    import.ValueColumn = *value;
    // Time-column refusals name the first data row, or no row when the layout lists no row
    // numbers.
    const std::int64_t firstRow =
        import.Layout.FirstRowNumbers.empty() ? 0 : import.Layout.FirstRowNumbers.front();
    // A named time column wins; otherwise the first column holding times in the first rows is
    // taken.
    if (c.TimeColumn) {
        const std::optional<int> time = Column(import, *c.TimeColumn, error);
        if (!time)
            return Refused(c.File, error);
        import.TimeColumn = *time;
    } else if (const std::optional<int> time = FirstLoggedTimeColumn(import.Layout)) {
        import.TimeColumn = *time;
    } else {
        return Refused(c.File, {firstRow, "no column holds times in the first rows; name one "
                                          "with --time-column"});
    }
    // Taking the first time column can land on the column named by --column, and one column cannot
    // serve as both.
    if (import.TimeColumn == import.ValueColumn)
        return Refused(c.File, {0, "the time column and the value column are the same"});
    // An explicit --date-format skips the sniffing; when sniffing fails, the refusal quotes the
    // time column's cell from the first data row, or '' if that row is shorter.
    if (c.DateFormat) {
        import.Format = *c.DateFormat;
    } else if (const std::optional<LoggedDateFormat> format =
                   SniffLoggedDateFormat(import.Layout, import.TimeColumn)) {
        import.Format = *format;
    } else {
        const std::vector<std::string>& row = import.Layout.FirstRows.front();
        const auto column = static_cast<std::size_t>(import.TimeColumn);
        const std::string text = column < row.size() ? row[column] : std::string();
        return Refused(c.File, {firstRow, "column '" + import.Layout.ColumnNames[column] +
                                              "' holds no time: it reads '" + text + "'"});
    }
    // Fills Read and Result; rows it cannot use may be skipped and counted instead of refusing the
    // file.
    if (!ReadAndBinLoggedData(import, error))
        return Refused(c.File, error);
    // Skipped rows do not fail the run: one warning on standard error gives their count and the
    // first one's row and reason, with "row" or "rows" chosen by the count.
    if (import.Read.SkippedRows > 0)
        std::fprintf(stderr, "%s: %s: %lld %s skipped; the first, row %lld: %s\n", kProgramName,
                     TerminalText(c.File).c_str(), static_cast<long long>(import.Read.SkippedRows),
                     import.Read.SkippedRows == 1 ? "row" : "rows",
                     static_cast<long long>(import.Read.FirstSkippedRow),
                     TerminalText(import.Read.FirstSkippedReason).c_str());

    const std::string out = c.Json ? JsonOutput(import) : TextOutput(import);
    // The fflush result is checked as well as fwrite's count, because buffered output may only
    // fail when flushed; either failure exits with 1.
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    if (std::fflush(stdout) == 0 && written)
        return kExitOk;
    std::fprintf(stderr, "%s: the output could not be written.\n", kProgramName);
    return kExitFailure;
}
