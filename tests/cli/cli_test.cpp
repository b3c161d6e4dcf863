// End-to-end runs of pennarow-cli on the example projects and on small
// hand-made files: exit codes and messages, the shape of the JSON, values
// against hand calculations and against the engine itself, CSV and text.
#include "app/project_session.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Each test builds its input, mostly a project file written into the fixture's temporary folder or
// one of the shipped examples, runs the built tool through RunCli and checks the exit code,
// standard output and standard error that RunCli collects once the process has ended. JSON results
// are parsed by EvaluateJson and then held against the Member tables through ExpectMembers, which
// fails on a missing key as well as on an extra one. Some figures are also recomputed here, as
// ExpectFinance does for life-cycle finance. A few tests use a second reader beside the tool: the
// in-process engine through TestApp, python3 for strict JSON, pdftotext for report pages and ldd
// for linked libraries.
const QString kCli = QStringLiteral(PENNAROW_CLI);
// The second line of every usage error on standard error, after the "pennarow-cli: " message line;
// ExpectUsageError compares both lines exactly.
const QString kUsageHint = QStringLiteral("Try 'pennarow-cli --help'.");

// Resolves a file name in the examples folder to its full path through exampleProject, converting
// between QString and std::string on the way in and out.
QString Example(const QString& name) {
    return QString::fromStdString(exampleProject(name.toStdString()));
}
// The warehouse example holds a single fan with a 20 hp motor (the tests search it for
// "MHP=20.0"); the central plant holds ten systems and is the one used for the JSON contract, CSV,
// text and report tests.
const QString kWarehouse = Example("Warehouse make-up air unit.PRWProj");
const QString kCentralPlant = Example("Riverside central plant.PRWProj");

// What one run of the tool left behind: its exit status and both output streams as raw bytes, so
// tests can compare exact bytes, escapes included.
struct CliRun {
    int ExitCode = -1; // -1 when the process crashed or did not finish
    QByteArray Out;
    QByteArray Err;
};

