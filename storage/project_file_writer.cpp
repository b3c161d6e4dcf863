// Writes the open project in the program's own project file format: the
// header block, 34 project sections, then one block of key lines per system in
// the order of the systems tree. Only input data is stored; every result is
// recomputed after reading.
#include "storage/project_file.h"

#include "engine/text_routines.h"
#include "storage/safe_file_save.h"

#include <algorithm>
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
        WriteEntry(TEntryKind::Section, name, NotAHeader(OneLine(value)));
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

    const std::string& Content() const { return m_content; }

    void Line(const std::string& text) {
        m_content += Utf8ToWindows1252(text);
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
    const TZelEnergyProjectAnalysis& project = c.Engine.ProjectAnalysis;
    const TParameterRegistry& r = c.Registry;
    const TApplicationState& s = c.State;
    const TWorkspaceFields& f = c.Workspace;

    w.Section("PROJECT", f.ProjectName);
    w.Section("POWER", project.Power_Kw_Selected() ? "KW" : "HP");
    w.Section("CURRENCY MODE", ProjectFileWriter::Int(s.CurrencyMode));
    w.Section("CUSTOM CURRENCY", s.CustomCurrency);
    w.Section("DIMENSION MODE", ProjectFileWriter::Flag(s.MetricUnits));
    w.Section("CARBON FOOTPRINT MODE",
              ProjectFileWriter::Int(project.Carbon_Foot_Print_Selection()));
    w.Section("CARBON FOOTPRINT TITLE", s.CarbonFootprintTitle);
    for (const TCarbonFactorInfo& factor : CarbonFactors())
        w.Section(factor.FileSection, w.Fixed(r.PrmValue(factor.Parameter), factor.Parameter));
    w.Section("DRIVE EFFICIENCY", w.Fixed(r.PrmValue(kPrmDriveEfficiency), kPrmDriveEfficiency));
    w.Section("PROJECT-TYPE", ProjectFileWriter::Flag(s.ProjectType == TProjectType::MultiSystem));
    w.Section("CONTACT", f.ContactFor);
    w.Section("COMPANY", f.CompanyFor);
    w.Section("TITLE", f.TitleFor);
    w.Section("ADDRESS", f.AddressFor);
    w.Section("CITY", f.CityFor);
    w.Section("STATE", f.StateFor);
    w.Section("ZIP", f.ZipFor);
    w.Section("COUNTRY", f.CountryFor);
    w.Section("TEL-AREA", f.AreaCodeFor);
    w.Section("TELNUM", f.TelFor);
    w.Section("FAXNUM", f.FaxFor);
    w.Section("EMAIL", f.EmailFor);
    w.Section("CUSTOM1 EFFICIENCY SELECTED", ProjectFileWriter::Flag(s.Custom1Selected));
    w.Section("CUSTOM2 EFFICIENCY SELECTED", ProjectFileWriter::Flag(s.Custom2Selected));
    w.Section("CUSTOM1 TITLE", s.Custom1Title);
    w.Section("CUSTOM2 TITLE", s.Custom2Title);
    for (TEfficiencyType type :
         {vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2}) {
        const int first = EfficiencyTypeInfo(type).FirstParameter;
        w.Section(EfficiencyTypeInfo(type).FileSection, JoinPoints([&](int p) {
                      const int n = first + p - 1;
                      return w.Fixed(r.PrmValue(n), n);
                  }));
    }
}

