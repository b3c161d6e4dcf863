/*
 * Holds two self-updating widgets. LifeCycleGroup edits the three life-cycle inputs of a
 * ProjectDocument: an edit in any box writes all three back, and a document change redraws the
 * boxes. FinancePanel shows four finance figures for the project or for the shown system. It
 * refreshes through a ShownResultsListener whenever the document's results change. The m_showing
 * flag keeps LifeCycleGroup from treating its own redraw as a user edit.
 */
#include "workspace/life_cycle_widgets.h"

#include "app/life_cycle_texts.h"
#include "app/project_document.h"
#include "app/shown_results.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Range and decimals come from shared constants; the arrows step by half a percentage point.
QDoubleSpinBox* PercentBox(double Lowest, double Highest, const QString& Name) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(Name);
    box->setRange(Lowest, Highest);
    box->setDecimals(LifeCyclePercentDecimals);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

// Selectable text lets a figure be copied.
QLabel* Value(const QString& Name) {
    auto* label = new QLabel;
    label->setObjectName(Name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

LifeCycleGroup::LifeCycleGroup(ProjectDocument& Document, QWidget* Parent)
    : QGroupBox(QStringLiteral("Life cycle"), Parent), m_document(Document) {
    setObjectName(QStringLiteral("grpStp2_LifeCycle"));
    m_years = new QSpinBox;
    m_years->setObjectName(QStringLiteral("LifeCycleYears"));
    m_years->setRange(LifeYearsLowest, LifeYearsHighest);
    m_years->setSuffix(QStringLiteral(" years"));
    m_discount = PercentBox(DiscountRateLowest, DiscountRateHighest,
                            QStringLiteral("LifeCycleDiscountRate"));
    m_escalation =
        PercentBox(EscalationLowest, EscalationHighest, QStringLiteral("LifeCycleEscalation"));
    auto* rows = new QFormLayout(this);
    // Puts each field, held at a minimum width, beside a wrapping description, and adds the pair
    // as one captioned form row.
    const auto row = [&](const QString& Caption, QWidget* Field, const QString& Text) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        Field->setMinimumWidth(110);
        layout->addWidget(Field);
        auto* description = new QLabel(Text);
        description->setWordWrap(true);
        layout->addWidget(description, 1);
        rows->addRow(Caption, line);
    };
    row(QStringLiteral("Life of the drive:"), m_years,
        QStringLiteral("Years the savings are counted for (1 to 40)."));
    row(QStringLiteral("Discount rate:"), m_discount,
        QStringLiteral("Rate per year that money later is worth less than money now."));
    row(QStringLiteral("Energy price escalation:"), m_escalation,
        QStringLiteral("Change of the energy price per year (negative when it falls)."));
    // Fills the boxes before the edit handlers are connected, so the first fill writes nothing
    // back.
    ShowInputs();
    const auto edited = [this] {
        // ShowInputs sets the boxes one at a time, and each set emits valueChanged. Without this
        // guard, setting the years would write them back with the old discount and escalation.
        // That write would fire lifeCycleChanged and start ShowInputs again.
        if (m_showing)
            return;
        // All three values are read together, so the document always gets a complete set, not only
        // the box that changed.
        TLifeCycleInputs inputs;
        inputs.LifeYears = m_years->value();
        inputs.DiscountRatePercent = m_discount->value();
        inputs.EscalationPercent = m_escalation->value();
        m_document.SetLifeCycle(inputs);
    };
    connect(m_years, &QSpinBox::valueChanged, this, edited);
    connect(m_discount, &QDoubleSpinBox::valueChanged, this, edited);
    connect(m_escalation, &QDoubleSpinBox::valueChanged, this, edited);
    // An outside change to the document, or the echo of an edit, is shown again in the boxes.
    connect(&m_document, &ProjectDocument::lifeCycleChanged, this, &LifeCycleGroup::ShowInputs);
}

void LifeCycleGroup::ShowInputs() {
    m_showing = true;
    const TLifeCycleInputs& inputs = m_document.LifeCycle();
    m_years->setValue(inputs.LifeYears);
    m_discount->setValue(inputs.DiscountRatePercent);
    m_escalation->setValue(inputs.EscalationPercent);
    m_showing = false;
}

// ---- the figures ----

FinancePanel::FinancePanel(AppContext& App, Scope What, QWidget* Parent)
    : QWidget(Parent), m_app(App), m_scope(What) {
    // The prefix keeps the names of the two panels apart, for example "LifeCycleNpvProj" and
    // "LifeCycleNpvSyst".
    const QString prefix = What == Scope::Project ? QStringLiteral("Proj") : QStringLiteral("Syst");
    setObjectName(QStringLiteral("pnlLifeCycle") + prefix);
    m_npv = Value(QStringLiteral("LifeCycleNpv") + prefix);
    m_irr = Value(QStringLiteral("LifeCycleIrr") + prefix);
    m_payback = Value(QStringLiteral("LifeCyclePayback") + prefix);
    m_sir = Value(QStringLiteral("LifeCycleSir") + prefix);
    m_note = new QLabel;
    m_note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* rows = new QFormLayout;
    rows->addRow(QStringLiteral("Net present value:"), m_npv);
    rows->addRow(QStringLiteral("Internal rate of return:"), m_irr);
    rows->addRow(QStringLiteral("Discounted payback:"), m_payback);
    rows->addRow(QStringLiteral("Savings-to-investment ratio:"), m_sir);
    layout->addWidget(m_note);
    layout->addLayout(rows);
    // The listener calls Refresh on each change of the document's results. It is owned here, so it
    // is destroyed together with the panel.
    m_listener =
        std::make_unique<ShownResultsListener>(m_app.Document.results(), [this] { Refresh(); });
    Refresh();
}

// Defined here rather than in the header because ShownResultsListener is only forward-declared
// there, and destroying the unique_ptr needs the complete type.
FinancePanel::~FinancePanel() = default;

void FinancePanel::Refresh() {
    const std::optional<LifeCycleFigureTexts> texts =
        m_scope == Scope::Project ? ProjectLifeCycleTexts(m_app) : ShownSystemLifeCycleTexts(m_app);
    // With no figures, all four values show the not-available text, and the note keeps whatever it
    // last showed.
    if (!texts) {
        for (QLabel* label : {m_npv, m_irr, m_payback, m_sir})
            label->setText(QString::fromLatin1(kNotAvailableText));
        return;
    }
    m_note->setText(texts->Note);
    m_npv->setText(texts->NetPresentValue);
    m_irr->setText(texts->InternalRateOfReturn);
    m_payback->setText(texts->DiscountedPayback);
    m_sir->setText(texts->SavingsToInvestmentRatio);
}
