/*
 * Writes a calculated project to a spreadsheet file with five sheets: project inputs and totals,
 * one row per system, duty-cycle points, payback tables and a life-cycle cash flow.
 * WriteProjectWorkbook collects the figures once and hands the same record to every sheet writer.
 * The duty-cycle and payback writers also read the engine's analyses directly by each system's
 * index. Cell and AbsoluteCell turn zero-based positions into A1 references for the cash-flow
 * formulas, and Headers gives each table sheet a frozen, taller header row.
 */
#include "workbook/project_workbook.h"

#include "app/system_texts.h"
#include "workbook/project_figures.h"
#include "workbook/xlsx_book.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Turns a zero-based row and column into an A1 reference, building the letters from the right in a
// base-26 scheme with no zero digit. Example: Cell(0, 27) starts with c = 28 and puts B since (28
// - 1) % 26 = 1. It then moves to c = 27 / 26 = 1, prepends A, and gives AB1.
std::string Cell(int Row, int Column) {
    std::string name;
    for (int c = Column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name + std::to_string(Row + 1);
}

// Splits the reference at its first digit and puts a dollar sign before the letters and before the
// row, so Cell(1, 6) = G2 becomes $G$2, a reference that stays fixed when a formula is copied.
std::string AbsoluteCell(int Row, int Column) {
    const std::string cell = Cell(Row, Column);
    const auto digits = cell.find_first_of("0123456789");
    return "$" + cell.substr(0, digits) + "$" + cell.substr(digits);
}

// Writes the header cells of row 0 and sets each column's width, so Widths needs at least as many
// entries as Names. The header row is made 45 high, and row 0 and column 0 are frozen so both stay
// visible while scrolling.
void Headers(lxw_worksheet* Sheet, const XlsxBook& Book, const std::vector<std::string>& Names,
             const std::vector<double>& Widths) {
    for (std::size_t c = 0; c < Names.size(); ++c) {
        WriteText(Sheet, 0, static_cast<int>(c), Names[c], Book.Header);
        worksheet_set_column(Sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), Widths[c],
                             nullptr);
    }
    worksheet_set_row(Sheet, 0, 45, nullptr);
    worksheet_freeze_panes(Sheet, 1, 1);
}

// ---- Project ----

