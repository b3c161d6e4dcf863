/*
 * Builds the step-4 page from two panels, the overview and the system calculation, whose result
 * labels are created empty and carry only object names. The page keeps no pointer to those labels,
 * so they are reached only by name. Buttons and the defined-systems box emit the page's signals
 * and act on nothing themselves. The constructor builds both panels. placeTrailingControls must
 * run before showView, which hides and shows the panels, the project payback button and the
 * systems table.
 */
#include "workspace/estimation_step_page.h"

#include "app/result_tables.h"
#include "results/project_systems_table.h"
#include "results/static_head_group.h"
#include "results/table_copy.h"
#include "ui/value_chooser.h"
#include "workspace/form_builders.h"
#include "workspace/life_cycle_widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A result label with a caption before it.
struct ResultRow {
    const char* caption;
    const char* name;
};

// Builds a captioned form group from rows in the given order. FormGroup supplies the form through
// its out parameter, and each row pairs a caption with a result label named by the row.
QGroupBox* resultGroup(const QString& title, const QString& name,
                       std::initializer_list<ResultRow> rows) {
    QFormLayout* form = nullptr;
    QGroupBox* group = FormGroup(title, name, form);
    for (const ResultRow& row : rows)
        form->addRow(Caption(QString::fromLatin1(row.caption)),
                     ResultLabel(QString::fromLatin1(row.name)));
    return group;
}

// Values of one system beside those of all its identical systems: the
// caption and the names of the two result labels.
struct ResultPair {
    const char* caption;
    const char* single;
    const char* all;
};
// Builds a grid with column headers in row 0, columns 1 and 2, leaving column 0 free for captions.
// Each pair fills the next row with its caption, single-system label and all-systems label, so
// three pairs fill rows 1 to 3.
QGroupBox* pairTable(const QString& title, const QString& name,
                     std::initializer_list<ResultPair> rows) {
    auto* group = Named(new QGroupBox(title), name);
    auto* table = new QGridLayout(group);
    table->addWidget(Caption(QStringLiteral("Single System")), 0, 1);
    table->addWidget(Caption(QStringLiteral("All Systems")), 0, 2);
    int row = 1;
    for (const ResultPair& pair : rows) {
        table->addWidget(Caption(QString::fromLatin1(pair.caption)), row, 0);
        table->addWidget(ResultLabel(QString::fromLatin1(pair.single)), row, 1);
        table->addWidget(ResultLabel(QString::fromLatin1(pair.all)), row, 2);
        ++row;
    }
    return group;
}

} // namespace

// createOverview must run first, as it sets m_projectPaybackRows. The finance panel then lands
// after the payback time and CmLabel2 rows, and placeTrailingControls later adds the export button
// after it.
EstimationStepPage::EstimationStepPage(AppContext& app, QWidget* parent)
    : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("pnlStp4"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Heading(QStringLiteral("Energy Estimation"), QStringLiteral("lblStp4_Heading")));
    m_overview = createOverview();
    m_systemCalculation = createSystemCalculation();
    layout->addWidget(m_overview);
    layout->addWidget(m_systemCalculation);
    m_projectPaybackRows->addRow(new FinancePanel(m_app, FinancePanel::Scope::Project));
}

// Until this runs, m_systemsTable is null and the export button is not placed, so showView must
// come after it.
void EstimationStepPage::placeTrailingControls() {
    // The systems of a project of several systems side by side; a double-click opens one.
    m_systemsTable = new ProjectSystemsTable(m_app);
    m_systemsTable->setMinimumHeight(180);
    connect(m_systemsTable, &ProjectSystemsTable::SystemActivated, this,
            &EstimationStepPage::systemActivated);
    // The overview layout holds the identification row, the grid and a stretch. Index 2 puts the
    // table between the grid and the stretch, and its stretch factor of 1 gives it the spare
    // height.
    m_overviewLayout->insertWidget(2, m_systemsTable, 1);
    QPushButton* exportWorkbook = WorkbookExportButton(QStringLiteral("ExportExcelStep4"));
    exportWorkbook->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_projectPaybackRows->addRow(exportWorkbook);
    connect(exportWorkbook, &QPushButton::clicked, this,
            &EstimationStepPage::exportWorkbookRequested);
}

