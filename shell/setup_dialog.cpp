/*
 * Builds the modal program-setup dialog as five tab pages (preferences, efficiency curves, custom
 * curves, carbon factors, report texts), all editing the setup held in m_app.Preferences. Check
 * boxes, radio groups and text fields write back through StoreControls on every change, while
 * numeric fields are bound to core parameters through LineEditField adapters so the core reads and
 * writes their text; leaving such a field validates it and redraws each curve that uses it. Each
 * showing reloads the controls and takes a snapshot; Cancel or Escape restores the snapshot, while
 * OK validates, saves and accepts. m_loading keeps LoadControls from writing half-loaded widgets
 * back.
 */
#include "shell/setup_dialog.h"

#include "app/number_text.h"
#include "shell/curve_plot.h"
#include "ui/form_routines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The note's colour, which the project-related headings share.
const QColor kProjectRed(204, 0, 0);

// Maximum lengths in characters: currency symbol 3, custom curve titles 25, carbon source
// description 12, each report text 240; the field width is in pixels and serves numeric fields and
// the custom currency field.
constexpr int kCurrencyLength = 3;
constexpr int kCustomTitleLength = 25;
constexpr int kCarbonTitleLength = 12;
constexpr int kReportTextLength = 240;
constexpr int kNumberFieldWidth = 72;

// A parameter field seen through the dialog's line edit.
class LineEditField : public ParameterField {
public:
    // The adapter does not own the edit; the constructor binds it to the core and the destructor
    // releases the binding before the adapters held in m_fieldAdapters are destroyed.
    explicit LineEditField(QLineEdit* edit) : m_edit(edit) {}
    // The text crosses to the core as a UTF-8 std::string.
    std::string text() const override { return m_edit->text().toStdString(); }
    void setText(const std::string& text) override {
        m_edit->setText(QString::fromStdString(text));
    }

private:
    QLineEdit* m_edit;
};

// A word-wrapping label for explanatory sentences.
QLabel* Note(const QString& Text) {
    auto* label = new QLabel(Text);
    label->setWordWrap(true);
    return label;
}

