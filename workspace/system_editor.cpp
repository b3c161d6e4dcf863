/*
 * Builds the Step 3 editor for one fan or pump system and moves its state in and out. The
 * constructor creates the groups and registers every number field through NewEdit, so Edit and
 * ParameterEdits can find it by parameter id. It then lays the groups into reflowing columns and
 * fixes the tab order. Values and ShowValues carry everything that is not a parameter field as
 * SystemEditorValues, and a flow-control method that a chooser does not offer is held in a kept
 * field and reported back unchanged. RefreshCaptions fills the item texts and unit labels that
 * construction leaves blank, ShowDutyCycleState paints the result of a duty-cycle check, and an
 * accepted logged-data import writes its duty cycle and yearly hours straight into the fields.
 */
#include "workspace/system_editor.h"

#include "results/editor_duty_chart.h"
#include "ui/form_routines.h"
#include "ui/reflow_columns.h"
#include "workspace/form_builders.h"
#include "workspace/logged_data_dialog.h"
#include "workspace/parameter_edit.h"
#include "workspace/system_curve_group.h"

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
#include <QVBoxLayout>

namespace {

// Length cap shared by the system name field and the catalog number field.
constexpr int kNameLength = 45;
// The duty-cycle points use consecutive parameter ids from these two bases: point p reads its time
// from kFirstTime + p - 1 and its flow from kFirstFlow + p - 1.
constexpr int kFirstTime = Prm(TParameter::FirstFlowTime);
constexpr int kFirstFlow = Prm(TParameter::FirstFlowPercent);

// The characters that delimit the project file never enter a text field.
const KeySet& FileDelimiters() {
    // Built once on first call and shared by every text field made through TextField.
    static const KeySet set(u"=[]");
    return set;
}

// Turns a title T into the caption "T:" for the labels that RefreshCaptions names after parameter
// titles.
QString Colon(const std::string& title) {
    return QString::fromStdString(title) + QLatin1Char(':');
}

// Cuts pasted delimiters out at once, so the field shows what will be stored.
void StripDelimitersOnEdit(QLineEdit* edit) {
    // textEdited fires only for user edits and not for the setText below, so the handler never
    // runs again on its own cleaned output.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        QString clean = text;
        clean.remove(QLatin1Char('=')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (clean != text) {
            // Moves the cursor left by the number of removed characters: with "ab=c" and the
            // cursor at 3, the text becomes "abc" and the cursor 2; std::max keeps the position
            // from going below 0.
            const int cursor =
                edit->cursorPosition() - static_cast<int>(text.size() - clean.size());
            edit->setText(clean);
            edit->setCursorPosition(std::max(0, cursor));
        }
    });
}

QLineEdit* TextField(const QString& name, int length) {
    auto* edit = Named(new QLineEdit, name);
    edit->setMaxLength(length);
    // The filter rejects typed delimiter keys; the textEdited handler catches delimiters that
    // arrive another way, such as by paste.
    KeyFilter::install(edit, KeyFilter::Mode::Reject, FileDelimiters());
    StripDelimitersOnEdit(edit);
    return edit;
}

// Drop-down lists take no backspace.
QComboBox* Chooser(const QString& name) {
    auto* box = Named(new QComboBox, name);
    KeyFilter::install(box, KeyFilter::Mode::Reject, KeySet(QString(QChar(u'\b'))));
    return box;
}

} // namespace

QString FlowControlName(const AppContext& App, int ApplicationType, int FlowControl) {
    // A negative value, like the -1 held when no flow control is kept, yields an empty name, which
    // RefreshCaptions uses to clear a chooser's placeholder.
    if (FlowControl < 0)
        return {};
    return QString::fromStdString(
        App.Preferences.setup().FlowControlName(ApplicationType, FlowControl));
}

