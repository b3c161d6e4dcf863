/*
 * Builds each page of the report as a list of bands, each band a row of blocks placed by left edge
 * and width in millimetres and holding tables, text or a chart picture. A plan made from the
 * options and the record count decides each page's kind and record. BuildPage moves the record
 * source to that record only when it changes, then fills the page from named variables and chart
 * data through BuildSummary, BuildSystemData or BuildCharts. Run hands the pages one by one to a
 * sink that may stop it, and BuildAll collects them in a vector.
 */
#include "report/report_builder.h"

#include <utility>

namespace {

using Style = ReportTextStyle;
// The content width; the system pages split it into a left column of 112 and a right column of
// what remains after the 4 gap.
constexpr double kWidth = ReportGeometry::ContentWidthMm;
constexpr double kColumnGap = 4.0;
constexpr double kLeftColumn = 112.0;
constexpr double kRightColumn = kWidth - kLeftColumn - kColumnGap;
constexpr double kChartHeightMm = 108.0;
constexpr double kProjectChartHeightMm = 78.0;
// Rows of the duty cycle table, whose variables are named 100 down to 10.
constexpr int kDutyCyclePoints = 10;

// Text of only whitespace counts as blank.
bool IsBlank(const QString& Text) {
    return Text.trimmed().isEmpty();
}

// A cell is its text, style and alignment, left-aligned and Normal unless given.
ReportCell Cell(QString Text, Style S = Style::Normal, Qt::Alignment Align = Qt::AlignLeft) {
    return {std::move(Text), S, Align};
}

ReportCell Right(QString Text, Style S = Style::Normal) {
    return {std::move(Text), S, Qt::AlignRight};
}

// A label and its value; a pair with nothing to show takes no room.
void AddPair(ReportTable& Table, const QString& Label, const QString& Value) {
    // Skipped only when both sides are blank; a label with an empty value still takes a row.
    if (IsBlank(Label) && IsBlank(Value))
        return;
    Table.Rows.append({Cell(Label, Style::Bold), Cell(Value)});
}

// A two-column table with no rows yet, for AddPair to fill.
ReportTable PairTable(QString Caption, double LabelMm, double ValueMm) {
    ReportTable t;
    t.Caption = std::move(Caption);
    t.ColumnsMm = {LabelMm, ValueMm};
    return t;
}

// A block of tables stacked under an optional heading, with no frame unless Framed is given.
ReportBlock TableBlock(QString Name, double Left, double Width, QString Heading,
                       QList<ReportTable> Tables, bool Framed = false) {
    ReportBlock b;
    b.Name = std::move(Name);
    b.LeftMm = Left;
    b.WidthMm = Width;
    b.Heading = std::move(Heading);
    b.Tables = std::move(Tables);
    b.Framed = Framed;
    return b;
}

// A block holding one text in style S and no tables.
ReportBlock TextBlock(QString Name, double Left, double Width, QString Text, Style S) {
    ReportBlock b;
    b.Name = std::move(Name);
    b.LeftMm = Left;
    b.WidthMm = Width;
    b.Text = std::move(Text);
    b.TextStyle = S;
    return b;
}

// GapBefore is the space above the band, 3 unless given; the first band of a page passes 0.
ReportBand Band(QList<ReportBlock> Blocks, double GapBefore = 3) {
    return {std::move(Blocks), GapBefore};
}

// The header of the system pages: the system's title on the left, Right on the right.
ReportBand PageHeader(const QString& Title, const QString& RightText) {
    // Splits the content width 65 to 35 and gives both cells the heading style; the band has no
    // gap above it.
    ReportTable t;
    t.ColumnsMm = {kWidth * 0.65, kWidth * 0.35};
    t.Rows.append({Cell(Title, Style::Heading), Right(RightText, Style::Heading)});
    return Band({TableBlock(QStringLiteral("PageHeader"), 0, kWidth, {}, {t})}, 0);
}

} // namespace

// Numbers are 1-based, as in "Page 2 of 7 ", with a trailing space.
QString ReportFooter::PageText(int Number, int Count) {
    return QStringLiteral("Page %1 of %2 ").arg(Number).arg(Count);
}

