// The open project's own values while the program runs: its settings (units,
// currency, carbon factors, efficiency curves), the customer block and the
// utility values, held as texts and numbers, the systems in their tree order
// with the one selected, and whether the project has changed since it was
// opened or saved. It also owns what works on the project: the engine's
// systems and analysis, the parameter registry, the parameter fields, the
// application state and the results of the last calculation run. Windows show these values and
// write a value back only once it is a number in range (a field's text never reaches the document);
// the file reader and writer, the calculation, the report and the command-line tool read them here.
//
// Every change goes through a setter, which ignores a value equal to the
// present one, marks the project modified and signals what changed, so every
// view that shows a value follows it.
#pragma once

#include "app/parameter_fields.h"
#include "app/result_fields.h"
#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "storage/project_state.h"

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

// Removes the characters that delimit the project file ("=", "[" and "]") and
// line breaks from a text field, and from the zip everything but what postal
// codes are written with: letters, digits, blanks and "-()+" ("SW1A 1AA").
std::string CleanFieldText(const std::string& Text);
std::string CleanZipText(const std::string& Text);
bool IsZipCharacter(char32_t Character);

class AppContext;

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

    EngineState& engine() { return m_engine; }
    const EngineState& engine() const { return m_engine; }
    TParameterRegistry& registry() { return m_registry; }
    const TParameterRegistry& registry() const { return m_registry; }
    // The parameters' texts, in memory until a window binds its own fields.
    ParameterFields& fields() { return m_fields; }
    const ParameterFields& fields() const { return m_fields; }
    // Modified lives here too (the session and the main window read it there).
    TApplicationState& state() { return m_state; }
    const TApplicationState& state() const { return m_state; }
    // The result texts and charts of the last calculation run.
    ResultFields& results() { return m_results; }
    const ResultFields& results() const { return m_results; }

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

    // ---- the systems: their order in the tree, the report and the file, and
    // the one selected; their records are the engine's. Each change signals;
    // none is a modification by itself (the caller decides). ----
    const std::vector<int>& SystemOrder() const { return m_systemOrder; }
    // The selected system's index; 0 none, -1 a node that is no system.
    int SelectedSystem() const { return m_selectedSystem; }
    // A new order altogether: a project opened, closed or regrouped.
    void ResetSystemOrder(std::vector<int> Order);
    // System SystemIndex joins the order before Position (the end when past it).
    void InsertSystem(std::size_t Position, int SystemIndex);
    // System SystemIndex leaves the order; the later indices move up one, as
    // their records do.
    void RemoveSystem(int SystemIndex);
    // System SystemIndex moves to Position of the order without it.
    void MoveSystem(int SystemIndex, std::size_t Position);
    // System SystemIndex's record changed (its name or type).
    void SystemEdited(int SystemIndex);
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
    EngineState m_engine;
    TParameterRegistry m_registry;
    ParameterFields m_fields;
    TApplicationState m_state;
    TProjectValues m_values;
    std::vector<int> m_systemOrder;
    int m_selectedSystem = 0;
    // Last: the results go first and read everything above.
    ResultFields m_results;
};
