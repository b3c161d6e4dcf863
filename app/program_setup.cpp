/*
 * Keeps the program-wide preferences of the setup dialog in step with the settings store, the open
 * project and the engine. The constructor wires one TMultEfficiencySettings per curve from the
 * engine's type table; the Load functions read the store into Controls, m_state and m_numbers, and
 * the Save functions write them back. A full load and every save end in PublishSettings, which
 * packs the current state into a TProjectSettings, hands it to the document and pushes factors and
 * curves into the engine inside one InitializeBatch. While ProjectSettingsActive is set, the
 * Write*Setting helpers skip the store. TakeSnapshot and RestoreSnapshot let the dialog undo
 * changes, including curves the reset buttons already sent to the engine.
 */
#include "app/program_setup.h"

#include "engine/text_routines.h"
#include "engine/unit_conversion.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// Section names of the settings store; the value names inside each section are spelled out at
// every read and write.
constexpr const char* kProgram = "PROGRAM";
constexpr const char* kEff = "EFF";
constexpr const char* kCarbon = "CARBONFP";
constexpr const char* kUser = "USER";

// Shown for a custom curve whose title is empty, and the title's default when the store has none.
constexpr const char* kCustom1Default = "Custom 1";
constexpr const char* kCustom2Default = "Custom 2";

// UTF-8, spelled out so the bytes do not depend on the compiler's source charset.
constexpr const char* kEuroSign = "\xE2\x82\xAC";
constexpr const char* kPoundSign = "\xC2\xA3";

// The curves in the order they are loaded and saved.
constexpr std::array<TEfficiencyType, 6> kCurveTypes = {vetCustom1,         vetCustom2,
                                                        vetInletVane,       vetOutletDamper,
                                                        vetThrottlingValve, vetVariableSpeedDrive};

// The four CO2 factors: parameter and preference from the engine's table of
// them, and the project's property.
struct TFactorBinding {
    int Parameter;
    const char* StoreValue;
    // Member pointer to the project's setter for this factor; ApplyToEngine calls it as
    // (project.*Set)(value).
    void (TZelEnergyProjectAnalysis::*Set)(double);
};
// Built on the first call, pairing entry i of the engine's CarbonFactors() table with setter i, so
// both must list the factors in the same order; index i also selects m_numbers.CarbonFactors[i].
const std::array<TFactorBinding, CarbonFactorCount>& Factors() {
    using P = TZelEnergyProjectAnalysis;
    // Coal, natural gas, oil, user defined: the order of the engine's table.
    static constexpr std::array<void (P::*)(double), CarbonFactorCount> setters = {
        &P::SetCfp_Lbs1, &P::SetCfp_Lbs2, &P::SetCfp_Lbs3, &P::SetCfp_Lbs};
    // A static local, so the lambda runs on the first call only.
    static const std::array<TFactorBinding, CarbonFactorCount> factors = [] {
        std::array<TFactorBinding, CarbonFactorCount> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = {CarbonFactors()[i].Parameter, CarbonFactors()[i].SettingsValue, setters[i]};
        return table;
    }();
    return factors;
}

// Stored selections outside 0..count-1 fall back to a default, both in ReadIntSetting and in the
// save functions.
constexpr int kCarbonSelectionCount = 4;
constexpr int kCurrencyModeCount = 4;
constexpr int kDefaultCurrencyMode = 1; // Dollar

// Value name of curve point k: the key base and its flow percent ("DE100" .. "DE10").
std::string PointValueName(const std::string& KeyBase, int k) {
    // k runs 1..FlowPointCount from 100 percent down: k = 1 appends "100", k = 3 appends "80".
    return KeyBase + std::to_string(110 - 10 * k);
}

} // namespace

TProgramSetup::TProgramSetup(EngineState& Engine, TParameterRegistry& Registry,
                             ParameterFields& Fields, TApplicationState& State,
                             SettingsStore& Store, ProjectDocument& Document)
    : m_engine(Engine), m_registry(Registry), m_fields(Fields), m_document(Document),
      m_state(State), m_store(Store) {
    // Fixed wiring of every curve: applications, flow control, store key and parameters. Only
    // PrmIndex and DefaultEditText come from the registry, read once here.
    for (TEfficiencyType type : kCurveTypes) {
        const TEfficiencyTypeInfo& info = EfficiencyTypeInfo(type);
        TMultEfficiencySettings& curve = m_efficiency[type];
        // The applications the curve reaches, first one leading.
        std::array<std::int32_t, ApplicationIndexCount> applications{};
        std::size_t count = 0;
        // Reached applications fill the slots from the front and the rest stay 0. A curve that
        // reaches fans and pumps gets 1, 2, 0, and ApplyCurve then clones only into application 2.
        for (const auto& [reaches, application] :
             {std::pair{info.Fan, 1}, std::pair{info.Pump, 2}, std::pair{info.CoolingTower, 3}})
            if (reaches)
                applications[count++] = application;
        curve.ApplicationIndex1 = applications[0];
        curve.ApplicationIndex2 = applications[1];
        curve.ApplicationIndex3 = applications[2];
        curve.FlowControlIndex = info.FlowControlIndex;
        curve.RegistryKeyBase = info.SettingsKeyBase;
        for (int k = 1; k <= FlowPointCount; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            // The drive is one number for every point.
            curve.PrmIndex[i] =
                type == vetVariableSpeedDrive ? info.FirstParameter : info.FirstParameter + k - 1;
            curve.DefaultEditText[i] = m_registry.PrmDefaultText(curve.PrmIndex[i]);
        }
    }
}

