/*
 * Tests the project-file reader in its Check and Load modes against a headless project whose
 * recorded messages take the place of windows. ReaderTest writes each case's bytes into a private
 * temporary folder and calls either ReadProjectFile, which shows its refusals and warnings, or
 * ReadProjectFileQuietly, which only returns a TReadResult. VerdictTest runs every hostile or
 * borderline file of its table through both modes and demands the same verdict, message, icon and
 * lines read as 0. The remaining tests cover line ends and long lines, decoding of the project
 * name, what Load takes into the project, its systems and settings, that Check leaves all of these
 * untouched, and the older file kinds.
 */
#include "storage/headless_project.h"
#include "tests/support/system_item_lines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include "tests/storage/child_process.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Allowed gap when comparing floats read from text, since a decimal such as 0.12 has no exact
// float.
constexpr float kTolerance = 1e-5f;

// ---- fakes and fixture --------------------------------------------------------------------------

// The program setup as the reader sees it: records the settings it was told
// to put in force.
class FakeSetup final : public TProjectSettingsReceiver {
public:
    // Counts every call and keeps only the last settings, so a test can check that Load handed
    // settings over exactly once and what they were, and that Check left Calls at 0.
    void ApplyProjectSettings(const TProjectSettings& Settings) override {
        ++Calls;
        Applied = Settings;
    }

    int Calls = 0;
    std::optional<TProjectSettings> Applied;
};

// Text and icon of one shown message, copied out of the recorded messages without their buttons.
struct Message {
    std::string Text;
    MessageIcon Icon;
};

class ReaderTest : public ::testing::Test {
protected:
    // Two random numbers in the folder name make a clash with another run unlikely;
    // create_directories returns false when the folder already existed and throws when it cannot
    // be made, so the assert stops a test that would share a folder.
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("pennarow_reader_" + std::to_string(random()) + "_" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directories(folder));
    }
    // Deletes the folder with everything the test wrote; the error_code form reports failures
    // through the code instead of throwing, so a leftover link loop or an unreadable file cannot
    // turn teardown into an exception.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Writes the bytes as they are and answers the file's name as the program passes it.
    std::string WriteBytes(std::string_view Bytes) {
        // Each call gets a new name, file1, file2 and so on, so files written earlier in the same
        // test stay as they were.
        const fs::path path = folder / ("file" + std::to_string(++fileCount) + ".PRWProj");
        std::ofstream out(path, std::ios::binary);
        out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        out.close();
        // Checked after close, so an error while flushing the bytes is caught as well.
        EXPECT_TRUE(out.good());
        // u8string gives the path as UTF-8 on every platform; its bytes are copied into the narrow
        // string the reader takes.
        const std::u8string name = path.u8string();
        return {name.begin(), name.end()};
    }
    // Every line, the last included, is followed by End; tests pass a lone LF or CR to try the
    // other line ends.
    std::string WriteLines(const std::vector<std::string>& Lines, std::string_view End = "\r\n") {
        std::string bytes;
        for (const std::string& line : Lines)
            bytes.append(line).append(End);
        return WriteBytes(bytes);
    }

    // Uses the reader that shows its messages, so refusals and warnings land in messages, and
    // returns whether the file was accepted.
    bool Read(const std::string& FileName, TReadMode Mode) {
        return ReadProjectFile(context, FileName, Mode);
    }

    std::vector<Message> Messages() const {
        std::vector<Message> out;
        for (const auto& m : messages.Messages)
            out.push_back({m.Text, m.Icon});
        return out;
    }

    // Systems are numbered from 1; the returned pointer is dereferenced without a check, so tests
    // ask only for systems they expect to exist.
    TZelEnergySystemAnalysis& System(int Index) {
        return *engine.ProjectAnalysis.SystemAnalysis(Index);
    }

    // The parameters' values as the program shows them.
    std::map<int, std::string> Parameters() const {
        // Texts of parameters 1 to ParameterCount, compared before and after a read to show the
        // reader left the registry alone.
        std::map<int, std::string> texts;
        for (int n = 1; n <= ParameterCount; ++n)
            texts[n] = registry.PrmValueText(n);
        return texts;
    }

    // Anything the project passes to this callback marks the test failed but, unlike the fixture's
    // FAIL, lets it run on.
    THeadlessProject project{[](const std::string& m) { ADD_FAILURE() << m; }};
    EngineState& engine = project.Engine;
    TParameterRegistry& registry = project.Registry;
    TApplicationState& state = project.State;
    TProjectValues& values = project.Values;
    RecordedMessages& messages = project.Messages;
    FakeSetup setup;
    // Declared after setup, so the context is built with the address of an already constructed
    // receiver; tests may later set context.Setup to null.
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

// First is taken by value and returned with Rest appended, so calls can be chained on temporaries.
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

// A hostile file as the case makes it in its folder; the reader gets the path returned.
using FileMaker = std::function<std::string(const fs::path& Folder)>;

// Converted the same way as WriteBytes does, so the path a maker returns matches the text that
// replaces {} in the expected message.
std::string PathText(const fs::path& Path) {
    const std::u8string name = Path.u8string();
    return {name.begin(), name.end()};
}

// Content is captured by value so the maker can run long after the table was built; every case
// writes case.PRWProj, which works because each test has its own folder.
FileMaker Bytes(std::string Content) {
    return [Content](const fs::path& Folder) {
        const fs::path path = Folder / "case.PRWProj";
        std::ofstream(path, std::ios::binary) << Content;
        return PathText(path);
    };
}

// Every line, the last included, ends with CR LF.
FileMaker Lines(const std::vector<std::string>& Lines) {
    std::string bytes;
    for (const std::string& line : Lines)
        bytes.append(line).append("\r\n");
    return Bytes(bytes);
}

// The same file as UTF-16 with a byte order mark, as some editors save it.
FileMaker Utf16(const std::vector<std::string>& Lines) {
    // Starts with the little-endian byte order mark and follows each byte with a zero, the
    // UTF-16LE form of that character for ASCII lines.
    std::string bytes = "\xFF\xFE";
    for (const std::string& line : Lines)
        for (const char c : line + "\r\n")
            bytes.append({c, '\0'});
    return Bytes(bytes);
}

