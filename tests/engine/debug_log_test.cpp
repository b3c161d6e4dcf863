/*
 * Tests for a text debug log and for the analysis dumps written through it. ReadLines reads the
 * log back from disk, and the LogFolder fixture gives each test its own temporary folder and
 * analysis.log. The single-line tests write one value at a time and compare the exact text. The
 * Dump fixture builds a one-system project with inputs chosen so the results can be worked out by
 * hand, and it must finish InitializeAll before any DebugLog call. The dump tests check the run
 * structure with Blocks and ExpectIndexesInOrder, and check chosen numbers with ValueOf, which
 * parses lines through Parse.
 */
#include "engine/debug_log.h"
#include "engine/project_analysis.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Values read back from the ten-decimal text of the log; money computed from a
// float rate of 0.1 per kWh carries about 1e-8 relative error.
constexpr double kMoney = 1e-3;

// Reads the file as it is on disk at the moment of the call, so each check sees what the log has
// flushed so far; a file that does not exist gives an empty vector because the stream fails and
// the loop never runs.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Truncates and rewrites the file, so a test can plant known earlier content before it opens a log
// in append mode.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

// A fresh folder of its own for every test, removed afterwards.
class LogFolder : public ::testing::Test {
protected:
    // The folder name joins the test name with a random number, so two runs of the same test do
    // not share a folder or see each other's log.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("pennarow_debug_log_" + std::string(info->name()) +
                                              "_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        file = folder / "analysis.log";
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The log reports success through ok rather than by throwing, so every open is checked here.
    // EXPECT is used instead of ASSERT because ASSERT cannot be used in a function that returns a
    // value.
    TZelDebugLog OpenLog(bool append) {
        bool ok = false;
        TZelDebugLog log(ok, {.Append = append, .FileName = file.string()});
        EXPECT_TRUE(ok);
        return log;
    }

    fs::path folder;
    fs::path file;
};

// ---- the log file name --------------------------------------------------------------

TEST(DebugLogFileName, ProgramNameWithoutFolderAndExe) {
    struct Case {
        const char* program;
        const char* name;
    };
    // Each case strips the folder, whether it is written with slashes or backslashes, and strips a
    // trailing ".exe" in any letter case, even when it repeats: "run.exe.Exe" becomes "run".
    const Case cases[] = {
        {"/opt/x/Program.EXE", "Program"},
        {"/opt/x/pennarow", "pennarow"},
        {"C:\\Tools\\Calc.exe", "Calc"},
        {"/opt/x/run.exe.Exe", "run"},
        {"Tool.eXe", "Tool"},
    };
    // The expected folder differs per platform; off Windows it is Projects under the home folder
    // passed in.
    for (const Case& c : cases) {
#ifdef _WIN32
        const std::string expected = std::string("D:\\Projects\\ZelEnergy_") + c.name + ".log";
#else
        const std::string expected = std::string("/home/u/Projects/ZelEnergy_") + c.name + ".log";
#endif
        EXPECT_EQ(DebugLogFileName(c.program, "/home/u"), expected) << c.program;
    }
}

// ---- lines ----------------------------------------------------------------------------

TEST(DebugLog, NeedsAFileName) {
    // ok starts true, so the check proves that the constructor clears it when the file name is
    // empty.
    bool ok = true;
    TZelDebugLog log(ok, {.Append = true, .FileName = ""});
    EXPECT_FALSE(ok);
    log.LogValue(true, "Flag"); // goes nowhere, harms nothing
}