// ProjectOverview shows the overview with the payback button and the table; SingleSystemOverview
// shows the overview without them; SystemCalculation shows only the calculation panel.
void EstimationStepPage::showView(View shown) {
    m_overview->setVisible(shown != View::SystemCalculation);
    m_systemCalculation->setVisible(shown == View::SystemCalculation);
    m_projectPayback->setVisible(shown == View::ProjectOverview);
    m_systemsTable->setVisible(shown == View::ProjectOverview);
}

void EstimationStepPage::setProjectIdentification(const QString& text) {
    m_projectIdentification->setText(text);
}

// Lays out the six buttons three to a row: index i goes to row i / 3 and column i % 3, so index 4
// sits at row 1, column 1. The suffix keeps the names of the two rows' buttons apart, as in
// "PaybackGraph_SystCalc".
QWidget* EstimationStepPage::createGraphButtonRow(const QString& name, const QString& suffix) {
    auto* row = Named(new QWidget, name);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const GraphButton& graph : kGraphButtons) {
        QPushButton* button =
            Button(QString::fromLatin1(graph.caption), QString::fromLatin1(graph.name) + suffix);
        connect(button, &QPushButton::clicked, this,
                [this, tab = graph.tab] { emit graphRequested(tab); });
        layout->addWidget(button, i / 3, i % 3);
        ++i;
    }
    return row;
}