std::string RandomBytes(std::size_t Count) {
    // A fixed seed gives the same 4096 bytes on every run, so the RandomBytes case can be
    // repeated.
    std::mt19937 random(11);
    std::string bytes;
    for (std::size_t i = 0; i < Count; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

// A directory whose name looks like a project file, so the reader must tell a folder from a file
// by what it is, not by its name.
const FileMaker kFolder = [](const fs::path& Folder) {
    fs::create_directory(Folder / "folder.PRWProj");
    return PathText(Folder / "folder.PRWProj");
};
// Returns a path in the folder without creating anything there.
const FileMaker kMissing = [](const fs::path& Folder) {
    return PathText(Folder / "missing.PRWProj");
};
#ifndef _WIN32 // pipes, devices, permissions and links of POSIX systems
// Opening a named pipe for reading blocks until a writer appears, so this case finishes only if
// the reader refuses it by its type before opening it.
const FileMaker kFifo = [](const fs::path& Folder) {
    const fs::path path = Folder / "pipe.PRWProj";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return PathText(path);
};
// Each link points at the other, so resolving a.PRWProj can never reach a file and fails with a
// loop of symbolic links.
const FileMaker kLinkLoop = [](const fs::path& Folder) {
    fs::create_symlink(Folder / "b.PRWProj", Folder / "a.PRWProj");
    fs::create_symlink(Folder / "a.PRWProj", Folder / "b.PRWProj");
    return PathText(Folder / "a.PRWProj");
};
// /dev/zero yields zeros without end; the reader has to refuse it as no regular file instead of
// reading it.
const FileMaker kDevZero = [](const fs::path&) { return std::string("/dev/zero"); };
// Writes a small file, then removes every permission on it; the superuser could still open it,
// which is why its case sets NeedsUnprivilegedUser.
const FileMaker kUnreadable = [](const fs::path& Folder) {
    const std::string path = Lines({"[PROJECT]", "Plant"})(Folder);
    fs::permissions(path, fs::perms::none);
    return path;
};
#endif

// One row of the verdict table: how to make the file and what both Check and Load must answer
// about it; Icon is compared only when Message is not empty, and ReadAsZero must list the lines in
// the order the reader reports them.
struct VerdictCase {
    const char* Name;
    FileMaker Make;
    std::string Message; // empty: accepted; "{}" stands for the file's path
    MessageIcon Icon = MessageIcon::Error;
    std::vector<std::int64_t> ReadAsZero = {}; // lines whose value was read as 0
    bool NeedsUnprivilegedUser = false;        // the superuser may read anything
};

// Count copies of Line, used to fill an item with many keys or to pile up stray item ends.
std::vector<std::string> Repeated(const std::string& Line, int Count) {
    return std::vector<std::string>(static_cast<std::size_t>(Count), Line);
}

std::vector<std::string> Items(int Count) {
    std::vector<std::string> lines = Head();
    for (int i = 0; i < Count; ++i)
        lines = Join(lines, {"[SYSTEM ITEM START]", "[SYSTEM ITEM END]", ""});
    return lines;
}

std::vector<std::string> Saver(const std::string& Line) {
    return Join(Head(), {"[DATA ENERGY SAVER]", Line});
}

// Expected texts shared by the table and the tests; they must match the reader's words exactly.
const std::string kFileError = "File Error.";
const std::string kTooManySystems =
    "Too many systems: the file holds more than the 250 a project may have.";
const std::string kUnitsIncomplete =
    "Unit settings incomplete: the file holds only some of [CURRENCY MODE], [POWER] and "
    "[DIMENSION MODE].";
constexpr MessageIcon kWarning = MessageIcon::Warning;

const VerdictCase kVerdicts[] = {
    // Not project files at all: nothing of the program's sections.
    {"EmptyFile", Bytes(""), kFileError, kWarning},
    {"RandomBytes", Bytes(RandomBytes(4096)), kFileError, kWarning},
    {"NulBytes", Bytes(std::string(1000, '\0')), kFileError, kWarning},
    {"Utf16", Utf16(Item({"MHP=20.0"})), kFileError, kWarning},
    {"PlainText", Lines({"Dear Ann,", "the plant [see attachment] runs 24/7."}), kFileError,
     kWarning},
    // What is named as the file is no file to read.
    {"Missing", kMissing, "File does not exist."},
    {"Folder", kFolder, "File Error: {} is a folder, not a project file.", kWarning},
#ifndef _WIN32
    {"Fifo", kFifo, "File Error: {} is not a regular file.", kWarning},
    {"Device", kDevZero, "File Error: {} is not a regular file.", kWarning},
    {"LinkLoop", kLinkLoop, "File Error: {} cannot be opened: a loop of symbolic links.", kWarning},
    {"Unreadable",
     kUnreadable,
     "File Error: {} cannot be opened: permission denied.",
     kWarning,
     {},
     true},
#endif
    {"LineLongerThan64KiB", Lines({"[PROJECT]", std::string(16 * 1024 * 1024, 'y')}),
     "File Error: line 2 of {} is longer than 65536 characters.", kWarning},
    // A file cut short, or damaged, inside a header.
    {"CutInAHeader", Bytes("[PROJECT]\r\nPlant\r\n[SYSTEM ITE"),
     "File Error: line 3 of {} holds an incomplete section header.", kWarning},
    {"HeaderWithoutItsEnd", Lines(Join(Items(2), {"[SYSTEM ITEM START", "[SYSTEM ITEM END]"})),
     "File Error: line 18 of {} holds an incomplete section header.", kWarning},
    {"JustABracket", Lines({"[PROJECT]", "["}),
     "File Error: line 2 of {} holds an incomplete section header.", kWarning},

    // Values.
    {"MotorPowerAboveLimit", Lines(Item({"MHP=6000"})), LineError("Motor: Power", 13)},
    {"MotorPowerBelowItsRange", Lines(Item({"MHP=0.1"})), LineError("Motor: Power", 13)},
    // A range end is a float (0.2 hp is 0.2000000030): the value as written is inside.
    {"MotorPowerAtItsMinimum", Lines(Item({"MHP=0.2"})), ""},
    {"MotorPowerAtItsMaximum", Lines(Item({"MHP=5000.0"})), ""},
    {"RateAtItsMaximum", Lines(Item({"URT=10.000"})), ""},
    {"CarbonFactorAtItsMaximum", Lines(Join(Head(), {"[CFP02]", "3.0"})), ""},
    {"MotorPowerTextIsZeroAndTooSmall",
     Lines(Item({"MHP=abc"})),
     LineError("Motor: Power", 13),
     MessageIcon::Error,
     {13}},
    {"LowerCaseKey", Lines(Item({"  mhp=6000"})), LineError("Motor: Power", 13)},
    {"EmptyNumberIgnored", Lines(Item({"MHP=", "HPD="})), ""},
    {"MotorEfficiencyZero", Lines(Item({"MEF=0.0"})), LineError("Motor Efficiency", 13)},
    {"PriceNegative", Lines(Item({"SPR=-3000"})), LineError("Drive: Price", 13)},
    {"RateNegative", Lines(Item({"URT=-0.1"})), LineError("Utility Rate", 13)},
    {"InstallationCostNegative", Lines(Item({"INC=-1"})), LineError("Drive Installation Cost", 13)},
    // Not taken over, still checked at both ends.
    {"DriveMotorEfficiencyAsPercent", Lines(Item({"DME=95.0"})),
     LineError("Drive: Motor Efficiency", 13)},
    {"TimesRewoundNegative", Lines(Item({"MNR=-3"})), LineError("Number of Times Rewound", 13)},
    {"LostPerRewindNegative", Lines(Item({"MEL=-2"})),
     LineError("Motor Efficiency Lost Per Rewind", 13)},
    {"NotTakenOverStillChecked", Lines(Item({"MRM=3601"})), LineError("Motor: RPM", 13)},
    // Only the file's own number form counts: no exponent, and a tab is no blank.
    // Such a value reads as 0 and the user is told.
    {"PriceWithExponentReadsAsZero", Lines(Item({"MPR=1e4"})), "", MessageIcon::Error, {13}},
    {"PriceWithTabReadsAsZero", Lines(Item({"MPR=6000\t"})), "", MessageIcon::Error, {13}},
    {"NotANumberReadsAsZero",
     Lines(Item({"URT=abc", "ART=NaN", "DCH=inf", "DMR=1.2.3", "URB=4,0",
                 "HPY=99999999999999999999", "MRM=12.5"})),
     "",
     MessageIcon::Error,
     {13, 14, 15, 16, 17, 18, 19}},
    {"ListItemsReadAsZero",
     Lines(Item({"PRS=0,x,0,0,0,0,0,0,0,0;", "FTC=100,90,80,70,60,50,40,30,20,1.5;"})),
     "",
     MessageIcon::Error,
     {13, 14}},
    {"CarbonFactorWithExponentReadsAsZero",
     Lines(Join(Head(), {"[CFP01]", "4e0"})),
     "",
     MessageIcon::Error,
     {13}},
    {"DaysPerWeekWithTabReadsAsZero",
     Lines(Item({"DPW=5\t"})),
     LineError("Days per Week", 13),
     MessageIcon::Error,
     {13}},
    {"UnknownKeyAndBracketIgnored", Lines(Item({"XYZ=1", "[NOT A SECTION]", "MHP 6000"})), ""},
    {"FlowTimeSumAbove100", Lines(Item({"DTC=50,50,10,0,0,0,0,0,0,0;"})),
     LineError("Flow Time", 13)},
    {"FlowTimeNegative", Lines(Item({"DTC=-1,2,9,17,24,17,13,11,6,2;"})),
     LineError("Flow Time", 13)},
    {"FlowPercentNineItems", Lines(Item({"FTC=100,90,80,70,60,50,40,30,20;"})),
     LineError("Flow Percent", 13)},
    {"FlowPercentNegative", Lines(Item({"FTC=100,90,80,70,60,50,40,30,20,-10;"})),
     LineError("Flow Percent", 13)},
    {"FlowPercentAbove100", Lines(Item({"FTC=101,90,80,70,60,50,40,30,20,10;"})),
     LineError("Flow Percent", 13)},
    {"EmptyListIsOneItem", Lines(Item({"PRS="})), LineError("Is Peak", 13)},
    {"PeakFlagTwo", Lines(Item({"PRS=0,0,2,0,0,0,0,0,0,0;"})), LineError("Is Peak", 13)},
    {"LabelsNeedTenItems", Lines(Item({"FPL=,,,;"})), LineError("Flow Percent Label", 13)},
    {"ApplicationCoolingTower", Lines(Item({"ATP=2"})), LineError("Application Type", 13)},
    {"FlowType5", Lines(Item({"FLW=5"})), LineError("Flow Type", 13)},
    {"DaysPerWeekZero", Lines(Item({"DPW=0"})), LineError("Days per Week", 13)},
    {"IncentiveIntervalTwo", Lines(Item({"URI=2"})), LineError("Incentive Rebate Interval", 13)},
    {"StaticHeadAndMinimumSpeedAtTheirLimits", Lines(Item({"SSH=90.0", "MSP=90", "SSH=0"})), ""},
    {"StaticHeadShareAbove90", Lines(Item({"SSH=90.1"})), LineError("Static Head Share", 13)},
    {"StaticHeadShareNegative", Lines(Item({"SSH=-0.5"})), LineError("Static Head Share", 13)},
    {"MinimumSpeedAbove90", Lines(Item({"MSP=91"})), LineError("Minimum Speed", 13)},
    {"MinimumSpeedWithDecimalsReadsAsZero",
     Lines(Item({"MSP=12.5"})),
     "",
     MessageIcon::Error,
     {13}},
    // The project's settings sections.
    {"Custom1CurveBlankAfterComma",
     Lines(Join(Head(), {"[CUSTOM1 EFFICIENCY]", "1, 1,1,1,1,1,1,1,1,1"})),
     LineError("Custom 1 Efficiency", 13)},
    {"CurveNinthItemEmpty", Lines(Join(Head(), {"[INLET VANE EFFICIENCY]", "1,1,1,1,1,1,1,1,,1"})),
     LineError("Inlet Vane Efficiency", 13)},
    {"CurveTenthItemEmpty", Lines(Join(Head(), {"[INLET VANE EFFICIENCY]", "1,1,1,1,1,1,1,1,1,"})),
     ""},
    {"CurvePointNegative",
     Lines(Join(Head(), {"[OUTLET DAMPER EFFICIENCY]", "1,0.9,0.8,0.7,0.6,-0.5,0.4,0.3,0.2,0.1"})),
     LineError("Outlet Damper Efficiency", 13)},
    {"CurvePointHuge",
     Lines(Join(Head(), {"[CUSTOM2 EFFICIENCY]", "100000000000000000000,1,1,1,1,1,1,1,1,1"})),
     LineError("Custom 2 Efficiency", 13)},
    {"CurvePointNotANumber",
     Lines(Join(Head(), {"[CUSTOM2 EFFICIENCY]", "1.2.3,1,1,1,1,1,1,1,1,1"})),
     "",
     MessageIcon::Error,
     {13}},
    {"CarbonFactorAbove3", Lines(Join(Head(), {"[CFP02]", "3.5"})), LineError("CFP Ratio", 13)},
    {"CarbonFactorNegative", Lines(Join(Head(), {"[CFPC1]", "-1"})), LineError("CFP Ratio", 13)},
    {"DriveEfficiencyNegative", Lines(Join(Head(), {"[DRIVE EFFICIENCY]", "-40"})),
     LineError("Drive Efficiency", 13)},
    {"DriveEfficiencyZero", Lines(Join(Head(), {"[DRIVE EFFICIENCY]", "0"})),
     LineError("Drive Efficiency", 13)},
    {"DriveEfficiencyAbove100", Lines(Join(Head(), {"[DRIVE EFFICIENCY]", "250"})),
     LineError("Drive Efficiency", 13)},
    {"ProjectTypeNegative", Lines(Join(Head(), {"[PROJECT-TYPE]", "-1"})),
     LineError("Project Type", 13)},
    {"ProjectTypeTwo", Lines(Join(Head(), {"[PROJECT-TYPE]", "2"})), LineError("Project Type", 13)},
    {"CurrencyMode7Ignored", Lines(Join(Head(), {"[CURRENCY MODE]", "7"})), ""},
    {"CurrencyModeOnly", Lines({"[CURRENCY MODE]", "1"}), kUnitsIncomplete},
    {"DimensionModeOnly", Lines({"[DIMENSION MODE]", "1"}), kUnitsIncomplete},
    {"ErrorOnLastLine", Lines(Join(Head(), {"[CFP01]", "4"})), LineError("CFP Ratio", 13)},
    {"ItemNotClosed", Lines(Join(Head(), {"[SYSTEM ITEM START]", "MHP=5"})),
     "Error: Item not closed.", MessageIcon::Question},
    // Item ends out of place would change the number of systems.
    {"StrayItemEnds", Lines(Join(Items(2), {"[SYSTEM ITEM END]", "[SYSTEM ITEM END]"})),
     "File Error: line 18 of {} ends a system item that was never started: the file is damaged.",
     kWarning},
    {"LoneItemEnds", Lines(Join(Head(), Repeated("[SYSTEM ITEM END]", 249))),
     "File Error: line 12 of {} ends a system item that was never started: the file is damaged.",
     kWarning},
    {"ItemWithoutItsEnd",
     Lines(Join(Head(), {"[SYSTEM ITEM START]", "MHP=5", "[SYSTEM ITEM START]", "MHP=7",
                         "[SYSTEM ITEM END]"})),
     "File Error: line 14 of {} starts a system item before the one started on line 12 ended: "
     "the file is damaged.",
     kWarning},
    {"FortyFieldsPerItem", Lines(Item(Repeated("MHP=5", 40))), ""},
    {"FortyOneFieldsPerItem", Lines(Item(Repeated("MHP=5", 41))),
     LineError("Item Information", kHeadLines + 1 + 41 + 1)},
    {"TextFieldsCountToo", Lines(Item(Repeated("CAT=x", 41))),
     LineError("Item Information", kHeadLines + 1 + 41 + 1)},
    // The life-cycle inputs: checked against their ranges, both ends allowed,
    // and not counted among the forty fields of an item.
    {"LifeCycleAtTheirBounds",
     Lines(Item({"LCY=1", "LCD=0", "LCE=-10", "LCY=40", "LCD=30.00", "LCE=20"})), ""},
    {"LifeYearsZero", Lines(Item({"LCY=0"})), LineError("Life Cycle: Years", 13)},
    {"LifeYearsAbove40", Lines(Item({"LCY=41"})), LineError("Life Cycle: Years", 13)},
    {"LifeYearsNotANumber",
     Lines(Item({"LCY=abc"})),
     LineError("Life Cycle: Years", 13),
     MessageIcon::Error,
     {13}},
    {"DiscountRateNegative", Lines(Item({"LCD=-0.01"})),
     LineError("Life Cycle: Discount Rate", 13)},
    {"DiscountRateAbove30", Lines(Item({"LCD=30.01"})), LineError("Life Cycle: Discount Rate", 13)},
    {"EscalationBelowMinus10", Lines(Item({"LCE=-10.5"})), LineError("Life Cycle: Escalation", 13)},
    {"EscalationAbove20", Lines(Item({"LCE=21"})), LineError("Life Cycle: Escalation", 13)},
    {"FortyFieldsAndTheLifeCycle",
     Lines(Item(Join(Repeated("MHP=5", 40), {"LCY=20", "LCD=4", "LCE=1"}))), ""},
    // Nor do the keys added since: static head, minimum speed, the logged data note.
    {"FortyFieldsAndTheAddedKeys",
     Lines(Item(Join(Repeated("MHP=5", 40), {"SSH=30.0", "MSP=20", "DLG=log.csv"}))), ""},
    {"TwoHundredFiftyItems", Lines(Items(250)), ""},
    {"TwoHundredFiftyOneItems", Lines(Items(251)), kTooManySystems},
    // The older file kind.
    {"ApplicationWord", Lines(Join(Head(), {"[APPLICATION]", "TOWER"})),
     LineError("Application Type", 13)},
    {"ApplicationCoolingTowerWord", Lines(Join(Head(), {"[APPLICATION]", "Cooling Tower"})),
     LineError("Application Type", 13)},
    {"SaverLineWithoutValue", Lines(Saver("P001=A1-01=")), LineError("Data Energy Saver", 13)},
    {"SaverOneDigitValue", Lines(Saver("P002=A1-02=7")), ""},
    {"SaverUnlistedNumber", Lines(Saver("P079=A1-00=24")), LineError("Data Energy Saver", 13)},
    {"SaverLetterInValue", Lines(Saver("P005=A1-05=2x;")), LineError("Data Energy Saver", 13)},
    {"SaverEmptyValue", Lines(Saver("P005=A1-05=;;")), LineError("Data Energy Saver", 13)},
    {"SaverRangeOfItsKey", Lines(Join(Head(), {"[DATA ENERGY SAVER]", "", "P002=A1-02=8;"})),
     LineError("Days per Week", 14)},
    {"SaverNegativeHours", Lines(Saver("P001=A1-01=-1;")), LineError("Data Energy Saver", 13)},
    {"SaverFlowTimeSumAbove100",
     Lines(Join(Head(), {"[DATA ENERGY SAVER]", "P010=A1-10=10", "P011=A1-11=35", "P012=A1-12=25",
                         "P013=A1-13=20", "P014=A1-14=15", "P015=A1-15=10", "P016=A1-16=5",
                         "P017=A1-17=0", "P018=A1-18=0", "P019=A1-19=0"})),
     LineError("Flow Time", 22)},
    {"SaverDriveEfficiencyNegative", Lines(Saver("P007=A1-07=-5;")),
     LineError("Drive Efficiency", 13)},
    {"SaverCarbonFactorNegative", Lines(Saver("P076=A1-76=-0.7;")), LineError("CFP Ratio", 13)},
    {"SaverCurvePointAboveOne", Lines(Saver("P025=A1-25=7;")),
     LineError("Outlet Damper Efficiency", 13)},
    {"SaverNumberWithTwoPoints", Lines(Saver("P008=A1-08=1.2.3;")), "", MessageIcon::Error, {13}},
};

// Lets gtest name a failing parameter by its Name instead of printing its FileMaker.
void PrintTo(const VerdictCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Replaces only the first {} with Path; a text without it, and an empty text meaning accepted,
// come back unchanged.
std::string WithPath(std::string Text, const std::string& Path) {
    if (const auto at = Text.find("{}"); at != std::string::npos)
        Text.replace(at, 2, Path);
    return Text;
}

#ifndef _WIN32
// The reader's verdict on File, given by a child process that runs as an
// ordinary user: the superuser may read a file without any permission.
std::string MessageAsOrdinaryUser(TProjectFileContext& Context, const std::string& File) {
    // Changes identity only inside a child, so the test process keeps its own; the group is
    // changed before the user because a process that has given up the superuser may no longer
    // change its group. The result is the Text the child gives back: the reader's message, or a
    // note that the switch failed.
    return RunInChild([&] {
               constexpr uid_t nobody = 65534;
               if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                   return std::string("could not become an ordinary user");
               return ReadProjectFileQuietly(Context, File, TReadMode::Check).Error.Message;
           })
        .Text;
}
#endif

// ReaderTest with a VerdictCase parameter, so each row gets its own fixture and temporary folder.
class VerdictTest : public ReaderTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, CheckAndLoadAgree) {
    const VerdictCase& c = GetParam();
    // The path the maker returns is both what the reader is given and what replaces {} in the
    // expected message.
    const std::string file = c.Make(folder);
    const std::string expected = WithPath(c.Message, file);
#ifndef _WIN32
    // Run as superuser the unreadable file would be opened and accepted, so its verdict is taken
    // in Check mode from a child running as an ordinary user and the mode loop is skipped.
    if (c.NeedsUnprivilegedUser && ::geteuid() == 0) {
        EXPECT_EQ(MessageAsOrdinaryUser(context, file), expected);
        return;
    }
#endif
    // The same expectations hold in Check and in Load, so a file one mode accepts cannot be
    // refused by the other.
    for (const TReadMode mode : {TReadMode::Check, TReadMode::Load}) {
        SCOPED_TRACE(mode == TReadMode::Check ? "Check" : "Load");
        const TReadResult result = ReadProjectFileQuietly(context, file, mode);
        // Comparing the message as well as the verdict pins the exact wording and, through
        // WithPath, the path it names.
        EXPECT_EQ(result.Accepted(), expected.empty());
        EXPECT_EQ(result.Error.Message, expected);
        if (!expected.empty()) {
            // The icon matters only for a refusal; an accepted file may still list values read as
            // 0, but its icon is not checked here.
            EXPECT_EQ(result.Error.Icon, c.Icon);
        }
        // A line error carries its field and line for the caller, as its message names them.
        if (result.Error.Kind == TReadErrorKind::LineError) {
            EXPECT_EQ(result.Error.Message,
                      LineError(result.Error.Label, static_cast<int>(result.Error.Line)));
        }
        // Only the line numbers of the values read as 0 are compared here, in the reader's order;
        // the count is kept apart from the list and must match the row too.
        std::vector<std::int64_t> zeroLines;
        for (const TZeroedValue& value : result.ReadAsZero)
            zeroLines.push_back(value.Line);
        EXPECT_EQ(zeroLines, c.ReadAsZero);
        EXPECT_EQ(result.ReadAsZeroCount, static_cast<std::int64_t>(c.ReadAsZero.size()));
    }
    EXPECT_TRUE(messages.Messages.empty()); // the quiet reader shows nothing
}

// The last argument names each instance after its row, so a failure reads as
// Files/VerdictTest.CheckAndLoadAgree/Missing.
INSTANTIATE_TEST_SUITE_P(Files, VerdictTest, ::testing::ValuesIn(kVerdicts),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The reader that tells the user shows each refusal once, with its icon and an
// OK button, and lists the values read as 0 once: after the Load, not the Check.
TEST_F(ReaderTest, MessagesHaveTheirIconsAndAnOkButton) {
    // Four refusals with different icons: an empty file a warning, a value out of range an error,
    // an item never closed a question, and too many systems, tried in Load, the same text as in
    // Check.
    EXPECT_FALSE(Read(WriteBytes(""), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Item({"MHP=6000"})), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Join(Head(), {"[SYSTEM ITEM START]"})), TReadMode::Check));
    EXPECT_FALSE(Read(WriteLines(Items(251)), TReadMode::Load));
    // Each refusal is shown exactly once, so four reads give four messages.
    ASSERT_EQ(messages.Messages.size(), 4u);
    EXPECT_EQ(messages.Messages[0].Text, "File Error.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(messages.Messages[1].Icon, MessageIcon::Error);
    EXPECT_EQ(messages.Messages[2].Icon, MessageIcon::Question);
    EXPECT_EQ(messages.Messages[3].Text, kTooManySystems);
    // Every refusal offers only an OK button, whatever its icon.
    for (const auto& m : messages.Messages)
        EXPECT_EQ(m.Buttons, MessageButtons::Ok);

    // Cleared so the count below starts from zero.
    messages.Messages.clear();
    const std::string file =
        WriteLines(Item({"URT=abc", "MPR=1.2.3", "MHP=15", "MEF=93", "DPW=5", "HPD=16", "WPY=50"}));
    // Check accepts but shows nothing; only Load lists the values read as 0, one line each, in a
    // single warning.
    EXPECT_TRUE(Read(file, TReadMode::Check));
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_TRUE(Read(file, TReadMode::Load));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text,
              "Line 13: Utility Rate \"abc\" is not a number and was read as 0.\n"
              "Line 14: Motor Price \"1.2.3\" is not a number and was read as 0.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
}

// A long list of values read as 0 is cut for the window, and counted.
TEST_F(ReaderTest, ValuesReadAsZeroAreListedUpToALimit) {
    std::vector<std::string> lines = Head();
    for (int i = 0; i < 30; ++i)
        lines =
            Join(lines, {"[SYSTEM ITEM START]", "MPR=x" + std::to_string(i), "[SYSTEM ITEM END]"});
    TReadResult result = ReadProjectFileQuietly(context, WriteLines(lines), TReadMode::Check);
    ASSERT_TRUE(result.Accepted());
    EXPECT_EQ(result.ReadAsZeroCount, 30);
    // With a limit of 20 the text holds 20 value lines and one summary, hence 20 line breaks, and
    // the summary counts the 30 - 20 = 10 left out.
    const std::string text = ReadAsZeroMessage(result, 20);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_NE(text.find("Line 13: Motor Price \"x0\""), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "... and 10 more values were read as 0.");

    // A value of thousands of characters is shortened in the list.
    result = ReadProjectFileQuietly(context, WriteLines(Item({"MPR=" + std::string(5000, 'z')})),
                                    TReadMode::Check);
    // Of the 5000 characters only the first 40 are kept, followed by three dots.
    ASSERT_EQ(result.ReadAsZero.size(), 1u);
    EXPECT_EQ(result.ReadAsZero[0].Text, std::string(40, 'z') + "...");
}

// A system without its motor lines, or its days, hours or weeks, would
// compute to nothing and could not be saved again: it opens with the values
// of a new system, and every value it lacked is a warning naming the system.
TEST_F(ReaderTest, ASystemWithoutItsMotorLinesOpensWithTheValuesOfANewSystem) {
    // Six keys that make a complete system; the second item has only a name, an MEF without a
    // number and an unreadable URT.
    const std::vector<std::string> complete = {"APP=Fan", "MHP=15", "MEF=93",
                                               "DPW=5",   "HPD=16", "WPY=50"};
    std::vector<std::string> lines = Join(
        Item(complete), {"[SYSTEM ITEM START]", "APP=Pump", "MEF=", "URT=x", "[SYSTEM ITEM END]"});
    TReadResult result = ReadProjectFileQuietly(context, WriteLines(lines), TReadMode::Check);
    ASSERT_TRUE(result.Accepted());
    // MEF with no number counts as missing, like the four keys the item lacks altogether, so five
    // values are missing; URT=x is read as 0, not missing.
    EXPECT_EQ(result.MissingCount, 5);
    EXPECT_EQ(ReadWarningsMessage(result, 20),
              "Line 21: system 2 has no Motor: Power (MHP); it opens with 20 hp.\n"
              "Line 21: system 2 has no Motor Efficiency (MEF); it opens with 95 %.\n"
              "Line 21: system 2 has no Days per Week (DPW); it opens with 7.\n"
              "Line 21: system 2 has no Hours per Day (HPD); it opens with 24.\n"
              "Line 21: system 2 has no Weeks per Year (WPY); it opens with 52.\n"
              "Line 24: Utility Rate \"x\" is not a number and was read as 0.");
    // With a limit of 2 the remaining 6 - 2 = 4 warnings, missing values and the value read as 0
    // together, fold into one summary line.
    EXPECT_EQ(ReadWarningsMessage(result, 2),
              "Line 21: system 2 has no Motor: Power (MHP); it opens with 20 hp.\n"
              "Line 21: system 2 has no Motor Efficiency (MEF); it opens with 95 %.\n"
              "... and 4 more warnings.");

    // Load shows all the warnings in one warning message and fills each missing value with what a
    // new system has.
    ASSERT_TRUE(Read(WriteLines(lines), TReadMode::Load));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 15.0f);
    EXPECT_EQ(System(1).Days_PerWeek(), 5);
    TZelEnergySystemAnalysis& pump = System(2);
    EXPECT_FLOAT_EQ(pump.Mtr_Hp(), 20.0f);
    EXPECT_FLOAT_EQ(pump.Mtr_Eff(), 95.0f);
    EXPECT_EQ(pump.Days_PerWeek(), 7);
    EXPECT_EQ(pump.Hours_PerDay(), 24);
    EXPECT_EQ(pump.Weeks_PerYear(), 52);

    // In a kW project the power is a new system's 20 kW.
    lines[6] = "KW";
    result = ReadProjectFileQuietly(context, WriteLines(lines), TReadMode::Load);
    ASSERT_TRUE(result.Accepted());
    EXPECT_FLOAT_EQ(System(2).Mtr_Kw(), 20.0f);
    // Missing[0] is the first missing value, the power, and its Used text follows the project's
    // power unit.
    EXPECT_EQ(result.Missing[0].Used, "20 kW");

    // The older single-system layout names its numbered line.
    result = ReadProjectFileQuietly(
        context,
        WriteLines({"[CURRENCY MODE]", "1", "[POWER]", "HP", "[DATA ENERGY SAVER]", "P001=A1-01=24",
                    "P002=A1-02=7", "P003=A1-03=50", "P006=A1-06=93.6"}),
        TReadMode::Check);
    // In the older layout the file is one system, so the warning names no system or line but the
    // numbered key P005.
    ASSERT_TRUE(result.Accepted());
    EXPECT_EQ(ReadWarningsMessage(result, 20),
              "The system has no Motor: Power (P005); it opens with 20 hp.");
}

// The window refuses a file before closing the open project when the name is
// no readable file, without reading it.
TEST_F(ReaderTest, AccessErrorNeedsNoReading) {
    // Only the name is examined: a readable file gives no error even when a value in it is out of
    // range.
    EXPECT_FALSE(ProjectFileAccessError(WriteLines(Item({"MHP=6000"}))).has_value());
    // The test's own folder is a directory, so it is refused as NotAFile.
    const std::optional<TReadError> folderError = ProjectFileAccessError(PathText(folder));
    ASSERT_TRUE(folderError.has_value());
    EXPECT_EQ(folderError->Kind, TReadErrorKind::NotAFile);
    const std::optional<TReadError> missing =
        ProjectFileAccessError(PathText(folder / "missing.PRWProj"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->Message, "File does not exist.");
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

    // A lone CR ends a line too; the project name is the line before the final CR, and nothing
    // after it replaces it.
    values.Customer.ProjectName = "old";
    EXPECT_TRUE(Read(WriteBytes("[PROJECT]\rName\r"), TReadMode::Load));
    EXPECT_EQ(values.Customer.ProjectName, "Name");
}

// A 64 KiB line is still a line; one byte more is not a project file. A file
// without line ends ends just as fast, whatever its size.
TEST_F(ReaderTest, OverlongLinesAreAFileError) {
    // Exactly 65536 characters is the longest line accepted, and it becomes the project name
    // unchanged with no message.
    const std::string longest(64 * 1024, 'x');
    EXPECT_TRUE(Read(WriteLines({"[PROJECT]", longest}), TReadMode::Load));
    EXPECT_EQ(values.Customer.ProjectName, longest);
    EXPECT_TRUE(messages.Messages.empty());

    for (const std::size_t size : {std::size_t{64 * 1024 + 1}, std::size_t{16 * 1024 * 1024}}) {
        const std::string file = WriteLines({"[PROJECT]", std::string(size, 'y'), "[POWER]", "HP"});
        const TReadResult result = ReadProjectFileQuietly(context, file, TReadMode::Check);
        EXPECT_EQ(result.Error.Kind, TReadErrorKind::LineTooLong);
        EXPECT_EQ(result.Error.Message,
                  "File Error: line 2 of " + file + " is longer than 65536 characters.");
    }
}

// Junk is no project file, however much of it; inside an item of a project
// file it is skipped line by line.
TEST_F(ReaderTest, BinaryJunkAndMillionsOfLinesEndNormally) {
    // A mebibyte of seeded random bytes with every opening bracket turned into a blank, so no line
    // can start a section.
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 1 << 20; ++i) {
        char c = static_cast<char>(random() & 0xFF);
        junk += c == '[' ? ' ' : c; // no header can form
    }
    EXPECT_FALSE(Read(WriteBytes(junk), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "File Error.");
    messages.Messages.clear();

    std::string many;
    // Two million short lines after [PROJECT] must be read to the end and accepted.
    for (int i = 0; i < 2'000'000; ++i)
        many += "x\n";
    EXPECT_TRUE(Read(WriteBytes("[PROJECT]\n" + many), TReadMode::Check));

    // The same inside an item: unknown lines are skipped, and the item is never closed.
    EXPECT_FALSE(Read(WriteBytes("[SYSTEM ITEM START]\n" + junk), TReadMode::Check));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "Error: Item not closed.");
}

// ---- texts --------------------------------------------------------------------------------------

struct NameCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Project;
};