void WriteProjectSheet(XlsxBook& Book, const AppContext& App, const ProjectFigures& P) {
    lxw_worksheet* sheet = Book.AddSheet("Project");
    worksheet_set_column(sheet, 0, 0, 34, nullptr);
    worksheet_set_column(sheet, 1, 1, 22, nullptr);
    worksheet_set_column(sheet, 2, 2, 14, nullptr);
    const TCustomerValues& w = App.Document.Customer();
    const TUtilityValues& u = App.Document.Utility();
    // One row counter is shared by the text, number and heading lambdas below, and each moves it
    // past what it wrote.
    int row = 0;
    auto text = [&](const char* Label, const std::string& Value) {
        WriteText(sheet, row, 0, Label, Book.Label);
        WriteText(sheet, row, 1, Value);
        ++row;
    };
    // Unit goes to the third column only when non-empty; None is the text handed to WriteNumberOr
    // alongside the optional value.
    auto number = [&](const char* Label, std::optional<double> Value, lxw_format* Format,
                      const std::string& Unit = {}, const char* None = "none") {
        WriteText(sheet, row, 0, Label, Book.Label);
        WriteNumberOr(sheet, row, 1, Value, Format, None);
        if (!Unit.empty())
            WriteText(sheet, row, 2, Unit);
        ++row;
    };
    // Every heading but the first is preceded by one empty row, and the heading itself takes the
    // next row.
    auto heading = [&](const char* Title) {
        if (row > 0)
            ++row;
        WriteText(sheet, row++, 0, Title, Book.Header);
    };
    heading("Project");
    text("Project name", w.ProjectName);
    text("Company", w.Company);
    text("Contact", w.Contact);
    text("Title", w.Title);
    text("Address", w.Address);
    text("City", w.City);
    text("State", w.State);
    text("Zip", w.Zip);
    text("Country", w.Country);
    // An area code, when present, is joined to the number with a space.
    text("Telephone", w.AreaCode.empty() ? w.Telephone : w.AreaCode + " " + w.Telephone);
    text("E-mail", w.Email);
    heading("Utility");
    text("Utility", u.Name);
    number("Energy rate", u.Rate, Book.Rate, "per kWh");
    number("Alternate rate", u.AlternateRate, Book.Rate, "per kWh");
    // Only TDemandUnit::Kva shows kVA; any other demand unit shows kW.
    const std::string demandUnit = u.DemandUnit == TDemandUnit::Kva ? "kVA" : "kW";
    number("Demand charge", u.DemandCharge, Book.Money, "per " + demandUnit + " and month");
    number("Demand charge rebate", u.DemandRebate, Book.Money, "per " + demandUnit);
    number("Project incentive", u.ProjectRebate, Book.Money);
    text("Incentive interval", u.IncentiveYearly ? "Yearly" : "One-time");
    heading("Life cycle");
    const TLifeCycleInputs& in = P.LifeCycle.Inputs;
    number("Life", in.LifeYears, Book.Whole, "years");
    // The inputs hold percentages, so dividing by 100 gives the fraction a percent format expects:
    // 7.5 becomes 0.075.
    number("Discount rate", in.DiscountRatePercent / 100, Book.Percent, "per year");
    number("Energy price escalation", in.EscalationPercent / 100, Book.Percent, "per year");
    heading("Project totals (drive against the present methods)");
    // This counts the collected systems, while the next line counts all identical units.
    number("Systems", static_cast<double>(P.Systems.size()), Book.Whole);
    number("Identical systems in all", P.Units, Book.Whole);
    number("Energy with the drives", P.VfdEnergy, Book.Whole, "kWh/yr");
    number("Energy with the present methods", P.PresentEnergy, Book.Whole, "kWh/yr");
    number("Energy saved", P.SavedEnergy, Book.Whole, "kWh/yr");
    number("Cost saved", P.SavedCost, Book.Money, "per year");
    number("Demand charge saved", P.SavedDemandCharge, Book.Money, "per year");
    number("Investment", P.Investment, Book.Money);
    // Simple payback goes through WritePayback rather than the number lambda, so the row is
    // advanced by hand with the unit.
    WriteText(sheet, row, 0, "Simple payback", Book.Label);
    WritePayback(sheet, row, 1, P.SimplePayback, Book.Years);
    WriteText(sheet, row++, 2, "years");
    number("CO2 saved", P.SavedCo2, Book.Whole, P.WeightUnit + "/yr");
    number("Net investment", P.LifeCycle.NetInvestment, Book.Money);
    number("Net present value", P.LifeCycle.NetPresentValue, Book.Money);
    number("Internal rate of return", P.LifeCycle.InternalRateOfReturn, Book.Percent);
    // The fallback text names the life, for example not within 20 years; the string outlives the
    // call below, so its c_str stays valid there.
    const std::string notReached = "not within " + std::to_string(in.LifeYears) + " years";
    number("Discounted payback", P.LifeCycle.DiscountedPaybackYears, Book.Years, "years",
           notReached.c_str());
    number("Savings-to-investment ratio", P.LifeCycle.SavingsToInvestmentRatio, Book.Decimal);
}

// ---- Systems ----