SystemEditor::SystemEditor(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pnlStp3_EditSyst"));

    // Stacks groups vertically with zero margins, so a block adds no inset of its own around its
    // groups.
    const auto stack = [](std::initializer_list<QWidget*> groups) {
        auto* blocks = new QWidget;
        auto* layout = new QVBoxLayout(blocks);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* group : groups)
            layout->addWidget(group);
        return blocks;
    };
    // Three columns on a wide window; on a narrower one the system's groups
    // share the first column so the duty cycle keeps a chart worth reading.
    auto* columns = Named(new ReflowColumns, QStringLiteral("pnlStp3_EditSyst_Columns"));
    // AddBlock returns an index; SetArrangements below refers to the blocks only by these indices.
    const int system = columns->AddBlock(
        stack({CreateSystemData(), CreateDriveData(), CreateMotorData(), CreateDriveSelection()}));
    const int operation = columns->AddBlock(
        stack({CreateHours(), CreateIncentive(), m_systemCurve = new SystemCurveGroup}));
    const int duty = columns->AddBlock(CreateDutyCycle(), 1);
    // Each arrangement lists columns and each column the blocks it holds: three separate columns,
    // then system and operation sharing the first of two, then a single column holding all three.
    columns->SetArrangements({{{system}, {operation}, {duty}},
                              {{system, operation}, {duty}},
                              {{system, operation, duty}}});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(
        Heading(QStringLiteral("System Information"), QStringLiteral("lblStp3_EditSyst_Heading")));
    layout->addWidget(columns, 1);
    layout->addWidget(WrappedText(
        QStringLiteral("DISCLAIMER: Software to be used for estimation purposes only. The results "
                       "of this estimation may not represent the actual installed system due to "
                       "insufficient system data and / or limits of the estimating software."),
        QStringLiteral("lblStp3_EditSyst_Disclaimer")));

    // Both views start as an empty optional, so these first calls always pass the early return and
    // hide the pump chooser and the yearly-hours panel.
    showFlowControls(FlowControlView::Fan);
    showHours(HoursView::Daily);
    // Runs last because it needs every widget and parameter field that the Create methods made.
    SetTabOrder();
}

// Each parameter field is registered here; Edit and ParameterEdits see only fields made through
// this method.
ParameterEdit* SystemEditor::NewEdit(int Parameter) {
    auto* edit = new ParameterEdit(Parameter);
    m_edits.push_back(edit);
    return edit;
}

ParameterEdit* SystemEditor::Edit(int Parameter) const {
    // Linear search over the registered fields: with two fields for one parameter the first one
    // created wins, and nullptr comes back when none matches.
    for (ParameterEdit* edit : m_edits)
        if (edit->Parameter() == Parameter)
            return edit;
    return nullptr;
}

QWidget* SystemEditor::FirstField() const {
    return m_name;
}

QWidget* SystemEditor::CreateSystemData() {
    QFormLayout* rows = nullptr;
    QGroupBox* group =
        FormGroup(QStringLiteral("System Data"), QStringLiteral("grpStp3_EditSyst_SystData"), rows);
    m_name = TextField(QStringLiteral("SystemIndentification"), kNameLength);
    m_name->setMinimumWidth(220);
    rows->addRow(Caption(QStringLiteral("Name:")), m_name);

    m_appType = Chooser(QStringLiteral("AppType"));
    AddValueItem(m_appType, QStringLiteral("Fan"), ApplicationFan);
    AddValueItem(m_appType, QStringLiteral("Pump"), ApplicationPump);
    // Selected before the connection below exists, so building the form emits no
    // ApplicationTypeChanged.
    SelectIndex(m_appType, 0);
    rows->addRow(Caption(QStringLiteral("Type:")), m_appType);
    // Signal-to-signal connection: every index change of the type chooser, programmatic ones
    // included, is re-emitted as ApplicationTypeChanged; it does not itself switch the visible
    // flow-control chooser.
    connect(m_appType, &QComboBox::currentIndexChanged, this,
            &SystemEditor::ApplicationTypeChanged);

    m_fanFlowControl = Chooser(QStringLiteral("FanFlowControl"));
    m_pumpFlowControl = Chooser(QStringLiteral("PumpFlowControl"));
    // Items carry only their value here; their text stays empty until RefreshCaptions names them
    // from the program setup.
    for (int value : FanFlowControls)
        AddValueItem(m_fanFlowControl, QString(), value);
    for (int value : PumpFlowControls)
        AddValueItem(m_pumpFlowControl, QString(), value);
    SelectIndex(m_fanFlowControl, 0);
    SelectIndex(m_pumpFlowControl, 0);
    // Choosing an item drops a value kept from a record.
    connect(m_fanFlowControl, &QComboBox::activated, this, [this] { m_keptFanFlowControl = -1; });
    // activated fires only on a user's choice and not on setCurrentIndex, so for both choosers
    // programmatic selection leaves the kept value alone.
    connect(m_pumpFlowControl, &QComboBox::activated, this, [this] { m_keptPumpFlowControl = -1; });
    m_flowControlLabel =
        Caption(QStringLiteral("Flow Control:"), QStringLiteral("FlowControlLabel"));
    rows->addRow(m_flowControlLabel, Row(QStringLiteral("pnlStp3_EditSyst_FlowCtrl"),
                                         {m_fanFlowControl, m_pumpFlowControl}));

    // Minimum head: filled from the system and written back, never shown.
    auto* head =
        Row(QStringLiteral("pnlStp3_EditSyst_MiniHead"),
            {Caption(QStringLiteral("Minimum Head:")), NewEdit(Prm(TParameter::MinimumHead)),
             Caption(QStringLiteral("ft wg"), QStringLiteral("MinHeadExt"))});
    // Parented to the group but never added to its form and then hidden, so the field exists for
    // binding and Edit lookup without taking space.
    head->setParent(group);
    head->hide();
    return group;
}