// Used for panel headings and the project note, whose colour UpdateProjectSettingsNote changes
// later.
QLabel* BoldLabel(const QString& Text) {
    auto* label = new QLabel(Text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Returns the same pointer so a widget can be created and named in one expression.
template <typename Widget> Widget* Named(Widget* Control, const char* Name) {
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

// Checks the button with this id, or clears them all for an id the group does not have.
void CheckButton(QButtonGroup* Group, int Id) {
    // button() gives null for an id the group lacks, such as -1 from an unset choice, which takes
    // the clearing path.
    if (QAbstractButton* button = Group->button(Id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared and restored afterwards.
    Group->setExclusive(false);
    for (QAbstractButton* each : Group->buttons())
        each->setChecked(false);
    Group->setExclusive(true);
}

// Cuts what goes beyond Maximum characters just before the cursor, where it was
// typed or pasted.
void LimitLength(QPlainTextEdit* Edit, int Maximum) {
    // With a maximum of 240 and 245 characters after a paste, excess is 5.
    const int excess = static_cast<int>(Edit->toPlainText().size()) - Maximum;
    if (excess <= 0)
        return;
    QTextCursor cursor = Edit->textCursor();
    // Normally the 5 characters just before the cursor go, e.g. cursor at 100 removes 95 to 100;
    // when the cursor sits before position 5, end becomes the text length (240 + 5) and the tail
    // is cut instead.
    const int end = cursor.position() >= excess ? cursor.position() : Maximum + excess;
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    Edit->setTextCursor(cursor);
}

// Every panel stacks its contents below its heading.
QVBoxLayout* PanelLayout(QFrame* Panel) {
    // The cast relies on CreatePanel giving every panel a QVBoxLayout; a frame laid out otherwise
    // would not fit here.
    return static_cast<QVBoxLayout*>(Panel->layout());
}

// Both overloads hand widget text to the core as std::string for StoreControls.
std::string Text(const QLineEdit* Edit) {
    return Edit->text().toStdString();
}

std::string Text(const QPlainTextEdit* Edit) {
    return Edit->toPlainText().toStdString();
}

// A sketch of the report's first page: where the company address (#1), the
// preparer (#2) and the customer information (#3) appear.
class TReportLayoutPicture : public QWidget {
public:
    // The fixed 300 by 388 size sets the sketch's scale; paintEvent derives all its proportions
    // from it.
    TReportLayoutPicture() {
        setObjectName(QStringLiteral("ReportPicture"));
        setFixedSize(300, 388);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        const QColor ink = colours.color(QPalette::Text);
        QColor light = colours.color(QPalette::Mid);
        // A page of letter proportions, centred.
        const double height = std::min<double>(this->height() - 8, (width() - 8) * 11.0 / 8.5);
        // With the fixed size, height is min(380, 292 x 11 / 8.5 = 377.9), so the page is 292 by
        // 377.9, centred with 4 pixels at each side and about 5 above and below.
        const double width = height * 8.5 / 11.0;
        const QRectF page((this->width() - width) / 2, (this->height() - height) / 2, width,
                          height);
        painter.setPen(QPen(light, 1));
        painter.setBrush(colours.color(QPalette::Base));
        painter.drawRect(page);

        // An 8 percent margin, about 23 pixels on a 292-pixel page, frames the drawn content.
        const double margin = page.width() * 0.08;
        const QRectF body = page.adjusted(margin, margin, -margin, -margin);
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        painter.setFont(font);

        // Title line and the two header blocks.
        painter.setBrush(light);
        painter.setPen(Qt::NoPen);
        // The title line spans 55 percent of the body width and 3 percent of its height.
        painter.drawRect(
            QRectF(body.left(), body.top(), body.width() * 0.55, body.height() * 0.03));
        // The two header blocks start 7 percent down and are 13 percent tall; each is 46 percent
        // wide, leaving an 8 percent gap, and the customer block spans the full width 4 percent
        // below them.
        const double blockTop = body.top() + body.height() * 0.07;
        const double blockHeight = body.height() * 0.13;
        const QRectF company(body.left(), blockTop, body.width() * 0.46, blockHeight);
        const QRectF preparer(body.right() - body.width() * 0.46, blockTop, body.width() * 0.46,
                              blockHeight);
        const QRectF customer(body.left(), blockTop + blockHeight + body.height() * 0.04,
                              body.width(), body.height() * 0.16);
        // Each marked area gets a 1-pixel outline in its colour, a fill of the same colour at
        // alpha 60 of 255, and its marker text centred in the palette's text colour.
        const auto block = [&](const QRectF& area, const QString& marker, const QColor& fill) {
            QColor tint = fill;
            tint.setAlpha(60);
            painter.setPen(QPen(fill, 1));
            painter.setBrush(tint);
            painter.drawRect(area);
            painter.setPen(ink);
            painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                             marker);
        };
        block(company, QStringLiteral("#1 Company Address Information"), QColor(40, 110, 200));
        block(preparer, QStringLiteral("#2 Prepared By"), QColor(40, 150, 90));
        block(customer, QStringLiteral("#3"), QColor(220, 140, 30));

        // The results: lines of text and a table.
        painter.setPen(Qt::NoPen);
        painter.setBrush(light);
        // Four grey text bars follow, 2.2 line heights apart, alternating 95 and 80 percent of the
        // width (even i gives 0.95).
        double top = customer.bottom() + body.height() * 0.05;
        const double line = body.height() * 0.018;
        for (int i = 0; i < 4; ++i, top += line * 2.2)
            painter.drawRect(QRectF(body.left(), top, body.width() * (i % 2 ? 0.8 : 0.95), line));
        // The table then fills the remaining height down to the body's bottom edge.
        top += line;
        painter.setPen(QPen(light, 1));
        painter.setBrush(Qt::NoBrush);
        const QRectF table(body.left(), top, body.width(), body.bottom() - top);
        painter.drawRect(table);
        // Five horizontal lines split the table into six equal rows, and one vertical line halves
        // it.
        for (int row = 1; row < 6; ++row) {
            const double y = table.top() + table.height() * row / 6;
            painter.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
        }
        painter.drawLine(QPointF(table.left() + table.width() * 0.5, table.top()),
                         QPointF(table.left() + table.width() * 0.5, table.bottom()));
    }
};

} // namespace

// Beep is a replaceable callback; FieldLeft calls it only while it is set.
SetupDialog::SetupDialog(AppContext& App, QWidget* Parent) : QDialog(Parent), m_app(App) {
    setObjectName(QStringLiteral("Multip"));
    setWindowTitle(QStringLiteral("Program Setup"));
    setModal(true);
    Beep = [] { QApplication::beep(); };

    // Building the pages also creates every numeric field through CreateNumberField, which fills
    // m_numberFields and m_fieldParameters; the binding loop below depends on this having happened
    // first.
    m_pages = Named(new QTabWidget, "PageControl1");
    m_pages->addTab(CreatePreferencesPage(), QStringLiteral("Preferences"));
    m_pages->addTab(CreateEfficiencyPage(), QStringLiteral("Efficiency Setup"));
    m_pages->addTab(CreateCustomEfficiencyPage(), QStringLiteral("Custom Efficiency"));
    m_pages->addTab(CreateCarbonFootprintPage(), QStringLiteral("Carbon Footprint"));
    m_pages->addTab(CreateReportLayoutPage(), QStringLiteral("Report Layout"));

    // The note stays hidden until UpdateProjectSettingsNote finds project settings active.
    m_projectNote = Named(BoldLabel(QStringLiteral("Active Project Settings")), "ProjectNote");
    QPalette red = m_projectNote->palette();
    red.setColor(QPalette::WindowText, kProjectRed);
    m_projectNote->setPalette(red);
    m_projectNote->setVisible(false);

    auto* back = Named(new QPushButton(QStringLiteral("&Go Back")), "GoBack");
    auto* next = Named(new QPushButton(QStringLiteral("&Next Page")), "NextPage");
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel")), "Cancel");
    auto* ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_projectNote);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addSpacing(16);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The navigation helpers step to the previous or next visible tab rather than to the
    // neighbouring index.
    connect(back, &QPushButton::clicked, this, [this] { SelectPreviousVisibleTab(m_pages); });
    connect(next, &QPushButton::clicked, this, [this] { SelectNextVisibleTab(m_pages); });
    // Escape rejects too.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &SetupDialog::OkClick);

    // From now on the core reads and writes these fields.
    for (const auto& [edit, parameter] : m_numberFields) {
        // Each field gets an adapter owned by the dialog, and the core is told to read and write
        // the setup parameter through it.
        m_fieldAdapters.push_back(std::make_unique<LineEditField>(edit));
        m_app.Document.fields().bind(ParameterForm::Setup, parameter, m_fieldAdapters.back().get());
    }
    // Fills the check boxes, radio buttons and texts once at construction; showEvent loads them
    // again on each showing.
    LoadControls();
}

SetupDialog::~SetupDialog() {
    // The parameters outlive the dialog: its fields move back into memory with
    // the texts they hold.
    m_app.Document.fields().release(ParameterForm::Setup);
}

// ---- pages ----

QFrame* SetupDialog::CreatePanel(const QString& Name, const QString& Heading, bool ProjectRelated) {
    // An empty heading leaves the panel without a heading label; headings of project-related
    // panels are collected so they can be turned red while project settings are active.
    auto* panel = new QFrame;
    panel->setObjectName(Name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    if (!Heading.isEmpty()) {
        auto* heading = BoldLabel(Heading);
        heading->setObjectName(Name + QStringLiteral("Heading"));
        if (ProjectRelated)
            m_projectHeadings.append(heading);
        layout->addWidget(heading);
    }
    return panel;
}

QLineEdit* SetupDialog::CreateNumberField(int Parameter) {
    // The field's object name comes from its parameter, and its text is right-aligned like a
    // number.
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(parameterFieldName(Parameter)));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(kNumberFieldWidth);
    // Only digits and the locale's decimal and thousands separators can be typed.
    KeyFilter::install(edit, KeyFilter::Mode::Accept,
                       QStringLiteral("0123456789") + decimalSeparatorText() +
                           thousandSeparatorText());
    // The dialog watches the field's focus-out to validate it in eventFilter.
    edit->installEventFilter(this);
    // The map answers which parameter an edit stands for; the vector keeps creation order for the
    // binding loop in the constructor.
    m_fieldParameters.insert(edit, Parameter);
    m_numberFields.emplace_back(edit, Parameter);
    return edit;
}

QPushButton* SetupDialog::CreateResetButton(const QString& Name, const QString& Hint) {
    auto* button = new QPushButton(QStringLiteral("&Reset"));
    button->setObjectName(Name);
    button->setToolTip(Hint);
    return button;
}

QWidget* SetupDialog::CreatePreferencesPage() {
    auto* page = Named(new QWidget, "PreferencesPage");

    auto* general = CreatePanel(QStringLiteral("GeneralPanel"), QString(), false);
    auto* generalLayout = PanelLayout(general);
    m_l1 = Named(new QCheckBox(QStringLiteral("Welcome message")), "L1");
    m_l1->setVisible(false); // the report's welcome message, kept but not offered here
    m_l2 = Named(new QCheckBox(QStringLiteral("Project introduction screen")), "L2");
    m_l2->setToolTip(
        QStringLiteral("Show project introduction screen when a new project is started"));
    m_l3 = Named(new QCheckBox(QStringLiteral("Display payback values per year cumulative")), "L3");
    m_l4 = Named(new QCheckBox(QStringLiteral("Automatic power unit selection kW / MW")), "L4");
    // Every general check box writes all controls back as soon as it toggles.
    for (QCheckBox* box : {m_l1, m_l2, m_l3, m_l4}) {
        generalLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &SetupDialog::StoreControls);
    }

    auto* power =
        CreatePanel(QStringLiteral("PowerUnitsPanel"), QStringLiteral("Power Units"), true);
    m_kw = Named(new QRadioButton(QStringLiteral("kW")), "Kw");
    m_hp = Named(new QRadioButton(QStringLiteral("HP")), "Hp");
    auto* powerRow = new QHBoxLayout;
    powerRow->addWidget(m_kw);
    powerRow->addWidget(m_hp);
    powerRow->addStretch();
    PanelLayout(power)->addLayout(powerRow);
    PanelLayout(power)->addStretch();
    // Only kW is connected: checking HP unchecks kW, which emits toggled as well, so this one
    // connection covers both directions.
    connect(m_kw, &QRadioButton::toggled, this, &SetupDialog::StoreControls);

    auto* units = CreatePanel(QStringLiteral("UnitsPanel"),
                              QStringLiteral("Measurement / Weight / Pressure Units"), true);
    m_metric =
        Named(new QRadioButton(QStringLiteral("Metric Units (cm, m, kg, ton, Pa)")), "Metric");
    m_english = Named(
        new QRadioButton(QStringLiteral("Imperial / English Units (inch, ft, lb, ton, in.wg)")),
        "English");
    PanelLayout(units)->addWidget(m_metric);
    PanelLayout(units)->addWidget(m_english);
    PanelLayout(units)->addStretch();
    // The factor fields follow the weight unit at once.
    connect(m_metric, &QRadioButton::toggled, this, [this](bool Checked) {
        // Skipped during LoadControls, so loading a project's units does not convert factors
        // again; unchecking Metric likewise reports false here.
        if (m_loading)
            return;
        m_app.Preferences.setup().SetMetric(Checked);
        UpdateWeightCaptions();
    });

    auto* currency = CreatePanel(QStringLiteral("CurrencyPanel"), QStringLiteral("Currency"), true);
    // Button ids 0 to 3 follow the list order and are what Controls.Currency stores; the fourth
    // means the text in m_currCustom, placed below in grid row 4.
    m_currency = new QButtonGroup(this);
    const QString currencies[] = {QStringLiteral("\u20AC, Euro"), QStringLiteral("$, Dollar"),
                                  QStringLiteral("\u00A3, Pound Sterling"),
                                  QStringLiteral("User defined currency:")};
    auto* currencyGrid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(currencies[i]);
        // Ids 0 to 3 give the names Cur001 to Cur004.
        button->setObjectName(QStringLiteral("Cur%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        m_currency->addButton(button, i);
        currencyGrid->addWidget(button, i, 0);
    }
    m_currCustom = Named(new QLineEdit, "CurrCustom");
    m_currCustom->setMaxLength(kCurrencyLength);
    m_currCustom->setFixedWidth(kNumberFieldWidth);
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(m_currCustom);
    customRow->addWidget(new QLabel(QStringLiteral("(Max 3)")));
    customRow->addStretch();
    currencyGrid->addLayout(customRow, 4, 0);
    currencyGrid->setColumnMinimumWidth(0, 200);
    PanelLayout(currency)->addLayout(currencyGrid);
    PanelLayout(currency)->addStretch();
    // idToggled fires for the button that was unchecked as well as for the newly checked one, so a
    // switch stores twice.
    connect(m_currency, &QButtonGroup::idToggled, this, &SetupDialog::StoreControls);
    connect(m_currCustom, &QLineEdit::textChanged, this, &SetupDialog::StoreControls);

    // General spans the top row, currency spans rows 1 and 2 in the right column, and the stretch
    // in row 3 keeps the panels at the top.
    auto* layout = new QGridLayout(page);
    layout->addWidget(general, 0, 0, 1, 2);
    layout->addWidget(power, 1, 0);
    layout->addWidget(currency, 1, 1, 2, 1);
    layout->addWidget(units, 2, 0);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

QFrame* SetupDialog::CreateCurvePanel(TEfficiencyType Type, const QString& Name,
                                      const QString& Heading, QLineEdit* Title) {
    auto* panel = CreatePanel(Name + QStringLiteral("Panel"), Heading, true);
    auto* layout = PanelLayout(panel);
    if (Title != nullptr) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Title:")));
        row->addWidget(Title, 1);
        layout->addLayout(row);
    }
    // Flows 100 % .. 60 % in the first column, 50 % .. 10 % in the second.
    auto* grid = new QGridLayout;
    // PrmIndex holds, per flow point, the core parameter that the field at that point edits.
    const TMultEfficiencySettings& curve = m_app.Preferences.setup().EfficiencySettings(Type);
    for (int k = 0; k < FlowPointCount; ++k) {
        // For example k = 7 gives row 2 and column 3, labelled 30 %, with its field in column 4;
        // column 2 stays empty as a gap.
        const int row = k % 5;
        const int column = (k / 5) * 3;
        auto* flow = new QLabel(QStringLiteral("%1 %:").arg(100 - 10 * k));
        flow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(flow, row, column);
        grid->addWidget(CreateNumberField(curve.PrmIndex[static_cast<std::size_t>(k)]), row,
                        column + 1);
    }
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);

    // The curves are plotted as fractions on a scale of 1.0, unlike the VFD plot's 100.
    auto* plot = new CurvePlot;
    plot->setObjectName(Name + QStringLiteral("Plot"));
    plot->SetScale(1.0, QStringLiteral("Efficiency"));
    // RedrawPlot finds each curve's plot through m_plots by efficiency type.
    m_plots[Type] = plot;
    layout->addWidget(plot, 1);
    return panel;
}

QWidget* SetupDialog::CreateEfficiencyPage() {
    auto* page = Named(new QWidget, "EfficiencyPage");
    auto* damper = CreateCurvePanel(vetOutletDamper, QStringLiteral("Damper"),
                                    QStringLiteral("Outlet Damper"), nullptr);
    auto* inletVane = CreateCurvePanel(vetInletVane, QStringLiteral("InletVane"),
                                       QStringLiteral("Inlet Vane"), nullptr);
    auto* valve = CreateCurvePanel(vetThrottlingValve, QStringLiteral("Valve"),
                                   QStringLiteral("Throttling Valve"), nullptr);

    // The drive: one efficiency in percent for every flow.
    auto* vfd = CreatePanel(QStringLiteral("VfdPanel"), QStringLiteral("VFD / Inverter"), true);
    auto* vfdRow = new QHBoxLayout;
    auto* vfdFields = new QVBoxLayout;
    auto* vfdField = new QHBoxLayout;
    vfdField->addWidget(new QLabel(QStringLiteral("Efficiency:")));
    // Only the first parameter of the drive's settings gets a field here.
    vfdField->addWidget(CreateNumberField(
        m_app.Preferences.setup().EfficiencySettings(vetVariableSpeedDrive).PrmIndex[0]));
    vfdField->addWidget(new QLabel(QStringLiteral("%")));
    vfdFields->addLayout(vfdField);
    vfdFields->addWidget(Note(QStringLiteral("The drive's efficiency applies at every flow.")));
    vfdFields->addStretch();
    vfdRow->addLayout(vfdFields);
    auto* vfdPlot = Named(new CurvePlot, "VfdPlot");
    // Drawn on a scale of 100 since the drive's efficiency is entered in percent.
    vfdPlot->SetScale(100.0, QStringLiteral("Efficiency (%)"));
    vfdPlot->setMaximumHeight(140);
    m_plots[vetVariableSpeedDrive] = vfdPlot;
    vfdRow->addWidget(vfdPlot, 1);
    PanelLayout(vfd)->addLayout(vfdRow, 1);

    auto* reset = CreateResetButton(QStringLiteral("EfficiencyReset"),
                                    QStringLiteral("Reset efficiency values to default."));
    // The reset changes the core's values, and the plots are redrawn from them at once.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_app.Preferences.setup().ResetEfficiency();
        RedrawPlots();
    });

    auto* layout = new QGridLayout(page);
    layout->addWidget(damper, 0, 0);
    layout->addWidget(inletVane, 0, 1);
    layout->addWidget(valve, 0, 2);
    layout->addWidget(vfd, 1, 0, 1, 2);
    layout->addWidget(reset, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    layout->setRowStretch(0, 1);
    return page;
}