// The plan is fixed here from the options and the record count, so PageCount and each page's kind
// and record are known before any page is built.
ReportBuilder::ReportBuilder(ReportSources Sources, const ReportOptions& Options, QString DateText)
    : m_sources(Sources), m_options(Options), m_date(std::move(DateText)),
      m_plan(PlanReport(Options, Sources.Records.RecordCount())) {}

// Looks up a variable by its Latin-1 name in the sources' variables.
QString ReportBuilder::Value(const char* Name) const {
    return m_sources.Variables.Value(QLatin1String(Name));
}

void ReportBuilder::AddLifeCycleRows(ReportTable& Table, const char* Npv, const char* Irr,
                                     const char* DiscountedPayback, const char* Sir,
                                     bool OneSystem) const {
    // With OneSystem false, the four life-cycle figures go into two right-aligned rows, two
    // figures each, joined by " / ".
    if (!OneSystem) {
        // Two lines of two figures: the summary page has no room for four more
        // below a long address block.
        Table.Rows.append({Cell(QStringLiteral("Net Present Value / IRR:")),
                           Right(Value(Npv) + QStringLiteral(" / ") + Value(Irr))});
        Table.Rows.append({Cell(QStringLiteral("Discounted Payback / SIR:")),
                           Right(Value(DiscountedPayback) + QStringLiteral(" / ") + Value(Sir))});
        return;
    }
    // One system gets four rows, each a caption with its value left-aligned beside it.
    const std::pair<QString, const char*> rows[] = {
        {QStringLiteral("Net Present Value (one system):"), Npv},
        {QStringLiteral("Internal Rate of Return:"), Irr},
        {QStringLiteral("Discounted Payback:"), DiscountedPayback},
        {QStringLiteral("Savings-to-Investment Ratio:"), Sir},
    };
    for (const auto& [caption, name] : rows)
        Table.Rows.append({Cell(caption), Cell(Value(name))});
}

bool ReportBuilder::BuildPage(int Index, ReportPage& Page, QString& Error) {
    // Index is 0-based; the message names the page 1-based.
    if (Index < 0 || Index >= PageCount()) {
        Error = QStringLiteral("The report has no page %1.").arg(Index + 1);
        return false;
    }
    const ReportPlanEntry& entry = m_plan[static_cast<std::size_t>(Index)];
    // The record source moves only when the record changes, so the pages of one record share a
    // single MoveTo.
    if (entry.Record != m_loadedRecord) {
        // Cleared before the move, so after a failed MoveTo no record counts as loaded and the
        // next call tries again.
        m_loadedRecord = 0;
        if (!m_sources.Records.MoveTo(entry.Record, Error))
            return false;
        m_loadedRecord = entry.Record;
    }
    // A fresh page drops whatever bands the caller's page held before.
    Page = ReportPage();
    Page.Kind = entry.Kind;
    Page.Record = entry.Record;
    Page.Number = Index + 1;
    Page.Count = PageCount();
    // Every kind other than the summary and system data pages is built as a chart page.
    switch (entry.Kind) {
    case ReportPageKind::Summary:
        BuildSummary(Page);
        break;
    case ReportPageKind::SystemData:
        BuildSystemData(Page);
        break;
    default:
        BuildCharts(Page);
        break;
    }
    return true;
}

ReportBuilder::Outcome ReportBuilder::Run(const std::function<bool(const ReportPage&)>& Sink,
                                          QString& Error) {
    // One page object is reused, since BuildPage resets it each time.
    ReportPage page;
    for (int i = 0; i < PageCount(); ++i) {
        // Failed when a page cannot be built, with Error set; Cancelled when the sink answers
        // false, leaving the remaining pages unbuilt.
        if (!BuildPage(i, page, Error))
            return Outcome::Failed;
        if (!Sink(page))
            return Outcome::Cancelled;
    }
    return Outcome::Done;
}

std::vector<ReportPage> ReportBuilder::BuildAll(QString& Error) {
    std::vector<ReportPage> pages;
    pages.reserve(m_plan.size());
    // The outcome is not checked: on failure the pages built so far come back, and Error says why.
    Run(
        [&pages](const ReportPage& Page) {
            pages.push_back(Page);
            return true;
        },
        Error);
    return pages;
}