// Rows cover header matching (case, surrounding blanks, a blank inside the brackets), which line
// of the section wins, lines before any header, and decoding: a line that is valid UTF-8 is kept,
// any other is read as Windows-1252 and stored as UTF-8, and a byte order mark before the first
// header is skipped.
const NameCase kNames[] = {
    {"LowerCaseHeader", {"[project]", "Plant"}, "Plant"},
    {"HeaderWithBlanksAround", {"  [PROJECT] ", "Plant"}, "Plant"},
    {"BlankInsideBracketIsNoHeader", {"[PROJECT]", "[ PROJECT]"}, "[ PROJECT]"},
    {"SecondLineWins", {"[PROJECT]", "First", "Second"}, "Second"},
    {"BlanksKept", {"[PROJECT]", "  Plant 2 \tA  "}, "  Plant 2 \tA  "},
    {"BlankLineIgnored", {"[PROJECT]", "Plant", "    ", ""}, "Plant"},
    {"LinesBeforeAnyHeaderIgnored", {"Plant", "[CONTACT]", "Ann"}, ""},
    {"Windows1252", {"[PROJECT]", "Caf\xE9 \x80 \x93"}, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"},
    {"Utf8",
     {"[PROJECT]", "Pompe \xC3\xA9 \xC3\xBC \xC2\xB0 \xC2\xB5 \xC2\xBD"},
     "Pompe \xC3\xA9 \xC3\xBC \xC2\xB0 \xC2\xB5 \xC2\xBD"},
    // A lone lead byte or a cut sequence is no UTF-8: the line is Windows-1252.
    {"BrokenUtf8IsWindows1252",
     {"[PROJECT]", "\xC3 \xC3\xA9\xA9"},
     "\xC3\x83 \xC3\x83\xC2\xA9\xC2\xA9"},
    {"OverlongAndSurrogateAreWindows1252",
     {"[PROJECT]", "\xC0\xAF \xED\xA0\x80"},
     "\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    {"ByteOrderMarkBeforeTheFirstHeader", {"\xEF\xBB\xBF[PROJECT]", "Plant"}, "Plant"},
};

// Lets gtest name a failing row by its Name instead of printing its lines.
void PrintTo(const NameCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NameTest : public ReaderTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, ProjectNameIsTheRawLine) {
    // Set to old first, so a row expecting an empty name shows that Load clears the name when the
    // file gives none.
    values.Customer.ProjectName = "old";
    ASSERT_TRUE(Read(WriteLines(GetParam().Lines), TReadMode::Load));
    EXPECT_EQ(values.Customer.ProjectName, GetParam().Project);
}

INSTANTIATE_TEST_SUITE_P(Files, NameTest, ::testing::ValuesIn(kNames),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- a full project -----------------------------------------------------------------------------

std::vector<std::string> FullProject() {
    // A current-kind file using every section and every item key the tests look at. The custom 2
    // curve starts with 1.2.3, which reads as 0 and is the one warning Load shows; the inlet vane
    // curve ends with a comma, so its tenth point is empty. The second item gives only a name, a
    // type and a power, to show that each item starts from a new system.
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
        "0.500",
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
    // Set beforehand so the check below shows the file's fax replaces it.
    values.Customer.Fax = "stale";
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    ASSERT_EQ(messages.Messages.size(), 1u); // the custom 2 curve's "1.2.3"
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);

    const TCustomerValues& info = values.Customer;
    const TUtilityValues& utility = values.Utility;
    const TZelEnergySystemAnalysis& first = System(1); // the item that holds the incentive
    EXPECT_EQ(info.ProjectName, "Plant 2 air handlers");
    EXPECT_EQ(info.Contact, "Ann Smith");
    EXPECT_EQ(info.Company, "Acme");
    EXPECT_EQ(info.Title, "Engineer");
    EXPECT_EQ(info.Address, "1 Main St");
    EXPECT_EQ(info.City, "Springfield");
    EXPECT_EQ(info.State, "IL");
    EXPECT_EQ(info.Zip, "62701");
    EXPECT_EQ(info.Country, "USA");
    EXPECT_EQ(info.AreaCode, "217");
    EXPECT_EQ(info.Telephone, "555-0100");
    EXPECT_EQ(info.Fax, "555-0101");
    EXPECT_EQ(info.Email, "ann@example.com");
    EXPECT_EQ(static_cast<int>(state.ProjectType), 1);
    EXPECT_EQ(static_cast<int>(utility.DemandUnit), 1);
    EXPECT_NEAR(utility.AlternateRate, 0.15f, kTolerance);
    EXPECT_NEAR(utility.ProjectRebate, 2500.0f, kTolerance);
    EXPECT_TRUE(utility.IncentiveYearly); // "Yearly" survives
    // UMR=40 becomes the system's motor power rebate, while URB=2500.0 becomes the project rebate.
    EXPECT_NEAR(first.Utility_MotorPowerRebate(), 40.0f, kTolerance);
    EXPECT_EQ(first.Utility_MotorPowerRebateInterval(), 0);
    EXPECT_EQ(first.Utility_MotorPowerRebatePer(), 1);
    // The trailing blank of UNM is kept, as is that of the application name below.
    EXPECT_EQ(utility.Name, "City Power ");
    EXPECT_NEAR(utility.Rate, 0.12f, kTolerance);
    EXPECT_NEAR(utility.DemandCharge, 12.5f, kTolerance);
    EXPECT_NEAR(utility.DemandRebate, 3.0f, kTolerance);

    EXPECT_EQ(state.CurrencyMode, 3);
    EXPECT_EQ(state.CustomCurrency, " CHF ");
    EXPECT_TRUE(state.MetricUnits);
    EXPECT_TRUE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 2);

    TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(s.Application_Description(), "AHU-1 supply fan  ");
    // ATP=1 gives a pump and ATP=0, in the second item, a fan; FLW=4 gives across-the-line flow
    // control.
    EXPECT_EQ(s.Application_Type(), ApplicationPump);
    EXPECT_EQ(s.Catalog_Number(), "VFD-100");
    EXPECT_NEAR(s.Installation_Cost(), 1500.0f, kTolerance);
    EXPECT_NEAR(s.Drive_Sell_Price(), 3000.0f, kTolerance);
    EXPECT_EQ(s.Flow_Control(), FlowControlAcrossTheLine);
    EXPECT_TRUE(s.Flow_IsAcrossTheLine());
    EXPECT_EQ(s.demandUnit(), 1);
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
    EXPECT_NEAR(s.Head(), 10.0f, kTolerance);
    EXPECT_NEAR(s.Fla(), 27.5f, kTolerance);
    EXPECT_NEAR(s.Motor_Price(), 800.0f, kTolerance);
    // No field edits these three; taken over they would change the results.
    EXPECT_EQ(s.Drive_MotorEfficiency(), 0.0f);
    EXPECT_EQ(s.Motor_NumberOfTimesRewound(), 0.0f);
    EXPECT_EQ(s.Motor_EfficiencyLostPerRewind(), 0.0f);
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
    // The second item has no DTC, so its flow time is the default a new system gets, not the first
    // item's 24.
    EXPECT_EQ(second.Flow_Time(5), DefaultFlowTime(1, 5));
    // The second item has no UMI, so it keeps a new system's interval 1, unlike the first system's
    // 0.
    EXPECT_EQ(second.Utility_MotorPowerRebateInterval(), 1);
}

TEST_F(ReaderTest, LoadGivesTheProjectItsSettingsAndHandsThemToTheSetup) {
    // Parameter texts taken before the read; after Load they must be the same.
    const std::map<int, std::string> parameters = Parameters();
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    // Load hands the settings to the setup once, and they equal what the project now keeps.
    EXPECT_EQ(setup.Calls, 1);
    ASSERT_TRUE(setup.Applied.has_value());
    EXPECT_EQ(*setup.Applied, values.Settings);
    const TProjectSettings& s = values.Settings;
    EXPECT_EQ(s.Custom1Title, "Bypass");
    EXPECT_EQ(s.Custom2Title, "Louvre");
    EXPECT_TRUE(s.PowerKw);
    EXPECT_TRUE(s.MetricUnits);
    EXPECT_EQ(s.CurrencyMode, 3);
    EXPECT_EQ(s.CustomCurrency, " CHF ");
    EXPECT_TRUE(s.Custom1Selected);
    EXPECT_FALSE(s.Custom2Selected);
    EXPECT_EQ(s.CarbonSelection, 3);
    EXPECT_EQ(s.CarbonTitle, "Wood chips");
    // Coal, natural gas, oil, user defined.
    EXPECT_EQ(s.CarbonFactors, (std::array<double, CarbonFactorCount>{0.7, 0.4, 0.5, 1.25}));
    EXPECT_EQ(s.DriveEfficiency, 96.5);
    // Curve, point (from 0 at 100 % flow), value.
    for (const auto& [type, point, value] :
         {std::tuple{vetOutletDamper, 0, 1.0}, std::tuple{vetOutletDamper, 9, 0.1},
          std::tuple{vetInletVane, 7, 0.091}, std::tuple{vetInletVane, 9, 0.0},
          std::tuple{vetThrottlingValve, 0, 1.0}, std::tuple{vetCustom1, 0, 0.5},
          std::tuple{vetCustom1, 9, 0.5}, std::tuple{vetCustom2, 0, 0.0},
          std::tuple{vetCustom2, 1, 0.0}})
        EXPECT_DOUBLE_EQ(s.Curves[type][static_cast<std::size_t>(point)], value)
            << "curve " << static_cast<int>(type) << " point " << point;
    // The parameters are the setup's to fill: the reader leaves them alone.
    EXPECT_EQ(Parameters(), parameters);
}

TEST_F(ReaderTest, SettingsTheFileLacksKeepTheProjectsOwn) {
    // The project's own settings, changed in fields the head does not mention, must come through a
    // Load of the head alone unchanged.
    TProjectSettings own = values.Settings;
    own.CarbonFactors[0] = 0.705;
    own.DriveEfficiency = 97.0;
    own.Curves[vetCustom1][0] = 1.0;
    own.Custom1Title = "Mine";
    own.CustomCurrency = "kr";
    own.Custom1Selected = true;
    own.CarbonSelection = 2;
    own.CarbonTitle = "Peat";
    values.Settings = own;
    ASSERT_TRUE(Read(WriteLines(Head()), TReadMode::Load));
    ASSERT_TRUE(setup.Applied.has_value());
    // The head holds only the units, which it gives as they were.
    EXPECT_EQ(*setup.Applied, own);
    EXPECT_EQ(values.Settings, own);
}

TEST_F(ReaderTest, FileWithoutSettingsIsAProjectWithoutSystemsInDollarEnglishAndHp) {
    // Each value is set away from its default, so the checks below show Load resets it rather than
    // keeping it.
    state.CurrencyMode = 2;
    state.MetricUnits = true;
    engine.ProjectAnalysis.SetPower_Kw_Selected(true);
    engine.ProjectAnalysis.SetSystemCount(4);
    values.Customer.ProjectName = "old";

    ASSERT_TRUE(Read(WriteBytes("[PROJECT]\r\n"), TReadMode::Load));
    // Leaving out all three unit sections is allowed and gives the defaults, unlike leaving out
    // only some, which the CurrencyModeOnly row refuses.
    EXPECT_EQ(state.CurrencyMode, 1);
    EXPECT_FALSE(state.MetricUnits);
    EXPECT_FALSE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 0);
    EXPECT_EQ(values.Customer.ProjectName, "");
    EXPECT_EQ(static_cast<int>(state.ProjectType), 0);
    ASSERT_TRUE(setup.Applied.has_value());
    EXPECT_EQ(setup.Applied->CurrencyMode, 1);
    EXPECT_FALSE(setup.Applied->MetricUnits);
    EXPECT_FALSE(setup.Applied->PowerKw);
}

