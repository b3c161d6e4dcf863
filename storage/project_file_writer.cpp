// Writes the open project in the program's own project file format: the
// header block, 34 project sections, then one block of key lines per system in
// the order of the systems tree. Only input data is stored; every result is
// recomputed after reading.
#include "storage/project_file.h"

#include "engine/text_routines.h"
#include "engine/unit_conversion.h"
#include "storage/safe_file_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class TEntryKind { KeyLine, ListKeyLine, Section, ClosingSection };

// A text value is one line of the file: a line break inside it would start a
// new line (and could forge a section), so it becomes a blank.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// A text pasted into a field ("[CONTACT]" from an e-mail) that would read back
// as a section header would end its section and open another: its brackets
// become parentheses, so it reads back as the text it nearly was.
std::string NotAHeader(std::string text) {
    if (!ReadsAsSectionHeader(text))
        return text;
    const auto open = text.find('[');
    text[open] = '(';
    if (const auto close = text.rfind(']'); close != std::string::npos && close > open)
        text[close] = ')';
    return text;
}

std::string ListItem(std::string text) {
    for (char& c : text)
        if (c == ',' || c == ';')
            c = ' ';
    return text;
}

class ProjectFileWriter {
public:
    explicit ProjectFileWriter(const TParameterRegistry& registry) : m_registry(registry) {}

    // Appends one entry; an entry without a key writes nothing, and a key line
    // without a value is left out altogether.
    void WriteEntry(TEntryKind Kind, const std::string& Key, const std::string& Value) {
        if (Key.empty())
            return;
        switch (Kind) {
        case TEntryKind::KeyLine:
            if (!Value.empty())
                Line(Key + "=" + Value);
            break;
        case TEntryKind::ListKeyLine:
            if (!Value.empty())
                Line(Key + "=" + Value + ";");
            break;
        case TEntryKind::Section:
            Line("[" + Key + "]");
            if (!Value.empty())
                Line(Value);
            break;
        case TEntryKind::ClosingSection:
            Line("[" + Key + "]");
            Line("");
            if (!Value.empty()) {
                Line(Value);
                Line("");
            }
            break;
        }
    }

    void Section(const std::string& name, const std::string& value) {
        std::string text = NotAHeader(OneLine(value));
        // A line of blanks reads back as no text at all: it is written as none.
        if (text.find_first_not_of(' ') == std::string::npos)
            text.clear();
        WriteEntry(TEntryKind::Section, name, text);
    }
    void Key(const std::string& key, const std::string& value) {
        WriteEntry(TEntryKind::KeyLine, key, OneLine(value));
    }
    void List(const std::string& key, const std::string& value) {
        WriteEntry(TEntryKind::ListKeyLine, key, OneLine(value));
    }

    // A number with the decimals of its parameter, "." as decimal point.
    std::string Fixed(double value, int parameter) const {
        return FloatToText(0, m_registry.PrmDecimals(parameter), true, value);
    }
    static std::string Int(std::int64_t value) { return std::to_string(value); }
    static std::string Flag(bool value) { return value ? "1" : "0"; }

    // The file's bytes: Windows-1252, which older readers need, when every
    // character fits and the project's file did not hold UTF-8; else UTF-8,
    // so no character is lost.
    std::string Encoded(bool Utf8) const {
        if (!Utf8 && FitsWindows1252(m_content))
            return Utf8ToWindows1252(m_content);
        return m_content;
    }

    void Line(const std::string& text) {
        m_content += text;
        m_content += "\r\n";
    }

private:
    const TParameterRegistry& m_registry;
    std::string m_content;
};

template <typename Item> std::string JoinPoints(Item item) {
    std::string list;
    for (int p = 1; p <= FlowPointCount; ++p) {
        if (p > 1)
            list += ",";
        list += item(p);
    }
    return list;
}

