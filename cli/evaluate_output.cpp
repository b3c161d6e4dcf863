/*
 * Renders an opened, evaluated project in three forms: JSON that lists engine queries by name, CSV
 * with one row per system plus a project row, and a readable text summary. The JSON path walks
 * tables that pair each query's own method name with a member-function pointer, then calls each
 * pointer over 1-based flow-control, point or year indices. The CSV and text paths read their
 * figures through ReadSystemResults and ReadProjectResults, using one ResultUnits value read at
 * the start of each call. Life-cycle and static-head parts are handed to the finance and
 * static-head report helpers, so all three forms share those figures.
 */
#include "cli/evaluate_output.h"

#include "app/system_results.h"
#include "cli/finance_report.h"
#include "cli/json_writer.h"
#include "cli/static_head_report.h"
#include "cli/terminal_text.h"
#include "engine/text_routines.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace {

using SystemPointQuery = double (TZelEnergySystemAnalysis::*)(int, int) const;
using SystemFcQuery = double (TZelEnergySystemAnalysis::*)(int) const;
using SystemScalarQuery = double (TZelEnergySystemAnalysis::*)() const;
using ProjectFcQuery = double (TZelEnergyProjectAnalysis::*)(int) const;
using ProjectYearQuery = double (TZelEnergyProjectAnalysis::*)(int, int) const;

// Pairs an output key with a const member-function pointer of one of the query shapes above; the
// tables below are lists of these, walked in order, so their order is the order of keys in the
// JSON.
template <typename Query> struct Named {
    std::string_view Name;
    Query Get;
};

// Stringizes the method name, so each JSON key is exactly the engine method's name and the key and
// the pointer cannot name different methods; it is undefined right after the tables.
#define ZEL_NAMED(Class, Query)                                                                    \
    { #Query, &Class::Query }

// Queries with no index, written as one plain number per system under their own names.
const std::initializer_list<Named<SystemScalarQuery>> kSystemScalars = {
    ZEL_NAMED(TZelEnergySystemAnalysis, OperatingTimePerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, OperatingTimePerYearTotal),
    ZEL_NAMED(TZelEnergySystemAnalysis, EquipmentCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, InstallationCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, UtilityMotorPowerRebate),
    ZEL_NAMED(TZelEnergySystemAnalysis, Co2WeightPerPower),
};

// Queries taking (flow control, flow point), each written by WriteTable as a FlowControlCount by
// FlowPointCount nested array.
const std::initializer_list<Named<SystemPointQuery>> kSystemPoints = {
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_FlowPercent),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_FlowTime),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_OperatingTimePerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_Efficiency),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_ShaftPower),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_OperatingPowerRequired),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_OperatingCostPerHour),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_OperatingCostPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_OperatingPowerPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_SavedOperatingPowerPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowPercent_Co2WeightPerYear),
};

// Queries taking only a flow control, each written as one flat array with a value per flow
// control.
const std::initializer_list<Named<SystemFcQuery>> kSystemFlowControls = {
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_OperatingCostPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_OperatingPowerPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedPowerRequiredMinimum),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedUtilityDemandChargePerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_EarnedUtilityDemandChargeRebate),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedOperatingCostPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedOperatingPowerPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedCostPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_PaybackTime),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_Co2WeightPerYear),
    ZEL_NAMED(TZelEnergySystemAnalysis, FlowControl_SavedCo2WeightPerYear),
};

// Same signature as the point queries, but the second index is a payback column, so WriteTable
// gets PaybackColumnCount as its inner bound.
const std::initializer_list<Named<SystemPointQuery>> kSystemYears = {
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_EquipmentCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_InstallationCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_Expenses),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_SavedOperatingCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_SavedUtilityDemandCharge),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_SavedCost),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_UtilityRebate),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_Savings),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_Payback),
    ZEL_NAMED(TZelEnergySystemAnalysis, PaybackPerYear_CumulativePayback),
};

// Project-wide totals per flow control, written under the "project" object rather than per system.
const std::initializer_list<Named<ProjectFcQuery>> kProjectFlowControls = {
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_OperatingPowerPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_SavedOperatingPowerPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_SavedCostPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_SavedOperatingCostPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_Co2WeightPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_SavedCo2WeightPerYearTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, FlowControl_PaybackTime),
};