// ---- loading and saving ----

bool TProgramSetup::Load_Opt() {
    // The batch spans the whole load, so the engine changes from every step are grouped together.
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_engine.ProjectAnalysis);
    // With a project open its own settings stay; only the program-wide ones reload.
    const bool preferences = !m_state.ProjectSettingsActive;
    if (preferences) {
        LoadCarbonFootprint();
        LoadCurrency();
        LoadEfficiency();
    }
    // Preference flags and report texts are program-wide and reload even while a project is open.
    LoadPreferenceFlags();
    if (preferences)
        LoadPowerUnits();
    LoadReportTexts();
    if (preferences) {
        LoadMeasurementUnits();
        // Only a full reload publishes; with a project open the document keeps the settings the
        // project gave it.
        PublishSettings();
    }
    return true;
}

void TProgramSetup::loadAllPreferences() {
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_engine.ProjectAnalysis);
    // The flag is cleared before loading, so the repairs ReadFloatSetting writes through
    // WriteStringSetting reach the store again.
    m_state.ProjectSettingsActive = false;
    LoadCarbonFootprint();
    LoadCurrency();
    LoadEfficiency();
    LoadPreferenceFlags();
    LoadPowerUnits();
    LoadReportTexts();
    LoadMeasurementUnits();
    PublishSettings();
}

bool TProgramSetup::Save_Opt() {
    // The values whose change marks the project modified. They are taken before and after the
    // save, so saving an unchanged dialog leaves the modified flag alone.
    const auto projectSettings = [this] {
        const TProjectSettings& settings = m_document.Settings();
        return std::make_tuple(settings.CarbonSelection, settings.CarbonFactors,
                               m_state.CurrencySymbol, m_state.CarbonFootprintTitle,
                               m_state.CustomCurrency, m_state.MetricUnits, settings.PowerKw);
    };
    const auto before = projectSettings();
    // The batch opens after `before` is taken and covers every save step and the publish.
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_engine.ProjectAnalysis);
    SaveCarbonFootprint();
    SaveCurrency();
    SaveEfficiency();
    SavePreferenceFlags();
    SavePowerUnits();
    SaveReportTexts();
    SaveMeasurementUnits();
    PublishSettings();
    // Only a difference in these values sets modified; a change of only the flags or the report
    // texts does not.
    if (projectSettings() != before)
        m_document.SetModified(true);
    return true;
}

void TProgramSetup::PublishSettings() {
    const TZelEnergyProjectAnalysis& project = m_engine.ProjectAnalysis;
    // Built fresh from the engine, m_state and m_numbers; members not set here keep the defaults
    // of TProjectSettings.
    TProjectSettings settings;
    settings.PowerKw = project.Power_Kw_Selected();
    settings.MetricUnits = m_state.MetricUnits;
    settings.CurrencyMode = m_state.CurrencyMode;
    settings.CustomCurrency = m_state.CustomCurrency;
    settings.CarbonSelection = project.Carbon_Foot_Print_Selection();
    settings.CarbonTitle = m_state.CarbonFootprintTitle;
    settings.CarbonFactors = m_numbers.CarbonFactors;
    settings.DriveEfficiency = m_numbers.DriveEfficiency;
    // Only the curves in ProjectFileCurves travel with the settings; the drive travels as its
    // single number.
    for (const TEfficiencyType type : ProjectFileCurves)
        settings.Curves[type] = m_numbers.Curves[type];
    settings.Custom1Selected = m_state.Custom1Selected;
    settings.Custom2Selected = m_state.Custom2Selected;
    settings.Custom1Title = m_state.Custom1Title;
    settings.Custom2Title = m_state.Custom2Title;
    m_document.ReplaceSettings(settings);
    // Applied from the document's settings, after ReplaceSettings, so the engine gets what the
    // document now holds.
    ApplyToEngine(m_document.Settings());
}

