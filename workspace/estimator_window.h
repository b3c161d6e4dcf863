// The estimator window, where a project is entered and evaluated in five
// steps: customer, utility, the system or systems, the energy estimation and
// the report. It shows the open project and changes it only through the app
// layer (ProjectSystems, the parameter registry, the workspace fields).
//
// The program shows it modally when a project is created or opened. Leaving a
// step checks the duty cycle and the number fields, stores the wizard's data
// and recalculates; closing does the same, so what the main window saves is
// what the window showed.
#pragma once

#include "app/project_systems.h"
#include "report/report_choices.h"
#include "workspace/estimation_step_page.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ParameterEdit;
class ProjectOverview;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class ReportStepPage;
class CustomerStepPage;
class IntroPanel;
class SystemEditor;
class UtilityStepPage;

class EstimatorWindow : public QDialog {
    Q_OBJECT

public:
    enum Step { Step1 = 0, Step2 = 1, Step3 = 2, Step4 = 3, Step5 = 4 };
    // The window: the introduction, or the steps.
    enum class StartView { Introduction, Steps };
    // The steps' area: the step pages, or a graph view in their place; each
    // value is the index of its page in the area.
    enum class MainView { StepPages = 0, SystemGraphs = 1, ProjectGraph = 2 };
    // Step 3: the system editor, or the overview of a project with several systems.
    enum class Step3View { Editor, Overview };
    using Step4View = EstimationStepPage::View;
    // The buttons below the steps: Go Back and Continue (or Close), or the
    // editor's Add System and Go Back, or its Update System and Cancel.
    enum class ButtonBar { Steps, AddSystem, UpdateSystem };
    // The step bar's last button: Continue, or Close on the last step.
    enum class ForwardButton { Continue, Close };

    // Binds the registry's estimator fields to this window's number fields.
    explicit EstimatorWindow(AppContext& App, QWidget* Parent = nullptr);
    // Hands the fields' texts back to fields in memory.
    ~EstimatorWindow() override;

    ProjectSystems& Systems() { return m_systems; }
    // What Step 5 shows chosen now: the report layout and the export format.
    ReportChoices CurrentReportChoices() const;

    // ---- what the program hands in ----
    std::function<void(const QString& Topic)> ShowHelpTopic;
    std::function<void()> ShowCalculator;
    // The program setup on the page with this caption, modally.
    std::function<void(const QString& Page)> ShowSetupPage;
    std::function<void()> SaveProject;
    std::function<void()> SaveProjectAs;
    std::function<void(ReportAction Action)> RunReportAction;
    // "Export to Excel..." on Steps 4 and 5, after the wizard's data is stored.
    std::function<void()> ExportWorkbook;
    // The results display of one system just calculated: the program's shown
    // results unless replaced.
    std::function<void(int SystemIndex)> ShowSystemResults;
    // A change of the project name (the main window's status line).
    std::function<void()> ProjectNameChanged;
    // A range violation (QApplication::beep unless replaced).
    std::function<void()> Beep;

    // ---- commands ----
    // Shows the window modally on the open project. Called while an earlier
    // showing is still unwinding (a hand-off closed it from inside its own
    // event loop), the window opens again as soon as that showing has ended.
    void ShowModal();
    int exec() override;
    // Closes the window for a file handed over by a later start: no duty-cycle
    // check and no question (the caller has asked to save already); an
    // unfinished system in the editor is dropped.
    void CloseForHandOff();
    // Stores the wizard's fields in the project and calculates, as every step
    // change does; callers about to save use it so that the file gets what
    // the window shows.
    void CommitWizardData();
    // The duty-cycle check with its messages unless Silent; shows the total,
    // the duplicate marker and the chart.
    bool ValidateDutyCycle(bool Silent);
    void RestoreDutyCycleDefaults();
    void StepNavigate(bool Forward);
    // No results shown: every result label reads "N/A".
    void clearResults();
    // The result labels (every label that shows a result).
    const QList<QLabel*>& ResultLabels() const { return m_resultLabels; }
    // Puts other graph views in place of the window's own ones: the
    // system graphs (GraphTabs in the order of the graph buttons) and the
    // project payback. The window takes them over.
    void SetGraphPanels(QWidget* SystemGraphs, QTabWidget* GraphTabs, QWidget* ProjectGraph);
    // Back from a graph view to the step pages ("&Go Back" of a graph view).
    void ShowWizardPages();

    // ---- what it shows ----
    int CurrentStep() const;
    bool EditorShown() const { return m_step3View == Step3View::Editor; }
    bool SystemCalculationShown() const { return m_step4View == Step4View::SystemCalculation; }
    MainView mainView() const { return m_mainView.value_or(MainView::StepPages); }
    bool IntroShown() const { return m_startView == StartView::Introduction; }
    SystemEditor* Editor() const { return m_editor; }
    ProjectOverview* Overview() const { return m_overview; }

protected:
    void showEvent(QShowEvent* Event) override;
    void done(int Result) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // ---- building ----
    QWidget* CreateMainPage();
    QWidget* CreateButtonPanel();
    void ConnectCustomerFields();
    void ConnectUtilityFields();
    void ConnectEditor();
    void ConnectOverview();
    void ConnectEstimation();
    void ConnectReportPage();
    void ConnectParameterEdit(ParameterEdit* Edit);
    // "Export to Excel..." of Steps 4 and 5: what the window shows is stored first.
    void exportWorkbookFromWindow();

