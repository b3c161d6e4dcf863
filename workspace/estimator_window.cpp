/*
 * Runs the estimator dialog: a stack switches between the introduction and the main page, and
 * within the main page between the five step tabs and two graph panels. The Connect methods wire
 * the signals of the step pages, editor, overview and buttons to the window's handlers. Optional
 * view-state members make each show setter act only on a real change. Before navigation, save,
 * export or close, the handlers check the duty cycle, commit the number fields through m_systems
 * and then the wizard data. exec can run its modal loop again when another project is handed over
 * while it is open.
 */
#include "workspace/estimator_window.h"

#include "app/number_entry.h"
#include "app/number_text.h"
#include "results/graph_panels.h"
#include "results/result_label_binder.h"
#include "ui/form_routines.h"
#include "workspace/customer_step_page.h"
#include "workspace/form_builders.h"
#include "workspace/intro_panel.h"
#include "workspace/parameter_edit.h"
#include "workspace/project_overview.h"
#include "workspace/report_step_page.h"
#include "workspace/system_editor.h"
#include "workspace/systems_tree.h"
#include "workspace/utility_step_page.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// UpdateCaption runs on this period while the window is shown; the timer starts in showEvent and
// stops in done.
constexpr int kCaptionRefreshMilliseconds = 250;
// The preferred size is reduced to the screen in the constructor. For instance, an available area
// of 1366 x 728 minus 16 x 48 gives 1350 x 680, so the window opens at 1240 x 680.
constexpr int kPreferredWidth = 1240;
constexpr int kPreferredHeight = 700;

// Parameters whose change clears (or sets) the system's "catalog entry chosen
// automatically" flag when their field is left with another value.
bool ClearsAutoSearch(int parameter) {
    // Called only from FieldLeft, and only when the field's text differs from the text it had on
    // entry and the field is not a duty-cycle field.
    return parameter == Prm(TParameter::MotorPower) || parameter == Prm(TParameter::Fla) ||
           parameter == Prm(TParameter::TimesRewound) || parameter == Prm(TParameter::MotorRpm) ||
           parameter == Prm(TParameter::LostPerRewind);
}
// FieldLeft tests ClearsAutoSearch first, so a parameter matched by both functions would only
// clear the flag.
bool SetsAutoSearch(int parameter) {
    return parameter == Prm(TParameter::MotorEfficiency) ||
           parameter == Prm(TParameter::DriveMotorEfficiency) ||
           parameter == Prm(TParameter::DrivePrice) ||
           parameter == Prm(TParameter::MotorPowerRebate) ||
           parameter == Prm(TParameter::MotorPrice);
}
// Parameter numbers 16 to 35, both included. Leaving any of these fields runs a silent duty-cycle
// check instead of touching the auto-search flag.
bool IsDutyCycleField(int parameter) {
    return parameter >= 16 && parameter <= 35;
}

} // namespace

// The order matters: the pages are built first, the Connect methods then find their widgets, and
// the result labels and field bindings are collected only after every page exists.
EstimatorWindow::EstimatorWindow(AppContext& App, QWidget* Parent)
    : QDialog(Parent), m_app(App), m_systems(App) {
    setObjectName(QStringLiteral("FanForm"));
    setWindowTitle(QStringLiteral("Pennarow[*]"));
    setModal(true);
    setSizeGripEnabled(true);
    // Beep is a callable member. CommitNumberFields and ClampEditToRange call it only when it is
    // set.
    Beep = [] { QApplication::beep(); };

    // Index 0 is the introduction and index 1 the main page; showStartView relies on this order.
    m_start = Named(new QStackedWidget, QStringLiteral("StartArea"));
    m_intro = new IntroPanel;
    m_start->addWidget(m_intro);
    m_start->addWidget(CreateMainPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_start);

    ConnectCustomerFields();
    ConnectUtilityFields();
    ConnectEditor();
    ConnectOverview();
    ConnectEstimation();
    ConnectReportPage();
    // After every other control: last in the tab order, and never the
    // dialog's default button.
    m_estimationPage->placeTrailingControls();
    m_reportPage->placeWorkbookExport();
    // Only labels that already exist now and carry the result property are collected; a label
    // added later is not in m_resultLabels.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property(ResultLabelProperty).isValid())
            m_resultLabels.append(label);

    // The window's number fields hold the parameters from now on.
    for (ParameterEdit* edit : m_parameterEdits) {
        // The adapters are owned by m_fieldAdapters, and the document's field registry gets raw
        // pointers to them. The destructor releases the Estimator form in its body, before the
        // members and their adapters are destroyed.
        m_fieldAdapters.push_back(std::make_unique<ParameterEditField>(edit));
        m_app.Document.fields().bind(ParameterForm::Estimator, edit->Parameter(),
                                     m_fieldAdapters.back().get());
    }
    // Every calculation run shows the system's results, which the labels, the
    // summary tabs, the systems table and the charts follow.
    ShowSystemResults = [this](int index) { m_app.Document.results().showSystemResults(index); };
    // m_systems reads the window's ShowSystemResults at call time, so a later assignment to it
    // still takes effect.
    m_systems.ShowSystemResults = [this](int index) {
        if (ShowSystemResults)
            ShowSystemResults(index);
    };
    // The binder gets the window as its first argument and is not kept in a member.
    new ResultLabelBinder(this, m_app.Document.results());

    // The tracked field and its text on entry are what Esc in keyPressEvent restores. Focus moving
    // to a widget outside this window, or to a widget that is not a line edit, leaves the last
    // record in place.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        auto* edit = qobject_cast<QLineEdit*>(now);
        if (edit == nullptr || !isAncestorOf(edit))
            return;
        m_focusedEdit = edit;
        m_focusedEditText = edit->text();
        auto* number = qobject_cast<ParameterEdit*>(edit);
        // The refused mark is recorded as well, so Esc brings back both the text and the mark.
        m_focusedEditRefused = number != nullptr && number->IsRefused();
    });

    m_captionTimer = new QTimer(this);
    m_captionTimer->setInterval(kCaptionRefreshMilliseconds);
    connect(m_captionTimer, &QTimer::timeout, this, &EstimatorWindow::UpdateCaption);

    // Each setter stores its state in an optional member; the first call always applies, because
    // the member starts empty.
    showStartView(StartView::Steps);
    showMainView(MainView::StepPages);
    showForwardButton(ForwardButton::Continue);
    showButtonBar(ButtonBar::Steps);
    showStep3View(Step3View::Editor);
    showStep4View(Step4View::SingleSystemOverview);
    m_editor->SetApplicationType(ApplicationFan);

    // Fits a 1366 x 768 screen with a task bar; larger screens get the preferred size.
    QSize size(kPreferredWidth, kPreferredHeight);
    // Without a primary screen the preferred size is kept unchanged.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

// Disconnecting both the application's signals and each ParameterEdit's signals keeps
// focusChanged, Entered and Left from reaching handlers that use members already destroyed.
EstimatorWindow::~EstimatorWindow() {
    // Hiding the dialog (its base destructor) takes the focus from a field,
    // after this window's members are gone: no field or focus change may
    // reach them any more.
    disconnect(qApp, nullptr, this, nullptr);
    for (ParameterEdit* edit : findChildren<ParameterEdit*>())
        disconnect(edit, nullptr, this, nullptr);
    // The parameters outlive the window: its fields move back into memory with their texts.
    m_app.Document.fields().release(ParameterForm::Estimator);
}

// A null panel leaves the current page at that view's index in place.
void EstimatorWindow::SetGraphPanels(QWidget* SystemGraphs, QTabWidget* GraphTabs,
                                     QWidget* ProjectGraph) {
    const auto replace = [this](MainView view, QWidget* panel) {
        if (panel == nullptr)
            return;
        // The index equals the enum value because CreateMainPage adds the pages in MainView order.
        const int index = static_cast<int>(view);
        QWidget* old = m_mainArea->widget(index);
        // Inserting first pushes the old page to index + 1, so removing it afterwards leaves the
        // new panel exactly at index.
        m_mainArea->insertWidget(index, panel);
        m_mainArea->removeWidget(old);
        // deleteLater lets any event already queued for the old panel finish before the panel is
        // deleted.
        old->deleteLater();
    };
    replace(MainView::SystemGraphs, SystemGraphs);
    replace(MainView::ProjectGraph, ProjectGraph);
    // ShowSystemGraph checks its tab number against m_graphTabs, so the tabs are switched only
    // together with a new system-graph panel.
    if (SystemGraphs != nullptr && GraphTabs != nullptr)
        m_graphTabs = GraphTabs;
    // The stack shows the page of the current view again.
    const MainView view = mainView();
    // Inserting and removing pages can move the stack's current index. Clearing the stored view
    // makes showMainView apply the same view again instead of treating it as no change.
    m_mainView.reset();
    showMainView(view);
}