void TProgramSetup::ApplyToEngine(const TProjectSettings& Settings) {
    TZelEnergyProjectAnalysis& project = m_engine.ProjectAnalysis;
    // Every point of every curve is a change of its own: the systems take
    // them all at once.
    TZelEnergyProjectAnalysis::InitializeBatch batch(project);
    // Factor i goes in through its member-pointer setter, in the engine table's order.
    for (std::size_t i = 0; i < Factors().size(); ++i)
        (project.*Factors()[i].Set)(Settings.CarbonFactors[i]);
    for (const TEfficiencyType type : kCurveTypes) {
        if (type != vetVariableSpeedDrive) {
            ApplyCurve(type, Settings.Curves[type]);
            continue;
        }
        // The drive has one efficiency for every flow point, so the curve is filled with that
        // single value before it goes in.
        TEfficiencyCurve drive;
        drive.fill(Settings.DriveEfficiency);
        ApplyCurve(type, drive);
    }
}

// Adopts an opened project's settings. Numbers and Controls take them and the fields show them,
// then Save_Opt publishes them to the document and engine; its store writes are skipped while
// ProjectSettingsActive is set.
void TProgramSetup::ApplyProjectSettings(const TProjectSettings& Settings) {
    m_numbers.CarbonFactors = Settings.CarbonFactors;
    m_numbers.DriveEfficiency = Settings.DriveEfficiency;
    for (const TEfficiencyType type : ProjectFileCurves)
        m_numbers.Curves[type] = Settings.Curves[type];
    ShowNumbers();
    Controls.CustomTitle1 = Settings.Custom1Title;
    Controls.CustomTitle2 = Settings.Custom2Title;
    Controls.Kw = Settings.PowerKw;
    // The factors are the project's own numbers, in the project's weight
    // unit: no conversion now, and a later switch of units converts them from
    // that unit.
    Controls.Metric = Settings.MetricUnits;
    FactorsInKg = Settings.MetricUnits;
    // The label follows the project's units at once, without SetMetric, since the factors need no
    // conversion.
    WeightLabel = Settings.MetricUnits ? "kg" : "lbs";
    Controls.Currency = Settings.CurrencyMode;
    Controls.CurrCustom = Settings.CustomCurrency;
    Controls.Custom1Selected = Settings.Custom1Selected;
    Controls.Custom2Selected = Settings.Custom2Selected;
    Controls.Carbon = Settings.CarbonSelection;
    Controls.CfpDes = Settings.CarbonTitle;
    // Save_Opt reads Controls and m_numbers, so every assignment above has to come first.
    Save_Opt();
}

void TProgramSetup::LoadCarbonFootprint() {
    TZelEnergyProjectAnalysis& project = m_engine.ProjectAnalysis;
    for (std::size_t i = 0; i < Factors().size(); ++i) {
        const TFactorBinding& factor = Factors()[i];
        // Each factor is read and range-checked; a value that is unreadable or out of range gives
        // the parameter's default and the store is repaired.
        m_numbers.CarbonFactors[i] = ReadFloatSetting(kCarbon, factor.StoreValue, factor.Parameter);
        ShowNumber(factor.Parameter);
    }
    // The factors now are the stored pounds, whatever the last project held.
    FactorsInKg = false;
    // A stored selection outside 0..3 becomes 0.
    const std::int32_t selection = ReadIntSetting(kCarbon, "CFP", 0, kCarbonSelectionCount - 1, 0);
    project.SetCarbon_Foot_Print_Selection(selection);
    Controls.Carbon = selection;
    m_state.CarbonFootprintTitle = m_store.ReadString(kCarbon, "CFPDES", "");
    Controls.CfpDes = m_state.CarbonFootprintTitle;
}

void TProgramSetup::LoadCurrency() {
    // A missing custom currency reads as "-".
    m_state.CustomCurrency = m_store.ReadString(kProgram, "CC", "-");
    Controls.CurrCustom = m_state.CustomCurrency;
    // A mode outside 0..3 becomes the default 1.
    m_state.CurrencyMode =
        ReadIntSetting(kProgram, "CS", kDefaultCurrencyMode, kCurrencyModeCount - 1, 0);
    Controls.Currency = m_state.CurrencyMode;
    // Sets the symbol and subunit from the mode just read and tells any listener.
    UpdateCurrency();
}

