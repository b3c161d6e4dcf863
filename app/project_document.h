// The open project's own values while the program runs: its settings (units,
// currency, carbon factors, efficiency curves), the customer block and the
// utility values, held as texts and numbers, and whether the project has
// changed since it was opened or saved. Windows show these values and write a
// value back only once it is a number in range (a field's text never reaches
// the document); the file reader and writer, the calculation, the report and
// the command-line tool read them here.
//
// Every change goes through a setter, which ignores a value equal to the
// present one, marks the project modified and signals what changed, so every
// view that shows a value follows it.
#pragma once

#include "storage/project_state.h"

#include <QObject>

#include <string>

// Removes the characters that delimit the project file ("=", "[" and "]") and
// line breaks from a text field, and from the zip everything but what postal
// codes are written with: letters, digits, blanks and "-()+" ("SW1A 1AA").
std::string CleanFieldText(const std::string& Text);
std::string CleanZipText(const std::string& Text);
bool IsZipCharacter(char32_t Character);

class ProjectDocument : public QObject {
    Q_OBJECT

public:
    // Modified lives in State (the session and the main window read it there).
    explicit ProjectDocument(TApplicationState& State, QObject* Parent = nullptr);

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
    void modifiedChanged(bool Modified);

private:
    TApplicationState& m_state;
    TProjectValues m_values;
};