void WriteProjectSections(ProjectFileWriter& w, const TProjectFileContext& c) {
    const TApplicationState& s = c.State;
    const TCustomerValues& f = c.Values.Customer;
    const TProjectSettings& settings = c.Values.Settings;
    // The numbers as their fields hold them: single precision.
    const auto fixed = [&w](double Value, int Parameter) {
        return w.Fixed(static_cast<float>(Value), Parameter);
    };

    w.Section("PROJECT", f.ProjectName);
    w.Section("POWER", settings.PowerKw ? "KW" : "HP");
    w.Section("CURRENCY MODE", ProjectFileWriter::Int(settings.CurrencyMode));
    w.Section("CUSTOM CURRENCY", settings.CustomCurrency);
    w.Section("DIMENSION MODE", ProjectFileWriter::Flag(settings.MetricUnits));
    w.Section("CARBON FOOTPRINT MODE", ProjectFileWriter::Int(settings.CarbonSelection));
    w.Section("CARBON FOOTPRINT TITLE", settings.CarbonTitle);
    for (std::size_t i = 0; i < CarbonFactors().size(); ++i)
        w.Section(CarbonFactors()[i].FileSection,
                  fixed(settings.CarbonFactors[i], CarbonFactors()[i].Parameter));
    w.Section("DRIVE EFFICIENCY",
              fixed(settings.DriveEfficiency, Prm(TParameter::DriveEfficiency)));
    w.Section("PROJECT-TYPE", ProjectFileWriter::Flag(s.ProjectType == TProjectType::MultiSystem));
    w.Section("CONTACT", f.Contact);
    w.Section("COMPANY", f.Company);
    w.Section("TITLE", f.Title);
    w.Section("ADDRESS", f.Address);
    w.Section("CITY", f.City);
    w.Section("STATE", f.State);
    w.Section("ZIP", f.Zip);
    w.Section("COUNTRY", f.Country);
    w.Section("TEL-AREA", f.AreaCode);
    w.Section("TELNUM", f.Telephone);
    w.Section("FAXNUM", f.Fax);
    w.Section("EMAIL", f.Email);
    w.Section("CUSTOM1 EFFICIENCY SELECTED", ProjectFileWriter::Flag(settings.Custom1Selected));
    w.Section("CUSTOM2 EFFICIENCY SELECTED", ProjectFileWriter::Flag(settings.Custom2Selected));
    w.Section("CUSTOM1 TITLE", settings.Custom1Title);
    w.Section("CUSTOM2 TITLE", settings.Custom2Title);
    for (const TEfficiencyType type : ProjectFileCurves) {
        const int first = EfficiencyTypeInfo(type).FirstParameter;
        w.Section(EfficiencyTypeInfo(type).FileSection, JoinPoints([&](int p) {
                      return fixed(settings.Curves[type][static_cast<std::size_t>(p - 1)],
                                   first + p - 1);
                  }));
    }
}

// The file holds the motor power in hp. A kW project's power (7.5 kW is
// 10.0577 hp) gets as many decimals as it takes for the reader to arrive at
// the same kW again: one decimal would reopen it as 7.532 kW.
std::string MotorPowerText(const ProjectFileWriter& w, const TZelEnergySystem& System, bool PowerKw,
                           TZelCompatibilityMode Rules) {
    std::string text = w.Fixed(System.Mtr_Hp(), Prm(TParameter::MotorPower));
    if (!PowerKw)
        return text;
    constexpr int MostDecimals = 7; // a float holds no more
    const float kw = System.Mtr_Kw();
    const auto kwReadBack = [Rules](const std::string& Text) {
        const auto hp = static_cast<float>(TextToFloat(Text, true, 0));
        return static_cast<float>(HpToKw(hp, Rules));
    };
    std::string best = text;
    float bestError = std::fabs(kwReadBack(text) - kw);
    for (int decimals = 1; decimals <= MostDecimals && bestError > 0; ++decimals) {
        text = FloatToText(0, decimals, true, System.Mtr_Hp());
        if (const float error = std::fabs(kwReadBack(text) - kw); error < bestError) {
            best = text;
            bestError = error;
        }
    }
    return best;
}

// Only values that differ from the defaults, so a project that never set them
// is written as before.
void WriteLifeCycleKeys(ProjectFileWriter& w, const TLifeCycleInputs& LifeCycle) {
    const TLifeCycleInputs defaults;
    if (LifeCycle.LifeYears != defaults.LifeYears)
        w.Key("LCY", ProjectFileWriter::Int(LifeCycle.LifeYears));
    if (LifeCycle.DiscountRatePercent != defaults.DiscountRatePercent)
        w.Key("LCD", FloatToText(0, LifeCyclePercentDecimals, true, LifeCycle.DiscountRatePercent));
    if (LifeCycle.EscalationPercent != defaults.EscalationPercent)
        w.Key("LCE", FloatToText(0, LifeCyclePercentDecimals, true, LifeCycle.EscalationPercent));
}