QWidget* SetupDialog::CreateCustomEfficiencyPage() {
    auto* page = Named(new QWidget, "CustomEfficiencyPage");
    m_customTitle1 = Named(new QLineEdit, "CustomTitle1");
    m_customTitle2 = Named(new QLineEdit, "CustomTitle2");
    // Title changes are stored immediately, so the core's curve names follow what is typed.
    for (QLineEdit* title : {m_customTitle1, m_customTitle2}) {
        title->setMaxLength(kCustomTitleLength);
        connect(title, &QLineEdit::textChanged, this, &SetupDialog::StoreControls);
    }
    auto* custom1 = CreateCurvePanel(vetCustom1, QStringLiteral("Custom1"),
                                     QStringLiteral("Custom Control 1"), m_customTitle1);
    auto* custom2 = CreateCurvePanel(vetCustom2, QStringLiteral("Custom2"),
                                     QStringLiteral("Custom Control 2"), m_customTitle2);

    auto* reset = CreateResetButton(QStringLiteral("CustomReset"),
                                    QStringLiteral("Reset custom efficiency values to default."));
    // LoadControls sets m_loading, so refilling the titles does not write them back through
    // textChanged.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_app.Preferences.setup().ResetCustomEfficiency();
        LoadControls(); // the titles
        RedrawPlots();
    });

    auto* layout = new QGridLayout(page);
    layout->addWidget(
        Note(QStringLiteral("Two curves of your own for flow controls not listed; the title names "
                            "the curve in the estimator's flow control choices.")),
        0, 0, 1, 2);
    layout->addWidget(custom1, 1, 0);
    layout->addWidget(custom2, 1, 1);
    layout->addWidget(reset, 2, 1, Qt::AlignRight);
    layout->setRowStretch(1, 1);
    return page;
}