QWidget* SystemEditor::CreateDriveData() {
    QFormLayout* rows = nullptr;
    QGroupBox* group = FormGroup(QStringLiteral("Variable Frequency Drive Data"),
                                 QStringLiteral("grpStp3_EditSyst_DrivData"), rows);
    rows->addRow(
        Caption(QStringLiteral("Drive Cost:"), QStringLiteral("lblStp3_EditSyst_DrivPric")),
        Row(QStringLiteral("pnlStp3_EditSyst_DrivPric"),
            {Caption(QStringLiteral("$"), QStringLiteral("Curr_05")),
             NewEdit(Prm(TParameter::DrivePrice))}));
    rows->addRow(Caption(QStringLiteral("Install Cost:")),
                 Row(QStringLiteral("pnlStp3_EditSyst_DrivInstCost"),
                     {Caption(QStringLiteral("$"), QStringLiteral("Curr_06")),
                      NewEdit(Prm(TParameter::InstallationCost))}));
    rows->addRow(Caption(QStringLiteral("# Systems:")), NewEdit(Prm(TParameter::NumberOfSystems)));
    // Kept with the system, not offered: the new motor's efficiency and the rewind cost.
    auto* hidden = Row(QStringLiteral("pnlStp3_EditSyst_DrivHidden"),
                       {NewEdit(Prm(TParameter::DriveMotorEfficiency)),
                        Caption(QStringLiteral("$"), QStringLiteral("MotorPriceUnit")),
                        NewEdit(Prm(TParameter::MotorPrice))});
    // Same arrangement as the minimum-head row: owned by the group, hidden, reachable only through
    // Edit.
    hidden->setParent(group);
    hidden->hide();
    return group;
}

QWidget* SystemEditor::CreateMotorData() {
    QFormLayout* rows = nullptr;
    QGroupBox* group =
        FormGroup(QStringLiteral("Motor Data"), QStringLiteral("grpStp3_EditSyst_MotrData"), rows);
    rows->addRow(Caption(QStringLiteral("Power:")),
                 Row(QStringLiteral("pnlStp3_EditSyst_MotrPowr"),
                     {NewEdit(Prm(TParameter::MotorPower)),
                      Caption(QStringLiteral("HP"), QStringLiteral("Power_Label_01"))}));
    rows->addRow(
        Caption(QStringLiteral("Efficiency:"), QStringLiteral("lblStp3_EditSyst_MotrEffc")),
        Row(QStringLiteral("pnlStp3_EditSyst_MotrEffc"),
            {NewEdit(Prm(TParameter::MotorEfficiency)), Caption(QStringLiteral("%"))}));
    // Voltage class, full-load current, speed and rewinds: carried, not shown.
    m_voltage = Chooser(QStringLiteral("VoltageClass"));
    // The items carry no value; Values and ShowValues exchange the voltage as the item index, so
    // indices 0, 1 and 2 follow this list's order.
    for (const char* voltage : {"208", "240", "480"})
        m_voltage->addItem(QString::fromLatin1(voltage));
    SelectIndex(m_voltage, 0);
    auto* hidden =
        Row(QStringLiteral("pnlStp3_EditSyst_MotrHidden"),
            {m_voltage, NewEdit(Prm(TParameter::Fla)), NewEdit(Prm(TParameter::MotorRpm)),
             NewEdit(Prm(TParameter::TimesRewound)), NewEdit(Prm(TParameter::LostPerRewind))});
    // The voltage chooser rides in this hidden row too, so its index still round-trips although it
    // is never seen.
    hidden->setParent(group);
    hidden->hide();
    return group;
}

QWidget* SystemEditor::CreateDriveSelection() {
    auto* panel = Named(new QWidget, QStringLiteral("pnlStp3_EditSyst_DrivSlct"));
    m_catalogNumber = TextField(QStringLiteral("CatNumber"), kNameLength);
    m_autoSearch = Named(new QCheckBox, QStringLiteral("AutoSearch"));
    m_bypass = Named(new QCheckBox, QStringLiteral("Bypass_Option"));
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(m_catalogNumber);
    layout->addWidget(m_autoSearch);
    layout->addWidget(m_bypass);
    // The whole panel stays hidden; its catalog number and two check boxes still travel through
    // Values and ShowValues.
    panel->hide();
    return panel;
}