void WriteSystemItem(ProjectFileWriter& w, const TProjectFileContext& c,
                     const TZelEnergySystem& system) {
    const TUtilityValues& u = c.Values.Utility;
    using W = ProjectFileWriter;

    w.Section("SYSTEM ITEM START", "");
    w.Key("APP", system.Application_Description());
    w.Key("ATP", W::Int(system.Application_Type()));
    w.Key("ASC", W::Flag(system.AutoSearchChanged()));
    w.Key("ASD", W::Flag(system.AutoSearchDrive()));
    w.Key("BYR", W::Int(system.Bypass_Required()));
    w.Key("CAT", system.Catalog_Number());
    w.Key("INC", w.Fixed(system.Installation_Cost(), Prm(TParameter::InstallationCost)));
    // Values the program does not compute with go back as the file held them.
    const TKeptFileValues& kept = system.KeptFileValues();
    const auto keptOr = [](const std::string& Kept, std::string Today) {
        return Kept.empty() ? Today : Kept;
    };
    w.Key("DME", keptOr(kept.DriveMotorEfficiency, w.Fixed(system.Drive_MotorEfficiency(),
                                                           Prm(TParameter::DriveMotorEfficiency))));
    w.Key("SPR", w.Fixed(system.Drive_Sell_Price(), Prm(TParameter::DrivePrice)));
    w.List("PRS", JoinPoints([&](int p) { return W::Flag(system.Peak_Select(p)); }));
    w.Key("MHR", w.Fixed(system.Head(), Prm(TParameter::MinimumHead)));
    // Static head and minimum speed only when set: files without them stay as they were.
    if (system.Flow_StaticHeadShare() != 0)
        w.Key("SSH", FloatToText(0, 1, true, system.Flow_StaticHeadShare()));
    if (system.Flow_MinimumSpeed() != 0)
        w.Key("MSP", W::Int(system.Flow_MinimumSpeed()));
    w.List("FTC", JoinPoints([&](int p) { return W::Int(system.Flow_Percent(p)); }));
    // "," and ";" separate the list: inside a label they would split it on reading.
    w.List("FPL", JoinPoints([&](int p) { return ListItem(system.Flow_PercentLabel(p)); }));
    w.List("DTC", JoinPoints([&](int p) { return W::Int(system.Flow_Time(p)); }));
    w.Key("FLW", W::Int(system.Flow_Control()));
    // No choice made bills per kW; the file keeps a value its reader accepts.
    w.Key("CHU", W::Int(static_cast<int>(u.DemandUnit)));
    w.Key("MEF", w.Fixed(system.Mtr_Eff(), Prm(TParameter::MotorEfficiency)));
    w.Key("MEL", keptOr(kept.LostPerRewind, w.Fixed(system.Motor_EfficiencyLostPerRewind(),
                                                    Prm(TParameter::LostPerRewind))));
    w.Key("MFL", w.Fixed(system.Fla(), Prm(TParameter::Fla)));
    w.Key("MNR", keptOr(kept.TimesRewound, w.Fixed(system.Motor_NumberOfTimesRewound(),
                                                   Prm(TParameter::TimesRewound))));
    w.Key("MHP", MotorPowerText(w, system, c.Values.Settings.PowerKw,
                                c.Engine.ProjectAnalysis.CompatibilityMode()));
    w.Key("MPR", w.Fixed(system.Motor_Price(), Prm(TParameter::MotorPrice)));
    w.Key("MRM", w.Fixed(system.Motor_Rpm(), Prm(TParameter::MotorRpm)));
    w.Key("MVL", W::Int(system.Voltage()));
    w.Key("NSY", W::Int(system.Systems()));
    w.Key("DPW", W::Int(system.Days_PerWeek()));
    w.Key("HPD", W::Int(system.Hours_PerDay()));
    w.Key("HPY", W::Int(system.Hours_PerYear()));
    w.Key("HSL", W::Int(system.HoursSelect()));
    w.Key("WPY", W::Int(system.Weeks_PerYear()));
    // The project's utility values, repeated in every item.
    w.Key("ART", w.Fixed(u.AlternateRate, Prm(TParameter::AlternateRate)));
    w.Key("DCH", w.Fixed(u.DemandCharge, Prm(TParameter::DemandCharge)));
    w.Key("DMR", w.Fixed(system.Demand_Rebate(), Prm(TParameter::DemandRebate)));
    w.Key("URB", w.Fixed(u.ProjectRebate, Prm(TParameter::ProjectRebate)));
    w.Key("URI", u.IncentiveYearly ? "0" : "1");
    w.Key("UMR", w.Fixed(system.Utility_MotorPowerRebate(), Prm(TParameter::MotorPowerRebate)));
    w.Key("UMI", W::Int(system.Utility_MotorPowerRebateInterval()));
    w.Key("URP", W::Int(system.Utility_MotorPowerRebatePer()));
    w.Key("UNM", u.Name);
    w.Key("URT", w.Fixed(u.Rate, Prm(TParameter::Rate)));
    if (!system.LoggedData_Summary().empty())
        w.Key("DLG", system.LoggedData_Summary());
    WriteLifeCycleKeys(w, c.Values.LifeCycle);
    w.WriteEntry(TEntryKind::ClosingSection, "SYSTEM ITEM END", "");
}

