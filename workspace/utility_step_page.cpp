/*
 * Builds the utility step: a group with the name, rates and rebate, a hidden incentive interval, a
 * demand group with its billing unit and charges, a Restore button and the life cycle group. Each
 * control copies m_document's utility values, changes one field and sets them back, so the other
 * values stay as they are. showValues puts the document's values into the controls. The edited
 * signal goes out only for the user's own typing and choices, and refreshCaptions relabels every
 * currency caption at once.
 */
#include "workspace/utility_step_page.h"

#include "app/parameter_fields.h"
#include "app/project_document.h"
#include "ui/key_filter.h"
#include "workspace/form_builders.h"
#include "workspace/life_cycle_widgets.h"
#include "workspace/parameter_edit.h"
#include "workspace/text_field_filters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Caption, field and its description, one row of a grid.
void addRow(QGridLayout* grid, QLabel* caption, QWidget* field, const char* text) {
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    if (text != nullptr) {
        QLabel* description = WrappedText(QString::fromLatin1(text));
        description->setMinimumWidth(360);
        grid->addWidget(description, row, 2);
    }
}

} // namespace

UtilityStepPage::UtilityStepPage(ProjectDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("pnlStp2"));
    // Every ParameterEdit made here is recorded in m_parameterEdits.
    const auto edit = [this](TParameter parameter) {
        auto* field = new ParameterEdit(Prm(parameter));
        m_parameterEdits.push_back(field);
        return field;
    };
    std::size_t currencies = 0;
    // Each call takes the next slot of m_currencies in the order of creation, five calls in all.
    const auto currency = [this, &currencies](const char* name) {
        QLabel* label = Caption(QStringLiteral("$"), QString::fromLatin1(name));
        m_currencies[currencies++] = label;
        return label;
    };

    auto* utility = Named(new QGroupBox, QStringLiteral("grpStp2_Utility"));
    auto* rows = new QGridLayout(utility);
    rows->setColumnStretch(2, 1);
    rows->setHorizontalSpacing(12);
    m_name = Named(new QLineEdit, QStringLiteral("UtilityName"));
    m_name->setMaxLength(45);
    m_name->setMinimumWidth(280);
    addRow(rows, Caption(QStringLiteral("Utility:")), m_name, "Name of the utility.");
    m_rateCaption = Caption(QStringLiteral("Cost per kWh:"), QStringLiteral("lblStp2_UtilRate"));
    addRow(rows, m_rateCaption,
           Row(QStringLiteral("pnlStp2_UtilRate"), {currency("Curr_01"), edit(TParameter::Rate)}),
           "Rate the utility company charges for your electricity.");
    addRow(rows, Caption(QStringLiteral("Alternate Rate:")),
           Row(QStringLiteral("pnlStp2_AltrRate"),
               {currency("Curr_02"), edit(TParameter::AlternateRate)}),
           "Alternative rate, e.g, a \"night rate\", \"off-peak rate\", \"summer rate\", etc. When "
           "the utility charges a different rate at certain times of the day or year.");
    addRow(rows, Caption(QStringLiteral("Utility Rebate:")),
           Row(QStringLiteral("pnlStp2_UtilRebt"),
               {currency("Curr_04"), edit(TParameter::ProjectRebate)}),
           "Some utilities offer a one-time incentive for customers that install a drive system.");
    // The project incentive's interval: carried with the project, not offered.
    m_oneTime = Named(new QRadioButton(QStringLiteral("One-time")), QStringLiteral("Incentive01"));
    m_yearly = Named(new QRadioButton(QStringLiteral("Yearly")), QStringLiteral("Incentive02"));
    m_oneTime->setChecked(true);
    auto* interval = Row(QStringLiteral("pnlStp2_UtilRebtIntv"), {m_oneTime, m_yearly});
    // Parenting the row to the group keeps the hidden buttons alive with the page.
    interval->setParent(utility);
    interval->hide();

    // Demand charges: most commercial bills have them, and the estimate counts them.
    auto* demand =
        Named(new QGroupBox(QStringLiteral("Demand charges")), QStringLiteral("grpStp2_Demand"));
    auto* demandRows = new QGridLayout(demand);
    demandRows->setColumnStretch(2, 1);
    demandRows->setHorizontalSpacing(12);
    m_demandUnit = Named(new QComboBox, QStringLiteral("KvaKw"));
    m_demandUnit->addItems({QStringLiteral("kW"), QStringLiteral("kVA")});
    m_demandUnit->setCurrentIndex(0);
    addRow(demandRows, Caption(QStringLiteral("Billing Unit:")),
           Row(QStringLiteral("pnlStp2_KvaKw"), {m_demandUnit}),
           "Whether the utility bills the demand in kW or in kVA.");
    m_demandChargeUnit = Caption(QString(), QStringLiteral("lblStp2_DmndChrgUnit"));
    addRow(demandRows, Caption(QStringLiteral("Demand Charge:")),
           Row(QStringLiteral("pnlStp2_DmndChrg"),
               {currency("Curr_03"), edit(TParameter::DemandCharge), m_demandChargeUnit}),
           "What the utility charges each month for the highest power drawn.");
    m_demandRebateUnit = Caption(QString(), QStringLiteral("lblStp2_DmndRebtUnit"));
    addRow(demandRows, Caption(QStringLiteral("Demand Charge Rebate:")),
           Row(QStringLiteral("pnlStp2_DmndRebt"),
               {currency("Curr_07"), edit(TParameter::DemandRebate), m_demandRebateUnit}),
           "What the utility pays once for each unit of demand a drive saves.");
    // Fills the unit captions for the starting kW before the combo box's signal is connected.
    showDemandUnit(m_demandUnit->currentIndex());

    m_restore = Button(QStringLiteral("Restore"), QStringLiteral("UtilityRestore"),
                       QStringLiteral("Restore default values for utility information"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(utility);
    layout->addWidget(demand);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    // Below the demand charges, but after Restore in the tab order.
    m_lifeCycle = new LifeCycleGroup(m_document);
    // Index 2 places the group after the utility and demand groups and before the row with
    // Restore.
    layout->insertWidget(2, m_lifeCycle);

    InstallTextFieldRule(m_name, TextFieldRule::ProjectText);
    // The field's text, not the signal's: a paste is cleaned while its change
    // is still being told.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        // Copy, change, set, so the name write leaves the other utility values as they are.
        TUtilityValues values = m_document.Utility();
        values.Name = m_name->text().toStdString();
        m_document.SetUtility(values);
    });
    // textEdited comes only from the user, so setting the text in showValues is not reported as an
    // edit.
    connect(m_name, &QLineEdit::textEdited, this, &UtilityStepPage::edited);
    KeyFilter::install(m_demandUnit, KeyFilter::Mode::Reject, KeySet(QString(QChar(u'\b'))));
    connect(m_demandUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        TUtilityValues values = m_document.Utility();
        // Index 1 is kVA, and any other index is kW.
        values.DemandUnit = index == 1 ? TDemandUnit::Kva : TDemandUnit::Kw;
        m_document.SetUtility(values);
        showDemandUnit(index);
    });
    // activated fires only for the user's choice, unlike currentIndexChanged.
    connect(m_demandUnit, &QComboBox::activated, this, &UtilityStepPage::edited);
    // Only the one-time button is watched. Its toggled signal fires both ways, so unchecked means
    // yearly.
    connect(m_oneTime, &QRadioButton::toggled, this, [this](bool checked) {
        TUtilityValues values = m_document.Utility();
        values.IncentiveYearly = !checked;
        m_document.SetUtility(values);
    });
    connect(m_restore, &QPushButton::clicked, this, &UtilityStepPage::restoreRequested);
}