QWidget* SystemEditor::CreateHours() {
    auto* group = Named(new QGroupBox(QStringLiteral("Hours of Operation")),
                        QStringLiteral("grpStp3_EditSyst_Hours"));
    m_yearSelect1 = Named(new QRadioButton(QStringLiteral("1")), QStringLiteral("YearSelect1"));
    m_yearSelect1->setToolTip(QStringLiteral("Enter operation time in hours, days and weeks"));
    m_yearSelect2 = Named(new QRadioButton(QStringLiteral("2")), QStringLiteral("YearSelect2"));
    m_yearSelect2->setToolTip(QStringLiteral("Enter operation time in total yearly hours"));
    // Both radio buttons end up with the group as parent, which makes them mutually exclusive;
    // daily entry is the default, matching the constructor's showHours call.
    m_yearSelect1->setChecked(true);

    // Daily entry (hours, days, weeks) or yearly entry (hours per year).
    const auto hours = [this](const char* name,
                              std::initializer_list<std::array<const char*, 3>> rows,
                              std::initializer_list<int> parameters) {
        auto* panel = Named(new QWidget, QString::fromLatin1(name));
        auto* form = new QFormLayout(panel);
        form->setContentsMargins(0, 0, 0, 0);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        // Walks the parameter ids in step with the rows, so each row takes the next id; the caller
        // must pass at least as many ids as rows.
        auto parameter = parameters.begin();
        for (const auto& [caption, row, unit] : rows)
            form->addRow(Caption(QString::fromLatin1(caption)),
                         Row(QString::fromLatin1(row),
                             {NewEdit(*parameter++), Caption(QString::fromLatin1(unit))}));
        return panel;
    };
    m_hrs1 = hours("Hrs1",
                   {{"Hours per Day:", "pnlHoursPerDay", "Hours"},
                    {"Days per Week:", "pnlDaysPerWeek", "Days"},
                    {"Weeks per Year:", "pnlWeeksPerYear", "Weeks"}},
                   {1, 2, 3});
    m_hrs2 = hours("Hrs2", {{"Hours per Year:", "pnlHoursPerYear", "Hours"}}, {37});

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_yearSelect1);
    choice->addWidget(m_yearSelect2);
    choice->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(choice);
    layout->addWidget(m_hrs1);
    layout->addWidget(m_hrs2);
    // clicked comes only from the user, so code that checks a button with setChecked must call
    // showHours itself, as ShowValues and ApplyLoggedData do.
    connect(m_yearSelect1, &QRadioButton::clicked, this, [this] { showHours(HoursView::Daily); });
    connect(m_yearSelect2, &QRadioButton::clicked, this, [this] { showHours(HoursView::Yearly); });
    return group;
}

QWidget* SystemEditor::CreateIncentive() {
    auto* group = Named(new QGroupBox(QStringLiteral("Incentive")),
                        QStringLiteral("grpStp3_EditSyst_Incentive"));
    m_incentiveUnit = Chooser(QStringLiteral("cboStp3_EditSyst_UtilMotrPowrRebt_Unit"));
    // Value 0 is per unit of motor power and value 1 per system; RefreshCaptions later rewrites
    // both texts with the document's currency and power unit.
    AddValueItem(m_incentiveUnit, QStringLiteral("$/HP"), 0);
    AddValueItem(m_incentiveUnit, QStringLiteral("$/system"), 1);
    SelectIndex(m_incentiveUnit, 0);
    // Re-emitted as IncentiveUnitChanged; connected after the initial selection so construction
    // emits nothing.
    connect(m_incentiveUnit, &QComboBox::currentIndexChanged, this,
            &SystemEditor::IncentiveUnitChanged);
    m_incentiveOneTime = Named(new QRadioButton(QStringLiteral("One-time")),
                               QStringLiteral("rbtStp3_EditSyst_UtilMotrPowrRebt_OneTime"));
    m_incentiveYearly = Named(new QRadioButton(QStringLiteral("Yearly")),
                              QStringLiteral("rbtStp3_EditSyst_UtilMotrPowrRebt_Yearly"));
    m_incentiveOneTime->setChecked(true);
    auto* rows = new QFormLayout;
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rows->addRow(Caption(QStringLiteral("Utility Incentive:"),
                         QStringLiteral("lblStp3_EditSyst_UtilMotrPowrRebt")),
                 Row(QStringLiteral("pnlStp3_EditSyst_UtilMotrPowrRebt"),
                     {NewEdit(Prm(TParameter::MotorPowerRebate)), m_incentiveUnit}));
    auto* interval = new QHBoxLayout;
    interval->addWidget(m_incentiveOneTime);
    interval->addWidget(m_incentiveYearly);
    interval->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(rows);
    layout->addLayout(interval);
    return group;
}

