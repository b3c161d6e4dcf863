// Reading measured logs: the timestamp forms, numbers, RFC 4180 quoting, the
// delimiter, header and decimal mark found from the file, skipped and
// duplicate rows, and the files that cannot be used. Small logs are written
// so that their binning is known by construction.
#include "storage/logged_data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Slack for hour totals, which are computed from millisecond times.
constexpr double kHourTolerance = 1e-9;

class LoggedDataFileTest : public ::testing::Test {
protected:
    // Each call writes a new numbered file, so cases written in a loop never overwrite one
    // another. The QFile closes when the call ends, before the caller reads the path.
    std::string Write(const QByteArray& Content) {
        const QString path = m_folder.filePath(QStringLiteral("log%1.csv").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
        return path.toStdString();
    }

    // The whole way from a file to the ten points, as the command line goes it.
    bool Import(const std::string& FileName, const std::string& Column, LoggedImport& Import,
                LoggedDataError& Error, LoggedBinning Binning = {},
                std::optional<LoggedDateFormat> Format = std::nullopt) {
        // Reset first, because a test may call Import twice on one object.
        Import = LoggedImport();
        Import.FileName = FileName;
        Import.Binning = Binning;
        if (!InspectLoggedData(FileName, Import.Layout, Error))
            return false;
        const std::optional<int> value = FindLoggedColumn(Import.Layout, Column);
        EXPECT_TRUE(value);
        if (!value)
            return false;
        Import.ValueColumn = *value;
        // With no time column found, column 0 is taken.
        Import.TimeColumn = FirstLoggedTimeColumn(Import.Layout).value_or(0);
        const std::optional<LoggedDateFormat> found =
            SniffLoggedDateFormat(Import.Layout, Import.TimeColumn);
        EXPECT_TRUE(Format || found);
        // A format passed in overrides the one found in the file. Iso is used only if neither
        // exists, and the EXPECT above fails in that case.
        Import.Format = Format ? *Format : found.value_or(LoggedDateFormat::Iso);
        return ReadAndBinLoggedData(Import, Error);
    }

private:
    QTemporaryDir m_folder;
    int m_count = 0;
};

} // namespace

