// Reads a project file line by line. Check runs the whole file against the
// reader's own copies of the customer record and of the transfer system, so the
// program sees nothing of it; Load reads the same lines into the program and
// then hands the project's settings to the program setup.
//
// Files from outside are not trusted: only a regular file is opened (a pipe or
// a device would never end), a line is at most MaxLineLength bytes, only one
// line is held at a time, every value is checked against both ends of its range
// before it reaches a field, and a file without any of the program's sections,
// or with a header cut short, is refused as damaged.

#include "storage/project_file.h"

#include "engine/text_routines.h"
#include "storage/file_error_text.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A project line is a section name, a key line or one text; 64 KiB is far
// above any of them and keeps a file without line ends from claiming memory.
constexpr std::size_t MaxLineLength = 64 * 1024;
constexpr std::size_t ReadChunkSize = 64 * 1024;
// One value for each key the reader knows.
constexpr int MaxFieldsPerItem = 40;
constexpr int MaxInfoLines = 12;
constexpr int ListItemCount = FlowPointCount;
constexpr std::int32_t CurrencyDollar = 1;

// ---- the file -----------------------------------------------------------------------------------

TReadError FileError(TReadErrorKind Kind, std::string Message) {
    return {Kind, {}, 0, std::move(Message), MessageIcon::Warning};
}

TReadError MissingFile() {
    return {TReadErrorKind::FileMissing, {}, 0, "File does not exist.", MessageIcon::Error};
}

TReadError OpenError(const std::string& FileName, std::error_code Error) {
    if (Error == std::errc::no_such_file_or_directory || Error == std::errc::not_a_directory)
        return MissingFile();
    if (Error == std::errc::is_a_directory)
        return FileError(TReadErrorKind::NotAFile,
                         "File Error: " + FileName + " is a folder, not a project file.");
    return FileError(TReadErrorKind::CannotOpen, "File Error: " + FileName + " cannot be opened: " +
                                                     FileErrorText(Error) + ".");
}

// Where the lines come from: a file, or a text the writer is about to save.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Bytes read, 0 at the end, -1 when reading failed.
    virtual std::ptrdiff_t Read(char* Buffer, std::size_t Size) = 0;
    virtual std::error_code LastError() const = 0;
};

class TTextSource final : public TByteSource {
public:
    explicit TTextSource(std::string_view Text) : m_text(Text) {}
    std::ptrdiff_t Read(char* Buffer, std::size_t Size) override {
        const std::size_t n = std::min(Size, m_text.size());
        std::copy_n(m_text.data(), n, Buffer);
        m_text.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }
    std::error_code LastError() const override { return {}; }

private:
    std::string_view m_text;
};

// The file as the reader sees it: a regular file open for reading. Opening
// never waits, so a pipe or a device named as a project is refused at once.
class TInputFile final : public TByteSource {
public:
    TInputFile() = default;
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
#ifdef _WIN32
    std::optional<TReadError> Open(const std::string& FileName) {
        namespace fs = std::filesystem;
        const fs::path path(std::u8string(FileName.begin(), FileName.end()));
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error)
            return OpenError(FileName, error);
        if (fs::is_directory(status))
            return OpenError(FileName, std::make_error_code(std::errc::is_a_directory));
        if (!fs::is_regular_file(status))
            return FileError(TReadErrorKind::NotAFile,
                             "File Error: " + FileName + " is not a regular file.");
        m_in.open(path, std::ios::binary);
        if (!m_in.is_open())
            return OpenError(FileName, std::make_error_code(std::errc::permission_denied));
        return std::nullopt;
    }

    std::ptrdiff_t Read(char* Buffer, std::size_t Size) override {
        m_in.read(Buffer, static_cast<std::streamsize>(Size));
        if (m_in.bad()) {
            m_error = std::make_error_code(std::errc::io_error);
            return -1;
        }
        return static_cast<std::ptrdiff_t>(m_in.gcount());
    }
#else
    ~TInputFile() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    std::optional<TReadError> Open(const std::string& FileName) {
        do
            m_fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            return OpenError(FileName, std::error_code(errno, std::generic_category()));
        struct stat info {};
        if (::fstat(m_fd, &info) != 0)
            return OpenError(FileName, std::error_code(errno, std::generic_category()));
        if (S_ISDIR(info.st_mode))
            return OpenError(FileName, std::make_error_code(std::errc::is_a_directory));
        if (!S_ISREG(info.st_mode))
            return FileError(TReadErrorKind::NotAFile,
                             "File Error: " + FileName + " is not a regular file.");
        return std::nullopt;
    }

    std::ptrdiff_t Read(char* Buffer, std::size_t Size) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, Buffer, Size);
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                m_error = std::error_code(errno, std::generic_category());
                return -1;
            }
        }
    }
#endif
    std::error_code LastError() const override {
        return m_error;
    }

private:
#ifdef _WIN32
    std::ifstream m_in;
#else
    int m_fd = -1;
#endif
    std::error_code m_error;
};

// ---- lines --------------------------------------------------------------------------------------

// Splits the file into lines at CR LF, LF or a lone CR, reading it in chunks.
class TLineReader {
public:
    enum class TResult { Line, End, TooLong, ReadError };

    explicit TLineReader(TByteSource& In) : m_in(In), m_buffer(ReadChunkSize) {}