    // ---- view state ----
    void showStartView(StartView View);
    void showMainView(MainView View);
    void showStep3View(Step3View View);
    void showStep4View(Step4View View);
    void showButtonBar(ButtonBar Bar);
    void showForwardButton(ForwardButton Button);
    void ActivatePage(int Page);

    // ---- showing and closing ----
    void setUpForProject();
    bool CanClose();
    // A field whose text is no number when the window would close: the user
    // closes anyway (the project keeps its last number) or stays to correct it.
    bool AskCloseWithRefusedField();
    // Save or Save As from inside the window (its buttons, Ctrl+S): what the
    // window shows goes into the project first, as a step change does.
    void SaveFromWindow(const std::function<void()>& Command);
    // F1 and the Help button: the help page of the step shown.
    void ShowHelpForCurrentStep();
    // Ctrl+PgDn and Ctrl+PgUp: the next or previous step, as its tab would.
    void ChangeStepByKey(bool Forward);
    void FormClose();
    void RefreshCaptions();
    void SetTitles();
    void ShowWorkspaceFields();
    void ShowAllParameters();
    void UpdateCaption();
    void LoadReportLayoutSettings();
    void SaveReportLayoutSettings();

    // ---- navigation ----
    void PageControlChange();
    bool ResolvePendingEditor();
    bool CommitNumberFields();
    void ShowIntro();
    void ShowWizard();
    void ShowSystemEditor();
    void ShowProjectOverview();
    void ShowStep3Home();
    void ShowSystemCalculation();
    void ShowSystemGraph(int Tab);
    void UpdateStepButtons();
    void UpdateEstimationOverview();
    void UpdateApplicationTypeUi();

    // ---- systems ----
    void LoadIntoEditor(int SystemIndex);
    void RebuildSystemsTree();
    void SystemsTreeSelectionChanged();
    void UpdateMainSystemData(int SystemIndex);
    void UpdateSystemsAggregates(int Category);
    void FillDefinedSystemsCombo();
    void UpdateSystemCounter();
    bool SystemsDefinedOrOfferOne();
    bool EditSelectedSystem(bool FromTree);
    void AddSystemFromEditor();
    void UpdateSystemFromEditor();
    void RemoveSelectedSystem();
    void CancelEditor();
    void SystemCalculationFromStep3();
    void SystemCalculationFromStep4();
    void PaybackGraphTotalProject();

    // ---- fields ----
    void FieldEntered(ParameterEdit* Edit);
    void FieldLeft(ParameterEdit* Edit);
    // The field's number after the range check, or nothing when its text is
    // no number (the field is then marked).
    std::optional<float> ClampEditToRange(ParameterEdit* Edit);
    // The incentive keeps the number typed when its new unit holds it, and the
    // user hears when it does not.
    void IncentiveUnitChanged();
    void RestoreUtilityDefaults();
    void CalculatorClicked();
    void ShowSetup(const QString& Page);
    void MarkModified();

    AppContext& m_app;
    ProjectSystems m_systems;

    // Controls the window works with all the time.
    QStackedWidget* m_start = nullptr;
    QStackedWidget* m_mainArea = nullptr;
    QTabWidget* m_pages = nullptr;
    QStackedWidget* m_step3 = nullptr;
    SystemEditor* m_editor = nullptr;
    IntroPanel* m_intro = nullptr;
    CustomerStepPage* m_customerPage = nullptr;
    UtilityStepPage* m_utilityPage = nullptr;
    EstimationStepPage* m_estimationPage = nullptr;
    ReportStepPage* m_reportPage = nullptr;
    ProjectOverview* m_overview = nullptr;
    QTabWidget* m_graphTabs = nullptr;
    // The buttons below the steps, and their bars (one shown at a time).
    QPushButton* m_help = nullptr;
    QPushButton* m_calculator = nullptr;
    QWidget* m_addSystemBar = nullptr;
    QPushButton* m_addSystem = nullptr;
    QPushButton* m_addSystemGoBack = nullptr;
    QWidget* m_stepBar = nullptr;
    QPushButton* m_goBack = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_close = nullptr;
    QWidget* m_updateSystemBar = nullptr;
    QPushButton* m_updateSystem = nullptr;
    QPushButton* m_cancelEdit = nullptr;
    std::vector<ParameterEdit*> m_parameterEdits;
    std::vector<std::unique_ptr<ParameterField>> m_fieldAdapters;
    QList<QLabel*> m_resultLabels;
    QHash<const ParameterEdit*, QString> m_enteredText;
    // The text field that has the focus and its text when it got it: Esc
    // gives that text back instead of closing the window.
    QPointer<QLineEdit> m_focusedEdit;
    QString m_focusedEditText;
    bool m_focusedEditRefused = false;
    std::optional<double> m_typedIncentive; // as typed, when its unit's limit cut it
    QTimer* m_captionTimer = nullptr;

    // View state: each changed only by its setter, nothing until it is first set.
    std::optional<StartView> m_startView;
    std::optional<MainView> m_mainView;
    std::optional<Step3View> m_step3View;
    std::optional<Step4View> m_step4View;
    std::optional<ButtonBar> m_buttonBar;
    std::optional<ForwardButton> m_forwardButton;

    bool m_editSystem = false; // the editor works on an existing system
    bool m_formReady = false;
    bool m_returnToEstimation = false;
    bool m_changingPage = false; // the program, not the user, changes the page
    bool m_handOff = false;
    bool m_calculatorShift = false;
    int m_execDepth = 0;
    bool m_reopenPending = false;
    int m_lastPage = Step1;
};
