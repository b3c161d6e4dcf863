// The system editor of Step 3: one fan or pump system in the groups "System
// Data", "Variable Frequency Drive Data", "Motor Data", "Hours of Operation",
// "Incentive" and "Duty Cycle", with the disclaimer. The number fields are
// parameter fields of the registry (the estimator binds them); everything
// else travels as SystemEditorValues.
#pragma once

#include "app/project_systems.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class EditorDutyChart;
struct LoggedDataResult;
class ParameterEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SystemCurveGroup;

class SystemEditor : public QWidget {
    Q_OBJECT

public:
    explicit SystemEditor(QWidget* Parent = nullptr);

    SystemEditorValues Values() const;
    void ShowValues(const SystemEditorValues& Values);

    // The flow-control chooser of a fan or of a pump.
    enum class FlowControlView { Fan, Pump };
    // The operating hours as hours per day, days per week and weeks per year,
    // or as hours per year.
    enum class HoursView { Daily, Yearly };

    void showFlowControls(FlowControlView View);
    void showHours(HoursView View);
    // Selects the application type's item, when there is one.
    void SetApplicationType(int Type);
    // The shown flow-control chooser gets an explicit choice when it has none
    // and holds no kept value: its first item.
    void ShowDefaultFlowControl();
    // Both flow-control choosers and the incentive unit named as the program setup says.
    void RefreshCaptions(const AppContext& App);

    std::array<bool, FlowPointCount> AlternateRate() const;
    // Total, duplicate marker and the chart after a duty-cycle check.
    void ShowDutyCycleState(const DutyCycleCheck& Check);
    void ClearFlowLabels();
    // "Import logged data...": the dialog, and what its "Use" puts into the
    // editor as one change: the ten points with no alternate rate, the hours
    // per year chosen, and the import's note.
    void OpenLoggedDataImport();
    void ApplyLoggedData(const LoggedDataResult& Result);
    void SetLoggedDataSummary(const std::string& Summary);
    QPushButton* ImportButton() const { return m_import; }
    void SetGraphButtonVisible(bool Visible);
    void SetAutoSearchChanged(bool Changed) { m_autoSearchChanged = Changed; }

    const std::vector<ParameterEdit*>& ParameterEdits() const { return m_edits; }
    ParameterEdit* Edit(int Parameter) const;
    QComboBox* AppType() const { return m_appType; }
    QComboBox* FanFlowControl() const { return m_fanFlowControl; }
    QComboBox* PumpFlowControl() const { return m_pumpFlowControl; }
    QComboBox* IncentiveUnit() const { return m_incentiveUnit; }
    QRadioButton* YearlyHours() const { return m_yearSelect2; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* GraphButton() const { return m_graph; }
    QLabel* Total() const { return m_total; }
    QLabel* DuplicateMarker() const { return m_duplicate; }
    EditorDutyChart* Chart() const { return m_chart; }
    SystemCurveGroup* SystemCurve() const { return m_systemCurve; }
    QCheckBox* AlternateRateBox(int Point) const {
        return m_peak[static_cast<std::size_t>(Point - 1)];
    }
    QWidget* FirstField() const;

signals:
    void ApplicationTypeChanged();
    void IncentiveUnitChanged();
    void LoggedDataImported();

private:
    ParameterEdit* NewEdit(int Parameter);
    QWidget* CreateSystemData();
    QWidget* CreateDriveData();
    QWidget* CreateMotorData();
    QWidget* CreateDriveSelection();
    QWidget* CreateHours();
    QWidget* CreateIncentive();
    QWidget* CreateDutyCycle();
    void SetTabOrder();

    std::vector<ParameterEdit*> m_edits;
    QLineEdit* m_name = nullptr;
    QComboBox* m_appType = nullptr;
    QLabel* m_flowControlLabel = nullptr;
    QComboBox* m_fanFlowControl = nullptr;
    QComboBox* m_pumpFlowControl = nullptr;
    int m_keptFanFlowControl = -1;
    int m_keptPumpFlowControl = -1;
    QComboBox* m_voltage = nullptr;
    QLineEdit* m_catalogNumber = nullptr;
    QCheckBox* m_autoSearch = nullptr;
    QCheckBox* m_bypass = nullptr;
    bool m_autoSearchChanged = false;
    QRadioButton* m_yearSelect1 = nullptr;
    QRadioButton* m_yearSelect2 = nullptr;
    QWidget* m_hrs1 = nullptr;
    QWidget* m_hrs2 = nullptr;
    std::optional<HoursView> m_hoursView;
    std::optional<FlowControlView> m_flowControlView;
    QComboBox* m_incentiveUnit = nullptr;
    QRadioButton* m_incentiveOneTime = nullptr;
    QRadioButton* m_incentiveYearly = nullptr;
    std::array<QCheckBox*, FlowPointCount> m_peak{};
    std::array<QComboBox*, FlowPointCount> m_flowLabels{};
    QLabel* m_total = nullptr;
    QLabel* m_duplicate = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_graph = nullptr;
    QPushButton* m_import = nullptr;
    QLabel* m_loggedData = nullptr;
    std::string m_loggedDataSummary;
    EditorDutyChart* m_chart = nullptr;
    SystemCurveGroup* m_systemCurve = nullptr;
};

// Display name of a flow-control value for an application type ("Inlet Vane",
// the custom titles, ...); empty for a value that has none.
QString FlowControlName(const AppContext& App, int ApplicationType, int FlowControl);