// The drive with static head beside the cube-law columns, when any system has
// it: its inputs and its figures for every system, the project's below them.
void WriteStaticHeadColumns(lxw_worksheet* Sheet, const XlsxBook& Book, const ProjectFigures& P,
                            int TotalRow) {
    // Column 18 is the first one after columns 0 to 17, which WriteSystemsSheet fills.
    constexpr int first = 18;
    const std::string cur = P.Currency.empty() ? "" : " (" + P.Currency + ")";
    const std::vector<std::string> names = {"Static head (%)",
                                            "Minimum speed (%)",
                                            "Energy with the drive, static head (kWh/yr)",
                                            "Energy saved, static head (kWh/yr)",
                                            "Cost saved per year, static head" + cur,
                                            "Simple payback, static head (years)"};
    for (std::size_t c = 0; c < names.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(first + static_cast<int>(c));
        WriteText(Sheet, 0, col, names[c], Book.Header);
        worksheet_set_column(Sheet, col, col, 16, nullptr);
    }
    // The total row leaves share and minimum speed empty and uses the total formats for energy and
    // cost; payback uses Book.Years in both cases.
    const auto write = [&](int Row, const StaticHeadFigures& f, bool Total) {
        const auto r = static_cast<lxw_row_t>(Row);
        if (!Total) {
            worksheet_write_number(Sheet, r, first, f.SharePercent, Book.Decimal);
            worksheet_write_number(Sheet, r, first + 1, f.MinimumSpeedPercent, Book.Whole);
        }
        worksheet_write_number(Sheet, r, first + 2, f.VfdEnergy,
                               Total ? Book.TotalWhole : Book.Whole);
        worksheet_write_number(Sheet, r, first + 3, f.SavedEnergy,
                               Total ? Book.TotalWhole : Book.Whole);
        worksheet_write_number(Sheet, r, first + 4, f.SavedCost,
                               Total ? Book.TotalMoney : Book.Money);
        WritePayback(Sheet, Row, first + 5, f.SimplePayback, Book.Years);
    };
    // System rows start at 1 and follow P.Systems in order, so they line up with the rows
    // WriteSystemsSheet wrote.
    int row = 1;
    for (const SystemFigures& s : P.Systems) {
        // A system without static head: the drive's own figures, as the engine's second
        // estimate equals them then.
        StaticHeadFigures f = s.StaticHead;
        if (!f.Shown)
            f = {false, 0, 0, s.VfdEnergy, s.SavedEnergy, s.SavedCost, s.SimplePayback};
        write(row++, f, false);
    }
    // TotalRow is the systems sheet's total row, one below the last system.
    write(TotalRow, P.StaticHead, true);
}