// Both graph panels' Go Back buttons return here.
void EstimatorWindow::ShowWizardPages() {
    showMainView(MainView::StepPages);
}

// ---- building ----

namespace {

// The step tabs keep their whole texts on a narrow window: when the tabs'
// usual padding does not fit, they share what is left of the width, down to a
// small margin either side of each text. Only narrower still do they scroll.
class StepTabStyle : public QProxyStyle {
public:
    // Only the horizontal tab padding of a tab bar that has a parent changes. For example, with 4
    // visible tabs, a usual padding of 24 and 850 px of parent width less 800 px of texts and
    // frames, room is 50 < 96, so each tab gets 50 / 4 = 12 px.
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option,
                    const QWidget* Widget) const override {
        const int usual = QProxyStyle::pixelMetric(Metric, Option, Widget);
        const auto* bar = qobject_cast<const QTabBar*>(Widget);
        if (Metric != PM_TabBarTabHSpace || bar == nullptr || bar->parentWidget() == nullptr)
            return usual;
        // Hidden tabs are left out of both the width sum and the count, so the padding is shared
        // only among tabs that are shown.
        int texts = 0;
        int shown = 0;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i)) {
                texts += bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)).width() +
                         kTabFrame;
                ++shown;
            }
        const int room = bar->parentWidget()->width() - texts;
        // With no visible tab there is nothing to share, and the check also keeps the division
        // below from dividing by zero.
        if (shown == 0 || room >= shown * usual)
            return usual;
        // The padding never drops below kLeastPadding; when even that does not fit, the tabs are
        // wider than the bar and it scrolls.
        return std::clamp(room / shown, kLeastPadding, usual);
    }

private:
    static constexpr int kTabFrame = 4;     // a tab's frame and its overlap with the next
    static constexpr int kLeastPadding = 6; // both sides of a text together
};

class StepTabBar : public QTabBar {
public:
    // The style is parented to the bar, so it is deleted together with the bar.
    StepTabBar() {
        auto* style = new StepTabStyle;
        style->setParent(this);
        setStyle(style);
    }

    // The tabs are laid out anew for the tab widget's new width before it
    // places the bar (setting the elide mode lays them out again).
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Setting the elide mode to its current value is only a way to make the bar lay its tabs
        // out again, so pixelMetric reads the new parent width.
        if (Watched == parentWidget() && Event->type() == QEvent::Resize)
            setElideMode(elideMode());
        return QTabBar::eventFilter(Watched, Event);
    }
};

class StepTabs : public QTabWidget {
public:
    // As an event filter the bar sees the tab widget's resize before QTabWidget handles it, so the
    // tabs are relaid before the bar is placed.
    StepTabs() {
        auto* bar = new StepTabBar;
        setTabBar(bar);
        installEventFilter(bar);
    }
};

// widgetResizable lets the page follow the area's width and scroll only when it is taller than the
// area.
QScrollArea* Scrolled(QWidget* content, const QString& name) {
    auto* area = Named(new QScrollArea, name);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// The tabs are added in step order, so tab index i is step i + 1. Steps 1 and 3 start with empty
// texts, which SetTitles fills when a project is shown.
QWidget* EstimatorWindow::CreateMainPage() {
    auto* page = Named(new QWidget, QStringLiteral("MainPage"));
    m_pages = Named(new StepTabs, QStringLiteral("PageControl1"));
    m_customerPage = new CustomerStepPage(m_app.Document);
    m_pages->addTab(Scrolled(m_customerPage, QStringLiteral("Step1")), QString());
    m_utilityPage = new UtilityStepPage(m_app.Document);
    // m_parameterEdits holds the utility fields first and the editor's fields after them.
    // CommitNumberFields and AskCloseWithRefusedField focus the first refused field in this order.
    m_parameterEdits = m_utilityPage->parameterEdits();
    m_pages->addTab(Scrolled(m_utilityPage, QStringLiteral("Step2")),
                    QStringLiteral("Step 2. Utility Information"));
    m_editor = new SystemEditor;
    m_overview = new ProjectOverview(m_app);
    // Index 0 is the editor and index 1 the overview; showStep3View relies on this order.
    m_step3 = Named(new QStackedWidget, QStringLiteral("pnlStp3"));
    m_step3->addWidget(Scrolled(m_editor, QStringLiteral("scrStp3_EditSyst")));
    m_step3->addWidget(m_overview);
    m_pages->addTab(Named(m_step3, QStringLiteral("Step3")), QString());
    m_estimationPage = new EstimationStepPage(m_app);
    m_pages->addTab(Scrolled(m_estimationPage, QStringLiteral("Step4")),
                    QStringLiteral("Step 4. Energy Estimation"));
    m_reportPage = new ReportStepPage;
    m_pages->addTab(Scrolled(m_reportPage, QStringLiteral("Step5")),
                    QStringLiteral("Step 5. Final Report"));
    for (ParameterEdit* edit : m_editor->ParameterEdits())
        m_parameterEdits.push_back(edit);

    auto* wizard = Named(new QWidget, QStringLiteral("WizardArea"));
    auto* wizardLayout = new QVBoxLayout(wizard);
    wizardLayout->setContentsMargins(0, 0, 0, 0);
    wizardLayout->addWidget(m_pages, 1);
    wizardLayout->addWidget(CreateButtonPanel());

    // In the order of MainView.
    m_mainArea = Named(new QStackedWidget, QStringLiteral("MainArea"));
    m_mainArea->addWidget(wizard);
    auto* systemGraphs = new SystemGraphPanel(m_app.Document.results());
    auto* projectGraph = new ProjectGraphPanel(m_app.Document.results());
    connect(systemGraphs, &GraphPanel::GoBackClicked, this, &EstimatorWindow::ShowWizardPages);
    connect(projectGraph, &GraphPanel::GoBackClicked, this, &EstimatorWindow::ShowWizardPages);
    m_mainArea->addWidget(systemGraphs);
    m_mainArea->addWidget(projectGraph);
    // The tabs start as the built-in system panel's; SetGraphPanels may change them later.
    m_graphTabs = systemGraphs->Tabs();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mainArea);
    return page;
}

// Only one of the three right-hand bars is visible at a time; showButtonBar switches them.
QWidget* EstimatorWindow::CreateButtonPanel() {
    auto* panel = Named(new QWidget, QStringLiteral("ButtonPanel"));
    m_help = Button(QStringLiteral("&Help"), QStringLiteral("HelpButton"));
    // Alt+C belongs to Continue (and Close, never shown with it).
    m_calculator = Button(QStringLiteral("Ca&lculator"), QStringLiteral("CalculatorButton"));
    // The filter records whether Shift was held when the button was used; CalculatorClicked reads
    // it.
    m_calculator->installEventFilter(this);
    // Each bar is a margin-free row holding its buttons in the given order.
    const auto bar = [](const char* name, std::initializer_list<QPushButton*> buttons) {
        auto* widget = Named(new QWidget, QString::fromLatin1(name));
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QPushButton* button : buttons)
            layout->addWidget(button);
        return widget;
    };
    m_addSystem = Button(QStringLiteral("&Add System"), QStringLiteral("bibAddSystem"));
    m_addSystemGoBack = Button(QStringLiteral("&Go Back"), QStringLiteral("AddSystemGoBack"));
    m_goBack = Button(QStringLiteral("&Go Back"), QStringLiteral("GoBack"));
    m_continue = Button(QStringLiteral("&Continue"), QStringLiteral("Continue"));
    m_close = Button(QStringLiteral("&Close"), QStringLiteral("CloseButton"));
    m_updateSystem = Button(QStringLiteral("&Update System"), QStringLiteral("bibUpdateSystem"));
    m_cancelEdit = Button(QStringLiteral("&Cancel"), QStringLiteral("BitBtn11"));
    m_addSystemBar = bar("pnlAddSystemButtons", {m_addSystem, m_addSystemGoBack});
    m_stepBar = bar("StandardButtonBar", {m_goBack, m_continue, m_close});
    m_updateSystemBar = bar("pnlUpdateSystemButtons", {m_updateSystem, m_cancelEdit});
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_help);
    layout->addWidget(m_calculator);
    layout->addStretch();
    layout->addWidget(m_addSystemBar);
    layout->addWidget(m_stepBar);
    layout->addWidget(m_updateSystemBar);
    return panel;
}