// Each case pairs a single write with the exact line it must produce. Integers are grouped in
// thousands, as in -1234567 giving "-1,234,567". Reals always get ten decimals and no grouping. An
// index of -1 is left out, and bools print as True or False.
TEST_F(LogFolder, LineFormats) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void(TZelDebugLog&)> write;
        const char* line;
    };
    const Case cases[] = {
        {[](TZelDebugLog& l) { l.LogValue("---sta---", ""); }, "---sta---"},
        {[](TZelDebugLog& l) { l.LogValue(std::string("abc"), "Name", 4); }, "Name[4]: abc"},
        {[](TZelDebugLog& l) { l.LogValue(true, "L3s"); }, "L3s: True"},
        {[](TZelDebugLog& l) { l.LogValue(false, "Peak_Select", 0); }, "Peak_Select[0]: False"},
        {[](TZelDebugLog& l) { l.LogValue(std::int32_t{8760}, "Hours"); }, "Hours: 8,760"},
        {[](TZelDebugLog& l) { l.LogValue(std::int32_t{-1234567}, "N", 1, 0); },
         "N[1, 0]: -1,234,567"},
        {[](TZelDebugLog& l) { l.LogValue(std::int32_t{90}, "Flow_Percent", 2); },
         "Flow_Percent[2]: 90"},
        {[](TZelDebugLog& l) { l.LogValue("Eff", 3, 10, 0.5); }, "Eff[3, 10]: 0.5000000000"},
        {[](TZelDebugLog& l) { l.LogValue("Mtr_Hp", -1, -1, 20.0); }, "Mtr_Hp: 20.0000000000"},
        {[](TZelDebugLog& l) { l.LogValue("Big", -1, -1, 12345678.25); },
         "Big: 12345678.2500000000"},
        {[](TZelDebugLog& l) { l.LogValue("Neg", -1, -1, -0.125); }, "Neg: -0.1250000000"},
        // A second index alone is not written.
        {[](TZelDebugLog& l) { l.LogValue("X", -1, 5, 1.0); }, "X: 1.0000000000"},
        // Short texts are padded to the width of ten.
        {[nan](TZelDebugLog& l) { l.LogValue("N", -1, -1, nan); }, "N:        Nan"},
        {[inf](TZelDebugLog& l) { l.LogValue("T", 1, -1, inf); }, "T[1]:       +Inf"},
    };
    TZelDebugLog log = OpenLog(false); // every line replaces the file
    for (const Case& c : cases) {
        c.write(log);
        // The whole file is compared with one line, which also proves that no stale or extra line
        // remains after each write.
        EXPECT_EQ(ReadLines(file), std::vector<std::string>{c.line});
    }
}

TEST_F(LogFolder, IntegersFollowTheLocaleRealsStayPlain) {
    // With the separators the guard installs, the test expects the integer to be grouped with a
    // dot while the real keeps a dot decimal point and no grouping.
    SeparatorGuard separators(",", ".");
    TZelDebugLog log = OpenLog(true);
    log.LogValue(std::int32_t{8760}, "Hours");
    log.LogValue("Rate", -1, -1, 1234.5);
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"Hours: 8.760", "Rate: 1234.5000000000"}));
}

// Three phases: append into a missing file, append after existing content, and replace mode over
// existing content.
TEST_F(LogFolder, AppendKeepsTheFileOtherwiseEachLineReplacesIt) {
    {
        TZelDebugLog log = OpenLog(true);
        log.WriteLine("a"); // no file yet: created
        log.WriteLine("b");
        EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"a", "b"}));
    }
    // Puts one known line in place so the next phase can tell whether opening the log keeps it or
    // drops it.
    WriteFile(file, "old\n");
    {
        TZelDebugLog log = OpenLog(true);
        log.WriteLine("a");
        log.WriteLine("b");
        EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"old", "a", "b"}));
    }
    WriteFile(file, "old\n");
    {
        TZelDebugLog log = OpenLog(false);
        log.WriteLine("a");
        log.WriteLine("b");
        // In replace mode each write truncates the file first, so only the last line written
        // survives and "old" is gone.
        EXPECT_EQ(ReadLines(file), std::vector<std::string>{"b"});
    }
}