// Project-wide per-year totals, written as [flow control][payback column] tables like
// kSystemYears.
const std::initializer_list<Named<ProjectYearQuery>> kProjectYears = {
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_SavedOperatingCostTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_SavedUtilityDemandChargeTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_EquipmentCostTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_InstallationCostTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_ExpensesTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_SavedCostTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_UtilityIncentiveTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_UtilityRebateTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_PaybackTotal),
    ZEL_NAMED(TZelEnergyProjectAnalysis, PaybackPerYear_CumulativePaybackTotal),
};

#undef ZEL_NAMED

// ---- JSON ----

// [FC 1..7][1..Inner] of a query on FC and point or year.
template <typename Object, typename Query>
void WriteTable(JsonWriter& Json, const Object& Source, Query Get, int Inner) {
    // Both indices start at 1 and include their bound, so with Inner = PaybackColumnCount each
    // inner array holds exactly PaybackColumnCount values.
    Json.BeginArray();
    for (int fc = 1; fc <= FlowControlCount; ++fc) {
        Json.BeginArray();
        for (int i = 1; i <= Inner; ++i)
            Json.Number((Source.*Get)(fc, i));
        Json.EndArray();
    }
    Json.EndArray();
}

template <typename Object, typename Query>
void WritePerFlowControl(JsonWriter& Json, const Object& Source, Query Get) {
    Json.BeginArray();
    for (int fc = 1; fc <= FlowControlCount; ++fc)
        Json.Number((Source.*Get)(fc));
    Json.EndArray();
}

// Writes the project-wide inputs that shape every result, so a JSON reader can see under which
// settings the numbers were computed.
void WriteSettings(JsonWriter& Json, const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    Json.BeginObject();
    Json.Key("Power_Kw_Selected");
    Json.Bool(project.Power_Kw_Selected());
    Json.Key("Carbon_Foot_Print_Selection");
    Json.Integer(project.Carbon_Foot_Print_Selection());
    // A local table with the same Named shape, so these scalar settings share the key and pointer
    // loop used for the system queries.
    for (const auto& [name, get] :
         std::initializer_list<Named<double (TZelEnergyProjectAnalysis::*)() const>>{
             {"Cfp_Lbs", &TZelEnergyProjectAnalysis::Cfp_Lbs},
             {"Cfp_Lbs1", &TZelEnergyProjectAnalysis::Cfp_Lbs1},
             {"Cfp_Lbs2", &TZelEnergyProjectAnalysis::Cfp_Lbs2},
             {"Cfp_Lbs3", &TZelEnergyProjectAnalysis::Cfp_Lbs3},
             {"Kva_Conversion", &TZelEnergyProjectAnalysis::Kva_Conversion},
         }) {
        Json.Key(name);
        Json.Number((project.*get)());
    }
    Json.Key("L3s");
    Json.Bool(project.L3s());
    Json.Key("CompatibilityMode");
    // Only bcmMorlund is named as such; every other mode value is written as "bcmZelwood".
    Json.String(project.CompatibilityMode() == bcmMorlund ? "bcmMorlund" : "bcmZelwood");
    Json.Key("Utility_Rebate");
    Json.Number(project.Utility_Rebate());
    Json.Key("Utility_IncentiveRebateInterval");
    Json.Integer(project.Utility_IncentiveRebateInterval());
    Json.Key("ProjectType");
    // ProjectType comes from the document state, not the analysis, and is written as its
    // underlying integer.
    Json.Integer(static_cast<int>(App.Document.state().ProjectType));
    Json.Key("SystemCount");
    Json.Integer(project.SystemCount());
    Json.Key("Efficiency");
    Json.BeginArray();
    // Efficiency is written as a three-level array [application][flow control][flow point], each
    // index running from 1 to its count.
    for (int a = 1; a <= ApplicationIndexCount; ++a) {
        Json.BeginArray();
        for (int fc = 1; fc <= FlowControlCount; ++fc) {
            Json.BeginArray();
            for (int p = 1; p <= FlowPointCount; ++p)
                Json.Number(project.Efficiency(a, fc, p));
            Json.EndArray();
        }
        Json.EndArray();
    }
    Json.EndArray();
    Json.EndObject();
}

