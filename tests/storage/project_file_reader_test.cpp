#include "storage/headless_project.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float kTolerance = 1e-5f;

// ---- fakes and fixture --------------------------------------------------------------------------

// The program setup as the reader sees it: records the calls and what the
// setup's parameter fields held when it was told to take everything over.
class FakeSetup final : public TProjectSettingsReceiver {
public:
    explicit FakeSetup(const TParameterRegistry& Registry) : m_registry(Registry) {}

    void ShowProjectSettings(const TProjectFileSettings& Settings) override {
        Calls.emplace_back("ShowProjectSettings");
        Shown = Settings;
    }
    bool Save_Opt() override {
        Calls.emplace_back("Save_Opt");
        for (int n = 11; n <= 91; ++n)
            if (const TPrmEditField* edit = m_registry.PrmEdit(n))
                FieldsAtSave[n] = edit->Text();
        return true;
    }

    std::vector<std::string> Calls;
    std::optional<TProjectFileSettings> Shown;
    std::map<int, std::string> FieldsAtSave;

private:
    const TParameterRegistry& m_registry;
};

struct Message {
    std::string Text;
    MessageIcon Icon;
};

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("pennarow_reader_" + std::to_string(random()) + "_" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directories(folder));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Writes the bytes as they are and answers the file's name as the program passes it.
    std::string WriteBytes(std::string_view Bytes) {
        const fs::path path = folder / ("file" + std::to_string(++fileCount) + ".PRWProj");
        std::ofstream out(path, std::ios::binary);
        out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        out.close();
        EXPECT_TRUE(out.good());
        const std::u8string name = path.u8string();
        return {name.begin(), name.end()};
    }
    std::string WriteLines(const std::vector<std::string>& Lines, std::string_view End = "\r\n") {
        std::string bytes;
        for (const std::string& line : Lines)
            bytes.append(line).append(End);
        return WriteBytes(bytes);
    }

    bool Read(const std::string& FileName, TReadMode Mode) {
        return ReadProjectFile(context, FileName, Mode);
    }

    std::vector<Message> Messages() const {
        std::vector<Message> out;
        for (const auto& m : messages.Messages)
            out.push_back({m.Text, m.Icon});
        return out;
    }

    TZelEnergySystemAnalysis& System(int Index) {
        return *engine.ProjectAnalysis.SystemAnalysis(Index);
    }

    std::string Field(int Parameter) const { return registry.PrmEdit(Parameter)->Text(); }
    std::map<int, std::string> Fields() const {
        std::map<int, std::string> texts;
        for (int n = 1; n <= ParameterCount; ++n)
            if (const TPrmEditField* edit = registry.PrmEdit(n))
                texts[n] = edit->Text();
        return texts;
    }

    THeadlessProject project{[](const std::string& m) { ADD_FAILURE() << m; }};
    EngineState& engine = project.Engine;
    TParameterRegistry& registry = project.Registry;
    TApplicationState& state = project.State;
    TWorkspaceFields& workspace = project.Workspace;
    RecordedMessages& messages = project.Messages;
    FakeSetup setup{registry};
    TProjectFileContext context = project.Context(&setup);
    fs::path folder;
    int fileCount = 0;
};

// Head of a current-kind file with all three unit settings: eleven lines.
std::vector<std::string> Head() {
    return {"[FILE INFO]",
            "FILE TYPE  : PENNAROW FILE 1.0.2.1",
            "DATE       : 4/12/2017",
            "[PROJECT]",
            "Plant",
            "[POWER]",
            "HP",
            "[CURRENCY MODE]",
            "1",
            "[DIMENSION MODE]",
            "0"};
}
constexpr int kHeadLines = 11;

std::vector<std::string> Join(std::vector<std::string> First,
                              const std::vector<std::string>& Rest) {
    First.insert(First.end(), Rest.begin(), Rest.end());
    return First;
}

// The head and one item holding Keys: the first key is on line 13.
std::vector<std::string> Item(const std::vector<std::string>& Keys) {
    std::vector<std::string> lines = Join(Head(), {"[SYSTEM ITEM START]"});
    lines = Join(lines, Keys);
    return Join(lines, {"[SYSTEM ITEM END]", ""});
}

std::string LineError(std::string_view Label, int Line) {
    return std::string(Label) + " Error: Line " + std::to_string(Line) + ".";
}

// ---- verdicts -----------------------------------------------------------------------------------

struct VerdictCase {
    const char* Name;
    std::vector<std::string> Lines;
    bool Accepted;
    std::string Message; // empty: no message
    MessageIcon Icon = MessageIcon::Error;
};

std::vector<std::string> Repeated(const std::string& Line, int Count) {
    return std::vector<std::string>(static_cast<std::size_t>(Count), Line);
}

std::vector<std::string> Items(int Count) {
    std::vector<std::string> lines = Head();
    for (int i = 0; i < Count; ++i)
        lines = Join(lines, {"[SYSTEM ITEM START]", "[SYSTEM ITEM END]", ""});
    return lines;
}

