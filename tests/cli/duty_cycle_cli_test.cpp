// pennarow-cli duty-cycle end to end: the JSON and text of a small log whose
// binning is known, and the exit codes and messages of command lines and
// files it cannot use.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The executable's path comes from the PENNAROW_CLI macro, which is set outside this file. Every
// test runs that binary with 'duty-cycle' placed before its own arguments.
const QString kCli = QStringLiteral(PENNAROW_CLI);

// ExitCode stays -1 when the process does not finish within the wait or ends by a crash. A check
// for 0, 2 or 64 then fails rather than passing on a code the program never chose.
struct CliRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

CliRun RunCli(const QStringList& Arguments) {
    QProcess process;
    process.start(kCli, QStringList{"duty-cycle"} + Arguments);
    CliRun run;
    // Waits up to 60 seconds, and exitCode() is read only after a normal exit, since after a crash
    // it holds no code the program set.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    // Both streams are read after the wait, so they hold everything the process wrote, whether or
    // not it finished.
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// Every 15 minutes: full power, an eighth of it (half flow), nothing, an eighth.
const QByteArray kPowerLog = "Time,\"Power, kW\"\r\n"
                             "2026-03-01 00:00,80\r\n"
                             "2026-03-01 00:15,10\r\n"
                             "2026-03-01 00:30,0\r\n"
                             "2026-03-01 00:45,10\r\n";

class DutyCycleCliTest : public ::testing::Test {
protected:
    // Writes Content to a new file named log1.csv, log2.csv and so on inside the temporary folder,
    // so every call in a test gets its own file and none is overwritten. The path is returned even
    // if opening failed, with that failure recorded by EXPECT_TRUE.
    QString Write(const QByteArray& Content) {
        const QString path = m_folder.filePath(QStringLiteral("log%1.csv").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
        return path;
    }

private:
    // QTemporaryDir removes the folder and its files when the fixture is destroyed, which is its
    // default behaviour.
    QTemporaryDir m_folder;
    int m_count = 0;
};

} // namespace

// The value column is named by its header, which holds a comma and is quoted in the CSV. With
// --full 80, the 80 kW sample counts as full flow and 10 kW as the eighth that the log's comment
// calls half flow.
TEST_F(DutyCycleCliTest, JsonHoldsTheTenPointsTheHoursAndTheCounts) {
    const CliRun run = RunCli({Write(kPowerLog), "--column", "Power, kW", "--unit", "kw", "--full",
                               "80", "--format", "json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty());
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(run.Out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QStringList keys = json.keys();
    // Comparing as sets checks that the JSON has exactly these eleven keys, with none missing and
    // none extra, in any order.
    EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()),
              (std::set<QString>{"FlowPercent", "FlowTime", "OperatingHoursPerYear", "HoursLogged",
                                 "HoursOperating", "HoursOff", "HoursMissing", "Samples",
                                 "SkippedRows", "DuplicateRows", "ClippedSamples"}));
    // Ten bins run from 100 down to 10 percent in steps of 10. FlowTime below gives the percent of
    // operating time in each bin, in the same order.
    EXPECT_EQ(json["FlowPercent"].toArray(), QJsonArray({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    // 15 of 45 operating minutes at full flow, 30 at half: 33.3 and 66.7.
    EXPECT_EQ(json["FlowTime"].toArray(), QJsonArray({33, 0, 0, 0, 0, 67, 0, 0, 0, 0}));
    // Three of the four samples are operating, a share of 0.75, and 0.75 times the 8760 hours of a
    // 365-day year gives 6570.
    EXPECT_EQ(json["OperatingHoursPerYear"].toInt(), 6570);
    // Each of the four samples stands for 15 minutes, giving 1 hour logged, 0.75 from the three
    // non-zero samples and 0.25 from the zero sample.
    EXPECT_NEAR(json["HoursLogged"].toDouble(), 1, 1e-12);
    EXPECT_NEAR(json["HoursOperating"].toDouble(), 0.75, 1e-12);
    EXPECT_NEAR(json["HoursOff"].toDouble(), 0.25, 1e-12);
    // The 15-minute spacing has no gap, so exactly zero is expected rather than a near value.
    EXPECT_EQ(json["HoursMissing"].toDouble(), 0);
    EXPECT_EQ(json["Samples"].toInt(), 4);
    EXPECT_EQ(json["SkippedRows"].toInt(), 0);
    EXPECT_EQ(json["DuplicateRows"].toInt(), 0);
    EXPECT_EQ(json["ClippedSamples"].toInt(), 0);
}

// The same log gets a fifth data row whose value cannot be read. Options use the --name=value
// form, and --column=2 picks the second column by position, which the first expected line names
// 'Power, kW'.
TEST_F(DutyCycleCliTest, TextShowsTheSameFiguresAndNamesTheSkippedRows) {
    const CliRun run = RunCli(
        {Write(kPowerLog + "2026-03-01 01:00,broken\r\n"), "--column=2", "--unit=kw", "--full=80"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const std::string out = run.Out.toStdString();
    // Each expected line is searched anywhere in stdout, so other lines between them or a
    // different order do not fail the test.
    for (const char* line :
         {"Value column 'Power, kW' as kw, time column 'Time' (ISO 8601 (2026-03-01 14:15))\n",
          "Period: 2026-03-01 00:00:00 to 2026-03-01 00:45:00\n", "     100      33      0.2\n",
          "      50      67      0.5\n", "Operating hours per year: 6570\n",
          "Hours logged 1.00, operating 0.75, off 0.25, missing 0.00\n",
          "Samples 4, skipped rows 1, duplicate rows 0, clipped samples 0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    // The header is row 1 and the four good rows are rows 2 to 5, so the unreadable row is row 6.
    // Only the end of stderr is compared, because it begins with the program name and the file
    // path.
    EXPECT_TRUE(run.Err.endsWith(
        ": 1 row skipped; the first, row 6: the value 'broken' in column 'Power, kW' cannot be "
        "read\n"))
        << run.Err.toStdString();
}

// The file good has a header and two data rows, so its first data row is row 2 in the messages.
// The loop adds --unit flow to every case.
TEST_F(DutyCycleCliTest, FilesItCannotUseExitWith2AndNameTheRow) {
    const QByteArray good = "Time,Flow,Note\n2026-03-01 00:00,50,x\n2026-03-01 00:01,50,y\n";
    const struct {
        QByteArray Content;
        QStringList Options;
        std::string Message;
    } cases[] = {
        {good,
         {"--column", "Speed"},
         "row 1: there is no column 'Speed' (the columns are Time, Flow, Note)"},
        {good,
         {"--column", "4"},
         "row 1: there is no column '4' (the columns are Time, Flow, Note)"},
        {"2026-03-01 00:00,50\n2026-03-01 00:01,50\n",
         {"--column", "3"},
         "row 1: there is no column '3' (the columns are 1, 2)"},
        {good,
         {"--column", "Flow", "--time-column", "Note"},
         "row 2: column 'Note' holds no time: it reads 'x'"},
        {good,
         {"--column", "Flow", "--date-format", "dmy"},
         "row 2: column 'Time' holds no time of the form D.M.YYYY HH:mm (1.3.2026 14:15): it "
         "reads '2026-03-01 00:00'"},
        {"Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,n/a\n",
         {"--column", "Flow"},
         "row 3: fewer than two readable rows (the value 'n/a' in column 'Flow' cannot be read)"},
        {"Time,Flow\n",
         {"--column", "Flow"},
         "fewer than two readable rows: the file has no data rows"},
        {"Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,\"50\n",
         {"--column", "Flow"},
         "row 3: a quoted field that starts here is not closed"},
        {"A,B\n1,2\n3,4\n",
         {"--column", "B"},
         "row 2: no column holds times in the first rows; name one with --time-column"},
        {good, {"--column", "Time"}, "the time column and the value column are the same"},
    };
    // Each case writes its own file, and the trace shows that case's options when a check fails.
    for (const auto& c : cases) {
        const QString file = Write(c.Content);
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{file, "--unit", "flow"} + c.Options);
        // A file it cannot use gives exit 2 with nothing on stdout. Stderr is then exactly one
        // line: the program name, the file path and the message.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(run.Err.toStdString(),
                  "pennarow-cli: " + file.toStdString() + ": " + c.Message + "\n");
    }
    // A path that does not exist gives the same exit code. Only the start of the message is
    // compared, leaving whatever follows 'cannot be opened' unchecked.
    const CliRun missing = RunCli({"/nonexistent/log.csv", "--column", "1", "--unit", "flow"});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.startsWith("pennarow-cli: /nonexistent/log.csv: cannot be opened"));
}

// Each case fails on its arguments alone, and its stderr ends with a hint to run --help. In the
// first case no LOG is found, because '--column' takes '2' as its value.
TEST_F(DutyCycleCliTest, CommandLinesItCannotUseExitWith64) {
    // One file serves every case that names a LOG. The case that names it twice shows that a
    // second positional argument is refused with its own text.
    const QString file = Write(kPowerLog);
    const struct {
        QStringList Arguments;
        std::string Message;
    } cases[] = {
        {{"--column", "2", "--unit", "flow"}, "missing LOG after 'duty-cycle'"},
        {{file, "--unit", "flow"}, "missing '--column NAME|N' (the logged value)"},
        {{file, "--column", "2"}, "missing '--unit flow|speed|hz|kw'"},
        {{file, "--column", "2", "--unit", "rpm"},
         "unknown unit 'rpm' (use flow, speed, hz or kw)"},
        {{file, "--column", "2", "--unit", "kw"},
         "--unit kw needs '--full X', the power at full flow in kW"},
        {{file, "--column", "2", "--unit", "flow", "--full", "100"},
         "option '--full' does not apply to --unit flow"},
        {{file, "--column", "2", "--unit", "hz", "--full", "0"},
         "option '--full' needs a number above 0"},
        {{file, "--column", "2", "--unit", "flow", "--off", "150"},
         "option '--off' needs a percent from 0 to 100"},
        {{file, "--column", "2", "--unit", "speed", "--static-share", "95"},
         "option '--static-share' needs a percent from 0 to 90"},
        {{file, "--column", "2", "--unit", "flow", "--date-format", "ymd"},
         "unknown date format 'ymd' (use iso, mdy, dmy or unix)"},
        {{file, "--column", "2", "--unit", "flow", "--format", "csv"},
         "unknown format 'csv' (use text or json)"},
        {{file, "--column"}, "option '--column' needs a value"},
        {{file, file, "--column", "2", "--unit", "flow"},
         "unexpected argument '" + file.toStdString() + "'"},
        {{file, "--colour"}, "unknown option '--colour'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.Arguments);
        // Every command-line error gives 64, distinct from the 2 given for files it cannot use.
        EXPECT_EQ(run.ExitCode, 64);
        EXPECT_EQ(run.Err.toStdString(),
                  "pennarow-cli: " + c.Message + "\nTry 'pennarow-cli --help'.\n");
    }
}