// One object per system, in a fixed key order: identity, scalars, point tables, per-flow-control
// arrays, year tables, then Finance and StaticHead; Index is the system's 1-based position.
void WriteSystem(JsonWriter& Json, const TZelEnergySystemAnalysis& System, int Index,
                 const TLifeCycleInputs& LifeCycle) {
    Json.BeginObject();
    Json.Key("index");
    Json.Integer(Index);
    Json.Key("Application_Description");
    Json.String(System.Application_Description());
    Json.Key("Application_Type");
    Json.Integer(System.Application_Type());
    Json.Key("Flow_Control");
    Json.Integer(System.Flow_Control());
    Json.Key("Systems");
    Json.Integer(System.Systems());
    for (const auto& [name, get] : kSystemScalars) {
        Json.Key(name);
        Json.Number((System.*get)());
    }
    for (const auto& [name, get] : kSystemPoints) {
        Json.Key(name);
        WriteTable(Json, System, get, FlowPointCount);
    }
    for (const auto& [name, get] : kSystemFlowControls) {
        Json.Key(name);
        WritePerFlowControl(Json, System, get);
    }
    for (const auto& [name, get] : kSystemYears) {
        Json.Key(name);
        WriteTable(Json, System, get, PaybackColumnCount);
    }
    Json.Key("Finance");
    // The life-cycle result is computed here from the document's shared life-cycle inputs, not
    // read from the system.
    WriteLifeCycleJson(Json, SystemLifeCycle(System, LifeCycle));
    Json.Key("StaticHead");
    WriteStaticHeadJson(Json, System);
    Json.EndObject();
}

// ---- names and numbers for people ----

std::string ApplicationName(const SystemResults& System) {
    // Unknown application codes still get a name, e.g. a type of 7 becomes "Application 7".
    switch (System.ApplicationType) {
    case ApplicationFan:
        return "Fan";
    case ApplicationPump:
        return "Pump";
    case ApplicationCoolingTower:
        return "Cooling Tower";
    default:
        return "Application " + std::to_string(System.ApplicationType);
    }
}

// The name of the system's present flow control as the program shows it.
std::string FlowControlName(const AppContext& App, const SystemResults& System) {
    // Depends on both the application type and the flow-control code, since the setup names flow
    // controls per application.
    return App.Preferences.setup().FlowControlName(System.ApplicationType, System.FlowControlCode);
}

// The customer's project name wins; otherwise the file name with its directory removed and then
// passed through RemoveFileExtension.
std::string ProjectName(const AppContext& App, const std::string& FileName) {
    if (!App.Document.Customer().ProjectName.empty())
        return App.Document.Customer().ProjectName;
    return RemoveFileExtension(std::filesystem::path(FileName).filename().string());
}

// ---- CSV ----

void AppendCsvField(std::string& Out, std::string_view Field) {
    // CSV quoting: a field is quoted only if it holds a comma, quote, CR or LF, and inner quotes
    // are doubled, e.g. a"b,c becomes "a""b,c".
    if (Field.find_first_of(",\"\r\n") == std::string_view::npos) {
        Out += Field;
        return;
    }
    Out += '"';
    for (char c : Field) {
        if (c == '"')
            Out += '"';
        Out += c;
    }
    Out += '"';
}

// Machine-readable number text for CSV; it differs from Locale below only in passing true instead
// of false to FloatToText.
std::string Plain(double Value, int Decimals) {
    return FloatToText(0, Decimals, true, Value);
}

// Texts are guarded against a spreadsheet's formulas; numbers stay numbers,
// negative ones included.
struct CsvRow {
    // The first six fields arrive already as text; the doubles are formatted in AppendCsvRow with
    // a fixed number of decimals per column.
    std::string Index, Name, Application, FlowControl, Systems, Hours;
    double VfdEnergy, PresentEnergy, SavedEnergy, SavedCost, SavedDemandCharge, Payback, SavedCo2,
        DriveCost, InstallationCost;
    TLifeCycleResult LifeCycle;
    std::vector<std::string> More; // the columns after these, already formatted
};

