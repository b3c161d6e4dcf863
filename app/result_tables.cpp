/*
 * Turns calculated results into tab-separated text for pasting into a spreadsheet.
 * BuildProjectTable reads each analysable system of the project, in tree order, into a
 * ProjectTable, and ProjectTableTsv then writes that table's header row and one line per row. The
 * payback and duty-cycle tables are written straight from the last run held in ShownResults. Row
 * and Cell keep the tab grid intact, and CellNumber keeps every number free of grouping so each
 * cell parses as one value.
 */
#include "app/result_tables.h"

#include "app/app_context.h"
#include "app/result_texts.h"
#include "app/system_texts.h"
#include "engine/text_routines.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

// The compared method: the system's own, against the drive.
constexpr int kPresent = 3;

// Joins the cells with tabs and ends the line with a newline; a caller that extends a row must
// first drop that newline, as ProjectTableTsv does.
std::string Row(std::initializer_list<std::string> cells) {
    std::string line;
    for (const std::string& cell : cells) {
        if (!line.empty())
            line += '\t';
        line += cell;
    }
    return line + "\n";
}

// A cell never carries a tab or a line break of its own.
std::string Cell(std::string text) {
    // Replacing rather than removing keeps the text's length, so a title such as "Pump\tA" becomes
    // "Pump A" and cannot split into two cells or two rows.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

// FloatToText gives the number with Decimals places, and its grouping separators are then removed
// so that a figure in the thousands pastes as one number.
std::string CellNumber(double Value, int Decimals) {
    return RemoveThousandsSeparators(FloatToText(0, Decimals, false, Value));
}

std::vector<std::string> ProjectTable::Headers() const {
    std::vector<std::string> headers = {"System",
                                        "Type",
                                        "Flow Control",
                                        "Motor Power (" + PowerUnit + ")",
                                        "Number of Systems",
                                        "Energy Savings (kWh/year)",
                                        "Savings (" + CurrencySymbol + "/year)",
                                        "Payback",
                                        "Payback (years)",
                                        "Net Present Value, one system (" + CurrencySymbol + ")",
                                        "Internal Rate of Return (%)",
                                        "Discounted Payback (years)",
                                        "Savings-to-Investment Ratio",
                                        "CO2 Savings (" + WeightLabel + "/year)"};
    // The two extra headers match the two cells ProjectTableTsv appends to every row when
    // StaticHead is set, so headers and cells stay aligned.
    if (StaticHead) {
        headers.push_back("Savings with Static Head (" + CurrencySymbol + "/year)");
        headers.push_back("Payback with Static Head (years)");
    }
    return headers;
}

// A system the project does not count as analysable gets no row, so the table can hold fewer rows
// than SystemCount.
ProjectTable BuildProjectTable(AppContext& App) {
    TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    ProjectTable table;
    table.PowerUnit = GetPowerUnits(project);
    table.CurrencySymbol = App.Document.state().CurrencySymbol;
    table.WeightLabel = App.Preferences.setup().WeightLabel;
    table.LifeCycle = App.Document.LifeCycle();
    const int count = project.SystemCount();
    for (int position = 1; position <= count; ++position) {
        // The tree's order when it has been built, else index order.
        int index = App.Document.state().SystemOrder[static_cast<std::size_t>(position)];
        // SystemOrder is indexed by the 1-based position; an entry that is no valid system index
        // falls back to the position itself, so position 3 then shows system 3.
        if (!project.IsValidSystemIndex(index))
            index = position;
        // The calculation has initialised every system: the table only reads.
        if (!project.IsAnalysable(index))
            continue;
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(index);
        ProjectTableRow row;
        row.SystemIndex = index;
        row.Title = GetSystemTitle(project, index);
        row.Type = GetSystemType(project, index);
        row.FlowControl = GetSystemFlowControl(project, App.Preferences.setup(), index);
        row.MotorPower = s.Motor_Power(project.Power_Kw_Selected());
        row.Systems = s.Systems();
        // kPresent selects the same compared method for energy, cost, payback and CO2, so every
        // figure in the row compares the same pair.
        row.SavedEnergy = s.FlowControl_SavedOperatingPowerPerYearTotal(kPresent);
        row.SavedCost = s.FlowControl_SavedCostPerYearTotal(kPresent);
        row.PaybackYears = s.FlowControl_PaybackTime(kPresent);
        row.PaybackText = PaybackTimeText(row.PaybackYears);
        row.SavedCo2 = s.FlowControl_SavedCo2WeightPerYearTotal(kPresent);
        row.LifeCycle = SystemLifeCycle(s, table.LifeCycle);
        row.StaticHeadSavedCost = s.StaticHead_SavedCostPerYearTotal();
        row.StaticHeadPaybackYears = s.StaticHead_PaybackTime();
        // The flag only ever turns on, so once one system has static head, every row gets the
        // extra cells.
        table.StaticHead = table.StaticHead || s.HasStaticHead();
        table.Rows.push_back(std::move(row));
    }
    return table;
}

std::string ProjectTableTsv(const ProjectTable& Table) {
    std::string text;
    for (const std::string& header : Table.Headers())
        text += (text.empty() ? "" : "\t") + header;
    text += "\n";
    // A figure that does not exist has no number: its cell stays empty.
    const auto optional = [](const std::optional<double>& value, double scale, int decimals) {
        // scale turns a fraction into the shown unit: an internal rate of return of 0.125, with
        // scale 100 and one decimal, becomes 12.5.
        return value ? CellNumber(*value * scale, decimals) : std::string();
    };
    for (const ProjectTableRow& r : Table.Rows) {
        // An infinite payback has no number, so the years cell stays empty while the payback text
        // cell still carries its wording.
        const bool never = std::isinf(r.PaybackYears);
        const TLifeCycleResult& life = r.LifeCycle;
        // The life-cycle figures as exact as the system calculation shows them.
        text +=
            Row({Cell(r.Title), Cell(r.Type), Cell(r.FlowControl), CellNumber(r.MotorPower, 1),
                 CellNumber(r.Systems, 0), CellNumber(r.SavedEnergy, 0), CellNumber(r.SavedCost, 2),
                 Cell(r.PaybackText), never ? std::string() : CellNumber(r.PaybackYears, 3),
                 CellNumber(life.NetPresentValue, 2), optional(life.InternalRateOfReturn, 100, 1),
                 optional(life.DiscountedPaybackYears, 1, 1),
                 optional(life.SavingsToInvestmentRatio, 1, 2), CellNumber(r.SavedCo2, 2)});
        if (Table.StaticHead) {
            // Row closed the line with a newline; removing it lets the two static-head cells join
            // the same line before a new newline ends it.
            text.pop_back(); // the line continues
            text +=
                "\t" + CellNumber(r.StaticHeadSavedCost, 2) + "\t" +
                (std::isinf(r.StaticHeadPaybackYears) ? std::string()
                                                      : CellNumber(r.StaticHeadPaybackYears, 3)) +
                "\n";
        }
    }
    return text;
}

std::string PaybackTableTsv(const ShownResults& Results) {
    const SystemResults& s = Results.lastRun().System;
    // With Index 0 the last run holds no system, so nothing is written rather than a table of
    // zeros.
    if (s.Index == 0)
        return {};
    // Each entry binds a caption to a reference into the run's payback columns; the order of this
    // array is the order of the output lines.
    const struct {
        const char* Caption;
        const PaybackColumns& Values;
    } rows[] = {
        {"Energy Savings", s.SavedEnergyCostColumns},
        {"Demand Charge Savings", s.SavedDemandChargeColumns},
        {"Utility Rebate", s.UtilityRebate},
        {"Equipment Cost", s.EquipmentCost},
        {"Installation Cost", s.InstallationCostColumns},
        {"Net Cash Flow", s.NetCashFlow},
    };
    const std::string unit = " (" + Results.lastRun().Units.CurrencySymbol + ")";
    std::string text = Cell(s.Title);
    for (int year = 1; year <= 5; ++year)
        text += "\tYear " + std::to_string(year) + unit;
    text += "\t5-Year Total" + unit + "\n";
    for (const auto& row : rows) {
        text += row.Caption;
        // Years 1..5 are the payback columns 2..6, the total is column 7.
        for (int column = PaybackFirstYear; column <= PaybackTotalColumn; ++column)
            text += "\t" + CellNumber(row.Values[static_cast<std::size_t>(column)], 2);
        text += "\n";
    }
    return text;
}

std::string DutyCycleTsv(const ShownResults& Results) {
    std::string text = Row({"Point", "Flow (%)", "Label", "Time (%)", "Rate"});
    // Before any run, only the header row is returned, so a paste still shows the column names.
    if (Results.runCount() == 0)
        return text;
    for (int point = 1; point <= FlowPointCount; ++point) {
        const DutyCycleRowTexts row = dutyCycleRowTexts(Results.lastRun().System, point);
        // Only the label passes through Cell; the percentages come from std::to_string and the
        // rate type is one of two fixed words.
        text += Row({std::to_string(point), row.FlowPercent, Cell(row.FlowPercentLabel),
                     row.FlowTime, row.RateType});
    }
    return text;
}