// A file without [PROJECT-TYPE] opens the same whatever was open before: more
// than one system makes it a multi-system project.
TEST_F(ReaderTest, MissingProjectTypeFollowsTheNumberOfSystems) {
    // Each row gives the systems in the file, the type open before and the type expected: three
    // systems make type 1 whatever was open, one or none make type 0 even after type 1.
    for (const auto& [systems, openBefore, type] :
         {std::tuple{3, 0, 1}, std::tuple{1, 1, 0}, std::tuple{0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(systems) + " systems");
        state.ProjectType = static_cast<TProjectType>(openBefore);
        ASSERT_TRUE(Read(WriteLines(Items(systems)), TReadMode::Load));
        EXPECT_EQ(static_cast<int>(state.ProjectType), type);
        EXPECT_EQ(state.ProjectType, static_cast<TProjectType>(type));
    }
}

TEST_F(ReaderTest, CheckChangesNothingOutsideTheReader) {
    // Every kind of state Load would change gets a known value before the Check: values, units,
    // systems, the engine's ReaderSystem, a parameter and the settings.
    values.Customer.ProjectName = "open project";
    values.Utility.ProjectRebate = 7;
    state.CurrencyMode = 2;
    state.CustomCurrency = "kr";
    state.MetricUnits = false;
    engine.ProjectAnalysis.SetSystemCount(3);
    System(1).SetMtr_Hp(7.5f);
    System(1).SetApplication_Description("kept");
    engine.ReaderSystem.SetApplication_Description("reader");
    engine.ReaderSystem.SetMtr_Hp(1.5f);
    registry.SetPrmValue(39, 0.705f);
    const std::map<int, std::string> parameters = Parameters();
    const TProjectSettings settings = values.Settings;
    // Copies of system 1 and of ReaderSystem, compared with IsEqual after the Check.
    TZelEnergySystem system1;
    TZelEnergySystem reader;
    bool ok = false;
    system1.Clone(ok, &System(1));
    ASSERT_TRUE(ok);
    reader.Clone(ok, &engine.ReaderSystem);
    ASSERT_TRUE(ok);

    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Check));

    EXPECT_EQ(values.Customer.ProjectName, "open project");
    EXPECT_EQ(values.Utility.ProjectRebate, 7.0f);
    EXPECT_EQ(values.Customer.Contact, "");
    EXPECT_EQ(state.CurrencyMode, 2);
    EXPECT_EQ(state.CustomCurrency, "kr");
    EXPECT_FALSE(state.MetricUnits);
    EXPECT_FALSE(engine.ProjectAnalysis.Power_Kw_Selected());
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 3);
    EXPECT_TRUE(System(1).IsEqual(ok, &system1));
    EXPECT_TRUE(engine.ReaderSystem.IsEqual(ok, &reader));
    // System 2 exists from SetSystemCount(3) and is still blank: Check did not fill it from the
    // file's first item.
    EXPECT_EQ(System(2).Application_Description(), "");
    EXPECT_EQ(Parameters(), parameters);
    EXPECT_EQ(values.Settings, settings);
    // Check never hands settings to the setup.
    EXPECT_EQ(setup.Calls, 0);
}