void EstimatorWindow::ConnectCustomerFields() {
    connect(m_customerPage, &CustomerStepPage::edited, this, &EstimatorWindow::MarkModified);
    // ProjectNameChanged is a callable member and is called only when it is set.
    connect(m_customerPage, &CustomerStepPage::projectNameEdited, this, [this] {
        if (ProjectNameChanged)
            ProjectNameChanged();
    });
    // Leaving the name retitles the project node.
    connect(m_customerPage, &CustomerStepPage::projectNameFinished, this, [this] {
        m_overview->Tree()->SetProjectTitle(QString::fromStdString(m_systems.ProjectTitle()));
    });
    connect(m_customerPage, &CustomerStepPage::editContactRequested, this,
            [this] { ShowSetup(QStringLiteral("Report Layout")); });
}

void EstimatorWindow::ConnectUtilityFields() {
    connect(m_utilityPage, &UtilityStepPage::edited, this, &EstimatorWindow::MarkModified);
    connect(m_utilityPage, &UtilityStepPage::restoreRequested, this,
            &EstimatorWindow::RestoreUtilityDefaults);
    // The Step 2 numbers belong to the project: typing one changes it, as
    // typing in the editor does (the editor's range checks are connected with
    // the editor, once).
    for (ParameterEdit* edit : m_utilityPage->parameterEdits())
        ConnectParameterEdit(edit);
    // textEdited comes only from the user's typing, not from setText, so showing values never
    // marks the project modified.
    for (ParameterEdit* edit : m_parameterEdits)
        connect(edit, &QLineEdit::textEdited, this, &EstimatorWindow::MarkModified);
}

// Each field must be connected once: a second connection would run FieldLeft twice on one leave
// and beep twice.
void EstimatorWindow::ConnectParameterEdit(ParameterEdit* Edit) {
    connect(Edit, &ParameterEdit::Entered, this, [this, Edit] { FieldEntered(Edit); });
    connect(Edit, &ParameterEdit::Left, this, [this, Edit] { FieldLeft(Edit); });
}

void EstimatorWindow::ConnectEditor() {
    for (ParameterEdit* edit : m_editor->ParameterEdits())
        ConnectParameterEdit(edit);
    // The type-dependent controls always follow the combo. The duty cycle is reset only for a
    // change the user made on Step 3 with the combo focused, so a type set by loading a system or
    // by a tree selection keeps the system's data.
    connect(m_editor, &SystemEditor::ApplicationTypeChanged, this, [this] {
        UpdateApplicationTypeUi();
        if (m_formReady && CurrentStep() == Step3 && EditorShown() && m_editor->isVisible() &&
            m_editor->AppType()->hasFocus())
            RestoreDutyCycleDefaults();
    });
    // The incentive's limit depends on its unit: check the field again.
    connect(m_editor, &SystemEditor::IncentiveUnitChanged, this,
            &EstimatorWindow::IncentiveUnitChanged);
    // A number typed anew replaces the one a unit's limit cut.
    connect(m_editor->Edit(Prm(TParameter::MotorPowerRebate)), &QLineEdit::textEdited, this,
            [this] { m_typedIncentive.reset(); });
    connect(m_editor->RestoreButton(), &QPushButton::clicked, this,
            &EstimatorWindow::RestoreDutyCycleDefaults);
    connect(m_editor, &SystemEditor::LoggedDataImported, this, [this] { ValidateDutyCycle(true); });
    // The graph is offered only for a single-system project; the checks and commit run first, so
    // the graph shows the data now in the editor.
    connect(m_editor->GraphButton(), &QPushButton::clicked, this, [this] {
        if (m_systems.IsMultiSystem() || !ValidateDutyCycle(false))
            return;
        CommitWizardData();
        ShowSystemGraph(0);
    });
    // The flow points are numbered from 1 to FlowPointCount, both included.
    for (int p = 1; p <= FlowPointCount; ++p)
        connect(m_editor->AlternateRateBox(p), &QCheckBox::toggled, this,
                [this] { ValidateDutyCycle(true); });
}

void EstimatorWindow::ConnectOverview() {
    SystemsTree* tree = m_overview->Tree();
    tree->Observe(m_systems, m_app.Document);
    connect(tree, &SystemsTree::currentNodeChanged, this,
            &EstimatorWindow::SystemsTreeSelectionChanged);
    connect(tree, &QAbstractItemView::doubleClicked, this, [this] { EditSelectedSystem(true); });
    // SystemsTreeSelectionChanged first resets the current system and then takes it from the
    // tree's own selection.
    connect(tree, &SystemsTree::MoveRequested, this, [this](int dragged, int target) {
        if (!m_systems.Move(dragged, target))
            return;
        m_systems.SetCurrentSystem(dragged);
        SystemsTreeSelectionChanged();
    });
    // With m_editSystem false, ShowSystemEditor shows the Add System bar, not the Update System
    // bar.
    const auto addSystem = [this] {
        m_editSystem = false;
        ShowSystemEditor();
        // A new system is offered a name of its own, ready to be typed over.
        SystemEditorValues values = m_editor->Values();
        values.Description = m_systems.NewSystemName();
        m_editor->ShowValues(values);
        if (auto* name = qobject_cast<QLineEdit*>(m_editor->FirstField())) {
            name->setFocus();
            name->selectAll();
        }
    };
    connect(m_overview, &ProjectOverview::addSystemRequested, this, addSystem);
    connect(m_overview, &ProjectOverview::editSystemRequested, this,
            [this] { EditSelectedSystem(false); });
    connect(m_overview, &ProjectOverview::removeSystemRequested, this,
            [this] { RemoveSelectedSystem(); });
    connect(m_overview, &ProjectOverview::systemCalculationRequested, this,
            [this] { SystemCalculationFromStep3(); });
    // The report page is made current before the print action runs, so the action sees Step 5.
    connect(m_overview, &ProjectOverview::printRequested, this, [this] {
        ActivatePage(Step5);
        UpdateStepButtons();
        if (RunReportAction)
            RunReportAction(ReportAction::Print);
    });
    connect(m_overview, &ProjectOverview::customerInformationRequested, this, [this] {
        ActivatePage(Step1);
        UpdateStepButtons();
    });

    // The bottom bars.
    connect(m_continue, &QPushButton::clicked, this, [this] { StepNavigate(true); });
    connect(m_goBack, &QPushButton::clicked, this, [this] { StepNavigate(false); });
    // reject ends in done, so the close checks in CanClose run.
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_addSystem, &QPushButton::clicked, this, [this] { AddSystemFromEditor(); });
    // Abandoning a new system also puts the duty cycle back to the defaults for its application
    // type.
    connect(m_addSystemGoBack, &QPushButton::clicked, this, [this] {
        RestoreDutyCycleDefaults();
        ShowProjectOverview();
    });
    connect(m_updateSystem, &QPushButton::clicked, this, [this] { UpdateSystemFromEditor(); });
    connect(m_cancelEdit, &QPushButton::clicked, this, [this] { CancelEditor(); });
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpForCurrentStep(); });
    // The keys work wherever the focus is in the window.
    const auto windowKey = [this](const QKeySequence& key, auto&& action) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    windowKey(QKeySequence::HelpContents, [this] { ShowHelpForCurrentStep(); });
    windowKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { ChangeStepByKey(true); });
    windowKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { ChangeStepByKey(false); });
    connect(m_calculator, &QPushButton::clicked, this, &EstimatorWindow::CalculatorClicked);
    // PageControlChange ignores the tab changes the window makes itself, which run with
    // m_changingPage set.
    connect(m_pages, &QTabWidget::currentChanged, this, &EstimatorWindow::PageControlChange);

    // The introduction panel.
    connect(m_intro, &IntroPanel::startRequested, this, [this] { ShowWizard(); });
    connect(m_intro, &IntroPanel::helpRequested, this, [this] {
        if (ShowHelpTopic)
            ShowHelpTopic(QStringLiteral("NEW_PROJECT"));
    });
    connect(m_intro, &IntroPanel::mainMenuRequested, this, [this] { reject(); });
}