void TProgramSetup::LoadEfficiency() {
    for (TEfficiencyType type : kCurveTypes) {
        const TMultEfficiencySettings& curve = m_efficiency[type];
        // A curve without a store key base is skipped, and its numbers keep their previous values.
        if (curve.RegistryKeyBase.empty())
            continue;
        for (int k = 1; k <= FlowPointCount; ++k) {
            const int parameter = curve.PrmIndex[static_cast<std::size_t>(k - 1)];
            const double value =
                ReadFloatSetting(kEff, PointValueName(curve.RegistryKeyBase, k), parameter);
            // The drive is stored under every point; its one field shows the last.
            if (type == vetVariableSpeedDrive)
                m_numbers.DriveEfficiency = value;
            else
                m_numbers.Curves[type][static_cast<std::size_t>(k - 1)] = value;
            ShowNumber(parameter);
        }
    }
    // Damper, inlet vane and valve are selected by default, the custom curves are not.
    Controls.Custom1Selected = m_store.ReadBoolean(kEff, "CUSTOM1", false);
    Controls.Custom2Selected = m_store.ReadBoolean(kEff, "CUSTOM2", false);
    Controls.DamperSelected = m_store.ReadBoolean(kEff, "DAMPER", true);
    Controls.InletVaneSelected = m_store.ReadBoolean(kEff, "INLETVANE", true);
    Controls.ValveSelected = m_store.ReadBoolean(kEff, "VALVE", true);
    m_state.Custom1Selected = Controls.Custom1Selected;
    m_state.Custom2Selected = Controls.Custom2Selected;
    Controls.CustomTitle1 = m_store.ReadString(kEff, "CUSTOM1TITLE", kCustom1Default);
    Controls.CustomTitle2 = m_store.ReadString(kEff, "CUSTOM2TITLE", kCustom2Default);
    m_state.Custom1Title = Controls.CustomTitle1;
    m_state.Custom2Title = Controls.CustomTitle2;
    // Each callback is optional and is checked before the call.
    if (OnCustomTitlesChanged)
        OnCustomTitlesChanged();
}

void TProgramSetup::LoadPreferenceFlags() {
    Controls.L1 = m_store.ReadBoolean(kProgram, "L1", true);
    Controls.L2 = m_store.ReadBoolean(kProgram, "L2", true);
    // L3 goes into the engine and Controls reads it back from there, so the box shows what the
    // engine holds.
    m_engine.ProjectAnalysis.SetL3s(m_store.ReadBoolean(kProgram, "L3", true));
    Controls.L3 = m_engine.ProjectAnalysis.L3s();
    Controls.L4 = m_store.ReadBoolean(kProgram, "L4", false);
    m_state.ShowCustomerInfo = Controls.L1;
    m_state.ShowIntroScreen = Controls.L2;
    m_state.AutoPowerUnits = Controls.L4;
}

void TProgramSetup::LoadPowerUnits() {
    // As with L3, the engine takes the flag first and Controls shows the engine's value.
    m_engine.ProjectAnalysis.SetPower_Kw_Selected(m_store.ReadBoolean(kProgram, "PS", false));
    Controls.Kw = m_engine.ProjectAnalysis.Power_Kw_Selected();
    UpdatePower();
}

void TProgramSetup::LoadReportTexts() {
    Controls.PrBy = m_store.ReadString(kUser, "PREP", "");
    Controls.CompanyInfo = m_store.ReadString(kUser, "CPINFO", "");
}

void TProgramSetup::LoadMeasurementUnits() {
    // Absent means not metric.
    m_state.MetricUnits = m_store.ReadBoolean(kProgram, "DS", false);
    Controls.Metric = m_state.MetricUnits;
    UpdateUnits();
}

void TProgramSetup::SaveCarbonFootprint() {
    TZelEnergyProjectAnalysis& project = m_engine.ProjectAnalysis;
    for (std::size_t i = 0; i < Factors().size(); ++i) {
        const TFactorBinding& factor = Factors()[i];
        // Written as the text the field would show, at the parameter's decimals;
        // WriteNumberSetting then passes it through NormalizeNumberText.
        WriteNumberSetting(
            kCarbon, factor.StoreValue,
            m_registry.PrmText(factor.Parameter, static_cast<float>(m_numbers.CarbonFactors[i])));
    }
    // A control value outside 0..3 is saved as 0 rather than passed on.
    const std::int32_t selection =
        Controls.Carbon >= 0 && Controls.Carbon < kCarbonSelectionCount ? Controls.Carbon : 0;
    project.SetCarbon_Foot_Print_Selection(selection);
    WriteIntSetting(kCarbon, "CFP", selection);
    m_state.CarbonFootprintTitle = Controls.CfpDes;
    WriteStringSetting(kCarbon, "CFPDES", Controls.CfpDes);
}

void TProgramSetup::SaveCurrency() {
    m_state.CustomCurrency = Controls.CurrCustom;
    WriteStringSetting(kProgram, "CC", Controls.CurrCustom);
    // Outside 0..3 falls back to the default mode, as on load.
    m_state.CurrencyMode = Controls.Currency >= 0 && Controls.Currency < kCurrencyModeCount
                               ? Controls.Currency
                               : kDefaultCurrencyMode;
    WriteIntSetting(kProgram, "CS", m_state.CurrencyMode);
    UpdateCurrency();
}