TEST(LoggedTimeTest, EachFormReadsItsOwnTimestamps) {
    using F = LoggedDateFormat;
    const struct {
        const char* Text;
        F Format;
        const char* Time; // nullptr: refused
    } cases[] = {
        {"2026-03-01T14:15:00", F::Iso, "2026-03-01 14:15:00"},
        {"2026-03-01 14:15", F::Iso, "2026-03-01 14:15:00"},
        {" 2026-03-01 04:05:06.789 ", F::Iso, "2026-03-01 04:05:06"},
        {"2026-03-01T14:15:00Z", F::Iso, "2026-03-01 14:15:00"},
        {"2026-03-01T14:15:00+01:00", F::Iso, "2026-03-01 14:15:00"}, // wall clock kept
        {"2026-02-29 10:00", F::Iso, nullptr},
        {"2026-03-01 24:00", F::Iso, nullptr},
        {"2026-03-01", F::Iso, nullptr},
        {"3/1/2026 2:15 PM", F::MonthDayYear, "2026-03-01 14:15:00"},
        {"3/1/2026 12:05 am", F::MonthDayYear, "2026-03-01 00:05:00"},
        {"12/31/2026 12:59:59 PM", F::MonthDayYear, "2026-12-31 12:59:59"},
        {"03/01/2026 14:15:30", F::MonthDayYear, "2026-03-01 14:15:30"},
        {"3/1/2026 13:15 PM", F::MonthDayYear, nullptr},
        {"13/1/2026 10:00", F::MonthDayYear, nullptr},
        {"1.3.2026 14:15", F::DayMonthYear, "2026-03-01 14:15:00"},
        {"01.03.2026 14:15:30", F::DayMonthYear, "2026-03-01 14:15:30"},
        {"31.4.2026 10:00", F::DayMonthYear, nullptr},
        {"1/3/2026 14:15", F::DayMonthYear, nullptr},
        {"1772374500", F::UnixSeconds, "2026-03-01 14:15:00"},
        {"1772374500.5", F::UnixSeconds, "2026-03-01 14:15:00"},
        {"45.2", F::UnixSeconds, nullptr}, // a value, not a time
        {"soon", F::UnixSeconds, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Worked edge cases: fractions of a second are dropped (06.789 reads as 06), an offset or
        // Z keeps the wall clock, and 2026-02-29 is refused since 2026 is no leap year. 12 AM
        // reads as hour 0 and 12 PM as hour 12, while 13 with PM is refused. A decimal such as
        // 45.2 is too small to pass as Unix seconds.
        const std::optional<std::int64_t> time = ReadLoggedTime(c.Text, c.Format);
        ASSERT_EQ(time.has_value(), c.Time != nullptr);
        if (time) {
            EXPECT_EQ(LoggedTimeText(*time), c.Time);
        }
    }
    // Each format's name must map back to that format; an unknown name gives none.
    for (LoggedDateFormat format : LoggedDateFormats)
        EXPECT_EQ(LoggedDateFormatFromName(LoggedDateFormatName(format)), format);
    EXPECT_FALSE(LoggedDateFormatFromName("ymd"));
}

TEST(LoggedNumberTest, ADecimalCommaOnlyWhereTheDelimiterAllowsIt) {
    const struct {
        const char* Text;
        bool DecimalComma;
        std::optional<double> Value;
    } cases[] = {
        {"45.25", false, 45.25}, {" 45.25 ", false, 45.25}, {"45,25", true, 45.25},
        {"45.25", true, 45.25},  {"45,25", false, {}},      {"-3", false, -3},
        {"+7", false, 7},        {"1e3", false, 1000},      {"", false, {}},
        {"n/a", false, {}},      {"inf", false, {}},        {"nan", true, {}},
        {"12 kW", false, {}},
    };
    // A dot is accepted in either mode, a comma only with DecimalComma. inf, nan, empty text and
    // trailing units never count as numbers.
    for (const auto& c : cases)
        EXPECT_EQ(ReadLoggedNumber(c.Text, c.DecimalComma), c.Value) << c.Text;
}

TEST_F(LoggedDataFileTest, SemicolonsWithDecimalCommasAndQuotedHeaderNames) {
    // The file starts with a UTF-8 byte-order mark, and a quoted header name holds the semicolon
    // delimiter. The semicolon delimiter lets the comma act as the decimal mark.
    const std::string file = Write("\xEF\xBB\xBF\"Zeit\";\"Durchfluss; Anlage (%)\"\r\n"
                                   "01.03.2026 00:00;50,0\r\n"
                                   "01.03.2026 00:01;50,4\r\n"
                                   "01.03.2026 00:02;89,6\r\n"
                                   "01.03.2026 00:03;90,0\r\n");
    LoggedImport import;
    LoggedDataError error;
    ASSERT_TRUE(Import(file, "Durchfluss; Anlage (%)", import, error)) << error.Message;
    EXPECT_EQ(import.Layout.Delimiter, ';');
    EXPECT_TRUE(import.Layout.HasHeader);
    EXPECT_TRUE(import.Layout.DecimalComma);
    EXPECT_EQ(import.Layout.ColumnNames,
              (std::vector<std::string>{"Zeit", "Durchfluss; Anlage (%)"}));
    EXPECT_EQ(import.Format, LoggedDateFormat::DayMonthYear);
    // FlowTime[i] holds the time share at 100 − 10·i % flow, and the entries add to 100. Here 50,0
    // and 50,4 fall in [5] (50 %), and 89,6 and 90,0 fall in [1] (90 %), two samples each.
    EXPECT_EQ(import.Result.FlowTime, (std::array<int, 10>{0, 50, 0, 0, 0, 50, 0, 0, 0, 0}));
    EXPECT_EQ(import.Read.SkippedRows, 0);
}

TEST_F(LoggedDataFileTest, QuotedFieldsHoldDelimitersQuotesAndLineBreaks) {
    const std::string file = Write("Time,\"Flow, \"\"main\"\"\nin %\",Note\n"
                                   "2026-03-01 00:00,70,\"a, b\"\n"
                                   "2026-03-01 00:01,70,\"two\nlines\"\n"
                                   "2026-03-01 00:02,70,\"\"\"quoted\"\"\"\n"
                                   "2026-03-01 00:03,n/a,x\n");
    LoggedImport import;
    LoggedDataError error;
    // The value column is found by a name given in different case, with an escaped quote and a
    // line break inside it.
    ASSERT_TRUE(Import(file, "flow, \"main\"\nin %", import, error)) << error.Message;
    EXPECT_EQ(import.Layout.Delimiter, ',');
    EXPECT_FALSE(import.Layout.DecimalComma);
    // The quotes are removed and doubled quotes become single ones; embedded line breaks stay in
    // the field.
    ASSERT_EQ(import.Layout.FirstRows.size(), 4u);
    EXPECT_EQ(import.Layout.FirstRows[1][2], "two\nlines");
    EXPECT_EQ(import.Layout.FirstRows[2][2], "\"quoted\"");
    // The header spans two lines but is one row; row 5 is the one with "n/a".
    EXPECT_EQ(import.Layout.FirstRowNumbers, (std::vector<std::int64_t>{2, 3, 4, 5}));
    // The n/a row is skipped and counted, and its row number and the offending text are reported.
    EXPECT_EQ(import.Read.SkippedRows, 1);
    EXPECT_EQ(import.Read.FirstSkippedRow, 5);
    EXPECT_NE(import.Read.FirstSkippedReason.find("'n/a'"), std::string::npos);
    EXPECT_EQ(import.Result.FlowTime[3], 100);
}

TEST_F(LoggedDataFileTest, EachDateFormIsFoundInItsFile) {
    const struct {
        QByteArray Content;
        LoggedDateFormat Format;
        char Delimiter;
    } cases[] = {
        {"2026-03-01T00:00:00,40\n2026-03-01T00:15:00,40\n", LoggedDateFormat::Iso, ','},
        {"time\tkw\n3/1/2026 11:45 PM\t40\n3/2/2026 12:00 AM\t40\n", LoggedDateFormat::MonthDayYear,
         '\t'},
        {"1.3.2026 23:45;40\n2.3.2026 00:00;40\n", LoggedDateFormat::DayMonthYear, ';'},
        {"1772323200,40\r\n1772324100,40\r\n", LoggedDateFormat::UnixSeconds, ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.toStdString());
        LoggedImport import;
        LoggedDataError error;
        // "2" takes the second column by number, with or without a header.
        ASSERT_TRUE(Import(Write(c.Content), "2", import, error)) << error.Message;
        EXPECT_EQ(import.Format, c.Format);
        EXPECT_EQ(import.Layout.Delimiter, c.Delimiter);
        EXPECT_EQ(import.Result.MedianIntervalMs, 15 * 60'000);
        // Two samples 15 minutes apart count one median interval each: 2 × 15 min = 0.5 h. Value
        // 40 lands in FlowTime[6], the 40 % bin.
        EXPECT_NEAR(import.Result.HoursLogged, 0.5, kHourTolerance);
        EXPECT_EQ(import.Result.FlowTime[6], 100);
    }
}

TEST_F(LoggedDataFileTest, TheUserMayOverrideTheDateForm) {
    // M/D/YYYY reads 1/3/2026 as the third of January; D.M.YYYY reads no row of it.
    const std::string file = Write("1/3/2026 10:00,40\n1/3/2026 11:00,40\n");
    LoggedImport import;
    LoggedDataError error;
    ASSERT_TRUE(Import(file, "2", import, error)) << error.Message;
    // With the sniffed M/D/YYYY form, 1/3 is the third of January.
    EXPECT_EQ(LoggedTimeText(import.Read.Samples.front().TimeMs), "2026-01-03 10:00:00");
    // No row of the file is of the chosen form: the time column holds no time.
    EXPECT_FALSE(Import(file, "2", import, error, {}, LoggedDateFormat::DayMonthYear));
    // With the forced D.M.YYYY form no row reads, so the error names row 1, the first row.
    EXPECT_EQ(error.Row, 1);
    EXPECT_NE(error.Message.find("holds no time"), std::string::npos) << error.Message;
}

TEST_F(LoggedDataFileTest, UnsortedAndDuplicateRowsAreSortedAndTheLastOneCounts) {
    const std::string file = Write("Time,Flow\n"
                                   "2026-03-01 00:02,100\n"
                                   "2026-03-01 00:00,50\n"
                                   "2026-03-01 00:01,10\n"
                                   "2026-03-01 00:01,50\n" // replaces the 10 above
                                   "2026-03-01 00:03,100\n");
    LoggedImport import;
    LoggedDataError error;
    ASSERT_TRUE(Import(file, "Flow", import, error)) << error.Message;
    // The two rows at 00:01 count once: the later value 50 replaces 10, and the duplicate is
    // counted.
    EXPECT_EQ(import.DuplicateRows, 1);
    EXPECT_EQ(import.Result.Samples, 4);
    // After sorting, the values are 50, 50, 100, 100: half the time in each of the [5] and [0]
    // bins.
    EXPECT_EQ(import.Result.FlowTime, (std::array<int, 10>{50, 0, 0, 0, 0, 50, 0, 0, 0, 0}));
}

TEST_F(LoggedDataFileTest, NumbersInTheFirstRowMeanNoHeader) {
    const std::string file = Write("1,2026-03-01 00:00,80\n2,2026-03-01 00:10,80\n\n"
                                   "3,2026-03-01 00:20,oops\n4,yesterday,80\n5,2026-03-01 00:40\n");
    LoggedImport import;
    LoggedDataError error;
    // The first row has numbers, so no header is taken and the columns are named 1, 2 and 3; "3"
    // is the value column.
    ASSERT_TRUE(Import(file, "3", import, error)) << error.Message;
    EXPECT_FALSE(import.Layout.HasHeader);
    EXPECT_EQ(import.Layout.ColumnNames, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(import.TimeColumn, 1); // an index column is no time
    EXPECT_EQ(import.Read.Rows, 5);  // the blank line is no row
    // The three skipped rows are oops, yesterday and the row missing a value; the first of them is
    // row 4, since the blank line is not counted. Two samples remain.
    EXPECT_EQ(import.Read.SkippedRows, 3);
    EXPECT_EQ(import.Read.FirstSkippedRow, 4);
    EXPECT_EQ(import.Result.Samples, 2);
}

TEST_F(LoggedDataFileTest, FilesThatCannotBeUsedNameTheRow) {
    const struct {
        QByteArray Content;
        std::int64_t Row;
        const char* Words;
    } cases[] = {
        {"Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,\"50\n", 3, "not closed"},
        {"Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,off\n", 3, "fewer than two"},
        {"Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:00,60\n", 0, "same time"},
        {"Time,Flow\n", 0, "fewer than two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.toStdString());
        LoggedImport import;
        LoggedDataError error;
        // Row 0 marks a problem with the file as a whole rather than with one row. An unclosed
        // quote names the row where it opens, and two rows at the same time stop the read.
        EXPECT_FALSE(Import(Write(c.Content), "Flow", import, error, {}, LoggedDateFormat::Iso));
        EXPECT_EQ(error.Row, c.Row);
        EXPECT_NE(error.Message.find(c.Words), std::string::npos) << error.Message;
    }
    LoggedDataLayout layout;
    LoggedDataError error;
    const std::string two = Write("Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,50\n");
    ASSERT_TRUE(InspectLoggedData(two, layout, error));
    LoggedDataRead read;
    // Column 2 does not exist in a two-column file.
    EXPECT_FALSE(ReadLoggedData(two, layout, 0, 2, LoggedDateFormat::Iso, read, error));
    EXPECT_EQ(error.Message, "has no such column");
    // An empty file has no layout to inspect.
    EXPECT_FALSE(InspectLoggedData(Write(""), layout, error));
    EXPECT_FALSE(InspectLoggedData("/nonexistent/log.csv", layout, error));
    EXPECT_NE(error.Message.find("cannot be opened"), std::string::npos);
}

TEST_F(LoggedDataFileTest, ColumnsAreFoundByNameThenByNumber) {
    LoggedDataLayout layout;
    LoggedDataError error;
    ASSERT_TRUE(InspectLoggedData(Write("Time,Speed,3\n2026-03-01 00:00,50,1\n"), layout, error));
    EXPECT_EQ(FindLoggedColumn(layout, "Speed"), 1);
    EXPECT_EQ(FindLoggedColumn(layout, "SPEED"), 1);
    // Numbers count from 1, so "1" is column 0. A name match is tried first, so "3" is the header
    // named 3.
    EXPECT_EQ(FindLoggedColumn(layout, "1"), 0);
    EXPECT_EQ(FindLoggedColumn(layout, "3"), 2); // the name, which is also its number
    EXPECT_FALSE(FindLoggedColumn(layout, "4"));
    EXPECT_FALSE(FindLoggedColumn(layout, "Flow"));
    // The first value column after time column 0 is column 1.
    EXPECT_EQ(FirstLoggedValueColumn(layout, 0), 1);
}

TEST_F(LoggedDataFileTest, ACancelledReadStopsAndSaysSo) {
    QByteArray content = "Time,Flow\n";
    // 57600 rows, many more than one progress call covers.
    for (int minute = 0; minute < 60 * 24 * 40; ++minute)
        content += "2026-03-01 00:00," + QByteArray::number(minute % 100) + "\n";
    LoggedImport import;
    LoggedDataError error;
    import.FileName = Write(content);
    ASSERT_TRUE(InspectLoggedData(import.FileName, import.Layout, error));
    int calls = 0;
    ASSERT_TRUE(ReadAndBinLoggedData(import, error, [&](std::int64_t Done, std::int64_t Total) {
        EXPECT_LE(Done, Total);
        // Returning false from the progress callback stops the read. The read still returns true
        // and reports the cancel through Read.Cancelled.
        return ++calls < 1;
    }));
    EXPECT_TRUE(import.Read.Cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(import.Read.Rows, 60 * 24 * 40);
}

TEST_F(LoggedDataFileTest, TheSummaryNamesFilePeriodAndCounts) {
    LoggedBinning binning;
    binning.Unit = LoggedUnit::Frequency;
    binning.FullValue = 50;
    LoggedImport import;
    LoggedDataError error;
    // Frequency read against a full value of 50 Hz: 50 runs full, 25 runs half, and 0 falls below
    // the 5 % cut-off and counts as off.
    ASSERT_TRUE(Import(Write("Time,Hz\n2026-03-01 00:00,50\n2026-03-01 01:00,25\n"
                             "2026-03-01 02:00,0\n"),
                       "Hz", import, error, binning))
        << error.Message;
    // Three hourly samples give 3.0 h logged, of which 2.0 h operating and 1.0 h off.
    EXPECT_EQ(LoggedImportSummary(import),
              "Logged data " +
                  QFileInfo(QString::fromStdString(import.FileName)).fileName().toStdString() +
                  ", column Hz as hz (full 50), off below 5 %; 2026-03-01 00:00 to 2026-03-01 "
                  "02:00; 3 samples, 0 rows skipped, 0 duplicate, 0 clipped; 3.0 h logged, "
                  "2.0 h operating, 1.0 h off, 0.0 h missing");
}
