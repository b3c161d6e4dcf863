// The open project's own values while the program runs: its settings (units,
// currency, carbon factors, efficiency curves), the customer block and the
// utility values, held as texts and numbers, the systems in their tree order
// with the one selected, and whether the project has changed since it was
// opened or saved. It also owns what works on the project: the engine's
// systems and analysis, the parameter registry, the parameter fields, the
// application state and the results of the last calculation run. Windows
// show these values and write a value back only once it is a number in range
// (a field's text never reaches the document); the file reader and writer,
// the calculation, the report and the command-line tool read them here.
//
// Every change goes through a setter, which ignores a value equal to the
// present one, marks the project modified and signals what changed, so every
// view that shows a value follows it.
//
// The systems' records are the engine's project analysis; the document is
// the one place that adds, stores and removes them while a project is open
// (the file reader fills them before the document takes the project over).
// Windows read the systems, the power unit, the calculation rules and the
// entry rules of the number fields through the document's const functions.
#pragma once

#include "app/number_entry.h"
#include "app/parameter_fields.h"
#include "app/shown_results.h"
#include "engine/energy_system.h"
#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "engine/zel_types.h"
#include "storage/project_state.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class AppContext;
class TZelEnergyProjectAnalysis;
class TZelEnergySystemAnalysis;

// Removes the characters that delimit the project file ("=", "[" and "]") and
// line breaks from a text field, and from the zip everything but what postal
// codes are written with: letters, digits, blanks and "-()+" ("SW1A 1AA").
std::string CleanFieldText(const std::string& Text);
std::string CleanZipText(const std::string& Text);
bool IsZipCharacter(char32_t Character);

class ProjectDocument : public QObject {
    Q_OBJECT

public:
    // Registers every parameter before it returns: the preferences, built
    // after the document, take their curves' default texts from the registry.
    // A registration error goes to onRegistrationError (standard error and
    // exit when empty). The results read the whole program run, the
    // preferences' units among them, so they keep the run the document
    // belongs to (app) and read it only when a calculation runs.
    ProjectDocument(AppContext& app, TPrmErrorHandler onRegistrationError,
                    QObject* parent = nullptr);

    // The engine's project analysis holds the systems' records.
    EngineState& engine() { return m_engine; }
    const EngineState& engine() const { return m_engine; }
    // The parameters' ranges, decimals, titles and values.
    TParameterRegistry& registry() { return m_registry; }
    const TParameterRegistry& registry() const { return m_registry; }
    // The parameters' texts, in memory until a window binds its own fields.
    ParameterFields& fields() { return m_fields; }
    const ParameterFields& fields() const { return m_fields; }
    // Modified lives here too (the session and the main window read it there).
    TApplicationState& state() { return m_state; }
    const TApplicationState& state() const { return m_state; }
    // The numbers and charts of the last calculation run (the texts are made
    // from them when shown).
    ShownResults& results() { return m_results; }
    const ShownResults& results() const { return m_results; }

    const TProjectValues& Values() const { return m_values; }
    const TCustomerValues& Customer() const { return m_values.Customer; }
    const TUtilityValues& Utility() const { return m_values.Utility; }
    const TLifeCycleInputs& LifeCycle() const { return m_values.LifeCycle; }
    const TProjectSettings& Settings() const { return m_values.Settings; }

    // ---- changes by the user: each marks the project modified ----
    void SetCustomer(const TCustomerValues& Customer);
    void SetUtility(const TUtilityValues& Utility);
    // One of the UtilityParameters; other parameters change nothing.
    void SetUtilityParameter(int Parameter, float Value);
    void SetLifeCycle(const TLifeCycleInputs& LifeCycle);

    // ---- changes by the program: never a modification ----
    // The settings the program setup put in force: a project's own, or the
    // user's preferences while no project is open. The setup decides which of
    // its changes modify the project.
    void ReplaceSettings(const TProjectSettings& Settings);
    // A project just opened, or a new one: its values replace the document's.
    void Replace(const TProjectValues& Values);
    // What the project file reads and writes: a Load writes the file's values
    // here once it has accepted the file, and the caller then calls Loaded().
    TProjectValues& FileValues() { return m_values; }
    void Loaded();
    // Texts cleaned of what the project file cannot hold (see CleanFieldText).
    void CleanTexts();

