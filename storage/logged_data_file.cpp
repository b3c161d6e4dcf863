/*
 * Reads time-stamped logs in delimited text form in two passes. InspectLoggedData reads only the
 * first chunk: it guesses the delimiter and the decimal comma, decides whether the first row is a
 * header, and keeps a sample of rows and column names. The column and date-format finders work on
 * that sample only. ReadLoggedData then streams the whole file in chunks through the same
 * CsvRecords parser, turning each row into a (time, value) sample or counting it as skipped.
 * ReadAndBinLoggedData chains reading, sorting, a two-sample minimum and binning. Times are
 * milliseconds since 1970-01-01 in the log's own wall-clock time.
 */
#include "storage/logged_data_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr qint64 kUnixEpochJulianDay = 2440588; // 1970-01-01
// Logs read in pieces of this size, so a file of any size needs little memory
// and progress can be told.
constexpr qint64 kChunkBytes = 1 << 20;
// Rows looked at to tell the delimiter.
constexpr int kDelimiterSampleRows = 20;
constexpr char kDelimiters[] = {'\t', ';', ','}; // preferred in this order on a tie

// Only spaces and tabs are stripped; line breaks never reach a field unless quoted, since the
// parser splits on them.
std::string_view Trimmed(std::string_view Text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!Text.empty() && blank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && blank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// Splits bytes into records and fields by RFC 4180: a field in double quotes
// may hold delimiters, line breaks and doubled quotes. Lines end with CR LF,
// LF or CR. A stray quote inside an unquoted field is taken as it is.
class CsvRecords {
public:
    explicit CsvRecords(char Delimiter) : m_delimiter(Delimiter) {}

    // Calls OnRecord(fields, count, row) for every complete record that is not
    // blank; it answers false to stop. False when stopped.
    template <typename F> bool Feed(std::string_view Data, F&& OnRecord) {
        // Feed may be called with consecutive chunks. The current field, the quote state and a
        // pending CR all persist in members, so a record, a quoted field or a CR LF pair that is
        // split across two chunks is still read as one.
        const char* p = Data.data();
        const char* const end = p + Data.size();
        while (p < end) {
            const char c = *p;
            // A CR already ended the record. An LF right after it, even at the start of the next
            // chunk, is swallowed so that CR LF does not add a blank record.
            if (m_afterCarriageReturn) {
                m_afterCarriageReturn = false;
                if (c == '\n') {
                    ++p;
                    continue;
                }
            }
            switch (m_state) {
            case State::FieldStart:
            case State::Unquoted:
                if (c == m_delimiter) {
                    StartField();
                    ++p;
                } else if (c == '\n' || c == '\r') {
                    m_afterCarriageReturn = c == '\r';
                    ++p;
                    if (!EndRecord(OnRecord))
                        return false;
                } else if (c == '"' && m_state == State::FieldStart) {
                    m_state = State::Quoted;
                    // The opening row is remembered so that an unclosed quote at the end of the
                    // file can be reported where it began.
                    m_quoteRow = m_row;
                    // Marks the record so that one holding just "" is not taken for a blank line.
                    m_quoted = true;
                    ++p;
                } else {
                    // The run of plain characters up to the next special one.
                    const char* q = p;
                    while (q < end && *q != m_delimiter && *q != '\n' && *q != '\r')
                        ++q;
                    Field().append(p, static_cast<std::size_t>(q - p));
                    m_state = State::Unquoted;
                    p = q;
                }
                break;
            case State::Quoted: {
                // Everything up to the next quote is copied, delimiters and line breaks included.
                // If the chunk ends first, the state stays Quoted for the next Feed.
                const char* q = p;
                while (q < end && *q != '"')
                    ++q;
                Field().append(p, static_cast<std::size_t>(q - p));
                if (q < end) {
                    m_state = State::QuoteInQuoted;
                    ++q;
                }
                p = q;
                break;
            }
            // The character after a closing quote is not consumed here: it is handled again in
            // Unquoted state. A delimiter or line break then acts normally, and anything else is
            // appended, so "ab"c yields abc.
            case State::QuoteInQuoted:
                if (c == '"') { // a doubled quote stands for one
                    Field().push_back('"');
                    m_state = State::Quoted;
                    ++p;
                } else {
                    m_state = State::Unquoted; // the quoted part ended
                }
                break;
            }
        }
        return true;
    }

    // The last record when the data does not end with a line break. False when stopped.
    template <typename F> bool Finish(F&& OnRecord) {
        // Right after a line break the parser holds one fresh empty field. That case means nothing
        // is pending, so no extra record is made.
        if (m_state == State::FieldStart && m_count == 1 && Field().empty())
            return true;
        return EndRecord(OnRecord);
    }

    // True only when the data ended inside quotes. Ending in QuoteInQuoted means the last
    // character was a closing quote, which is complete.
    bool QuoteOpen() const { return m_state == State::Quoted; }
    std::int64_t QuoteRow() const { return m_quoteRow; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    // m_count is at least 1 while a record is open, so the current field is always the last
    // counted one.
    std::string& Field() { return m_fields[m_count - 1]; }
    // Strings past m_count are reused and cleared rather than reallocated, so m_fields only grows.
    // Entries beyond the count are stale, which is why OnRecord receives the count.
    void StartField() {
        if (m_count == m_fields.size())
            m_fields.emplace_back();
        else
            m_fields[m_count].clear();
        ++m_count;
        m_state = State::FieldStart;
    }
    template <typename F> bool EndRecord(F& OnRecord) {
        // An empty line is one empty, unquoted field. It is not reported, but it still takes a row
        // number, so row numbers count every record.
        const bool blank = m_count == 1 && Field().empty() && !m_quoted;
        const std::int64_t row = m_row++;
        bool go = true;
        if (!blank)
            go = OnRecord(m_fields, m_count, row);
        // Setting the count to 0 lets StartField reopen field 0 as a cleared string with m_count
        // 1.
        m_count = 0;
        m_quoted = false;
        StartField();
        return go;
    }

    char m_delimiter;
    std::vector<std::string> m_fields{std::string()};
    std::size_t m_count = 1;
    State m_state = State::FieldStart;
    bool m_afterCarriageReturn = false;
    bool m_quoted = false;
    std::int64_t m_row = 1;
    std::int64_t m_quoteRow = 0;
};

// Reads fixed or ranged digit counts from the front of a text.
class Scanner {
public:
    explicit Scanner(std::string_view Text) : m_text(Text) {}
    // Reads up to Most digits and succeeds when at least Least were read. Digits already consumed
    // are not put back on failure, so callers abandon the scanner then; Digits(2, 2) on "7:"
    // consumes the 7 and fails.
    bool Digits(int Least, int Most, int& Value) {
        int count = 0;
        Value = 0;
        while (count < Most && !m_text.empty() && m_text.front() >= '0' && m_text.front() <= '9') {
            Value = Value * 10 + (m_text.front() - '0');
            m_text.remove_prefix(1);
            ++count;
        }
        return count >= Least;
    }
    bool Char(char C) {
        if (m_text.empty() || m_text.front() != C)
            return false;
        m_text.remove_prefix(1);
        return true;
    }
    // True only if at least one space was consumed, so it can serve as a required separator.
    bool Spaces() {
        const std::size_t before = m_text.size();
        while (!m_text.empty() && m_text.front() == ' ')
            m_text.remove_prefix(1);
        return m_text.size() < before;
    }
    // ":mm[:ss[.fff]]" after the hour: milliseconds of the minutes and seconds.
    bool MinutesAndSeconds(int& Ms) {
        int minute = 0;
        if (!Char(':') || !Digits(2, 2, minute) || minute > 59)
            return false;
        Ms = minute * 60'000;
        int second = 0;
        if (Char(':')) {
            if (!Digits(2, 2, second) || second > 59)
                return false;
            Ms += second * 1000;
            if (Char('.') || Char(',')) {
                int scale = 100;
                bool any = false;
                while (!m_text.empty() && m_text.front() >= '0' && m_text.front() <= '9') {
                    Ms += (m_text.front() - '0') * scale;
                    scale /= 10;
                    m_text.remove_prefix(1);
                    any = true;
                }
                if (!any)
                    return false;
            }
        }
        return true;
    }
    // Folding by clearing bit 0x20 makes the match case-insensitive for letters: 'p' & ~0x20 is
    // 'P', so "pm" matches "PM".
    bool Word(std::string_view Upper) {
        if (m_text.size() < Upper.size())
            return false;
        for (std::size_t i = 0; i < Upper.size(); ++i)
            if ((m_text[i] & ~0x20) != Upper[i])
                return false;
        m_text.remove_prefix(Upper.size());
        return true;
    }
    bool AtEnd() const { return m_text.empty(); }
    std::string_view Rest() const { return m_text; }

private:
    std::string_view m_text;
};

// Minutes and seconds are checked by the scanner; the hour is checked here, and QDate rejects
// dates such as February 30. Example: 1970-01-02 01:00 is day 1, so 86,400,000 + 3,600,000 =
// 90,000,000 ms.
std::optional<std::int64_t> WallClockMs(int Year, int Month, int Day, int Hour, int Ms) {
    if (Hour > 23 || !QDate::isValid(Year, Month, Day))
        return std::nullopt;
    const qint64 day = QDate(Year, Month, Day).toJulianDay() - kUnixEpochJulianDay;
    return day * kMsPerDay + Hour * std::int64_t{3'600'000} + Ms;
}

// Date and time are separated by 'T' or by one or more spaces. The hour takes one or two digits,
// and seconds are optional.
std::optional<std::int64_t> ReadIso(Scanner s) {
    int year = 0, month = 0, day = 0, hour = 0, ms = 0;
    if (!s.Digits(4, 4, year) || !s.Char('-') || !s.Digits(2, 2, month) || !s.Char('-') ||
        !s.Digits(2, 2, day) || !(s.Char('T') || s.Spaces()) || !s.Digits(1, 2, hour) ||
        !s.MinutesAndSeconds(ms))
        return std::nullopt;
    // A zone is named but not applied: the log is taken in its own wall-clock time.
    if (s.Char('+') || s.Char('-')) {
        int zoneHours = 0, zoneMinutes = 0;
        if (!s.Digits(2, 2, zoneHours))
            return std::nullopt;
        s.Char(':');
        if (!s.AtEnd() && !s.Digits(2, 2, zoneMinutes))
            return std::nullopt;
    } else {
        // A trailing 'Z' is optional.
        s.Char('Z');
    }
    if (!s.AtEnd())
        return std::nullopt;
    return WallClockMs(year, month, day, hour, ms);
}

// Without AM/PM the hour is on a 24-hour clock. With it, the hour must be 1 to 12: 12 AM gives 0,
// 12 PM gives 12, and 2 PM gives 14.
std::optional<std::int64_t> ReadMonthDayYear(Scanner s) {
    int year = 0, month = 0, day = 0, hour = 0, ms = 0;
    if (!s.Digits(1, 2, month) || !s.Char('/') || !s.Digits(1, 2, day) || !s.Char('/') ||
        !s.Digits(4, 4, year) || !s.Spaces() || !s.Digits(1, 2, hour) || !s.MinutesAndSeconds(ms))
        return std::nullopt;
    s.Spaces();
    if (!s.AtEnd()) {
        bool pm = false;
        if (s.Word("PM"))
            pm = true;
        else if (!s.Word("AM"))
            return std::nullopt;
        s.Spaces();
        if (!s.AtEnd() || hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0); // 12 AM is midnight, 12 PM noon
    }
    return WallClockMs(year, month, day, hour, ms);
}

// 24-hour only; any text after the time, an AM/PM marker included, rejects the cell.
std::optional<std::int64_t> ReadDayMonthYear(Scanner s) {
    int year = 0, month = 0, day = 0, hour = 0, ms = 0;
    if (!s.Digits(1, 2, day) || !s.Char('.') || !s.Digits(1, 2, month) || !s.Char('.') ||
        !s.Digits(4, 4, year) || !s.Spaces() || !s.Digits(1, 2, hour) || !s.MinutesAndSeconds(ms) ||
        !s.AtEnd())
        return std::nullopt;
    return WallClockMs(year, month, day, hour, ms);
}

// A comma anywhere makes it the decimal sign: "1772374500,5" gives 1,772,374,500,500 ms. Values
// below EarliestUnixSeconds or above 1e11 seconds are not read as times.
std::optional<std::int64_t> ReadUnixSeconds(std::string_view Text) {
    const bool comma = Text.find(',') != std::string_view::npos;
    const std::optional<double> seconds = ReadLoggedNumber(Text, comma);
    if (!seconds || *seconds < EarliestUnixSeconds || *seconds > 1e11)
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*seconds * 1000));
}