void WriteSystemsSheet(XlsxBook& Book, const ProjectFigures& P) {
    lxw_worksheet* sheet = Book.AddSheet("Systems");
    const std::string cur = P.Currency.empty() ? "" : " (" + P.Currency + ")";
    Headers(sheet, Book,
            {"System", "Application", "Present method", "Identical systems",
             "Motor power (" + P.PowerUnit + ")", "Hours per year",
             "Energy with the drive (kWh/yr)", "Energy with the present method (kWh/yr)",
             "Energy saved (kWh/yr)", "Cost saved per year" + cur,
             "Demand charge saved per year" + cur, "Investment" + cur, "Simple payback (years)",
             "Net present value (a system: one unit)" + cur, "Internal rate of return",
             "Discounted payback (years)", "Savings-to-investment ratio",
             "CO2 saved (" + P.WeightUnit + "/yr)"},
            {28, 18, 18, 10, 10, 10, 14, 14, 14, 14, 14, 14, 10, 16, 12, 12, 12, 14});
    int row = 1;
    for (const SystemFigures& s : P.Systems) {
        WriteText(sheet, row, 0, s.Name);
        WriteText(sheet, row, 1, s.Application);
        WriteText(sheet, row, 2, s.PresentMethod);
        // The eight values fill columns 3 to 10 in this order, from identical systems to demand
        // charge saved, matching the headers.
        const std::array<std::pair<double, lxw_format*>, 8> numbers = {{
            {s.Units, Book.Whole},
            {s.MotorPower, Book.Decimal},
            {s.HoursPerYear, Book.Whole},
            {s.VfdEnergy, Book.Whole},
            {s.PresentEnergy, Book.Whole},
            {s.SavedEnergy, Book.Whole},
            {s.SavedCost, Book.Money},
            {s.SavedDemandCharge, Book.Money},
        }};
        int c = 3;
        for (const auto& [value, format] : numbers)
            worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c++),
                                   value, format);
        // Columns 11 to 17 are written one by one because their formats and missing-value texts
        // differ.
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 11, s.Investment, Book.Money);
        WritePayback(sheet, row, 12, s.SimplePayback, Book.Years);
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 13, s.LifeCycle.NetPresentValue,
                               Book.Money);
        WriteNumberOr(sheet, row, 14, s.LifeCycle.InternalRateOfReturn, Book.Percent, "none");
        WriteNumberOr(sheet, row, 15, s.LifeCycle.DiscountedPaybackYears, Book.Years,
                      "not reached");
        WriteNumberOr(sheet, row, 16, s.LifeCycle.SavingsToInvestmentRatio, Book.Decimal, "none");
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 17, s.SavedCo2, Book.Whole);
        ++row;
    }
    // The project's totals, its own finance included: of all units, where a
    // system's row holds one unit's finance.
    WriteText(sheet, row, 0, "Project (all systems)", Book.TotalLabel);
    // The whole total row first gets blanks in the total label format. This way, the columns the
    // totals skip (application, present method, motor power, hours) are still styled, and the
    // numbers below overwrite the others.
    for (int c = 1; c <= 17; ++c)
        worksheet_write_blank(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                              Book.TotalLabel);
    const auto r = static_cast<lxw_row_t>(row);
    worksheet_write_number(sheet, r, 3, P.Units, Book.TotalWhole);
    worksheet_write_number(sheet, r, 6, P.VfdEnergy, Book.TotalWhole);
    worksheet_write_number(sheet, r, 7, P.PresentEnergy, Book.TotalWhole);
    worksheet_write_number(sheet, r, 8, P.SavedEnergy, Book.TotalWhole);
    worksheet_write_number(sheet, r, 9, P.SavedCost, Book.TotalMoney);
    worksheet_write_number(sheet, r, 10, P.SavedDemandCharge, Book.TotalMoney);
    worksheet_write_number(sheet, r, 11, P.Investment, Book.TotalMoney);
    WritePayback(sheet, row, 12, P.SimplePayback, Book.Years);
    worksheet_write_number(sheet, r, 13, P.LifeCycle.NetPresentValue, Book.TotalMoney);
    WriteNumberOr(sheet, row, 14, P.LifeCycle.InternalRateOfReturn, Book.Percent, "none");
    WriteNumberOr(sheet, row, 15, P.LifeCycle.DiscountedPaybackYears, Book.Years, "not reached");
    WriteNumberOr(sheet, row, 16, P.LifeCycle.SavingsToInvestmentRatio, Book.Decimal, "none");
    worksheet_write_number(sheet, r, 17, P.SavedCo2, Book.TotalWhole);
    // The static-head columns are added only when the project reports static head, and they get
    // this row as their total row.
    if (P.StaticHead.Shown)
        WriteStaticHeadColumns(sheet, Book, P, row);

    // With no systems the chart's ranges would run from row 1 to row 0, so no chart is made.
    if (P.Systems.empty())
        return;
    lxw_chart* chart = workbook_add_chart(Book.Book(), LXW_CHART_BAR);
    // Rows 1 to last hold the systems, so three systems give rows 1 to 3, with names from column 0
    // as categories and energy saved from column 8 as the bars.
    const auto last = static_cast<lxw_row_t>(P.Systems.size());
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, "Systems", 1, 0, last, 0);
    chart_series_set_values(series, "Systems", 1, 8, last, 8);
    chart_series_set_name(series, "Energy saved (kWh/yr)");
    chart_title_set_name(chart, "Energy saved per system");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    chart_axis_set_num_format(chart->y_axis, "#,##0");
    lxw_chart_options options{};
    options.x_scale = 1.5;
    // The chart grows taller with the system count: 15 systems give a height scale of 2.
    options.y_scale = 1.0 + static_cast<double>(P.Systems.size()) / 15;
    // The chart sits two rows below the total row, in the first column.
    worksheet_insert_chart_opt(sheet, r + 2, 0, chart, &options);
}

// ---- Duty cycles ----

void WriteDutyCycleSheet(XlsxBook& Book, const AppContext& App, const ProjectFigures& P) {
    lxw_worksheet* sheet = Book.AddSheet("Duty cycles");
    Headers(sheet, Book,
            {"System", "Point", "Flow (%)", "Time (%)", "Alternate rate", "Hours per year",
             "Power with the drive (kW)", "Energy with the drive (kWh/yr)",
             "Power with the present method (kW)", "Energy with the present method (kWh/yr)"},
            {28, 7, 9, 9, 10, 10, 12, 14, 12, 14});
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    int row = 1;
    for (const SystemFigures& f : P.Systems) {
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(f.Index);
        // Each system takes FlowPointCount consecutive rows, one per flow point, and row advances
        // with p so the next system starts right after.
        for (int p = 1; p <= FlowPointCount; ++p, ++row) {
            const auto r = static_cast<lxw_row_t>(row);
            WriteText(sheet, row, 0, f.Name);
            worksheet_write_number(sheet, r, 1, p, nullptr);
            // Flow, time share and hours come from the drive's entries at FcVfd; the yes/no column
            // answers Peak_Select for the point under the Alternate rate header.
            worksheet_write_number(sheet, r, 2, s.FlowPercent_FlowPercent(FcVfd, p), Book.Whole);
            worksheet_write_number(sheet, r, 3, s.FlowPercent_FlowTime(FcVfd, p), Book.Whole);
            WriteText(sheet, row, 4, s.Peak_Select(p) ? "yes" : "no");
            worksheet_write_number(sheet, r, 5, s.FlowPercent_OperatingTimePerYear(FcVfd, p),
                                   Book.Whole);
            int c = 6;
            // Columns 6 and 7 take power and energy with the drive, and columns 8 and 9 take the
            // same for the present method at FC 3.
            for (const int fc : {FcVfd, PresentMethodIndex}) {
                worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c++),
                                       s.FlowPercent_OperatingPowerRequiredTotal(fc, p),
                                       Book.Decimal);
                worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c++),
                                       s.FlowPercent_OperatingPowerPerYearTotal(fc, p), Book.Whole);
            }
        }
    }
}