TEST_F(ReaderTest, LoadWithoutASetupStillReadsTheProject) {
    // With no setup Load still reads everything into the project; only the handing over is
    // skipped.
    context.Setup = nullptr;
    registry.SetPrmValue(42, 0.25f);
    ASSERT_TRUE(Read(WriteLines(FullProject()), TReadMode::Load));
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 2);
    EXPECT_EQ(state.CurrencyMode, 3);
    EXPECT_EQ(registry.PrmValueText(42), "0.2500");             // nobody to hand the curves to
    EXPECT_EQ(values.Settings.Curves[vetOutletDamper][0], 1.0); // the project keeps them
}

// A setting's number comes into the project as its field shows it, whether a
// setup puts it in force or not: the project never holds the file's further
// digits (0.76835 is 0.7684 as the 32-bit value the field keeps; 97.25 and
// 0.03125 lie half-way and go to the even digit).
TEST_F(ReaderTest, SettingsEnterTheProjectAsTheirFieldsShowThem) {
    // The same three settings written as sections and as the older data block, each read once with
    // the setup and once with a null receiver.
    std::vector<std::string> saver = {"[DATA ENERGY SAVER]", "P007=A1-07=97.25;",
                                      "P077=A1-77=0.41949;"};
    const std::array<std::string, FlowPointCount> damper = {
        "1.0000",  "0.76835",  "0.57255",  "0.409849", "0.27885",
        "0.17675", "0.101249", "0.049051", "0.03125",  "0.00335"};
    // The damper's ten points go to P021 to P030, each with the A1 number matching its P number.
    for (std::size_t p = 0; p < damper.size(); ++p)
        saver.push_back("P0" + std::to_string(21 + p) + "=A1-" + std::to_string(21 + p) + "=" +
                        damper[p] + ";");
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } files[] = {
        {"sections", Join(Head(), {"[CFP02]", "0.41949", "[DRIVE EFFICIENCY]", "97.25",
                                   "[OUTLET DAMPER EFFICIENCY]",
                                   "1.0000,0.76835,0.57255,0.409849,0.27885,0.17675,0.101249,"
                                   "0.049051,0.03125,0.00335"})},
        {"older data block", Join(Head(), saver)},
    };
    const TEfficiencyCurve shown = {1.0,    0.7684, 0.5725, 0.4098, 0.2788,
                                    0.1768, 0.1012, 0.0491, 0.0312, 0.0033};
    for (const auto& file : files) {
        for (TProjectSettingsReceiver* receiver :
             {static_cast<TProjectSettingsReceiver*>(&setup),
              static_cast<TProjectSettingsReceiver*>(nullptr)}) {
            SCOPED_TRACE(std::string(file.name) + (receiver ? ", with a setup" : ", alone"));
            context.Setup = receiver;
            // Cleared every round so the check below can only pass on what this round handed over.
            setup.Applied.reset();
            ASSERT_TRUE(Read(WriteLines(file.lines), TReadMode::Load));
            const TProjectSettings& s = values.Settings;
            // A carbon factor keeps three decimals, so 0.41949 is 0.419; drive efficiency keeps
            // one, so 97.25 goes to the even 97.2; curve points keep four, as shown below.
            EXPECT_EQ(s.CarbonFactors[1], 0.419);
            EXPECT_EQ(s.DriveEfficiency, 97.2);
            EXPECT_EQ(s.Curves[vetOutletDamper], shown);
            if (receiver != nullptr) {
                ASSERT_TRUE(setup.Applied.has_value());
                EXPECT_EQ(*setup.Applied, s);
            }
        }
    }
}