// True if any of the known formats reads the text; used to keep time cells from marking a row as a
// header.
bool IsTime(std::string_view Text) {
    for (LoggedDateFormat format : LoggedDateFormats)
        if (ReadLoggedTime(Text, format))
            return true;
    return false;
}

std::string Lower(std::string_view Text) {
    std::string lower(Text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Cuts the text to 40 characters, adding "...", so a long cell cannot flood an error message.
std::string Quoted(std::string_view Text) {
    constexpr std::size_t kLongest = 40;
    std::string shown(Text.substr(0, kLongest));
    if (Text.size() > kLongest)
        shown += "...";
    return "'" + shown + "'";
}

// Splits the start of a file by Delimiter: the field counts of its first rows.
std::vector<std::size_t> FieldCounts(std::string_view Start, bool WholeFile, char Delimiter) {
    std::vector<std::size_t> counts;
    CsvRecords records(Delimiter);
    const auto take = [&](const std::vector<std::string>&, std::size_t count, std::int64_t) {
        counts.push_back(count);
        return counts.size() < kDelimiterSampleRows;
    };
    if (records.Feed(Start, take) && WholeFile)
        records.Finish(take);
    return counts;
}

// The score is how many sampled rows have the first row's field count, and the first row must have
// at least two fields. For "a;b / 1,5;2,5", the comma gives the first row one field and is passed
// over, while the semicolon scores every row. Ties keep the earlier delimiter, and comma is the
// result when none qualifies.
char SniffDelimiter(std::string_view Start, bool WholeFile) {
    char best = ',';
    std::size_t bestScore = 0;
    for (char delimiter : kDelimiters) {
        const std::vector<std::size_t> counts = FieldCounts(Start, WholeFile, delimiter);
        if (counts.empty() || counts.front() < 2)
            continue;
        const auto score =
            static_cast<std::size_t>(std::count(counts.begin(), counts.end(), counts.front()));
        if (score > bestScore) {
            best = delimiter;
            bestScore = score;
        }
    }
    return best;
}

// The data rows of the first rows, as seen from Column.
template <typename F> int CountReadable(const LoggedDataLayout& Layout, int Column, F&& Readable) {
    int count = 0;
    for (const std::vector<std::string>& row : Layout.FirstRows)
        if (Column >= 0 && static_cast<std::size_t>(Column) < row.size() &&
            Readable(std::string_view(row[static_cast<std::size_t>(Column)])))
            ++count;
    return count;
}

// Keeps "YYYY-MM-DD HH:MM", dropping the seconds.
std::string TimeOfDayText(std::int64_t TimeMs) {
    return LoggedTimeText(TimeMs).substr(0, 16);
}

std::string Hours(double Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", Value);
    return text;
}

std::string Percent(double Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", Value);
    return text;
}

} // namespace

const char* LoggedDateFormatName(LoggedDateFormat Format) {
    switch (Format) {
    case LoggedDateFormat::Iso:
        return "iso";
    case LoggedDateFormat::MonthDayYear:
        return "mdy";
    case LoggedDateFormat::DayMonthYear:
        return "dmy";
    case LoggedDateFormat::UnixSeconds:
        return "unix";
    }
    return "";
}

std::optional<LoggedDateFormat> LoggedDateFormatFromName(std::string_view Name) {
    for (LoggedDateFormat format : LoggedDateFormats)
        if (Name == LoggedDateFormatName(format))
            return format;
    return std::nullopt;
}

const char* LoggedDateFormatDescription(LoggedDateFormat Format) {
    switch (Format) {
    case LoggedDateFormat::Iso:
        return "ISO 8601 (2026-03-01 14:15)";
    case LoggedDateFormat::MonthDayYear:
        return "M/D/YYYY h:mm AM/PM (3/1/2026 2:15 PM)";
    case LoggedDateFormat::DayMonthYear:
        return "D.M.YYYY HH:mm (1.3.2026 14:15)";
    case LoggedDateFormat::UnixSeconds:
        return "Unix seconds (1772374500)";
    }
    return "";
}

// Spaces and tabs around the cell are trimmed before any format is tried.
std::optional<std::int64_t> ReadLoggedTime(std::string_view Text, LoggedDateFormat Format) {
    const std::string_view text = Trimmed(Text);
    switch (Format) {
    case LoggedDateFormat::Iso:
        return ReadIso(Scanner(text));
    case LoggedDateFormat::MonthDayYear:
        return ReadMonthDayYear(Scanner(text));
    case LoggedDateFormat::DayMonthYear:
        return ReadDayMonthYear(Scanner(text));
    case LoggedDateFormat::UnixSeconds:
        return ReadUnixSeconds(text);
    }
    return std::nullopt;
}

// Uses floor division so times before 1970 work: -1 ms gives day -1 and 86,399,999 ms, that is
// 1969-12-31 23:59:59. Milliseconds are not shown.
std::string LoggedTimeText(std::int64_t TimeMs) {
    std::int64_t day = TimeMs / kMsPerDay;
    std::int64_t ms = TimeMs % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
        --day;
    }
    const QDate date = QDate::fromJulianDay(day + kUnixEpochJulianDay);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                  date.day(), static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                  static_cast<int>(ms / 1000 % 60));
    return text;
}