// ---- Payback ----

struct PaybackLine {
    const char* Name;
    // Both accessors take a flow-control index and a payback column; System is null for a line
    // that only the project has.
    double (TZelEnergySystemAnalysis::*System)(int, int) const;
    double (TZelEnergyProjectAnalysis::*Project)(int, int) const;
};

// This order is the row order of every table, and Cumulative cash flow must stay at position 9,
// the value of kCumulativeLine.
const std::array<PaybackLine, 10> kPaybackLines = {{
    {"Drive cost", &TZelEnergySystemAnalysis::PaybackPerYear_EquipmentCostTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_EquipmentCostTotal},
    {"Installation cost", &TZelEnergySystemAnalysis::PaybackPerYear_InstallationCostTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_InstallationCostTotal},
    {"Expenses", &TZelEnergySystemAnalysis::PaybackPerYear_ExpensesTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_ExpensesTotal},
    {"Energy cost saved", &TZelEnergySystemAnalysis::PaybackPerYear_SavedOperatingCostTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_SavedOperatingCostTotal},
    {"Demand charge saved", &TZelEnergySystemAnalysis::PaybackPerYear_SavedUtilityDemandChargeTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_SavedUtilityDemandChargeTotal},
    {"Cost saved", &TZelEnergySystemAnalysis::PaybackPerYear_SavedCostTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_SavedCostTotal},
    {"Project incentive", nullptr,
     &TZelEnergyProjectAnalysis::PaybackPerYear_UtilityIncentiveTotal},
    {"Rebates", &TZelEnergySystemAnalysis::PaybackPerYear_UtilityRebateTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_UtilityRebateTotal},
    {"Net cash flow", &TZelEnergySystemAnalysis::PaybackPerYear_PaybackTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_PaybackTotal},
    {"Cumulative cash flow", &TZelEnergySystemAnalysis::PaybackPerYear_CumulativePaybackTotal,
     &TZelEnergyProjectAnalysis::PaybackPerYear_CumulativePaybackTotal},
}};

// Valid as a row offset only in the project table, where every line is written; system tables skip
// the incentive line.
constexpr int kCumulativeLine = 9;