void TProgramSetup::SaveEfficiency() {
    for (TEfficiencyType type : kCurveTypes) {
        const TMultEfficiencySettings& curve = m_efficiency[type];
        for (int k = 1; k <= FlowPointCount; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            // The drive's single number is written under every point key, which is why
            // LoadEfficiency reads it back from each of them.
            const double value = type == vetVariableSpeedDrive ? m_numbers.DriveEfficiency
                                                               : m_numbers.Curves[type][i];
            WriteNumberSetting(kEff, PointValueName(curve.RegistryKeyBase, k),
                               m_registry.PrmText(curve.PrmIndex[i], static_cast<float>(value)));
        }
    }
    WriteBoolSetting(kEff, "CUSTOM1", Controls.Custom1Selected);
    WriteBoolSetting(kEff, "CUSTOM2", Controls.Custom2Selected);
    WriteBoolSetting(kEff, "DAMPER", Controls.DamperSelected);
    WriteBoolSetting(kEff, "INLETVANE", Controls.InletVaneSelected);
    WriteBoolSetting(kEff, "VALVE", Controls.ValveSelected);
    m_state.Custom1Selected = Controls.Custom1Selected;
    m_state.Custom2Selected = Controls.Custom2Selected;
    WriteStringSetting(kEff, "CUSTOM1TITLE", Controls.CustomTitle1);
    WriteStringSetting(kEff, "CUSTOM2TITLE", Controls.CustomTitle2);
    m_state.Custom1Title = Controls.CustomTitle1;
    m_state.Custom2Title = Controls.CustomTitle2;
    if (OnCustomTitlesChanged)
        OnCustomTitlesChanged();
}

// Writes the store directly, so the choice is kept even while a project is open.
void TProgramSetup::SetShowIntroduction(bool Show) {
    m_store.WriteBoolean(kProgram, "L2", Show);
    m_state.ShowIntroScreen = Show;
    Controls.L2 = Show;
}

void TProgramSetup::SavePreferenceFlags() {
    m_state.ShowCustomerInfo = Controls.L1;
    m_state.ShowIntroScreen = Controls.L2;
    m_engine.ProjectAnalysis.SetL3s(Controls.L3);
    m_state.AutoPowerUnits = Controls.L4;
    // Program-wide even while a project is open.
    m_store.WriteBoolean(kProgram, "L1", Controls.L1);
    m_store.WriteBoolean(kProgram, "L2", Controls.L2);
    m_store.WriteBoolean(kProgram, "L3", Controls.L3);
    m_store.WriteBoolean(kProgram, "L4", Controls.L4);
}

void TProgramSetup::SavePowerUnits() {
    m_engine.ProjectAnalysis.SetPower_Kw_Selected(Controls.Kw);
    WriteBoolSetting(kProgram, "PS", Controls.Kw);
    UpdatePower();
}

void TProgramSetup::SaveReportTexts() {
    // Report texts also go straight to the store, whether or not a project is open.
    m_store.WriteString(kUser, "PREP", Controls.PrBy);
    m_store.WriteString(kUser, "CPINFO", Controls.CompanyInfo);
}

void TProgramSetup::SaveMeasurementUnits() {
    m_state.MetricUnits = Controls.Metric;
    WriteBoolSetting(kProgram, "DS", Controls.Metric);
    UpdateUnits();
}

// ---- the numbers ----

double* TProgramSetup::NumberOf(int Parameter) {
    // Returns a pointer into m_numbers for a setup parameter and nullptr for any other number,
    // which ShowNumber, SetDefaultCurve and ValidateField then pass over.
    if (Parameter == Prm(TParameter::DriveEfficiency))
        return &m_numbers.DriveEfficiency;
    for (std::size_t i = 0; i < Factors().size(); ++i)
        if (Factors()[i].Parameter == Parameter)
            return &m_numbers.CarbonFactors[i];
    // Only curves in ProjectFileCurves have numbers here; offset 3 from a curve's first parameter
    // maps to Curves[type][3].
    for (const TEfficiencyType type : ProjectFileCurves) {
        const int first = EfficiencyTypeInfo(type).FirstParameter;
        if (Parameter >= first && Parameter < first + FlowPointCount)
            return &m_numbers.Curves[type][static_cast<std::size_t>(Parameter - first)];
    }
    return nullptr;
}

double TProgramSetup::Number(int Parameter) const {
    // The const_cast only reuses the lookup, since NumberOf changes nothing; a parameter without a
    // number gives NaN.
    const double* number = const_cast<TProgramSetup*>(this)->NumberOf(Parameter);
    return number != nullptr ? *number : std::numeric_limits<double>::quiet_NaN();
}

void TProgramSetup::ShowNumber(int Parameter) {
    // Narrowed to float, the type showValue formats.
    if (const double* number = NumberOf(Parameter))
        m_fields.showValue(Parameter, static_cast<float>(*number));
}