// Field order here must match the header written in evaluateCsv; free texts go through
// SpreadsheetText before quoting, while numbers are left as they are.
void AppendCsvRow(std::string& Out, const CsvRow& Row) {
    const std::initializer_list<std::string> fields = {
        Row.Index,
        SpreadsheetText(Row.Name),
        SpreadsheetText(Row.Application),
        SpreadsheetText(Row.FlowControl),
        Row.Systems,
        Row.Hours,
        Plain(Row.VfdEnergy, 1),
        Plain(Row.PresentEnergy, 1),
        Plain(Row.SavedEnergy, 1),
        Plain(Row.SavedCost, 2),
        Plain(Row.SavedDemandCharge, 2),
        Plain(Row.Payback, 2),
        Plain(Row.SavedCo2, 1),
        Plain(Row.DriveCost, 2),
        Plain(Row.InstallationCost, 2),
    };
    // Only the first field lacks a leading comma; every later group below starts each field with
    // one.
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            Out += ',';
        first = false;
        AppendCsvField(Out, field);
    }
    // Life-cycle fields are plain numbers with a full stop, or empty, so they are appended without
    // CSV quoting.
    for (const std::string& field : LifeCycleCsvFields(Row.LifeCycle))
        Out += ',' + field;
    // The extra columns may be any text, so they still pass through CSV quoting.
    for (const std::string& field : Row.More) {
        Out += ',';
        AppendCsvField(Out, field);
    }
    Out += '\n';
}

// ---- text ----

std::string Locale(double Value, int Decimals) {
    return FloatToText(0, Decimals, false, Value);
}

// The currency symbol is made terminal-safe, then followed by a space and the amount with two
// decimals.
std::string Money(const AppContext& App, double Value) {
    return TerminalText(App.Document.state().CurrencySymbol) + " " + Locale(Value, 2);
}

std::string PaybackText(double Years) {
    // Checked first because NaN fails every comparison below and would otherwise be printed as a
    // number.
    if (std::isinf(Years) || std::isnan(Years))
        return "never";
    if (Years <= 0)
        return "immediately";
    // Any payback at or beyond PaybackLastYear is reported as beyond the horizon rather than as a
    // count; e.g. 2.34 is printed with one decimal as 2.3 years.
    if (Years >= PaybackLastYear)
        return "more than 5 years";
    return Locale(Years, 1) + " years";
}

// The figures of one summary block, shared by a system's block and the project total; Investment
// is the purchase column's expenses.
struct Summary {
    double VfdEnergy, PresentEnergy, SavedEnergy, SavedCost, SavedDemandCharge, Investment, Payback,
        SavedCo2;
};

// PresentName labels the present-control energy: a system's flow-control name, or "present
// controls" for the project total.
void AppendSummary(std::string& Out, const AppContext& App, const Summary& S,
                   const std::string& PresentName) {
    const std::string weight = App.Preferences.setup().WeightLabel;
    Out += "  Energy:      VFD " + Locale(S.VfdEnergy, 0) + " kWh/yr, " + PresentName + " " +
           Locale(S.PresentEnergy, 0) + " kWh/yr\n";
    Out += "  Savings:     " + Locale(S.SavedEnergy, 0) + " kWh/yr, " + Money(App, S.SavedCost) +
           "/yr, of which demand charge " + Money(App, S.SavedDemandCharge) + "\n";
    Out += "  Investment:  " + Money(App, S.Investment) + "\n";
    Out += "  Payback:     " + PaybackText(S.Payback) + "\n";
    Out += "  CO2 saved:   " + Locale(S.SavedCo2, 0) + " " + weight + "/yr\n";
}

// The drive with static head beside the cube law, when there is any.
void AppendStaticHead(std::string& Out, const AppContext& App, const std::string& Inputs,
                      double Energy, double SavedEnergy, double SavedCost, double Payback) {
    // Inputs is appended right after "With static head"; the project line passes an empty string.
    Out += "  With static head" + Inputs + ": VFD " + Locale(Energy, 0) + " kWh/yr, savings " +
           Locale(SavedEnergy, 0) + " kWh/yr, " + Money(App, SavedCost) + "/yr, payback " +
           PaybackText(Payback) + "\n";
}