QWidget* SetupDialog::CreateCarbonFootprintPage() {
    auto* page = Named(new QWidget, "CarbonFootprintPage");
    auto* carbon =
        CreatePanel(QStringLiteral("CarbonPanel"), QStringLiteral("Carbon Emissions"), true);
    auto* grid = new QGridLayout;
    // Button ids are the factors' Selection numbers, which Controls.Carbon stores.
    m_carbon = new QButtonGroup(this);
    m_cfpDes = Named(new QLineEdit, "CfpDes");
    m_cfpDes->setMaxLength(kCarbonTitleLength);
    m_cfpDes->setPlaceholderText(QStringLiteral("description"));
    for (const TCarbonFactorInfo& factor : CarbonFactors()) {
        auto* button = new QRadioButton(QString::fromLatin1(factor.Caption));
        // Selection 0 gives the name Cfp01, Selection 9 gives Cfp10.
        button->setObjectName(
            QStringLiteral("Cfp%1").arg(factor.Selection + 1, 2, 10, QLatin1Char('0')));
        m_carbon->addButton(button, factor.Selection);
        // Each factor's row is its Selection; the weight caption of that row is kept in
        // m_weightCaptions under the same index, so Selection has to stay below that array's size.
        const int row = factor.Selection;
        grid->addWidget(button, row, 0);
        grid->addWidget(CreateNumberField(factor.Parameter), row, 2);
        auto* caption = new QLabel;
        caption->setObjectName(
            QStringLiteral("CfpUnit%1").arg(factor.Selection + 1, 2, 10, QLatin1Char('0')));
        m_weightCaptions[static_cast<std::size_t>(row)] = caption;
        grid->addWidget(caption, row, 3);
    }
    // The user-defined source is described beside its button.
    grid->addWidget(m_cfpDes, CarbonFactorCount - 1, 1);
    // Column 1 holds only the user-defined source's description, on the last row; the minimum
    // width keeps the field usable.
    grid->setColumnMinimumWidth(1, 110);
    grid->setColumnStretch(3, 1);
    auto* carbonLayout = PanelLayout(carbon);
    carbonLayout->addWidget(Note(QStringLiteral(
        "Calculate Carbon Dioxide (CO2) savings based on electricity produced from:")));
    carbonLayout->addLayout(grid);
    connect(m_carbon, &QButtonGroup::idToggled, this, &SetupDialog::StoreControls);
    connect(m_cfpDes, &QLineEdit::textChanged, this, &SetupDialog::StoreControls);

    auto* reset = CreateResetButton(QStringLiteral("CarbonReset"),
                                    QStringLiteral("Reset carbon footprint values to default."));
    // This reset touches only the core; the bound fields receive their values through the core's
    // binding.
    connect(reset, &QPushButton::clicked, this,
            [this] { m_app.Preferences.setup().ResetCarbonFootprint(); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(carbon);
    layout->addWidget(Note(QStringLiteral(
        "Carbon emissions default conversion data is based on fuel type in Lbs of CO2 for USA.")));
    layout->addWidget(Note(QStringLiteral("Weight unit based on selection in preferences.")));
    layout->addStretch();
    layout->addWidget(reset, 0, Qt::AlignRight);
    return page;
}

QWidget* SetupDialog::CreateReportLayoutPage() {
    auto* page = Named(new QWidget, "ReportLayoutPage");
    m_companyInfo = Named(new QPlainTextEdit, "CompanyInfo");
    m_prBy = Named(new QPlainTextEdit, "PrBy");
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Company Address Information:")));
    texts->addWidget(m_companyInfo);
    texts->addSpacing(8);
    texts->addWidget(new QLabel(QStringLiteral("Prepared By:")));
    texts->addWidget(m_prBy);
    texts->addStretch();
    for (QPlainTextEdit* edit : {m_companyInfo, m_prBy}) {
        // Tab moves to the next control instead of inserting a tab character into the report text.
        edit->setTabChangesFocus(true);
        // Tall enough for seven lines of text plus 12 pixels for the frame.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 7 + 12);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            // The text is cut before it is stored, so the core never holds more than 240
            // characters; the cut itself emits textChanged again, and that nested call finds no
            // excess and stores the shortened text.
            LimitLength(edit, kReportTextLength);
            StoreControls();
        });
    }

    auto* picture = new QVBoxLayout;
    picture->addWidget(new TReportLayoutPicture);
    picture->addWidget(Note(QStringLiteral("#3: Indicates customer information.")));
    picture->addStretch();

    auto* layout = new QHBoxLayout(page);
    // The texts take three fifths of the width, the sketch two fifths.
    layout->addLayout(texts, 3);
    layout->addLayout(picture, 2);
    return page;
}