QWidget* EstimationStepPage::createOverview() {
    auto* panel = Named(new QWidget, QStringLiteral("pnlStp4_Over"));
    auto* identification = new QHBoxLayout;
    identification->addWidget(Caption(QStringLiteral("Project Identification:")));
    m_projectIdentification = Caption(QString(), QStringLiteral("lblStp4_Over_ProjIden_Valu"));
    identification->addWidget(m_projectIdentification, 1);

    auto* grid = new QGridLayout;
    // The grid has the result groups in columns 0 and 1 over rows 0 to 2; the defined-systems
    // group fills column 2 across all three rows.
    grid->addWidget(resultGroup(QStringLiteral("Energy Usage (per year)"),
                                QStringLiteral("grpStp4_Over_EnrgUsag"),
                                {{"Present System:", "Tot_Present_Kw3"},
                                 {"VFD System:", "Tot_Kw_System3"},
                                 {"Energy Saved:", "Tot_Kw_Saved3"}}),
                    0, 0);
    grid->addWidget(resultGroup(QStringLiteral("Carbon Footprint (per year)"),
                                QStringLiteral("grpStp4_Over_CarbFtpr"),
                                {{"Present System:", "Tot_Present_Co23"},
                                 {"VFD System:", "Tot_Co2_System3"},
                                 {"CO2 Saved:", "Tot_Co2_Saved3"}}),
                    0, 1);
    grid->addWidget(resultGroup(QStringLiteral("Project Cost/Rebates"),
                                QStringLiteral("grpStp4_Over_ProjCostAndRebt"),
                                // The payback table's sums: costs paid once, rebates and demand
                                // savings over its five years; the savings beside it are yearly.
                                {{"Equipment Cost (one-time):", "Tot_Equipment_Cost3"},
                                 {"Installation Cost (one-time):", "Tot_Install_Cost3"},
                                 {"Utility Rebate (5 years):", "Tot_Util_Rebate3"},
                                 {"Demand Savings (5 years):",
                                  "lblStp4_Over_ProjCostAndRebt_SavdUtilDmndChrgTotl_Valu"},
                                 {"Total Project Cost (5 years):",
                                  "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"}}),
                    1, 0);
    QGroupBox* savings =
        resultGroup(QStringLiteral("Estimated Savings"), QStringLiteral("grpStp4_Over_EstmSavn"),
                    {{"Energy Saved (per year):", "Tot_Energy_Saved3"},
                     {"Demand Savings (per year):", "Tot_Demand_Saved3"},
                     {"Yearly Savings:", "Tot_Multi3"}});
    // The cast relies on FormGroup having made the form the group's layout. The "All Systems"
    // caption goes above the three savings rows.
    static_cast<QFormLayout*>(savings->layout())
        ->insertRow(
            0, Caption(QStringLiteral("All Systems"), QStringLiteral("lblStp4_Over_AllSystems")));
    grid->addWidget(savings, 1, 1);
    QGroupBox* payback =
        resultGroup(QStringLiteral("Payback Estimation"), QStringLiteral("grpStp4_Over_PaybEstm"),
                    {{"Payback Time:", "PaybackLabel023"}});
    auto* paybackRows = static_cast<QFormLayout*>(payback->layout());
    // A row with no caption, so the label spans the form's width.
    paybackRows->addRow(ResultLabel(QStringLiteral("CmLabel2")));
    // Kept so the constructor and placeTrailingControls can append rows below the payback time.
    m_projectPaybackRows = paybackRows;
    grid->addWidget(payback, 2, 0);

    auto* carbon = Named(new QGroupBox, QStringLiteral("grpStp4_Over_Co2"));
    auto* carbonLayout = new QVBoxLayout(carbon);
    QLabel* sentence = ResultLabel(QStringLiteral("Co2LabelMain"));
    sentence->setWordWrap(true);
    carbonLayout->addWidget(sentence);
    carbonLayout->addWidget(ResultLabel(QStringLiteral("WeightLabelMain")));
    auto* cfp =
        Button(QStringLiteral("View/Edit Carbon Footprint Settings"), QStringLiteral("CfpButton"));
    carbonLayout->addWidget(cfp, 0, Qt::AlignLeft);
    connect(cfp, &QPushButton::clicked, this,
            &EstimationStepPage::carbonFootprintSettingsRequested);
    grid->addWidget(carbon, 2, 1);

    auto* systems = Named(new QGroupBox(QStringLiteral("Defined Systems")),
                          QStringLiteral("grpStp4_Over_DefnSyst"));
    auto* systemsLayout = new QVBoxLayout(systems);
    m_definedSystems = Named(new QComboBox, QStringLiteral("cboDefinedSystems"));
    m_definedSystems->setMinimumWidth(240);
    // activated fires only on the user's choice, not when the box is filled or set by code, so
    // refilling the list emits no definedSystemChosen.
    connect(m_definedSystems, &QComboBox::activated, this, [this](int index) {
        emit definedSystemChosen(ItemValue(m_definedSystems, index, -1));
    });
    systemsLayout->addWidget(m_definedSystems);
    auto* actions = new QHBoxLayout;
    QPushButton* edit = Button(QStringLiteral("&Edit/View System"), QStringLiteral("BitBtn13"));
    QPushButton* calculate =
        Button(QStringLiteral("&System Calculation"), QStringLiteral("BitBtn12"));
    connect(edit, &QPushButton::clicked, this, &EstimationStepPage::editSystemRequested);
    connect(calculate, &QPushButton::clicked, this,
            &EstimationStepPage::systemCalculationRequested);
    actions->addWidget(edit);
    actions->addWidget(calculate);
    actions->addStretch();
    systemsLayout->addLayout(actions);
    systemsLayout->addWidget(
        createGraphButtonRow(QStringLiteral("pnlStp4_Over_Graphs"), QString()));
    // The total project payback button lives in its own panel so showView can hide it outside
    // ProjectOverview.
    m_projectPayback = Named(new QWidget, QStringLiteral("pnlStp4_Over_PaybackTotal"));
    auto* totalLayout = new QHBoxLayout(m_projectPayback);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    QPushButton* total =
        Button(QStringLiteral("&Payback Graph Total Project"), QStringLiteral("BitBtn14"));
    connect(total, &QPushButton::clicked, this, &EstimationStepPage::projectPaybackGraphRequested);
    totalLayout->addWidget(total);
    totalLayout->addStretch();
    systemsLayout->addWidget(m_projectPayback);
    systemsLayout->addStretch();
    grid->addWidget(systems, 0, 2, 3, 1);
    // Only the two result columns share extra width; the systems column keeps its own size.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(identification);
    layout->addLayout(grid);
    layout->addStretch();
    m_overviewLayout = layout;
    return panel;
}