    TResult Next(std::string& Line) {
        Line.clear();
        bool started = false;
        for (;;) {
            if (m_pos == m_end && !Fill()) {
                if (m_failed)
                    return TResult::ReadError;
                return started ? TResult::Line : TResult::End;
            }
            if (m_skipLf) { // the LF of a CR LF pair read in the call before
                m_skipLf = false;
                if (m_buffer[m_pos] == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            started = true;
            const char* begin = m_buffer.data() + m_pos;
            const char* end = m_buffer.data() + m_end;
            const char* stop =
                std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            const auto length = static_cast<std::size_t>(stop - begin);
            if (Line.size() + length > MaxLineLength)
                return TResult::TooLong;
            Line.append(begin, length);
            m_pos += length;
            if (stop != end) {
                m_skipLf = *stop == '\r';
                ++m_pos;
                return TResult::Line;
            }
        }
    }

private:
    bool Fill() {
        if (m_failed || m_atEnd)
            return false;
        const std::ptrdiff_t n = m_in.Read(m_buffer.data(), m_buffer.size());
        if (n < 0) {
            m_failed = true;
            return false;
        }
        m_atEnd = n == 0;
        m_pos = 0;
        m_end = static_cast<std::size_t>(n);
        return m_end > 0;
    }

    TByteSource& m_in;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_skipLf = false;
    bool m_atEnd = false;
    bool m_failed = false;
};

bool IsAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Blanks are the space character only; a tab is part of the value.
std::string_view TrimSpaces(std::string_view Text) {
    const auto first = Text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

void AssignUpper(std::string& Upper, std::string_view Text) {
    Upper.assign(Text);
    for (char& c : Upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number in the file's plain form: a sign, digits and a "." between blanks.
// Anything else (an exponent, a tab or another control character included),
// and anything a 32-bit float cannot hold, is no number.
std::optional<double> ReadNumber(std::string_view Text) {
    Text = TrimSpaces(Text);
    if (Text.find_first_not_of("+-.0123456789") != std::string_view::npos)
        return std::nullopt;
    const double value = TextToFloat(Text, true, std::numeric_limits<double>::quiet_NaN());
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::nullopt;
    return value;
}

// A whole number: a sign and digits between blanks, within 64 bits.
std::optional<std::int64_t> ReadWhole(std::string_view Text) {
    Text = TrimSpaces(Text);
    if (Text.empty() || Text.find_first_not_of("+-0123456789") != std::string_view::npos)
        return std::nullopt;
    constexpr std::int64_t invalid = std::numeric_limits<std::int64_t>::min();
    const std::int64_t value = TextToInt64(Text, invalid, true);
    if (value == invalid)
        return std::nullopt;
    return value;
}

// One of the single characters "0".."Highest"; -1 for anything else.
int ReadChoice(std::string_view Upper, char Highest) {
    if (Upper.size() != 1 || Upper[0] < '0' || Upper[0] > Highest)
        return -1;
    return Upper[0] - '0';
}

// Splits Text at Separator into at most Parts.size() views; the count of items
// found, which is Parts.size() + 1 when there are more.
std::size_t SplitViews(std::string_view Text, char Separator,
                       std::array<std::string_view, ListItemCount>& Parts) {
    std::size_t count = 0;
    for (;;) {
        const auto cut = Text.find(Separator);
        if (count == Parts.size())
            return count + 1;
        Parts[count++] = Text.substr(0, cut);
        if (cut == std::string_view::npos)
            return count;
        Text.remove_prefix(cut + 1);
    }
}

// ---- sections -----------------------------------------------------------------------------------

enum class TSection : std::uint8_t {
    None,
    Address,
    Application,
    CarbonFootprintMode,
    CarbonFootprintTitle,
    CarbonFootprintWeight,
    Cfp01,
    Cfp02,
    Cfp03,
    Cfpc1,
    City,
    Company,
    Contact,
    Country,
    CurrencyMode,
    CustomCurrency,
    Custom1Efficiency,
    Custom1EfficiencySelected,
    Custom1Title,
    Custom2Efficiency,
    Custom2EfficiencySelected,
    Custom2Title,
    DataEnergySaver,
    DimensionMode,
    DriveEfficiency,
    Email,
    FaxNum,
    FileInfo,
    Incentive,
    Info,
    InletVaneEfficiency,
    OutletDamperEfficiency,
    Power,
    Project,
    ProjectType,
    State,
    SystemItemEnd,
    SystemItemStart,
    TelArea,
    TelNum,
    ThrottlingValveEfficiency,
    Title,
    Zip,
};

struct TSectionName {
    std::string_view Header;
    TSection Section;
};

constexpr std::array<TSectionName, 42> SectionNames = {{
    {"[ADDRESS]", TSection::Address},
    {"[APPLICATION]", TSection::Application},
    {"[CARBON FOOTPRINT MODE]", TSection::CarbonFootprintMode},
    {"[CARBON FOOTPRINT TITLE]", TSection::CarbonFootprintTitle},
    {"[CARBON FOOTPRINT WEIGHT]", TSection::CarbonFootprintWeight},
    {"[CFP01]", TSection::Cfp01},
    {"[CFP02]", TSection::Cfp02},
    {"[CFP03]", TSection::Cfp03},
    {"[CFPC1]", TSection::Cfpc1},
    {"[CITY]", TSection::City},
    {"[COMPANY]", TSection::Company},
    {"[CONTACT]", TSection::Contact},
    {"[COUNTRY]", TSection::Country},
    {"[CURRENCY MODE]", TSection::CurrencyMode},
    {"[CUSTOM CURRENCY]", TSection::CustomCurrency},
    {"[CUSTOM1 EFFICIENCY]", TSection::Custom1Efficiency},
    {"[CUSTOM1 EFFICIENCY SELECTED]", TSection::Custom1EfficiencySelected},
    {"[CUSTOM1 TITLE]", TSection::Custom1Title},
    {"[CUSTOM2 EFFICIENCY]", TSection::Custom2Efficiency},
    {"[CUSTOM2 EFFICIENCY SELECTED]", TSection::Custom2EfficiencySelected},
    {"[CUSTOM2 TITLE]", TSection::Custom2Title},
    {"[DATA ENERGY SAVER]", TSection::DataEnergySaver},
    {"[DIMENSION MODE]", TSection::DimensionMode},
    {"[DRIVE EFFICIENCY]", TSection::DriveEfficiency},
    {"[EMAIL]", TSection::Email},
    {"[FAXNUM]", TSection::FaxNum},
    {"[FILE INFO]", TSection::FileInfo},
    {"[INCENTIVE]", TSection::Incentive},
    {"[INFO]", TSection::Info},
    {"[INLET VANE EFFICIENCY]", TSection::InletVaneEfficiency},
    {"[OUTLET DAMPER EFFICIENCY]", TSection::OutletDamperEfficiency},
    {"[POWER]", TSection::Power},
    {"[PROJECT]", TSection::Project},
    {"[PROJECT-TYPE]", TSection::ProjectType},
    {"[STATE]", TSection::State},
    {"[SYSTEM ITEM END]", TSection::SystemItemEnd},
    {"[SYSTEM ITEM START]", TSection::SystemItemStart},
    {"[TEL-AREA]", TSection::TelArea},
    {"[TELNUM]", TSection::TelNum},
    {"[THROTTLING VALVE EFFICIENCY]", TSection::ThrottlingValveEfficiency},
    {"[TITLE]", TSection::Title},
    {"[ZIP]", TSection::Zip},
}};

std::optional<TSection> FindSection(std::string_view Upper) {
    if (Upper.size() < 3 || Upper.front() != '[' || Upper.back() != ']')
        return std::nullopt;
    for (const TSectionName& name : SectionNames)
        if (name.Header == Upper)
            return name.Section;
    return std::nullopt;
}

// The beginning of a header without its end ("[SYSTEM ITE"): what a file cut
// short, or damaged in the middle, holds where a header was.
bool IsIncompleteHeader(std::string_view Upper) {
    if (Upper.empty() || Upper.front() != '[' || Upper.find(']') != std::string_view::npos)
        return false;
    return std::any_of(SectionNames.begin(), SectionNames.end(),
                       [&](const TSectionName& name) { return name.Header.starts_with(Upper); });
}

// The five curves in the order the older data block numbers them.
struct TCurveSection {
    TSection Section;
    TEfficiencyType Type; // its parameters are the curve's
    std::string_view Label;
};

constexpr std::array<TCurveSection, 5> CurveSections = {{
    {TSection::OutletDamperEfficiency, vetOutletDamper, "Outlet Damper Efficiency"},
    {TSection::InletVaneEfficiency, vetInletVane, "Inlet Vane Efficiency"},
    {TSection::ThrottlingValveEfficiency, vetThrottlingValve, "Throttling Valve Efficiency"},
    {TSection::Custom1Efficiency, vetCustom1, "Custom 1 Efficiency"},
    {TSection::Custom2Efficiency, vetCustom2, "Custom 2 Efficiency"},
}};

// Carbon factors, in the order of their sections [CFP01] .. [CFPC1]: the
// engine's table of them.
int CarbonFactorParameter(std::size_t Index) {
    return CarbonFactors()[Index].Parameter;
}
// The factors' own parameters allow 2; files have always been read up to 3.
constexpr double HighestCarbonFactor = 3;
constexpr std::string_view CarbonFactorLabel = "CFP Ratio";
constexpr std::string_view DriveEfficiencyLabel = "Drive Efficiency";

// Every number read is held as a float: it is compared with its range as the
// float it becomes, so a field's own minimum (0.2 hp is the float 0.2000000030)
// is accepted as it is written.
bool InFloatRange(double Value, double Lowest, double Highest) {
    const auto held = static_cast<double>(static_cast<float>(Value));
    return held >= Lowest && held <= Highest;
}

// The range of a parameter's field, both ends. A group member (a curve point)
// has the range of its group's first parameter.
double LowestOf(int Parameter) {
    return BuiltInParameterDefault(Parameter).RangeMinimum;
}
double HighestOf(int Parameter) {
    return BuiltInParameterDefault(Parameter).RangeMaximum;
}

// ---- system item keys ---------------------------------------------------------------------------

enum class TKey : std::uint8_t {
    App,
    Atp,
    Asc,
    Asd,
    Byr,
    Cat,
    Inc,
    Dme,
    Spr,
    Prs,
    Mhr,
    Ftc,
    Fpl,
    Dtc,
    Flw,
    Chu,
    Mef,
    Mel,
    Mfl,
    Mnr,
    Mhp,
    Mpr,
    Mrm,
    Mvl,
    Nsy,
    Dpw,
    Hpd,
    Hpy,
    Hsl,
    Wpy,
    Art,
    Dch,
    Dmr,
    Urb,
    Uri,
    Umr,
    Umi,
    Urp,
    Unm,
    Urt,
    Dlg,
    Lcy,
    Lcd,
    Lce,
    Ssh,
    Msp
};

enum class TKeyKind : std::uint8_t { Text, Number, Whole, WholeList, TextList };

// Whole numbers and list items have the closed range of the rule; a number
// has the range of its parameter (whose upper ends are the limits files have
// always been read with), so a negative price or a 0 % efficiency is refused.
struct TKeyRule {
    std::string_view Name;
    TKey Key;
    TKeyKind Kind;
    double Lowest;
    double Highest;
    std::string_view Label;
    int Parameter = 0; // numbers only
};

// A number rule: the range comes from its parameter.
constexpr TKeyRule NumberRule(std::string_view Name, TKey Key, int Parameter,
                              std::string_view Label) {
    return {Name, Key, TKeyKind::Number, 0, 0, Label, Parameter};
}

double LowestOf(const TKeyRule& Rule) {
    return Rule.Parameter != 0 ? LowestOf(Rule.Parameter) : Rule.Lowest;
}
double HighestOf(const TKeyRule& Rule) {
    return Rule.Parameter != 0 ? HighestOf(Rule.Parameter) : Rule.Highest;
}

constexpr std::array<TKeyRule, 46> KeyRules = {{
    {"APP", TKey::App, TKeyKind::Text, 0, 0, {}},
    {"ATP", TKey::Atp, TKeyKind::Whole, 0, 1, "Application Type"},
    {"ASC", TKey::Asc, TKeyKind::Whole, 0, 1, "Auto Search Changed"},
    {"ASD", TKey::Asd, TKeyKind::Whole, 0, 1, "Auto Search Drive"},
    {"BYR", TKey::Byr, TKeyKind::Whole, 0, 1, "Bypass Required"},
    {"CAT", TKey::Cat, TKeyKind::Text, 0, 0, {}},
    NumberRule("INC", TKey::Inc, Prm(TParameter::InstallationCost), "Drive Installation Cost"),
    NumberRule("DME", TKey::Dme, Prm(TParameter::DriveMotorEfficiency), "Drive: Motor Efficiency"),
    NumberRule("SPR", TKey::Spr, Prm(TParameter::DrivePrice), "Drive: Price"),
    {"PRS", TKey::Prs, TKeyKind::WholeList, 0, 1, "Is Peak"},
    NumberRule("MHR", TKey::Mhr, Prm(TParameter::MinimumHead), "Minimum Head"),
    // A negative flow or time share would wrap round in the 16-bit point fields.
    {"FTC", TKey::Ftc, TKeyKind::WholeList, 0, 100, "Flow Percent"},
    {"FPL", TKey::Fpl, TKeyKind::TextList, 0, 0, "Flow Percent Label"},
    {"DTC", TKey::Dtc, TKeyKind::WholeList, 0, 100, "Flow Time"},
    {"FLW", TKey::Flw, TKeyKind::Whole, 0, 4, "Flow Type"},
    {"CHU", TKey::Chu, TKeyKind::Whole, 0, 1, "kW/kVA"},
    NumberRule("MEF", TKey::Mef, Prm(TParameter::MotorEfficiency), "Motor Efficiency"),
    NumberRule("MEL", TKey::Mel, Prm(TParameter::LostPerRewind),
               "Motor Efficiency Lost Per Rewind"),
    NumberRule("MFL", TKey::Mfl, Prm(TParameter::Fla), "Motor: FLA"),
    NumberRule("MNR", TKey::Mnr, Prm(TParameter::TimesRewound), "Number of Times Rewound"),
    NumberRule("MHP", TKey::Mhp, Prm(TParameter::MotorPower), "Motor: Power"),
    NumberRule("MPR", TKey::Mpr, Prm(TParameter::MotorPrice), "Motor Price"),
    {"MRM", TKey::Mrm, TKeyKind::Whole, 0, 3600, "Motor: RPM"},
    {"MVL", TKey::Mvl, TKeyKind::Whole, 0, 2, "Motor: Voltage"},
    {"NSY", TKey::Nsy, TKeyKind::Whole, 0, 250, "Number of Systems"},
    {"DPW", TKey::Dpw, TKeyKind::Whole, 1, 7, "Days per Week"},
    {"HPD", TKey::Hpd, TKeyKind::Whole, 1, 24, "Hours per Day"},
    {"HPY", TKey::Hpy, TKeyKind::Whole, 0, 8760, "Hours per Year"},
    {"HSL", TKey::Hsl, TKeyKind::Whole, 0, 1, "Hours Selection"},
    {"WPY", TKey::Wpy, TKeyKind::Whole, 1, 52, "Weeks per Year"},
    NumberRule("ART", TKey::Art, Prm(TParameter::AlternateRate), "Utility Alternate Rate"),
    NumberRule("DCH", TKey::Dch, Prm(TParameter::DemandCharge), "Demand Charge"),
    NumberRule("DMR", TKey::Dmr, Prm(TParameter::DemandRebate), "Demand Charge Rebate"),
    NumberRule("URB", TKey::Urb, Prm(TParameter::ProjectRebate), "Incentive Rebate"),
    {"URI", TKey::Uri, TKeyKind::Whole, 0, 1, "Incentive Rebate Interval"},
    NumberRule("UMR", TKey::Umr, Prm(TParameter::MotorPowerRebate), "Motor Power Rebate"),
    {"UMI", TKey::Umi, TKeyKind::Whole, 0, 1, "Motor Power Rebate Interval"},
    {"URP", TKey::Urp, TKeyKind::Whole, 0, 1, "Motor Power Rebate Per"},
    {"UNM", TKey::Unm, TKeyKind::Text, 0, 0, {}},
    NumberRule("URT", TKey::Urt, Prm(TParameter::Rate), "Utility Rate"),
    {"DLG", TKey::Dlg, TKeyKind::Text, 0, 0, {}},
    {"LCY", TKey::Lcy, TKeyKind::Whole, LifeYearsLowest, LifeYearsHighest, "Life Cycle: Years"},
    {"LCD", TKey::Lcd, TKeyKind::Number, DiscountRateLowest, DiscountRateHighest,
     "Life Cycle: Discount Rate"},
    {"LCE", TKey::Lce, TKeyKind::Number, EscalationLowest, EscalationHighest,
     "Life Cycle: Escalation"},
    {"SSH", TKey::Ssh, TKeyKind::Number, 0, StaticSharePercentMax, "Static Head Share"},
    {"MSP", TKey::Msp, TKeyKind::Whole, 0, MinimumSpeedPercentMax, "Minimum Speed"},
}};

// Keys added after the forty an item held before: written only when they
// differ from their default, so they never count toward the forty.
bool IsAddedKey(TKey Key) {
    return Key == TKey::Dlg || Key == TKey::Lcy || Key == TKey::Lcd || Key == TKey::Lce ||
           Key == TKey::Ssh || Key == TKey::Msp;
}

// Rule() finds a key's rule by its position.
constexpr bool KeyRulesInKeyOrder() {
    for (std::size_t i = 0; i < KeyRules.size(); ++i)
        if (static_cast<std::size_t>(KeyRules[i].Key) != i)
            return false;
    return true;
}
static_assert(KeyRulesInKeyOrder());

const TKeyRule& Rule(TKey Key) {
    return KeyRules[static_cast<std::size_t>(Key)];
}

const TKeyRule* FindKeyRule(std::string_view Name) {
    for (const TKeyRule& rule : KeyRules)
        if (rule.Name == Name)
            return &rule;
    return nullptr;
}

// The older file kind stores the project's incentive under the system's motor
// power rebate keys and the reverse.
TKey OlderKindKey(TKey Key) {
    switch (Key) {
    case TKey::Urb:
        return TKey::Umr;
    case TKey::Umr:
        return TKey::Urb;
    case TKey::Uri:
        return TKey::Umi;
    case TKey::Umi:
        return TKey::Uri;
    default:
        return Key;
    }
}

bool InRange(std::int64_t Value, const TKeyRule& KeyRule) {
    return static_cast<double>(Value) >= KeyRule.Lowest &&
           static_cast<double>(Value) <= KeyRule.Highest;
}

// ---- the reader ---------------------------------------------------------------------------------

struct FileFlags {
    bool OlderKind = false;
};

enum class TLineStatus : std::uint8_t { Header, Error, NoAction, Value };

// Which of the unit settings the file held.
struct TUnitSettingsRead {
    bool CurrencyMode = false;  // A
    bool DimensionMode = false; // B
    bool Power = false;         // C
};

class TProjectFileReader {
public:
    TProjectFileReader(TProjectFileContext& Context, TReadMode Mode)
        : m_context(Context), m_mode(Mode),
          m_system(Mode == TReadMode::Load ? Context.Engine.ReaderSystem : m_checkSystem) {
        DefaultSystem(m_system);
        m_values.Settings = Context.Values.Settings;
    }

    TReadResult Read(const std::string& FileName);
    // The lines of Source; Name stands for it in messages.
    TReadResult ReadFrom(TByteSource& Source, const std::string& Name);

private:
    bool Loading() const { return m_mode == TReadMode::Load; }
    bool Refused() const { return !m_result.Accepted(); }
    void Refuse(TReadError Error) { m_result.Error = std::move(Error); }

    TLineStatus ParseProjectLine(std::string_view Line, FileFlags& Flags);
    void ReportLineError(std::string_view Field);

    TLineStatus Fail(std::string_view Field) {
        m_errorField = Field;
        return TLineStatus::Error;
    }
    // A value that is no number reads as 0, and the user hears of it.
    void NoteReadAsZero(std::string_view Label, std::string_view Text);
    double NumberOrZero(std::string_view Text, std::string_view Label);
    std::int64_t WholeOrZero(std::string_view Text, std::string_view Label);
    bool InParameterRange(int Parameter, double Value) const {
        return InFloatRange(Value, LowestOf(Parameter), HighestOf(Parameter));
    }
    // A setting's number as its field shows it: the project holds the number
    // the program computes with, never the file's further digits.
    double AsEntered(int Parameter, double Value) const {
        return enteredValue(m_context.Registry, Parameter, Value);
    }
    void TakeCurve(TEfficiencyType Type, const std::array<double, ListItemCount>& Points);
    TLineStatus ParseKeyLine(std::string_view Line, std::string_view Trimmed,
                             const FileFlags& Flags);
    TLineStatus ParseLifeCycleKey(const TKeyRule& KeyRule, std::string_view Value);
    TLineStatus ParseList(const TKeyRule& List, std::string_view Value, const FileFlags& Flags);
    TLineStatus ParseCurve(std::size_t Curve);
    TLineStatus ParseApplication();
    TLineStatus ParseInfoLine(std::string_view Line);
    TLineStatus ParseDataEnergySaver();
    static void ParseFileInfo(std::string_view Upper, FileFlags& Flags);

    bool TakeOverNumber(TKey Key, double Value);
    bool TakeOverWhole(TKey Key, std::int64_t Value);
    TLineStatus CheckedNumber(TKey Key, double Value);
    TLineStatus CheckedWhole(TKey Key, std::int64_t Value);
    TLineStatus CheckedCarbonFactor(std::size_t Index, double Value);
    TLineStatus CheckedDriveEfficiency(double Value);

    void EndItem();
    void CompleteSystem(int System, std::int64_t Line);
    void KeepFileValue(TKey Key, std::string_view Value);
    TLineStatus RefuseItemLine(const std::string& What);
    bool Settle();
    bool InitializeSystems();

    TProjectFileContext& m_context;
    const TReadMode m_mode;
    TZelEnergySystem m_checkSystem;
    TZelEnergySystem& m_system;
    // The settings, customer and utility values as read (the last system
    // item's utility keys win; a setting the file lacks keeps the project's);
    // a Load hands them to the project when the file is accepted.
    TProjectValues m_values;
    std::int32_t m_projectType = -1; // -1 none read, else a TProjectType

    TReadResult m_result;
    TSection m_section = TSection::None;
    bool m_sectionSeen = false;
    bool m_itemOpen = false;
    std::int64_t m_itemStartLine = 0;
    std::bitset<KeyRules.size()> m_keysRead; // the keys the current item gave a value
    bool m_utf8Seen = false;                 // a text of the file was UTF-8
    FileFlags m_fileFlags;
    std::int64_t m_lineNumber = 0;
    int m_itemCount = 0;
    int m_itemFieldCount = 0;
    std::optional<TKey> m_lineKey; // the key of the line being read, if it has one
    int m_infoLineCount = 0;
    bool m_systemsFailed = false;
    TUnitSettingsRead m_unitsRead;
    std::string_view m_errorField;

    std::string m_fileName;
    std::string m_upper; // U of the current line
    std::string m_listText;
    std::array<std::string_view, ListItemCount> m_items{};
    // The older data block gives lists point by point; its last point completes them.
    std::array<std::int64_t, ListItemCount> m_saverFlowTime{};
    std::array<std::array<double, ListItemCount>, CurveSections.size()> m_saverCurves{};
};

void TProjectFileReader::ReportLineError(std::string_view Field) {
    std::string text(Field);
    text += " Error: Line ";
    text += std::to_string(m_lineNumber);
    text += '.';
    Refuse({TReadErrorKind::LineError, std::string(Field), m_lineNumber, std::move(text),
            MessageIcon::Error});
}

void TProjectFileReader::NoteReadAsZero(std::string_view Label, std::string_view Text) {
    constexpr std::size_t LongestTextKept = 40;
    ++m_result.ReadAsZeroCount;
    if (m_result.ReadAsZero.size() >= MaxZeroedValuesKept)
        return;
    std::string text(Text.substr(0, LongestTextKept));
    if (Text.size() > LongestTextKept)
        text += "...";
    m_result.ReadAsZero.push_back({m_lineNumber, std::string(Label), std::move(text)});
}

double TProjectFileReader::NumberOrZero(std::string_view Text, std::string_view Label) {
    if (const std::optional<double> number = ReadNumber(Text))
        return *number;
    if (!TrimSpaces(Text).empty())
        NoteReadAsZero(Label, TrimSpaces(Text));
    return 0.0;
}

std::int64_t TProjectFileReader::WholeOrZero(std::string_view Text, std::string_view Label) {
    if (const std::optional<std::int64_t> number = ReadWhole(Text))
        return *number;
    if (!TrimSpaces(Text).empty())
        NoteReadAsZero(Label, TrimSpaces(Text));
    return 0;
}

TReadResult TProjectFileReader::Read(const std::string& FileName) {
    TInputFile in;
    if (std::optional<TReadError> error = in.Open(FileName)) {
        Refuse(std::move(*error));
        return m_result;
    }
    return ReadFrom(in, FileName);
}

TReadResult TProjectFileReader::ReadFrom(TByteSource& Source, const std::string& Name) {
    // A load replaces records and settings that each call for curves; the
    // systems are initialised once, after the last of them.
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_context.Engine.ProjectAnalysis);
    m_fileName = Name;
    TLineReader lines(Source);
    std::string raw;
    std::string converted;
    for (;;) {
        if (Refused())
            return m_result;
        const TLineReader::TResult result = lines.Next(raw);
        if (result == TLineReader::TResult::End)
            break;
        if (result == TLineReader::TResult::TooLong) {
            Refuse(FileError(TReadErrorKind::LineTooLong,
                             "File Error: line " + std::to_string(m_lineNumber + 1) + " of " +
                                 m_fileName + " is longer than " + std::to_string(MaxLineLength) +
                                 " characters."));
            return m_result;
        }
        if (result == TLineReader::TResult::ReadError) {
            Refuse(FileError(TReadErrorKind::CannotRead,
                             "File Error: " + m_fileName +
                                 " cannot be read: " + FileErrorText(Source.LastError()) + "."));
            return m_result;
        }
        ++m_lineNumber;
        // A UTF-8 byte order mark is no part of the first header.
        if (m_lineNumber == 1 && raw.starts_with("\xEF\xBB\xBF")) {
            raw.erase(0, 3);
            m_utf8Seen = true;
        }
        std::string_view line = raw;
        // The program's texts are UTF-8. A file's text is too when it is valid
        // UTF-8; else it is Windows-1252, as files have always been written.
        if (!IsAscii(raw)) {
            if (IsValidUtf8(raw)) {
                m_utf8Seen = true;
            } else {
                converted = Windows1252ToUtf8(raw);
                line = converted;
            }
        }
        m_lineKey.reset();
        switch (ParseProjectLine(line, m_fileFlags)) {
        case TLineStatus::Header:
            if (m_section == TSection::SystemItemStart) {
                m_itemFieldCount = 0;
                m_keysRead.reset();
                DefaultSystem(m_system);
            } else if (m_section == TSection::SystemItemEnd) {
                EndItem();
            }
            break;
        case TLineStatus::Error:
            ReportLineError(m_errorField);
            break;
        case TLineStatus::Value:
            // The forty fields of an item are the keys older readers know;
            // the keys added since do not count.
            if (m_section == TSection::SystemItemStart && !(m_lineKey && IsAddedKey(*m_lineKey)))
                ++m_itemFieldCount;
            break;
        case TLineStatus::NoAction:
            break;
        }
    }
    if (Refused())
        return m_result;
    if (!m_sectionSeen) {
        Refuse(FileError(TReadErrorKind::NotAProjectFile, "File Error."));
        return m_result;
    }
    if (m_itemOpen) {
        Refuse({TReadErrorKind::ItemNotClosed,
                {},
                0,
                "Error: Item not closed.",
                MessageIcon::Question});
        return m_result;
    }
    if (!Settle()) {
        Refuse({TReadErrorKind::UnitsIncomplete,
                {},
                0,
                "Unit settings incomplete: the file holds only some of [CURRENCY MODE], "
                "[POWER] and [DIMENSION MODE].",
                MessageIcon::Error});
        return m_result;
    }
    // A file without a project type is multi-system when it holds more than one system.
    if (m_projectType < 0)
        m_projectType = m_itemCount > 1 ? 1 : 0;
    if (!Loading())
        return m_result;

    TApplicationState& state = m_context.State;
    m_context.Values = m_values;
    state.ProjectType = static_cast<TProjectType>(m_projectType);
    const TProjectSettings& settings = m_values.Settings;
    state.ProjectTextsUtf8 = m_utf8Seen;
    state.CurrencyMode = settings.CurrencyMode;
    state.CustomCurrency = settings.CustomCurrency;
    state.MetricUnits = settings.MetricUnits;
    m_context.Engine.ProjectAnalysis.SetPower_Kw_Selected(settings.PowerKw);
    // Without a program setup (a run without windows) nobody puts the curves
    // and factors in force: the project keeps them for the writer.
    if (m_context.Setup != nullptr)
        m_context.Setup->ApplyProjectSettings(settings);
    if (!InitializeSystems())
        Refuse({TReadErrorKind::SystemsNotSetUp,
                {},
                0,
                "A system of the file cannot be initialised.",
                MessageIcon::Error});
    return m_result;
}

void TProjectFileReader::EndItem() {
    ++m_itemCount;
    if (m_itemCount > MaxSystemCount) {
        Refuse({TReadErrorKind::TooManySystems,
                {},
                m_lineNumber,
                "Too many systems: the file holds more than the " + std::to_string(MaxSystemCount) +
                    " a project may have.",
                MessageIcon::Error});
        return;
    }
    if (m_itemFieldCount > MaxFieldsPerItem) {
        ReportLineError("Item Information");
        return;
    }
    CompleteSystem(m_itemCount, m_itemStartLine);
    if (Loading()) {
        bool success = false;
        if (TZelEnergySystemAnalysis* system =
                m_context.Engine.ProjectAnalysis.SystemAnalysis(m_itemCount))
            system->Clone(success, &m_system);
        m_systemsFailed = m_systemsFailed || !success;
    }
}

// The unit and currency settings from what the file held: all three, the older
// single-system layout without a dimension mode, or none at all.
bool TProjectFileReader::Settle() {
    TProjectSettings& settings = m_values.Settings;
    const bool a = m_unitsRead.CurrencyMode;
    const bool b = m_unitsRead.DimensionMode;
    const bool c = m_unitsRead.Power;
    if (a && b && c)
        return true;
    if (a && c) {
        if (m_itemCount == 0) // the older single-system layout: its block is the system
            CompleteSystem(1, 0);
        m_itemCount = 1;
        settings.MetricUnits = false;
        if (Loading()) {
            m_projectType = 0;
            bool success = false;
            if (TZelEnergySystemAnalysis* system =
                    m_context.Engine.ProjectAnalysis.SystemAnalysis(1))
                system->Clone(success, &m_system);
            m_systemsFailed = m_systemsFailed || !success;
        }
        return true;
    }
    if (!a && !b && !c) {
        settings.CurrencyMode = CurrencyDollar;
        settings.MetricUnits = false;
        settings.PowerKw = false;
        return true;
    }
    return false;
}

// An item's start inside an item, or an end without a start, changes how many
// systems the file holds: the file is damaged, whichever line is wrong.
TLineStatus TProjectFileReader::RefuseItemLine(const std::string& What) {
    Refuse(FileError(TReadErrorKind::ItemOutOfPlace, "File Error: line " +
                                                         std::to_string(m_lineNumber) + " of " +
                                                         m_fileName + " " + What + "."));
    m_result.Error.Line = m_lineNumber;
    return TLineStatus::NoAction;
}

// The values a system cannot be computed or saved without: one the item lacks
// is the value a new system starts with, and the user is told. The older
// single-system layout gives them in its numbered block.
void TProjectFileReader::CompleteSystem(int System, std::int64_t Line) {
    struct TNeeded {
        TKey Key;
        int Parameter;
        std::string_view OlderName;
    };
    static constexpr std::array<TNeeded, 5> needed = {{
        {TKey::Mhp, Prm(TParameter::MotorPower), "P005"},
        {TKey::Mef, Prm(TParameter::MotorEfficiency), "P006"},
        {TKey::Dpw, Prm(TParameter::DaysPerWeek), "P002"},
        {TKey::Hpd, Prm(TParameter::HoursPerDay), "P001"},
        {TKey::Wpy, Prm(TParameter::WeeksPerYear), "P003"},
    }};
    for (const TNeeded& n : needed) {
        if (m_keysRead.test(static_cast<std::size_t>(n.Key)))
            continue;
        const float value = BuiltInParameterDefault(n.Parameter).DefaultValue;
        std::string used = FloatToText(0, 0, true, value);
        switch (n.Key) {
        case TKey::Mhp:
            m_system.SetMotor_Power(value, m_values.Settings.PowerKw,
                                    m_context.Engine.ProjectAnalysis.CompatibilityMode());
            used += m_values.Settings.PowerKw ? " kW" : " hp";
            break;
        case TKey::Mef:
            m_system.SetMtr_Eff(value);
            used += " %";
            break;
        default:
            TakeOverWhole(n.Key, static_cast<std::int64_t>(value));
            break;
        }
        ++m_result.MissingCount;
        if (m_result.Missing.size() < MaxZeroedValuesKept)
            m_result.Missing.push_back({System, Line, std::string(Rule(n.Key).Label),
                                        std::string(Line > 0 ? Rule(n.Key).Name : n.OlderName),
                                        std::move(used)});
    }
}

// The values of the file the program checks but does not compute with are
// kept as the file wrote them, so a save gives them back unchanged. A value
// that is no number reads as 0, which is what a save writes without one.
void TProjectFileReader::KeepFileValue(TKey Key, std::string_view Value) {
    if (!ReadNumber(Value))
        return;
    TKeptFileValues kept = m_system.KeptFileValues();
    std::string text(TrimSpaces(Value));
    if (Key == TKey::Dme)
        kept.DriveMotorEfficiency = std::move(text);
    else if (Key == TKey::Mnr)
        kept.TimesRewound = std::move(text);
    else if (Key == TKey::Mel)
        kept.LostPerRewind = std::move(text);
    else
        return;
    m_system.SetKeptFileValues(kept);
}

bool TProjectFileReader::InitializeSystems() {
    TZelEnergyProjectAnalysis& project = m_context.Engine.ProjectAnalysis;
    project.SetSystemCount(m_itemCount);
    bool success = false;
    TZelEnergyProjectAnalysisSettings settings;
    TZelEnergyProjectAnalysis::Clear(success, settings);
    // A project without systems has nothing to initialise and is fine.
    if (success && m_itemCount > 0)
        project.InitializeAll(success);
    if (!success || m_systemsFailed) {
        project.SetSystemCount(0);
        return false;
    }
    return true;
}

// ---- one line -----------------------------------------------------------------------------------

TLineStatus TProjectFileReader::ParseProjectLine(std::string_view Line, FileFlags& Flags) {
    const std::string_view trimmed = TrimSpaces(Line);
    AssignUpper(m_upper, trimmed);
    const std::string_view u = m_upper;

    if (const auto section = FindSection(u)) {
        if (*section == TSection::SystemItemStart && m_itemOpen)
            return RefuseItemLine("starts a system item before the one started on line " +
                                  std::to_string(m_itemStartLine) + " ended: the file is damaged");
        if (*section == TSection::SystemItemEnd && !m_itemOpen)
            return RefuseItemLine("ends a system item that was never started: the file is damaged");
        m_section = *section;
        m_sectionSeen = true;
        if (m_section == TSection::SystemItemStart) {
            m_itemOpen = true;
            m_itemStartLine = m_lineNumber;
        } else if (m_section == TSection::SystemItemEnd) {
            m_itemOpen = false;
        }
        return TLineStatus::Header;
    }
    if (IsIncompleteHeader(u)) {
        Refuse(FileError(TReadErrorKind::IncompleteHeader,
                         "File Error: line " + std::to_string(m_lineNumber) + " of " + m_fileName +
                             " holds an incomplete section header."));
        return TLineStatus::NoAction;
    }

    // Text values are the line exactly as read, blanks and letter case kept.
    auto text = [&](std::string& Target) {
        if (u.empty())
            return TLineStatus::NoAction;
        Target.assign(Line);
        return TLineStatus::Value;
    };
    TProjectSettings& settings = m_values.Settings;

    switch (m_section) {
    case TSection::Project:
        return text(m_values.Customer.ProjectName);
    case TSection::Contact:
        return text(m_values.Customer.Contact);
    case TSection::Company:
        return text(m_values.Customer.Company);
    case TSection::Title:
        return text(m_values.Customer.Title);
    case TSection::Address:
        return text(m_values.Customer.Address);
    case TSection::City:
        return text(m_values.Customer.City);
    case TSection::State:
        return text(m_values.Customer.State);
    case TSection::Zip:
        return text(m_values.Customer.Zip);
    case TSection::Country:
        return text(m_values.Customer.Country);
    case TSection::TelArea:
        return text(m_values.Customer.AreaCode);
    case TSection::TelNum:
        return text(m_values.Customer.Telephone);
    case TSection::FaxNum:
        return text(m_values.Customer.Fax);
    case TSection::Email:
        return text(m_values.Customer.Email);
    case TSection::Custom1Title:
        return text(settings.Custom1Title);
    case TSection::Custom2Title:
        return text(settings.Custom2Title);
    case TSection::CustomCurrency:
        return text(settings.CustomCurrency);
    case TSection::CarbonFootprintTitle:
        if (u.empty())
            return TLineStatus::NoAction;
        settings.CarbonTitle = std::string(Line);
        return TLineStatus::Value;

    case TSection::Power:
        if (u != "HP" && u != "KW")
            return TLineStatus::NoAction;
        settings.PowerKw = u == "KW";
        m_unitsRead.Power = true;
        return TLineStatus::Value;
    case TSection::CurrencyMode: {
        const int mode = ReadChoice(u, '3');
        if (mode < 0)
            return TLineStatus::NoAction;
        settings.CurrencyMode = mode;
        m_unitsRead.CurrencyMode = true;
        return TLineStatus::Value;
    }
    case TSection::DimensionMode: {
        const int metric = ReadChoice(u, '1');
        if (metric < 0)
            return TLineStatus::NoAction;
        settings.MetricUnits = metric == 1;
        m_unitsRead.DimensionMode = true;
        return TLineStatus::Value;
    }
    case TSection::CarbonFootprintMode: {
        const int selection = ReadChoice(u, '3');
        if (selection < 0)
            return TLineStatus::NoAction;
        settings.CarbonSelection = selection;
        return TLineStatus::Value;
    }
    case TSection::Custom1EfficiencySelected:
    case TSection::Custom2EfficiencySelected: {
        const int selected = ReadChoice(u, '1');
        if (selected < 0)
            return TLineStatus::NoAction;
        (m_section == TSection::Custom1EfficiencySelected ? settings.Custom1Selected
                                                          : settings.Custom2Selected) =
            selected == 1;
        return TLineStatus::Value;
    }
    case TSection::Cfp01:
    case TSection::Cfp02:
    case TSection::Cfp03:
    case TSection::Cfpc1: {
        if (u.empty())
            return TLineStatus::NoAction;
        const auto index =
            static_cast<std::size_t>(m_section) - static_cast<std::size_t>(TSection::Cfp01);
        return CheckedCarbonFactor(index, NumberOrZero(u, CarbonFactorLabel));
    }
    case TSection::DriveEfficiency:
        if (u.empty())
            return TLineStatus::NoAction;
        return CheckedDriveEfficiency(NumberOrZero(u, DriveEfficiencyLabel));
    case TSection::ProjectType: {
        if (u.empty())
            return TLineStatus::NoAction;
        const std::int64_t type = IsDigit(u.front()) ? WholeOrZero(u, "Project Type") : -1;
        if (type < 0 || type > 1)
            return Fail("Project Type");
        m_projectType = static_cast<std::int32_t>(type);
        return TLineStatus::Value;
    }
    case TSection::OutletDamperEfficiency:
    case TSection::InletVaneEfficiency:
    case TSection::ThrottlingValveEfficiency:
    case TSection::Custom1Efficiency:
    case TSection::Custom2Efficiency:
        if (u.empty())
            return TLineStatus::NoAction;
        for (std::size_t c = 0; c < CurveSections.size(); ++c)
            if (CurveSections[c].Section == m_section)
                return ParseCurve(c);
        return TLineStatus::NoAction;
    case TSection::FileInfo:
        ParseFileInfo(u, Flags);
        return TLineStatus::NoAction;
    case TSection::SystemItemStart:
        return ParseKeyLine(Line, trimmed, Flags);
    case TSection::Application:
        return ParseApplication();
    case TSection::Info:
        return ParseInfoLine(Line);
    case TSection::DataEnergySaver:
        return ParseDataEnergySaver();
    case TSection::None:
    case TSection::CarbonFootprintWeight:
    case TSection::Incentive:
    case TSection::SystemItemEnd:
        return TLineStatus::NoAction;
    }
    return TLineStatus::NoAction;
}

// "FILE TYPE : KVX ENERGY FILE ..." marks the older kind; any other file type
// line, and the date line, leave the flags alone.
void TProjectFileReader::ParseFileInfo(std::string_view Upper, FileFlags& Flags) {
    std::array<std::string_view, 2> items{};
    std::size_t count = 0;
    while (count < items.size()) {
        const auto cut = Upper.find(':');
        const std::string_view item = TrimSpaces(Upper.substr(0, cut));
        if (!item.empty())
            items[count++] = item;
        if (cut == std::string_view::npos)
            break;
        Upper.remove_prefix(cut + 1);
    }
    if (count == 2 && items[0] == "FILE TYPE" && items[1].starts_with("KVX ENERGY FILE"))
        Flags.OlderKind = true;
}

TLineStatus TProjectFileReader::ParseCurve(std::size_t Curve) {
    const std::string_view u = m_upper;
    const TCurveSection& section = CurveSections[Curve];
    if (u.find_first_not_of("0123456789-.,") != std::string_view::npos ||
        SplitViews(u, ',', m_items) != ListItemCount)
        return Fail(section.Label);
    std::array<double, ListItemCount> points{};
    for (std::size_t p = 0; p < points.size(); ++p) {
        if (m_items[p].empty() && p + 1 < points.size())
            return Fail(section.Label);
        points[p] = NumberOrZero(m_items[p], section.Label);
        if (!InParameterRange(EfficiencyTypeInfo(section.Type).FirstParameter, points[p]))
            return Fail(section.Label);
    }
    TakeCurve(section.Type, points);
    return TLineStatus::Value;
}

void TProjectFileReader::TakeCurve(TEfficiencyType Type,
                                   const std::array<double, ListItemCount>& Points) {
    const int first = EfficiencyTypeInfo(Type).FirstParameter;
    for (std::size_t p = 0; p < Points.size(); ++p)
        m_values.Settings.Curves[Type][p] = AsEntered(first + static_cast<int>(p), Points[p]);
}

TLineStatus TProjectFileReader::ParseKeyLine(std::string_view Line, std::string_view Trimmed,
                                             const FileFlags& Flags) {
    const std::string_view u = m_upper;
    if (u.size() < 4 || u[3] != '=')
        return TLineStatus::NoAction;
    const TKeyRule* found = FindKeyRule(u.substr(0, 3));
    if (found == nullptr)
        return TLineStatus::NoAction;
    const TKeyRule& rule = Flags.OlderKind ? Rule(OlderKindKey(found->Key)) : *found;
    const std::string_view value = Trimmed.substr(4);
    m_lineKey = rule.Key;
    if (rule.Key == TKey::Lcy || rule.Key == TKey::Lcd || rule.Key == TKey::Lce)
        return ParseLifeCycleKey(rule, value);

    switch (rule.Kind) {
    case TKeyKind::Text: {
        // The text runs to the raw end of the line, so trailing blanks survive.
        const std::string_view raw = Line.substr(Line.find_first_not_of(' ') + 4);
        if (rule.Key == TKey::App)
            m_system.SetApplication_Description(std::string(raw));
        else if (rule.Key == TKey::Cat)
            m_system.SetCatalog_Number(std::string(raw));
        else if (rule.Key == TKey::Dlg)
            m_system.SetLoggedData_Summary(std::string(raw));
        else {
            m_system.SetUtility_Name(std::string(raw));
            m_values.Utility.Name.assign(raw);
        }
        return TLineStatus::Value;
    }
    case TKeyKind::Number: {
        if (value.empty())
            return TLineStatus::NoAction;
        const double number = NumberOrZero(value, rule.Label);
        if (rule.Key == TKey::Mef && Flags.OlderKind) {
            // The older kind holds the efficiency as a fraction: checked as
            // read, then as the percentage it stands for.
            if (static_cast<double>(static_cast<float>(number)) > HighestOf(rule))
                return Fail(rule.Label);
            return CheckedNumber(rule.Key, number * 100);
        }
        const TLineStatus status = CheckedNumber(rule.Key, number);
        if (status != TLineStatus::Error)
            KeepFileValue(rule.Key, value);
        return status;
    }
    case TKeyKind::Whole:
        if (value.empty())
            return TLineStatus::NoAction;
        return CheckedWhole(rule.Key, WholeOrZero(value, rule.Label));
    case TKeyKind::WholeList:
    case TKeyKind::TextList:
        return ParseList(rule, value, Flags);
    }
    return TLineStatus::NoAction;
}

// The project's life-cycle inputs, repeated in every item as the utility values
// are. They came after the 40 fields an item has always been limited to, and
// do not count toward that limit.
TLineStatus TProjectFileReader::ParseLifeCycleKey(const TKeyRule& KeyRule, std::string_view Value) {
    if (Value.empty())
        return TLineStatus::NoAction;
    const double number = KeyRule.Kind == TKeyKind::Whole
                              ? static_cast<double>(WholeOrZero(Value, KeyRule.Label))
                              : NumberOrZero(Value, KeyRule.Label);
    if (number < KeyRule.Lowest || number > KeyRule.Highest)
        return Fail(KeyRule.Label);
    TLifeCycleInputs& lifeCycle = m_values.LifeCycle;
    if (KeyRule.Key == TKey::Lcy)
        lifeCycle.LifeYears = static_cast<int>(number);
    else if (KeyRule.Key == TKey::Lcd)
        lifeCycle.DiscountRatePercent = number;
    else
        lifeCycle.EscalationPercent = number;
    return TLineStatus::NoAction;
}

TLineStatus TProjectFileReader::ParseList(const TKeyRule& List, std::string_view Value,
                                          const FileFlags& Flags) {
    m_listText.clear();
    for (char c : Value)
        if (c != ';')
            m_listText += c;
    if (SplitViews(m_listText, ',', m_items) != ListItemCount)
        return Fail(List.Label);
    if (List.Kind == TKeyKind::TextList) {
        std::array<std::string, ListItemCount> labels;
        for (std::size_t p = 0; p < labels.size(); ++p)
            labels[p] = std::string(TrimSpaces(m_items[p]));
        if (Flags.OlderKind) // the older kind lists point 10 first
            std::reverse(labels.begin(), labels.end());
        for (int p = 1; p <= ListItemCount; ++p)
            m_system.SetFlow_PercentLabel(p, labels[static_cast<std::size_t>(p - 1)]);
        return TLineStatus::Value;
    }

    std::array<std::uint16_t, ListItemCount> values{};
    int sum = 0;
    for (std::size_t p = 0; p < values.size(); ++p) {
        const std::int64_t item = WholeOrZero(m_items[p], List.Label);
        if (!InRange(item, List))
            return Fail(List.Label);
        values[p] = static_cast<std::uint16_t>(item);
        sum += values[p];
        if (List.Key == TKey::Dtc && sum > 100)
            return Fail(List.Label);
    }
    if (Flags.OlderKind) // the older kind lists point 10 first
        std::reverse(values.begin(), values.end());
    for (int p = 1; p <= ListItemCount; ++p) {
        const std::uint16_t v = values[static_cast<std::size_t>(p - 1)];
        if (List.Key == TKey::Prs)
            m_system.SetPeak_Select(p, v != 0);
        else if (List.Key == TKey::Ftc)
            m_system.SetFlow_Percent(p, v);
        else
            m_system.SetFlow_Time(p, v);
    }
    return TLineStatus::Value;
}

// The older "[APPLICATION]" section names the application; it is taken over
// like "ATP", so a cooling tower is refused as well.
TLineStatus TProjectFileReader::ParseApplication() {
    const std::string_view u = m_upper;
    if (u.empty())
        return TLineStatus::NoAction;
    std::int64_t type = -1;
    if (u == "FAN")
        type = ApplicationFan;
    else if (u == "PUMP")
        type = ApplicationPump;
    else if (u == "COOLING TOWER")
        type = ApplicationCoolingTower;
    return CheckedWhole(TKey::Atp, type);
}

// The older "[INFO]" block: twelve lines in fixed order, empty ones included.
TLineStatus TProjectFileReader::ParseInfoLine(std::string_view Line) {
    if (m_infoLineCount >= MaxInfoLines)
        return TLineStatus::NoAction;
    TProjectSettings& settings = m_values.Settings;
    std::array<std::string*, MaxInfoLines> targets = {
        &m_values.Customer.Contact,     &m_values.Customer.Title, &m_values.Customer.Company,
        &m_values.Customer.Address,     &m_values.Customer.Zip,   &m_values.Customer.Country,
        &m_values.Customer.Telephone,   &m_values.Customer.Fax,   &m_values.Customer.Email,
        &m_values.Customer.ProjectName, &settings.Custom1Title,   &settings.Custom2Title};
    targets[static_cast<std::size_t>(m_infoLineCount++)]->assign(Line);
    return TLineStatus::Value;
}

// The older numbered data block: "Pnnn=A1-xx=value", value up to the first ";".
TLineStatus TProjectFileReader::ParseDataEnergySaver() {
    constexpr std::string_view Label = "Data Energy Saver";
    const std::string_view u = m_upper;
    if (u.empty())
        return TLineStatus::NoAction;
    // Twelve characters hold the shortest line, a one-digit value without ";".
    if (u.size() < 12 || u[0] != 'P' || !IsDigit(u[1]) || !IsDigit(u[2]) || !IsDigit(u[3]) ||
        u[4] != '=' || u.substr(5, 3) != "A1-" || !IsDigit(u[8]) || !IsDigit(u[9]) || u[10] != '=')
        return Fail(Label);
    const std::string_view value = u.substr(11, u.find(';', 11) - 11);
    if (value.empty() || value.find_first_not_of("0123456789-.") != std::string_view::npos)
        return Fail(Label);
    const int number = (u[1] - '0') * 100 + (u[2] - '0') * 10 + (u[3] - '0');
    const auto real = [&](TKey Key) { return NumberOrZero(value, Rule(Key).Label); };
    const auto whole = [&](TKey Key) { return WholeOrZero(value, Rule(Key).Label); };
    // Values without a range check still have to fit their 16-bit fields.
    const auto fitsWord = [](std::int64_t Whole) {
        return Whole >= 0 && Whole <= std::numeric_limits<std::uint16_t>::max();
    };

    if (number >= 10 && number <= 19) {
        const std::int64_t time = whole(TKey::Dtc);
        if (!InRange(time, Rule(TKey::Dtc)))
            return Fail(Rule(TKey::Dtc).Label);
        m_saverFlowTime[static_cast<std::size_t>(number - 10)] = time;
        if (number < 19)
            return TLineStatus::NoAction;
        // The shares of the year add up to 100 % at most, as in a "DTC" list.
        std::int64_t sum = 0;
        for (const std::int64_t share : m_saverFlowTime)
            sum += share;
        if (sum > 100)
            return Fail(Rule(TKey::Dtc).Label);
        for (int p = 1; p <= ListItemCount; ++p)
            m_system.SetFlow_Time(
                p, static_cast<std::uint16_t>(m_saverFlowTime[static_cast<std::size_t>(p - 1)]));
        return TLineStatus::Value;
    }
    if (number >= 21 && number <= 70) {
        const auto curve = static_cast<std::size_t>((number - 21) / ListItemCount);
        const auto point = static_cast<std::size_t>((number - 21) % ListItemCount);
        const TCurveSection& section = CurveSections[curve];
        const double efficiency = NumberOrZero(value, section.Label);
        if (!InParameterRange(EfficiencyTypeInfo(section.Type).FirstParameter, efficiency))
            return Fail(section.Label);
        m_saverCurves[curve][point] = efficiency;
        if (point + 1 < ListItemCount)
            return TLineStatus::NoAction;
        TakeCurve(section.Type, m_saverCurves[curve]);
        return TLineStatus::Value;
    }
    switch (number) {
    case 1: {
        const std::int64_t hours = whole(TKey::Hpd);
        if (!fitsWord(hours))
            return Fail(Label);
        return TakeOverWhole(TKey::Hpd, hours) ? TLineStatus::Value : TLineStatus::NoAction;
    }
    case 2:
        return CheckedWhole(TKey::Dpw, whole(TKey::Dpw));
    case 3:
        return CheckedWhole(TKey::Wpy, whole(TKey::Wpy));
    case 4:
        return CheckedNumber(TKey::Urt, real(TKey::Urt) * 0.01); // hundredths
    case 5:
        return CheckedNumber(TKey::Mhp, real(TKey::Mhp));
    case 6:
        // A percentage here, even in the older kind.
        return CheckedNumber(TKey::Mef, real(TKey::Mef));
    case 7:
    case 20:
        return CheckedDriveEfficiency(NumberOrZero(value, DriveEfficiencyLabel));
    case 8:
        return CheckedNumber(TKey::Umr, real(TKey::Umr));
    case 9:
        return CheckedNumber(TKey::Spr, real(TKey::Spr));
    case 71:
    case 72: {
        const int selected = ReadChoice(value, '1');
        if (selected < 0)
            return Fail(Label);
        (number == 71 ? m_values.Settings.Custom1Selected : m_values.Settings.Custom2Selected) =
            selected == 1;
        return TLineStatus::Value;
    }
    case 73: {
        const std::int64_t interval = whole(TKey::Umi);
        if (!fitsWord(interval))
            return Fail(Label);
        return TakeOverWhole(TKey::Umi, interval) ? TLineStatus::Value : TLineStatus::NoAction;
    }
    case 74:
        return CheckedCarbonFactor(3, NumberOrZero(value, CarbonFactorLabel));
    case 75:
        return TLineStatus::NoAction;
    case 76:
    case 77:
    case 78:
        return CheckedCarbonFactor(static_cast<std::size_t>(number - 76),
                                   NumberOrZero(value, CarbonFactorLabel));
    default:
        return Fail(Label);
    }
}

TLineStatus TProjectFileReader::CheckedNumber(TKey Key, double Value) {
    const TKeyRule& rule = Rule(Key);
    if (!InFloatRange(Value, LowestOf(rule), HighestOf(rule)))
        return Fail(rule.Label);
    return TakeOverNumber(Key, Value) ? TLineStatus::Value : TLineStatus::NoAction;
}

// Index: 0 coal, 1 natural gas, 2 oil, 3 user defined.
TLineStatus TProjectFileReader::CheckedCarbonFactor(std::size_t Index, double Value) {
    if (!InFloatRange(Value, LowestOf(CarbonFactorParameter(Index)), HighestCarbonFactor))
        return Fail(CarbonFactorLabel);
    m_values.Settings.CarbonFactors[Index] = AsEntered(CarbonFactorParameter(Index), Value);
    return TLineStatus::Value;
}

TLineStatus TProjectFileReader::CheckedDriveEfficiency(double Value) {
    if (!InParameterRange(Prm(TParameter::DriveEfficiency), Value))
        return Fail(DriveEfficiencyLabel);
    m_values.Settings.DriveEfficiency = AsEntered(Prm(TParameter::DriveEfficiency), Value);
    return TLineStatus::Value;
}

TLineStatus TProjectFileReader::CheckedWhole(TKey Key, std::int64_t Value) {
    const TKeyRule& rule = Rule(Key);
    if (!InRange(Value, rule))
        return Fail(rule.Label);
    return TakeOverWhole(Key, Value) ? TLineStatus::Value : TLineStatus::NoAction;
}

// The values the writer stores are taken over, so a saved project opens with
// the inputs it was saved with (motor details, demand charge and rebate
// included). Not the drive's motor efficiency and the rewind values: no field
// edits them, and taken over they change the results absurdly (a "DME" of 1 is
// a 1 % motor efficiency with the drive). False for a key that is only checked.
bool TProjectFileReader::TakeOverNumber(TKey Key, double Value) {
    m_keysRead.set(static_cast<std::size_t>(Key));
    const auto v = static_cast<float>(Value);
    switch (Key) {
    case TKey::Mhr:
        m_system.SetHead(v);
        return true;
    case TKey::Mfl:
        m_system.SetFla(v);
        return true;
    case TKey::Mpr:
        m_system.SetMotor_Price(v);
        return true;
    case TKey::Dch:
        m_system.SetDemand_Charge(v);
        m_values.Utility.DemandCharge = v;
        return true;
    case TKey::Dmr:
        m_system.SetDemand_Rebate(v);
        m_values.Utility.DemandRebate = v;
        return true;
    case TKey::Inc:
        m_system.SetInstallation_Cost(v);
        return true;
    case TKey::Spr:
        m_system.SetDrive_Sell_Price(v);
        return true;
    case TKey::Mef:
        m_system.SetMtr_Eff(v);
        return true;
    case TKey::Mhp:
        m_system.SetMtr_Hp(v, m_context.Engine.ProjectAnalysis.CompatibilityMode());
        return true;
    case TKey::Art:
        m_system.SetAlternate_Rate(v);
        m_values.Utility.AlternateRate = v;
        return true;
    case TKey::Urb:
        m_values.Utility.ProjectRebate = v;
        return true;
    case TKey::Umr:
        m_system.SetUtility_MotorPowerRebate(v);
        return true;
    case TKey::Urt:
        m_system.SetUtility_Rate(v);
        m_values.Utility.Rate = v;
        return true;
    case TKey::Ssh:
        m_system.SetFlow_StaticHeadShare(v);
        return true;
    default:
        return false;
    }
}

// The value is in range for its field (checked by the caller).
bool TProjectFileReader::TakeOverWhole(TKey Key, std::int64_t Value) {
    m_keysRead.set(static_cast<std::size_t>(Key));
    const auto i = static_cast<std::int32_t>(Value);
    const auto w = static_cast<std::uint16_t>(Value);
    switch (Key) {
    case TKey::Atp:
        m_system.SetApplication_Type(i);
        return true;
    case TKey::Asc:
        m_system.SetAutoSearchChanged(i != 0);
        return true;
    case TKey::Asd:
        m_system.SetAutoSearchDrive(i != 0);
        return true;
    case TKey::Byr:
        m_system.SetBypass_Required(w);
        return true;
    case TKey::Mrm:
        m_system.SetMotor_Rpm(i);
        return true;
    case TKey::Mvl:
        m_system.SetVoltage(i);
        return true;
    case TKey::Flw:
        m_system.SetFlow_Control(i);
        m_system.SetFlow_IsAcrossTheLine(i == FlowControlAcrossTheLine);
        return true;
    case TKey::Chu:
        m_system.setDemandUnit(i);
        m_values.Utility.DemandUnit = i != 0 ? TDemandUnit::Kva : TDemandUnit::Kw;
        return true;
    case TKey::Nsy:
        m_system.SetSystems(w);
        return true;
    case TKey::Dpw:
        m_system.SetDays_PerWeek(w);
        return true;
    case TKey::Hpd:
        m_system.SetHours_PerDay(w);
        return true;
    case TKey::Hpy:
        m_system.SetHours_PerYear(w);
        return true;
    case TKey::Hsl:
        m_system.SetHoursSelect(w);
        return true;
    case TKey::Wpy:
        m_system.SetWeeks_PerYear(w);
        return true;
    case TKey::Uri:
        // The project's incentive interval, so a "Yearly" incentive survives a reopen.
        m_values.Utility.IncentiveYearly = w == 0;
        return true;
    case TKey::Umi:
        m_system.SetUtility_MotorPowerRebateInterval(w);
        return true;
    case TKey::Urp:
        m_system.SetUtility_MotorPowerRebatePer(i);
        return true;
    case TKey::Msp:
        m_system.SetFlow_MinimumSpeed(w);
        return true;
    default:
        return false;
    }
}

} // namespace

TReadResult ReadProjectFileQuietly(TProjectFileContext& Context, const std::string& FileName,
                                   TReadMode Mode) {
    TProjectFileReader reader(Context, Mode);
    return reader.Read(FileName);
}

TReadResult CheckProjectText(TProjectFileContext& Context, std::string_view Text,
                             const std::string& Name) {
    TProjectFileReader reader(Context, TReadMode::Check);
    TTextSource source(Text);
    return reader.ReadFrom(source, Name);
}

bool ReadProjectFile(TProjectFileContext& Context, const std::string& FileName, TReadMode Mode) {
    const TReadResult result = ReadProjectFileQuietly(Context, FileName, Mode);
    if (!result.Accepted()) {
        ShowReadError(Context.Messages, result.Error);
        return false;
    }
    // Once per opening: the Check pass before a Load finds the same values.
    if (Mode == TReadMode::Load)
        if (const std::string text = ReadWarningsMessage(result, ReadAsZeroLinesShown);
            !text.empty())
            Context.Messages.Show(text, MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

std::optional<TReadError> ProjectFileAccessError(const std::string& FileName) {
    TInputFile file;
    return file.Open(FileName);
}

bool ReadsAsSectionHeader(std::string_view Line) {
    std::string upper;
    AssignUpper(upper, TrimSpaces(Line));
    return FindSection(upper).has_value() || IsIncompleteHeader(upper);
}

std::string ReadWarningsMessage(const TReadResult& Result, std::size_t MaxLines) {
    std::string text;
    std::size_t shown = 0;
    const auto add = [&](const std::string& Line) {
        if (shown++ > 0)
            text += '\n';
        text += Line;
    };
    auto zero = Result.ReadAsZero.begin();
    auto missing = Result.Missing.begin();
    while (shown < MaxLines &&
           (zero != Result.ReadAsZero.end() || missing != Result.Missing.end())) {
        if (missing == Result.Missing.end() ||
            (zero != Result.ReadAsZero.end() &&
             (missing->Line == 0 || zero->Line <= missing->Line))) {
            add("Line " + std::to_string(zero->Line) + ": " + zero->Label + " \"" + zero->Text +
                "\" is not a number and was read as 0.");
            ++zero;
            continue;
        }
        const std::string where = missing->Line > 0
                                      ? "Line " + std::to_string(missing->Line) + ": system " +
                                            std::to_string(missing->System)
                                      : std::string("The system");
        add(where + " has no " + missing->Label + " (" + missing->Key + "); it opens with " +
            missing->Used + ".");
        ++missing;
    }
    const auto more =
        Result.ReadAsZeroCount + Result.MissingCount - static_cast<std::int64_t>(shown);
    if (more > 0)
        text += "\n... and " + std::to_string(more) + " more warnings.";
    return text;
}

void ShowReadError(UserMessages& Messages, const TReadError& Error) {
    if (Error.Kind != TReadErrorKind::None)
        Messages.Show(Error.Message, Error.Icon, MessageButtons::Ok);
}

std::string ReadAsZeroMessage(const TReadResult& Result, std::size_t MaxLines) {
    std::string text;
    std::size_t shown = 0;
    for (const TZeroedValue& value : Result.ReadAsZero) {
        if (shown == MaxLines)
            break;
        if (shown++ > 0)
            text += '\n';
        text += "Line " + std::to_string(value.Line) + ": " + value.Label + " \"" + value.Text +
                "\" is not a number and was read as 0.";
    }
    const auto more = Result.ReadAsZeroCount - static_cast<std::int64_t>(shown);
    if (more > 0)
        text += "\n... and " + std::to_string(more) + " more values were read as 0.";
    return text;
}