// A leading '+' is dropped because from_chars does not accept it. The first-character check keeps
// "inf" and "nan" out.
std::optional<double> ReadLoggedNumber(std::string_view Text, bool DecimalComma) {
    std::string_view text = Trimmed(Text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // from_chars also reads "inf" and "nan", which no log means.
    if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') ||
                            digits.front() == '.' || (DecimalComma && digits.front() == ',')))
        return std::nullopt;
    // The text is copied into a fixed buffer so commas can be rewritten; text of 64 characters or
    // more is rejected.
    std::array<char, 64> buffer{};
    if (text.size() >= buffer.size())
        return std::nullopt;
    std::copy(text.begin(), text.end(), buffer.begin());
    // Every comma becomes a point, so "1,5" gives 1.5, but "1.000,5" becomes "1.000.5" and fails
    // because parsing stops before the end.
    if (DecimalComma)
        std::replace(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(text.size()), ',',
                     '.');
    double value = 0;
    const char* end = buffer.data() + text.size();
    const auto [stop, error] = std::from_chars(buffer.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Looks only at the first chunk. The decimal comma is inferred from the delimiter: any delimiter
// other than comma implies it. The first non-blank record is a header if any cell is non-empty and
// is neither a number nor a time; it is then kept apart from FirstRows. The column count is the
// widest row seen, and missing or empty header names become 1-based numbers.
bool InspectLoggedData(const std::string& FileName, LoggedDataLayout& Layout,
                       LoggedDataError& Error) {
    Layout = LoggedDataLayout();
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly)) {
        Error = {0, "cannot be opened: " + file.errorString().toStdString()};
        return false;
    }
    Layout.FileSize = file.size();
    QByteArray start = file.read(kChunkBytes);
    // Only when this chunk reached the end of the file is the last unterminated record taken,
    // since otherwise it may be cut off.
    const bool whole = file.atEnd();
    // This three-byte prefix is dropped so it does not become part of the first cell.
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    const std::string_view text(start.constData(), static_cast<std::size_t>(start.size()));
    Layout.Delimiter = SniffDelimiter(text, whole);
    Layout.DecimalComma = Layout.Delimiter != ',';

    std::vector<std::string> first;
    bool haveFirst = false;
    std::size_t columns = 0;
    CsvRecords records(Layout.Delimiter);
    const auto take = [&](const std::vector<std::string>& fields, std::size_t count,
                          std::int64_t row) {
        std::vector<std::string> cells(fields.begin(),
                                       fields.begin() + static_cast<std::ptrdiff_t>(count));
        if (!haveFirst) {
            haveFirst = true;
            Layout.HasHeader = std::any_of(cells.begin(), cells.end(), [&](const std::string& c) {
                const std::string_view cell = Trimmed(c);
                return !cell.empty() && !ReadLoggedNumber(cell, Layout.DecimalComma) &&
                       !IsTime(cell);
            });
            if (Layout.HasHeader) {
                first = std::move(cells);
                return true;
            }
        }
        columns = std::max(columns, cells.size());
        Layout.FirstRows.push_back(std::move(cells));
        Layout.FirstRowNumbers.push_back(row);
        // Returning false stops the parser once FirstRowCount data rows are kept.
        return Layout.FirstRows.size() < FirstRowCount;
    };
    if (records.Feed(text, take) && whole)
        records.Finish(take);
    // No non-blank record at all, header included, means there is nothing to offer.
    if (!haveFirst) {
        Error = {0, "holds no rows"};
        return false;
    }
    if (Layout.HasHeader) {
        columns = std::max(columns, first.size());
        for (std::size_t i = 0; i < columns; ++i) {
            const std::string_view name = i < first.size() ? Trimmed(first[i]) : "";
            Layout.ColumnNames.push_back(name.empty() ? std::to_string(i + 1) : std::string(name));
        }
    } else {
        for (std::size_t i = 0; i < columns; ++i)
            Layout.ColumnNames.push_back(std::to_string(i + 1));
    }
    return true;
}