void WriteSystemItem(ProjectFileWriter& w, const TProjectFileContext& c,
                     const TZelEnergySystem& system) {
    const TParameterRegistry& r = c.Registry;
    const TWorkspaceFields& f = c.Workspace;
    using W = ProjectFileWriter;

    w.Section("SYSTEM ITEM START", "");
    w.Key("APP", system.Application_Description());
    w.Key("ATP", W::Int(system.Application_Type()));
    w.Key("ASC", W::Flag(system.AutoSearchChanged()));
    w.Key("ASD", W::Flag(system.AutoSearchDrive()));
    w.Key("BYR", W::Int(system.Bypass_Required()));
    w.Key("CAT", system.Catalog_Number());
    w.Key("INC", w.Fixed(system.Installation_Cost(), kPrmInstallationCost));
    w.Key("DME", w.Fixed(system.Drive_MotorEfficiency(), kPrmDriveMotorEfficiency));
    w.Key("SPR", w.Fixed(system.Drive_Sell_Price(), kPrmDrivePrice));
    w.List("PRS", JoinPoints([&](int p) { return W::Flag(system.Peak_Select(p)); }));
    w.Key("MHR", w.Fixed(system.Head(), kPrmMinimumHead));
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
    w.Key("CHU", W::Int(f.KvaKw == 1 ? 1 : 0));
    w.Key("MEF", w.Fixed(system.Mtr_Eff(), kPrmMotorEfficiency));
    w.Key("MEL", w.Fixed(system.Motor_EfficiencyLostPerRewind(), kPrmLostPerRewind));
    w.Key("MFL", w.Fixed(system.Fla(), kPrmFla));
    w.Key("MNR", w.Fixed(system.Motor_NumberOfTimesRewound(), kPrmTimesRewound));
    w.Key("MHP", w.Fixed(system.Mtr_Hp(), kPrmMotorPower));
    w.Key("MPR", w.Fixed(system.Motor_Price(), kPrmMotorPrice));
    w.Key("MRM", w.Fixed(system.Motor_Rpm(), kPrmMotorRpm));
    w.Key("MVL", W::Int(system.Voltage()));
    w.Key("NSY", W::Int(system.Systems()));
    w.Key("DPW", W::Int(system.Days_PerWeek()));
    w.Key("HPD", W::Int(system.Hours_PerDay()));
    w.Key("HPY", W::Int(system.Hours_PerYear()));
    w.Key("HSL", W::Int(system.HoursSelect()));
    w.Key("WPY", W::Int(system.Weeks_PerYear()));
    // The project's utility values as the estimator shows them, repeated in every item.
    w.Key("ART", w.Fixed(r.EditSingle(kPrmAlternateRate, 0), kPrmAlternateRate));
    w.Key("DCH", w.Fixed(r.EditSingle(kPrmDemandCharge, 0), kPrmDemandCharge));
    w.Key("DMR", w.Fixed(system.Demand_Rebate(), kPrmDemandRebate));
    w.Key("URB", w.Fixed(r.EditSingle(kPrmProjectRebate, 0), kPrmProjectRebate));
    w.Key("URI", f.IncentiveYearly ? "0" : "1");
    w.Key("UMR", w.Fixed(system.Utility_MotorPowerRebate(), kPrmMotorPowerRebate));
    w.Key("UMI", W::Int(system.Utility_MotorPowerRebateInterval()));
    w.Key("URP", W::Int(system.Utility_MotorPowerRebatePer()));
    w.Key("UNM", f.UtilityName);
    w.Key("URT", w.Fixed(r.EditSingle(kPrmRate, 0), kPrmRate));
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

bool WriteProjectFile(TProjectFileContext& Context, const std::string& FileName,
                      const std::string& DateText) {
    ProjectFileWriter writer(Context.Registry);
    writer.Section("FILE INFO", ProjectFileTypeLine);
    writer.Line("DATE       : " + OneLine(DateText));
    WriteProjectSections(writer, Context);
    const std::vector<const TZelEnergySystem*> systems = SystemsToWrite(Context);
    for (const TZelEnergySystem* system : systems)
        WriteSystemItem(writer, Context, *system);

    // A value the reader refuses (a system taken from a file that lacked its
    // days per week, say) would make a file the program cannot open again:
    // the old file is kept and the user is told what to correct.
    const TReadResult check = CheckProjectText(Context, writer.Content(), FileName);
    if (!check.Accepted()) {
        Context.Messages.Show(NotReadableAgain(FileName, check.Error, writer.Content(), systems),
                              MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    if (const std::optional<std::string> error = SaveFileSafely(FileName, writer.Content())) {
        Context.Messages.Show(*error, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}
