// The program setup without its window: the preferences, currency, units,
// efficiency curves, carbon factors and report texts, loaded from and saved to
// the settings store and applied to the engine. The settings it puts in force
// are the project document's (ProjectDocument::Settings), which the project
// file reads and writes; the engine's curves and factors are built from the
// document's numbers. The dialog shows and edits these controls and numbers;
// its 55 number fields are the setup form's parameter fields (parameters 11
// and 38..91): the setup shows its numbers in them and reads a field's text
// only when the field is left (ValidateField).
//
// While a project is open (ProjectSettingsActive) its project-related settings
// belong to the project: they are applied but never stored as preferences.
#pragma once

#include "app/parameter_fields.h"
#include "app/project_document.h"
#include "engine/efficiency.h"
#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "storage/project_file.h"
#include "storage/project_state.h"
#include "storage/settings_store.h"

#include <array>
#include <functional>
#include <string>

// The dialog's controls other than the number fields.
struct TSetupControls {
    bool L1 = true;  // "Welcome message" (report)
    bool L2 = true;  // "Project introduction screen"
    bool L3 = true;  // "Display payback values per year cumulative"
    bool L4 = false; // "Automatic power unit selection kW / MW"
    bool Kw = false; // "Power Units": kW checked (else HP)
    bool Metric = false;
    std::int32_t Currency = 1; // checked currency button 0..3, -1 none
    std::string CurrCustom = "-";
    std::string CustomTitle1 = "Custom 1";
    std::string CustomTitle2 = "Custom 2";
    std::int32_t Carbon = 0; // checked carbon source button 0..3, -1 none
    std::string CfpDes;
    std::string CompanyInfo;
    std::string PrBy;
    // Hidden "Selected" flags of the curves.
    bool Custom1Selected = false;
    bool Custom2Selected = false;
    bool DamperSelected = true;
    bool InletVaneSelected = true;
    bool ValveSelected = true;
};

// Where each curve lives: parameters, default texts, store key base and the
// applications it reaches (0 = none).
struct TMultEfficiencySettings {
    std::int32_t ApplicationIndex1 = 0;
    std::int32_t ApplicationIndex2 = 0;
    std::int32_t ApplicationIndex3 = 0;
    std::array<std::string, 10> DefaultEditText;
    std::int32_t FlowControlIndex = 0;
    std::array<std::int32_t, 10> PrmIndex{};
    std::string RegistryKeyBase;
};

// The numbers of the setup's fields, as the dialog edits them until "OK" puts
// them in force: the drive's efficiency in percent, the four CO2 factors in the
// weight unit the fields show (FactorsInKg) and the curves by TEfficiencyType
// (the drive's entry and that of no curve stay unused). A factor converted
// between pounds and kilograms keeps its digits beyond those its field shows.
struct TSetupNumbers {
    double DriveEfficiency = 0;
    std::array<double, CarbonFactorCount> CarbonFactors{};
    std::array<TEfficiencyCurve, EfficiencyTypeCount> Curves{};

    bool operator==(const TSetupNumbers&) const = default;
};

// Everything the setup dialog can change before "OK", so "Cancel" can put it
// back: the controls, the numbers, the weight unit of the factor fields, the
// settings in force (the reset buttons put their curves into the engine at
// once) and the project's modified flag.
struct TSetupSnapshot {
    TSetupControls Controls;
    bool FactorsInKg = false;
    std::string WeightLabel;
    TSetupNumbers Numbers;
    TProjectSettings InForce;
    bool ProjectModified = false;
};

enum class TFieldCheck { Accepted, Clamped, Refused };

class TProgramSetup : public TProjectSettingsReceiver {
public:
    // The registry must hold its parameters already: the curves take their
    // default texts from it here.
    TProgramSetup(EngineState& Engine, TParameterRegistry& Registry, ParameterFields& Fields,
                  TApplicationState& State, SettingsStore& Store, ProjectDocument& Document);

    TSetupControls Controls;
    bool FactorsInKg = false; // the four factors are in kilograms
    std::string WeightLabel = "lbs";
    static constexpr const char* WeightLabelTons = "Ton(s)";

    // Called after the derived captions change, for whoever shows them.
    std::function<void()> OnCurrencyChanged;
    std::function<void()> OnPowerChanged;
    std::function<void()> OnUnitsChanged;
    // Called after the custom curves' titles were loaded or saved: the estimator
    // renames the custom items of its flow-control choosers (GetEfficiencyName).
    std::function<void()> OnCustomTitlesChanged;