TEST_F(ReaderTest, TwoHundredFiftyFullSystems) {
    // Each of the MaxSystemCount items is a full supply-fan item from the support helper, with its
    // own name, ATP = i % 2 and a power equal to its index.
    std::vector<std::string> lines = Head();
    for (int i = 1; i <= MaxSystemCount; ++i) {
        lines.push_back("[SYSTEM ITEM START]");
        const std::vector<std::string> keys =
            supplyFanItemLines({{"APP", "System " + std::to_string(i)},
                                {"ATP", std::to_string(i % 2)},
                                {"MHP", std::to_string(i) + ".0"}});
        lines.insert(lines.end(), keys.begin(), keys.end());
        lines.push_back("[SYSTEM ITEM END]");
        lines.push_back("");
    }
    const std::string file = WriteLines(lines);
    ASSERT_TRUE(Read(file, TReadMode::Check));
    ASSERT_TRUE(Read(file, TReadMode::Load));
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), MaxSystemCount);
    EXPECT_EQ(System(250).Application_Description(), "System 250");
    EXPECT_NEAR(System(250).Mtr_Hp(), 250.0f, kTolerance);
    // System 249 has ATP = 249 % 2 = 1, a pump.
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
    // Check and Load must both accept the older file, whose type line is written in lower case
    // here.
    const std::string file = WriteLines(lines);
    ASSERT_TRUE(Read(file, TReadMode::Check));
    ASSERT_TRUE(Read(file, TReadMode::Load));

    const TUtilityValues& utility = values.Utility;
    TZelEnergySystemAnalysis& last = System(engine.ProjectAnalysis.SystemCount());
    // In this kind UMR and URB are exchanged: UMR=5 becomes the project rebate and URB=7 the
    // system's motor power rebate.
    EXPECT_NEAR(utility.ProjectRebate, 5.0f, kTolerance);
    EXPECT_NEAR(last.Utility_MotorPowerRebate(), 7.0f, kTolerance);
    EXPECT_TRUE(utility.IncentiveYearly);
    EXPECT_EQ(last.Utility_MotorPowerRebateInterval(), 0);
    TZelEnergySystemAnalysis& s = System(1);
    EXPECT_NEAR(s.Utility_MotorPowerRebate(), 7.0f, kTolerance);
    EXPECT_EQ(s.Utility_MotorPowerRebateInterval(), 0);
    // MEF=0.95 is a fraction in this kind and is scaled by 100 to 95 %; the looser tolerance
    // allows for the float product.
    EXPECT_NEAR(s.Mtr_Eff(), 95.0f, 1e-4f);
    // Lists are reversed: FTC's last item 100 becomes point 1, DTC's last item 1 becomes flow time
    // 1 and its fifth from the end 24 becomes point 5, and PRS's leading 1 marks point 10 as peak.
    EXPECT_EQ(s.Flow_Percent(1), 100);
    EXPECT_EQ(s.Flow_Percent(10), 10);
    EXPECT_EQ(s.Flow_Time(1), 1);
    EXPECT_EQ(s.Flow_Time(5), 24);
    EXPECT_EQ(s.Flow_Time(10), 0);
    EXPECT_FALSE(s.Peak_Select(1));
    EXPECT_TRUE(s.Peak_Select(10));
}