void ReportBuilder::AddStaticHeadText(ReportPage& Page, const char* Variable) const {
    // Adds nothing when the variable is empty; otherwise adds a small-print block, named after the
    // variable, headed "Drive with static head".
    const QString text = Value(Variable);
    if (!text.isEmpty())
        Page.Bands.append(
            Band({TextBlock(QString::fromLatin1(Variable), 0, kWidth,
                            QStringLiteral("Drive with static head\n") + text, Style::Small)},
                 3));
}

void ReportBuilder::BuildSummary(ReportPage& Page) const {
    // The width of each of the summary's two columns, the gap between them left out.
    constexpr double half = (kWidth - kColumnGap) / 2;
    // Title and date on the left, the company's address block on the right.
    ReportTable title;
    // 16 plus 94 fills the 110 of the title block; the address block starts at 114, after a 4 gap,
    // and takes the rest.
    title.ColumnsMm = {16, 94};
    title.Rows.append({Cell(QStringLiteral("Pennarow Report"), Style::Title)});
    title.Rows.append({Cell(QStringLiteral("Date:"), Style::Bold), Cell(m_date)});
    Page.Bands.append(Band({TableBlock(QStringLiteral("Title"), 0, 110, {}, {title}),
                            TextBlock(QStringLiteral("COMPANY_INFO_FIELD"), 114, kWidth - 114,
                                      Value("COMPANY_INFO_FIELD"), Style::Normal)},
                           0));

    // "To:" with the customer block (only when the customer is shown), and the preparer.
    ReportTable to;
    to.ColumnsMm = {14, half - 14};
    const QString toLabel = Value("TO_Field");
    const QString customer = Value("CUSTOMER_INFO_FIELD");
    // With both blank the table keeps no rows, and its block shows nothing.
    if (!IsBlank(toLabel) || !IsBlank(customer))
        to.Rows.append({Cell(toLabel, Style::Bold), Cell(customer)});
    ReportTable by;
    // The label's column holds "Prepared by:" on one line.
    by.ColumnsMm = {22, half - 22};
    by.Rows.append(
        {Cell(QStringLiteral("Prepared by:"), Style::Bold), Cell(Value("PREPBY_INFO_FIELD"))});
    Page.Bands.append(
        Band({TableBlock(QStringLiteral("TO_Field"), 0, half, {}, {to}),
              TableBlock(QStringLiteral("PREPBY_INFO_FIELD"), half + kColumnGap, half, {}, {by})},
             5));

    // Project and utility. The template keeps the demand charge row hidden.
    ReportTable project = PairTable({}, 42, kWidth - 42);
    AddPair(project, QStringLiteral("Project:"), Value("PROJECT_NAME_FIELD"));
    AddPair(project, QStringLiteral("Utility:"), Value("SUMMARY_PAGE_UTILITY_LABEL"));
    AddPair(project, Value("Label_UtilRate"), Value("fmvPge1_UtilRate_Valu"));
    AddPair(project, Value("Label_UtilAltrRate"), Value("fmvPge1_UtilAltrRate_Valu"));
    AddPair(project, Value("Label_UtilInctRebt"), Value("fmvPge1_UtilInctRebt_Value"));
    Page.Bands.append(Band({TableBlock(QStringLiteral("Project"), 0, kWidth, {}, {project})}, 5));

    // Energy and money saved.
    ReportTable energy;
    // The label column takes 55% of a half column and the right-aligned figures take 45%.
    energy.ColumnsMm = {half * 0.55, half * 0.45};
    // The first row is the column header.
    energy.HeaderRows = 1;
    energy.Rows.append({Cell(QStringLiteral("System"), Style::Bold),
                        Right(QStringLiteral("Energy Usage"), Style::Bold)});
    energy.Rows.append(
        {Cell(Value("Label_PresentSystem")), Right(Value("SUMMARY_PAGE_PRESENT_SYSTEM_LABEL"))});
    energy.Rows.append(
        {Cell(Value("Label_DriveSystem")), Right(Value("SUMMARY_PAGE_DRIVE_SYSTEM_LABEL"))});
    energy.Rows.append({Cell(QStringLiteral("Energy Saved:"), Style::Bold),
                        Right(Value("SUMMARY_PAGE_ENERGY_SAVED_LABEL"), Style::Bold)});
    ReportTable savings;
    savings.ColumnsMm = {half * 0.55, half * 0.45};
    savings.HeaderRows = 1;
    // The empty first cell puts "Total" over the figures' column.
    savings.Rows.append({Cell(QString()), Right(QStringLiteral("Total"), Style::Bold)});
    savings.Rows.append({Cell(QStringLiteral("Energy Saved/Year:")),
                         Right(Value("SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL"))});
    savings.Rows.append({Cell(QStringLiteral("Yearly Savings:"), Style::Bold),
                         Right(Value("SUMMARY_PAGE_YEARLY_SAVINGS_LABEL"), Style::Bold)});
    Page.Bands.append(Band({TableBlock(QStringLiteral("EnergySavings"), 0, half,
                                       QStringLiteral("Estimated Energy Savings"), {energy}, true),
                            TableBlock(QStringLiteral("EstimatedSavings"), half + kColumnGap, half,
                                       QStringLiteral("Estimated Savings:"), {savings}, true)},
                           5));

    // Carbon dioxide, payback and cost.
    ReportTable co2;
    co2.ColumnsMm = {half * 0.55, half * 0.45};
    co2.HeaderRows = 1;
    co2.Rows.append({Cell(QStringLiteral("System"), Style::Bold),
                     Right(QStringLiteral("Carbon Footprint"), Style::Bold)});
    co2.Rows.append({Cell(Value("Label_PresentSystem")),
                     Right(Value("SUMMARY_PAGE_PRESENT_SYSTEM_CO2_LABEL"))});
    co2.Rows.append(
        {Cell(Value("Label_DriveSystem")), Right(Value("SUMMARY_PAGE_DRIVE_SYSTEM_CO2_LABEL"))});
    co2.Rows.append({Cell(QStringLiteral("Carbon Dioxide Savings:"), Style::Bold),
                     Right(Value("SUMMARY_PAGE_ENERGY_SAVED_CO2_LABEL"), Style::Bold)});
    ReportTable payback;
    payback.ColumnsMm = {half * 0.55, half * 0.45};
    // No HeaderRows: the payback table has no column header.
    payback.Rows.append({Cell(QStringLiteral("Estimated Payback Time/ROI:"), Style::Bold),
                         Right(Value("SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL"), Style::Bold)});
    payback.Rows.append({Cell(QStringLiteral("Total Project Cost:")),
                         Right(Value("SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL"))});
    payback.Rows.append({Cell(QStringLiteral("Total Project Rebates:")),
                         Right(Value("fmvSummary_TotalProjectRebates"))});
    // false selects the summary's two-row form of the life-cycle figures.
    AddLifeCycleRows(payback, "SUMMARY_PAGE_NPV_LABEL", "SUMMARY_PAGE_IRR_LABEL",
                     "SUMMARY_PAGE_DISCOUNTED_PAYBACK_LABEL", "SUMMARY_PAGE_SIR_LABEL", false);
    Page.Bands.append(
        Band({TableBlock(QStringLiteral("Co2Emissions"), 0, half,
                         QStringLiteral("Estimated Carbon Dioxide Emissions"), {co2}, true),
              TableBlock(QStringLiteral("Payback"), half + kColumnGap, half,
                         QStringLiteral("Payback"), {payback}, true)},
             4));

    // The project's payback and, beside it, its discounted cash flow.
    ReportBlock chart;
    chart.Name = QStringLiteral("fpvSummary_PaybackPerYear");
    chart.WidthMm = half;
    chart.IsPicture = true;
    chart.Chart = ReportChart::ProjectPayback;
    chart.PictureHeightMm = kProjectChartHeightMm;
    // HasPicture records whether the charts could give this data; the block is kept either way.
    chart.HasPicture = m_sources.Charts.ChartOf(chart.Chart, chart.ChartData);
    // The cash flow block starts as a copy of the payback one and moves right by half a column
    // plus the gap.
    ReportBlock cashFlow = chart;
    cashFlow.Name = QStringLiteral("fpvSummary_CashFlow");
    cashFlow.LeftMm = half + kColumnGap;
    cashFlow.Chart = ReportChart::ProjectCashFlow;
    // Cleared so that, if ChartOf does not fill it, none of the payback's data stays in the cash
    // flow block.
    cashFlow.ChartData = {};
    cashFlow.HasPicture = m_sources.Charts.ChartOf(cashFlow.Chart, cashFlow.ChartData);
    // Half a page has no room for the project's name twice: the payback
    // beside names it.
    if (auto* flows = std::get_if<CashFlowChartData>(&cashFlow.ChartData))
        flows->Title = "Discounted Cash Flow";
    Page.Bands.append(Band({chart, cashFlow}, 4));

    // The CO2 and weight notes share one small-print block, one line each.
    Page.Bands.append(Band(
        {TextBlock(QStringLiteral("CO2LABEL"), 0, kWidth,
                   Value("CO2LABEL") + QLatin1Char('\n') + Value("WEIGHTLABEL"), Style::Small)},
        3));
    AddStaticHeadText(Page, "STATIC_HEAD_PROJECT_TEXT");
}