void TProgramSetup::ShowNumbers() {
    // The parameters NumberOf knows: the drive's efficiency, the CO2 factors
    // and the points of the project's curves.
    ShowNumber(Prm(TParameter::DriveEfficiency));
    for (const TFactorBinding& factor : Factors())
        ShowNumber(factor.Parameter);
    for (const TEfficiencyType type : ProjectFileCurves) {
        const int first = EfficiencyTypeInfo(type).FirstParameter;
        for (int point = 0; point < FlowPointCount; ++point)
            ShowNumber(first + point);
    }
}

// ---- efficiency curves ----

void TProgramSetup::SetDefaultCurve(TEfficiencyType Type) {
    // Resets each point's number to the registry default and shows it; the engine is not touched
    // here, which the callers do with ApplyCurve.
    const TMultEfficiencySettings& curve = m_efficiency[Type];
    for (int k = 1; k <= FlowPointCount; ++k) {
        const int parameter = curve.PrmIndex[static_cast<std::size_t>(k - 1)];
        // For the drive every PrmIndex is the same parameter, so its one number is set to the same
        // default on every pass.
        if (double* number = NumberOf(parameter)) {
            *number = enteredValue(m_registry, parameter, m_registry.PrmDefaultValue(parameter));
            ShowNumber(parameter);
        }
    }
}

void TProgramSetup::ApplyCurve(TEfficiencyType Type, const TEfficiencyCurve& Points) {
    const TMultEfficiencySettings& curve = m_efficiency[Type];
    TZelEnergyProjectAnalysis& project = m_engine.ProjectAnalysis;
    // Only the first application gets the points; the others are then cloned from it.
    for (int k = 1; k <= FlowPointCount; ++k)
        project.SetEfficiency(curve.ApplicationIndex1, curve.FlowControlIndex, k,
                              Points[static_cast<std::size_t>(k - 1)]);
    // Custom curves serve fans and pumps, the drive all three applications.
    bool success = false;
    // Slots left 0 by the constructor, for applications the curve does not reach, are skipped.
    for (const std::int32_t application : {curve.ApplicationIndex2, curve.ApplicationIndex3})
        if (application != 0)
            project.CloneEfficiency(success, application, curve.FlowControlIndex,
                                    curve.ApplicationIndex1);
}

const TMultEfficiencySettings& TProgramSetup::EfficiencySettings(TEfficiencyType Type) const {
    // A type past the table falls back to the vetNone entry instead of indexing past the array.
    return m_efficiency[static_cast<int>(Type) < EfficiencyTypeCount ? Type : vetNone];
}

std::string TProgramSetup::GetEfficiencyName(TEfficiencyType Type, int ApplicationIndex) const {
    // An application outside 1..ApplicationIndexCount or an unknown type gives an empty name.
    if (ApplicationIndex < 1 || ApplicationIndex > ApplicationIndexCount ||
        static_cast<int>(Type) >= EfficiencyTypeCount)
        return {};
    switch (Type) {
    case vetCustom1:
        // An empty custom title shows its default name.
        return Controls.CustomTitle1.empty() ? kCustom1Default : Controls.CustomTitle1;
    case vetCustom2:
        return Controls.CustomTitle2.empty() ? kCustom2Default : Controls.CustomTitle2;
    default:
        return EfficiencyTypeInfo(Type).DisplayName;
    }
}

std::string TProgramSetup::FlowControlName(int ApplicationType, int FlowControl) const {
    // ApplicationType counts from 0 and GetEfficiencyName's index from 1, so type 0 is checked as
    // application 1.
    return GetEfficiencyName(EfficiencyTypeOfFlowControl(ApplicationType, FlowControl),
                             ApplicationType + 1);
}

// ---- derived captions ----

void TProgramSetup::UpdateCurrency() {
    // Modes 0 and 2 use their fixed signs, and mode 3 builds on the custom text: "kr" gives the
    // symbol "kr" and the subunit "kr/100". Mode 1 and any other value give the dollar.
    switch (m_state.CurrencyMode) {
    case 0:
        m_state.CurrencySymbol = kEuroSign;
        m_state.CurrencySubunit = "Cents";
        break;
    case 2:
        m_state.CurrencySymbol = kPoundSign;
        m_state.CurrencySubunit = "Pence";
        break;
    case 3:
        m_state.CurrencySymbol = m_state.CustomCurrency;
        m_state.CurrencySubunit = m_state.CustomCurrency + "/100";
        break;
    default:
        m_state.CurrencySymbol = "$";
        m_state.CurrencySubunit = "Cents";
        break;
    }
    if (OnCurrencyChanged)
        OnCurrencyChanged();
}

void TProgramSetup::UpdatePower() {
    if (OnPowerChanged)
        OnPowerChanged();
}

void TProgramSetup::UpdateUnits() {
    // Only the label changes; the factors are converted in SetMetric.
    WeightLabel = m_state.MetricUnits ? "kg" : "lbs";
    if (OnUnitsChanged)
        OnUnitsChanged();
}

