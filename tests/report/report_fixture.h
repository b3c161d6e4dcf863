// A small report source for the tests: a number of records, values by name per
// record, and charts titled with their chart and record, so a test sees which
// system's chart landed where.
#pragma once

#include "report/report_sources.h"

#include <QHash>
#include <QSet>

#include <string>

#include <utility>
#include <vector>

// Plays the record list, the variable source and the chart source at once, so Sources() can hand
// the same object for all three roles; Current, set by MoveTo, is the state that Value and ChartOf
// read.
class FixtureReport : public ReportRecords, public ReportVariableSource, public ReportChartSource {
public:
    // Records only fixes what RecordCount reports; nothing is loaded until MoveTo, so Current
    // starts at 0.
    explicit FixtureReport(int Records) : m_records(Records) {}

    // Value for every record ("%1" becomes the record number), or for one.
    void Set(const QString& Name, const QString& Text) { m_values.insert(Name.toLower(), Text); }
    // Without a set value a name answers "Name@record" when echoing, else "".
    bool Echo = false;
    // Records whose loading fails.
    QSet<int> FailingRecords;
    // (record, chart) pairs that cannot be drawn.
    QSet<std::pair<int, int>> FailingCharts;

    // Each call to MoveTo is logged here, failing ones included, so a test can check the order of
    // visits even when a record cannot be loaded.
    std::vector<int> Moves; // records moved to, in order
    // The record the last successful MoveTo reached, or 0 before any.
    int Current = 0;