// Tries an exact name, then an ASCII case-insensitive one, then a 1-based number. A name wins over
// a number: if column 1 is headed "3", the text "3" gives index 0.
std::optional<int> FindLoggedColumn(const LoggedDataLayout& Layout, std::string_view Text) {
    const std::vector<std::string>& names = Layout.ColumnNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == Text)
            return static_cast<int>(i);
    const std::string lower = Lower(Text);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Lower(names[i]) == lower)
            return static_cast<int>(i);
    int number = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
    if (error == std::errc() && end == Text.data() + Text.size() && number >= 1 &&
        static_cast<std::size_t>(number) <= names.size())
        return number - 1;
    return std::nullopt;
}

// Picks the format that reads the most sampled cells. Ties keep the earlier format in
// LoggedDateFormats, and the result is empty when no format reads any cell.
std::optional<LoggedDateFormat> SniffLoggedDateFormat(const LoggedDataLayout& Layout, int Column) {
    std::optional<LoggedDateFormat> best;
    int bestCount = 0;
    for (LoggedDateFormat format : LoggedDateFormats) {
        const int count = CountReadable(
            Layout, Column, [format](std::string_view t) { return ReadLoggedTime(t, format); });
        if (count > bestCount) {
            best = format;
            bestCount = count;
        }
    }
    return best;
}