void EstimatorWindow::ConnectEstimation() {
    EstimationStepPage* page = m_estimationPage;
    // Only a system that the tree can select updates the window.
    connect(page, &EstimationStepPage::definedSystemChosen, this, [this](int system) {
        if (m_overview->Tree()->SelectSystem(system))
            SystemsTreeSelectionChanged();
    });
    // m_returnToEstimation is set even when the edit does not start. CancelEditor reads it to
    // return to Step 4 instead of the overview.
    connect(page, &EstimationStepPage::editSystemRequested, this, [this] {
        EditSelectedSystem(false);
        m_returnToEstimation = true;
    });
    connect(page, &EstimationStepPage::systemCalculationRequested, this,
            &EstimatorWindow::SystemCalculationFromStep4);
    connect(page, &EstimationStepPage::projectPaybackGraphRequested, this,
            &EstimatorWindow::PaybackGraphTotalProject);
    connect(page, &EstimationStepPage::carbonFootprintSettingsRequested, this,
            [this] { ShowSetup(QStringLiteral("Carbon Footprint")); });
    connect(page, &EstimationStepPage::graphRequested, this, &EstimatorWindow::ShowSystemGraph);
    // Here the return to Step 4 is armed only when the editor really opened.
    connect(page, &EstimationStepPage::systemActivated, this, [this](int system) {
        if (!m_overview->Tree()->SelectSystem(system))
            return;
        SystemsTreeSelectionChanged();
        if (EditSelectedSystem(false))
            m_returnToEstimation = true;
    });
    connect(page, &EstimationStepPage::exportWorkbookRequested, this,
            &EstimatorWindow::exportWorkbookFromWindow);
}

// Runs the same steps as the export buttons that PlaceLifeCycleWidgets adds: duty cycle, number
// fields, wizard data, then the export callback if it is set.
void EstimatorWindow::exportWorkbookFromWindow() {
    if (!ValidateDutyCycle(false) || !CommitNumberFields())
        return;
    CommitWizardData();
    if (ExportWorkbook)
        ExportWorkbook();
}

void EstimatorWindow::ConnectReportPage() {
    connect(m_reportPage, &ReportStepPage::reportActionRequested, this,
            [this](ReportAction Action) {
                if (RunReportAction)
                    RunReportAction(Action);
            });
    connect(m_reportPage, &ReportStepPage::saveRequested, this,
            [this] { SaveFromWindow(SaveProject); });
    connect(m_reportPage, &ReportStepPage::saveAsRequested, this,
            [this] { SaveFromWindow(SaveProjectAs); });
    // The main window's menu cannot be reached while this window is open.
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WindowShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] {
        if (!ResolvePendingEditor())
            return;
        SaveFromWindow(SaveProject);
    });
    connect(m_reportPage, &ReportStepPage::editLayoutRequested, this,
            [this] { ShowSetup(QStringLiteral("Report Layout")); });
    connect(m_reportPage, &ReportStepPage::exportWorkbookRequested, this,
            &EstimatorWindow::exportWorkbookFromWindow);
    // Shows the message when the report page signals lastSectionKept.
    connect(m_reportPage, &ReportStepPage::lastSectionKept, this, [this] {
        m_app.Messages.Show("At least one report section has to be selected.",
                            MessageIcon::Information, MessageButtons::Ok);
    });
}

// The report choices come from the report page only.
ReportChoices EstimatorWindow::CurrentReportChoices() const {
    return m_reportPage->Choices();
}

// ---- view state ----

namespace {

// Every view setter acts only on a real change of its state.
template <typename View> bool ChangeState(std::optional<View>& State, View Shown) {
    // An empty optional never equals a view, so the first call on each state always applies it.
    if (State == Shown)
        return false;
    State = Shown;
    return true;
}

} // namespace

// Index 0 is the introduction and 1 the steps, as built in the constructor.
void EstimatorWindow::showStartView(StartView View) {
    if (ChangeState(m_startView, View))
        m_start->setCurrentIndex(View == StartView::Introduction ? 0 : 1);
}

void EstimatorWindow::showMainView(MainView View) {
    if (!ChangeState(m_mainView, View))
        return;
    // The enum value is the page index, because the main-area pages are added in MainView order.
    m_mainArea->setCurrentIndex(static_cast<int>(View));
}

void EstimatorWindow::showStep3View(Step3View View) {
    if (ChangeState(m_step3View, View))
        m_step3->setCurrentIndex(View == Step3View::Editor ? 0 : 1);
}

void EstimatorWindow::showStep4View(Step4View View) {
    if (ChangeState(m_step4View, View))
        m_estimationPage->showView(View);
}

// Exactly one bar is left visible, the one matching Bar.
void EstimatorWindow::showButtonBar(ButtonBar Bar) {
    if (!ChangeState(m_buttonBar, Bar))
        return;
    m_addSystemBar->setVisible(Bar == ButtonBar::AddSystem);
    m_stepBar->setVisible(Bar == ButtonBar::Steps);
    m_updateSystemBar->setVisible(Bar == ButtonBar::UpdateSystem);
}

// Close and Continue are never visible together, which is why they can share Alt+C.
void EstimatorWindow::showForwardButton(ForwardButton Button) {
    if (!ChangeState(m_forwardButton, Button))
        return;
    m_close->setVisible(Button == ForwardButton::Close);
    m_continue->setVisible(Button == ForwardButton::Continue);
}

void EstimatorWindow::ActivatePage(int Page) {
    // A page the program turns to runs no tab-change handling: it would
    // recalculate and replace the results just shown.
    m_changingPage = true;
    // m_lastPage is set to the page now current, so the next tab change by the user is compared
    // with it.
    ActivateTab(m_pages, Page);
    m_lastPage = m_pages->currentIndex();
    m_changingPage = false;
}

int EstimatorWindow::CurrentStep() const {
    return m_pages->currentIndex();
}

// ---- showing ----

void EstimatorWindow::showEvent(QShowEvent* Event) {
    // A spontaneous show comes from the window system, for example a restore from minimized, and
    // must not reset the project's view.
    QDialog::showEvent(Event);
    if (!Event->spontaneous()) {
        setUpForProject();
        m_captionTimer->start();
    }
}

void EstimatorWindow::setUpForProject() {
    // m_formReady stays false until the end, so tab changes, a change of the application-type
    // combo and losing activation do nothing while the fields are filled.
    TApplicationState& s = m_app.Document.state();
    m_formReady = false;
    m_handOff = false;
    LoadReportLayoutSettings();
    m_editSystem = false;
    m_returnToEstimation = false;
    RefreshCaptions();
    SetTitles();
    m_editor->SetGraphButtonVisible(!m_systems.IsMultiSystem());
    // qobject_cast returns null for a page that is not a GraphPanel, and that page is skipped.
    for (MainView view : {MainView::SystemGraphs, MainView::ProjectGraph})
        if (auto* graphs = qobject_cast<GraphPanel*>(m_mainArea->widget(static_cast<int>(view))))
            graphs->ResetChoosers();
    clearResults();
    showMainView(MainView::StepPages);
    showForwardButton(ForwardButton::Continue);
    UpdateEstimationOverview();
    ShowStep3Home();
    // Step 1 is made current before either the introduction or the wizard is shown.
    ActivatePage(Step1);
    // An existing project being opened always skips the introduction.
    if (s.ShowIntroScreen && !s.OpenExistingProject)
        ShowIntro();
    else
        ShowWizard();

    ShowWorkspaceFields();
    ShowAllParameters();
    // A single-system project shows its system; closing the window stored the
    // editor into it, so it is what the window showed last.
    if (!m_systems.IsMultiSystem() && m_systems.SystemCount() >= 1 && !s.NewProjectPending)
        LoadIntoEditor(1);
    // The silent check runs here only to show the duty cycle's state in the editor.
    ValidateDutyCycle(true);

    // For a new project the editor's values are reset first and the application type is set next.
    // RestoreDutyCycleDefaults runs last because it reads the type from the editor's combo.
    if (s.NewProjectPending) {
        m_editor->ShowValues([&] {
            SystemEditorValues v = m_editor->Values();
            v.AutoSearch = false;
            v.Bypass = false;
            v.IncentiveOneTime = true;
            v.IncentivePer = 0;
            v.Voltage = 0;
            if (s.NewProjectApplicationType == ApplicationFan)
                v.FanFlowControl = 0;
            if (s.NewProjectApplicationType == ApplicationPump)
                v.PumpFlowControl = 0;
            return v;
        }());
        m_utilityPage->chooseOneTimeIncentive();
        m_editor->SetApplicationType(s.NewProjectApplicationType);
        RestoreDutyCycleDefaults();
    }
    RebuildSystemsTree();
    // The flag is cleared only after the single-system load above and the new-project reset have
    // both read it.
    s.NewProjectPending = false;
    UpdateSystemCounter();
    // From here on, tab changes and focus loss commit data again.
    m_formReady = true;
    UpdateCaption();
}