// ---- buttons and fields ----

void TProgramSetup::ResetEfficiency() {
    // Into the engine at once; "Cancel" takes them back.
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_engine.ProjectAnalysis);
    // The custom curves are not reset here; ResetCustomEfficiency handles them.
    for (TEfficiencyType type :
         {vetVariableSpeedDrive, vetOutletDamper, vetInletVane, vetThrottlingValve}) {
        SetDefaultCurve(type);
        // The drive's one number is spread over every point, as in ApplyToEngine.
        if (type == vetVariableSpeedDrive) {
            TEfficiencyCurve drive;
            drive.fill(m_numbers.DriveEfficiency);
            ApplyCurve(type, drive);
        } else {
            ApplyCurve(type, m_numbers.Curves[type]);
        }
    }
}

void TProgramSetup::ResetCustomEfficiency() {
    TZelEnergyProjectAnalysis::InitializeBatch batch(m_engine.ProjectAnalysis);
    for (TEfficiencyType type : {vetCustom1, vetCustom2}) {
        SetDefaultCurve(type);
        ApplyCurve(type, m_numbers.Curves[type]);
    }
    // Only Controls change here; m_state takes these values in SaveEfficiency.
    Controls.Custom1Selected = false;
    Controls.Custom2Selected = false;
    Controls.CustomTitle1 = kCustom1Default;
    Controls.CustomTitle2 = kCustom2Default;
}

void TProgramSetup::ResetCarbonFootprint() {
    // The numbers only; the engine takes the factors on Save_Opt. The defaults
    // are pounds per kWh: factors shown in kilograms get them in kilograms.
    for (std::size_t i = 0; i < Factors().size(); ++i) {
        const int parameter = Factors()[i].Parameter;
        // The default text is read as a number, with the registry's default value passed for a
        // text that does not read. If the factors are in kilograms, LbToKg converts it.
        const double pounds = TextToFloat(NormalizeNumberText(m_registry.PrmDefaultText(parameter)),
                                          true, m_registry.PrmDefaultValue(parameter));
        m_numbers.CarbonFactors[i] = FactorsInKg ? LbToKg(pounds) : pounds;
        ShowNumber(parameter);
    }
}

TFieldCheck TProgramSetup::ValidateField(int Parameter) {
    // A parameter without a number here, or without a field, passes unchecked.
    double* number = NumberOf(Parameter);
    const ParameterField* edit = m_fields.field(Parameter);
    if (number == nullptr || edit == nullptr)
        return TFieldCheck::Accepted;
    // A field left unchanged keeps its full number: a stored 0.456 shown with two decimals as
    // "0.46" is not rounded to 0.46 by leaving the field, though the document is still marked
    // modified.
    const std::string text = edit->text();
    // Left as shown: the number stays, with any digits the field does not show.
    if (text == m_registry.PrmText(Parameter, static_cast<float>(*number))) {
        m_document.SetModified(true);
        return TFieldCheck::Accepted;
    }
    // An empty field asks for the default; a text that is no number is refused
    // as it stands, never read as some other number.
    const bool empty = text.find_first_not_of(' ') == std::string::npos;
    double value = m_registry.PrmDefaultValue(Parameter);
    if (!empty) {
        // The field's text is read again through ReadNumberEntry, with the locale's rules.
        const std::optional<double> typed = m_fields.entry(Parameter);
        if (!typed)
            return TFieldCheck::Refused;
        value = *typed;
    }
    TFieldCheck check = TFieldCheck::Accepted;
    // Compared as the float the field keeps, so its own range ends are in range.
    const auto held = static_cast<float>(value);
    // With range 0..100, a typed 150 becomes 100 and Clamped. An empty field takes the default and
    // stays Accepted while the default is in range.
    if (held > m_registry.PrmMaximum(Parameter)) {
        value = m_registry.PrmMaximum(Parameter);
        check = TFieldCheck::Clamped;
    } else if (held < m_registry.PrmMinimum(Parameter)) {
        value = m_registry.PrmMinimum(Parameter);
        check = TFieldCheck::Clamped;
    }
    *number = enteredValue(m_registry, Parameter, value);
    // Shown again, so the field holds the parameter's formatting of the number just stored.
    ShowNumber(Parameter);
    m_document.SetModified(true);
    return check;
}

void TProgramSetup::SetMetric(bool Metric) {
    // Choosing the units already chosen converts nothing.
    if (Metric == Controls.Metric)
        return;
    // Only the label and the factors follow the units now; nothing reaches the store or engine
    // until Save_Opt.
    Controls.Metric = Metric;
    if (Metric) {
        WeightLabel = "kg";
        // FactorsInKg records the unit the numbers are in, so switching to kg and back converts
        // there and back rather than twice the same way.
        if (!FactorsInKg) {
            ConvertFactors(LbToKg);
            FactorsInKg = true;
        }
    } else {
        WeightLabel = "lbs";
        if (FactorsInKg) {
            ConvertFactors(KgToLb);
            FactorsInKg = false;
        }
    }
}