QWidget* EstimationStepPage::createSystemCalculation() {
    auto* panel = Named(new QWidget, QStringLiteral("pnlStp4_SystCalc"));

    QFormLayout* infoRows = nullptr;
    QGroupBox* info = FormGroup(QStringLiteral("System Information"),
                                QStringLiteral("grpStp4_SystCalc_SystInfo"), infoRows);
    infoRows->addRow(Caption(QStringLiteral("Name:")),
                     ResultLabel(QStringLiteral("SystemIdLabel")));
    infoRows->addRow(Caption(QStringLiteral("Type:")), ResultLabel(QStringLiteral("SystemType")));
    // The caption of this row is itself a result label, so its text can follow the system's flow
    // control.
    infoRows->addRow(ResultLabel(QStringLiteral("FlowControlLabel2")),
                     ResultLabel(QStringLiteral("FlowType")));

    QGroupBox* operating =
        pairTable(QStringLiteral("Operating Info"), QStringLiteral("grpStp4_SystCalc_OprInfo"),
                  {{"Operating Hours:", "Opr_Hours", "Tot_Opr_Hours"},
                   {"Present System:", "Present_Kw", "Tot_Present_Kw"},
                   {"VFD System:", "Kw_System", "Tot_Kw_System"},
                   {"Energy Saved:", "Kw_Saved", "Tot_Kw_Saved"},
                   {"Present System CO2:", "Present_Co2", "Tot_Present_Co2"},
                   {"VFD System CO2:", "Co2_System", "Tot_Co2_System"},
                   {"CO2 Saved:", "Co2_Saved", "Tot_Co2_Saved"}});
    QGroupBox* savings =
        pairTable(QStringLiteral("Estimated Savings"), QStringLiteral("grpStp4_SystCalc_EstmSavn"),
                  {{"Energy Cost Saved:", "Energy_Saved", "Tot_Energy_Saved"},
                   {"Demand Savings:", "Demand_Saved", "Tot_Demand_Saved"},
                   {"Yearly Savings:", "Tot_Single", "Tot_Multi"}});

    auto* paybackTime = Named(
        new QGroupBox(
            QStringLiteral("Payback Estimation for Selected %1").arg(QStringLiteral("VFD System"))),
        QStringLiteral("grpStp4_SystCalc_PaybTime"));
    auto* paybackLayout = new QVBoxLayout(paybackTime);
    paybackLayout->addWidget(ResultLabel(QStringLiteral("PaybackLabel02")));
    paybackLayout->addWidget(ResultLabel(QStringLiteral("CmLabel")));
    paybackLayout->addWidget(
        Caption(QStringLiteral("Note: Does not include total project utility incentive.")));
    paybackLayout->addWidget(new FinancePanel(m_app, FinancePanel::Scope::ShownSystem));

    auto* analysis = Named(new QGroupBox(QStringLiteral("Payback Analysis")),
                           QStringLiteral("grpStp4_SystCalc_PaybAnly"));
    auto* grid = new QGridLayout(analysis);
    // Column 0 holds the row captions, and columns 1 to 6 hold years 1 to 5 and the total, each at
    // least 96 pixels wide.
    const char* const years[] = {"Year 1", "Year 2", "Year 3", "Year 4", "Year 5", "Total"};
    for (int c = 0; c < 6; ++c) {
        grid->addWidget(Caption(QString::fromLatin1(years[c])), 0, c + 1, Qt::AlignRight);
        grid->setColumnMinimumWidth(c + 1, 96);
    }
    // Every value in the analysis grid is right-aligned under its year caption.
    const auto put = [&](int r, int c, const char* name) {
        grid->addWidget(ResultLabel(QString::fromLatin1(name)), r, c, Qt::AlignRight);
    };
    grid->addWidget(Caption(QStringLiteral("Equipment Cost:")), 1, 0);
    // Equipment and installation costs fill only year 1 and the total, leaving years 2 to 5 empty.
    put(1, 1, "Tot_Equipment_Cost");
    put(1, 6, "Tot_Equipment_Cost_5Years");
    grid->addWidget(Caption(QStringLiteral("Installation Cost:")), 2, 0);
    put(2, 1, "Tot_Install_Cost");
    put(2, 6, "Tot_Install_Cost_5Years");
    grid->addWidget(Caption(QStringLiteral("Utility Rebate:")), 3, 0);
    put(3, 1, "Tot_Util_Rebate");
    // Years 2 to 5 of a yearly incentive: one panel, shown only for such a system.
    auto* yearly = Named(new QWidget, QStringLiteral("pnlStp4_SystCalc_UtilRebt"));
    // The panel spans outer columns 2 to 5 with its own four columns, each 96 wide and with the
    // outer grid's spacing, so its labels line up under years 2 to 5 while hiding the panel hides
    // all four.
    auto* yearlyLayout = new QGridLayout(yearly);
    yearlyLayout->setContentsMargins(0, 0, 0, 0);
    yearlyLayout->setHorizontalSpacing(grid->horizontalSpacing());
    for (int y = 2; y <= 5; ++y) {
        yearlyLayout->addWidget(ResultLabel(QStringLiteral("Tot_Util_Rebate_Year%1").arg(y)), 0,
                                y - 2, Qt::AlignRight);
        yearlyLayout->setColumnMinimumWidth(y - 2, 96);
        yearlyLayout->setColumnStretch(y - 2, 1);
    }
    grid->addWidget(yearly, 3, 2, 1, 4);
    put(3, 6, "Tot_Util_Rebate_5Years");
    grid->addWidget(Caption(QStringLiteral("Demand Savings:")), 4, 0);
    put(4, 1, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1");
    // Demand savings have a label in every year, unlike the one-time costs.
    for (int y = 2; y <= 5; ++y)
        grid->addWidget(
            ResultLabel(QStringLiteral("lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer%1").arg(y)),
            4, y, Qt::AlignRight);
    put(4, 6, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Totl");
    grid->addWidget(Caption(QStringLiteral("Energy Saved:")), 5, 0);
    put(5, 1, "Tot_Energy_Saved_Year1");
    for (int y = 2; y <= 5; ++y)
        grid->addWidget(ResultLabel(QStringLiteral("Tot_Energy_Saved_Year%1").arg(y)), 5, y,
                        Qt::AlignRight);
    put(5, 6, "Tot_Energy_Saved_After_5Years");
    grid->addWidget(Caption(QStringLiteral("Total:")), 6, 0);
    // The total row is the net cash flow of each year, with its five-year sum in column 6.
    for (int y = 1; y <= 5; ++y)
        grid->addWidget(ResultLabel(QStringLiteral("Net_Cash_Flow_Year%1").arg(y)), 6, y,
                        Qt::AlignRight);
    put(6, 6, "Net_Cash_Flow_Total_5Year");
    auto* first = new QVBoxLayout;
    first->addWidget(info);
    first->addWidget(operating);
    first->addStretch();
    auto* second = new QVBoxLayout;
    second->addWidget(savings);
    second->addWidget(paybackTime);
    // The suffix keeps these button names apart from the overview's buttons.
    second->addWidget(createGraphButtonRow(QStringLiteral("pnlStp4_SystCalc_Graphs"),
                                           QString::fromLatin1(kSystemCalculationSuffix)));
    second->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(first, 1);
    columns->addLayout(second, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(columns);
    // The drive with static head beside the cube law's (hidden without static head).
    layout->addWidget(new StaticHeadResultsGroup(m_app));
    layout->addWidget(analysis);
    // The lambda builds the tab-separated text when the copy is asked for, so it copies the
    // results shown at that time.
    AddCopyTableAction(analysis, [this] { return PaybackTableTsv(m_app.Document.results()); });
    layout->addStretch();
    return panel;
}