    // The estimator's "show the introduction" choice: in force, in the
    // setup's control and in the store at once.
    void SetShowIntroduction(bool Show);

    bool Load_Opt(); // File menu: preferences always, the project-related parts when no project
    void
    loadAllPreferences(); // start-up, project closed, failed open: everything, no project settings
    bool Save_Opt();
    // A project just read: its settings go into the fields and controls and
    // are put in force as the dialog's OK would. Their numbers come as their
    // fields show them (the reader enters them so).
    void ApplyProjectSettings(const TProjectSettings& Settings) override;
    // The settings in force: the document's.
    const TProjectSettings& SettingsInForce() const { return m_document.Settings(); }

    // The number of a setup parameter (11, 38..91); not-a-number for any other.
    double Number(int Parameter) const;

    const TMultEfficiencySettings& EfficiencySettings(TEfficiencyType Type) const;
    std::string GetEfficiencyName(TEfficiencyType Type, int ApplicationIndex) const;
    // The name of a system's flow-control choice as the program shows it
    // everywhere (the custom curves under their titles).
    std::string FlowControlName(int ApplicationType, int FlowControl) const;
    void UpdateCurrency();
    void UpdatePower();
    void UpdateUnits();

    // The reset buttons of the three pages.
    void ResetEfficiency();
    void ResetCustomEfficiency();
    void ResetCarbonFootprint();
    // Leaving a number field: its text is read once. An empty field becomes
    // the default, a value out of range its bound (Clamped: the dialog beeps);
    // the number, rounded as the field shows it, becomes the parameter's, the
    // field shows it and the project is marked modified. A field left as it
    // shows its number keeps the number with any digits it does not show. A
    // text that is no number is Refused and left as it is, for the user to
    // mend; the number stays.
    TFieldCheck ValidateField(int Parameter);
    // Choosing metric or English units converts the factors once.
    void SetMetric(bool Metric);

    TSetupSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const TSetupSnapshot& Snapshot);

    // Settings access on section and value names. A number is read rounded as
    // the parameter's field shows it.
    double ReadFloatSetting(const std::string& Section, const std::string& Value, int Parameter);
    std::int32_t ReadIntSetting(const std::string& Section, const std::string& Value,
                                std::int32_t Default, std::int32_t Maximum,
                                std::int32_t Minimum) const;
    void WriteBoolSetting(const std::string& Section, const std::string& Value, bool Data);
    void WriteNumberSetting(const std::string& Section, const std::string& Value,
                            const std::string& FieldText);
    void WriteIntSetting(const std::string& Section, const std::string& Value, std::int32_t Data);
    void WriteStringSetting(const std::string& Section, const std::string& Value,
                            const std::string& Data);

private:
    // The seven parts, loaded and saved in this order.
    void LoadCarbonFootprint();
    void LoadCurrency();
    void LoadEfficiency();
    void LoadPreferenceFlags();
    void LoadPowerUnits();
    void LoadReportTexts();
    void LoadMeasurementUnits();
    void SaveCarbonFootprint();
    void SaveCurrency();
    void SaveEfficiency();
    void SavePreferenceFlags();
    void SavePowerUnits();
    void SaveReportTexts();
    void SaveMeasurementUnits();
    void ConvertFactors(double (*Convert)(double));
    // The number of a setup parameter, nullptr for any other.
    double* NumberOf(int Parameter);
    // The parameter's field shows its number; ShowNumbers shows every one.
    void ShowNumber(int Parameter);
    void ShowNumbers();
    // The curve's numbers: its defaults, and putting them into the engine.
    void SetDefaultCurve(TEfficiencyType Type);
    void ApplyCurve(TEfficiencyType Type, const TEfficiencyCurve& Points);
    // The engine's curves and factors from the settings.
    void ApplyToEngine(const TProjectSettings& Settings);

    // The numbers and the choices in force go into the document, and the
    // engine is built from the document's numbers.
    void PublishSettings();

    EngineState& m_engine;
    TParameterRegistry& m_registry;
    ParameterFields& m_fields;
    ProjectDocument& m_document;
    TApplicationState& m_state;
    SettingsStore& m_store;
    std::array<TMultEfficiencySettings, EfficiencyTypeCount> m_efficiency;
    TSetupNumbers m_numbers;
};