TEST_F(ReaderTest, CurrentKindKeepsKeysAndOrder) {
    // The current kind keeps its keys and order: UMR stays the motor rebate, the project rebate
    // stays 0, MEF is a percentage and FTC's first item 10 is point 1.
    ASSERT_TRUE(Read(WriteLines(Item({"UMR=5", "URI=0", "MEF=95.5",
                                      "FTC=10,20,30,40,50,60,70,"
                                      "80,90,100;"})),
                     TReadMode::Load));
    EXPECT_NEAR(System(1).Utility_MotorPowerRebate(), 5.0f, kTolerance);
    EXPECT_EQ(values.Utility.ProjectRebate, 0.0f);
    EXPECT_TRUE(values.Utility.IncentiveYearly);
    EXPECT_EQ(System(1).Utility_MotorPowerRebateInterval(), 1);
    EXPECT_NEAR(System(1).Mtr_Eff(), 95.5f, kTolerance);
    EXPECT_EQ(System(1).Flow_Percent(1), 10);
}

// The older efficiency fraction is checked against 100 as read, and then as
// the percentage it stands for.
TEST_F(ReaderTest, OlderKindChecksEfficiencyAsReadAndScaled) {
    const std::vector<std::string> head = {"[FILE INFO]", "FILE TYPE : KVX ENERGY FILE",
                                           "[SYSTEM ITEM START]"};
    EXPECT_TRUE(Read(WriteLines(Join(head, {"MEF=0.99", "[SYSTEM ITEM END]"})), TReadMode::Check));
    // 0.99 scales to 99 and is accepted; 101 is refused as read, being over 100, 99 only after
    // scaling, as 9900, and 0.3 after scaling, as 30.
    for (const char* efficiency : {"MEF=101", "MEF=99", "MEF=0.3"}) {
        SCOPED_TRACE(efficiency);
        messages.Messages.clear();
        EXPECT_FALSE(
            Read(WriteLines(Join(head, {efficiency, "[SYSTEM ITEM END]"})), TReadMode::Check));
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text, LineError("Motor Efficiency", 4));
    }
}