QWidget* SystemEditor::CreateDutyCycle() {
    auto* group = Named(new QGroupBox(QStringLiteral("Duty Cycle")),
                        QStringLiteral("grpStp3_EditSyst_DutyCycl"));
    // Grid columns: 0 flow, 1 "%", 2 time, 3 "%", 4 alternate-rate box, 5 hidden flow label, 6
    // hidden wet-bulb label; row 0 is the header, rows 1 to FlowPointCount hold the points, and
    // the row after them holds the totals.
    auto* table = new QGridLayout;
    table->setVerticalSpacing(2);
    table->addWidget(Caption(QStringLiteral("Flow")), 0, 0);
    table->addWidget(Caption(QStringLiteral("Time")), 0, 2);
    table->addWidget(Caption(QStringLiteral("Rate")), 0, 4);
    for (int p = 1; p <= FlowPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        ParameterEdit* flow = NewEdit(kFirstFlow + p - 1);
        flow->setToolTip(QStringLiteral("Enter flow rate in percentage"));
        flow->setFixedWidth(56);
        ParameterEdit* time = NewEdit(kFirstTime + p - 1);
        time->setToolTip(QStringLiteral("Enter duty cycle percentage, total 100%"));
        time->setFixedWidth(56);
        // The object name counts down as p rises: point 1 is "Peak100", point 2 "Peak90", and each
        // further point 10 lower.
        m_peak[i] = Named(new QCheckBox(QStringLiteral("Alt.")),
                          QStringLiteral("Peak%1").arg(110 - 10 * p));
        m_peak[i]->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
        m_flowLabels[i] =
            Named(new QComboBox, QStringLiteral("ccbStp3_EditSyst_FlowPercLabl%1").arg(p));
        m_flowLabels[i]->setEditable(true);
        // The editable label boxes stay hidden, yet their text still round-trips through Values
        // and ShowValues.
        m_flowLabels[i]->hide();
        auto* wetBulb = Caption(QString(), QStringLiteral("lblStp3_EditSyst_WetBulbTemp%1").arg(p));
        wetBulb->hide();
        table->addWidget(flow, p, 0);
        table->addWidget(Caption(QStringLiteral("%")), p, 1);
        table->addWidget(time, p, 2);
        table->addWidget(Caption(QStringLiteral("%")), p, 3);
        table->addWidget(m_peak[i], p, 4);
        table->addWidget(m_flowLabels[i], p, 5);
        table->addWidget(wetBulb, p, 6);
    }
    // Reads 100% until ShowDutyCycleState writes the checked total.
    m_total = Caption(QStringLiteral("100%"), QStringLiteral("TotalDutyCycle"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_duplicate = Caption(QString(), QStringLiteral("lblStp3_EditSyst_DutyCyclDupl"));
    m_duplicate->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    table->addWidget(Caption(QStringLiteral("Total:")), FlowPointCount + 1, 0, Qt::AlignRight);
    table->addWidget(m_total, FlowPointCount + 1, 2);
    table->addWidget(m_duplicate, FlowPointCount + 1, 4);

    m_restore = Button(QStringLiteral("Restore"), QStringLiteral("DutyCycleRestore"),
                       QStringLiteral("Restore default values for Duty Cycle percentages"));
    m_graph = Button(QStringLiteral("Graph"), QStringLiteral("DutyCycleButton"),
                     QStringLiteral("Enlarge duty cycle graph"));
    m_import = Button(QStringLiteral("Import logged data..."), QStringLiteral("DutyCycleImport"),
                      QStringLiteral("Take the duty cycle and the hours per year from a measured "
                                     "log of flow, speed, frequency or power"));
    // Only the import button is wired here; Restore and Graph are handed out through RestoreButton
    // and GraphButton for other code to connect.
    connect(m_import, &QPushButton::clicked, this, &SystemEditor::OpenLoggedDataImport);
    m_loggedData = Caption(QString(), QStringLiteral("lblStp3_EditSyst_LoggedData"));
    m_loggedData->setWordWrap(true);
    // Stays hidden until SetLoggedDataSummary receives a non-empty summary.
    m_loggedData->hide();
    m_chart = new EditorDutyChart;
    m_chart->setMinimumWidth(300); // the flows' labels stay apart
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addWidget(m_graph);
    buttons->addWidget(m_import);
    buttons->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(m_chart, 1);
    side->addLayout(buttons);
    auto* column = new QVBoxLayout;
    column->addLayout(table);
    column->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(column);
    // The chart side takes the extra width with stretch 1, while the table column keeps its
    // natural width.
    columns->addLayout(side, 1);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(columns, 1);
    layout->addWidget(m_loggedData);
    return group;
}

void SystemEditor::SetTabOrder() {
    // Both flow-control choosers are in the chain; Qt's focus chain passes over whichever one is
    // hidden, as it does for the hours panel not shown.
    QList<QWidget*> order{m_name, m_appType, m_fanFlowControl, m_pumpFlowControl};
    for (int parameter : {Prm(TParameter::DrivePrice), Prm(TParameter::InstallationCost), 15,
                          Prm(TParameter::MotorPower), Prm(TParameter::MotorEfficiency)})
        order << Edit(parameter);
    order << m_yearSelect1 << m_yearSelect2 << Edit(Prm(TParameter::HoursPerDay))
          << Edit(Prm(TParameter::DaysPerWeek)) << Edit(Prm(TParameter::WeeksPerYear))
          << Edit(Prm(TParameter::HoursPerYear)) << Edit(Prm(TParameter::MotorPowerRebate))
          << m_incentiveUnit << m_incentiveOneTime << m_incentiveYearly;
    for (int p = 1; p <= FlowPointCount; ++p)
        order << Edit(kFirstFlow + p - 1) << Edit(kFirstTime + p - 1)
              << m_peak[static_cast<std::size_t>(p - 1)];
    order << m_restore << m_graph;
    // Links each widget to the next in turn, so the list's order is exactly the Tab order.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- values ----

SystemEditorValues SystemEditor::Values() const {
    SystemEditorValues v;
    v.ApplicationType = SelectedValue(m_appType, -1);
    v.Description = m_name->text().toStdString();
    // A chooser left with no current item (index -1, set by ShowValues for an unoffered method)
    // reports its kept value instead, so a record's method survives a round trip unchanged.
    v.FanFlowControl = m_fanFlowControl->currentIndex() >= 0 ? SelectedValue(m_fanFlowControl, -1)
                                                             : m_keptFanFlowControl;
    v.PumpFlowControl = m_pumpFlowControl->currentIndex() >= 0
                            ? SelectedValue(m_pumpFlowControl, -1)
                            : m_keptPumpFlowControl;
    v.AutoSearch = m_autoSearch->isChecked();
    v.AutoSearchChanged = m_autoSearchChanged;
    v.Bypass = m_bypass->isChecked();
    v.CatalogNumber = m_catalogNumber->text().toStdString();
    for (std::size_t i = 0; i < m_peak.size(); ++i) {
        v.FlowLabels[i] = m_flowLabels[i]->currentText().toStdString();
        v.AlternateRate[i] = m_peak[i]->isChecked();
    }
    // The voltage goes out as the item index in the fixed 208/240/480 list.
    v.Voltage = m_voltage->currentIndex();
    // Only the second radio button is read: yearly entry is true exactly when it is checked.
    v.YearlyHours = m_yearSelect2->isChecked();
    v.IncentiveOneTime = m_incentiveOneTime->isChecked();
    v.IncentivePer = SelectedValue(m_incentiveUnit, -1);
    // The stored summary rather than the label text, so what went in through SetLoggedDataSummary
    // comes back unchanged.
    v.LoggedDataSummary = m_loggedDataSummary;
    v.StaticHeadShare = m_systemCurve->SharePercent();
    v.MinimumSpeed = m_systemCurve->MinimumSpeedPercent();
    return v;
}

void SystemEditor::ShowValues(const SystemEditorValues& Values) {
    // Runs first so the chooser matching the record's type is the visible one before the
    // flow-control values are shown.
    SetApplicationType(Values.ApplicationType);
    m_name->setText(QString::fromStdString(Values.Description));
    // A record's method that the chooser does not offer is kept and named,
    // never replaced by whatever the chooser showed before.
    const auto showFlowControl = [](QComboBox* box, int value, int type, int& kept) {
        // Offered: select it and drop any kept value. Not offered but non-negative, for example 7
        // where the fan list has no 7: keep 7 and blank the chooser so Values returns 7. Negative:
        // chooser and kept value stay as they were.
        if (OffersFlowControl(type, value)) {
            SelectValue(box, value);
            kept = -1;
        } else if (value >= 0) {
            kept = value;
            box->setCurrentIndex(-1);
        }
    };
    showFlowControl(m_fanFlowControl, Values.FanFlowControl, ApplicationFan, m_keptFanFlowControl);
    showFlowControl(m_pumpFlowControl, Values.PumpFlowControl, ApplicationPump,
                    m_keptPumpFlowControl);
    m_autoSearch->setChecked(Values.AutoSearch);
    m_autoSearchChanged = Values.AutoSearchChanged;
    m_bypass->setChecked(Values.Bypass);
    m_catalogNumber->setText(QString::fromStdString(Values.CatalogNumber));
    for (std::size_t i = 0; i < m_peak.size(); ++i) {
        // setEditText sets the text of the editable label box even when that text matches none of
        // its items.
        m_flowLabels[i]->setEditText(QString::fromStdString(Values.FlowLabels[i]));
        m_peak[i]->setChecked(Values.AlternateRate[i]);
    }
    SelectIndex(m_voltage, Values.Voltage);
    (Values.YearlyHours ? m_yearSelect2 : m_yearSelect1)->setChecked(true);
    // The radio button is checked on the line above without emitting clicked, so the matching
    // hours panel is switched here.
    showHours(Values.YearlyHours ? HoursView::Yearly : HoursView::Daily);
    (Values.IncentiveOneTime ? m_incentiveOneTime : m_incentiveYearly)->setChecked(true);
    // A negative unit leaves the current incentive unit selected.
    if (Values.IncentivePer >= 0)
        SelectValue(m_incentiveUnit, Values.IncentivePer);
    SetLoggedDataSummary(Values.LoggedDataSummary);
    m_systemCurve->SetValues(Values.StaticHeadShare, Values.MinimumSpeed);
}

void SystemEditor::SetApplicationType(int Type) {
    SelectValue(m_appType, Type);
    // Reads the selection back instead of trusting Type, so a type with no item leaves the view
    // following whatever stays selected; anything but pump shows the fan chooser.
    showFlowControls(SelectedValue(m_appType, -1) == ApplicationPump ? FlowControlView::Pump
                                                                     : FlowControlView::Fan);
}

void SystemEditor::showFlowControls(FlowControlView View) {
    // Skips redundant visibility changes; the empty optional at construction makes the first call
    // always apply.
    if (View == m_flowControlView)
        return;
    m_flowControlView = View;
    m_fanFlowControl->setVisible(View == FlowControlView::Fan);
    m_pumpFlowControl->setVisible(View == FlowControlView::Pump);
}

void SystemEditor::ShowDefaultFlowControl() {
    // Only the visible chooser is touched, and only when it is blank and holds no kept value, so a
    // kept method is never overwritten by the first item.
    if (m_flowControlView == FlowControlView::Fan && m_fanFlowControl->currentIndex() < 0 &&
        m_keptFanFlowControl < 0)
        SelectIndex(m_fanFlowControl, 0);
    if (m_flowControlView == FlowControlView::Pump && m_pumpFlowControl->currentIndex() < 0 &&
        m_keptPumpFlowControl < 0)
        SelectIndex(m_pumpFlowControl, 0);
}

void SystemEditor::showHours(HoursView View) {
    // Same early return as showFlowControls; after any call exactly one of the two hours panels is
    // visible.
    if (View == m_hoursView)
        return;
    m_hoursView = View;
    m_hrs1->setVisible(View == HoursView::Daily);
    m_hrs2->setVisible(View == HoursView::Yearly);
}

void SystemEditor::RefreshCaptions(const AppContext& App) {
    const QString currency = QString::fromStdString(App.Document.state().CurrencySymbol);
    const QString power = App.Document.PowerInKw() ? QStringLiteral("kW") : QStringLiteral("HP");
    // These lookups are guarded, so a currency label that is not found is skipped.
    for (const char* name : {"Curr_05", "Curr_06", "MotorPriceUnit"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(currency);
    findChild<QLabel*>(QStringLiteral("Power_Label_01"))->setText(power);
    // Labels named after their parameter's title.
    const std::pair<const char*, int> titled[] = {
        {"lblStp3_EditSyst_DrivPric", Prm(TParameter::DrivePrice)},
        {"lblStp3_EditSyst_MotrEffc", Prm(TParameter::MotorEfficiency)},
        {"lblStp3_EditSyst_UtilMotrPowrRebt", Prm(TParameter::MotorPowerRebate)}};
    // Each label gets its parameter's document title with a colon appended through Colon.
    for (const auto& [name, parameter] : titled)
        findChild<QLabel*>(QString::fromLatin1(name))
            ->setText(Colon(App.Document.ParameterTitle(parameter)));
    findChild<QLabel*>(QStringLiteral("MinHeadExt"))
        ->setText(App.Document.state().MetricUnits ? QStringLiteral("kPa")
                                                   : QStringLiteral("ft wg"));
    // With currency "$" and power shown in kW, item 0 reads "$/kW"; item 1 reads "$/system".
    SetValueText(m_incentiveUnit, 0, currency + QLatin1Char('/') + power);
    SetValueText(m_incentiveUnit, 1, currency + QStringLiteral("/system"));
    for (int value : FanFlowControls)
        SetValueText(m_fanFlowControl, value, FlowControlName(App, ApplicationFan, value));
    for (int value : PumpFlowControls)
        SetValueText(m_pumpFlowControl, value, FlowControlName(App, ApplicationPump, value));
    // A kept method shows its name where the chooser has no item for it.
    m_fanFlowControl->setPlaceholderText(
        FlowControlName(App, ApplicationFan, m_keptFanFlowControl));
    // For both choosers a kept value of -1 gives an empty name, which clears the placeholder;
    // otherwise a blank chooser shows the kept method's name.
    m_pumpFlowControl->setPlaceholderText(
        FlowControlName(App, ApplicationPump, m_keptPumpFlowControl));
}

// ---- duty cycle ----

std::array<bool, FlowPointCount> SystemEditor::AlternateRate() const {
    // Value-initialised to all false before the check boxes are copied in.
    std::array<bool, FlowPointCount> alternate{};
    for (std::size_t i = 0; i < alternate.size(); ++i)
        alternate[i] = m_peak[i]->isChecked();
    return alternate;
}

void SystemEditor::ShowDutyCycleState(const DutyCycleCheck& Check) {
    m_duplicate->setText(Check.Duplicate ? QStringLiteral("Duplicate") : QString());
    m_total->setText(QString::number(Check.Total) + QLatin1Char('%'));
    QPalette colours = m_total->palette();
    // The total is black at exactly 100 and red otherwise, for example at 95 or 105.
    colours.setColor(QPalette::WindowText,
                     Check.Total == 100 ? QColor(Qt::black) : QColor(255, 0, 0));
    m_total->setPalette(colours);
    TFlowPercentArray_Single flows;
    TFlowPercentArray_Single times;
    // The chart arrays are filled from index 1 while the check's arrays start at 0: point p reads
    // element p - 1, so p = 1 takes Check.Flows[0].
    for (int p = 1; p <= FlowPointCount; ++p) {
        flows[p] = static_cast<float>(Check.Flows[static_cast<std::size_t>(p - 1)]);
        times[p] = static_cast<float>(Check.Times[static_cast<std::size_t>(p - 1)]);
    }
    // The last argument tells the chart whether the times add up to exactly 100.
    m_chart->SetTable(flows, times, Check.Total == 100);
    // The system curve receives the check's 0-based arrays as they are.
    m_systemCurve->SetDutyCycle(Check.Flows, Check.Times);
}

void SystemEditor::ClearFlowLabels() {
    // Clears only each box's edit text; any items in the boxes stay.
    for (QComboBox* label : m_flowLabels)
        label->setEditText(QString());
}

void SystemEditor::SetGraphButtonVisible(bool Visible) {
    m_graph->setVisible(Visible);
}

// ---- logged data ----

void SystemEditor::OpenLoggedDataImport() {
    auto* dialog = new LoggedDataDialog(this);
    // The dialog frees itself once closed, so nothing here keeps a pointer to it or deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Speed, frequency and power become flow through this system's curve.
    dialog->SetStaticShare(m_systemCurve->SharePercent() / 100);
    // The result is read only in the accepted handler, so a cancelled dialog changes nothing in
    // the editor.
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { ApplyLoggedData(dialog->Result()); });
    // open() shows the dialog window-modal and returns at once; everything else happens in the
    // accepted handler.
    dialog->open();
}

void SystemEditor::ApplyLoggedData(const LoggedDataResult& Result) {
    int total = 0;
    // Example: times of 40, 30 and 30 with zeros elsewhere sum to 100 and are applied; all zeros
    // sum to 0 and return with the editor untouched.
    for (int time : Result.flowTime)
        total += time;
    if (total != 100)
        return; // nothing ran: there is no duty cycle to take
    for (int p = 1; p <= FlowPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        // Flow and time fields are written by parameter id, using the same consecutive-id layout
        // as the duty-cycle table.
        Edit(kFirstFlow + p - 1)->setText(QString::number(Result.flowPercent[i]));
        Edit(kFirstTime + p - 1)->setText(QString::number(Result.flowTime[i]));
        // Every imported point goes back to the normal rate.
        m_peak[i]->setChecked(false);
    }
    // Switches to yearly entry and shows that panel, since setChecked alone does not fire clicked.
    m_yearSelect2->setChecked(true);
    showHours(HoursView::Yearly);
    Edit(Prm(TParameter::HoursPerYear))->setText(QString::number(Result.hoursPerYear));
    SetLoggedDataSummary(Result.summary);
    // Emitted once, after every field has been written, so listeners see the import as a single
    // change.
    emit LoggedDataImported();
}

void SystemEditor::SetLoggedDataSummary(const std::string& Summary) {
    // Stored apart from the label so Values returns the summary itself; the label is shown only
    // for a non-empty summary.
    m_loggedDataSummary = Summary;
    m_loggedData->setText(QString::fromStdString(Summary));
    m_loggedData->setToolTip(m_loggedData->text());
    m_loggedData->setVisible(!Summary.empty());
}