const VerdictCase kVerdicts[] = {
    {"EmptyFile", {}, true, ""},
    {"MotorPowerTextReadsAsZero", Item({"MHP=abc"}), true, ""},
    {"MotorPowerAboveLimit", Item({"MHP=6000"}), false, LineError("Motor: Power", 13)},
    {"LowerCaseKey", Item({"  mhp=6000"}), false, LineError("Motor: Power", 13)},
    {"EmptyNumberIgnored", Item({"MHP=", "HPD="}), true, ""},
    // Only the file's own number form counts: no exponent, and a tab is no blank.
    {"MotorPowerWithExponentReadsAsZero", Item({"MHP=1e4"}), true, ""},
    {"MotorPowerWithTabReadsAsZero", Item({"MHP=6000\t"}), true, ""},
    {"CarbonFactorWithExponentReadsAsZero", Join(Head(), {"[CFP01]", "4e0"}), true, ""},
    {"DaysPerWeekWithTabReadsAsZero", Item({"DPW=5\t"}), false, LineError("Days per Week", 13)},
    {"UnknownKeyAndBracketIgnored", Item({"XYZ=1", "[NOT A SECTION]", "MHP 6000"}), true, ""},
    {"FlowTimeSumAbove100", Item({"DTC=50,50,10,0,0,0,0,0,0,0;"}), false,
     LineError("Flow Time", 13)},
    {"FlowTimeNegative", Item({"DTC=-1,2,9,17,24,17,13,11,6,2;"}), false,
     LineError("Flow Time", 13)},
    {"FlowPercentNineItems", Item({"FTC=100,90,80,70,60,50,40,30,20;"}), false,
     LineError("Flow Percent", 13)},
    {"FlowPercentNegative", Item({"FTC=100,90,80,70,60,50,40,30,20,-10;"}), false,
     LineError("Flow Percent", 13)},
    {"FlowPercentAbove100", Item({"FTC=101,90,80,70,60,50,40,30,20,10;"}), false,
     LineError("Flow Percent", 13)},
    {"EmptyListIsOneItem", Item({"PRS="}), false, LineError("Is Peak", 13)},
    {"PeakFlagTwo", Item({"PRS=0,0,2,0,0,0,0,0,0,0;"}), false, LineError("Is Peak", 13)},
    {"LabelsNeedTenItems", Item({"FPL=,,,;"}), false, LineError("Flow Percent Label", 13)},
    {"ApplicationCoolingTower", Item({"ATP=2"}), false, LineError("Application Type", 13)},
    {"FlowType5", Item({"FLW=5"}), false, LineError("Flow Type", 13)},
    {"DaysPerWeekZero", Item({"DPW=0"}), false, LineError("Days per Week", 13)},
    {"IncentiveIntervalTwo", Item({"URI=2"}), false, LineError("Incentive Rebate Interval", 13)},
    {"NotTakenOverStillChecked", Item({"MRM=3601"}), false, LineError("Motor: RPM", 13)},
    {"Custom1CurveBlankAfterComma", Join(Head(), {"[CUSTOM1 EFFICIENCY]", "1, 1,1,1,1,1,1,1,1,1"}),
     false, LineError("Custom 1 Efficiency", 13)},
    {"CurveNinthItemEmpty", Join(Head(), {"[INLET VANE EFFICIENCY]", "1,1,1,1,1,1,1,1,,1"}), false,
     LineError("Inlet Vane Efficiency", 13)},
    {"CurveTenthItemEmpty", Join(Head(), {"[INLET VANE EFFICIENCY]", "1,1,1,1,1,1,1,1,1,"}), true,
     ""},
    {"CarbonFactorAbove3", Join(Head(), {"[CFP02]", "3.5"}), false, LineError("CFP Ratio", 13)},
    {"ProjectTypeNegative", Join(Head(), {"[PROJECT-TYPE]", "-1"}), false,
     LineError("Project Type", 13)},
    {"ProjectTypeTwo", Join(Head(), {"[PROJECT-TYPE]", "2"}), false, LineError("Project Type", 13)},
    {"CurrencyMode7Ignored", Join(Head(), {"[CURRENCY MODE]", "7"}), true, ""},
    {"CurrencyModeOnly", {"[CURRENCY MODE]", "1"}, false, ""},
    {"DimensionModeOnly", {"[DIMENSION MODE]", "1"}, false, ""},
    {"ErrorOnLastLine", Join(Head(), {"[CFP01]", "4"}), false, LineError("CFP Ratio", 13)},
    {"ItemNotClosed", Join(Head(), {"[SYSTEM ITEM START]", "MHP=5"}), false,
     "Error: Item not closed.", MessageIcon::Question},
    {"FortyFieldsPerItem", Item(Repeated("MHP=5", 40)), true, ""},
    {"FortyOneFieldsPerItem", Item(Repeated("MHP=5", 41)), false,
     LineError("Item Information", kHeadLines + 1 + 41 + 1)},
    {"TextFieldsCountToo", Item(Repeated("CAT=x", 41)), false,
     LineError("Item Information", kHeadLines + 1 + 41 + 1)},
    {"TwoHundredFiftyItems", Items(250), true, ""},
    {"TwoHundredFiftyOneItems", Items(251), false, ""},
    {"ApplicationWord", Join(Head(), {"[APPLICATION]", "TOWER"}), false,
     LineError("Application Type", 13)},
    {"ApplicationCoolingTowerWord", Join(Head(), {"[APPLICATION]", "Cooling Tower"}), false,
     LineError("Application Type", 13)},
    {"SaverLineWithoutValue", Join(Head(), {"[DATA ENERGY SAVER]", "P001=A1-01="}), false,
     LineError("Data Energy Saver", 13)},
    {"SaverOneDigitValue", Join(Head(), {"[DATA ENERGY SAVER]", "P002=A1-02=7"}), true, ""},
    {"SaverUnlistedNumber", Join(Head(), {"[DATA ENERGY SAVER]", "P079=A1-00=24"}), false,
     LineError("Data Energy Saver", 13)},
    {"SaverLetterInValue", Join(Head(), {"[DATA ENERGY SAVER]", "P005=A1-05=2x;"}), false,
     LineError("Data Energy Saver", 13)},
    {"SaverEmptyValue", Join(Head(), {"[DATA ENERGY SAVER]", "P005=A1-05=;;"}), false,
     LineError("Data Energy Saver", 13)},
    {"SaverRangeOfItsKey", Join(Head(), {"[DATA ENERGY SAVER]", "", "P002=A1-02=8;"}), false,
     LineError("Days per Week", 14)},
    {"SaverNegativeHours", Join(Head(), {"[DATA ENERGY SAVER]", "P001=A1-01=-1;"}), false,
     LineError("Data Energy Saver", 13)},
};