void WritePaybackSheet(XlsxBook& Book, const AppContext& App, const ProjectFigures& P) {
    lxw_worksheet* sheet = Book.AddSheet("Payback");
    Headers(sheet, Book,
            {"Item", "Purchase", "Year 1", "Year 2", "Year 3", "Year 4", "Year 5", "5 years"},
            {30, 14, 14, 14, 14, 14, 14, 14});
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    int row = 1;
    // Writes a title row, then one row for each line that Value answers at column 1, filled across
    // every payback column, then one empty row. It returns the row of the first line.
    auto table = [&](const std::string& Title, auto Value) {
        WriteText(sheet, row++, 0, Title, Book.Label);
        const int first = row;
        for (const PaybackLine& line : kPaybackLines) {
            // A line whose accessor is missing gives nullopt and is left out of the table
            // altogether.
            if (!Value(line, 1))
                continue;
            WriteText(sheet, row, 0, std::string("  ") + line.Name);
            // Payback column y lands in sheet column y, so column 1 is Purchase and the years
            // follow in the headers' order.
            for (int y = 1; y <= PaybackColumnCount; ++y)
                worksheet_write_number(sheet, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(y), *Value(line, y), Book.Money);
            ++row;
        }
        ++row;
        return first;
    };
    // All payback figures are read for the present method at FC 3, the method the drive is
    // compared against.
    const int projectFirst = table("Project", [&](const PaybackLine& L, int Y) {
        return std::optional<double>((project.*L.Project)(PresentMethodIndex, Y));
    });
    for (const SystemFigures& f : P.Systems) {
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(f.Index);
        table(f.Name, [&](const PaybackLine& L, int Y) {
            // Systems have no project incentive, so that line's null accessor yields nullopt and
            // the line is skipped.
            return L.System ? std::optional<double>((s.*L.System)(PresentMethodIndex, Y))
                            : std::nullopt;
        });
    }
    // The project's cumulative cash flow, year by year.
    lxw_chart* chart = workbook_add_chart(Book.Book(), LXW_CHART_COLUMN);
    // The project table is written first and keeps all ten lines, so its cumulative line sits
    // exactly nine rows below its first line.
    const auto cumulative = static_cast<lxw_row_t>(projectFirst + kCumulativeLine);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // The categories are the header cells Year 1 to Year 5 in columns 2 to 6, skipping Purchase
    // and the 5-year total; the values take the same columns of the cumulative row.
    chart_series_set_categories(series, "Payback", 0, 2, 0, 6);
    chart_series_set_values(series, "Payback", cumulative, 2, cumulative, 6);
    chart_series_set_name(series, "Cumulative cash flow");
    chart_title_set_name(chart, "Project payback");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // The chart is placed at column 9, right of the eight table columns.
    worksheet_insert_chart(sheet, 1, 9, chart);
}

// ---- Cash flow ----

