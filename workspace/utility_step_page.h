// Step 2: the utility's name and rates, the demand charges with their billing
// unit, and the life-cycle inputs. The page shows the document's utility
// values and writes the name, the billing unit and the incentive's interval
// back into the document; its number fields are bound to their parameters by
// the window, which checks a number before the document gets it.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

class LifeCycleGroup;
class ParameterEdit;
class ProjectDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class UtilityStepPage : public QWidget {
    Q_OBJECT

public:
    explicit UtilityStepPage(ProjectDocument& document, QWidget* parent = nullptr);

    // Shows the document's name, billing unit and incentive interval; a name
    // that already shows keeps its cursor.
    void showValues();
    // The currency before every money field and the rate's title as the
    // program setup names them.
    void refreshCaptions(const QString& currency, const QString& rateTitle);
    // The project incentive paid once: what a new project starts with.
    void chooseOneTimeIncentive();

    const std::vector<ParameterEdit*>& parameterEdits() const { return m_parameterEdits; }

signals:
    // The user typed the name or chose a billing unit.
    void edited();
    // "Restore": the utility's default values.
    void restoreRequested();

private:
    void showDemandUnit(int index);

    ProjectDocument& m_document;
    std::vector<ParameterEdit*> m_parameterEdits;
    QLineEdit* m_name = nullptr;
    QLabel* m_rateCaption = nullptr;
    std::array<QLabel*, 5> m_currencies{};
    QComboBox* m_demandUnit = nullptr;
    QLabel* m_demandChargeUnit = nullptr;
    QLabel* m_demandRebateUnit = nullptr;
    QRadioButton* m_oneTime = nullptr;
    QRadioButton* m_yearly = nullptr;
    QPushButton* m_restore = nullptr;
    LifeCycleGroup* m_lifeCycle = nullptr;
};