// ---- showing ----

int SetupDialog::ShowPage(const QString& Caption) {
    // When no tab has this caption, the dialog opens on whichever page was current.
    SelectPage(Caption);
    return exec();
}

bool SetupDialog::SelectPage(const QString& Caption) {
    // Only an exact match of the tab's caption counts; the first matching tab is activated.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == Caption)
            return ActivateTab(m_pages, i);
    }
    return false;
}

void SetupDialog::showEvent(QShowEvent* Event) {
    // The snapshot is taken after the controls are reloaded, so Cancel returns to the state this
    // showing started from.
    Refresh();
    m_opened = m_app.Preferences.setup().TakeSnapshot();
    // Refusal marks from an earlier showing are cleared.
    for (auto it = m_fieldParameters.constBegin(); it != m_fieldParameters.constEnd(); ++it)
        MarkRefused(qobject_cast<QLineEdit*>(const_cast<QObject*>(it.key())), false);
    QDialog::showEvent(Event);
}

void SetupDialog::reject() {
    // Undoes every change made since showEvent, including units, efficiency curves and texts,
    // before the controls are reloaded.
    m_app.Preferences.setup().RestoreSnapshot(m_opened);
    for (auto it = m_fieldParameters.constBegin(); it != m_fieldParameters.constEnd(); ++it)
        MarkRefused(qobject_cast<QLineEdit*>(const_cast<QObject*>(it.key())), false);
    // The dialog widget can be shown again, so its controls, captions and plots are brought in
    // line with the restored values.
    LoadControls();
    UpdateWeightCaptions();
    RedrawPlots();
    QDialog::reject();
}