// Share percent gets one decimal; the minimum speed is formatted with std::to_string.
std::string StaticHeadInputs(const TZelEnergySystemAnalysis& S) {
    return " (" + Locale(S.StaticHead_SharePercent(), 1) + " % static, minimum speed " +
           std::to_string(S.Flow_MinimumSpeed()) + " %)";
}

} // namespace

// The output is reserved up front to limit reallocation: 4 KiB plus 16 KiB per system, e.g. 3
// systems reserve 4096 + 3 × 16384 = 53248 bytes.
std::string evaluateJson(const AppContext& App, const std::string& FileName) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    std::string out;
    out.reserve(4096 + static_cast<std::size_t>(project.SystemCount()) * 16 * 1024);
    JsonWriter json(out);
    json.BeginObject();
    json.Key("file");
    json.String(FileName);
    json.Key("settings");
    WriteSettings(json, App);
    json.Key("systems");
    json.BeginArray();
    // Systems are fetched by 1-based index and written in that order, so each "index" key equals
    // the system's array position plus one.
    for (int i = 1; i <= project.SystemCount(); ++i)
        WriteSystem(json, *project.SystemAnalysis(i), i, App.Document.LifeCycle());
    json.EndArray();
    json.Key("project");
    json.BeginObject();
    for (const auto& [name, get] : kProjectFlowControls) {
        json.Key(name);
        WritePerFlowControl(json, project, get);
    }
    for (const auto& [name, get] : kProjectYears) {
        json.Key(name);
        WriteTable(json, project, get, PaybackColumnCount);
    }
    json.Key("Finance");
    // Project finance is computed from the project analysis and the same life-cycle inputs each
    // system used.
    WriteLifeCycleJson(json, ProjectLifeCycle(project, App.Document.LifeCycle()));
    json.Key("StaticHead");
    WriteProjectStaticHeadJson(json, project);
    json.EndObject();
    json.EndObject();
    return out;
}

// Header, then one row per system, then one "project" row whose systems column is the sum of all
// rows' unit counts.
std::string evaluateCsv(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    const ResultUnits units = ReadResultUnits(App);
    std::string out =
        "index,name,application,flow_control,systems,operating_hours_per_year,"
        "vfd_energy_kwh_per_year,present_energy_kwh_per_year,saved_energy_kwh_per_year,"
        "saved_cost_per_year,saved_demand_charge_per_year,payback_years,co2_saved_per_year,"
        "drive_cost,installation_cost," +
        std::string(LifeCycleCsvHeader) + std::string(StaticHeadCsvColumns) + "\n";
    // A 64-bit total, so summing many systems' unit counts does not overflow.
    std::int64_t unitCount = 0;
    for (int i = 1; i <= project.SystemCount(); ++i) {
        const SystemResults s = ReadSystemResults(App, units, i);
        unitCount += s.Systems;
        // Drive and installation costs come from the purchase column of the payback tables; the
        // extra static-head columns come straight from the system analysis.
        AppendCsvRow(out, {std::to_string(i), s.Description, ApplicationName(s),
                           FlowControlName(App, s), std::to_string(s.Systems),
                           Plain(s.OperatingHours, 0), s.DriveEnergyTotal, s.PresentEnergyTotal,
                           s.SavedEnergyTotal, s.SavedCostTotal, s.SavedDemandChargeTotal,
                           s.PaybackYears, s.SavedCo2Total, s.EquipmentCost[PaybackPurchaseColumn],
                           s.InstallationCostColumns[PaybackPurchaseColumn], s.LifeCycle,
                           StaticHeadCsvFields(*project.SystemAnalysis(i))});
    }
    const ProjectResults p = ReadProjectResults(App, units);
    // The project row uses only the customer's project name, which may be empty, and leaves
    // application, flow control and hours empty.
    AppendCsvRow(out,
                 {"project", App.Document.Customer().ProjectName, "", "", std::to_string(unitCount),
                  "", p.DriveEnergy, p.PresentEnergy, p.SavedEnergy, p.SavedCost,
                  p.SavedDemandChargeFirstYear, p.PaybackYears, p.SavedCo2,
                  p.EquipmentCost[PaybackPurchaseColumn], p.InstallationCost[PaybackPurchaseColumn],
                  p.LifeCycle, ProjectStaticHeadCsvFields(project)});
    return out;
}