// The systems in tree order; a single-system project has at most its one system.
std::vector<const TZelEnergySystem*> SystemsToWrite(const TProjectFileContext& c) {
    const TZelEnergyProjectAnalysis& project = c.Engine.ProjectAnalysis;
    const int count = c.State.ProjectType == TProjectType::MultiSystem
                          ? project.SystemCount()
                          : std::min(project.SystemCount(), 1);
    std::vector<const TZelEnergySystem*> systems;
    for (int i = 1; i <= count; ++i) {
        int index = c.State.ProjectType == TProjectType::MultiSystem
                        ? c.State.SystemOrder[static_cast<std::size_t>(i)]
                        : 1;
        if (!project.IsValidSystemIndex(index))
            index = i; // an order never built: index order
        systems.push_back(project.SystemAnalysis(index));
    }
    return systems;
}

// Why a project's text would not open again, naming the system by its place
// in the tree and its name when the refused line lies in a system item.
std::string NotReadableAgain(const std::string& FileName, const TReadError& Error,
                             std::string_view Content,
                             const std::vector<const TZelEnergySystem*>& Systems) {
    std::string text = "File Error: " + FileName + " was not saved: ";
    // The system whose item holds the refused line, counted in the order written.
    std::size_t item = 0;
    bool inItem = false;
    std::size_t at = 0;
    for (std::int64_t line = 1; line < Error.Line && at < Content.size(); ++line) {
        const std::size_t end = std::min(Content.find("\r\n", at), Content.size());
        const std::string_view lineText = Content.substr(at, end - at);
        if (lineText == "[SYSTEM ITEM START]") {
            ++item;
            inItem = true;
        } else if (lineText == "[SYSTEM ITEM END]") {
            inItem = false;
        }
        at = end + 2;
    }
    if (Error.Kind == TReadErrorKind::LineError && inItem && item <= Systems.size()) {
        const std::string& name = Systems[item - 1]->Application_Description();
        text += "the " + Error.Label + " value of system " + std::to_string(item) +
                (name.empty() ? "" : " (" + name + ")") +
                " is one the program would refuse when opening the file again.";
    } else {
        text += "the program would refuse the file when opening it again (" + Error.Message + ").";
    }
    return text;
}

} // namespace

std::string ProjectFileText(const TProjectFileContext& Context, const std::string& DateText) {
    ProjectFileWriter writer(Context.Registry);
    writer.Section("FILE INFO", ProjectFileTypeLine);
    writer.Line("DATE       : " + OneLine(DateText));
    WriteProjectSections(writer, Context);
    for (const TZelEnergySystem* system : SystemsToWrite(Context))
        WriteSystemItem(writer, Context, *system);
    return writer.Encoded(Context.State.ProjectTextsUtf8);
}

bool WriteProjectFile(TProjectFileContext& Context, const std::string& FileName,
                      const std::string& DateText) {
    const std::vector<const TZelEnergySystem*> systems = SystemsToWrite(Context);
    const std::string content = ProjectFileText(Context, DateText);
    // A value the reader refuses would make a file the program cannot open
    // again: the old file is kept and the user is told what to correct.
    const TReadResult check = CheckProjectText(Context, content, FileName);
    if (!check.Accepted()) {
        Context.Messages.Show(NotReadableAgain(FileName, check.Error, content, systems),
                              MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    if (const std::optional<std::string> error = SaveFileSafely(FileName, content)) {
        Context.Messages.Show(*error, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}