void SetupDialog::Refresh() {
    LoadControls();
    UpdateProjectSettingsNote();
    UpdateWeightCaptions();
    RedrawPlots();
}

void SetupDialog::LoadControls() {
    // While set, the toggled and textChanged signals raised by the calls below do not reach
    // StoreControls.
    m_loading = true;
    const TSetupControls& controls = m_app.Preferences.setup().Controls;
    m_l1->setChecked(controls.L1);
    m_l2->setChecked(controls.L2);
    m_l3->setChecked(controls.L3);
    m_l4->setChecked(controls.L4);
    (controls.Kw ? m_kw : m_hp)->setChecked(true);
    (controls.Metric ? m_metric : m_english)->setChecked(true);
    // An id the group lacks clears every currency button instead of leaving a stale choice
    // checked.
    CheckButton(m_currency, controls.Currency);
    m_currCustom->setText(QString::fromStdString(controls.CurrCustom));
    m_customTitle1->setText(QString::fromStdString(controls.CustomTitle1));
    m_customTitle2->setText(QString::fromStdString(controls.CustomTitle2));
    CheckButton(m_carbon, controls.Carbon);
    m_cfpDes->setText(QString::fromStdString(controls.CfpDes));
    m_companyInfo->setPlainText(QString::fromStdString(controls.CompanyInfo));
    m_prBy->setPlainText(QString::fromStdString(controls.PrBy));
    m_loading = false;
}