    int RecordCount() const override { return m_records; }
    // A failing record still logs the move and sets Error, but Current keeps the previous record,
    // so Value and ChartOf go on answering for that one.
    bool MoveTo(int Record, QString& Error) override {
        Moves.push_back(Record);
        if (FailingRecords.contains(Record)) {
            Error = QStringLiteral("System %1 cannot be loaded.").arg(Record);
            return false;
        }
        Current = Record;
        return true;
    }
    QString Value(const QString& Name) const override {
        // Set stores names lowercased and the lookup lowercases too, so "FIELD_FLOW90" finds what
        // was set as "Field_Flow90".
        const auto it = m_values.constFind(Name.toLower());
        // A set text holding %1 gets the current record number in every place: "System %1: Cooling
        // tower fan CT-%1" at record 3 reads "System 3: Cooling tower fan CT-3".
        if (it != m_values.constEnd())
            return it.value().contains(QLatin1String("%1")) ? it.value().arg(Current) : it.value();
        // Echoing shows which name was asked for at which record, e.g. "Title@2" at record 2;
        // without it an unknown name yields an empty string.
        return Echo ? Name + QLatin1Char('@') + QString::number(Current) : QString();
    }
    // Charts of a typical fan, titled with the chart and the record.
    bool ChartOf(ReportChart Chart, ReportChartData& Data) override {
        // Failing charts are keyed by the current record and the chart's enum value, so a record
        // whose MoveTo failed is never the one checked here.
        if (FailingCharts.contains({Current, static_cast<int>(Chart)}))
            return false;
        ChartInputs in;
        in.SystemTitle = "Fixture";
        in.CompareTitle = "Outlet Damper";
        in.ProjectName = "Riverside central plant";
        in.PaybackMode = "Cumulative (Zero-crossing indicates break-even point)";
        // Points run from 1, and point 1 is 100 % flow with each next point 10 % less, so the
        // present method's power at point 1 is 60 + 100 × 0.9 = 150.
        for (int point = 1; point <= FlowPointCount; ++point) {
            const float flow = static_cast<float>(110 - 10 * point);
            in.FlowPercent[point] = flow;
            in.FlowTime[point] = 10;
            in.PowerCompare[point] = 60 + flow * 0.9F;
            // The drive's power follows the cube of the flow: at 10 % it is 1000 / 9000 + 0.5 ≈
            // 0.61, at 100 % about 111.6.
            in.PowerDrive[point] = flow * flow * flow / 9000.0F + 0.5F;
            // Energy is power times 876, so point 1 of the present method gives 150 × 876 =
            // 131,400.
            in.EnergyCompare[point] = in.PowerCompare[point] * 876;
            in.EnergyDrive[point] = in.PowerDrive[point] * 876;
            // Savings per point are the difference of the two energies, so they shrink toward zero
            // as the drive's cube-law power nears the compare line only at high flow.
            in.EnergySavings[point] = in.EnergyCompare[point] - in.EnergyDrive[point];
            in.Co2Compare[point] = in.EnergyCompare[point] * 0.705F;
            in.Co2Drive[point] = in.EnergyDrive[point] * 0.705F;
        }
        // Six yearly values, the first one negative: the project row runs -690,000, -151,888,
        // 386,224 up to -690,000 + 5 × 538,112 = 2,000,560, the labels the painter test expects.
        for (int year = 1; year <= 6; ++year) {
            in.Payback[year] = -37000.0F + 46444.0F * static_cast<float>(year - 1);
            in.ProjectPayback[year] = -690000.0F + 538112.0F * static_cast<float>(year - 1);
        }
        in.AutoPowerUnits = true;
        // The life-cycle inputs reuse the same starting cost and yearly step as the payback rows
        // above, so both sets of figures agree.
        in.LifeCycle = LifeCycle(TLifeCycleInputs{}, 37000, 46444, 0);
        in.ProjectLifeCycle = LifeCycle(TLifeCycleInputs{}, 690000, 538112, 0);
        // All charts are built from the one input set, and only the one asked for is handed back.
        const SystemCharts charts = BuildSystemCharts(in);
        // A title such as "Chart <enum value> of system 1" lets a test tell which chart of which
        // record ended up where.
        const std::string title = "Chart " + std::to_string(static_cast<int>(Chart)) +
                                  " of system " + std::to_string(Current);
        // Payback and cash-flow charts have their own data types and return here; the five bar
        // charts leave the switch and share the code below.
        switch (Chart) {
        case ReportChart::SystemPayback:
        case ReportChart::ProjectPayback: {
            // A copy, so the title can change without touching the built charts.
            PaybackChartData payback =
                Chart == ReportChart::SystemPayback ? charts.Payback : charts.ProjectPayback;
            payback.Title = title;
            // ReportChartData holds one alternative at a time; this assignment replaces whatever
            // Data held before.
            Data = payback;
            return true;
        }
        case ReportChart::ProjectCashFlow: {
            CashFlowChartData cashFlow = charts.ProjectCashFlow;
            cashFlow.Title = title;
            Data = cashFlow;
            return true;
        }
        case ReportChart::DutyCycle:
        case ReportChart::PowerRequired:
        case ReportChart::EnergyUsage:
        case ReportChart::Co2Emissions:
        case ReportChart::EnergySavings:
            break;
        }
        // The first four bar charts are picked by name, and any other bar case that reaches this
        // point gets the energy savings chart.
        BarChartData bars = Chart == ReportChart::DutyCycle       ? charts.DutyCycle
                            : Chart == ReportChart::PowerRequired ? charts.PowerRequired
                            : Chart == ReportChart::EnergyUsage   ? charts.EnergyUsage
                            : Chart == ReportChart::Co2Emissions  ? charts.Co2Emissions
                                                                  : charts.EnergySavings;
        bars.Title = title;
        Data = bars;
        return true;
    }

    // The same object serves as all three sources, so moving to a record also changes what values
    // and charts answer.
    ReportSources Sources() { return {*this, *this, *this}; }

private:
    int m_records;
    // Keys are lowercased names; a later Set of the same name, in any case, overwrites the earlier
    // text.
    QHash<QString, QString> m_values;
};