// Returns the first column whose best format reads at least half of the sampled rows: with 10
// rows, 5 readable cells pass because 2 × 5 >= 10.
std::optional<int> FirstLoggedTimeColumn(const LoggedDataLayout& Layout) {
    const int rows = static_cast<int>(Layout.FirstRows.size());
    for (std::size_t c = 0; c < Layout.ColumnNames.size(); ++c) {
        const int column = static_cast<int>(c);
        const std::optional<LoggedDateFormat> format = SniffLoggedDateFormat(Layout, column);
        if (format && 2 * CountReadable(Layout, column,
                                        [&](std::string_view t) {
                                            return ReadLoggedTime(t, *format).has_value();
                                        }) >=
                          rows)
            return column;
    }
    return std::nullopt;
}

// Uses the same half rule for numbers, leaving out Skip, which is usually the time column. With no
// sampled rows, 0 >= 0 holds, so the first column other than Skip is returned.
std::optional<int> FirstLoggedValueColumn(const LoggedDataLayout& Layout, int Skip) {
    const int rows = static_cast<int>(Layout.FirstRows.size());
    for (std::size_t c = 0; c < Layout.ColumnNames.size(); ++c) {
        const int column = static_cast<int>(c);
        if (column == Skip)
            continue;
        if (2 * CountReadable(Layout, column,
                              [&](std::string_view t) {
                                  return ReadLoggedNumber(t, Layout.DecimalComma).has_value();
                              }) >=
            rows)
            return column;
    }
    return std::nullopt;
}