// Every change goes to the core at once, so what the core answers
// (GetEfficiencyName, Save_Opt) is what the dialog shows. The units are the
// exception: SetMetric converts the factor fields as it takes them.
void SetupDialog::StoreControls() {
    // Ignored during loading, since the widgets would be read back half-filled.
    if (m_loading)
        return;
    TSetupControls& controls = m_app.Preferences.setup().Controls;
    controls.L1 = m_l1->isChecked();
    controls.L2 = m_l2->isChecked();
    controls.L3 = m_l3->isChecked();
    controls.L4 = m_l4->isChecked();
    controls.Kw = m_kw->isChecked();
    // checkedId gives -1 when no button in the group is checked.
    controls.Currency = m_currency->checkedId();
    controls.CurrCustom = Text(m_currCustom);
    controls.CustomTitle1 = Text(m_customTitle1);
    controls.CustomTitle2 = Text(m_customTitle2);
    controls.Carbon = m_carbon->checkedId();
    controls.CfpDes = Text(m_cfpDes);
    controls.CompanyInfo = Text(m_companyInfo);
    controls.PrBy = Text(m_prBy);
}

void SetupDialog::UpdateProjectSettingsNote() {
    // ProjectSettingsActive is read on each showing, so the red note and headings follow the
    // current document.
    const bool project = m_app.Document.state().ProjectSettingsActive;
    m_projectNote->setVisible(project);
    for (QLabel* heading : m_projectHeadings) {
        if (project) {
            QPalette red = heading->palette();
            red.setColor(QPalette::WindowText, kProjectRed);
            heading->setPalette(red);
        } else {
            heading->setPalette(QPalette()); // the parent's colours again
        }
    }
}