void PrintTo(const VerdictCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class VerdictTest : public ReaderTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, CheckAndLoadAgree) {
    const VerdictCase& c = GetParam();
    const std::string file = WriteLines(c.Lines);
    std::vector<Message> expected;
    if (!c.Message.empty())
        expected.push_back({c.Message, c.Icon});

    for (const TReadMode mode : {TReadMode::Check, TReadMode::Load}) {
        SCOPED_TRACE(mode == TReadMode::Check ? "Check" : "Load");
        messages.Messages.clear();
        EXPECT_EQ(Read(file, mode), c.Accepted);
        const std::vector<Message> shown = Messages();
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Text, expected[i].Text);
            EXPECT_EQ(shown[i].Icon, expected[i].Icon);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, VerdictTest, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReaderTest, MessagesHaveTheirIconsAndAnOkButton) {
    EXPECT_FALSE(Read((folder / "missing.PRWProj").string(), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Item({"MHP=6000"})), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Join(Head(), {"[SYSTEM ITEM START]"})), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 3u);
    EXPECT_EQ(messages.Messages[0].Text, "File Error.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(messages.Messages[1].Icon, MessageIcon::Error);
    EXPECT_EQ(messages.Messages[2].Icon, MessageIcon::Question);
    for (const auto& m : messages.Messages)
        EXPECT_EQ(m.Buttons, MessageButtons::Ok);
}

// ---- lines --------------------------------------------------------------------------------------

TEST_F(ReaderTest, EveryLineEndCountsOneLine) {
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        messages.Messages.clear();
        std::vector<std::string> lines = Item({"APP=Fan", "", "MHP=6000"});
        EXPECT_FALSE(Read(WriteLines(lines, end), TReadMode::Check));
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text, LineError("Motor: Power", 15));
    }
}

TEST_F(ReaderTest, LastLineWithoutLineEndIsRead) {
    EXPECT_FALSE(Read(WriteBytes("[CFP01]\r\n4"), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, LineError("CFP Ratio", 2));

    state.CustomerInfo.Project = "old";
    EXPECT_TRUE(Read(WriteBytes("[PROJECT]\rName\r"), TReadMode::Load));
    EXPECT_EQ(state.CustomerInfo.Project, "Name");
}

// A 64 KiB line is still a line; one byte more is not a project file. A file
// without line ends ends just as fast, whatever its size.
TEST_F(ReaderTest, OverlongLinesAreAFileError) {
    const std::string longest(64 * 1024, 'x');
    EXPECT_TRUE(Read(WriteLines({"[PROJECT]", longest}), TReadMode::Load));
    EXPECT_EQ(state.CustomerInfo.Project, longest);
    EXPECT_TRUE(messages.Messages.empty());

    for (const std::size_t size : {std::size_t{64 * 1024 + 1}, std::size_t{16 * 1024 * 1024}}) {
        messages.Messages.clear();
        EXPECT_FALSE(Read(WriteLines({"[PROJECT]", std::string(size, 'y'), "[POWER]", "HP"}),
                          TReadMode::Check));
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text, "File Error.");
        EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    }
}

TEST_F(ReaderTest, BinaryJunkAndMillionsOfLinesEndNormally) {
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 1 << 20; ++i) {
        char c = static_cast<char>(random() & 0xFF);
        junk += c == '[' ? ' ' : c; // no header can form
    }
    EXPECT_TRUE(Read(WriteBytes(junk), TReadMode::Check));
    EXPECT_TRUE(messages.Messages.empty());

    std::string many;
    for (int i = 0; i < 2'000'000; ++i)
        many += "x\n";
    EXPECT_TRUE(Read(WriteBytes(many), TReadMode::Check));

    // The same inside an item: unknown lines are skipped, and the item is never closed.
    EXPECT_FALSE(Read(WriteBytes("[SYSTEM ITEM START]\n" + junk), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "Error: Item not closed.");
}

TEST_F(ReaderTest, AFolderIsAFileError) {
    EXPECT_FALSE(Read(folder.string(), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "File Error.");
}

// ---- texts --------------------------------------------------------------------------------------

struct NameCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Project;
};