// Streams the file through CsvRecords in chunks. Rows whose time or value cannot be read are
// counted, keeping the first one's row and reason, and the rest become samples in file order.
bool ReadLoggedData(const std::string& FileName, const LoggedDataLayout& Layout, int TimeColumn,
                    int ValueColumn, LoggedDateFormat Format, LoggedDataRead& Read,
                    LoggedDataError& Error, const LoggedDataProgress& Progress) {
    Read = LoggedDataRead();
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly)) {
        Error = {0, "cannot be opened: " + file.errorString().toStdString()};
        return false;
    }
    const auto columns = static_cast<int>(Layout.ColumnNames.size());
    if (TimeColumn < 0 || TimeColumn >= columns || ValueColumn < 0 || ValueColumn >= columns) {
        Error = {0, "has no such column"};
        return false;
    }
    const qint64 size = file.size();
    // About 30 bytes a row in the usual logs: one growth step at most.
    Read.Samples.reserve(static_cast<std::size_t>(size / 24 + 16));
    const auto timeColumn = static_cast<std::size_t>(TimeColumn);
    const auto valueColumn = static_cast<std::size_t>(ValueColumn);
    const std::string& timeName = Layout.ColumnNames[timeColumn];
    const std::string& valueName = Layout.ColumnNames[valueColumn];
    // With a header, the first non-blank record is dropped, matching how InspectLoggedData took
    // it.
    bool headerPassed = !Layout.HasHeader;
    std::int64_t timesRead = 0;
    std::int64_t firstRow = 0;
    std::string firstTime;

    // Every skip is counted, but only the first one's row and reason are kept.
    const auto skip = [&](std::int64_t row, std::string reason) {
        if (Read.SkippedRows++ == 0) {
            Read.FirstSkippedRow = row;
            Read.FirstSkippedReason = std::move(reason);
        }
    };
    const auto take = [&](const std::vector<std::string>& fields, std::size_t count,
                          std::int64_t row) {
        if (!headerPassed) {
            headerPassed = true;
            return true;
        }
        ++Read.Rows;
        // The first data row is recorded whatever happens to it, for the error raised when no time
        // in the file reads.
        if (firstRow == 0) {
            firstRow = row;
            firstTime = timeColumn < count ? fields[timeColumn] : std::string();
        }
        // A short row is skipped with its count, e.g. "it has 1 column".
        if (timeColumn >= count || valueColumn >= count) {
            skip(row, "it has " + std::to_string(count) + (count == 1 ? " column" : " columns"));
            return true;
        }
        const std::optional<std::int64_t> time = ReadLoggedTime(fields[timeColumn], Format);
        if (!time) {
            skip(row, "the time " + Quoted(fields[timeColumn]) + " cannot be read");
            return true;
        }
        // Counts readable times even when the value then fails, which tells a wrong date format
        // apart from bad values.
        ++timesRead;
        const std::optional<double> value =
            ReadLoggedNumber(fields[valueColumn], Layout.DecimalComma);
        if (!value) {
            skip(row, "the value " + Quoted(fields[valueColumn]) + " in column '" + valueName +
                          "' cannot be read");
            return true;
        }
        Read.Samples.push_back({*time, *value});
        return true;
    };

    CsvRecords records(Layout.Delimiter);
    QByteArray chunk;
    qint64 done = 0;
    bool first = true;
    while (!file.atEnd()) {
        chunk = file.read(kChunkBytes);
        // An empty read with an error set is a failure; `done` sums the bytes for progress.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            Error = {0, "cannot be read: " + file.errorString().toStdString()};
            return false;
        }
        done += chunk.size();
        std::string_view text(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        // The prefix is checked only at the start of the first chunk.
        if (first && text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        first = false;
        // The result of Feed is not checked; `take` always answers true, so it never stops early.
        records.Feed(text, take);
        // Cancelling returns true with Cancelled set and only part of the samples, so callers must
        // check Cancelled before using them.
        if (Progress && !Progress(done, size)) {
            Read.Cancelled = true;
            return true;
        }
    }
    // Checked before Finish, since Finish would otherwise emit the rest of the file as one field.
    if (records.QuoteOpen()) {
        Error = {records.QuoteRow(), "a quoted field that starts here is not closed"};
        return false;
    }
    records.Finish(take);
    // When rows exist but not one time reads, the error points at the first data row and quotes
    // its time cell. A file with no data rows passes here with no samples.
    if (Read.Rows > 0 && timesRead == 0) {
        Error = {firstRow, "column '" + timeName + "' holds no time of the form " +
                               LoggedDateFormatDescription(Format) + ": it reads " +
                               Quoted(firstTime)};
        return false;
    }
    return true;
}

