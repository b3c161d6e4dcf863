/*
 * Builds the widget trees of Step 2 (utility rates and demand charges) and Step 4 (the estimation
 * overview above the per-system calculation) from the shared form helpers. The small builders in
 * the anonymous namespace turn lists of ResultRow or ResultPair entries into groups of result
 * labels, each label created from an object name and a field number. CreateUtilityPage also hands
 * its ParameterEdit fields back through the caller's vector, in creation order. Some widgets are
 * parented to a group but kept out of its layout and hidden, so they exist for lookup by name
 * without taking space on screen.
 */
#include "workspace/wizard_pages.h"

#include "app/project_systems.h"
#include "ui/form_routines.h"
#include "workspace/form_builders.h"
#include "workspace/parameter_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A label of a value, with a result field and a caption before it.
struct ResultRow {
    // Text of the row's caption; the All half of a ResultPair passes an empty string because
    // PairTable never reads it.
    const char* Caption;
    const char* Name;
    // Number passed to ResultLabel together with Name; the same number must stay paired with the
    // same label name.
    int Field;
};

// Rows appear in list order, each a caption beside its result label. The form pointer starts null,
// so FormGroup must set it through its third argument before the loop uses it.
QGroupBox* ResultGroup(const QString& Title, const QString& Name,
                       std::initializer_list<ResultRow> Rows) {
    QFormLayout* form = nullptr;
    QGroupBox* group = FormGroup(Title, Name, form);
    for (const ResultRow& row : Rows)
        form->addRow(Caption(QString::fromLatin1(row.Caption)),
                     ResultLabel(QString::fromLatin1(row.Name), row.Field));
    return group;
}

// Values of one system beside those of all its identical systems.
struct ResultPair {
    // Supplies the row caption plus the label for the single-system column.
    ResultRow Single;
    // Only Name and Field are used; the caption comes from Single.
    ResultRow All;
};
// Row 0 holds the two column headers in columns 1 and 2, and column 0 of that row stays empty.
// Each pair takes the next row from 1, so the seven pairs of the operating table fill rows 1 to 7.
QGroupBox* PairTable(const QString& Title, const QString& Name,
                     std::initializer_list<ResultPair> Rows) {
    auto* group = Named(new QGroupBox(Title), Name);
    auto* table = new QGridLayout(group);
    table->addWidget(Caption(QStringLiteral("Single System")), 0, 1);
    table->addWidget(Caption(QStringLiteral("All Systems")), 0, 2);
    int row = 1;
    for (const ResultPair& pair : Rows) {
        table->addWidget(Caption(QString::fromLatin1(pair.Single.Caption)), row, 0);
        table->addWidget(ResultLabel(QString::fromLatin1(pair.Single.Name), pair.Single.Field), row,
                         1);
        table->addWidget(ResultLabel(QString::fromLatin1(pair.All.Name), pair.All.Field), row, 2);
        ++row;
    }
    return group;
}

// Places the GraphButtons entries three per row: i / 3 gives the row and i % 3 the column. Entry 4
// ("AnnualSavingsGraph") therefore lands at row 1, column 1. Suffix is appended to every object
// name, so the two rows built from the same table get distinct names, for example "PaybackGraph"
// and "PaybackGraph_SystCalc".
QWidget* GraphButtonRow(const QString& Name, const QString& Suffix) {
    auto* row = Named(new QWidget, Name);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const GraphButton& button : GraphButtons) {
        layout->addWidget(
            Button(QString::fromLatin1(button.Caption), QString::fromLatin1(button.Name) + Suffix),
            i / 3, i % 3);
        ++i;
    }
    return row;
}

} // namespace