// The parent folder does not exist, so every write must fail without throwing, in both modes.
TEST_F(LogFolder, MissingFolderLosesTheLineQuietly) {
    file = folder / "missing" / "analysis.log";
    for (bool append : {true, false}) {
        TZelDebugLog log = OpenLog(append);
        EXPECT_NO_THROW(log.LogValue("Value", 1, 2, 0.5));
        EXPECT_NO_THROW(log.WriteLine("line"));
    }
    // The log must not create missing folders on its way to the file.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// ---- the analysis dumps -----------------------------------------------------------------

struct Line {
    // Bare text such as "---sta---" keeps the whole line as its name.
    std::string name;
    // -1 means the line has no such index, the same convention the log's own methods use.
    int index1 = -1;
    int index2 = -1;
    std::string value;
};

// "Name[i, j]: value", "Name[i]: value", "Name: value" or a bare text.
Line Parse(const std::string& text) {
    // Example: "Eff[3, 10]: 0.5000000000" finds '[' at 3, so name is "Eff", the index text is "3,
    // 10" giving 3 and 10, and value is "0.5000000000". A padded value such as "       +Inf" keeps
    // its leading spaces, which strtod skips later.
    Line line;
    const std::size_t end = text.find_first_of("[:");
    line.name = text.substr(0, end);
    // No '[' and no ':' means a marker line, which has neither indexes nor value.
    if (end == std::string::npos)
        return line;
    std::size_t colon = text.find(": ", end);
    if (text[end] == '[') {
        const std::size_t close = text.find(']', end);
        const std::string indexes = text.substr(end + 1, close - end - 1);
        const std::size_t comma = indexes.find(", ");
        line.index1 = std::stoi(indexes.substr(0, comma));
        if (comma != std::string::npos)
            line.index2 = std::stoi(indexes.substr(comma + 2));
        // The ": " is searched again after the closing bracket, so the value always starts behind
        // the indexes.
        colon = text.find(": ", close);
    }
    line.value = text.substr(colon + 2);
    return line;
}

// Name and number of lines of each run of equally named lines.
std::vector<std::pair<std::string, int>> Blocks(const std::vector<std::string>& lines) {
    // Only consecutive lines form one run, so a name seen again later starts a new block: a, a, b,
    // a gives {a,2}, {b,1}, {a,1}. This lets repeated dumps in one file be compared run by run.
    std::vector<std::pair<std::string, int>> blocks;
    for (const std::string& text : lines) {
        const std::string name = Parse(text).name;
        if (blocks.empty() || blocks.back().first != name)
            blocks.emplace_back(name, 0);
        ++blocks.back().second;
    }
    return blocks;
}

// Within a block the indexes count up, the flow-control index outermost.
void ExpectIndexesInOrder(const std::vector<std::string>& lines) {
    // at is the first line of the current block inside lines; it advances by each block's count.
    std::size_t at = 0;
    for (const auto& [name, count] : Blocks(lines)) {
        const Line first = Parse(lines[at]);
        // Two-index blocks are taken to hold three outer values with equal inner runs: 30 lines
        // give inner 10 and 21 lines give inner 7. With inner 10, line k = 12 must read [2, 3].
        const int inner = first.index2 >= 0 ? count / 3 : count;
        for (int k = 0; k < count; ++k) {
            const Line line = Parse(lines[at + static_cast<std::size_t>(k)]);
            // The block's first line decides its shape: no index, one index counting 1..count, or
            // two indexes.
            if (first.index1 < 0) {
                EXPECT_EQ(line.index1, -1) << lines[at + static_cast<std::size_t>(k)];
            } else if (first.index2 < 0) {
                EXPECT_EQ(line.index1, k + 1) << name;
            } else {
                EXPECT_EQ(line.index1, k / inner + 1) << name;
                EXPECT_EQ(line.index2, k % inner + 1) << name;
            }
        }
        at += static_cast<std::size_t>(count);
    }
}

// The value of the first line of that name and those indexes.
double ValueOf(const std::vector<std::string>& lines, const std::string& name, int index1 = -1,
               int index2 = -1) {
    // Returns the first match only; strtod turns a padded "+Inf" into infinity.
    for (const std::string& text : lines) {
        const Line line = Parse(text);
        if (line.name == name && line.index1 == index1 && line.index2 == index2)
            return std::strtod(line.value.c_str(), nullptr);
    }
    // A missing line both records a failure and returns NaN, so the caller's EXPECT_NEAR fails as
    // well instead of passing on some default.
    ADD_FAILURE() << "no line " << name << "[" << index1 << ", " << index2 << "]";
    return std::numeric_limits<double>::quiet_NaN();
}

// Expected runs of the system dump as (name, line count), in the exact order written; Blocks
// output must equal this vector as a whole.
const std::vector<std::pair<std::string, int>> kSystemDump = {
    {"---sta---", 1},
    {"Carbon_Foot_Print_Selection", 1},
    {"Cfp_Lbs", 1},
    {"Cfp_Lbs1", 1},
    {"Cfp_Lbs2", 1},
    {"Cfp_Lbs3", 1},
    {"Kva_Conversion", 1},
    {"L3s", 1},
    {"Power_Kw_Selected", 1},
    {"FlowPercent_Efficiency", 30},
    {"Alternate_Rate", 1},
    {"Application_Type", 1},
    {"Days_PerWeek", 1},
    {"Demand_Charge", 1},
    {"Demand_Rebate", 1},
    {"Drive_MotorEfficiency", 1},
    {"Drive_Sell_Price", 1},
    {"Flow_Control", 1},
    {"Flow_IsAcrossTheLine", 1},
    {"Flow_Percent", 10},
    {"Flow_Time", 10},
    {"Hours_PerDay", 1},
    {"Hours_PerYear", 1},
    {"HoursSelect", 1},
    {"Installation_Cost", 1},
    {"Kw_Kva", 1},
    {"Motor_EfficiencyLostPerRewind", 1},
    {"Motor_NumberOfTimesRewound", 1},
    {"Motor_Price", 1},
    {"Motor_Rpm", 1},
    {"Mtr_Eff", 1},
    {"Mtr_Hp", 1},
    {"Mtr_Kw", 1},
    {"Peak_Select", 10},
    {"Systems", 1},
    {"Utility_MotorPowerRebate", 1},
    {"Utility_MotorPowerRebateInterval", 1},
    {"Utility_MotorPowerRebatePer", 1},
    {"Utility_Rate", 1},
    {"Weeks_PerYear", 1},
    {"OperatingTimePerYear", 1},
    {"FlowPercent_FlowTime", 30},
    {"FlowPercent_OperatingTimePerYear", 30},
    {"FlowPercent_FlowPercent", 30},
    {"FlowPercent_ShaftPower", 30},
    {"FlowPercent_OperatingPowerRequired", 30},
    {"FlowPercent_OperatingCostPerHour", 30},
    {"FlowPercent_OperatingCostPerYear", 30},
    {"FlowPercent_OperatingPowerPerYear", 30},
    {"FlowControl_OperatingCostPerYear", 3},
    {"FlowControl_OperatingPowerPerYear", 3},
    {"FlowControl_SavedPowerRequiredMinimum", 3},
    {"FlowControl_SavedUtilityDemandChargePerYear", 3},
    {"FlowControl_EarnedUtilityDemandChargeRebate", 3},
    {"FlowControl_SavedOperatingCostPerYear", 3},
    {"FlowControl_SavedOperatingPowerPerYear", 3},
    {"FlowControl_SavedCostPerYear", 3},
    {"EquipmentCost", 1},
    {"InstallationCost", 1},
    {"UtilityMotorPowerRebate", 1},
    {"PaybackPerYear_SavedOperatingCost", 21},
    {"PaybackPerYear_SavedCost", 21},
    {"PaybackPerYear_EquipmentCost", 21},
    {"PaybackPerYear_InstallationCost", 21},
    {"PaybackPerYear_SavedUtilityDemandCharge", 21},
    {"PaybackPerYear_UtilityRebate", 21},
    {"PaybackPerYear_Expenses", 21},
    {"PaybackPerYear_Savings", 21},
    {"PaybackPerYear_Payback", 21},
    {"PaybackPerYear_PaybackTotal", 21},
    {"PaybackPerYear_CumulativePayback", 21},
    {"PaybackPerYear_CumulativePaybackTotal", 21},
    {"FlowControl_PaybackTime", 3},
    {"Co2WeightPerPower", 1},
    {"FlowControl_Co2WeightPerYear", 3},
    {"FlowControl_SavedCo2WeightPerYear", 3},
    {"---stp---", 1},
};
// 39 settings, 57 inputs, 1 + 240 + 24 point and method results, 3 costs,
// 252 payback lines, 3 + 1 + 6 payback time and CO2 lines, the end mark.
constexpr std::size_t kSystemDumpLines = 627;

// Expected runs of the project dump; its lines are the project-wide totals for both fans.
const std::vector<std::pair<std::string, int>> kProjectDump = {
    {"---sta---", 1},
    {"Utility_IncentiveRebateInterval", 1},
    {"Utility_Rebate", 1},
    {"FlowControl_OperatingPowerPerYearTotal", 3},
    {"FlowControl_SavedOperatingPowerPerYearTotal", 3},
    {"FlowControl_SavedCostPerYearTotal", 3},
    {"PaybackPerYear_SavedOperatingCostTotal", 21},
    {"PaybackPerYear_SavedCostTotal", 21},
    {"PaybackPerYear_SavedUtilityDemandChargeTotal", 21},
    {"PaybackPerYear_EquipmentCostTotal", 21},
    {"PaybackPerYear_InstallationCostTotal", 21},
    {"PaybackPerYear_UtilityIncentiveTotal", 21},
    {"PaybackPerYear_UtilityRebateTotal", 21},
    {"PaybackPerYear_PaybackTotal", 21},
    {"PaybackPerYear_CumulativePaybackTotal", 21},
    {"FlowControl_SavedOperatingCostPerYearTotal", 3},
    {"FlowControl_PaybackTime", 3},
    {"FlowControl_Co2WeightPerYearTotal", 3},
    {"FlowControl_SavedCo2WeightPerYearTotal", 3},
    {"---stp---", 1},
};
// 3 + 9 + 189 + 12 + 1.
constexpr std::size_t kProjectDumpLines = 214;

// Two identical 20 hp fans with inlet vane and a 100 % motor, round the clock
// (24 x 7 x 52 counts as 8760 h), all of it at full flow, at 0.1 per kWh, a
// demand charge of 1 and a demand rebate of 10 per kW, a drive of 3000 and an
// installation of 500; plain payback, a one-time project incentive of 800. The
// drive's curve is 100 % at full flow and 100 - p % at the other points, so
// each point shows its own entry.
//
// At full flow the drive turns 20 hp into 20 x 0.7457 = 14.914 kW, the vane
// 40 hp into 29.828 kW. The drive saves 14.914 x 8760 = 130646.64 kWh and
// 13064.664 in energy a year; the demand falls by 14.914 kW: 178.968 a year and
// a rebate of 149.14 once; 13243.632 saved a year in all.
class Dump : public LogFolder {
protected:
    void SetUp() override {
        LogFolder::SetUp();
        // Point 3 of the drive curve is 97, which is what the "FlowPercent_Efficiency[1, 3]" line
        // checks, since 80 % flow is entry 3.
        for (int p = 1; p <= FlowPointCount; ++p) {
            project.SetEfficiency(1, FcVfd, p, p == 1 ? 100 : 100 - p);
            project.SetEfficiency(1, FcFirstMethod, p, 0.5);
        }
        project.SetCarbon_Foot_Print_Selection(2); // oil
        project.SetCfp_Lbs3(0.5);
        project.SetKva_Conversion(0.98);
        project.SetL3s(false);
        project.SetUtility_IncentiveRebateInterval(RebateOneTime);
        project.SetUtility_Rebate(800);

        TZelEnergySystemAnalysis& s = System();
        // Defaults come first so that every setting not overridden below keeps its default, such
        // as the flow percents 100 down to 10.
        DefaultSystem(s);
        s.SetMtr_Hp(20);
        s.SetMtr_Eff(100);
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
        s.SetUtility_Rate(0.1f);
        s.SetDemand_Charge(1);
        s.SetDemand_Rebate(10);
        s.SetDrive_Sell_Price(3000);
        s.SetInstallation_Cost(500);
        s.SetSystems(2);
        // Point 1 is full flow in the default table, so all operating time is spent there and the
        // other points add nothing.
        for (int p = 1; p <= FlowPointCount; ++p)
            s.SetFlow_Time(p, p == 1 ? 100 : 0);
        // The system count is set before InitializeAll so the project has system 1 to compute;
        // ASSERT stops the test if initialization fails.
        project.SetSystemCount(1);
        bool ok = false;
        project.InitializeAll(ok);
        ASSERT_TRUE(ok);
    }

    // Systems are numbered from 1.
    TZelEnergySystemAnalysis& System() { return *project.SystemAnalysis(1); }

    TZelEnergyProjectAnalysis project;
};

// index1 and index2 use -1 for an absent index, matching Parse.
struct DumpedValue {
    const char* name;
    int index1, index2;
    double expected;
};

// Each expected text must equal some whole line exactly; their order in the file is not checked
// here.
void ExpectLines(const std::vector<std::string>& lines,
                 std::initializer_list<const char*> expected) {
    for (const char* line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// Each value is read back from its ten-decimal text and compared within kMoney.
void ExpectValues(const std::vector<std::string>& lines,
                  std::initializer_list<DumpedValue> values) {
    for (const DumpedValue& v : values)
        EXPECT_NEAR(ValueOf(lines, v.name, v.index1, v.index2), v.expected, kMoney)
            << v.name << "[" << v.index1 << ", " << v.index2 << "]";
}

// Per fan: saved 13243.632 a year; year 1 also brings the demand rebate.
constexpr double kSaved = 13243.632;
// Year 1 savings plus the one-time demand rebate, less the 3000 drive and the 500 installation:
// 13243.632 + 149.14 - 3500 = 9892.772.
constexpr double kYear1 = kSaved + 149.14 - 3500;
// Four more full years of savings: 9892.772 + 4 x 13243.632 = 62867.3.
constexpr double kCumulativeYear5 = kYear1 + 4 * kSaved;

TEST_F(Dump, SystemDumpWritesEveryBlockInOrder) {
    TZelDebugLog log = OpenLog(true);
    System().DebugLog(log);
    const std::vector<std::string> lines = ReadLines(file);
    // The size check and the block check together catch both a wrong line count and a wrong order
    // of blocks.
    EXPECT_EQ(lines.size(), kSystemDumpLines);
    EXPECT_EQ(Blocks(lines), kSystemDump);
    ExpectIndexesInOrder(lines);
}

// Exact texts cover each value type's format; approximate values cover one entry from each block
// of results.
TEST_F(Dump, SystemDumpLines) {
    TZelDebugLog log = OpenLog(true);
    System().DebugLog(log);
    const std::vector<std::string> lines = ReadLines(file);
    // The first index of a two-index result is the flow control. The comments on the lines below
    // mark 2 as across the line, and the vane numbers appear under 3.
    ExpectLines(lines, {
                           "Carbon_Foot_Print_Selection: 2",
                           "Cfp_Lbs3: 0.5000000000",
                           "Kva_Conversion: 0.9800000000",
                           "L3s: False",
                           "Power_Kw_Selected: False",
                           "FlowPercent_Efficiency[1, 3]: 97.0000000000", // 80 % flow: entry 3
                           "FlowPercent_Efficiency[2, 3]: 1.0000000000",  // across the line
                           "FlowPercent_Efficiency[3, 3]: 0.5000000000",
                           "Application_Type: 0",
                           "Days_PerWeek: 7",
                           "Demand_Charge: 1.0000000000",
                           "Demand_Rebate: 10.0000000000",
                           "Flow_IsAcrossTheLine: False",
                           "Flow_Percent[2]: 90",
                           "Flow_Time[1]: 100",
                           "Flow_Time[2]: 0",
                           "Installation_Cost: 500.0000000000",
                           "Mtr_Eff: 100.0000000000",
                           "Mtr_Hp: 20.0000000000",
                           "Peak_Select[10]: False",
                           "Systems: 2",
                           "Utility_MotorPowerRebateInterval: 1",
                           "Weeks_PerYear: 52",
                           "OperatingTimePerYear: 8,760",
                           "FlowPercent_FlowTime[2, 1]: 100.0000000000",
                           "FlowPercent_FlowTime[2, 5]: 0.0000000000",
                           "FlowPercent_FlowPercent[2, 5]: 100.0000000000",
                           "FlowPercent_FlowPercent[3, 5]: 60.0000000000",
                           "FlowPercent_ShaftPower[3, 1]: 40.0000000000",
                           "EquipmentCost: 3000.0000000000",
                           "InstallationCost: 500.0000000000",
                           "FlowControl_PaybackTime[1]:       +Inf",
                           "Co2WeightPerPower: 0.5000000000",
                       });
    // One value from every block of results.
    ExpectValues(lines,
                 {
                     {"FlowPercent_OperatingTimePerYear", 3, 1, 8760},
                     {"FlowPercent_ShaftPower", 1, 1, 20},
                     {"FlowPercent_OperatingPowerRequired", 3, 1, 29.828},
                     {"FlowPercent_OperatingCostPerHour", 3, 1, 2.9828},
                     {"FlowPercent_OperatingCostPerYear", 3, 1, 26129.328},
                     {"FlowPercent_OperatingPowerPerYear", 1, 1, 130646.64},
                     {"FlowControl_OperatingCostPerYear", 1, -1, 13064.664},
                     {"FlowControl_OperatingPowerPerYear", 3, -1, 261293.28},
                     {"FlowControl_SavedPowerRequiredMinimum", 3, -1, 14.914},
                     {"FlowControl_SavedUtilityDemandChargePerYear", 3, -1, 178.968},
                     {"FlowControl_EarnedUtilityDemandChargeRebate", 3, -1, 149.14},
                     {"FlowControl_SavedOperatingCostPerYear", 3, -1, 13064.664},
                     {"FlowControl_SavedOperatingPowerPerYear", 3, -1, 130646.64},
                     {"FlowControl_SavedCostPerYear", 3, -1, kSaved},
                     {"UtilityMotorPowerRebate", -1, -1, 0},
                     {"PaybackPerYear_SavedOperatingCost", 3, 2, 13064.664},
                     {"PaybackPerYear_SavedCost", 3, 2, kSaved},
                     {"PaybackPerYear_EquipmentCost", 3, 1, 3000},
                     {"PaybackPerYear_InstallationCost", 3, 2, 500},
                     {"PaybackPerYear_SavedUtilityDemandCharge", 3, 2, 178.968},
                     {"PaybackPerYear_UtilityRebate", 3, 2, 149.14},
                     {"PaybackPerYear_Expenses", 3, 1, 3500},
                     {"PaybackPerYear_Savings", 3, 2, kSaved + 149.14},
                     {"PaybackPerYear_Payback", 3, 3, kSaved},
                     {"PaybackPerYear_PaybackTotal", 3, 1, -7000},
                     {"PaybackPerYear_CumulativePayback", 3, 3, kYear1 + kSaved},
                     {"PaybackPerYear_CumulativePaybackTotal", 3, 3, 2 * (kYear1 + kSaved)},
                     // c1 = -7000, c6 = 2 x kCumulativeYear5.
                     {"FlowControl_PaybackTime", 3, -1, 7000 / ((2 * kCumulativeYear5 + 7000) / 5)},
                     {"FlowControl_Co2WeightPerYear", 3, -1, 0.5 * 261293.28},
                     {"FlowControl_SavedCo2WeightPerYear", 3, -1, 0.5 * 130646.64},
                 });
}

// The project dump must have the same fixed shape after the same setup.
TEST_F(Dump, ProjectDumpWritesEveryBlockInOrder) {
    TZelDebugLog log = OpenLog(true);
    project.DebugLog(log);
    const std::vector<std::string> lines = ReadLines(file);
    EXPECT_EQ(lines.size(), kProjectDumpLines);
    EXPECT_EQ(Blocks(lines), kProjectDump);
    ExpectIndexesInOrder(lines);
}

// Project totals double the per-system figures because Systems is 2, and the one-time incentive of
// 800 appears only in the first year.
TEST_F(Dump, ProjectDumpLines) {
    TZelDebugLog log = OpenLog(true);
    project.DebugLog(log);
    const std::vector<std::string> lines = ReadLines(file);
    // Per the expected texts, the 800 incentive shows under control 3 and inner index 2 and is 0
    // under control 1; "[3, 1]" of the cumulative total is -7000 + 800 = -6200.
    ExpectLines(lines, {
                           "Utility_IncentiveRebateInterval: 1",
                           "Utility_Rebate: 800.0000000000",
                           "PaybackPerYear_UtilityIncentiveTotal[1, 2]: 0.0000000000",
                           "PaybackPerYear_UtilityIncentiveTotal[3, 2]: 800.0000000000",
                           "PaybackPerYear_UtilityIncentiveTotal[3, 3]: 0.0000000000",
                           "PaybackPerYear_EquipmentCostTotal[3, 1]: 6000.0000000000",
                           "PaybackPerYear_InstallationCostTotal[3, 1]: 1000.0000000000",
                           // -7000 for two drives, 800 incentive in hand.
                           "PaybackPerYear_CumulativePaybackTotal[3, 1]: -6200.0000000000",
                           "FlowControl_PaybackTime[1]:       +Inf",
                       });
    // Both fans, once the incentive.
    ExpectValues(
        lines,
        {
            {"FlowControl_OperatingPowerPerYearTotal", 3, -1, 2 * 261293.28},
            {"FlowControl_SavedOperatingPowerPerYearTotal", 3, -1, 2 * 130646.64},
            {"FlowControl_SavedCostPerYearTotal", 3, -1, 2 * kSaved},
            {"PaybackPerYear_SavedOperatingCostTotal", 3, 2, 2 * 13064.664},
            {"PaybackPerYear_SavedCostTotal", 3, 2, 2 * kSaved},
            {"PaybackPerYear_SavedUtilityDemandChargeTotal", 3, 2, 2 * 178.968},
            {"PaybackPerYear_UtilityRebateTotal", 3, 2, 2 * 149.14 + 800},
            {"PaybackPerYear_PaybackTotal", 3, 3, 2 * kSaved + 800},
            {"PaybackPerYear_CumulativePaybackTotal", 3, 3, 2 * (kYear1 + kSaved) + 800},
            {"FlowControl_SavedOperatingCostPerYearTotal", 3, -1, 2 * 13064.664},
            // c1 = -6200, c6 = 2 x kCumulativeYear5 + 800.
            {"FlowControl_PaybackTime", 3, -1, 6200 / ((2 * kCumulativeYear5 + 800 + 6200) / 5)},
            {"FlowControl_Co2WeightPerYearTotal", 3, -1, 261293.28},
            {"FlowControl_SavedCo2WeightPerYearTotal", 3, -1, 130646.64},
        });
}

// Both dumps write into one open log twice; the append mode keeps everything in call order.
TEST_F(Dump, DumpsAccumulateInOneFile) {
    TZelDebugLog log = OpenLog(true);
    System().DebugLog(log);
    project.DebugLog(log);
    System().DebugLog(log);
    project.DebugLog(log);
    const std::vector<std::string> lines = ReadLines(file);
    // ASSERT here because a wrong line count would make the run comparison below fail in a long
    // and unhelpful way.
    ASSERT_EQ(lines.size(), 2 * (kSystemDumpLines + kProjectDumpLines));

    std::vector<std::pair<std::string, int>> expected;
    // Blocks starts a new run at each repeated name, so the expected runs are simply the two dump
    // tables concatenated twice.
    for (int round = 0; round < 2; ++round) {
        expected.insert(expected.end(), kSystemDump.begin(), kSystemDump.end());
        expected.insert(expected.end(), kProjectDump.begin(), kProjectDump.end());
    }
    EXPECT_EQ(Blocks(lines), expected);
}

} // namespace