void ReportBuilder::BuildSystemData(ReportPage& Page) const {
    // The application name on the left of the header, a second application field on the right.
    Page.Bands.append(PageHeader(Value("Application_Name"), Value("Application_Field01")));

    // System identification and the duty cycle on the left.
    ReportTable ident = PairTable({}, 40, kLeftColumn - 44);
    AddPair(ident, QStringLiteral("System Identification:"), Value("System_ID01"));
    AddPair(ident, QStringLiteral("Type:"), Value("System_ID02"));
    AddPair(ident, QStringLiteral("Flow Control:"), Value("System_ID03"));
    ReportTable duty;
    duty.Caption = QStringLiteral("Duty Cycle");
    duty.ColumnsMm = {16, 22, 22, 28};
    // Two header rows: the names, then the units.
    duty.HeaderRows = 2;
    duty.Rows.append({Cell(QStringLiteral("Rate"), Style::Bold, Qt::AlignHCenter),
                      Right(QStringLiteral("Flow"), Style::Bold),
                      Right(QStringLiteral("Time"), Style::Bold),
                      Right(QStringLiteral("Time"), Style::Bold)});
    duty.Rows.append({Cell(QString()), Right(QStringLiteral("(%)"), Style::Bold),
                      Right(QStringLiteral("(%)"), Style::Bold),
                      Right(QStringLiteral("(Hours)"), Style::Bold)});
    // The rows are named by position (100 for point 1 .. 10 for point 10).
    for (int k = 1; k <= kDutyCyclePoints; ++k) {
        // Point k reads its variables with the suffix 110 - 10k, so point 3 reads Field_Rate80 and
        // Field_Flow80.
        const QString n = QString::number(110 - 10 * k);
        // The names are built at run time, so this reads the variables directly instead of going
        // through Value, which takes a C string.
        const auto v = [&](const char* prefix) {
            return m_sources.Variables.Value(QLatin1String(prefix) + n);
        };
        duty.Rows.append({Cell(v("Field_Rate"), Style::Normal, Qt::AlignHCenter),
                          Right(v("Field_Flow")), Right(v("Field_TimeFlow")),
                          Right(v("Field_TimeHFlow"))});
    }
    ReportTable legend;
    // Explains the B and A marks for the base and alternate rates.
    legend.ColumnsMm = {8, 80};
    legend.Rows.append({Cell(QStringLiteral("B"), Style::Bold),
                        Cell(QStringLiteral("= Base Rate (Cost per kWh)"))});
    legend.Rows.append(
        {Cell(QStringLiteral("A"), Style::Bold), Cell(QStringLiteral("= Alternate Rate"))});

    // Motor, drive, hours and incentive on the right, each pair under the last shown one.
    constexpr double label = 34;
    // Each right-column value takes what is left of the column after the 34 label and a 4 margin.
    constexpr double value = kRightColumn - label - 4;
    ReportTable motor = PairTable(QStringLiteral("Motor Data"), label, value);
    AddPair(motor, Value("Label_MotrPowr"), Value("Field_MotrPowr"));
    AddPair(motor, Value("Label_MotrEffc"), Value("Field_MotrEffc"));
    AddPair(motor, Value("Label_NumbOfSyst"), Value("Field_NumbOfSyst"));
    // The drive table's caption comes from a variable, not a fixed text.
    ReportTable drive = PairTable(Value("Label_DrivData"), label, value);
    AddPair(drive, Value("Label_CataNumb"), Value("Field_CataNumb"));
    AddPair(drive, Value("Label_DrivPric"), Value("Field_DrivPric"));
    AddPair(drive, Value("Label_DrivInstCost"), Value("Field_DrivInstCost"));
    ReportTable hours = PairTable(QStringLiteral("Hours of Operation"), label, value);
    AddPair(hours, Value("Field_OPR_LABEL1"), Value("Field_Operation01"));
    AddPair(hours, Value("Field_OPR_LABEL2"), Value("Field_Operation02"));
    AddPair(hours, Value("Field_OPR_LABEL3"), Value("Field_Operation03"));
    AddPair(hours, Value("Field_TOTHOURS_LABEL"), Value("Field_TotalHours"));
    ReportTable incentive = PairTable(QStringLiteral("Incentive"), label, value);
    AddPair(incentive, Value("Label_UtilMotrPowrRebt"), Value("Field_UtilMotrPowrRebt"));

    // The left block stacks identification, duty cycle and legend under one heading; the right
    // block has no heading, since its tables carry their own captions.
    Page.Bands.append(Band({TableBlock(QStringLiteral("FRAME1"), 0, kLeftColumn,
                                       QStringLiteral("System Data"), {ident, duty, legend}, true),
                            TableBlock(QStringLiteral("DriveData"), kLeftColumn + kColumnGap,
                                       kRightColumn, {}, {motor, drive, hours, incentive}, true)},
                           4));

    // The five-year payback.
    ReportTable pay;
    constexpr double first = 39;
    // Six equal columns, the five years and the total, share what is left after the 39 label
    // column and a 4 margin.
    const double col = (kWidth - first - 4) / 6;
    pay.ColumnsMm = {first, col, col, col, col, col, col};
    pay.HeaderRows = 1;
    QList<ReportCell> header{Cell(QString())};
    for (int y = 1; y <= 5; ++y)
        header.append(Right(QStringLiteral("Year %1").arg(y), Style::Bold));
    header.append(Right(QStringLiteral("Total"), Style::Bold));
    pay.Rows.append(header);
    // Adds a bold label, then one right-aligned cell in style S for each name in Names.
    const auto payRow = [&](const QString& Label, const QStringList& Names, Style S) {
        QList<ReportCell> row{Cell(Label, Style::Bold)};
        for (const QString& name : Names)
            row.append(Right(m_sources.Variables.Value(name), S));
        pay.Rows.append(row);
    };
    // Equipment and installation name only a first-year and a total variable; the four names
    // between them are empty.
    payRow(QStringLiteral("Equipment Cost:"),
           {QStringLiteral("Field_TotalPaybackY101"),
            {},
            {},
            {},
            {},
            QStringLiteral("Field_TotalPaybackYT01")},
           Style::Normal);
    payRow(QStringLiteral("Installation Cost:"),
           {QStringLiteral("Field_TotalPaybackY102"),
            {},
            {},
            {},
            {},
            QStringLiteral("Field_TotalPaybackYT02")},
           Style::Normal);
    payRow(QStringLiteral("Utility Rebate:"),
           {QStringLiteral("Field_TotalPaybackY103"), QStringLiteral("Field_TotalPaybackY203"),
            QStringLiteral("Field_TotalPaybackY303"), QStringLiteral("Field_TotalPaybackY403"),
            QStringLiteral("Field_TotalPaybackY503"), QStringLiteral("Field_TotalPaybackYT03")},
           Style::Normal);
    payRow(QStringLiteral("Demand Savings:"),
           {QStringLiteral("Field_SavdUtilDmndChrg_Yer1"),
            QStringLiteral("Field_SavdUtilDmndChrg_Yer2"),
            QStringLiteral("Field_SavdUtilDmndChrg_Yer3"),
            QStringLiteral("Field_SavdUtilDmndChrg_Yer4"),
            QStringLiteral("Field_SavdUtilDmndChrg_Yer5"),
            QStringLiteral("Field_SavdUtilDmndChrg_Totl")},
           Style::Normal);
    payRow(QStringLiteral("Energy Saved:"),
           {QStringLiteral("Field_TotalPaybackY104"), QStringLiteral("Field_TotalPaybackY204"),
            QStringLiteral("Field_TotalPaybackY304"), QStringLiteral("Field_TotalPaybackY404"),
            QStringLiteral("Field_TotalPaybackY504"), QStringLiteral("Field_TotalPaybackYT04")},
           Style::Normal);
    // The totals row is bold throughout.
    payRow(
        QStringLiteral("Total:"),
        {QStringLiteral("Field_TotalPaybackTotal01"), QStringLiteral("Field_TotalPaybackTotal02"),
         QStringLiteral("Field_TotalPaybackTotal03"), QStringLiteral("Field_TotalPaybackTotal04"),
         QStringLiteral("Field_TotalPaybackTotal05"), QStringLiteral("Field_TotalPaybackTTotal01")},
        Style::Bold);
    Page.Bands.append(Band({TableBlock(QStringLiteral("PaybackAnalysis"), 0, kWidth,
                                       QStringLiteral("Payback Analysis"), {pay}, true)},
                           4));

    // Energy and money saved by one system and by all identical ones; the CO2 beside.
    constexpr double info = 42;
    // With the 112 left column, each of the two figure columns is (112 - 42 - 4) / 2 = 33.
    const double sv = (kLeftColumn - info - 4) / 2;
    ReportTable energy;
    energy.ColumnsMm = {info, sv, sv};
    energy.HeaderRows = 1;
    energy.Rows.append({Cell(QStringLiteral("Operating Info:"), Style::Bold),
                        Right(QStringLiteral("Single"), Style::Bold),
                        Right(QStringLiteral("Total"), Style::Bold)});
    energy.Rows.append({Cell(QStringLiteral("Operating Hours:")), Right(Value("Field_Savings01")),
                        Right(Value("Field_SavingsTotal01"))});
    energy.Rows.append({Cell(Value("Label_PresentSystem")), Right(Value("Field_Savings02")),
                        Right(Value("Field_SavingsTotal02"))});
    energy.Rows.append({Cell(Value("Label_DriveSystem")), Right(Value("Field_Savings03")),
                        Right(Value("Field_SavingsTotal03"))});
    energy.Rows.append({Cell(QStringLiteral("Energy Saved:"), Style::Bold),
                        Right(Value("Field_SavingsTotal"), Style::Bold),
                        Right(Value("Field_SavingsTotalTotal"), Style::Bold)});
    ReportTable estimated;
    estimated.Caption = QStringLiteral("Estimated Savings:");
    estimated.ColumnsMm = {info, sv, sv};
    estimated.Rows.append({Cell(QStringLiteral("Energy Saved/Year:")),
                           Right(Value("Field_EstimationSingle01")),
                           Right(Value("Field_EstimationTotal01"))});
    estimated.Rows.append({Cell(QStringLiteral("Demand Savings/Year:")),
                           Right(Value("Field_EstimationSingle02")),
                           Right(Value("Field_EstimationTotal02"))});
    estimated.Rows.append({Cell(QStringLiteral("Yearly Savings:"), Style::Bold),
                           Right(Value("Field_EstimationSingle03"), Style::Bold),
                           Right(Value("Field_EstimationTotal03"), Style::Bold)});
    // This row has only two cells, the payback time left-aligned under Single.
    estimated.Rows.append({Cell(QStringLiteral("Estimated Payback Time:"), Style::Bold),
                           Cell(Value("Field_SimplePaybackTime"), Style::Bold)});
    // true selects one row per life-cycle figure.
    AddLifeCycleRows(estimated, "Field_LifeCycleNpv", "Field_LifeCycleIrr",
                     "Field_LifeCycleDiscountedPayback", "Field_LifeCycleSir", true);
    // Half of the right column less a 4 margin; the CO2 columns take 0.9 + 0.55 + 0.55 of it,
    // which is the whole right column less that margin.
    const double cw = (kRightColumn - 4) / 2;
    ReportTable co2;
    co2.ColumnsMm = {cw * 0.9, cw * 0.55, cw * 0.55};
    co2.HeaderRows = 1;
    co2.Rows.append({Cell(QString()), Right(QStringLiteral("Carbon Footprint Single"), Style::Bold),
                     Right(QStringLiteral("Carbon Footprint Total"), Style::Bold)});
    co2.Rows.append({Cell(Value("Label_PresentSystem")), Right(Value("Field_Single_CFP01")),
                     Right(Value("Field_Total_CFP01"))});
    co2.Rows.append({Cell(Value("Label_DriveSystem")), Right(Value("Field_Single_CFP02")),
                     Right(Value("Field_Total_CFP02"))});
    co2.Rows.append({Cell(QStringLiteral("Carbon Dioxide Savings:"), Style::Bold),
                     Right(Value("Field_Single_CFP03"), Style::Bold),
                     Right(Value("Field_Total_CFP03"), Style::Bold)});
    // The right block holds the CO2 table and, when static head figures exist, their table below
    // it.
    Page.Bands.append(
        Band({TableBlock(QStringLiteral("EnergySavings"), 0, kLeftColumn,
                         QStringLiteral("Estimated Energy Savings"), {energy, estimated}, true),
              TableBlock(QStringLiteral("Co2Emissions"), kLeftColumn + kColumnGap, kRightColumn,
                         QStringLiteral("Estimated Carbon Dioxide Emissions"),
                         StaticHeadTables(co2, cw), true)},
             4));

    Page.Bands.append(Band(
        {TextBlock(QStringLiteral("CO2LABEL"), 0, kWidth,
                   Value("CO2LABEL") + QLatin1Char('\n') + Value("WEIGHTLABEL"), Style::Small)},
        3));
    // The static head speeds note is added only when that variable is not empty, with a gap of 2
    // above it.
    if (const QString speeds = Value("Field_StaticHeadSpeeds"); !speeds.isEmpty())
        Page.Bands.append(Band(
            {TextBlock(QStringLiteral("Field_StaticHeadSpeeds"), 0, kWidth, speeds, Style::Small)},
            2));
}

