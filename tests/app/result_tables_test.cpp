// The result tables as spreadsheet cells: tab-separated, plain numbers in the
// user's notation, units in the headers.
#include "app/result_tables.h"
#include "tests/app/result_fixture.h"
#include "tests/engine/separator_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using ResultTablesTest = ResultFixture;

TEST_F(ResultTablesTest, PaybackTableOfTheShownSystem) {
    EXPECT_EQ(PaybackTableTsv(app.Document.results()), ""); // nothing calculated yet
    AddFan();
    ASSERT_TRUE(Run(1));
    const std::vector<std::string> lines = Lines(PaybackTableTsv(app.Document.results()));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Supply fan AHU-1\tYear 1 ($)\tYear 2 ($)\tYear 3 ($)\tYear 4 ($)\t"
                        "Year 5 ($)\t5-Year Total ($)");
    // Two systems: 5,488.51 saved a year, 7,000 invested in year 1.
    EXPECT_EQ(lines[1], "Energy Savings\t5488.51\t5488.51\t5488.51\t5488.51\t5488.51\t27442.53");
    EXPECT_EQ(lines[4], "Equipment Cost\t6000.00\t0.00\t0.00\t0.00\t0.00\t6000.00");
    EXPECT_EQ(lines[6], "Net Cash Flow\t-1511.49\t3977.01\t9465.52\t14954.02\t20442.53\t20442.53");
}

TEST_F(ResultTablesTest, CellsUseTheUsersDecimalSeparatorWithoutGrouping) {
    SeparatorGuard german(",", ".");
    AddFan();
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Lines(PaybackTableTsv(app.Document.results()))[6],
              "Net Cash Flow\t-1511,49\t3977,01\t9465,52\t14954,02\t20442,53\t20442,53");
    EXPECT_EQ(CellNumber(1234567.891, 2), "1234567,89");
}

TEST_F(ResultTablesTest, DutyCycleRowsAsShown) {
    TZelEnergySystemAnalysis& pump = AddPump();
    pump.SetFlow_PercentLabel(3, "Night\tshift");
    ASSERT_TRUE(Run(1));
    const std::vector<std::string> lines = Lines(DutyCycleTsv(results));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Point\tFlow (%)\tLabel\tTime (%)\tRate");
    EXPECT_EQ(lines[1], "1\t100\t\t20\tOff-Peak/Alternate");
    EXPECT_EQ(lines[2], "2\t80\tSummer\t50\tNormal");
    // A tab inside a label would split its row into the wrong cells.
    EXPECT_EQ(lines[3], "3\t60\tNight shift\t30\tNormal");
}

TEST_F(ResultTablesTest, ProjectTableListsEverySystemInTreeOrder) {
    AddFan();
    TZelEnergySystemAnalysis& never = AddFan();
    never.SetApplication_Description("Exhaust fan");
    SetDutyCycle(never, {{100, 100}});
    AddPump();
    // The tree shows the pump first, then the two fans in reverse order.
    app.Document.state().SystemOrder[1] = 3;
    app.Document.state().SystemOrder[2] = 2;
    app.Document.state().SystemOrder[3] = 1;
    // The table reads what the calculation has initialised.
    bool initialised = false;
    project.InitializeAll(initialised);
    ASSERT_TRUE(initialised);
    const ProjectTable table = BuildProjectTable(app);
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[0].SystemIndex, 3);
    EXPECT_EQ(table.Rows[0].Type, "Pump System");
    EXPECT_EQ(table.Rows[1].PaybackText, "Never");
    EXPECT_TRUE(std::isinf(table.Rows[1].PaybackYears));
    EXPECT_EQ(table.Rows[2].Title, "Supply fan AHU-1");
    EXPECT_NEAR(table.Rows[2].SavedEnergy, 54885.058, 1e-2);
    EXPECT_NEAR(table.Rows[2].SavedCost, 5488.506, 1e-3);
    EXPECT_NEAR(table.Rows[2].PaybackYears, 1.27539, 1e-5);
    const std::vector<std::string> lines = Lines(ProjectTableTsv(table));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "System\tType\tFlow Control\tMotor Power (HP)\tNumber of Systems\t"
                        "Energy Savings (kWh/year)\tSavings ($/year)\tPayback\tPayback (years)\t"
                        "Net Present Value, one system ($)\tInternal Rate of Return (%)\t"
                        "Discounted Payback (years)\tSavings-to-Investment Ratio\t"
                        "CO2 Savings (lbs/year)");
    // One of the two fans over 15 years at 5 %: 3,500 invested, 2,744.25 saved
    // a year; NPV = -3500 + 2744.25 (1 - 1.05^-15) / 0.05 = 24,984.4, and the
    // discounted cumulative flow crosses 0 at 1.36 years.
    EXPECT_EQ(lines[3], "Supply fan AHU-1\tFan System\tNone (Across-the-Line)\t10.0\t2\t54885\t"
                        "5488.51\t1.275 Years\t1.275\t24984.41\t78.4\t1.4\t8.14\t38693.97");
    // The fan always at full flow loses the drive's losses (202.03 a year
    // each): "Never", and no IRR or discounted payback, leave their cells
    // empty; its ratio (-3500 - 202.03 x 10.3797 + 3500) / 3500 is a number.
    EXPECT_NE(lines[2].find("\tNever\t\t-5597.01\t\t\t-0.60\t"), std::string::npos) << lines[2];
    // Listing the systems changes no shown result.
    EXPECT_EQ(results.text(ResultItem::PresentEnergy), "N/A");
}

TEST_F(ResultTablesTest, ProjectTableFollowsTheLifeCycleInputs) {
    AddFan();
    TLifeCycleInputs inputs;
    inputs.LifeYears = 1; // one year of 2,744 saved does not repay 3,500
    app.Document.SetLifeCycle(inputs);
    const ProjectTable table = BuildProjectTable(app);
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(table.LifeCycle.LifeYears, 1);
    const TLifeCycleResult& life = table.Rows[0].LifeCycle;
    EXPECT_EQ(life.CashFlow.size(), 2u);
    EXPECT_FALSE(life.DiscountedPaybackYears.has_value());
    // IRR of -3500, +2744.25: 2744.25 / 3500 - 1.
    ASSERT_TRUE(life.InternalRateOfReturn.has_value());
    EXPECT_NEAR(*life.InternalRateOfReturn, 2744.253 / 3500 - 1, 1e-6);
}

} // namespace