const NameCase kNames[] = {
    {"LowerCaseHeader", {"[project]", "Plant"}, "Plant"},
    {"HeaderWithBlanksAround", {"  [PROJECT] ", "Plant"}, "Plant"},
    {"BlankInsideBracketIsNoHeader", {"[PROJECT]", "[ PROJECT]"}, "[ PROJECT]"},
    {"SecondLineWins", {"[PROJECT]", "First", "Second"}, "Second"},
    {"BlanksKept", {"[PROJECT]", "  Plant 2 \tA  "}, "  Plant 2 \tA  "},
    {"BlankLineIgnored", {"[PROJECT]", "Plant", "    ", ""}, "Plant"},
    {"LinesBeforeAnyHeaderIgnored", {"Plant", "[CONTACT]", "Ann"}, ""},
    {"Windows1252", {"[PROJECT]", "Caf\xE9 \x80 \x93"}, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"},
};

void PrintTo(const NameCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NameTest : public ReaderTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, ProjectNameIsTheRawLine) {
    state.CustomerInfo.Project = "old";
    ASSERT_TRUE(Read(WriteLines(GetParam().Lines), TReadMode::Load));
    EXPECT_EQ(state.CustomerInfo.Project, GetParam().Project);
}

INSTANTIATE_TEST_SUITE_P(Files, NameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- a full project -----------------------------------------------------------------------------

std::vector<std::string> FullProject() {
    return {
        "[FILE INFO]",
        "FILE TYPE  : PENNAROW FILE 1.0.2.1",
        "DATE       : 4/12/2017",
        "[PROJECT]",
        "Plant 2 air handlers",
        "[POWER]",
        "KW",
        "[CURRENCY MODE]",
        "3",
        "[CUSTOM CURRENCY]",
        " CHF ",
        "[DIMENSION MODE]",
        "1",
        "[CARBON FOOTPRINT MODE]",
        "3",
        "[CARBON FOOTPRINT TITLE]",
        "Wood chips",
        "[CFP01]",
        "0.700",
        "[CFP02]",
        "0.400",
        "[CFP03]",
        "-0.500",
        "[CFPC1]",
        "1.250",
        "[DRIVE EFFICIENCY]",
        "96.5",
        "[PROJECT-TYPE]",
        "1",
        "[CONTACT]",
        "Ann Smith",
        "[COMPANY]",
        "Acme",
        "[TITLE]",
        "Engineer",
        "[ADDRESS]",
        "1 Main St",
        "[CITY]",
        "Springfield",
        "[STATE]",
        "IL",
        "[ZIP]",
        "62701",
        "[COUNTRY]",
        "USA",
        "[TEL-AREA]",
        "217",
        "[TELNUM]",
        "555-0100",
        "[FAXNUM]",
        "555-0101",
        "[EMAIL]",
        "ann@example.com",
        "[CUSTOM1 EFFICIENCY SELECTED]",
        "1",
        "[CUSTOM2 EFFICIENCY SELECTED]",
        "0",
        "[CUSTOM1 TITLE]",
        "Bypass",
        "[CUSTOM2 TITLE]",
        "Louvre",
        "[OUTLET DAMPER EFFICIENCY]",
        "1.0000,0.9000,0.8000,0.7000,0.6000,0.5000,0.4000,0.3000,0.2000,0.1000",
        "[INLET VANE EFFICIENCY]",
        "1,0.81,0.64,0.49,0.36,0.25,0.16,0.091,0.04,",
        "[THROTTLING VALVE EFFICIENCY]",
        "1,1,1,1,1,1,1,1,1,1",
        "[CUSTOM1 EFFICIENCY]",
        "0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5",
        "[CUSTOM2 EFFICIENCY]",
        "1.2.3,0,0,0,0,0,0,0,0,0",
        "[SYSTEM ITEM START]",
        "APP=AHU-1 supply fan  ",
        "ATP=1",
        "ASC=1",
        "ASD=1",
        "BYR=1",
        "CAT=VFD-100",
        "INC=1500",
        "DME=0.5",
        "SPR=3000",
        "PRS=1,0,0,0,0,0,0,0,0,1;",
        "MHR=10.0",
        "FTC=100,95,80,70,60,50,40,30,20,5;",
        "FPL=a,b,c,d,e,f,g,h,i,j;",
        "DTC=1,2,9,17,24,17,13,11,6,0;",
        "FLW=4",
        "CHU=1",
        "MEF=93.5",
        "MEL=1",
        "MFL=27.5",
        "MNR=2",
        "MHP=25.5",
        "MPR=800",
        "MRM=1750",
        "MVL=1",
        "NSY=3",
        "DPW=5",
        "HPD=16",
        "HPY=4000",
        "HSL=1",
        "WPY=50",
        "ART=0.150",
        "DCH=12.50",
        "DMR=3.00",
        "URB=2500.0",
        "URI=0",
        "UMR=40.0",
        "UMI=0",
        "URP=1",
        "UNM=City Power ",
        "URT=0.120",
        "[SYSTEM ITEM END]",
        "",
        "[SYSTEM ITEM START]",
        "APP=AHU-2",
        "ATP=0",
        "MHP=10.0",
        "[SYSTEM ITEM END]",
        "",
    };
}

TEST_F(ReaderTest, LoadTakesOverTheProjectAndItsSystems) {
    state.CustomerInfo.Fax_Num = "stale";
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    EXPECT_TRUE(messages.Messages.empty());

    const CustomerInfo_Rec& info = state.CustomerInfo;
    EXPECT_EQ(info.Project, "Plant 2 air handlers");
    EXPECT_EQ(info.Contact, "Ann Smith");
    EXPECT_EQ(info.Company, "Acme");
    EXPECT_EQ(info.Title, "Engineer");
    EXPECT_EQ(info.Address, "1 Main St");
    EXPECT_EQ(info.City, "Springfield");
    EXPECT_EQ(info.State, "IL");
    EXPECT_EQ(info.Zip, "62701");
    EXPECT_EQ(info.Country, "USA");
    EXPECT_EQ(info.Tel_Area, "217");
    EXPECT_EQ(info.Tel_Num, "555-0100");
    EXPECT_EQ(info.Fax_Num, "555-0101");
    EXPECT_EQ(info.E_Mail, "ann@example.com");
    EXPECT_EQ(info.Project_Type, 1);
    EXPECT_EQ(info.Kw_Kva, 1);
    EXPECT_NEAR(info.Alternate_Rate, 0.15f, kTolerance);
    EXPECT_NEAR(info.Utility_Rebate, 2500.0f, kTolerance);
    EXPECT_EQ(info.Utility_IncentiveRebateInterval, 0); // "Yearly" survives
    EXPECT_NEAR(info.Utility_MotorPowerRebate, 40.0f, kTolerance);
    EXPECT_EQ(info.Utility_MotorPowerRebateInterval, 0);
    EXPECT_EQ(info.Utility_MotorPowerRebatePer, 1);
    EXPECT_EQ(info.Utility_Name, "City Power ");
    EXPECT_NEAR(info.Utility_Rate, 0.12f, kTolerance);
    EXPECT_NEAR(info.Demand_Charge, 12.5f, kTolerance);
    EXPECT_NEAR(info.Demand_Rebate, 3.0f, kTolerance);

    EXPECT_EQ(state.CurrencyMode, 3);
    EXPECT_EQ(state.CustomCurrency, " CHF ");
    EXPECT_TRUE(state.MetricUnits);
    EXPECT_TRUE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 2);

    TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(s.Application_Description(), "AHU-1 supply fan  ");
    EXPECT_EQ(s.Application_Type(), ApplicationPump);
    EXPECT_EQ(s.Catalog_Number(), "VFD-100");
    EXPECT_NEAR(s.Installation_Cost(), 1500.0f, kTolerance);
    EXPECT_NEAR(s.Drive_Sell_Price(), 3000.0f, kTolerance);
    EXPECT_EQ(s.Flow_Control(), FlowControlAcrossTheLine);
    EXPECT_TRUE(s.Flow_IsAcrossTheLine());
    EXPECT_EQ(s.Kw_Kva(), 1);
    EXPECT_NEAR(s.Mtr_Eff(), 93.5f, kTolerance);
    EXPECT_NEAR(s.Mtr_Hp(), 25.5f, kTolerance);
    EXPECT_EQ(s.Systems(), 3);
    EXPECT_EQ(s.Days_PerWeek(), 5);
    EXPECT_EQ(s.Hours_PerDay(), 16);
    EXPECT_EQ(s.Hours_PerYear(), 4000);
    EXPECT_EQ(s.HoursSelect(), 1);
    EXPECT_EQ(s.Weeks_PerYear(), 50);
    EXPECT_NEAR(s.Alternate_Rate(), 0.15f, kTolerance);
    EXPECT_NEAR(s.Utility_MotorPowerRebate(), 40.0f, kTolerance);
    EXPECT_EQ(s.Utility_MotorPowerRebateInterval(), 0);
    EXPECT_EQ(s.Utility_MotorPowerRebatePer(), 1);
    EXPECT_EQ(s.Utility_Name(), "City Power ");
    EXPECT_NEAR(s.Utility_Rate(), 0.12f, kTolerance);
    EXPECT_EQ(s.Flow_Percent(2), 95);
    EXPECT_EQ(s.Flow_Percent(10), 5);
    EXPECT_EQ(s.Flow_Time(5), 24);
    EXPECT_TRUE(s.Peak_Select(1));
    EXPECT_FALSE(s.Peak_Select(2));
    EXPECT_TRUE(s.Peak_Select(10));
    // Every stored input comes back, motor details and labels included.
    EXPECT_TRUE(s.AutoSearchChanged());
    EXPECT_TRUE(s.AutoSearchDrive());
    EXPECT_EQ(s.Bypass_Required(), 1);
    EXPECT_EQ(s.Motor_Rpm(), 1750);
    EXPECT_EQ(s.Voltage(), 1);
    EXPECT_EQ(s.Flow_PercentLabel(1), "a");
    EXPECT_EQ(s.Flow_PercentLabel(10), "j");
    EXPECT_NEAR(s.Drive_MotorEfficiency(), 0.5f, kTolerance);
    EXPECT_NEAR(s.Head(), 10.0f, kTolerance);
    EXPECT_NEAR(s.Fla(), 27.5f, kTolerance);
    EXPECT_NEAR(s.Motor_NumberOfTimesRewound(), 2.0f, kTolerance);
    EXPECT_NEAR(s.Motor_EfficiencyLostPerRewind(), 1.0f, kTolerance);
    EXPECT_NEAR(s.Motor_Price(), 800.0f, kTolerance);
    EXPECT_NEAR(s.Demand_Charge(), 12.5f, kTolerance);
    EXPECT_NEAR(s.Demand_Rebate(), 3.0f, kTolerance);

    // The second item starts from a new system, not from the first item.
    TZelEnergySystemAnalysis& second = System(2);
    EXPECT_EQ(second.Application_Description(), "AHU-2");
    EXPECT_EQ(second.Application_Type(), ApplicationFan);
    EXPECT_EQ(second.Flow_Control(), 0);
    EXPECT_FALSE(second.Flow_IsAcrossTheLine());
    EXPECT_NEAR(second.Mtr_Hp(), 10.0f, kTolerance);
    EXPECT_EQ(second.Utility_Name(), "");
    EXPECT_EQ(second.Flow_Time(5), DefaultFlowTime(1, 5));
    EXPECT_EQ(second.Utility_MotorPowerRebateInterval(), 1);
}

TEST_F(ReaderTest, LoadHandsTheSettingsToTheSetupWithItsFieldsFilled) {
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    EXPECT_EQ(setup.Calls, (std::vector<std::string>{"ShowProjectSettings", "Save_Opt"}));
    ASSERT_TRUE(setup.Shown.has_value());
    const TProjectFileSettings& s = *setup.Shown;
    EXPECT_EQ(s.Custom1Title, "Bypass");
    EXPECT_EQ(s.Custom2Title, "Louvre");
    EXPECT_TRUE(s.PowerKw);
    EXPECT_TRUE(s.MetricUnits);
    EXPECT_EQ(s.CurrencyMode, 3);
    EXPECT_EQ(s.CustomCurrency, " CHF ");
    EXPECT_EQ(s.Custom1Selected, std::optional<bool>(true));
    EXPECT_EQ(s.Custom2Selected, std::optional<bool>(false));
    EXPECT_EQ(s.CarbonSelection, std::optional<std::int32_t>(3));
    EXPECT_EQ(s.CarbonTitle, std::optional<std::string>("Wood chips"));

    const std::map<int, std::string> expected = {
        {39, "0.700"},  {40, "0.400"},  {41, "-0.500"}, {38, "1.250"},  {11, "96.5"},
        {42, "1.0000"}, {51, "0.1000"}, {59, "0.0910"}, {61, "0.0000"}, {62, "1.0000"},
        {72, "0.5000"}, {81, "0.5000"}, {82, "0.0000"}, {83, "0.0000"},
    };
    for (const auto& [parameter, text] : expected)
        EXPECT_EQ(setup.FieldsAtSave[parameter], text) << "parameter " << parameter;
}

TEST_F(ReaderTest, SettingsTheFileLacksAreLeftToTheSetup) {
    registry.ShowPrmValue(39, 0.705f);
    registry.ShowPrmValue(11, 97.0f);
    registry.ShowPrmValue(72, 1.0f);
    state.Custom1Title = "Mine";
    state.CustomCurrency = "kr";
    ASSERT_TRUE(Read(WriteLines(Head()), TReadMode::Load));
    ASSERT_TRUE(setup.Shown.has_value());
    const TProjectFileSettings& s = *setup.Shown;
    EXPECT_EQ(s.Custom1Title, "Mine");
    EXPECT_EQ(s.Custom2Title, "Custom 2");
    EXPECT_EQ(s.CustomCurrency, "kr");
    EXPECT_FALSE(s.Custom1Selected.has_value());
    EXPECT_FALSE(s.Custom2Selected.has_value());
    EXPECT_FALSE(s.CarbonSelection.has_value());
    EXPECT_FALSE(s.CarbonTitle.has_value());
    EXPECT_EQ(setup.FieldsAtSave[39], "0.705");
    EXPECT_EQ(setup.FieldsAtSave[11], "97.0");
    EXPECT_EQ(setup.FieldsAtSave[72], "1.0000");
}

TEST_F(ReaderTest, EmptyFileIsAProjectWithoutSystemsInDollarEnglishAndHp) {
    state.CurrencyMode = 2;
    state.MetricUnits = true;
    engine.ProjectAnalysis.SetPower_Kw_Selected(true);
    engine.ProjectAnalysis.SetSystemCount(4);
    state.CustomerInfo.Project = "old";

    ASSERT_TRUE(Read(WriteBytes(""), TReadMode::Load));
    EXPECT_EQ(state.CurrencyMode, 1);
    EXPECT_FALSE(state.MetricUnits);
    EXPECT_FALSE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 0);
    EXPECT_EQ(state.CustomerInfo.Project, "");
    EXPECT_EQ(state.CustomerInfo.Project_Type, -1);
    ASSERT_TRUE(setup.Shown.has_value());
    EXPECT_EQ(setup.Shown->CurrencyMode, 1);
    EXPECT_FALSE(setup.Shown->MetricUnits);
    EXPECT_FALSE(setup.Shown->PowerKw);
}