void SetupDialog::UpdateWeightCaptions() {
    // All factor rows share one caption: a weight label of kg reads "kg of CO2 produced per kWh".
    const QString caption = QString::fromStdString(m_app.Preferences.setup().WeightLabel) +
                            QStringLiteral(" of CO2 produced per kWh");
    for (QLabel* label : m_weightCaptions)
        label->setText(caption);
}

void SetupDialog::RedrawPlot(TEfficiencyType Type) {
    // Skips a type that has no plot in the dialog.
    CurvePlot* plot = m_plots[Type];
    if (plot == nullptr)
        return;
    const TMultEfficiencySettings& curve = m_app.Preferences.setup().EfficiencySettings(Type);
    // Each point takes the current number of the parameter at that flow.
    CurvePlot::Points points{};
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = m_app.Preferences.setup().Number(curve.PrmIndex[k]);
    plot->SetPoints(points);
}

void SetupDialog::RedrawPlots() {
    // Redraws every efficiency type, from 0 to EfficiencyTypeCount - 1.
    for (int type = 0; type < EfficiencyTypeCount; ++type)
        RedrawPlot(static_cast<TEfficiencyType>(type));
}

// ---- fields and buttons ----

bool SetupDialog::eventFilter(QObject* Watched, QEvent* Event) {
    // Leaving a field, not the window: switching to another program or opening
    // the field's context menu keeps the typing as it is.
    if (Event->type() == QEvent::FocusOut) {
        // Only the line edits from CreateNumberField have this filter installed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FieldLeft(qobject_cast<QLineEdit*>(Watched));
    }
    return QDialog::eventFilter(Watched, Event);
}

bool SetupDialog::FieldLeft(QLineEdit* Edit) {
    // A null edit or a widget that is not a numeric field has nothing to check and counts as
    // passed.
    const auto parameter = m_fieldParameters.constFind(Edit);
    if (parameter == m_fieldParameters.constEnd())
        return true;
    // The core checks the text that the bound adapter hands it.
    const TFieldCheck check = m_app.Preferences.setup().ValidateField(*parameter);
    MarkRefused(Edit, check == TFieldCheck::Refused);
    // Any answer other than Accepted beeps; only a refusal marks the field and stops here.
    if (check != TFieldCheck::Accepted && Beep)
        Beep();
    if (check == TFieldCheck::Refused)
        return false;
    // A parameter may belong to several curves, so each efficiency type is checked and each curve
    // that uses it is redrawn.
    for (int type = 0; type < EfficiencyTypeCount; ++type) {
        const auto& indexes = m_app.Preferences.setup()
                                  .EfficiencySettings(static_cast<TEfficiencyType>(type))
                                  .PrmIndex;
        if (std::find(indexes.begin(), indexes.end(), *parameter) != indexes.end())
            RedrawPlot(static_cast<TEfficiencyType>(type));
    }
    return true;
}

void SetupDialog::MarkRefused(QLineEdit* Edit, bool Refused) {
    // Nothing changes when the mark already matches, which keeps repeated focus-outs from
    // resetting the style sheet and tooltip.
    if (Edit == nullptr || Edit->property("refused").toBool() == Refused)
        return;
    Edit->setProperty("refused", Refused);
    Edit->setStyleSheet(Refused ? QStringLiteral("background-color: #ffd6d6;") : QString());
    // The example number follows the locale, e.g. 0.50 in English and 0,50 in German.
    Edit->setToolTip(Refused ? QStringLiteral("Not a number: enter a number such as %1")
                                   .arg(QLocale().toString(0.5, 'f', 2))
                             : QString());
}

void SetupDialog::OkClick() {
    // Enter closes the dialog from within a field: that field is left now.
    FieldLeft(qobject_cast<QLineEdit*>(focusWidget()));
    // A field that holds no number keeps the dialog open on it.
    for (auto it = m_fieldParameters.constBegin(); it != m_fieldParameters.constEnd(); ++it) {
        // Only the first refused field is reported, in the map's order.
        auto* edit = qobject_cast<QLineEdit*>(const_cast<QObject*>(it.key()));
        if (edit != nullptr && edit->property("refused").toBool()) {
            // Walks up from the field through its parents until a widget that is a tab page is
            // found, then shows that page.
            for (QWidget* page = edit; page != nullptr; page = page->parentWidget())
                if (const int index = m_pages->indexOf(page); index >= 0)
                    m_pages->setCurrentIndex(index);
            edit->setFocus();
            return;
        }
    }
    // Stores the controls before the core saves its options, so the saved setup includes the
    // latest texts and choices.
    StoreControls();
    m_app.Preferences.setup().Save_Opt();
    accept();
}