void UtilityStepPage::showDemandUnit(int index) {
    const QString billed = index == 1 ? QStringLiteral("kVA") : QStringLiteral("kW");
    m_demandChargeUnit->setText(QStringLiteral("per %1 and month").arg(billed));
    m_demandRebateUnit->setText(QStringLiteral("per %1, one-time").arg(billed));
}

void UtilityStepPage::showValues() {
    // Each control writes itself back while the others are shown: show a copy.
    const TUtilityValues values = m_document.Utility();
    const QString name = QString::fromStdString(values.Name);
    // An equal name leaves the field as it is.
    if (m_name->text() != name)
        m_name->setText(name);
    // This fires currentIndexChanged, which writes the unit back, hence the copy above.
    m_demandUnit->setCurrentIndex(values.DemandUnit == TDemandUnit::Kva ? 1 : 0);
    (values.IncentiveYearly ? m_yearly : m_oneTime)->setChecked(true);
}

void UtilityStepPage::refreshCaptions(const QString& currency, const QString& rateTitle) {
    for (QLabel* label : m_currencies)
        label->setText(currency);
    // The rate title gets its colon here, so callers pass it without one.
    m_rateCaption->setText(rateTitle + QLatin1Char(':'));
}

void UtilityStepPage::chooseOneTimeIncentive() {
    // Checking fires toggled, which writes IncentiveYearly as false to the document.
    m_oneTime->setChecked(true);
}