TEST_F(ReaderTest, CheckChangesNothingOutsideTheReader) {
    state.CustomerInfo.Project = "open project";
    state.CustomerInfo.Utility_Rebate = 7;
    state.CurrencyMode = 2;
    state.CustomCurrency = "kr";
    state.MetricUnits = false;
    engine.ProjectAnalysis.SetSystemCount(3);
    System(1).SetMtr_Hp(7.5f);
    System(1).SetApplication_Description("kept");
    engine.ReaderSystem.SetApplication_Description("reader");
    engine.ReaderSystem.SetMtr_Hp(1.5f);
    registry.ShowPrmValue(39, 0.705f);
    const std::map<int, std::string> fields = Fields();
    TZelEnergySystem system1;
    TZelEnergySystem reader;
    bool ok = false;
    system1.Clone(ok, &System(1));
    ASSERT_TRUE(ok);
    reader.Clone(ok, &engine.ReaderSystem);
    ASSERT_TRUE(ok);

    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Check));

    EXPECT_EQ(state.CustomerInfo.Project, "open project");
    EXPECT_EQ(state.CustomerInfo.Utility_Rebate, 7.0f);
    EXPECT_EQ(state.CustomerInfo.Contact, "");
    EXPECT_EQ(state.CurrencyMode, 2);
    EXPECT_EQ(state.CustomCurrency, "kr");
    EXPECT_FALSE(state.MetricUnits);
    EXPECT_FALSE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 3);
    EXPECT_TRUE(System(1).IsEqual(ok, &system1));
    EXPECT_TRUE(engine.ReaderSystem.IsEqual(ok, &reader));
    EXPECT_EQ(System(2).Application_Description(), "");
    EXPECT_EQ(Fields(), fields);
    EXPECT_TRUE(setup.Calls.empty());
}