// Values of the size a real project gives, for the layout and output tests.
inline void FillTypical(FixtureReport& F) {
    // Names and texts at the length a real project gives; the entries holding %1 take the record
    // number when read, not when set.
    const std::pair<const char*, const char*> values[] = {
        {"COMPANY_INFO_FIELD", "Quellmark Drives Ltd.\n1200 Industrial Parkway, Suite 400\n"
                               "Springfield, IL 62704\nTel. (217) 555-0100"},
        {"PREPBY_INFO_FIELD", "Jordan Avery, Application Engineer\njordan.avery@example.com"},
        {"TO_Field", "To:"},
        {"CUSTOMER_INFO_FIELD", "Ann Lee\nPlant Manager\nRiverside Works\n40 Water Street\n"
                                "Springfield, IL 62701"},
        {"PROJECT_NAME_FIELD", "Riverside central plant"},
        {"SUMMARY_PAGE_UTILITY_LABEL", "River Power & Light"},
        {"Label_UtilRate", "Cost per kWh:"},
        {"fmvPge1_UtilRate_Valu", "$ 0.11"},
        {"Label_UtilAltrRate", "Alternate Rate:"},
        {"fmvPge1_UtilAltrRate_Valu", "$ 0.16"},
        {"Label_UtilInctRebt", "Utility Rebate:"},
        {"fmvPge1_UtilInctRebt_Value", "$ 5,000.0; One-time"},
        {"Label_PresentSystem", "Present System:"},
        {"Label_DriveSystem", "VFD System:"},
        {"SUMMARY_PAGE_PRESENT_SYSTEM_LABEL", "12,345,678 kWh"},
        {"SUMMARY_PAGE_DRIVE_SYSTEM_LABEL", "7,654,321 kWh"},
        {"SUMMARY_PAGE_ENERGY_SAVED_LABEL", "4,691,357 kWh"},
        {"SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", "$ 516,049"},
        {"SUMMARY_PAGE_YEARLY_SAVINGS_LABEL", "$ 538,112"},
        {"SUMMARY_PAGE_PRESENT_SYSTEM_CO2_LABEL", "4,351.85 Ton(s)"},
        {"SUMMARY_PAGE_DRIVE_SYSTEM_CO2_LABEL", "2,698.15 Ton(s)"},
        {"SUMMARY_PAGE_ENERGY_SAVED_CO2_LABEL", "1,653.70 Ton(s)"},
        {"SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL", "1.284 Years"},
        {"SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", "$ 690,000"},
        {"fmvSummary_TotalProjectRebates", "$ 45,000"},
        {"CO2LABEL", "Carbon Dioxide (CO2) savings estimation based on electricity produced from "
                     "Coal at 0.705 lbs of CO2 per kWh"},
        {"WEIGHTLABEL", "Weight Units: English"},
        {"Application_Name", "System %1: Cooling tower fan CT-%1"},
        {"Application_Field01", "Fan System"},
        {"System_ID01", "System %1: Cooling tower fan CT-%1"},
        {"System_ID02", "Fan System"},
        {"System_ID03", "Outlet Damper"},
        {"Label_MotrPowr", "Power:"},
        {"Field_MotrPowr", "150 HP"},
        {"Label_MotrEffc", "Efficiency:"},
        {"Field_MotrEffc", "95.4 %"},
        {"Label_NumbOfSyst", "# Systems:"},
        {"Field_NumbOfSyst", "2"},
        {"Label_DrivData", "Variable Frequency Drive Data"},
        {"Label_CataNumb", "Catalog #:"},
        {"Field_CataNumb", "QD-150-480-E"},
        {"Label_DrivPric", "Drive Cost:"},
        {"Field_DrivPric", "$ 18,500"},
        {"Label_DrivInstCost", "Install Cost:"},
        {"Field_DrivInstCost", "$ 4,200"},
        {"Field_OPR_LABEL1", "Hours per Day:"},
        {"Field_Operation01", "24 Hours"},
        {"Field_OPR_LABEL2", "Days per Week:"},
        {"Field_Operation02", "7 Days"},
        {"Field_OPR_LABEL3", "Weeks per Year:"},
        {"Field_Operation03", "52 Weeks"},
        {"Field_TOTHOURS_LABEL", "Total Hours:"},
        {"Field_TotalHours", "8,760 Hours/Year"},
        {"Label_UtilMotrPowrRebt", "Utility Incentive:"},
        {"Field_UtilMotrPowrRebt", "$ 30.0 per HP; One-time"},
        {"Field_Savings01", "8,760 Hours"},
        {"Field_SavingsTotal01", "17,520 Hours"},
        {"Field_Savings02", "1,034,567 kWh"},
        {"Field_SavingsTotal02", "2,069,134 kWh"},
        {"Field_Savings03", "612,345 kWh"},
        {"Field_SavingsTotal03", "1,224,690 kWh"},
        {"Field_SavingsTotal", "422,222 kWh"},
        {"Field_SavingsTotalTotal", "844,444 kWh"},
        {"Field_EstimationSingle01", "$ 46,444"},
        {"Field_EstimationTotal01", "$ 92,889"},
        {"Field_EstimationSingle02", "$ 1,234"},
        {"Field_EstimationTotal02", "$ 2,468"},
        {"Field_EstimationSingle03", "$ 47,678"},
        {"Field_EstimationTotal03", "$ 95,357"},
        {"Field_SimplePaybackTime", "0.403 Years"},
        {"Field_Single_CFP01", "364.68 Ton(s)"},
        {"Field_Total_CFP01", "729.36 Ton(s)"},
        {"Field_Single_CFP02", "215.85 Ton(s)"},
        {"Field_Total_CFP02", "431.70 Ton(s)"},
        {"Field_Single_CFP03", "148.83 Ton(s)"},
        {"Field_Total_CFP03", "297.66 Ton(s)"},
        {"Field_TotalPaybackY101", "$ -37,000"},
        {"Field_TotalPaybackYT01", "$ -37,000"},
        {"Field_TotalPaybackY102", "$ -8,400"},
        {"Field_TotalPaybackYT02", "$ -8,400"},
        {"Field_TotalPaybackY103", "$ 9,000"},
        {"Field_TotalPaybackYT03", "$ 9,000"},
        {"Field_SavdUtilDmndChrg_Yer1", "$ 2,468"},
        {"Field_SavdUtilDmndChrg_Yer2", "$ 2,468"},
        {"Field_SavdUtilDmndChrg_Yer3", "$ 2,468"},
        {"Field_SavdUtilDmndChrg_Yer4", "$ 2,468"},
        {"Field_SavdUtilDmndChrg_Yer5", "$ 2,468"},
        {"Field_SavdUtilDmndChrg_Totl", "$ 12,340"},
        {"Field_TotalPaybackY104", "$ 92,889"},
        {"Field_TotalPaybackY204", "$ 92,889"},
        {"Field_TotalPaybackY304", "$ 92,889"},
        {"Field_TotalPaybackY404", "$ 92,889"},
        {"Field_TotalPaybackY504", "$ 92,889"},
        {"Field_TotalPaybackYT04", "$ 464,445"},
        {"Field_TotalPaybackTotal01", "$ 58,957"},
        {"Field_TotalPaybackTotal02", "$ 154,314"},
        {"Field_TotalPaybackTotal03", "$ 249,671"},
        {"Field_TotalPaybackTotal04", "$ 345,028"},
        {"Field_TotalPaybackTotal05", "$ 440,385"},
        {"Field_TotalPaybackTTotal01", "$ 440,385"},
    };
    // Each pair goes through Set, so the names end up lowercased like every other key.
    for (const auto& [name, text] : values)
        F.Set(QString::fromUtf8(name), QString::fromUtf8(text));
    // k = 1 to 10 gives the rows 100, 90 … 10, matching the chart's flow points; rows 80, 50 and
    // 20 (k = 3, 6, 9) get rate "A", the rest "B".
    for (int k = 1; k <= 10; ++k) {
        const QString row = QString::number(110 - 10 * k);
        F.Set(QStringLiteral("Field_Rate") + row,
              k % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        // The number is filled in here, so Field_Flow100 reads "100 %" with no %1 left for Value
        // to replace.
        F.Set(QStringLiteral("Field_Flow") + row, QStringLiteral("%1 %").arg(110 - 10 * k));
        F.Set(QStringLiteral("Field_TimeFlow") + row, QStringLiteral("10 %"));
        F.Set(QStringLiteral("Field_TimeHFlow") + row, QStringLiteral("876"));
    }
}