    // ---- the systems' records ----
    int SystemCount() const;
    // True for a system 1..SystemCount().
    bool IsSystem(int SystemIndex) const;
    // System 1..250 (beyond the count too: its slot); nullptr outside.
    const TZelEnergySystemAnalysis* System(int SystemIndex) const;
    // The system's name, or "<No Name>: " and its number (GetSystemTitle).
    std::string SystemTitle(int SystemIndex) const;
    // The project's power unit (kW, else hp) and calculation rules.
    bool PowerInKw() const;
    TZelCompatibilityMode CalculationRules() const;
    // Record holds system SystemIndex's values from now on (a slot 1..250).
    // When it changes the system, the project is modified and systemEdited
    // signals once; true then. An equal record changes and signals nothing.
    bool StoreSystem(int SystemIndex, const TZelEnergySystem& Record);
    // Record joins the project as system SystemCount() + 1, placed in the
    // order at what Position answers for the new index (called once the
    // record is stored). 0 when the project holds MaxSystemCount systems or
    // the record cannot be stored: the project stays as it was.
    int AddSystem(const TZelEnergySystem& Record,
                  const std::function<std::size_t(int SystemIndex)>& Position);
    // System SystemIndex leaves the project: the later systems move up one
    // index, the freed slot gets the defaults and the selection stays on the
    // same number (the last system when it was the last). False for no system.
    bool RemoveSystem(int SystemIndex);
    // A project of one system: system 1, selected, alone in the order.
    void MakeSingleSystem();
    // Every system names the project's utility (what the file writes in each).
    void NameUtilityInSystems();
    // The utility values the calculation reads from the engine: the project's
    // incentive and, for system SystemIndex (none for 0), its tariff.
    void ApplyUtility(int SystemIndex);
    // A system whose application offers no flow-control choice has none
    // but the across-the-line reference (a correction, not a modification).
    void ResetFlowControl(int SystemIndex);

    // ---- what a number field accepts ----
    std::string ParameterTitle(int Parameter) const;
    int ParameterDecimals(int Parameter) const;
    // The upper limit of a parameter's field in this project (EntryMaximum).
    float EntryMaximum(int Parameter, int IncentivePer) const;
    // The field's text checked as it is left (CheckNumberEntry).
    NumberEntryCheck CheckEntry(int Parameter, const std::string& Text, int IncentivePer) const;

    // ---- the systems: their order in the tree, the report and the file, and
    // the one selected. Each change signals; none is a modification by itself
    // (the caller decides). ----
    const std::vector<int>& SystemOrder() const { return m_systemOrder; }
    // The selected system's index; 0 none, -1 a node that is no system.
    int SelectedSystem() const { return m_selectedSystem; }
    // A new order altogether: a project opened, closed or regrouped.
    void ResetSystemOrder(std::vector<int> Order);
    // System SystemIndex moves to Position of the order without it.
    void MoveSystem(int SystemIndex, std::size_t Position);
    void SelectSystem(int SystemIndex);

    bool IsModified() const { return m_state.ProjectModified; }
    void SetModified(bool Modified);

    // The utility values a project starts with before any is entered: the
    // built-in defaults of their fields.
    static TUtilityValues DefaultUtility();

signals:
    void customerChanged();
    void utilityChanged();
    void lifeCycleChanged();
    void settingsChanged();
    void systemsReset();
    void systemAdded(int SystemIndex);
    void systemRemoved(int SystemIndex);
    void systemMoved(int SystemIndex);
    void systemEdited(int SystemIndex);
    void selectedSystemChanged(int SystemIndex);
    void modifiedChanged(bool Modified);

private:
    // System SystemIndex joins the order before Position (the end when past it).
    void InsertSystem(std::size_t Position, int SystemIndex);
    // The order without system SystemIndex, the later indices moved up one.
    void RemoveFromOrder(int SystemIndex);

    EngineState m_engine;
    TZelEnergyProjectAnalysis& m_project = m_engine.ProjectAnalysis;
    TParameterRegistry m_registry;
    ParameterFields m_fields;
    TApplicationState m_state;
    TProjectValues m_values;
    std::vector<int> m_systemOrder;
    int m_selectedSystem = 0;
    // Last: the results go first and read everything above.
    ShownResults m_results;
};