// Two samples are needed. The message names the case where duplicates reduced the log to one time,
// and it adds the first skip reason when rows were skipped.
std::optional<LoggedDataError> CheckEnoughRows(const LoggedImport& Import) {
    const auto samples = static_cast<std::int64_t>(Import.Read.Samples.size());
    if (samples >= 2)
        return std::nullopt;
    LoggedDataError error;
    error.Row = Import.Read.FirstSkippedRow;
    error.Message = samples == 1 && Import.DuplicateRows > 0
                        ? "every readable row has the same time; at least two times are needed"
                        : "fewer than two readable rows";
    if (Import.Read.SkippedRows > 0)
        error.Message += " (" + Import.Read.FirstSkippedReason + ")";
    return error;
}

// Builds one line: file name, column and unit, shares, time span, row counts and hours, for
// showing with the result.
std::string LoggedImportSummary(const LoggedImport& Import) {
    const LoggedBinning& b = Import.Binning;
    const LoggedDutyCycle& r = Import.Result;
    const std::vector<LoggedSample>& samples = Import.Read.Samples;
    std::string unit = LoggedUnitName(b.Unit);
    if (b.Unit == LoggedUnit::Frequency || b.Unit == LoggedUnit::Power)
        unit += " (full " + Percent(b.FullValue) + ")";
    std::string text = "Logged data " +
                       QFileInfo(QString::fromStdString(Import.FileName)).fileName().toStdString();
    const std::vector<std::string>& names = Import.Layout.ColumnNames;
    const auto column = static_cast<std::size_t>(Import.ValueColumn);
    // An index past the names falls back to its 1-based number.
    text += ", column " + (column < names.size() ? names[column] : std::to_string(column + 1)) +
            " as " + unit;
    if (b.StaticShare > 0)
        text += ", static share " + Percent(b.StaticShare * 100) + " %";
    text += ", off below " + Percent(b.OffPercent) + " %";
    if (!samples.empty())
        text += "; " + TimeOfDayText(samples.front().TimeMs) + " to " +
                TimeOfDayText(samples.back().TimeMs);
    text += "; " + std::to_string(r.Samples) + " samples, " +
            std::to_string(Import.Read.SkippedRows) + " rows skipped, " +
            std::to_string(Import.DuplicateRows) + " duplicate, " +
            std::to_string(r.ClippedSamples) + " clipped; " + Hours(r.HoursLogged) + " h logged, " +
            Hours(r.HoursOperating) + " h operating, " + Hours(r.HoursOff) + " h off, " +
            Hours(r.HoursMissing) + " h missing";
    return text;
}

// Read, then sort, then check, then bin. The sort result is stored as DuplicateRows before the
// check, which reads it. A cancelled read returns true without sorting or binning, so Result is
// not computed.
bool ReadAndBinLoggedData(LoggedImport& Import, LoggedDataError& Error,
                          const LoggedDataProgress& Progress) {
    if (!ReadLoggedData(Import.FileName, Import.Layout, Import.TimeColumn, Import.ValueColumn,
                        Import.Format, Import.Read, Error, Progress))
        return false;
    if (Import.Read.Cancelled)
        return true;
    Import.DuplicateRows = SortLoggedSamples(Import.Read.Samples);
    if (const std::optional<LoggedDataError> few = CheckEnoughRows(Import)) {
        Error = *few;
        return false;
    }
    Import.Result = BinLoggedSamples(Import.Read.Samples, Import.Binning);
    return true;
}