// The utility page shows the project's currency symbol and the rate parameter's title; the editor
// refreshes its own captions.
void EstimatorWindow::RefreshCaptions() {
    m_utilityPage->refreshCaptions(
        QString::fromStdString(m_app.Document.state().CurrencySymbol),
        QString::fromStdString(m_app.Document.ParameterTitle(Prm(TParameter::Rate))));
    m_editor->RefreshCaptions(m_app);
}

// The texts depend on whether the project holds several systems; the introduction gets the same
// titles without the step numbers.
void EstimatorWindow::SetTitles() {
    const bool multi = m_systems.IsMultiSystem();
    const QString step1 = multi ? QStringLiteral("Project and Customer Information")
                                : QStringLiteral("Customer Information");
    const QString step3 = multi ? QStringLiteral("Define System(s) / Project Overview")
                                : QStringLiteral("Define System");
    m_pages->setTabText(Step1, QStringLiteral("Step 1. ") + step1);
    m_pages->setTabText(Step3, QStringLiteral("Step 3. ") + step3);
    m_intro->SetStepTitles(step1, step3);
}

void EstimatorWindow::ShowWorkspaceFields() {
    // Each field writes itself back while the others are shown: show a copy.
    const TProjectValues values = m_app.Document.Values();
    // The customer and utility pages show their values first, and then each utility parameter is
    // shown from the copy.
    m_customerPage->ShowValues();
    m_utilityPage->showValues();
    TUtilityValues shown = values.Utility;
    for (int parameter : UtilityParameters)
        m_app.Document.fields().showValue(parameter, *UtilityParameterValue(shown, parameter));
}

// Every non-utility field in m_parameterEdits shows its parameter's current value.
void EstimatorWindow::ShowAllParameters() {
    for (ParameterEdit* edit : m_parameterEdits)
        if (!IsUtilityParameter(edit->Parameter())) // the document's: ShowWorkspaceFields
            m_app.Document.fields().showCurrent(edit->Parameter());
}

// The [*] placeholder makes Qt show a modified mark when windowModified is true. The title is set
// only when it differs, because the timer calls this four times a second.
void EstimatorWindow::UpdateCaption() {
    const QString name = QString::fromStdString(m_app.Document.Customer().ProjectName);
    const QString title = name.isEmpty() ? QStringLiteral("Pennarow[*]")
                                         : QStringLiteral("Pennarow: %1[*]").arg(name);
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(m_app.Document.state().ProjectModified);
}

// Every edit signal ends here, and the caption's mark follows at once instead of waiting for the
// timer.
void EstimatorWindow::MarkModified() {
    m_app.Document.SetModified(true);
    UpdateCaption();
}

// Reads the report layout and the introduction option into their widgets; SaveReportLayoutSettings
// writes them back in FormClose.
void EstimatorWindow::LoadReportLayoutSettings() {
    m_reportPage->SetLayout(LoadReportLayout(m_app));
    m_intro->SetShowsIntroduction(m_app.Document.state().ShowIntroScreen);
}

void EstimatorWindow::SaveReportLayoutSettings() {
    SaveReportLayout(m_app, m_reportPage->Layout());
    m_app.Preferences.setup().SetShowIntroduction(m_intro->ShowsIntroduction());
}

// ---- closing ----

void EstimatorWindow::done(int Result) {
    // Accept and reject both end here. A hand-off skips the close questions because its caller
    // decides about saving.
    if (!m_handOff && !CanClose())
        return;
    FormClose();
    m_captionTimer->stop();
    QDialog::done(Result);
}

// Command runs only when the duty cycle is valid and every number field holds a number, after the
// wizard data are committed.
void EstimatorWindow::SaveFromWindow(const std::function<void()>& Command) {
    if (!ValidateDutyCycle(false) || !CommitNumberFields())
        return;
    CommitWizardData();
    if (Command)
        Command();
    UpdateCaption();
}

// The order matters: an unstored system in the editor is resolved first, then an invalid duty
// cycle brings Step 3 back, and only then is the user asked about refused fields.
bool EstimatorWindow::CanClose() {
    if (!ResolvePendingEditor())
        return false;
    if (!ValidateDutyCycle(false)) {
        ActivatePage(Step3);
        ShowStep3Home();
        UpdateStepButtons();
        return false;
    }
    return AskCloseWithRefusedField();
}