// Writes a heading, one block per system, then a project total block; every name from the file or
// command line passes through TerminalText.
std::string evaluateText(const AppContext& App, const std::string& FileName) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    const ResultUnits units = ReadResultUnits(App);
    const int count = project.SystemCount();
    // Names come from the file and the command line: never raw control characters.
    std::string out = "Project:  " + TerminalText(ProjectName(App, FileName)) + "\n";
    out += "File:     " + TerminalText(FileName) + "\n";
    // Any project type other than MultiSystem is shown as single-system.
    out += std::string(App.Document.state().ProjectType == TProjectType::MultiSystem
                           ? "Multi-system"
                           : "Single-system") +
           " project, " + std::to_string(count) + (count == 1 ? " system" : " systems") +
           "; the drive (VFD) against each system's present flow control.\n";
    std::int64_t unitCount = 0;
    for (int i = 1; i <= count; ++i) {
        const SystemResults s = ReadSystemResults(App, units, i);
        unitCount += s.Systems;
        // An empty description prints as "(no name)" instead of a blank.
        const std::string name = s.Description.empty() ? "(no name)" : TerminalText(s.Description);
        const std::string present = TerminalText(FlowControlName(App, s));
        out += "\nSystem " + std::to_string(i) + ": " + name + "\n";
        out += "  " + ApplicationName(s) + ", " + present + ", " + std::to_string(s.Systems) +
               (s.Systems == 1 ? " unit, " : " units, ") + Locale(s.OperatingHours, 0) +
               " operating hours per year\n";
        AppendSummary(out, App,
                      {s.DriveEnergyTotal, s.PresentEnergyTotal, s.SavedEnergyTotal,
                       s.SavedCostTotal, s.SavedDemandChargeTotal,
                       s.ExpensesTotal[PaybackPurchaseColumn], s.PaybackYears, s.SavedCo2Total},
                      present);
        // True marks these as one unit's figures; the project block below passes false.
        out += LifeCycleText(s.LifeCycle, TerminalText(units.CurrencySymbol), true);
        const TZelEnergySystemAnalysis& a = *project.SystemAnalysis(i);
        // The static-head line appears only when the analysis reports static head, so projects
        // without it print nothing extra.
        if (a.HasStaticHead())
            AppendStaticHead(out, App, StaticHeadInputs(a),
                             a.StaticHead_OperatingPowerPerYearTotal(),
                             a.StaticHead_SavedOperatingPowerPerYearTotal(),
                             a.StaticHead_SavedCostPerYearTotal(), a.StaticHead_PaybackTime());
    }
    // Singular or plural follows the counts, e.g. 1 system and 4 units.
    out += "\nProject total: " + std::to_string(count) + (count == 1 ? " system, " : " systems, ") +
           std::to_string(unitCount) + (unitCount == 1 ? " unit\n" : " units\n");
    const ProjectResults p = ReadProjectResults(App, units);
    AppendSummary(out, App,
                  {p.DriveEnergy, p.PresentEnergy, p.SavedEnergy, p.SavedCost,
                   p.SavedDemandChargeFirstYear, p.Expenses[PaybackPurchaseColumn], p.PaybackYears,
                   p.SavedCo2},
                  "present controls");
    out += LifeCycleText(p.LifeCycle, TerminalText(units.CurrencySymbol), false);
    if (project.HasStaticHead())
        AppendStaticHead(out, App, "", project.StaticHead_OperatingPowerPerYearTotal(),
                         project.StaticHead_SavedOperatingPowerPerYearTotal(),
                         project.StaticHead_SavedCostPerYearTotal(),
                         project.StaticHead_PaybackTime());
    return out;
}