TEST_F(ReaderTest, LoadWithoutASetupStillReadsTheProject) {
    context.Setup = nullptr;
    registry.ShowPrmValue(42, 0.25f);
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 2);
    EXPECT_EQ(state.CurrencyMode, 3);
    EXPECT_EQ(Field(42), "0.2500"); // nobody to hand the curves to
}

TEST_F(ReaderTest, TwoHundredFiftyFullSystems) {
    std::vector<std::string> lines = Head();
    for (int i = 1; i <= MaxSystemCount; ++i) {
        lines.push_back("[SYSTEM ITEM START]");
        lines.push_back("APP=System " + std::to_string(i));
        lines.push_back("ATP=" + std::to_string(i % 2));
        for (const char* key : {"ASC=0",
                                "ASD=0",
                                "BYR=0",
                                "INC=0",
                                "DME=0.0",
                                "SPR=3000",
                                "PRS=0,0,0,0,0,0,0,0,0,0;",
                                "MHR=10.0",
                                "FTC=100,90,80,70,60,50,40,30,20,10;",
                                "FPL=,,,,,,,,,;",
                                "DTC=1,2,9,17,24,17,13,11,6,0;",
                                "FLW=0",
                                "CHU=0",
                                "MEF=95.0",
                                "MEL=0",
                                "MFL=4.0",
                                "MNR=0",
                                "MPR=0",
                                "MRM=0",
                                "MVL=0",
                                "NSY=1",
                                "DPW=7",
                                "HPD=24",
                                "HPY=8760",
                                "HSL=0",
                                "WPY=52",
                                "ART=0.100",
                                "DCH=0.00",
                                "DMR=0.00",
                                "URB=0.0",
                                "URI=1",
                                "UMR=0.0",
                                "UMI=1",
                                "URP=0",
                                "URT=0.100"})
            lines.push_back(key);
        lines.push_back("MHP=" + std::to_string(i) + ".0");
        lines.push_back("[SYSTEM ITEM END]");
        lines.push_back("");
    }
    const std::string file = WriteLines(lines);
    ASSERT_TRUE(Read(file, TReadMode::Check));
    ASSERT_TRUE(Read(file, TReadMode::Load));
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), MaxSystemCount);
    EXPECT_EQ(System(250).Application_Description(), "System 250");
    EXPECT_NEAR(System(250).Mtr_Hp(), 250.0f, kTolerance);
    EXPECT_EQ(System(249).Application_Type(), ApplicationPump);
}

