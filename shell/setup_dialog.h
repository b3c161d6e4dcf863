// "Program Setup": the program-wide preferences, the efficiency curves, the
// carbon factors and the report texts, on five pages. The dialog is the face of
// the setup core (UserPreferences::setup()): its check boxes, radio buttons and texts
// mirror the core's Controls, and its number fields are the setup form's
// parameter fields: they show the core's numbers, and a field that is left
// gives the core its text once (ValidateField), which becomes a number.
//
// The dialog lives as long as the program; what the fields hold persists
// between showings. Only the File menu reloads the store (Load_Opt, before
// ShowPage); the estimator opens a page without reloading.
#pragma once

#include "app/app_context.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class CurvePlot;

class SetupDialog : public QDialog {
    Q_OBJECT

public:
    // Binds the setup's parameter fields to this dialog's number fields.
    explicit SetupDialog(AppContext& App, QWidget* Parent = nullptr);
    // Hands the fields' texts back to fields in memory.
    ~SetupDialog() override;

    // Shows the dialog modally on the page with this caption ("Preferences",
    // "Carbon Footprint", "Report Layout", ...); answers the dialog's result.
    int ShowPage(const QString& Caption);
    // Makes the page with this caption the current one; false when there is none.
    bool SelectPage(const QString& Caption);
    // The controls from the core, the project note and headings, the weight
    // captions and the plots; runs whenever the dialog is shown.
    void Refresh();

    // Out-of-range values are clamped with a beep (QApplication::beep unless replaced).
    std::function<void()> Beep;

    // "Cancel" and Escape: everything back as it was when the dialog opened.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* CreatePreferencesPage();
    QWidget* CreateEfficiencyPage();
    QWidget* CreateCustomEfficiencyPage();
    QWidget* CreateCarbonFootprintPage();
    QWidget* CreateReportLayoutPage();
    QFrame* CreatePanel(const QString& Name, const QString& Heading, bool ProjectRelated);
    QFrame* CreateCurvePanel(TEfficiencyType Type, const QString& Name, const QString& Heading,
                             QLineEdit* Title);
    QLineEdit* CreateNumberField(int Parameter);
    QPushButton* CreateResetButton(const QString& Name, const QString& Hint);

    void LoadControls();
    void StoreControls();
    void UpdateProjectSettingsNote();
    void UpdateWeightCaptions();
    void RedrawPlot(TEfficiencyType Type);
    void RedrawPlots();
    // False when the field holds no number; it is then marked for the user.
    bool FieldLeft(QLineEdit* Edit);
    void MarkRefused(QLineEdit* Edit, bool Refused);
    void OkClick();

    AppContext& m_app;
    bool m_loading = false;  // controls are being filled from the core
    TSetupSnapshot m_opened; // as the dialog was shown, for "Cancel"

    QTabWidget* m_pages = nullptr;
    QLabel* m_projectNote = nullptr;
    QList<QLabel*> m_projectHeadings; // red while a project's settings are edited

    QCheckBox* m_l1 = nullptr;
    QCheckBox* m_l2 = nullptr;
    QCheckBox* m_l3 = nullptr;
    QCheckBox* m_l4 = nullptr;
    QRadioButton* m_kw = nullptr;
    QRadioButton* m_hp = nullptr;
    QRadioButton* m_metric = nullptr;
    QRadioButton* m_english = nullptr;
    QButtonGroup* m_currency = nullptr;
    QLineEdit* m_currCustom = nullptr;
    QLineEdit* m_customTitle1 = nullptr;
    QLineEdit* m_customTitle2 = nullptr;
    QButtonGroup* m_carbon = nullptr;
    QLineEdit* m_cfpDes = nullptr;
    std::array<QLabel*, 4> m_weightCaptions{};
    QPlainTextEdit* m_companyInfo = nullptr;
    QPlainTextEdit* m_prBy = nullptr;

    // The number fields: parameter of each, in the order they were made, and
    // the parameter fields' view of them.
    QHash<const QObject*, int> m_fieldParameters;
    std::vector<std::pair<QLineEdit*, int>> m_numberFields;
    std::vector<std::unique_ptr<ParameterField>> m_fieldAdapters;
    std::array<CurvePlot*, EfficiencyTypeCount> m_plots{};
};