QList<ReportTable> ReportBuilder::StaticHeadTables(const ReportTable& Co2, double Width) const {
    // Without a first static head value there is no static head table at all.
    if (Value("Field_StaticHeadValue1").isEmpty())
        return {Co2};
    // Under the carbon figures, where the column has room: the drive with
    // static head, its figures for all identical systems (the note that says
    // what they mean is on the summary page).
    ReportTable head;
    head.Caption = QStringLiteral("Drive with Static Head:");
    // 0.75 plus 1.25 of Width gives the same total width as the CO2 table's three columns.
    head.ColumnsMm = {Width * 0.75, Width * 1.25};
    // Rows run from 1 to StaticHeadReportRows; a row is added only when its value is not empty,
    // and its caption is then taken as it is.
    for (int row = 1; row <= StaticHeadReportRows; ++row) {
        // The names are kept as byte arrays so that their C strings stay valid while Value reads
        // them.
        const QByteArray caption = QStringLiteral("Field_StaticHeadCaption%1").arg(row).toLatin1();
        const QByteArray value = QStringLiteral("Field_StaticHeadValue%1").arg(row).toLatin1();
        if (const QString text = Value(value.constData()); !text.isEmpty())
            head.Rows.append({Cell(Value(caption.constData())), Cell(text)});
    }
    return {Co2, head};
}

void ReportBuilder::BuildCharts(ReportPage& Page) const {
    Page.Bands.append(PageHeader(Value("Application_Name"), QStringLiteral("Chart(s)")));
    // The places are named ENERGY_PICTURE1.. in the order of the chosen charts.
    const int first = (static_cast<int>(Page.Kind) - static_cast<int>(ReportPageKind::Charts1)) * 2;
    int place = first;
    for (ReportChart chart : ChartsOfPage(m_options, Page.Kind)) {
        ReportBlock b;
        // The pre-increment makes the names 1-based.
        b.Name = QStringLiteral("ENERGY_PICTURE%1").arg(++place);
        b.WidthMm = kWidth;
        b.IsPicture = true;
        b.Chart = chart;
        b.PictureHeightMm = kChartHeightMm;
        // A chart the sources cannot give keeps its place with HasPicture false; each chart takes
        // a full-width band with a gap of 6 above it.
        b.HasPicture = m_sources.Charts.ChartOf(chart, b.ChartData);
        Page.Bands.append(Band({b}, 6));
    }
}