// The older single-system layout: an [INFO] block read by position (contact, title, company,
// address, zip, country, telephone, fax, email, project name, the two custom titles), then
// [APPLICATION] and a data block of numbered keys. P010 to P019 carry the flow times in order and
// P021 to P030 damper points from 0.9 down to 0.0; the keys from P071 on carry curve choices and
// carbon factors, without the natural gas one.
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
    // Set beforehand: metric units must be reset by Load, while the natural gas factor and the
    // inlet vane curve, which the file lacks, must be kept.
    state.MetricUnits = true;
    values.Settings.CarbonFactors[1] = 0.419; // natural gas
    values.Settings.Curves[vetInletVane][0] = 0.5;
    const std::string file = WriteLines(OlderSingleSystem());
    ASSERT_TRUE(Read(file, TReadMode::Check));
    // Check accepts the file and leaves the open project without systems.
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 0);
    ASSERT_TRUE(Read(file, TReadMode::Load));
    EXPECT_TRUE(messages.Messages.empty());

    const TCustomerValues& info = values.Customer;
    const TUtilityValues& utility = values.Utility;
    TZelEnergySystemAnalysis& last = System(engine.ProjectAnalysis.SystemCount());
    EXPECT_EQ(info.Contact, "Bob Jones");
    // The empty sixth line is the title: the block is read by position, so a blank line still
    // takes its place.
    EXPECT_EQ(info.Title, "");
    EXPECT_EQ(info.Company, "Old Co");
    EXPECT_EQ(info.Address, "2 Mill Rd");
    EXPECT_EQ(info.Zip, "12345");
    EXPECT_EQ(info.Country, "Canada");
    EXPECT_EQ(info.Telephone, "555-1234");
    EXPECT_EQ(info.Fax, "555-9999");
    EXPECT_EQ(info.Email, "bob@example.com");
    EXPECT_EQ(info.ProjectName, "Mill pumps");
    // One system makes project type 0, as for a current-kind file without [PROJECT-TYPE].
    EXPECT_EQ(static_cast<int>(state.ProjectType), 0);
    EXPECT_NEAR(utility.Rate, 0.12f, kTolerance);
    // P008=10 becomes the system's motor power rebate, with interval 0.
    EXPECT_NEAR(last.Utility_MotorPowerRebate(), 10.0f, kTolerance);
    EXPECT_EQ(last.Utility_MotorPowerRebateInterval(), 0);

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
    // Flow times keep the order of their keys here: P010 is point 1 and P019, with 0, point 10.
    EXPECT_EQ(s.Flow_Time(1), 5);
    EXPECT_EQ(s.Flow_Time(9), 5);
    EXPECT_EQ(s.Flow_Time(10), 0);

    ASSERT_TRUE(setup.Applied.has_value());
    const TProjectSettings& settings = *setup.Applied;
    EXPECT_EQ(settings.Custom1Title, "Curve A");
    EXPECT_EQ(settings.Custom2Title, "Curve B");
    EXPECT_TRUE(settings.Custom1Selected);
    EXPECT_FALSE(settings.Custom2Selected);
    EXPECT_FALSE(settings.MetricUnits);
    EXPECT_EQ(settings.DriveEfficiency, 96.0);
    EXPECT_EQ(settings.Curves[vetOutletDamper][0], 0.9);
    EXPECT_EQ(settings.Curves[vetOutletDamper][9], 0.0);
    EXPECT_EQ(settings.Curves[vetInletVane][0], 0.5); // no inlet vane curve in the file
    // User defined, coal, natural gas (not in the file), oil.
    EXPECT_EQ(settings.CarbonFactors[3], 1.1);
    EXPECT_EQ(settings.CarbonFactors[0], 0.8);
    EXPECT_EQ(settings.CarbonFactors[1], 0.419);
    EXPECT_EQ(settings.CarbonFactors[2], 0.6);
}

} // namespace