// ---- the older file kind ------------------------------------------------------------------------

TEST_F(ReaderTest, OlderKindExchangesRebateKeysReversesListsAndScalesEfficiency) {
    const std::vector<std::string> lines = {
        "[FILE INFO]",
        "file type : kvx energy file 2.4",
        "[PROJECT]",
        "Old plant",
        "[POWER]",
        "HP",
        "[CURRENCY MODE]",
        "1",
        "[DIMENSION MODE]",
        "0",
        "[SYSTEM ITEM START]",
        "UMR=5",
        "URB=7",
        "UMI=0",
        "URI=0",
        "MEF=0.95",
        "FTC=10,20,30,40,50,60,70,80,90,100;",
        "DTC=0,6,11,13,17,24,17,9,2,1;",
        "PRS=1,0,0,0,0,0,0,0,0,0;",
        "FPL=,,,,,,,,,;",
        "[SYSTEM ITEM END]",
    };
    const std::string file = WriteLines(lines);
    ASSERT_TRUE(Read(file, TReadMode::Check));
    ASSERT_TRUE(Read(file, TReadMode::Load));

    const CustomerInfo_Rec& info = state.CustomerInfo;
    EXPECT_NEAR(info.Utility_Rebate, 5.0f, kTolerance);
    EXPECT_NEAR(info.Utility_MotorPowerRebate, 7.0f, kTolerance);
    EXPECT_EQ(info.Utility_IncentiveRebateInterval, 0);
    EXPECT_EQ(info.Utility_MotorPowerRebateInterval, 0);
    TZelEnergySystemAnalysis& s = System(1);
    EXPECT_NEAR(s.Utility_MotorPowerRebate(), 7.0f, kTolerance);
    EXPECT_EQ(s.Utility_MotorPowerRebateInterval(), 0);
    EXPECT_NEAR(s.Mtr_Eff(), 95.0f, 1e-4f);
    EXPECT_EQ(s.Flow_Percent(1), 100);
    EXPECT_EQ(s.Flow_Percent(10), 10);
    EXPECT_EQ(s.Flow_Time(1), 1);
    EXPECT_EQ(s.Flow_Time(5), 24);
    EXPECT_EQ(s.Flow_Time(10), 0);
    EXPECT_FALSE(s.Peak_Select(1));
    EXPECT_TRUE(s.Peak_Select(10));
}

TEST_F(ReaderTest, CurrentKindKeepsKeysAndOrder) {
    ASSERT_TRUE(Read(WriteLines(Item({"UMR=5", "URI=0", "MEF=0.95",
                                      "FTC=10,20,30,40,50,60,70,"
                                      "80,90,100;"})),
                     TReadMode::Load));
    EXPECT_NEAR(state.CustomerInfo.Utility_MotorPowerRebate, 5.0f, kTolerance);
    EXPECT_EQ(state.CustomerInfo.Utility_Rebate, 0.0f);
    EXPECT_EQ(state.CustomerInfo.Utility_IncentiveRebateInterval, 0);
    EXPECT_EQ(System(1).Utility_MotorPowerRebateInterval(), 1);
    EXPECT_NEAR(System(1).Mtr_Eff(), 0.95f, kTolerance);
    EXPECT_EQ(System(1).Flow_Percent(1), 10);
}

// The older efficiency fraction is checked against 100 before it is scaled.
TEST_F(ReaderTest, OlderKindChecksEfficiencyAsRead) {
    const std::vector<std::string> head = {"[FILE INFO]", "FILE TYPE : KVX ENERGY FILE",
                                           "[SYSTEM ITEM START]"};
    EXPECT_TRUE(Read(WriteLines(Join(head, {"MEF=99", "[SYSTEM ITEM END]"})), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Join(head, {"MEF=101", "[SYSTEM ITEM END]"})), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, LineError("Motor Efficiency", 4));
}