// Converts each factor in place and refreshes its field; SetMetric passes LbToKg or KgToLb.
void TProgramSetup::ConvertFactors(double (*Convert)(double)) {
    for (std::size_t i = 0; i < Factors().size(); ++i) {
        m_numbers.CarbonFactors[i] = Convert(m_numbers.CarbonFactors[i]);
        ShowNumber(Factors()[i].Parameter);
    }
}

TSetupSnapshot TProgramSetup::TakeSnapshot() const {
    // Captures everything the dialog changes, plus the document's settings in force and the
    // modified flag, so a cancel can roll all of it back.
    TSetupSnapshot snapshot;
    snapshot.Controls = Controls;
    snapshot.FactorsInKg = FactorsInKg;
    snapshot.WeightLabel = WeightLabel;
    snapshot.Numbers = m_numbers;
    snapshot.InForce = m_document.Settings();
    snapshot.ProjectModified = m_state.ProjectModified;
    return snapshot;
}

void TProgramSetup::RestoreSnapshot(const TSetupSnapshot& Snapshot) {
    Controls = Snapshot.Controls;
    FactorsInKg = Snapshot.FactorsInKg;
    WeightLabel = Snapshot.WeightLabel;
    m_numbers = Snapshot.Numbers;
    ShowNumbers();
    // The reset buttons put their curves into the engine at once: the settings
    // in force come back whole, as numbers.
    m_document.ReplaceSettings(Snapshot.InForce);
    ApplyToEngine(m_document.Settings());
    // Restored after ReplaceSettings and ApplyToEngine, so the flag ends as it was when the
    // snapshot was taken.
    m_document.SetModified(Snapshot.ProjectModified);
}

// ---- settings access ----

double TProgramSetup::ReadFloatSetting(const std::string& Section, const std::string& Value,
                                       int Parameter) {
    // The default in the store's text form serves both as the read default and as the repair
    // value.
    const std::string defaultText = NormalizeNumberText(m_registry.PrmDefaultText(Parameter));
    // -1 marks a text that does not read; a stored -1 is treated the same way.
    const double value = TextToFloat(m_store.ReadString(Section, Value, defaultText), true, -1);
    // Compared as the float the setting becomes: a stored 0.2 is the range's own 0.2.
    const auto held = static_cast<float>(value);
    // With range 0..1, a stored "2.5" fails here, so the default is written back and returned.
    if (value != -1 && held >= m_registry.PrmMinimum(Parameter) &&
        held <= m_registry.PrmMaximum(Parameter))
        return enteredValue(m_registry, Parameter, value);
    // Unreadable, -1 or outside the parameter's range (a damaged or hand-edited
    // file): counts as missing, and the store is repaired.
    if (!defaultText.empty())
        WriteStringSetting(Section, Value, defaultText);
    // A default text that does not read gives 0.
    return enteredValue(m_registry, Parameter, TextToFloat(defaultText, true, 0));
}

std::int32_t TProgramSetup::ReadIntSetting(const std::string& Section, const std::string& Value,
                                           std::int32_t Default, std::int32_t Maximum,
                                           std::int32_t Minimum) const {
    // An out-of-range integer gives Default, not a clamped value: with Maximum 3, a stored 7
    // returns Default.
    const std::int32_t value = m_store.ReadInteger(Section, Value, Default);
    return value >= Minimum && value <= Maximum ? value : Default;
}

// The project-related values belong to an open project and are not stored.

void TProgramSetup::WriteBoolSetting(const std::string& Section, const std::string& Value,
                                     bool Data) {
    if (!m_state.ProjectSettingsActive)
        m_store.WriteBoolean(Section, Value, Data);
}

void TProgramSetup::WriteNumberSetting(const std::string& Section, const std::string& Value,
                                       const std::string& FieldText) {
    // The field text goes through NormalizeNumberText, the routine that also prepares the defaults
    // ReadFloatSetting reads with.
    if (!m_state.ProjectSettingsActive)
        m_store.WriteString(Section, Value, NormalizeNumberText(FieldText));
}

void TProgramSetup::WriteIntSetting(const std::string& Section, const std::string& Value,
                                    std::int32_t Data) {
    if (!m_state.ProjectSettingsActive)
        m_store.WriteInteger(Section, Value, Data);
}

void TProgramSetup::WriteStringSetting(const std::string& Section, const std::string& Value,
                                       const std::string& Data) {
    if (!m_state.ProjectSettingsActive)
        m_store.WriteString(Section, Value, Data);
}