// Appends to Edits without clearing it. The five edits come in this order: Rate, AlternateRate,
// ProjectRebate, DemandCharge, DemandRebate. A caller that keeps the vector across calls would
// collect duplicates.
QWidget* CreateUtilityPage(std::vector<ParameterEdit*>& Edits) {
    auto* page = Named(new QWidget, QStringLiteral("pnlStp2"));
    // Each call creates one edit and records it before returning it, so every edit placed on the
    // page is also in Edits.
    const auto edit = [&](int parameter) {
        auto* e = new ParameterEdit(parameter);
        Edits.push_back(e);
        return e;
    };
    // Every money field gets its own currency caption starting as "$". Only its object name tells
    // the captions apart.
    const auto currency = [](const char* name) {
        return Caption(QStringLiteral("$"), QString::fromLatin1(name));
    };
    // Caption, field and its description, one row of a grid.
    const auto addRow = [](QGridLayout* grid, QLabel* caption, QWidget* field, const char* text) {
        // Appending at the grid's current row count puts each call below the rows already added,
        // so rows show in the order of the calls.
        const int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        // A null description leaves column 2 of that row empty; none of the calls below pass null.
        if (text != nullptr) {
            QLabel* description = WrappedText(QString::fromLatin1(text));
            // The minimum width keeps the wrapped description from being squeezed into a tall,
            // narrow column.
            description->setMinimumWidth(360);
            grid->addWidget(description, row, 2);
        }
    };

    auto* utility = Named(new QGroupBox, QStringLiteral("grpStp2_Utility"));
    auto* rows = new QGridLayout(utility);
    // Only the description column stretches, so the captions and fields keep their natural widths.
    rows->setColumnStretch(2, 1);
    rows->setHorizontalSpacing(12);
    auto* name = Named(new QLineEdit, QStringLiteral("UtilityName"));
    // The name field accepts at most 45 characters.
    name->setMaxLength(45);
    name->setMinimumWidth(280);
    addRow(rows, Caption(QStringLiteral("Utility:")), name, "Name of the utility.");
    addRow(
        rows, Caption(QStringLiteral("Cost per kWh:"), QStringLiteral("lblStp2_UtilRate")),
        Row(QStringLiteral("pnlStp2_UtilRate"), {currency("Curr_01"), edit(Prm(TParameter::Rate))}),
        "Rate the utility company charges for your electricity.");
    addRow(rows, Caption(QStringLiteral("Alternate Rate:")),
           Row(QStringLiteral("pnlStp2_AltrRate"),
               {currency("Curr_02"), edit(Prm(TParameter::AlternateRate))}),
           "Alternative rate, e.g, a \"night rate\", \"off-peak rate\", \"summer rate\", etc. When "
           "the utility charges a different rate at certain times of the day or year.");
    addRow(rows, Caption(QStringLiteral("Utility Rebate:")),
           Row(QStringLiteral("pnlStp2_UtilRebt"),
               {currency("Curr_04"), edit(Prm(TParameter::ProjectRebate))}),
           "Some utilities offer a one-time incentive for customers that install a drive system.");
    // The project incentive's interval: carried with the project, not offered.
    auto* once = Named(new QRadioButton(QStringLiteral("One-time")), QStringLiteral("Incentive01"));
    auto* yearly = Named(new QRadioButton(QStringLiteral("Yearly")), QStringLiteral("Incentive02"));
    // The one-time choice is checked at construction, so the pair never starts with neither button
    // checked.
    once->setChecked(true);
    auto* interval = Row(QStringLiteral("pnlStp2_UtilRebtIntv"), {once, yearly});
    // Parented to the utility group but added to no layout, then hidden. It is deleted with the
    // group and stays findable by name, yet takes no space.
    interval->setParent(utility);
    interval->hide();

    // Demand charges: most commercial bills have them, and the estimate counts them.
    auto* demand =
        Named(new QGroupBox(QStringLiteral("Demand charges")), QStringLiteral("grpStp2_Demand"));
    auto* demandRows = new QGridLayout(demand);
    demandRows->setColumnStretch(2, 1);
    demandRows->setHorizontalSpacing(12);
    auto* unit = Named(new QComboBox, QStringLiteral("KvaKw"));
    unit->addItems({QStringLiteral("kW"), QStringLiteral("kVA")});
    // Index 0 is kW, which matches the "per kW" texts of the two unit captions below.
    unit->setCurrentIndex(0);
    addRow(demandRows, Caption(QStringLiteral("Billing Unit:")),
           Row(QStringLiteral("pnlStp2_KvaKw"), {unit}),
           "Whether the utility bills the demand in kW or in kVA.");
    addRow(
        demandRows, Caption(QStringLiteral("Demand Charge:")),
        Row(QStringLiteral("pnlStp2_DmndChrg"),
            {currency("Curr_03"), edit(Prm(TParameter::DemandCharge)),
             Caption(QStringLiteral("per kW and month"), QStringLiteral("lblStp2_DmndChrgUnit"))}),
        "What the utility charges each month for the highest power drawn.");
    addRow(
        demandRows, Caption(QStringLiteral("Demand Charge Rebate:")),
        Row(QStringLiteral("pnlStp2_DmndRebt"),
            {currency("Curr_07"), edit(Prm(TParameter::DemandRebate)),
             Caption(QStringLiteral("per kW, one-time"), QStringLiteral("lblStp2_DmndRebtUnit"))}),
        "What the utility pays once for each unit of demand a drive saves.");

    auto* restore = Button(QStringLiteral("Restore"), QStringLiteral("UtilityRestore"),
                           QStringLiteral("Restore default values for utility information"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(utility);
    layout->addWidget(demand);
    // The trailing stretch keeps the Restore button at the left edge.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The final stretch pushes the two groups to the top when the page is taller than its
    // contents.
    layout->addStretch();
    return page;
}

namespace {

// Lays the result groups out in two columns over three rows, with the Defined Systems group
// spanning all three rows in column 2. The project identification line sits above them.
QWidget* CreateEstimationOverview() {
    auto* panel = Named(new QWidget, QStringLiteral("pnlStp4_Over"));
    auto* identification = new QHBoxLayout;
    identification->addWidget(Caption(QStringLiteral("Project Identification:")));
    // Starts with no text; the stretch factor 1 gives the value label all the spare width of the
    // line.
    identification->addWidget(Caption(QString(), QStringLiteral("lblStp4_Over_ProjIden_Valu")), 1);

    auto* grid = new QGridLayout;
    grid->addWidget(ResultGroup(QStringLiteral("Energy Usage (per year)"),
                                QStringLiteral("grpStp4_Over_EnrgUsag"),
                                {{"Present System:", "Tot_Present_Kw3", 17},
                                 {"VFD System:", "Tot_Kw_System3", 19},
                                 {"Energy Saved:", "Tot_Kw_Saved3", 32}}),
                    0, 0);
    grid->addWidget(ResultGroup(QStringLiteral("Carbon Footprint (per year)"),
                                QStringLiteral("grpStp4_Over_CarbFtpr"),
                                {{"Present System:", "Tot_Present_Co23", 11},
                                 {"VFD System:", "Tot_Co2_System3", 13},
                                 {"CO2 Saved:", "Tot_Co2_Saved3", 24}}),
                    0, 1);
    grid->addWidget(ResultGroup(QStringLiteral("Project Cost/Rebates"),
                                QStringLiteral("grpStp4_Over_ProjCostAndRebt"),
                                // The payback table's sums: costs paid once, rebates and demand
                                // savings over its five years; the savings beside it are yearly.
                                {{"Equipment Cost (one-time):", "Tot_Equipment_Cost3", 54},
                                 {"Installation Cost (one-time):", "Tot_Install_Cost3", 61},
                                 {"Utility Rebate (5 years):", "Tot_Util_Rebate3", 85},
                                 {"Demand Savings (5 years):",
                                  "lblStp4_Over_ProjCostAndRebt_SavdUtilDmndChrgTotl_Valu", 77},
                                 {"Total Project Cost (5 years):",
                                  "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj", 59}}),
                    1, 0);
    QGroupBox* savings =
        ResultGroup(QStringLiteral("Estimated Savings"), QStringLiteral("grpStp4_Over_EstmSavn"),
                    {{"Energy Saved (per year):", "Tot_Energy_Saved3", 71},
                     {"Demand Savings (per year):", "Tot_Demand_Saved3", 79},
                     {"Yearly Savings:", "Tot_Multi3", 27}});
    // The cast is valid only because ResultGroup's groups carry the QFormLayout that FormGroup
    // created. Inserting at row 0 puts the "All Systems" caption above the three saving rows.
    static_cast<QFormLayout*>(savings->layout())
        ->insertRow(
            0, Caption(QStringLiteral("All Systems"), QStringLiteral("lblStp4_Over_AllSystems")));
    grid->addWidget(savings, 1, 1);
    QGroupBox* payback =
        ResultGroup(QStringLiteral("Payback Estimation"), QStringLiteral("grpStp4_Over_PaybEstm"),
                    {{"Payback Time:", "PaybackLabel023", 21}});
    // A form row given a single widget spans both columns, so this result label sits under the
    // payback time without a caption.
    static_cast<QFormLayout*>(payback->layout())
        ->addRow(ResultLabel(QStringLiteral("CmLabel2"), 52));
    grid->addWidget(payback, 2, 0);

    auto* carbon = Named(new QGroupBox, QStringLiteral("grpStp4_Over_Co2"));
    auto* carbonLayout = new QVBoxLayout(carbon);
    QLabel* sentence = ResultLabel(QStringLiteral("Co2LabelMain"), 3);
    // Word wrap lets the sentence label grow downward instead of widening the group.
    sentence->setWordWrap(true);
    carbonLayout->addWidget(sentence);
    carbonLayout->addWidget(ResultLabel(QStringLiteral("WeightLabelMain"), 99));
    auto* cfp =
        Button(QStringLiteral("View/Edit Carbon Footprint Settings"), QStringLiteral("CfpButton"));
    // Stretch 0 with left alignment keeps the button at its own width.
    carbonLayout->addWidget(cfp, 0, Qt::AlignLeft);
    grid->addWidget(carbon, 2, 1);

    auto* systems = Named(new QGroupBox(QStringLiteral("Defined Systems")),
                          QStringLiteral("grpStp4_Over_DefnSyst"));
    auto* systemsLayout = new QVBoxLayout(systems);
    auto* chooser = Named(new QComboBox, QStringLiteral("cboDefinedSystems"));
    chooser->setMinimumWidth(240);
    systemsLayout->addWidget(chooser);
    auto* actions = new QHBoxLayout;
    // The ampersand marks the following letter as the keyboard mnemonic, as in the graph button
    // captions.
    actions->addWidget(Button(QStringLiteral("&Edit/View System"), QStringLiteral("BitBtn13")));
    actions->addWidget(Button(QStringLiteral("&System Calculation"), QStringLiteral("BitBtn12")));
    actions->addStretch();
    systemsLayout->addLayout(actions);
    systemsLayout->addWidget(GraphButtonRow(QStringLiteral("pnlStp4_Over_Graphs"), QString()));
    auto* total = Named(new QWidget, QStringLiteral("pnlStp4_Over_PaybackTotal"));
    auto* totalLayout = new QHBoxLayout(total);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->addWidget(
        Button(QStringLiteral("&Payback Graph Total Project"), QStringLiteral("BitBtn14")));
    totalLayout->addStretch();
    systemsLayout->addWidget(total);
    systemsLayout->addStretch();
    // Spans rows 0 to 2 of column 2. Only columns 0 and 1 stretch, so this column keeps its
    // natural width.
    grid->addWidget(systems, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(identification);
    layout->addLayout(grid);
    layout->addStretch();
    return panel;
}

// Places system information and operating values on the left and savings, payback and the suffixed
// graph buttons on the right. The five-year payback analysis grid spans below both columns.
QWidget* CreateSystemCalculation() {
    auto* panel = Named(new QWidget, QStringLiteral("pnlStp4_SystCalc"));

    QFormLayout* infoRows = nullptr;
    QGroupBox* info = FormGroup(QStringLiteral("System Information"),
                                QStringLiteral("grpStp4_SystCalc_SystInfo"), infoRows);
    infoRows->addRow(Caption(QStringLiteral("Name:")),
                     ResultLabel(QStringLiteral("SystemIdLabel"), 91));
    infoRows->addRow(Caption(QStringLiteral("Type:")),
                     ResultLabel(QStringLiteral("SystemType"), 92));
    // Both cells of this row are result labels, so the row's caption is itself a computed value.
    infoRows->addRow(ResultLabel(QStringLiteral("FlowControlLabel2"), 35),
                     ResultLabel(QStringLiteral("FlowType"), 36));

    QGroupBox* operating =
        PairTable(QStringLiteral("Operating Info"), QStringLiteral("grpStp4_SystCalc_OprInfo"),
                  {{{"Operating Hours:", "Opr_Hours", 46}, {"", "Tot_Opr_Hours", 47}},
                   {{"Present System:", "Present_Kw", 14}, {"", "Tot_Present_Kw", 16}},
                   {{"VFD System:", "Kw_System", 15}, {"", "Tot_Kw_System", 18}},
                   {{"Energy Saved:", "Kw_Saved", 30}, {"", "Tot_Kw_Saved", 31}},
                   {{"Present System CO2:", "Present_Co2", 8}, {"", "Tot_Present_Co2", 10}},
                   {{"VFD System CO2:", "Co2_System", 9}, {"", "Tot_Co2_System", 12}},
                   {{"CO2 Saved:", "Co2_Saved", 22}, {"", "Tot_Co2_Saved", 23}}});
    QGroupBox* savings =
        PairTable(QStringLiteral("Estimated Savings"), QStringLiteral("grpStp4_SystCalc_EstmSavn"),
                  {{{"Energy Cost Saved:", "Energy_Saved", 28}, {"", "Tot_Energy_Saved", 29}},
                   {{"Demand Savings:", "Demand_Saved", 33}, {"", "Tot_Demand_Saved", 34}},
                   {{"Yearly Savings:", "Tot_Single", 25}, {"", "Tot_Multi", 26}}});

    // The %1 is filled at construction, giving "Payback Estimation for Selected VFD System".
    auto* paybackTime = Named(
        new QGroupBox(
            QStringLiteral("Payback Estimation for Selected %1").arg(QStringLiteral("VFD System"))),
        QStringLiteral("grpStp4_SystCalc_PaybTime"));
    auto* paybackLayout = new QVBoxLayout(paybackTime);
    paybackLayout->addWidget(ResultLabel(QStringLiteral("PaybackLabel02"), 20));
    paybackLayout->addWidget(ResultLabel(QStringLiteral("CmLabel"), 52));
    paybackLayout->addWidget(
        Caption(QStringLiteral("Note: Does not include total project utility incentive.")));

    auto* analysis = Named(new QGroupBox(QStringLiteral("Payback Analysis")),
                           QStringLiteral("grpStp4_SystCalc_PaybAnly"));
    auto* grid = new QGridLayout(analysis);
    // Column 0 holds row captions; columns 1 to 5 are years 1 to 5 and column 6 is the total. Each
    // value column is at least 96 pixels wide.
    const char* const years[] = {"Year 1", "Year 2", "Year 3", "Year 4", "Year 5", "Total"};
    for (int c = 0; c < 6; ++c) {
        grid->addWidget(Caption(QString::fromLatin1(years[c])), 0, c + 1, Qt::AlignRight);
        grid->setColumnMinimumWidth(c + 1, 96);
    }
    const auto put = [&](int r, int c, const char* name, int field) {
        grid->addWidget(ResultLabel(QString::fromLatin1(name), field), r, c, Qt::AlignRight);
    };
    grid->addWidget(Caption(QStringLiteral("Equipment Cost:")), 1, 0);
    // Equipment and installation costs fill only year 1 and the total, so their cells for years 2
    // to 5 stay empty.
    put(1, 1, "Tot_Equipment_Cost", 55);
    put(1, 6, "Tot_Equipment_Cost_5Years", 53);
    grid->addWidget(Caption(QStringLiteral("Installation Cost:")), 2, 0);
    put(2, 1, "Tot_Install_Cost", 62);
    put(2, 6, "Tot_Install_Cost_5Years", 60);
    grid->addWidget(Caption(QStringLiteral("Utility Rebate:")), 3, 0);
    put(3, 1, "Tot_Util_Rebate", 86);
    // Years 2 to 5 of a yearly incentive: one panel, shown only for such a system.
    auto* yearly = Named(new QWidget, QStringLiteral("pnlStp4_SystCalc_UtilRebt"));
    auto* yearlyLayout = new QGridLayout(yearly);
    yearlyLayout->setContentsMargins(0, 0, 0, 0);
    // Copying the outer spacing and using the same 96-pixel minimum keeps the nested labels
    // aligned with the year columns above.
    yearlyLayout->setHorizontalSpacing(grid->horizontalSpacing());
    for (int y = 2; y <= 5; ++y) {
        // Year y goes to panel column y - 2 with field 85 + y: year 2 gets field 87 in column 0,
        // and year 5 gets field 90 in column 3.
        yearlyLayout->addWidget(
            ResultLabel(QStringLiteral("Tot_Util_Rebate_Year%1").arg(y), 85 + y), 0, y - 2,
            Qt::AlignRight);
        yearlyLayout->setColumnMinimumWidth(y - 2, 96);
        yearlyLayout->setColumnStretch(y - 2, 1);
    }
    // Spanning one row and four columns from column 2 places the panel exactly over the grid
    // columns of years 2 to 5.
    grid->addWidget(yearly, 3, 2, 1, 4);
    put(3, 6, "Tot_Util_Rebate_5Years", 84);
    grid->addWidget(Caption(QStringLiteral("Demand Savings:")), 4, 0);
    put(4, 1, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1", 78);
    // Year y goes directly to grid column y with field 78 + y, so year 2 uses field 80 and year 5
    // uses field 83.
    for (int y = 2; y <= 5; ++y)
        grid->addWidget(
            ResultLabel(QStringLiteral("lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer%1").arg(y),
                        78 + y),
            4, y, Qt::AlignRight);
    put(4, 6, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Totl", 76);
    grid->addWidget(Caption(QStringLiteral("Energy Saved:")), 5, 0);
    put(5, 1, "Tot_Energy_Saved_Year1", 70);
    // Same pattern with field 70 + y: year 3 becomes "Tot_Energy_Saved_Year3" with field 73.
    for (int y = 2; y <= 5; ++y)
        grid->addWidget(ResultLabel(QStringLiteral("Tot_Energy_Saved_Year%1").arg(y), 70 + y), 5, y,
                        Qt::AlignRight);
    put(5, 6, "Tot_Energy_Saved_After_5Years", 69);
    grid->addWidget(Caption(QStringLiteral("Total:")), 6, 0);
    // Year y uses field 63 + y, which runs from 64 for year 1 to 68 for year 5; the total below
    // uses 63.
    for (int y = 1; y <= 5; ++y)
        grid->addWidget(ResultLabel(QStringLiteral("Net_Cash_Flow_Year%1").arg(y), 63 + y), 6, y,
                        Qt::AlignRight);
    put(6, 6, "Net_Cash_Flow_Total_5Year", 63);
    // Values the report reads that have no place on the page.
    for (const ResultRow& holder :
         {ResultRow{"", "lblStp5_PaybPerYear_Expn_FlowCtrl_Year1", 56},
          ResultRow{"", "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", 57},
          ResultRow{"", "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1", 58}}) {
        // Parented to the analysis group, kept out of its grid and hidden, so each label can be
        // found by name and is deleted with the group.
        QLabel* label = ResultLabel(QString::fromLatin1(holder.Name), holder.Field);
        label->setParent(analysis);
        label->hide();
    }

    auto* first = new QVBoxLayout;
    first->addWidget(info);
    first->addWidget(operating);
    first->addStretch();
    auto* second = new QVBoxLayout;
    second->addWidget(savings);
    second->addWidget(paybackTime);
    second->addWidget(GraphButtonRow(QStringLiteral("pnlStp4_SystCalc_Graphs"),
                                     QString::fromLatin1(SystemCalculationSuffix)));
    second->addStretch();
    auto* columns = new QHBoxLayout;
    // Equal stretch factors split the width evenly between the two columns.
    columns->addLayout(first, 1);
    columns->addLayout(second, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(columns);
    // The analysis grid sits below both columns and takes the full width of the panel.
    layout->addWidget(analysis);
    layout->addStretch();
    return panel;
}

} // namespace

// Stacks the heading, the overview and the system calculation in that order. Every widget built
// here ends up owned by the returned page, so the caller must parent or delete it.
QWidget* CreateEstimationPage() {
    auto* page = Named(new QWidget, QStringLiteral("pnlStp4"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        Heading(QStringLiteral("Energy Estimation"), QStringLiteral("lblStp4_Heading")));
    layout->addWidget(CreateEstimationOverview());
    layout->addWidget(CreateSystemCalculation());
    return page;
}