std::vector<std::string> OlderSingleSystem() {
    std::vector<std::string> lines = {
        "[FILE INFO]",
        "FILE TYPE : KVX ENERGY FILE",
        "DATE : 1/2/1999",
        "[INFO]",
        "Bob Jones",
        "",
        "Old Co",
        "2 Mill Rd",
        "12345",
        "Canada",
        "555-1234",
        "555-9999",
        "bob@example.com",
        "Mill pumps",
        "Curve A",
        "Curve B",
        "not counted",
        "[APPLICATION]",
        "pump",
        "[POWER]",
        "HP",
        "[CURRENCY MODE]",
        "2",
        "[DATA ENERGY SAVER]",
        "P001=A1-01=20;",
        "P002=A1-02=5;",
        "P003=A1-03=50;",
        "P004=A1-04=12;",
        "P005=A1-05=75;",
        "P006=A1-06=93.5;",
        "P007=A1-07=96;",
        "P008=A1-08=10;",
        "P009=A1-09=4500;",
    };
    const int times[] = {5, 10, 15, 20, 20, 10, 10, 5, 5, 0};
    for (int p = 0; p < 10; ++p)
        lines.push_back("P0" + std::to_string(10 + p) + "=A1-00=" + std::to_string(times[p]) + ";");
    for (int p = 0; p < 10; ++p)
        lines.push_back("P0" + std::to_string(21 + p) + "=A1-00=0." + std::to_string(9 - p) + ";");
    for (const char* line : {"P071=A1-00=1;", "P072=A1-00=0;", "P073=A1-00=0;", "P074=A1-00=1.1;",
                             "P075=A1-00=9;", "P076=A1-00=0.8;", "P078=A1-00=0.6;"})
        lines.push_back(line);
    return lines;
}

TEST_F(ReaderTest, OlderSingleSystemLayoutBecomesAOneSystemProject) {
    state.MetricUnits = true;
    registry.ShowPrmValue(40, 0.419f);
    registry.ShowPrmValue(52, 0.5f);
    const std::string file = WriteLines(OlderSingleSystem());
    ASSERT_TRUE(Read(file, TReadMode::Check));
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 0);
    ASSERT_TRUE(Read(file, TReadMode::Load));
    EXPECT_TRUE(messages.Messages.empty());

    const CustomerInfo_Rec& info = state.CustomerInfo;
    EXPECT_EQ(info.Contact, "Bob Jones");
    EXPECT_EQ(info.Title, "");
    EXPECT_EQ(info.Company, "Old Co");
    EXPECT_EQ(info.Address, "2 Mill Rd");
    EXPECT_EQ(info.Zip, "12345");
    EXPECT_EQ(info.Country, "Canada");
    EXPECT_EQ(info.Tel_Num, "555-1234");
    EXPECT_EQ(info.Fax_Num, "555-9999");
    EXPECT_EQ(info.E_Mail, "bob@example.com");
    EXPECT_EQ(info.Project, "Mill pumps");
    EXPECT_EQ(info.Project_Type, 0);
    EXPECT_NEAR(info.Utility_Rate, 0.12f, kTolerance);
    EXPECT_NEAR(info.Utility_MotorPowerRebate, 10.0f, kTolerance);
    EXPECT_EQ(info.Utility_MotorPowerRebateInterval, 0);

    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 1);
    EXPECT_FALSE(state.MetricUnits);
    EXPECT_EQ(state.CurrencyMode, 2);
    TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(s.Application_Type(), ApplicationPump);
    EXPECT_EQ(s.Hours_PerDay(), 20);
    EXPECT_EQ(s.Days_PerWeek(), 5);
    EXPECT_EQ(s.Weeks_PerYear(), 50);
    EXPECT_NEAR(s.Utility_Rate(), 0.12f, kTolerance);
    EXPECT_NEAR(s.Mtr_Hp(), 75.0f, kTolerance);
    EXPECT_NEAR(s.Mtr_Eff(), 93.5f, kTolerance); // a percentage already
    EXPECT_NEAR(s.Drive_Sell_Price(), 4500.0f, kTolerance);
    EXPECT_EQ(s.Flow_Time(1), 5);
    EXPECT_EQ(s.Flow_Time(9), 5);
    EXPECT_EQ(s.Flow_Time(10), 0);

    ASSERT_TRUE(setup.Shown.has_value());
    EXPECT_EQ(setup.Shown->Custom1Title, "Curve A");
    EXPECT_EQ(setup.Shown->Custom2Title, "Curve B");
    EXPECT_EQ(setup.Shown->Custom1Selected, std::optional<bool>(true));
    EXPECT_EQ(setup.Shown->Custom2Selected, std::optional<bool>(false));
    EXPECT_FALSE(setup.Shown->MetricUnits);
    EXPECT_EQ(setup.FieldsAtSave[11], "96.0");
    EXPECT_EQ(setup.FieldsAtSave[42], "0.9000");
    EXPECT_EQ(setup.FieldsAtSave[51], "0.0000");
    EXPECT_EQ(setup.FieldsAtSave[52], "0.5000"); // no inlet vane curve in the file
    EXPECT_EQ(setup.FieldsAtSave[38], "1.100");
    EXPECT_EQ(setup.FieldsAtSave[39], "0.800");
    EXPECT_EQ(setup.FieldsAtSave[40], "0.419");
    EXPECT_EQ(setup.FieldsAtSave[41], "0.600");
}

} // namespace