// Unlike CommitNumberFields, this does not beep and may pick a field that is not visible; such a
// field is named in the question but never gets the focus.
bool EstimatorWindow::AskCloseWithRefusedField() {
    const std::vector<int> refused = m_systems.CommitFields();
    // With no refused field the window closes without a question.
    if (refused.empty())
        return true;
    ParameterEdit* field = nullptr;
    for (ParameterEdit* edit : m_parameterEdits) {
        const bool isRefused =
            std::find(refused.begin(), refused.end(), edit->Parameter()) != refused.end();
        edit->SetRefused(isRefused);
        if (isRefused && field == nullptr)
            field = edit;
    }
    QString title = field != nullptr
                        ? QString::fromStdString(m_app.Document.ParameterTitle(field->Parameter()))
                        : QString();
    // A parameter with an empty title is named "A field" in the question.
    if (title.isEmpty())
        title = QStringLiteral("A field");
    const QString text = field != nullptr ? field->text() : QString();
    const std::string question =
        QStringLiteral("%1 holds \"%2\", which is not a number.\r\r"
                       "Close anyway? The project keeps the last number the field held.\r\r"
                       "Yes: close.  No: stay and correct it.")
            .arg(title, text)
            .toStdString();
    if (m_app.Messages.Show(question, MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        return true;
    // Choosing No keeps the window open and puts the cursor in the refused field when it can be
    // seen.
    if (field != nullptr && field->isVisible())
        field->setFocus();
    return false;
}

void EstimatorWindow::ShowHelpForCurrentStep() {
    // While a graph view is shown the page is -1, so the general contents topic opens. On Step 3
    // (tab index 2) the topic is "Step_3".
    const int page = mainView() == MainView::StepPages ? CurrentStep() : -1;
    const QString topic = page >= 0 && page < 5 ? QStringLiteral("Step_%1").arg(page + 1)
                                                : QStringLiteral("contents");
    if (ShowHelpTopic)
        ShowHelpTopic(topic);
}

// Tab changes made here are not suppressed, so PageControlChange runs its usual checks and commit.
void EstimatorWindow::ChangeStepByKey(bool Forward) {
    // Only while the steps are shown: the introduction and the graph views
    // have their own buttons. The tab change checks and stores as a click does.
    if (m_startView != StartView::Steps || mainView() != MainView::StepPages)
        return;
    if (Forward)
        SelectNextVisibleTab(m_pages);
    else
        SelectPreviousVisibleTab(m_pages);
}

// Enter is taken only in a line edit inside this window; anywhere else QDialog handles it.
void EstimatorWindow::keyPressEvent(QKeyEvent* Event) {
    // Enter in a text field leaves it for the next one, as Tab does, so the
    // field's value is checked and taken over at once.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr &&
        isAncestorOf(QApplication::focusWidget())) {
        focusNextChild();
        Event->accept();
        return;
    }
    // Esc undoes the edit of the field being typed in; only Esc in a field
    // left as it was closes the window (with the questions of any close).
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier &&
        m_focusedEdit != nullptr && m_focusedEdit->hasFocus() &&
        m_focusedEdit->text() != m_focusedEditText) {
        m_focusedEdit->setText(m_focusedEditText);
        m_focusedEdit->selectAll();
        if (auto* number = qobject_cast<ParameterEdit*>(m_focusedEdit.data()))
            number->SetRefused(m_focusedEditRefused);
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The window goes back to Step 1 with Step 3 at its home view and the step pages shown, ready for
// the next project.
void EstimatorWindow::FormClose() {
    // What the window shows goes into the project before the main window can
    // save it; a hand-off has asked to save already and drops the rest.
    if (!m_handOff)
        CommitWizardData();
    SaveReportLayoutSettings();
    m_editSystem = false;
    ShowStep3Home();
    showMainView(MainView::StepPages);
    ActivatePage(Step1);
    UpdateStepButtons();
}

// A call made while exec is already running only marks the reopen; the running exec opens the
// dialog again after its loop ends.
void EstimatorWindow::ShowModal() {
    if (m_execDepth > 0) {
        m_reopenPending = true;
        return;
    }
    exec();
}

// m_execDepth counts nested exec calls and is the only thing ShowModal looks at. The loop keeps
// reopening while handed-over projects are pending.
int EstimatorWindow::exec() {
    ++m_execDepth;
    int result = QDialog::exec();
    // A dialog cannot run a second modal loop inside its first one: the next
    // project waits until the loop it was handed over in has ended.
    while (m_reopenPending) {
        m_reopenPending = false;
        result = QDialog::exec();
    }
    --m_execDepth;
    return result;
}

// m_handOff makes done skip CanClose and makes FormClose skip committing; it is cleared again once
// done returns.
void EstimatorWindow::CloseForHandOff() {
    if (!isVisible())
        return;
    m_handOff = true;
    done(QDialog::Rejected);
    m_handOff = false;
}

// Both a mouse release and a key press can activate the button, so both events set the flag.
bool EstimatorWindow::eventFilter(QObject* Watched, QEvent* Event) {
    // Whether Shift was held when the calculator button was pressed.
    if (Watched == m_calculator &&
        (Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::KeyPress))
        m_calculatorShift =
            static_cast<QInputEvent*>(Event)->modifiers().testFlag(Qt::ShiftModifier);
    return QDialog::eventFilter(Watched, Event);
}

// Committing on deactivation also runs while another window, such as a message box, takes the
// focus, but only once the form is ready.
void EstimatorWindow::changeEvent(QEvent* Event) {
    QDialog::changeEvent(Event);
    // Losing the focus to another window: the fields go into the registry.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && m_formReady)
        m_systems.CommitFields();
}

// ---- navigation ----

void EstimatorWindow::ShowIntro() {
    showStartView(StartView::Introduction);
}

void EstimatorWindow::ShowWizard() {
    showStartView(StartView::Steps);
    // The project name field gets the focus each time the steps are shown.
    m_customerPage->ProjectNameEdit()->setFocus();
}

// A single-system project keeps the step buttons and its current tab. A multi-system project shows
// Add or Update System, depending on m_editSystem, and switches to Step 3.
void EstimatorWindow::ShowSystemEditor() {
    UpdateApplicationTypeUi();
    if (!m_systems.IsMultiSystem()) {
        showButtonBar(ButtonBar::Steps);
    } else {
        ValidateDutyCycle(true);
        showButtonBar(m_editSystem ? ButtonBar::UpdateSystem : ButtonBar::AddSystem);
    }
    showStep3View(Step3View::Editor);
    if (m_systems.IsMultiSystem()) {
        ActivatePage(Step3);
        UpdateStepButtons();
    }
}

// A single-system project has no overview, so this does nothing for it.
void EstimatorWindow::ShowProjectOverview() {
    if (!m_systems.IsMultiSystem())
        return;
    UpdateSystemCounter();
    showStep3View(Step3View::Overview);
    showButtonBar(ButtonBar::Steps);
}

// Step 3's home view is the overview when there are several systems, otherwise the editor.
void EstimatorWindow::ShowStep3Home() {
    if (m_systems.IsMultiSystem())
        ShowProjectOverview();
    else
        ShowSystemEditor();
}

// The step buttons stay visible under the system calculation.
void EstimatorWindow::ShowSystemCalculation() {
    showStep4View(Step4View::SystemCalculation);
    showButtonBar(ButtonBar::Steps);
}

void EstimatorWindow::ShowSystemGraph(int Tab) {
    // A tab number outside the current graph tabs is ignored and the view stays as it is.
    if (Tab < 0 || Tab >= m_graphTabs->count())
        return;
    m_graphTabs->setCurrentIndex(Tab);
    showMainView(MainView::SystemGraphs);
}

void EstimatorWindow::UpdateStepButtons() {
    // The last tab shows Close instead of Continue; with five tabs that is index 4.
    showForwardButton(CurrentStep() == m_pages->count() - 1 ? ForwardButton::Close
                                                            : ForwardButton::Continue);
    UpdateEstimationOverview();
}

void EstimatorWindow::UpdateEstimationOverview() {
    // Step 4 falls back from the system calculation to its overview here, so any navigation that
    // updates the step buttons leaves the calculation view.
    showStep4View(m_systems.IsMultiSystem() ? Step4View::ProjectOverview
                                            : Step4View::SingleSystemOverview);
    m_estimationPage->setProjectIdentification(
        QString::fromStdString(m_app.Document.Customer().ProjectName));
}

void EstimatorWindow::UpdateApplicationTypeUi() {
    // -1 stands for no selection; neither -1 nor an unknown type changes the flow-control view.
    const int type = SelectedValue(m_editor->AppType(), -1);
    if (type == ApplicationFan)
        m_editor->showFlowControls(SystemEditor::FlowControlView::Fan);
    else if (type == ApplicationPump)
        m_editor->showFlowControls(SystemEditor::FlowControlView::Pump);
    // The chooser now shown has a choice the user can see.
    m_editor->ShowDefaultFlowControl();
}

// Returns false when any field is refused. Every field's mark is updated: fields that now hold
// numbers lose their mark.
bool EstimatorWindow::CommitNumberFields() {
    const std::vector<int> refused = m_systems.CommitFields();
    ParameterEdit* first = nullptr;
    for (ParameterEdit* edit : m_parameterEdits) {
        const bool isRefused =
            std::find(refused.begin(), refused.end(), edit->Parameter()) != refused.end();
        edit->SetRefused(isRefused);
        // The candidate must be visible once the window is shown, and it gets the focus only if it
        // is also visible now.
        if (isRefused && first == nullptr && edit->isVisibleTo(this))
            first = edit;
    }
    if (refused.empty())
        return true;
    if (Beep)
        Beep();
    if (first != nullptr && first->isVisible())
        first->setFocus();
    return false;
}

void EstimatorWindow::CommitWizardData() {
    // Commits the editor's values through m_systems and then shows the fields again, so the texts
    // match what was stored.
    m_systems.CommitWizardData(m_editor->Values());
    ShowWorkspaceFields(); // texts cleaned of file delimiters
    UpdateSystemCounter();
    UpdateCaption();
}

// Every direction first checks and commits. Go Back on Step 1 closes the window through reject,
// and Go Back on Step 4 while the system calculation is shown stays on the tab.
void EstimatorWindow::StepNavigate(bool Forward) {
    if (!ValidateDutyCycle(false) || !CommitNumberFields())
        return;
    CommitWizardData();
    if (Forward) {
        // The tab change is suppressed because the checks and the commit have just run here.
        m_changingPage = true;
        SelectNextVisibleTab(m_pages);
        m_changingPage = false;
    } else if (CurrentStep() == Step1) {
        reject();
        return;
    } else if (!(CurrentStep() == Step4 && SystemCalculationShown())) {
        m_changingPage = true;
        SelectPreviousVisibleTab(m_pages);
        m_changingPage = false;
    }
    // UpdateStepButtons then returns Step 4 from the system calculation to its overview.
    m_lastPage = CurrentStep();
    UpdateStepButtons();
}

// Leaving Step 3 while the editor holds a system that was not stored: the
// user decides whether it is stored, dropped or edited further. False: stay.
bool EstimatorWindow::ResolvePendingEditor() {
    // Only a multi-system project shows the editor as a pending system; a single-system project's
    // editor is the system itself.
    if (!m_systems.IsMultiSystem() || !EditorShown())
        return true;
    const SystemEditorValues values = m_editor->Values();
    // A system being edited without changes needs no question, while a new system is always asked
    // about.
    if (m_editSystem && !m_systems.EditorDiffers(m_systems.CurrentSystem(), values))
        return true;
    const MessageAnswer answer = m_app.Messages.Show(
        m_editSystem ? SystemMessages::AskUpdatePending : SystemMessages::AskAddPending,
        MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    // No drops the editor's values, resets the duty cycle and returns to the overview.
    if (answer == MessageAnswer::No) {
        RestoreDutyCycleDefaults();
        ShowProjectOverview();
        return true;
    }
    if (m_editSystem)
        UpdateSystemFromEditor();
    else
        AddSystemFromEditor();
    // Add and Update return to the overview only when the duty cycle accepts the values; otherwise
    // the editor stays shown and this returns false.
    return !EditorShown(); // the duty cycle refused it: still editing
}

void EstimatorWindow::PageControlChange() {
    // Tab changes made by the window itself, and any change during setUpForProject, are not
    // checked here.
    if (!m_formReady || m_changingPage)
        return;
    const int page = CurrentStep();
    const int previous = m_lastPage;
    const auto backTo = [this](int step) {
        ActivatePage(step);
        UpdateStepButtons();
    };
    // Leaving Step 3 with an unstored system and choosing Cancel brings the user back to Step 3.
    if (previous == Step3 && page != Step3 && !ResolvePendingEditor()) {
        backTo(Step3);
        return;
    }
    // The duty cycle is checked only when the target is not Step 3. For example, a click on Step 5
    // with an invalid duty cycle turns back to Step 3.
    if (page == Step3 || ValidateDutyCycle(false)) {
        if (!CommitNumberFields()) {
            // A refused number field sends the user back to the page just left.
            backTo(previous);
            return;
        }
        CommitWizardData();
        // Step 3 is reset to its home view when the user moves away from it, so a return shows the
        // overview or editor, not a half-finished edit.
        if (page != Step3)
            ShowStep3Home();
        m_lastPage = page;
        UpdateStepButtons();
    } else {
        backTo(Step3);
    }
}

// ---- systems ----

void EstimatorWindow::LoadIntoEditor(int SystemIndex) {
    // The incentive remembered for the previous system must not be restored into this one.
    m_typedIncentive.reset();
    // The editor's current values are the base that LoadRecord fills for the chosen system.
    SystemEditorValues values = m_editor->Values();
    m_systems.LoadRecord(SystemIndex, values);
    ShowAllParameters();
    m_editor->ShowValues(values);
    m_editor->RefreshCaptions(m_app);
    ShowWorkspaceFields();
    ValidateDutyCycle(true);
}

void EstimatorWindow::RebuildSystemsTree() {
    m_systems.Rebuild();
    if (m_systems.SystemCount() > 0)
        m_systems.SetCurrentSystem(m_systems.SystemCount());
    SystemsTreeSelectionChanged();
}

void EstimatorWindow::SystemsTreeSelectionChanged() {
    // The current system is reset first and then set again only for a system node that names an
    // existing system.
    m_systems.SetCurrentSystem(-1);
    SystemsTree* tree = m_overview->Tree();
    const SystemsTree::NodeKind kind = tree->SelectedKind();
    if (kind == SystemsTree::NodeKind::None)
        return;
    const bool defined = m_systems.SystemCount() > 0;
    if (kind == SystemsTree::NodeKind::System) {
        // A duty-cycle tab in front stays in front when another system is chosen, so the user
        // keeps the view they were looking at.
        const bool dutyShown = m_overview->Tabs()->currentIndex() == ProjectOverview::DutyCycleData;
        m_overview->ShowTabs(
            dutyShown ? ProjectOverview::DutyCycleData : ProjectOverview::MainSystemData,
            dutyShown ? ProjectOverview::MainSystemData : ProjectOverview::DutyCycleData);
        const int index = tree->SelectedValue();
        if (m_app.Document.IsSystem(index)) {
            UpdateMainSystemData(index);
            m_systems.SetCurrentSystem(index);
        }
        // The application type follows the node's category even when the node's value is not an
        // existing system.
        m_editor->SetApplicationType(
            ProjectSystems::CategoryApplicationType(m_systems.CategoryOf(index)));
    } else if (kind == SystemsTree::NodeKind::Category && defined && tree->SelectedValue() >= 0) {
        m_overview->ShowTabs(ProjectOverview::ApplicationTypeAggregate, -1);
        UpdateSystemsAggregates(tree->SelectedValue());
        m_editor->SetApplicationType(
            ProjectSystems::CategoryApplicationType(tree->SelectedValue()));
    } else {
        m_overview->ShowTabs(ProjectOverview::Navigation, -1);
    }
    // The defined-systems combo on Step 4 is rebuilt after every selection change.
    FillDefinedSystemsCombo();
}

void EstimatorWindow::UpdateMainSystemData(int SystemIndex) {
    // The summary tabs follow the results of this run.
    m_systems.Calculate(SystemIndex);
}

void EstimatorWindow::UpdateSystemsAggregates(int Category) {
    const int type = ProjectSystems::CategoryApplicationType(Category);
    // A category without a fan or pump type shows no totals.
    if (type < 0)
        return;
    const CategoryAggregate aggregate = m_systems.Aggregate(Category);
    const double power = aggregate.Power;
    // Whole numbers are shown without decimals and others with one: 10 shows as 10 kW, 7.5 as 7.5
    // kW.
    const int decimals = power != std::floor(power) ? 1 : 0;
    const QString unit = m_app.Document.PowerInKw() ? QStringLiteral("kW") : QStringLiteral("HP");
    m_overview->showAggregate(
        type == ApplicationFan ? QStringLiteral("Fan Systems") : QStringLiteral("Pump Systems"),
        numberText(aggregate.Units), numberText(power, decimals) + QLatin1Char(' ') + unit);
}

void EstimatorWindow::FillDefinedSystemsCombo() {
    QComboBox* definedSystems = m_estimationPage->definedSystems();
    // Signals are blocked while the list is refilled, so neither clearing nor selecting reports a
    // user choice; the earlier blocked state is restored afterwards.
    const bool blocked = definedSystems->blockSignals(true);
    definedSystems->clear();
    if (m_systems.CheckSystemsDefined(ProjectSystems::DefinedCheck::Silent) ==
        ProjectSystems::Defined::Yes) {
        for (int category = 0; category < CategoryCount; ++category)
            for (int index : m_systems.CategorySystems(category)) {
                AddValueItem(definedSystems,
                             QString::fromStdString(m_app.Document.SystemTitle(index)), index);
                // The entry of the current system is selected; when none matches, the first entry
                // is selected afterwards.
                if (index == m_systems.CurrentSystem())
                    definedSystems->setCurrentIndex(definedSystems->count() - 1);
            }
        if (definedSystems->count() > 0 && definedSystems->currentIndex() < 0)
            definedSystems->setCurrentIndex(0);
    }
    definedSystems->blockSignals(blocked);
    // The combo is filled for any project but shown only for a multi-system project.
    definedSystems->setVisible(m_systems.IsMultiSystem());
}

void EstimatorWindow::UpdateSystemCounter() {
    m_overview->showSystemCount(m_systems.SystemCount());
}

bool EstimatorWindow::EditSelectedSystem(bool FromTree) {
    // A single-system project just shows its editor on Step 3, and this always returns true.
    if (!m_systems.IsMultiSystem()) {
        ShowSystemEditor();
        ActivatePage(Step3);
        UpdateStepButtons();
        return true;
    }
    // Without systems the user may be offered a new one, and then the editor opens for adding, yet
    // this still returns false.
    if (!SystemsDefinedOrOfferOne() || !m_systems.CheckSystemSelected(!FromTree))
        return false;
    LoadIntoEditor(m_systems.CurrentSystem());
    m_editSystem = true;
    ShowSystemEditor();
    UpdateApplicationTypeUi();
    return true;
}

void EstimatorWindow::AddSystemFromEditor() {
    if (!ValidateDutyCycle(false) || !CommitNumberFields())
        return;
    const int index = m_systems.Add(m_editor->Values());
    // Only a positive index counts as added. The selection handler runs before the new system
    // becomes current, because it resets the current system.
    if (index > 0) {
        SystemsTreeSelectionChanged();
        m_systems.SetCurrentSystem(index);
        UpdateSystemCounter();
    }
    ShowProjectOverview();
    UpdateCaption();
}

void EstimatorWindow::UpdateSystemFromEditor() {
    if (!ValidateDutyCycle(false) || !CommitNumberFields())
        return;
    // The values replace the system that is current, the one loaded when editing began.
    const int index = m_systems.CurrentSystem();
    m_systems.Update(index, m_editor->Values());
    SystemsTreeSelectionChanged();
    UpdateSystemCounter();
    ShowProjectOverview();
    UpdateCaption();
}

void EstimatorWindow::CancelEditor() {
    // Cancelling discards the editor's duty cycle by restoring the defaults for the selected type.
    RestoreDutyCycleDefaults();
    UpdateSystemCounter();
    if (m_returnToEstimation) {
        m_returnToEstimation = false;
        ShowProjectOverview();
        ActivatePage(Step4);
        UpdateStepButtons();
    } else {
        ShowProjectOverview();
    }
    // The duplicate marker and the duty-cycle total are reset to "100 %" in black.
    m_editor->DuplicateMarker()->clear();
    m_editor->Total()->setText(QStringLiteral("100 %"));
    QPalette colours = m_editor->Total()->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    m_editor->Total()->setPalette(colours);
}

void EstimatorWindow::RemoveSelectedSystem() {
    // Nothing changes when no system was removed.
    if (!m_systems.RemoveCurrent())
        return;
    SystemsTreeSelectionChanged();
    UpdateSystemCounter();
    // Removing the last system also clears the shown results.
    if (m_systems.SystemCount() == 0)
        clearResults();
    UpdateCaption();
}

void EstimatorWindow::SystemCalculationFromStep3() {
    if (!m_systems.CheckSystemSelected(true))
        return;
    const int index = m_systems.CurrentSystem();
    // ShowSystemCalculation comes last, because UpdateStepButtons switches Step 4 back to its
    // overview.
    LoadIntoEditor(index);
    m_systems.Calculate(index);
    ActivatePage(Step4);
    UpdateStepButtons();
    ShowSystemCalculation();
}

// A multi-system project without systems offers to add one; true when there are systems.
bool EstimatorWindow::SystemsDefinedOrOfferOne() {
    // Any other result, such as a declined offer, counts as no systems.
    switch (m_systems.CheckSystemsDefined(ProjectSystems::DefinedCheck::OfferToAdd)) {
    case ProjectSystems::Defined::Yes:
        return true;
    case ProjectSystems::Defined::AddRequested:
        // Nothing exists to be edited: the editor opens on a new system.
        m_editSystem = false;
        ShowSystemEditor();
        return false;
    default:
        return false;
    }
}

void EstimatorWindow::SystemCalculationFromStep4() {
    // A single-system project shows the results the window already has; a multi-system project
    // loads and calculates the selected system first.
    if (m_systems.IsMultiSystem()) {
        if (!SystemsDefinedOrOfferOne() || !m_systems.CheckSystemSelected(true))
            return;
        const int index = m_systems.CurrentSystem();
        LoadIntoEditor(index);
        m_systems.Calculate(index);
    }
    ShowSystemCalculation();
    m_returnToEstimation = true;
}

void EstimatorWindow::PaybackGraphTotalProject() {
    if (m_systems.IsMultiSystem() && !SystemsDefinedOrOfferOne())
        return;
    // The current system is calculated before the project graph is shown.
    m_systems.Calculate(m_systems.CurrentSystem());
    showMainView(MainView::ProjectGraph);
}

// ---- fields ----

bool EstimatorWindow::ValidateDutyCycle(bool Silent) {
    // Silent is passed on to m_systems; the editor shows the result's state either way.
    const DutyCycleCheck check = m_systems.ValidateDutyCycle(m_editor->AlternateRate(), Silent);
    m_editor->ShowDutyCycleState(check);
    return check.Valid();
}

void EstimatorWindow::RestoreDutyCycleDefaults() {
    // The defaults exist only for fans and pumps; any other selection leaves the duty cycle
    // unchanged.
    const int type = SelectedValue(m_editor->AppType(), -1);
    if (type != ApplicationFan && type != ApplicationPump)
        return;
    m_systems.RestoreDutyCycleDefaults(type);
    m_editor->SetLoggedDataSummary({});
    m_editor->ClearFlowLabels();
    ValidateDutyCycle(true);
}

void EstimatorWindow::FieldEntered(ParameterEdit* Edit) {
    // An entry replaces any text recorded earlier for the same field.
    m_enteredText.insert(Edit, Edit->text());
}

void EstimatorWindow::FieldLeft(ParameterEdit* Edit) {
    // The incentive as typed when its unit's limit cuts it: a unit chosen
    // after the number may well hold it.
    if (Edit->Parameter() == Prm(TParameter::MotorPowerRebate)) {
        // The incentive is recorded before ClampEditToRange cuts it. For example, 80 typed with a
        // unit limit of 50 becomes 50 in the field but is remembered as 80, which a unit allowing
        // 100 can bring back.
        const std::optional<double> typed = ReadNumberEntry(Edit->text().toStdString());
        const float maximum = m_app.Document.EntryMaximum(
            Prm(TParameter::MotorPowerRebate), SelectedValue(m_editor->IncentiveUnit(), -1));
        if (typed && *typed > maximum)
            m_typedIncentive = typed;
    }
    // A refused text stops here: the project keeps its old value and no auto-search flag changes.
    const std::optional<float> value = ClampEditToRange(Edit);
    if (!value)
        return;
    const int parameter = Edit->Parameter();
    // Only a number in range reaches the project.
    if (IsUtilityParameter(parameter))
        m_app.Document.SetUtilityParameter(parameter, *value);
    // A field with no recorded entry text counts as unchanged.
    const bool changed = m_enteredText.value(Edit, Edit->text()) != Edit->text();
    if (IsDutyCycleField(parameter))
        ValidateDutyCycle(true);
    else if (changed && ClearsAutoSearch(parameter))
        m_editor->SetAutoSearchChanged(false);
    else if (changed && SetsAutoSearch(parameter))
        m_editor->SetAutoSearchChanged(true);
}

void EstimatorWindow::IncentiveUnitChanged() {
    // The limit depends on the unit now selected in the editor.
    ParameterEdit* edit = m_editor->Edit(Prm(TParameter::MotorPowerRebate));
    const float maximum = m_app.Document.EntryMaximum(Prm(TParameter::MotorPowerRebate),
                                                      SelectedValue(m_editor->IncentiveUnit(), -1));
    // Only a remembered incentive from 0 up to the new limit is restored into the field.
    if (m_typedIncentive && *m_typedIncentive <= maximum && *m_typedIncentive >= 0) {
        const int decimals = m_app.Document.ParameterDecimals(Prm(TParameter::MotorPowerRebate));
        edit->setText(numberText(*m_typedIncentive, decimals));
    }
    const QString before = edit->text();
    const std::optional<double> shown = ReadNumberEntry(before.toStdString());
    const std::optional<float> value = ClampEditToRange(edit);
    // A message appears only when the clamp made the number smaller. For example, 120 under a unit
    // limited to 100 becomes 100, and the user is told.
    if (shown && value && static_cast<float>(*shown) > *value) {
        const QString unit = m_editor->IncentiveUnit()->currentText();
        m_app.Messages.Show(QStringLiteral("The utility incentive of %1 is more than %2 allows; "
                                           "it is now %3 %2.")
                                .arg(before, unit, edit->text())
                                .toStdString(),
                            MessageIcon::Information, MessageButtons::Ok);
    }
}

// Returns the accepted value, or nothing for a text that is not a number. A clamped number is
// written back into the field with a beep.
std::optional<float> EstimatorWindow::ClampEditToRange(ParameterEdit* Edit) {
    const int parameter = Edit->Parameter();
    const NumberEntryCheck check = m_app.Document.CheckEntry(
        parameter, Edit->text().toStdString(), SelectedValue(m_editor->IncentiveUnit(), -1));
    if (!check.IsNumber) {
        // Refused, not turned into some other number: the text stays, marked.
        Edit->SetRefused(true);
        if (Beep)
            Beep();
        return std::nullopt;
    }
    if (check.Clamped && Beep)
        Beep();
    const QString text = QString::fromStdString(check.Text);
    if (Edit->text() != text)
        Edit->setText(text);
    Edit->SetRefused(false);
    return check.Value;
}

void EstimatorWindow::RestoreUtilityDefaults() {
    // The defaults replace the project's utility values, and the fields then show them.
    m_app.Document.SetUtility(ProjectDocument::DefaultUtility());
    ShowWorkspaceFields();
    // The defaults are all numbers, so every utility field loses its refused mark.
    for (ParameterEdit* edit : m_parameterEdits)
        if (IsUtilityParameter(edit->Parameter()))
            edit->SetRefused(false);
    MarkModified();
}

void EstimatorWindow::ShowSetup(const QString& Page) {
    // Fields are committed first so the setup page sees the typed values.
    m_systems.CommitFields();
    if (ShowSetupPage)
        ShowSetupPage(Page);
    RefreshCaptions();
    // The step is redrawn as after a change of tab.
    m_lastPage = CurrentStep();
    PageControlChange();
}

void EstimatorWindow::CalculatorClicked() {
    // Shift counts when it was held during the click or is held now; the recorded flag is cleared
    // for the next click.
    const bool shift =
        m_calculatorShift || QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    m_calculatorShift = false;
    if (!shift) {
        if (ShowCalculator)
            ShowCalculator();
        return;
    }
    // Shift held: one calculation of everything with the analysis log on.
    ShownResults& results = m_app.Document.results();
    // The log name is built from the application's file path.
    results.analysisLogFileName =
        AnalysisLogFileName(QCoreApplication::applicationFilePath().toStdString());
    // Logging is on only during this one CommitWizardData.
    results.analysisLogging = true;
    CommitWizardData();
    results.analysisLogging = false;
    m_calculator->setToolTip(QStringLiteral("Analysis log written to %1")
                                 .arg(QString::fromStdString(results.analysisLogFileName)));
}

void EstimatorWindow::clearResults() {
    // Clears the results shared through the document, not only this window's copy.
    m_app.Document.results().clear();
}