void WriteCashFlowSheet(XlsxBook& Book, const ProjectFigures& P) {
    lxw_worksheet* sheet = Book.AddSheet("Cash flow");
    Headers(sheet, Book,
            {"Year", "Cash flow", "Discounted cash flow", "Discounted cumulative cash flow", "", "",
             "Computed", "Formula"},
            {8, 16, 16, 18, 3, 30, 16, 16});
    const TLifeCycleResult& lc = P.LifeCycle;
    // CashFlow holds year 0 and then each year of the life, so a 20-year life gives 21 entries,
    // written to rows 1 to 21.
    const int years = static_cast<int>(lc.CashFlow.size()) - 1;
    const int first = 1;
    const int last = first + years;
    const std::string rate = AbsoluteCell(1, 6); // the discount rate, which may be changed
    const double d = lc.Inputs.DiscountRatePercent / 100;
    // The cumulative discounted flows are computed here so that every formula cell carries a
    // cached result matching the engine.
    const std::vector<double> cumulative = DiscountedCumulativeCashFlow(lc.CashFlow, d);
    for (int t = 0; t <= years; ++t) {
        const int row = first + t;
        const auto r = static_cast<lxw_row_t>(row);
        const auto flow = lc.CashFlow[static_cast<std::size_t>(t)];
        worksheet_write_number(sheet, r, 0, t, nullptr);
        worksheet_write_number(sheet, r, 1, flow, Book.Money);
        // Each year is discounted by its own year number from column A; for t = 2 in row 3 the
        // formula reads =B4/(1+$G$2)^A4.
        const std::string discounted = "=" + Cell(row, 1) + "/(1+" + rate + ")^" + Cell(row, 0);
        // The cached result is the year's step in the cumulative series, so year 0 gets its whole
        // cumulative value.
        const double discountedValue = cumulative[static_cast<std::size_t>(t)] -
                                       (t > 0 ? cumulative[static_cast<std::size_t>(t - 1)] : 0.0);
        worksheet_write_formula_num(sheet, r, 2, discounted.c_str(), Book.Money, discountedValue);
        // Year 0 copies its discounted value, and later years add theirs to the cell above, as in
        // =D3+C4 for row 3.
        const std::string running =
            t == 0 ? "=" + Cell(row, 2) : "=" + Cell(row - 1, 3) + "+" + Cell(row, 2);
        worksheet_write_formula_num(sheet, r, 3, running.c_str(), Book.Money,
                                    cumulative[static_cast<std::size_t>(t)]);
    }
    // flows leaves out year 0 because NPV discounts its first value by one period, so the year-0
    // flow is added undiscounted below; all includes year 0 for IRR.
    const std::string flows = Cell(first + 1, 1) + ":" + Cell(last, 1);
    const std::string all = Cell(first, 1) + ":" + Cell(last, 1);
    WriteText(sheet, 1, 5, "Discount rate (change it here)", Book.Label);
    // G2 is the cell that rate points at, so changing it recalculates the discounted columns and
    // the NPV formula.
    worksheet_write_number(sheet, 1, 6, d, Book.Percent);
    WriteText(sheet, 2, 5, "Net present value", Book.Label);
    worksheet_write_number(sheet, 2, 6, lc.NetPresentValue, Book.Money);
    // Column G keeps the engine's figure and column H the spreadsheet formula, so the two can be
    // compared; for a 5-year life the formula reads =B2+NPV($G$2,B3:B7).
    worksheet_write_formula_num(sheet, 2, 7,
                                ("=" + Cell(first, 1) + "+NPV(" + rate + "," + flows + ")").c_str(),
                                Book.Money, lc.NetPresentValue);
    WriteText(sheet, 3, 5, "Internal rate of return", Book.Label);
    WriteNumberOr(sheet, 3, 6, lc.InternalRateOfReturn, Book.Percent, "none");
    // With no engine IRR, the formula is written without a cached result and the value is left to
    // the spreadsheet's recalculation.
    if (lc.InternalRateOfReturn)
        worksheet_write_formula_num(sheet, 3, 7, ("=IRR(" + all + ")").c_str(), Book.Percent,
                                    *lc.InternalRateOfReturn);
    else
        worksheet_write_formula(sheet, 3, 7, ("=IRR(" + all + ")").c_str(), Book.Percent);
    WriteText(sheet, 4, 5, "Discounted payback (years)", Book.Label);
    WriteNumberOr(sheet, 4, 6, lc.DiscountedPaybackYears, Book.Years, "not reached");
    WriteText(sheet, 5, 5, "Savings-to-investment ratio", Book.Label);
    WriteNumberOr(sheet, 5, 6, lc.SavingsToInvestmentRatio, Book.Decimal, "none");
    WriteText(sheet, 6, 5, "Net investment", Book.Label);
    worksheet_write_number(sheet, 6, 6, lc.NetInvestment, Book.Money);
    WriteText(sheet, 7, 5, "Yearly cost saved (first year, before escalation)", Book.Label);
    worksheet_write_number(sheet, 7, 6, lc.YearlySavedCost, Book.Money);
    WriteText(sheet, 8, 5, "Yearly rebates", Book.Label);
    worksheet_write_number(sheet, 8, 6, lc.YearlyRebates, Book.Money);
    WriteText(sheet, 9, 5, "Energy price escalation per year", Book.Label);
    worksheet_write_number(sheet, 9, 6, lc.Inputs.EscalationPercent / 100, Book.Percent);

    // The chart plots column D, the running discounted total, against the years in column A, and
    // sits at row 11 below the summary labels.
    lxw_chart* chart = workbook_add_chart(Book.Book(), LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, "Cash flow", static_cast<lxw_row_t>(first), 0,
                                static_cast<lxw_row_t>(last), 0);
    chart_series_set_values(series, "Cash flow", static_cast<lxw_row_t>(first), 3,
                            static_cast<lxw_row_t>(last), 3);
    chart_series_set_name(series, "Discounted cumulative cash flow");
    chart_title_set_name(chart, "Discounted cumulative cash flow");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    chart_axis_set_name(chart->x_axis, "Year");
    worksheet_insert_chart(sheet, 11, 5, chart);
}

} // namespace

std::optional<std::string> WriteProjectWorkbook(const AppContext& App,
                                                const std::string& FileName) {
    // The figures are collected once, so every sheet shows the same record.
    const ProjectFigures figures = CollectProjectFigures(App);
    XlsxBook book(figures.Currency);
    // An unusable book answers the error text before any sheet is written.
    if (!book.IsValid())
        return "File Error: " + FileName + " could not be written: no temporary folder.";
    // The sheets are added in this order.
    WriteProjectSheet(book, App, figures);
    WriteSystemsSheet(book, figures);
    WriteDutyCycleSheet(book, App, figures);
    WritePaybackSheet(book, App, figures);
    WriteCashFlowSheet(book, figures);
    // Whatever SaveAs answers is returned as it stands.
    return book.SaveAs(FileName);
}
