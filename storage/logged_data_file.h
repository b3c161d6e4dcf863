// Reading a measured log: a CSV file (RFC 4180 quoting) of a timestamp column
// and value columns, as drives, building systems, data loggers and historians
// export them. The delimiter, the header row, the decimal mark and the form of
// the timestamps are found from the file itself; the user may override the
// timestamp form.
#pragma once

#include "engine/logged_duty_cycle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class LoggedDateFormat : std::uint8_t {
    Iso,          // 2026-03-01T14:15:00, 2026-03-01 14:15
    MonthDayYear, // 3/1/2026 2:15 PM, 3/1/2026 14:15:00
    DayMonthYear, // 1.3.2026 14:15, 01.03.2026 14:15:00
    UnixSeconds,  // 1772374500
};
inline constexpr LoggedDateFormat LoggedDateFormats[] = {
    LoggedDateFormat::Iso, LoggedDateFormat::MonthDayYear, LoggedDateFormat::DayMonthYear,
    LoggedDateFormat::UnixSeconds};

// The name on the command line: "iso", "mdy", "dmy", "unix".
const char* LoggedDateFormatName(LoggedDateFormat Format);
std::optional<LoggedDateFormat> LoggedDateFormatFromName(std::string_view Name);
// What the form looks like, for a chooser: "ISO 8601 (2026-03-01 14:15)".
const char* LoggedDateFormatDescription(LoggedDateFormat Format);

// Unix seconds before this are taken for a column of values, not of times.
inline constexpr double EarliestUnixSeconds = 100'000'000; // March 1973

// A timestamp of the form as local wall-clock milliseconds (the count
// LoggedSample uses); nothing when the text is not of that form or no real date.
std::optional<std::int64_t> ReadLoggedTime(std::string_view Text, LoggedDateFormat Format);
// The wall-clock time of such a count, "yyyy-MM-dd HH:mm:ss".
std::string LoggedTimeText(std::int64_t TimeMs);

// A number with a full stop, or with a decimal comma when DecimalComma is set.
std::optional<double> ReadLoggedNumber(std::string_view Text, bool DecimalComma);

// What the first rows of a file tell about it.
struct LoggedDataLayout {
    char Delimiter = ',';
    bool HasHeader = false;
    bool DecimalComma = false; // only when the delimiter is not a comma
    // From the header, or "1", "2", ... without one (an empty header name is its number).
    std::vector<std::string> ColumnNames;
    // Up to FirstRowCount data rows and their row numbers in the file (1 is the first row).
    std::vector<std::vector<std::string>> FirstRows;
    std::vector<std::int64_t> FirstRowNumbers;
    std::int64_t FileSize = 0;
};
inline constexpr int FirstRowCount = 100;

// A file that cannot be used, and the row that shows it (0: the file as a whole).
struct LoggedDataError {
    std::int64_t Row = 0;
    std::string Message;
};

// Reads the first rows of a file. False with Error set when the file cannot
// be opened or holds no row.
bool InspectLoggedData(const std::string& FileName, LoggedDataLayout& Layout,
                       LoggedDataError& Error);

// The column named Text (a header name, matched exactly, then ignoring case)
// or numbered Text (1 is the first column); its index from 0.
std::optional<int> FindLoggedColumn(const LoggedDataLayout& Layout, std::string_view Text);

// The timestamp form that reads the most of the first rows of Column (ties:
// the order of LoggedDateFormats); nothing when it reads none.
std::optional<LoggedDateFormat> SniffLoggedDateFormat(const LoggedDataLayout& Layout, int Column);
// The first column whose first rows are, at least half of them, times.
std::optional<int> FirstLoggedTimeColumn(const LoggedDataLayout& Layout);
// The first column other than Skip whose first rows are, at least half of them, numbers.
std::optional<int> FirstLoggedValueColumn(const LoggedDataLayout& Layout, int Skip);

struct LoggedDataRead {
    std::vector<LoggedSample> Samples; // in file order
    std::int64_t Rows = 0;             // data rows, blank ones not counted
    std::int64_t SkippedRows = 0;      // time or value unreadable
    std::int64_t FirstSkippedRow = 0;
    std::string FirstSkippedReason;
    bool Cancelled = false;
};

// Called now and then with the bytes read so far and the file's size; false cancels.
using LoggedDataProgress = std::function<bool(std::int64_t Done, std::int64_t Total)>;

// Reads every row's time and value. False with Error set when the file cannot
// be read, a quote is left open, or the time column holds no time in the
// chosen form; a cancelled read answers true with Cancelled set.
bool ReadLoggedData(const std::string& FileName, const LoggedDataLayout& Layout, int TimeColumn,
                    int ValueColumn, LoggedDateFormat Format, LoggedDataRead& Read,
                    LoggedDataError& Error, const LoggedDataProgress& Progress = {});

// Everything from a file name to the ten points, as the command line and the
// import dialog use it.
struct LoggedImport {
    std::string FileName;
    LoggedDataLayout Layout;
    int TimeColumn = 0;
    int ValueColumn = 1;
    LoggedDateFormat Format = LoggedDateFormat::Iso;
    LoggedDataRead Read;
    std::int64_t DuplicateRows = 0;
    LoggedBinning Binning;
    LoggedDutyCycle Result;
};

// Fewer than two readable rows cannot be binned: the error names the first
// row that could not be read.
std::optional<LoggedDataError> CheckEnoughRows(const LoggedImport& Import);

// One line for the system's notes: file, columns, unit, period and counts.
std::string LoggedImportSummary(const LoggedImport& Import);

// Reads the rows of Import's file with its layout, columns and date format,
// sorts them and bins them with its settings. False with Error set when the
// file cannot be used; a cancelled read answers true with Read.Cancelled set.
bool ReadAndBinLoggedData(LoggedImport& Import, LoggedDataError& Error,
                          const LoggedDataProgress& Progress = {});