// Starts the tool with the given arguments and waits up to 60 seconds; on a timeout or a crash
// ExitCode stays -1, and whatever output the process had written is still returned.
CliRun RunCli(const QStringList& Arguments,
              const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    // Each run gets its own environment, so a test can point XDG_CONFIG_HOME at a temporary folder
    // without touching the real one.
    process.setProcessEnvironment(Environment);
    process.start(kCli, Arguments);
    CliRun run;
    // The exit code is recorded only for a normal exit, because the code QProcess reports after a
    // crash would not be one the tool chose.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// Runs "evaluate FILE --format json" with More appended after the format, and returns the
// top-level object; EXPECT rather than ASSERT lets it return an object even on failure, which is
// empty when the output is not valid JSON.
QJsonObject
EvaluateJson(const QString& File, const QStringList& More = {},
             const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    const CliRun run =
        RunCli(QStringList{"evaluate", File, "--format", "json"} + More, Environment);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QJsonParseError error{};
    // The parse error is kept so a failing test prints why the output was not JSON.
    const QJsonDocument document = QJsonDocument::fromJson(run.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// Reads a whole file, or returns an empty array when it cannot be opened, so a file that does not
// exist compares equal before and after a run.
QByteArray ReadAll(const QString& File) {
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A system item as the project files write it, lines joined with CR LF.
QByteArray SystemItem(const QByteArray& Name, const QByteArray& MotorPower = "10") {
    // Only APP and MHP are written, so every other key is absent and the reader fills in a new
    // system's values, warning about some of them. For example, SystemItem("Fan") gives five
    // lines: the start marker, APP=Fan, MHP=10, the end marker and a blank line.
    return "[SYSTEM ITEM START]\r\nAPP=" + Name + "\r\nMHP=" + MotorPower +
           "\r\n[SYSTEM ITEM END]\r\n\r\n";
}

// A command line pennarow-cli cannot use: status 64, nothing on standard
// output, the message and the hint to --help on standard error.
void ExpectUsageError(const QStringList& Arguments, const std::string& Message) {
    const CliRun run = RunCli(Arguments);
    // The joined arguments name the failing case, since every case shares the same assertions.
    SCOPED_TRACE(Arguments.join(' ').toStdString());
    EXPECT_EQ(run.ExitCode, 64);
    EXPECT_TRUE(run.Out.isEmpty());
    // The whole of standard error must match: the program name, the message, a newline, the hint
    // and a final newline.
    EXPECT_EQ(QString::fromUtf8(run.Err),
              "pennarow-cli: " + QString::fromStdString(Message) + "\n" + kUsageHint + "\n");
}

// Gives each test its own temporary folder, removed when the fixture ends, so written inputs and
// outputs never collide between tests.
class CliTest : public ::testing::Test {
protected:
    // Writes Content under Name in the test's folder and returns the full path that WriteTestFile
    // reports.
    QString Write(const QString& Name, const QByteArray& Content) {
        return WriteTestFile(m_folder.filePath(Name), Content);
    }
    // Only builds a path and creates nothing; Path("") is the temporary folder itself, which the
    // refused-files test passes as a project.
    QString Path(const QString& Name) const { return m_folder.filePath(Name); }

private:
    // Valid for the life of one test; every Write and Path lands inside it.
    QTemporaryDir m_folder;
};

// ---- command line ----------------------------------------------------------------------------

TEST_F(CliTest, VersionAndHelpGoToStandardOutput) {
    // Version and help succeed with status 0 and write nothing to standard error.
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "pennarow-cli 1.0.2.1\n");
    EXPECT_TRUE(version.Err.isEmpty());

    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    // Help opens with the usage line of the check command; the loop below only requires that each
    // command and option word appears somewhere after it.
    EXPECT_TRUE(help.Out.startsWith("Usage: pennarow-cli check FILE\n"));
    for (const char* word :
         {"evaluate FILE", "convert IN OUT", "--format", "--preferences", "--version"})
        EXPECT_TRUE(help.Out.contains(word)) << word;
    EXPECT_TRUE(help.Err.isEmpty());
}

// Each case pairs a command line with the exact message expected after "pennarow-cli: "; status
// 64, empty standard output and the hint are checked for every case by ExpectUsageError.
TEST_F(CliTest, UsageErrorsExitWith64AndOneLineAndAHint) {
    const QString file = kWarehouse;
    const struct {
        QStringList Arguments;
        std::string Message;
    } cases[] = {
        {{}, "missing command (check, evaluate, convert or report)"},
        {{"open", file}, "unknown command 'open'"},
        {{"check"}, "missing FILE after 'check'"},
        {{"evaluate", "--format", "csv"}, "missing FILE after 'evaluate'"},
        {{"check", file, file}, "unexpected argument '" + file.toStdString() + "'"},
        {{"evaluate", file, "--format", "xml"}, "unknown format 'xml' (use text, json or csv)"},
        {{"evaluate", file, "--format"}, "option '--format' needs a value (text, json or csv)"},
        {{"evaluate", file, "--colour"}, "unknown option '--colour'"},
        {{"check", file, "--format=json"}, "option '--format' does not apply to 'check'"},
        {{"check", file, "--preferences"}, "option '--preferences' does not apply to 'check'"},
        {{"convert"}, "missing IN after 'convert'"},
        {{"convert", file}, "missing OUT after 'convert IN'"},
        {{"convert", file, "a", "b"}, "unexpected argument 'b'"},
        {{"convert", file, "a", "--format=csv"}, "option '--format' does not apply to 'convert'"},
        {{"convert", file, file},
         "'" + file.toStdString() + "' is the input file itself; convert writes a new file"},
        {{"check\x1B[2J"}, "unknown command 'check\\x1B[2J'"},
    };
    // The last case passes a command holding an ESC character, which must come back escaped as the
    // four characters \x1B, never raw.
    for (const auto& c : cases)
        ExpectUsageError(c.Arguments, c.Message);
}

// Every command reads its options with the same rules and words its usage
// errors alike: "--name=value" or "--name value", a short "-o", "--" before
// words that start with a dash.
TEST_F(CliTest, EveryCommandReadsItsOptionsAlike) {
    // These cases reach commands beyond the four named in the missing-command message (export,
    // duty-cycle, rollup), and show that "--output=" with an empty value counts as missing, and
    // that after "--", "--output" is read as the FILE and "-o" as a second argument.
    const QString file = kWarehouse;
    const struct {
        QStringList Arguments;
        std::string Message;
    } cases[] = {
        {{"report", file, "--colour"}, "unknown option '--colour'"},
        {{"export", file, "--colour=red", "-o", "x.xlsx"}, "unknown option '--colour'"},
        {{"evaluate", file, "--output=x"}, "unknown option '--output'"},
        {{"duty-cycle", file, "--colour"}, "unknown option '--colour'"},
        {{"report", file, "-o"}, "option '-o' needs a value"},
        {{"rollup", file, "--output"}, "option '--output' needs a value"},
        {{"evaluate", file, "--preferences=yes"}, "option '--preferences' takes no value"},
        {{"export", file, "--preferences=1", "-o", "x.xlsx"},
         "option '--preferences' takes no value"},
        {{"report", file, "--output="}, "missing '--output OUT' for 'report'"},
        {{"export", file}, "missing '--output OUT' for 'export'"},
        {{"rollup", file, file, "--preferences"}, "missing '--output OUT' for 'rollup'"},
        {{"export", file, "-o=x.xlsx", file}, "unexpected argument '" + file.toStdString() + "'"},
        {{"report", "--", "--output", "-o", "x.pdf"}, "unexpected argument '-o'"},
    };
    for (const auto& c : cases)
        ExpectUsageError(c.Arguments, c.Message);
}

// ---- check and refused files -------------------------------------------------------------

TEST_F(CliTest, EveryExampleChecksOk) {
    // The examples are listed from their folder rather than named, so a file added there is
    // checked too; requiring at least three keeps an empty listing from passing with no cases.
    const QStringList examples =
        QDir(QString::fromStdString(examplesFolder())).entryList(QDir::Files);
    ASSERT_GE(examples.size(), 3);
    for (const QString& name : examples) {
        const CliRun run = RunCli({"check", Example(name)});
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out, "OK\n");
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
}

// Check and evaluate refuse the same files with the same single line, print
// nothing on standard output and leave the file as it was.
TEST_F(CliTest, RefusedFilesExitWith2AndTheReason) {
    // The warehouse fan with a motor above the 5000 hp the reader accepts.
    QByteArray tooPowerful = ReadAll(kWarehouse);
    const int mhp = tooPowerful.indexOf("MHP=20.0");
    ASSERT_GE(mhp, 0);
    const int mhpLine = static_cast<int>(tooPowerful.left(mhp).count("\r\n")) + 1;
    // Raising the value to 6000 takes it past the 5000 hp limit, and the reader's message must
    // name that line.
    tooPowerful.replace("MHP=20.0", "MHP=6000");

    QByteArray manySystems = "[PROJECT-TYPE]\r\n1\r\n";
    // 251 items, one over the 250 a project may hold, each built by SystemItem with a distinct
    // name.
    for (int i = 0; i < 251; ++i)
        manySystems += SystemItem("Fan " + QByteArray::number(i));

    // Each case pairs a file with the one line both commands must print; the missing file, the
    // folder, the empty file and the half-closed item each take a different refusal path in the
    // reader.
    const struct {
        QString File;
        std::string Message;
    } cases[] = {
        {Write("power.PRWProj", tooPowerful),
         "Motor: Power Error: Line " + std::to_string(mhpLine) + "."},
        {Path("missing.PRWProj"), "File does not exist."},
        {Write("open item.PRWProj", "[SYSTEM ITEM START]\r\nAPP=Fan\r\n"),
         "Error: Item not closed."},
        {Write("251 systems.PRWProj", manySystems),
         "Too many systems: the file holds more than the 250 a project may have."},
        {Write("empty.PRWProj", ""), "File Error."},
        {Path(""), "File Error: " + Path("").toStdString() + " is a folder, not a project file."},
        {Write("units.PRWProj",
               "[CURRENCY MODE]\r\n1\r\n[DIMENSION MODE]\r\n0\r\n" + SystemItem("Fan")),
         "Unit settings incomplete: the file holds only some of [CURRENCY MODE], [POWER] and "
         "[DIMENSION MODE]."},
    };
    for (const auto& c : cases) {
        // Read before either command runs, so the last check shows that neither of them changed or
        // created the file; a missing file reads as empty both times.
        const QByteArray before = ReadAll(c.File);
        // Both commands see every case, so check and evaluate are held to the same wording and
        // status 2.
        for (const char* command : {"check", "evaluate"}) {
            SCOPED_TRACE(command + (" " + c.File.toStdString()));
            const CliRun run = RunCli({command, c.File});
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_TRUE(run.Out.isEmpty());
            EXPECT_EQ(run.Err.toStdString(), c.Message + "\n");
        }
        EXPECT_EQ(ReadAll(c.File), before);
    }
}

// A value that is no number reads as 0, and a system without its motor lines
// opens with a new system's values; the file is accepted, but every such
// value is a warning naming its line and system, on standard error.
TEST_F(CliTest, EveryWarningNamesItsLine) {
    // The item lacks DPW and WPY, holds a non-number for URT and a number with two dots for MPR,
    // while MHP, MEF and HPD are valid and so warn nothing.
    const QString file =
        Write("zeros.PRWProj", "[PROJECT-TYPE]\r\n0\r\n[SYSTEM ITEM START]\r\nMHP=10\r\n"
                               "URT=abc\r\nMPR=1.2.3\r\nMEF=93\r\nHPD=16\r\n"
                               "[SYSTEM ITEM END]\r\n");
    const std::string warnings =
        "Line 3: system 1 has no Days per Week (DPW); it opens with 7.\n"
        "Line 3: system 1 has no Weeks per Year (WPY); it opens with 52.\n"
        "Line 5: Utility Rate \"abc\" is not a number and was read as 0.\n"
        "Line 6: Motor Price \"1.2.3\" is not a number and was read as 0.\n";
    const CliRun check = RunCli({"check", file});
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Out, "OK\n");
    EXPECT_EQ(check.Err.toStdString(), warnings);
    // Evaluate prints the same warnings as check, in the same order, even in CSV mode, where
    // standard output holds only the table.
    const CliRun evaluate = RunCli({"evaluate", file, "--format", "csv"});
    EXPECT_EQ(evaluate.ExitCode, 0);
    EXPECT_EQ(evaluate.Err.toStdString(), warnings);
}

TEST_F(CliTest, TwoHundredFiftySystemsAreTheMostAFileMayHold) {
    // Exactly at the limit: this file must be accepted where the 251-item file above is refused.
    QByteArray content = "[PROJECT-TYPE]\r\n1\r\n";
    for (int i = 1; i <= 250; ++i)
        content += SystemItem("Fan " + QByteArray::number(i));
    const QString file = Write("250 systems.PRWProj", content);
    EXPECT_EQ(RunCli({"check", file}).Out, "OK\n");
    const CliRun csv = RunCli({"evaluate", file, "--format", "csv"});
    EXPECT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    // A header line, one row per system and the project row: 1 + 250 + 1 = 252 newlines.
    EXPECT_EQ(csv.Out.count('\n'), 1 + 250 + 1);
}

// ---- JSON ---------------------------------------------------------------------------------------

enum class Shape {
    // The sizes each shape stands for are set in ExpectMembers: PerFc holds 7 numbers, PointTable
    // 7 arrays of 10, YearTable 7 arrays of 7 and Efficiency 3 arrays of 7 arrays of 10.
    Bool,
    Integer,
    Number,
    String,
    PerFc,
    PointTable,
    YearTable,
    Efficiency,
    Points,     // ten numbers, one a duty point
    PointFlags, // ten true or false
    Object,     // its members are checked on their own
};

// One expected member of a JSON object: its exact key and the shape its value must have.
struct Member {
    const char* Key;
    Shape Kind;
};

// The exact members of "settings": ExpectMembers fails on any key not listed here, so a key added
// to the output needs a row in this table.
const std::vector<Member> kSettingsMembers = {
    {"Power_Kw_Selected", Shape::Bool},
    {"Carbon_Foot_Print_Selection", Shape::Integer},
    {"Cfp_Lbs", Shape::Number},
    {"Cfp_Lbs1", Shape::Number},
    {"Cfp_Lbs2", Shape::Number},
    {"Cfp_Lbs3", Shape::Number},
    {"Kva_Conversion", Shape::Number},
    {"L3s", Shape::Bool},
    {"CompatibilityMode", Shape::String},
    {"Utility_Rebate", Shape::Number},
    {"Utility_IncentiveRebateInterval", Shape::Integer},
    {"ProjectType", Shape::Integer},
    {"SystemCount", Shape::Integer},
    {"Efficiency", Shape::Efficiency},
};

// The members of every system object; Finance and StaticHead are only checked to be objects here,
// and their contents are checked by ExpectFinance and by kSystemStaticHeadMembers.
const std::vector<Member> kSystemMembers = {
    {"index", Shape::Integer},
    {"Application_Description", Shape::String},
    {"Application_Type", Shape::Integer},
    {"Flow_Control", Shape::Integer},
    {"Systems", Shape::Integer},
    {"OperatingTimePerYear", Shape::Number},
    {"OperatingTimePerYearTotal", Shape::Number},
    {"EquipmentCost", Shape::Number},
    {"InstallationCost", Shape::Number},
    {"UtilityMotorPowerRebate", Shape::Number},
    {"Co2WeightPerPower", Shape::Number},
    {"FlowPercent_FlowPercent", Shape::PointTable},
    {"FlowPercent_FlowTime", Shape::PointTable},
    {"FlowPercent_OperatingTimePerYear", Shape::PointTable},
    {"FlowPercent_Efficiency", Shape::PointTable},
    {"FlowPercent_ShaftPower", Shape::PointTable},
    {"FlowPercent_OperatingPowerRequired", Shape::PointTable},
    {"FlowPercent_OperatingCostPerHour", Shape::PointTable},
    {"FlowPercent_OperatingCostPerYear", Shape::PointTable},
    {"FlowPercent_OperatingPowerPerYear", Shape::PointTable},
    {"FlowPercent_SavedOperatingPowerPerYear", Shape::PointTable},
    {"FlowPercent_Co2WeightPerYear", Shape::PointTable},
    {"FlowControl_OperatingCostPerYear", Shape::PerFc},
    {"FlowControl_OperatingPowerPerYear", Shape::PerFc},
    {"FlowControl_SavedPowerRequiredMinimum", Shape::PerFc},
    {"FlowControl_SavedUtilityDemandChargePerYear", Shape::PerFc},
    {"FlowControl_EarnedUtilityDemandChargeRebate", Shape::PerFc},
    {"FlowControl_SavedOperatingCostPerYear", Shape::PerFc},
    {"FlowControl_SavedOperatingPowerPerYear", Shape::PerFc},
    {"FlowControl_SavedCostPerYear", Shape::PerFc},
    {"FlowControl_PaybackTime", Shape::PerFc},
    {"FlowControl_Co2WeightPerYear", Shape::PerFc},
    {"FlowControl_SavedCo2WeightPerYear", Shape::PerFc},
    {"PaybackPerYear_EquipmentCost", Shape::YearTable},
    {"PaybackPerYear_InstallationCost", Shape::YearTable},
    {"PaybackPerYear_Expenses", Shape::YearTable},
    {"PaybackPerYear_SavedOperatingCost", Shape::YearTable},
    {"PaybackPerYear_SavedUtilityDemandCharge", Shape::YearTable},
    {"PaybackPerYear_SavedCost", Shape::YearTable},
    {"PaybackPerYear_UtilityRebate", Shape::YearTable},
    {"PaybackPerYear_Savings", Shape::YearTable},
    {"PaybackPerYear_Payback", Shape::YearTable},
    {"PaybackPerYear_CumulativePayback", Shape::YearTable},
    {"Finance", Shape::Object},
    {"StaticHead", Shape::Object},
};

// The members of a system's StaticHead object: per-point arrays of ten values plus the yearly and
// payback figures.
const std::vector<Member> kSystemStaticHeadMembers = {
    {"StaticSharePercent", Shape::Number},
    {"MinimumSpeedPercent", Shape::Integer},
    {"SpeedPercent", Shape::Points},
    {"AtMinimumSpeed", Shape::PointFlags},
    {"ShaftPower", Shape::Points},
    {"OperatingPowerRequired", Shape::Points},
    {"OperatingPowerPerYear", Shape::Number},
    {"OperatingPowerPerYearTotal", Shape::Number},
    {"SavedOperatingPowerPerYear", Shape::Number},
    {"SavedCostPerYear", Shape::Number},
    {"PaybackTime", Shape::Number},
    {"SavedCo2WeightPerYear", Shape::Number},
};

// The project's StaticHead object, which only holds totals and a payback time.
const std::vector<Member> kProjectStaticHeadMembers = {
    {"OperatingPowerPerYearTotal", Shape::Number},
    {"SavedOperatingPowerPerYearTotal", Shape::Number},
    {"SavedCostPerYearTotal", Shape::Number},
    {"PaybackTime", Shape::Number},
};

// The project object: totals per flow control and per year, plus its own Finance and StaticHead
// objects.
const std::vector<Member> kProjectMembers = {
    {"FlowControl_OperatingPowerPerYearTotal", Shape::PerFc},
    {"FlowControl_SavedOperatingPowerPerYearTotal", Shape::PerFc},
    {"FlowControl_SavedCostPerYearTotal", Shape::PerFc},
    {"FlowControl_SavedOperatingCostPerYearTotal", Shape::PerFc},
    {"FlowControl_Co2WeightPerYearTotal", Shape::PerFc},
    {"FlowControl_SavedCo2WeightPerYearTotal", Shape::PerFc},
    {"FlowControl_PaybackTime", Shape::PerFc},
    {"PaybackPerYear_SavedOperatingCostTotal", Shape::YearTable},
    {"PaybackPerYear_SavedUtilityDemandChargeTotal", Shape::YearTable},
    {"PaybackPerYear_EquipmentCostTotal", Shape::YearTable},
    {"PaybackPerYear_InstallationCostTotal", Shape::YearTable},
    {"PaybackPerYear_ExpensesTotal", Shape::YearTable},
    {"PaybackPerYear_SavedCostTotal", Shape::YearTable},
    {"PaybackPerYear_UtilityIncentiveTotal", Shape::YearTable},
    {"PaybackPerYear_UtilityRebateTotal", Shape::YearTable},
    {"PaybackPerYear_PaybackTotal", Shape::YearTable},
    {"PaybackPerYear_CumulativePaybackTotal", Shape::YearTable},
    {"Finance", Shape::Object},
    {"StaticHead", Shape::Object},
};

// A number, or one of the three strings that stand for the values JSON has no
// number for.
bool IsNumberValue(const QJsonValue& Value) {
    // The strings are compared with the exact spelling "+Inf", "-Inf" and "Nan"; any other string,
    // or null, fails.
    return Value.isDouble() || Value == QLatin1String("+Inf") || Value == QLatin1String("-Inf") ||
           Value == QLatin1String("Nan");
}

// Nested arrays of the given sizes with number values at the bottom.
void ExpectNumberArray(const QJsonValue& Value, const std::vector<int>& Sizes,
                       const std::string& Where) {
    // Checks one level and recurses for the rest: with Sizes {7, 10}, the value must be an array
    // of 7 arrays of 10 numbers each, and failures name the position, like "x[2][9]". Sizes must
    // not be empty.
    ASSERT_TRUE(Value.isArray()) << Where;
    const QJsonArray array = Value.toArray();
    ASSERT_EQ(array.size(), Sizes.front()) << Where;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::string at = Where + "[" + std::to_string(i) + "]";
        if (Sizes.size() == 1)
            EXPECT_TRUE(IsNumberValue(array[i])) << at;
        else
            ExpectNumberArray(array[i], {Sizes.begin() + 1, Sizes.end()}, at);
    }
}

void ExpectMembers(const QJsonObject& Object, const std::vector<Member>& Members,
                   const std::string& Where) {
    // Every listed key is gathered here so the final loop can fail on keys the table does not
    // name.
    std::set<QString> expected;
    for (const Member& m : Members) {
        const QString key = QString::fromLatin1(m.Key);
        expected.insert(key);
        const std::string at = Where + "." + m.Key;
        // A missing key stops the checks for this object, since there is no value to check its
        // shape against.
        ASSERT_TRUE(Object.contains(key)) << at;
        const QJsonValue value = Object[key];
        switch (m.Kind) {
        case Shape::Bool:
            EXPECT_TRUE(value.isBool()) << at;
            break;
        case Shape::Integer:
            // JSON numbers arrive as doubles, so an integer is a double with no fractional part:
            // 3.0 passes and 3.5 fails.
            EXPECT_TRUE(value.isDouble() && value.toDouble() == std::trunc(value.toDouble())) << at;
            break;
        case Shape::Number:
            EXPECT_TRUE(IsNumberValue(value)) << at;
            break;
        case Shape::String:
            EXPECT_TRUE(value.isString()) << at;
            break;
        case Shape::PerFc:
            ExpectNumberArray(value, {7}, at);
            break;
        case Shape::PointTable:
            ExpectNumberArray(value, {7, 10}, at);
            break;
        case Shape::YearTable:
            ExpectNumberArray(value, {7, 7}, at);
            break;
        case Shape::Efficiency:
            ExpectNumberArray(value, {3, 7, 10}, at);
            break;
        case Shape::Points:
            ExpectNumberArray(value, {10}, at);
            break;
        case Shape::PointFlags:
            // A value that is not an array converts to an empty one and so fails this size check.
            ASSERT_EQ(value.toArray().size(), 10) << at;
            for (const QJsonValue flag : value.toArray())
                EXPECT_TRUE(flag.isBool()) << at;
            break;
        case Shape::Object:
            EXPECT_TRUE(value.isObject()) << at;
            break;
        }
    }
    // The reverse direction: every key the object holds must be one the table names.
    for (const QString& key : Object.keys())
        EXPECT_TRUE(expected.count(key)) << Where << " holds an unknown key " << key.toStdString();
}

// A strict reader of its own: Python's, told to refuse the bare NaN and
// Infinity it would otherwise accept.
void ExpectStrictJson(const QByteArray& Json) {
    // Python calls parse_constant only for NaN, Infinity and -Infinity; exiting with a string
    // makes the process end with status 1 and print that string to standard error, which becomes
    // the failure message.
    QProcess python;
    python.start("python3", {"-c", "import json, sys\n"
                                   "def refuse(constant): sys.exit('not JSON: ' + constant)\n"
                                   "json.load(sys.stdin, parse_constant=refuse)\n"});
    // The check is skipped, not failed, when python3 cannot be started on this machine.
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not available";
    python.write(Json);
    // Closing the write channel ends the input, so json.load can finish reading.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

TEST_F(CliTest, JsonOfTheCentralPlantHoldsTheWholeContract) {
    const CliRun run = RunCli({"evaluate", kCentralPlant, "--format", "json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty());
    ExpectStrictJson(run.Out);
    const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
    // QJsonObject keeps its keys sorted, so this compares the set of top-level keys, not the order
    // in which the tool printed them.
    EXPECT_EQ(json.keys(), (QStringList{"file", "project", "settings", "systems"}));
    EXPECT_EQ(json["file"].toString(), kCentralPlant);
    const QJsonObject settings = json["settings"].toObject();
    ExpectMembers(settings, kSettingsMembers, "settings");
    EXPECT_EQ(settings["CompatibilityMode"].toString(), "bcmZelwood");
    EXPECT_EQ(settings["ProjectType"].toInt(), 1);
    // The central plant holds ten systems, which the systems array must match one for one.
    EXPECT_EQ(settings["SystemCount"].toInt(), 10);

    const QJsonArray systems = json["systems"].toArray();
    ASSERT_EQ(systems.size(), 10);
    for (int i = 0; i < systems.size(); ++i) {
        const QJsonObject system = systems[i].toObject();
        ExpectMembers(system, kSystemMembers, "systems[" + std::to_string(i) + "]");
        // System indexes in the JSON are 1-based and follow the order of the array.
        EXPECT_EQ(system["index"].toInt(), i + 1);
        // The drive is never compared with itself: its payback time is infinite.
        EXPECT_EQ(system["FlowControl_PaybackTime"][0].toString(), "+Inf");
        ExpectMembers(system["StaticHead"].toObject(), kSystemStaticHeadMembers,
                      "systems[" + std::to_string(i) + "].StaticHead");
    }
    // The fourth system's name is checked as one sample that the names come from the file.
    EXPECT_EQ(systems[3]["Application_Description"].toString(), "Cooling tower fan CT-1");
    ExpectMembers(json["project"].toObject(), kProjectMembers, "project");
    ExpectMembers(json["project"]["StaticHead"].toObject(), kProjectStaticHeadMembers,
                  "project.StaticHead");
}

// Hand calculation for the warehouse fan at point 6 (50 % flow): 20 hp x 0.5^3
// of shaft power, x 0.7457 kW/hp, over the motor's 95 % and, for the drive, the
// drive's 97 %; the inlet vane (FC 3) draws 0.25 of the cube-law power at 50 %.
TEST_F(CliTest, WarehouseFanPowerAtHalfFlowMatchesAHandCalculation) {
    const QJsonObject system = EvaluateJson(kWarehouse)["systems"][0].toObject();
    const QJsonArray power = system["FlowPercent_OperatingPowerRequired"].toArray();
    // 20 hp times 0.5 cubed is 2.5 hp of shaft power, times 0.7457 gives 1.86425 kW.
    const double shaftKw = 20 * 0.125 * 0.7457;
    // Flow control index 0 is the drive: 1.86425 / (0.95 x 0.97 = 0.9215) is about 2.0231 kW.
    EXPECT_NEAR(power[0][5].toDouble(), shaftKw / (0.95 * 0.97), 1e-4);
    // Flow control index 2 is the inlet vane: 1.86425 / 0.25 = 7.457, over 0.95 is about 7.8495
    // kW.
    EXPECT_NEAR(power[2][5].toDouble(), shaftKw / 0.25 / 0.95, 1e-4);
    // Point index 5 is the sixth duty point, which this test expects at 50 % flow.
    EXPECT_EQ(system["FlowPercent_FlowPercent"][0][5].toDouble(), 50.0);
    // 8760 hours is 24 hours a day for 365 days.
    EXPECT_EQ(system["OperatingTimePerYear"].toDouble(), 8760.0);
}

// The printed numbers read back to exactly the engine's values (tolerance 0).
TEST_F(CliTest, JsonNumbersReadBackToTheEnginesValuesExactly) {
    const QJsonObject system = EvaluateJson(kCentralPlant)["systems"][2].toObject();

    // The same project is opened and computed in this process, each system in turn, so the
    // engine's own values can be compared with the printed ones.
    TestApp run;
    AppContext& app = run.app;
    ASSERT_TRUE(OpenProjectData(app, kCentralPlant.toStdString()));
    for (int i = 1; i <= app.Document.engine().ProjectAnalysis.SystemCount(); ++i)
        ASSERT_TRUE(CalculateSingleSystem(app, i));
    // The engine counts systems, flow controls, points and years from 1, the JSON arrays from 0,
    // hence the fc - 1, p - 1 and y - 1 below.
    const TZelEnergySystemAnalysis& engine =
        *app.Document.engine().ProjectAnalysis.SystemAnalysis(3);

    for (int fc = 1; fc <= 3; ++fc) {
        for (int p = 1; p <= 10; ++p)
            EXPECT_EQ(system["FlowPercent_OperatingCostPerYear"][fc - 1][p - 1].toDouble(),
                      engine.FlowPercent_OperatingCostPerYear(fc, p))
                << fc << "," << p;
        for (int y = 1; y <= 7; ++y)
            EXPECT_EQ(system["PaybackPerYear_CumulativePayback"][fc - 1][y - 1].toDouble(),
                      engine.PaybackPerYear_CumulativePayback(fc, y))
                << fc << "," << y;
    }
    // Index 2 in the JSON is flow control 3 in the engine.
    EXPECT_EQ(system["FlowControl_PaybackTime"][2].toDouble(), engine.FlowControl_PaybackTime(3));
}

TEST_F(CliTest, TextsAreEscapedAndTheFileCodePageBecomesUtf8) {
    // Windows-1252 in the file: E9 is e acute, 80 the euro sign; a tab and a
    // control character are part of the name as the reader keeps it.
    const QByteArray name = "Fan \"A\", \\B\t\x01 \xE9\x80";
    // The same name with the two Windows-1252 bytes written as their UTF-8 forms, which is what
    // the JSON string must decode to.
    const QString utf8Name = QString::fromUtf8("Fan \"A\", \\B\t\x01 \xC3\xA9\xE2\x82\xAC");
    const QString file = Write("names.PRWProj", SystemItem(name));

    const CliRun json = RunCli({"evaluate", file, "--format", "json"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err.toStdString();
    // JSON allows no raw control character inside a string; the line breaks
    // between members are the only ones.
    for (const char c : json.Out)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    ExpectStrictJson(json.Out);
    const QJsonDocument document = QJsonDocument::fromJson(json.Out);
    EXPECT_EQ(document["systems"][0]["Application_Description"].toString(), utf8Name);

    const CliRun csv = RunCli({"evaluate", file, "--format", "csv"});
    // In CSV the name is quoted, each quote inside it doubled, while the tab and the 0x01 byte
    // stay raw inside the quotes and the accented letter and euro sign come out as UTF-8.
    EXPECT_TRUE(csv.Out.contains("\n1,\"Fan \"\"A\"\", \\B\t\x01 \xC3\xA9\xE2\x82\xAC\",Fan,"))
        << csv.Out.toStdString();
}

TEST_F(CliTest, ASingleSystemProjectKeepsOnlyItsFirstSystem) {
    // Project type 0 with three items: only the first is read, so SystemCount is 1 and the second
    // and third names never appear.
    const QString file = Write("three.PRWProj", "[PROJECT-TYPE]\r\n0\r\n" + SystemItem("First") +
                                                    SystemItem("Second") + SystemItem("Third"));
    const QJsonObject json = EvaluateJson(file);
    EXPECT_EQ(json["settings"]["SystemCount"].toInt(), 1);
    ASSERT_EQ(json["systems"].toArray().size(), 1);
    EXPECT_EQ(json["systems"][0]["Application_Description"].toString(), "First");
}

// Without --preferences the user's store is neither read nor written.
TEST_F(CliTest, PreferencesAreUsedOnlyWhenAskedFor) {
    // The test points XDG_CONFIG_HOME at this folder, so the store the tool would use lies inside
    // it and can be checked for reads and writes.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("QUELLMARK"));
    const QString ini = config.filePath("QUELLMARK/PRW.ini");
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both values differ from the defaults, a carbon factor of 1.5 and L3 off, so the output
        // shows whether the store was read.
        file.write("[CARBONFP]\nCBFPCONV1=1.5\n\n[PROGRAM]\nL3=0\n");
    }
    const QByteArray stored = ReadAll(ini);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    // The file carries no carbon factors: they come from the settings.
    const QString file = Write("plain.PRWProj", SystemItem("Fan"));

    const QJsonObject defaults = EvaluateJson(file, {}, environment)["settings"].toObject();
    // Without --preferences the first carbon factor is the program's default and L3s is on.
    EXPECT_DOUBLE_EQ(defaults["Cfp_Lbs1"].toDouble(), CarbonFactors()[0].Default);
    EXPECT_TRUE(defaults["L3s"].toBool());
    // The store is left byte for byte as written, and the folder holds no other file, hidden ones
    // included, so nothing was created beside it.
    EXPECT_EQ(ReadAll(ini), stored);
    EXPECT_EQ(QDir(config.filePath("QUELLMARK")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"PRW.ini"});

    const QJsonObject user =
        EvaluateJson(file, {"--preferences"}, environment)["settings"].toObject();
    // With --preferences both stored values reach the settings.
    EXPECT_DOUBLE_EQ(user["Cfp_Lbs1"].toDouble(), 1.5);
    EXPECT_FALSE(user["L3s"].toBool());
}

// ---- convert -------------------------------------------------------------------------------

// The examples convert with the program's reader and writer: a current file
// comes out as it went in, but for its date; the older kind comes out in the
// current format with the same results.
TEST_F(CliTest, ConvertBringsEveryExampleIntoTheCurrentFormat) {
    const QStringList examples =
        QDir(QString::fromStdString(examplesFolder())).entryList(QDir::Files);
    ASSERT_GE(examples.size(), 3);
    // Cuts from the CR LF before the date line to the CR LF that ends it, so "...\r\nDATE       :
    // X\r\nNEXT" becomes "...\r\nNEXT" and the files compare without their write dates.
    const auto withoutDate = [](QByteArray Bytes) {
        const qsizetype date = Bytes.indexOf("\r\nDATE       : ");
        return Bytes.remove(date, Bytes.indexOf("\r\n", date + 2) - date);
    };
    for (const QString& name : examples) {
        SCOPED_TRACE(name.toStdString());
        const QString in = Example(name);
        const QString out = Path(name + ".converted.PRWProj");
        const CliRun run = RunCli({"convert", in, out});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        const QByteArray converted = ReadAll(out);
        // Every converted file begins with the current file-type header, whatever the format of
        // its input.
        EXPECT_TRUE(converted.startsWith("[FILE INFO]\r\nFILE TYPE  : PENNAROW FILE 1.0.2.1\r\n"));
        // A file with the current extension must come back byte for byte apart from its date; the
        // older kind is compared through its evaluated results instead.
        if (name.endsWith(".PRWProj")) {
            EXPECT_EQ(withoutDate(converted), withoutDate(ReadAll(in)));
            continue;
        }
        const QJsonObject before = EvaluateJson(in)["project"].toObject();
        const QJsonObject after = EvaluateJson(out)["project"].toObject();
        ASSERT_FALSE(before.isEmpty());
        for (const QString& key : before.keys()) {
            const QJsonArray a = before[key].toArray();
            const QJsonArray b = after[key].toArray();
            ASSERT_EQ(a.size(), b.size()) << key.toStdString();
            for (qsizetype i = 0; i < a.size(); ++i) {
                // PerFc members hold numbers, YearTable members arrays; for the latter only the
                // first entry of each row is compared. Object members such as Finance read as
                // empty arrays here and are compared by size only.
                const double x = a[i].isArray() ? a[i][0].toDouble() : a[i].toDouble();
                const double y = b[i].isArray() ? b[i][0].toDouble() : b[i].toDouble();
                // The written numbers carry the decimals of their fields: relative 1e-6.
                EXPECT_NEAR(x, y, 1e-6 * std::max(1.0, std::fabs(x))) << key.toStdString();
            }
        }
    }
}

// A file whose settings carry more decimals than their fields show is computed
// with the numbers the fields show, which are the numbers it is saved with: a
// curve point of 0.81005 is 0.8101 and a factor of 0.7065 is 0.706 (as the
// 32-bit values the fields keep), a drive efficiency of 97.25 is 97.2
// (half-way, to even). The saved file computes to the same results.
TEST_F(CliTest, SettingsFinerThanTheirFieldsComputeAsTheyAreShownAndSaved) {
    // The fixture folder comes from the build as PENNAROW_FIXTURES_DIR.
    const QString finer =
        QStringLiteral(PENNAROW_FIXTURES_DIR "/Settings finer than their fields.PRWProj");
    const QString saved = Path("saved.PRWProj");
    const CliRun convert = RunCli({"convert", finer, saved});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();
    const QByteArray bytes = ReadAll(saved);
    // The saved file must hold each rounded value in its section exactly as the comment above
    // gives them.
    for (const char* section :
         {"[CFP01]\r\n0.706\r\n", "[DRIVE EFFICIENCY]\r\n97.2\r\n",
          "[OUTLET DAMPER EFFICIENCY]\r\n"
          "1.0000,0.7684,0.5725,0.4098,0.2788,0.1768,0.1012,0.0491,0.0312,0.0033\r\n",
          "[INLET VANE EFFICIENCY]\r\n"
          "1.0000,0.8101,0.6400,0.4900,0.3600,0.2500,0.1600,0.0910,0.0400,0.0100\r\n"})
        EXPECT_TRUE(bytes.contains(section)) << section;

    QJsonObject fromFiner = EvaluateJson(finer);
    QJsonObject fromSaved = EvaluateJson(saved);
    const QJsonObject settings = fromFiner["settings"].toObject();
    // The evaluated settings already carry the rounded values, so the results are computed from
    // the numbers the fields show.
    EXPECT_EQ(settings["Cfp_Lbs1"].toDouble(), 0.706);
    const QJsonArray fan = settings["Efficiency"].toArray()[0].toArray();
    EXPECT_EQ(fan[0].toArray()[0].toDouble(), 97.2);   // the drive
    EXPECT_EQ(fan[2].toArray()[1].toDouble(), 0.8101); // the inlet vane at 90 %
    EXPECT_EQ(fan[3].toArray()[8].toDouble(), 0.0312); // the outlet damper at 20 %
    // The "file" member holds each input's own path, the one member expected to differ.
    fromFiner.remove(QStringLiteral("file"));
    fromSaved.remove(QStringLiteral("file"));
    EXPECT_EQ(fromFiner, fromSaved);
}

// A system without its motor lines computed to nothing and could not be saved
// again. It opens with the values of a new system, which check names, convert
// writes and evaluate computes with: the converted file is the same project
// without a warning.
TEST_F(CliTest, ASystemWithoutItsMotorLinesOpensAsANewSystemEverywhere) {
    // A file with nothing but one bare system item: no project type and no motor efficiency or
    // operating hours.
    const QString blank = Write("blank.PRWProj", SystemItem("Fan"));
    const CliRun check = RunCli({"check", blank});
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Err.toStdString(),
              "Line 1: system 1 has no Motor Efficiency (MEF); it opens with 95 %.\n"
              "Line 1: system 1 has no Days per Week (DPW); it opens with 7.\n"
              "Line 1: system 1 has no Hours per Day (HPD); it opens with 24.\n"
              "Line 1: system 1 has no Weeks per Year (WPY); it opens with 52.\n");
    const QString out = Path("out.PRWProj");
    const CliRun convert = RunCli({"convert", blank, out});
    EXPECT_EQ(convert.ExitCode, 0);
    // Convert reads the file with the same warnings as check, then writes the filled-in values,
    // which is why its output checks clean.
    EXPECT_EQ(convert.Err, check.Err);
    const CliRun again = RunCli({"check", out});
    EXPECT_EQ(again.Out, "OK\n");
    EXPECT_TRUE(again.Err.isEmpty()) << again.Err.toStdString();
    const QJsonObject before = EvaluateJson(blank)["systems"].toArray()[0].toObject();
    const QJsonObject after = EvaluateJson(out)["systems"].toArray()[0].toObject();
    // The filled-in values give the same results whether they come from the reader or from the
    // saved file.
    EXPECT_EQ(before, after);
    // It used to run no hours and save nothing.
    EXPECT_GT(after["OperatingTimePerYear"].toDouble(), 0);
    EXPECT_GT(after["FlowControl_SavedOperatingPowerPerYear"][1].toDouble(), 0);
}

TEST_F(CliTest, ConvertRefusesWhatCannotBeReadOrWritten) {
    const QString out = Path("out.PRWProj");
    // Text that is no project is refused with status 2 before anything is written, so the output
    // file never appears.
    const CliRun refused = RunCli({"convert", Write("bad.PRWProj", "random words"), out});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Err, "File Error.\n");
    EXPECT_FALSE(QFile::exists(out));

    // A link to the input is the input.
    ASSERT_TRUE(QFile::link(kWarehouse, Path("link.PRWProj")));
    // A path that resolves to the input counts as the input itself: status 64, as for "convert
    // FILE FILE".
    EXPECT_EQ(RunCli({"convert", kWarehouse, Path("link.PRWProj")}).ExitCode, 64);

    const QString readOnly = Write("read-only.PRWProj", "keep");
    // The owner may only read the file, so writing it fails; a write failure is status 1, while a
    // refused input is 2 and a usage error 64.
    QFile(readOnly).setPermissions(QFile::ReadOwner);
    const CliRun unwritable = RunCli({"convert", kWarehouse, readOnly});
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_EQ(unwritable.Err.toStdString(), "File Error: " + readOnly.toStdString() +
                                                " is read-only; the project was not saved.\n");
    // The read-only file keeps its content after the refused write.
    EXPECT_EQ(ReadAll(readOnly), "keep");
}

// ---- CSV and text --------------------------------------------------------------------------

TEST_F(CliTest, CsvHasAHeaderARowPerSystemAndAProjectRowThatAddsUp) {
    // The JSON of the same file supplies the names each CSV row must carry.
    const QJsonArray systems = EvaluateJson(kCentralPlant)["systems"].toArray();
    const CliRun run = RunCli({"evaluate", kCentralPlant, "--format", "csv"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    ASSERT_TRUE(run.Out.endsWith('\n'));
    // chopped(1) drops the final newline, so the split gives exactly one element per line with no
    // empty one at the end.
    const QList<QByteArray> lines = run.Out.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 1 + 10 + 1);
    const QList<QByteArray> header = lines.front().split(',');
    // Twenty-six columns; the saved-energy column is found by its header name rather than by
    // position.
    ASSERT_EQ(header.size(), 26);
    const int saved = static_cast<int>(header.indexOf("saved_energy_kwh_per_year"));
    ASSERT_GE(saved, 0);
    EXPECT_EQ(header.front(), "index");

    // The example's names hold no comma, so every row splits into its fields.
    double sum = 0;
    for (int i = 1; i <= 10; ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        ASSERT_EQ(fields.size(), header.size()) << lines[i].toStdString();
        // Data rows are numbered from 1 in the first column, matching the systems' order in the
        // JSON.
        EXPECT_EQ(fields[0].toInt(), i);
        EXPECT_EQ(QString::fromUtf8(fields[1]),
                  systems[i - 1]["Application_Description"].toString());
        sum += fields[saved].toDouble();
    }
    const QList<QByteArray> project = lines.back().split(',');
    ASSERT_EQ(project.size(), header.size());
    // The last row is labelled "project" in its first column instead of carrying a number.
    EXPECT_EQ(project[0], "project");
    // Ten values rounded to 0.1 each: the sum may be off by 0.5 at most.
    EXPECT_NEAR(project[saved].toDouble(), sum, 0.5);
}

// An escape sequence in a system name would command the terminal; a name
// starting with "=" would be a formula in a spreadsheet. Numbers stay numbers.
TEST_F(CliTest, TextsReachTerminalsAndSpreadsheetsHarmless) {
    // At full flow all year the drive saves nothing: its own losses cost energy.
    const QByteArray fullFlow = "DTC=100,0,0,0,0,0,0,0,0,0;\r\nMEF=95\r\nHPD=24\r\nDPW=7\r\n"
                                "WPY=52\r\nHPY=8760\r\n";
    // The project name holds an ESC ... BEL sequence, and the file name below an ESC byte; both
    // must be printed escaped.
    QByteArray content = "[PROJECT-TYPE]\r\n1\r\n[PROJECT]\r\n@plant\x1B]0;x\x07\r\n";
    // Four names: one starting with "=", one with "+", one with "-", and one with ESC and DEL
    // bytes.
    for (const QByteArray& name : {QByteArray("=HYPERLINK(\"http://x\")"), QByteArray("+1"),
                                   QByteArray("-2"), QByteArray("Fan\x1B[2J\x7F")})
        content += "[SYSTEM ITEM START]\r\nAPP=" + name + "\r\nMHP=10\r\n" + fullFlow +
                   "[SYSTEM ITEM END]\r\n";
    // The file name itself carries an ESC byte, so the path the text prints is escaped too.
    const QString file = Write("names\x1B.PRWProj", content);

    const CliRun text = RunCli({"evaluate", file});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    // Neither ESC nor BEL reaches the terminal output; each appears as a \x sequence instead.
    EXPECT_FALSE(text.Out.contains('\x1B'));
    EXPECT_FALSE(text.Out.contains('\x07'));
    EXPECT_TRUE(text.Out.contains("Project:  @plant\\x1B]0;x\\x07\n"));
    EXPECT_TRUE(text.Out.contains("System 4: Fan\\x1B[2J\\x7F\n"));
    EXPECT_TRUE(text.Out.contains("names\\x1B.PRWProj\n"));

    const CliRun csv = RunCli({"evaluate", file, "--format", "csv"});
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    const QList<QByteArray> lines = csv.Out.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 1 + 4 + 1);
    // A leading "=" gets an apostrophe, and the cell is quoted because it holds quotes, each
    // doubled.
    EXPECT_TRUE(lines[1].startsWith("1,\"'=HYPERLINK(\"\"http://x\"\")\",Fan,"));
    // A leading "+" or "-" in a name is also prefixed with an apostrophe, so the cell is read as
    // text.
    EXPECT_TRUE(lines[2].startsWith("2,'+1,Fan,"));
    EXPECT_TRUE(lines[3].startsWith("3,'-2,Fan,"));
    // The project row carries the project name, whose leading "@" gets the same apostrophe.
    EXPECT_TRUE(lines[5].startsWith("project,'@plant"));
    // The saved energy of a drive at full flow is negative, and a plain number.
    const int saved = static_cast<int>(lines[0].split(',').indexOf("saved_energy_kwh_per_year"));
    const QByteArray savedCell = lines[2].split(',')[saved];
    // A number cell starting with "-" gets no apostrophe; only texts are prefixed.
    EXPECT_TRUE(savedCell.startsWith('-')) << savedCell.toStdString();
    EXPECT_LT(savedCell.toDouble(), 0.0);
}

TEST_F(CliTest, TextNamesEverySystemAndTheProject) {
    // Every system's name, as the JSON gives it, must appear somewhere in the text output.
    const QJsonArray systems = EvaluateJson(kCentralPlant)["systems"].toArray();
    const CliRun run = RunCli({"evaluate", kCentralPlant});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QString text = QString::fromUtf8(run.Out);
    for (const QJsonValue system : systems)
        EXPECT_TRUE(text.contains(system["Application_Description"].toString()))
            << system["Application_Description"].toString().toStdString();
    EXPECT_TRUE(text.contains("Project:  Riverside Medical Center - central plant\n"));
    // Ten systems but 15 units: a system may stand for several identical units.
    EXPECT_TRUE(text.contains("\nProject total: 10 systems, 15 units\n"));
}

// ---- report ---------------------------------------------------------------------------------

TEST_F(CliTest, ReportWritesEveryFormatAndListsItsFiles) {
    // One case per output format: its file name, how many files the tool lists and the first bytes
    // of the first file. The image formats write one file per page (41); HTML writes 2 files.
    const struct {
        const char* Name;
        int Files; // the central plant's report has 41 pages
        const char* Magic;
    } cases[] = {{"plant.pdf", 1, "%PDF-"},
                 {"plant.rtf", 1, "{\\rtf1"},
                 {"plant.html", 2, "<!DOCTYPE html>"},
                 {"plant.gif", 41, "GIF8"},
                 {"plant.bmp", 41, "BM"},
                 {"plant.jpg", 41, "\xFF\xD8\xFF"},
                 {"plant.tif", 41, "II*"}};
    for (const auto& c : cases) {
        const CliRun run = RunCli({"report", kCentralPlant, "--output", Path(c.Name)});
        ASSERT_EQ(run.ExitCode, 0) << c.Name << ' ' << run.Err.toStdString();
        // The tool prints each written file on its own line; the count must match, and the first
        // file listed is opened to check its first bytes.
        const QList<QByteArray> files = run.Out.trimmed().split('\n');
        EXPECT_EQ(files.size(), c.Files) << c.Name;
        EXPECT_TRUE(ReadAll(QString::fromUtf8(files.first())).startsWith(c.Magic)) << c.Name;
    }
}

// An output that is not a regular file is refused with its name and what it
// is, and left as it was (a FIFO here: a device is refused the same way, and
// a test must not risk one); every failure says its cause, control characters
// of the name escaped.
TEST_F(CliTest, ReportRefusesWhatIsNotARegularFileAndSaysWhy) {
    // A named pipe with mode 0600 stands where the PDF would go; opening it for writing could
    // block, so the tool must refuse it before writing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(Path("folder.rtf")));
    const struct {
        QStringList Arguments;
        QString Told; // after "pennarow-cli: "
    } cases[] = {
        {{"--output", Path("pipe.pdf"), "--format", "pdf"},
         "The report could not be written to " + Path("pipe.pdf") + ": it is not a regular file."},
        {{"--output", Path("folder.rtf")},
         "The report could not be written to " + Path("folder.rtf") + ": it is a folder."},
        {{"--output", Path("no\x1b[2J/r.html")},
         "The report could not be written to " + Path("no\\x1B[2J/r.html") +
             ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(QStringList{"report", kWarehouse} + c.Arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Told.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.Err), "pennarow-cli: " + c.Told + "\n");
        EXPECT_TRUE(run.Out.isEmpty());
    }
    // lstat does not follow links, so this shows that the pipe itself is still in place and was
    // not replaced by a file.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(Path("pipe.pdf")).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// An HTML report killed half way leaves its hidden work folder; the next
// export beside it removes that, and only that.
TEST_F(CliTest, TheNextReportRemovesWhatAKilledOneLeft) {
    // A folder matching the work-folder pattern that the tool did not make; it must survive the
    // cleanup, so workFolders leaves it out of its count.
    const QString usersOwn = Path(".report-Abc123");
    ASSERT_TRUE(QDir().mkpath(usersOwn));
    Write(".report-Abc123/page.png", "the user's");
    const auto workFolders = [this] {
        QStringList found = QDir(Path(".")).entryList({".report-*"}, QDir::Dirs | QDir::Hidden |
                                                                         QDir::NoDotAndDotDot);
        found.removeAll(".report-Abc123");
        return found;
    };
    QProcess killed;
    killed.start(kCli, {"report", kCentralPlant, "--output", Path("k.html")});
    ASSERT_TRUE(killed.waitForStarted());
    bool caught = false;
    // Polls about every 2 ms for up to roughly 60 s, stopping once some work folder holds at least
    // two files, which shows the export is half way.
    for (int wait = 0; wait < 60000 && !caught && killed.state() == QProcess::Running; wait += 2) {
        for (const QString& work : workFolders())
            caught = caught || QDir(Path(work)).entryList(QDir::Files).size() >= 2;
        if (!caught)
            QThread::msleep(2);
    }
    killed.kill();
    killed.waitForFinished();
    ASSERT_TRUE(caught) << "the export ended before it could be killed";
    // The kill leaves exactly one work folder behind for the next report to clean up.
    ASSERT_EQ(workFolders().size(), 1);
    // A report from another project to another file in the same folder is enough to trigger the
    // cleanup.
    const CliRun next = RunCli({"report", kWarehouse, "--output", Path("w.pdf")});
    ASSERT_EQ(next.ExitCode, 0) << next.Err.toStdString();
    EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(' ').toStdString();
    EXPECT_EQ(ReadAll(usersOwn + "/page.png"), "the user's");
    // The killed export never wrote its finished HTML file.
    EXPECT_FALSE(QFile::exists(Path("k.html")));
}

// The report is painted without widgets: the tool runs where no desktop
// libraries are installed.
TEST_F(CliTest, TheToolLinksNoWidgetLibrary) {
    QProcess ldd;
    // ldd lists the shared libraries the tool would load; Core must be among them, so an empty or
    // failed listing cannot pass.
    ldd.start(QStringLiteral("ldd"), {kCli});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    ASSERT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    for (const char* widgets : {"libQt6Widgets", "libQt6Charts", "libQt6OpenGLWidgets"})
        EXPECT_FALSE(libraries.contains(widgets)) << widgets;
}

} // namespace

namespace {

// ---- life-cycle finance ----------------------------------------------------------------------

// The central plant with the life-cycle keys in every system item.
QByteArray WithLifeCycle(QByteArray Content, const QByteArray& Keys) {
    // QByteArray::replace changes every occurrence, so each system gets the keys just before its
    // end marker; empty Keys leave the file as it was.
    return Content.replace("[SYSTEM ITEM END]", Keys + "[SYSTEM ITEM END]");
}

// The figures of one "Finance" object against the amounts it names and the
// formulas, computed here on their own.
void ExpectFinance(const QJsonObject& Finance, double I0, double E, double Y, int N, double D,
                   double Escalation, const std::string& Where) {
    SCOPED_TRACE(Where);
    // The keys come back sorted, so this is the exact set of eleven members, with no extras.
    EXPECT_EQ(Finance.keys(),
              (QStringList{"CashFlow", "DiscountRatePercent", "DiscountedPaybackYears",
                           "EscalationPercent", "InternalRateOfReturn", "LifeYears",
                           "NetInvestment", "NetPresentValue", "SavingsToInvestmentRatio",
                           "YearlyRebates", "YearlySavedCost"}));
    EXPECT_EQ(Finance["LifeYears"].toInt(), N);
    EXPECT_EQ(Finance["DiscountRatePercent"].toDouble(), D);
    EXPECT_EQ(Finance["EscalationPercent"].toDouble(), Escalation);
    EXPECT_EQ(Finance["NetInvestment"].toDouble(), I0);
    EXPECT_EQ(Finance["YearlySavedCost"].toDouble(), E);
    EXPECT_EQ(Finance["YearlyRebates"].toDouble(), Y);
    const QJsonArray flows = Finance["CashFlow"].toArray();
    ASSERT_EQ(flows.size(), N + 1);
    const double d = D / 100;
    const double e = Escalation / 100;
    double npv = 0;
    double cumulative = -I0;
    std::optional<double> payback;
    for (int t = 0; t <= N; ++t) {
        // Year 0 is the investment alone; year t adds the saved cost escalated t times plus the
        // rebates: with E = 1000 and 2 % escalation, year 1 is 1020 + Y.
        const double flow = t == 0 ? -I0 : E * std::pow(1 + e, t) + Y;
        EXPECT_NEAR(flows[t].toDouble(), flow, 1e-6 * std::max(1.0, std::fabs(flow))) << t;
        npv += flow / std::pow(1 + d, t);
        // At the first year the discounted sum turns non-negative, payback is interpolated within
        // that year: from -300 after year 2 to +100 after year 3 gives 2 + 300 / 400 = 2.75 years.
        if (t > 0 && !payback && npv >= 0)
            payback = (t - 1) + -cumulative / (npv - cumulative);
        cumulative = npv;
    }
    EXPECT_NEAR(Finance["NetPresentValue"].toDouble(), npv, 1e-6 * std::max(1.0, std::fabs(npv)));
    // Without a positive investment there is no rate of return and no ratio, and payback is 0; the
    // -1 default makes a null payback fail the equality.
    if (I0 <= 0) {
        EXPECT_TRUE(Finance["InternalRateOfReturn"].isNull());
        EXPECT_TRUE(Finance["SavingsToInvestmentRatio"].isNull());
        EXPECT_EQ(Finance["DiscountedPaybackYears"].toDouble(-1), 0.0);
        return;
    }
    // The ratio is the present value of the savings, npv + I0, over the investment.
    EXPECT_NEAR(Finance["SavingsToInvestmentRatio"].toDouble(), (npv + I0) / I0, 1e-9);
    if (payback)
        EXPECT_NEAR(Finance["DiscountedPaybackYears"].toDouble(), *payback, 1e-9);
    else
        EXPECT_TRUE(Finance["DiscountedPaybackYears"].isNull());
    // The rate of return makes the net present value vanish.
    const double irr = Finance["InternalRateOfReturn"].toDouble();
    // A null rate of return would read as 0 above, so this confirms that it is a number.
    ASSERT_TRUE(Finance["InternalRateOfReturn"].isDouble());
    double atIrr = 0;
    for (int t = 0; t <= N; ++t)
        atIrr += flows[t].toDouble() / std::pow(1 + irr, t);
    // The tolerance scales with the investment, so larger projects are allowed a proportionally
    // larger remainder.
    EXPECT_NEAR(atIrr, 0, 1e-6 * I0);
}

// Each system's finance from its own payback table against its present
// method, the project's from the project totals; the inputs from the file.
TEST_F(CliTest, FinanceRestsOnThePaybackTablesAndTheFilesInputs) {
    // The life-cycle keys to add and the life, discount and escalation they should yield; the
    // empty case gives the defaults of 15 years, 5 % and 0 %.
    struct Case {
        QByteArray Keys;
        int N;
        double D, E;
    };
    for (const Case& c :
         {Case{"", 15, 5.0, 0.0}, Case{"LCY=20\r\nLCD=7.50\r\nLCE=2.00\r\n", 20, 7.5, 2.0},
          Case{"LCY=3\r\nLCD=0\r\nLCE=-10\r\n", 3, 0.0, -10.0}}) {
        SCOPED_TRACE(c.Keys.toStdString());
        // Each case overwrites the same file name, so every case starts from the unchanged central
        // plant.
        const QString file = Write("plant.PRWProj", WithLifeCycle(ReadAll(kCentralPlant), c.Keys));
        const QJsonObject json = EvaluateJson(file);
        for (const QJsonValue& value : json["systems"].toArray()) {
            const QJsonObject s = value.toObject();
            // The inputs come from flow control 3's tables: the investment is the negated year-1
            // payback, the saved cost and rebates are read from the third year.
            ExpectFinance(s["Finance"].toObject(), -s["PaybackPerYear_Payback"][2][0].toDouble(),
                          s["PaybackPerYear_SavedCost"][2][2].toDouble(),
                          s["PaybackPerYear_UtilityRebate"][2][2].toDouble(), c.N, c.D, c.E,
                          "system " + std::to_string(s["index"].toInt()));
        }
        const QJsonObject p = json["project"].toObject();
        ExpectFinance(p["Finance"].toObject(), -p["PaybackPerYear_PaybackTotal"][2][0].toDouble(),
                      p["PaybackPerYear_SavedCostTotal"][2][2].toDouble(),
                      p["PaybackPerYear_UtilityRebateTotal"][2][2].toDouble(), c.N, c.D, c.E,
                      "project");

        // convert keeps them, and only where they differ from the defaults.
        const CliRun run = RunCli({"convert", file, Path("converted.PRWProj")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // The converted file holds as many "LC" occurrences as its input, so default values are
        // not written out and set ones are kept.
        EXPECT_EQ(ReadAll(Path("converted.PRWProj")).count("LC"), ReadAll(file).count("LC"));
    }
}

// The text says whose life-cycle figures it prints: a system's are those of
// one of its identical units, the project's those of all systems.
TEST_F(CliTest, TheTextNamesTheLifeCycleOfOneUnit) {
    // One system standing for three identical units (NSY=3), priced with SPR=2000 so there is an
    // investment to pay back.
    const QString file =
        Write("three.PRWProj", "[PROJECT-TYPE]\r\n0\r\n[SYSTEM ITEM START]\r\nAPP=Fan\r\nMHP=10\r\n"
                               "MEF=95\r\nSPR=2000\r\nNSY=3\r\nURT=0.1\r\nHPD=24\r\nDPW=7\r\n"
                               "WPY=52\r\nHPY=8760\r\n[SYSTEM ITEM END]\r\n\r\n");
    const QJsonObject json = EvaluateJson(file);
    ASSERT_EQ(json["systems"][0]["Systems"].toInt(), 3);
    const CliRun text = RunCli({"evaluate", file});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    QList<QByteArray> lifeCycles;
    // The text prints one life-cycle line for the system and one for the project.
    for (const QByteArray& line : text.Out.split('\n'))
        if (line.startsWith("  Life cycle:"))
            lifeCycles << line;
    ASSERT_EQ(lifeCycles.size(), 2) << text.Out.toStdString();
    // The system's line states the default 5.00 % discount rate and that it covers one unit.
    EXPECT_TRUE(lifeCycles[0].contains("5.00 %, one unit: NPV")) << lifeCycles[0].toStdString();
    EXPECT_FALSE(lifeCycles[1].contains("one unit")) << lifeCycles[1].toStdString();
    // The two differ: the project's are of all three units.
    EXPECT_NE(json["systems"][0]["Finance"]["NetPresentValue"].toDouble(),
              json["project"]["Finance"]["NetPresentValue"].toDouble());
}

// A drive the rebates pay for at once: nothing invested, no rate of return
// and no ratio, paid back at once; CSV leaves those fields empty.
TEST_F(CliTest, FinanceWithoutInvestmentHasNoRateOfReturn) {
    // With a price of 0 and INC=0 there is nothing to invest, while the utility rate still gives
    // savings.
    const QString file =
        Write("free.PRWProj", "[PROJECT-TYPE]\r\n0\r\n[SYSTEM ITEM START]\r\nAPP=Fan\r\nMHP=10\r\n"
                              "MEF=95\r\nSPR=0\r\nINC=0\r\nURT=0.1\r\nHPD=24\r\nDPW=7\r\nWPY=52\r\n"
                              "HPY=8760\r\n[SYSTEM ITEM END]\r\n\r\n");
    const QJsonObject finance = EvaluateJson(file)["systems"][0]["Finance"].toObject();
    EXPECT_EQ(finance["NetInvestment"].toDouble(), 0.0);
    EXPECT_GT(finance["YearlySavedCost"].toDouble(), 0.0);
    EXPECT_TRUE(finance["InternalRateOfReturn"].isNull());
    EXPECT_TRUE(finance["SavingsToInvestmentRatio"].isNull());
    EXPECT_EQ(finance["DiscountedPaybackYears"].toDouble(-1), 0.0);
    const CliRun csv = RunCli({"evaluate", file, "--format", "csv"});
    ASSERT_EQ(csv.ExitCode, 0);
    // The first data row; cells 16 and 18 must stay empty and cell 17 prints 0.00, matching the
    // null rate and ratio and the zero payback above.
    const QList<QByteArray> row = csv.Out.split('\n')[1].split(',');
    ASSERT_EQ(row.size(), 26);
    EXPECT_EQ(row[16], "");
    EXPECT_EQ(row[17], "0.00");
    EXPECT_EQ(row[18], "");
}

// ---- static head ---------------------------------------------------------------------------

// The warehouse fan with 30 % static head and a 60 % minimum speed: the
// points at 40 % flow and below need less than 60 % speed.
QByteArray WarehouseWithStaticHead() {
    // The static head keys go in just before the CR LF that precedes "FTC=", so they sit on their
    // own lines right before it.
    QByteArray content = ReadAll(kWarehouse);
    const qsizetype at = content.indexOf("\r\nFTC=");
    content.insert(at, "\r\nSSH=30.0\r\nMSP=60");
    return content;
}

// Without static head the object repeats the drive's figures exactly; with it,
// the model's reference speeds and shaft powers at 50 % flow.
TEST_F(CliTest, JsonStaticHeadIsTheDrivesFiguresOrTheModels) {
    const QJsonObject plant = EvaluateJson(kCentralPlant);
    for (const QJsonValue value : plant["systems"].toArray()) {
        const QJsonObject system = value.toObject();
        const QJsonObject head = system["StaticHead"].toObject();
        const std::string name = system["Application_Description"].toString().toStdString();
        for (int p = 0; p < 10; ++p) {
            // Without static head the object's per-point values must equal the drive's, flow
            // control index 0, exactly as JSON values.
            EXPECT_EQ(head["ShaftPower"][p], system["FlowPercent_ShaftPower"][0][p]) << name;
            EXPECT_EQ(head["OperatingPowerRequired"][p],
                      system["FlowPercent_OperatingPowerRequired"][0][p])
                << name;
            EXPECT_FALSE(head["AtMinimumSpeed"][p].toBool()) << name;
        }
        // The yearly power mirrors flow control index 0 and the saved figures flow control index
        // 2, the comparison the static head figures are built on.
        EXPECT_EQ(head["OperatingPowerPerYear"], system["FlowControl_OperatingPowerPerYear"][0]);
        EXPECT_EQ(head["SavedOperatingPowerPerYear"],
                  system["FlowControl_SavedOperatingPowerPerYear"][2]);
        EXPECT_EQ(head["SavedCostPerYear"], system["FlowControl_SavedCostPerYear"][2]) << name;
        EXPECT_EQ(head["PaybackTime"], system["FlowControl_PaybackTime"][2]) << name;
        EXPECT_EQ(head["SavedCo2WeightPerYear"], system["FlowControl_SavedCo2WeightPerYear"][2]);
    }
    const QJsonObject project = plant["project"].toObject();
    EXPECT_EQ(project["StaticHead"]["SavedCostPerYearTotal"],
              project["FlowControl_SavedCostPerYearTotal"][2]);
    EXPECT_EQ(project["StaticHead"]["PaybackTime"], project["FlowControl_PaybackTime"][2]);

    const QJsonObject head =
        EvaluateJson(Write("head.PRWProj", WarehouseWithStaticHead()))["systems"][0]["StaticHead"]
            .toObject();
    EXPECT_EQ(head["StaticSharePercent"].toDouble(), 30.0);
    EXPECT_EQ(head["MinimumSpeedPercent"].toInt(), 60);
    // Point 6 is 50 % flow: speed 0.6474, shaft power 0.2505 of the 20 hp (four decimals).
    EXPECT_NEAR(head["SpeedPercent"][5].toDouble(), 64.74, 0.005);
    EXPECT_NEAR(head["ShaftPower"][5].toDouble(), 20 * 0.2505, 20 * 0.5e-4);
    for (int p = 0; p < 10; ++p) {
        // Point p + 1 is at 100 - 10p % flow, so p = 6 is the 40 % point and every later one is
        // lower.
        const bool below = p >= 6; // 40 % flow and less
        EXPECT_EQ(head["AtMinimumSpeed"][p].toBool(), below) << "point " << p + 1;
        if (below) {
            // Below the minimum the speed is held at the 60 % floor.
            EXPECT_EQ(head["SpeedPercent"][p].toDouble(), 60.0) << "point " << p + 1;
        }
    }
}

// The report prints the drive with static head on the summary page (with its
// note) and on the system page, only when the project has it.
TEST_F(CliTest, TheReportPrintsTheStaticHeadEstimateOnlyWhenSet) {
    // Writes the project's report as a PDF named after the input, extracts its text with pdftotext
    // -layout to standard output and splits it into pages at form feeds.
    const auto pageTexts = [&](const QString& In) {
        const QString pdf = Path(QFileInfo(In).baseName() + ".pdf");
        EXPECT_EQ(RunCli({"report", In, "--output", pdf}).ExitCode, 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    };
    const QStringList with = pageTexts(Write("head.PRWProj", WarehouseWithStaticHead()));
    ASSERT_GE(with.size(), 2);
    EXPECT_TRUE(with[0].contains("Drive with static head"));
    // The summary page names both yearly savings, the static head estimate and the cube-law
    // figure.
    EXPECT_TRUE(with[0].contains("Yearly Savings: $ 2,949/year with static head (cube law "
                                 "$ 4,815/year)"));
    EXPECT_TRUE(with[0].contains("does not fall with flow"));
    // The system page: its figures under the carbon table, the speeds below.
    EXPECT_TRUE(with[1].contains("Drive with Static Head:"));
    EXPECT_TRUE(with[1].contains("Speed with static head at each duty point: 100 %"));
    // The unchanged warehouse file must not mention static head on any page, in any letter case.
    for (const QString& page : pageTexts(Write("plain.PRWProj", ReadAll(kWarehouse))))
        EXPECT_FALSE(page.contains("static head", Qt::CaseInsensitive));
}

TEST_F(CliTest, StaticHeadConvertsAndShowsInCsvAndTextOnlyWhenSet) {
    const QString in = Write("head.PRWProj", WarehouseWithStaticHead());
    const QString out = Path("converted.PRWProj");
    ASSERT_EQ(RunCli({"convert", in, out}).ExitCode, 0);
    const QByteArray converted = ReadAll(out);
    // Convert writes both keys back in the same place, right before FTC, and the result evaluates
    // to the same StaticHead object.
    EXPECT_TRUE(converted.contains("\r\nSSH=30.0\r\nMSP=60\r\nFTC="));
    EXPECT_EQ(EvaluateJson(out)["systems"][0]["StaticHead"],
              EvaluateJson(in)["systems"][0]["StaticHead"]);

    const QJsonObject head = EvaluateJson(in)["systems"][0]["StaticHead"].toObject();
    const CliRun csv = RunCli({"evaluate", in, "--format", "csv"});
    const QList<QByteArray> lines = csv.Out.chopped(1).split('\n');
    const QList<QByteArray> header = lines[0].split(',');
    const QList<QByteArray> row = lines[1].split(',');
    ASSERT_EQ(row.size(), header.size());
    // Looks a cell up by its header name, so the test does not depend on column order.
    const auto field = [&](const char* name) { return row[header.indexOf(name)]; };
    EXPECT_EQ(field("static_head_share_percent"), "30.0");
    EXPECT_EQ(field("minimum_speed_percent"), "60");
    // One unit: the totals equal the one unit's figures; printed to 0.1 and 0.01.
    EXPECT_NEAR(field("static_head_saved_energy_kwh_per_year").toDouble(),
                head["SavedOperatingPowerPerYear"].toDouble(), 0.05);
    EXPECT_NEAR(field("static_head_saved_cost_per_year").toDouble(),
                head["SavedCostPerYear"].toDouble(), 0.005);
    EXPECT_NEAR(field("static_head_payback_years").toDouble(), head["PaybackTime"].toDouble(),
                0.005);

    const QByteArray text = RunCli({"evaluate", in}).Out;
    // Two static head lines: one for the system and one for the project total.
    EXPECT_EQ(text.count("  With static head"), 2); // the system and the project
    EXPECT_TRUE(text.contains("  With static head (30.0 % static, minimum speed 60 %): VFD "));
    // A file without static head gets no such line in the text.
    EXPECT_FALSE(RunCli({"evaluate", kWarehouse}).Out.contains("static head"));
}

} // namespace
