/*
 * Checks the page plan, the pages the builder makes from a fixture of systems, and the stored
 * layout choices. PlanReport turns options and a system count into an ordered list of page kinds
 * and records, which PlanText flattens to a digit string so each case compares as one line.
 * ReportBuilder is driven through Run, whose sink receives each finished page, or through
 * BuildPage by page index. The fixture records which systems it was asked to load. Texts and
 * FindBlock read finished pages back by walking their bands, blocks, tables and cells.
 */
#include "report/report_builder.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/report_renderer.h"
#include "tests/report/report_fixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The plan as text: kind digit per page, records separated by blanks.
std::string PlanText(const std::vector<ReportPlanEntry>& Plan) {
    // Each kind is written as its enum value plus '0', so the summary, data and chart kinds come
    // out as the digits listed on PlanCase::Pages.
    std::string text;
    int record = 0;
    // A blank goes in only when the record changes and some text already exists, so the first
    // entry never opens with a blank. For example, entries (kind 1, record 1), (2, 1), (2, 2) give
    // "12 2".
    for (const ReportPlanEntry& e : Plan) {
        if (e.Record != record && !text.empty())
            text += ' ';
        record = e.Record;
        text += static_cast<char>('0' + static_cast<int>(e.Kind));
    }
    return text;
}

// Charts must hold at least ReportChartChoiceCount characters. An 'x' ticks the chart in that box
// position and any other character clears it, so "x-x---" ticks boxes 0 and 2 only.
ReportOptions Options(bool estimationOnly, bool systemData, bool chartPages, const char* charts) {
    ReportOptions o;
    o.EstimationPageOnly = estimationOnly;
    o.SystemData = systemData;
    o.ChartPages = chartPages;
    for (int i = 0; i < ReportChartChoiceCount; ++i)
        o.Charts[static_cast<std::size_t>(i)] = charts[i] == 'x';
    return o;
}

// One row of the plan table: the options, the number of systems handed to PlanReport, and the
// expected PlanText.
struct PlanCase {
    const char* Name;
    ReportOptions Choice;
    int Records;
    const char* Pages; // 1 summary, 2 data, 3..5 chart pages; a blank starts the next system
};

TEST(ReportPlan, PagesAndTheirOrderFollowTheLayoutChoices) {
    // Three ticked charts fill chart pages 3 and 4, and five fill 3 to 5, so a chart page holds
    // two charts. With no ticked chart no chart page is planned, and zero systems give an empty
    // plan, without even a summary.
    const PlanCase cases[] = {
        {"everything, three systems", Options(false, true, true, "xxxxxx"), 3, "12345 2345 2345"},
        {"estimation page only", Options(true, true, true, "xxxxxx"), 3, "1"},
        {"charts chosen but none ticked", Options(false, false, true, "------"), 3, "1"},
        {"three charts", Options(false, true, true, "xx-x--"), 2, "1234 234"},
        {"five charts", Options(false, true, true, "xxxxx-"), 1, "12345"},
        {"chart pages only", Options(false, false, true, "-x----"), 3, "13 3 3"},
        {"data pages only", Options(false, true, false, "xxxxxx"), 3, "12 2 2"},
        // Both sections off (a store edited by hand): the data pages stay.
        {"no section", Options(false, false, false, "xxxxxx"), 2, "12 2"},
        {"no systems", Options(false, true, true, "xxxxxx"), 0, ""},
    };
    for (const PlanCase& c : cases)
        EXPECT_EQ(PlanText(PlanReport(c.Choice, c.Records)), c.Pages) << c.Name;
}

TEST(ReportPlan, AFullPlantReportHasAThousandAndOnePages) {
    // 1001 is one summary plus four pages for each of 250 systems: a data page and three chart
    // pages for the six charts ticked by default. The last entry is therefore system 250's third
    // chart page.
    const std::vector<ReportPlanEntry> plan = PlanReport(ReportOptions(), 250);
    ASSERT_EQ(plan.size(), 1001u);
    EXPECT_EQ(plan.back(), (ReportPlanEntry{ReportPageKind::Charts3, 250}));
}

TEST(ReportPlan, ChartPlacesTakeTheTickedChartsInBoxOrder) {
    // Duty cycle and CO2 emissions unticked: four charts on two pages.
    const ReportOptions o = Options(false, true, true, "x-xx-x");
    EXPECT_EQ(ChartsOfPage(o, ReportPageKind::Charts1),
              (std::vector{ReportChart::SystemPayback, ReportChart::PowerRequired}));
    EXPECT_EQ(ChartsOfPage(o, ReportPageKind::Charts2),
              (std::vector{ReportChart::EnergyUsage, ReportChart::EnergySavings}));
    EXPECT_TRUE(ChartsOfPage(o, ReportPageKind::Charts3).empty());
    EXPECT_TRUE(ChartsOfPage(o, ReportPageKind::SystemData).empty());
}

// Pages built from the fixture, in order.
std::vector<ReportPage> Build(FixtureReport& F, const ReportOptions& O,
                              ReportBuilder::Outcome Expected = ReportBuilder::Outcome::Done) {
    // The run keeps a copy of each page, and the sink returns true so the run goes on. The outcome
    // is checked against Expected, and the builder's error text is printed when they differ. The
    // third constructor argument is a fixed text that the summary page shows.
    ReportBuilder builder(F.Sources(), O, QStringLiteral("6/5/2025"));
    std::vector<ReportPage> pages;
    QString error;
    EXPECT_EQ(builder.Run(
                  [&](const ReportPage& p) {
                      pages.push_back(p);
                      return true;
                  },
                  error),
              Expected)
        << error.toStdString();
    return pages;
}

// Every text of a page, cell by cell and block by block, one per line.
QStringList Texts(const ReportPage& Page) {
    // Texts are collected in reading order: each block's heading and text, then for each table its
    // caption and every cell, row by row.
    QStringList texts;
    for (const ReportBand& band : Page.Bands) {
        for (const ReportBlock& block : band.Blocks) {
            texts << block.Heading << block.Text;
            for (const ReportTable& table : block.Tables) {
                texts << table.Caption;
                for (const auto& row : table.Rows)
                    for (const ReportCell& cell : row)
                        texts << cell.Text;
            }
        }
    }
    // Empty and null strings compare equal in QString, so this drops every blank cell and missing
    // heading; the list holds only shown text.
    texts.removeAll(QString());
    return texts;
}

// Returns the first block of that name across all bands, or nullptr when there is none. The
// pointer points into Page and is valid only as long as Page lives.
const ReportBlock* FindBlock(const ReportPage& Page, const QString& Name) {
    for (const ReportBand& band : Page.Bands)
        for (const ReportBlock& block : band.Blocks)
            if (block.Name == Name)
                return &block;
    return nullptr;
}

TEST(ReportBuilder, NumbersEveryPageAndMovesThroughTheSystemsInOrder) {
    FixtureReport f(3);
    const std::vector<ReportPage> pages = Build(f, Options(false, true, true, "xxx---"));
    ASSERT_EQ(pages.size(), 10u); // summary, then data + two chart pages for three systems
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Number counts from 1 and Count is the report's total on every page; pages[9] is system
        // 3's second chart page.
        EXPECT_EQ(pages[i].Number, static_cast<int>(i) + 1);
        EXPECT_EQ(pages[i].Count, 10);
    }
    EXPECT_EQ(pages[9].Record, 3);
    // Moves lists the systems the fixture was asked to load, in order. One entry per system shows
    // that a system is loaded once for all of its pages.
    EXPECT_EQ(f.Moves, (std::vector{1, 2, 3})); // each system loaded once
    // The footer text keeps a trailing space after the total.
    EXPECT_EQ(ReportFooter::PageText(3, 7), QStringLiteral("Page 3 of 7 "));
}

TEST(ReportBuilder, SummaryAndDataPagesShowTheVariablesOfTheirSystem) {
    FixtureReport f(2);
    // With Echo set, the fixture answers each variable with its name and system number, as in
    // COMPANY_INFO_FIELD@1. A text found on a page therefore shows both which field and which
    // system filled it.
    f.Echo = true;
    // Data pages without charts give the summary, then one data page per system: three pages.
    const std::vector<ReportPage> pages = Build(f, Options(false, true, false, "------"));
    ASSERT_EQ(pages.size(), 3u);
    const QStringList summary = Texts(pages[0]);
    for (const char* name :
         {"COMPANY_INFO_FIELD@1", "PROJECT_NAME_FIELD@1", "fmvPge1_UtilRate_Valu@1",
          "SUMMARY_PAGE_YEARLY_SAVINGS_LABEL@1", "fmvSummary_TotalProjectRebates@1",
          "Estimated Payback Time/ROI:", "6/5/2025"})
        EXPECT_TRUE(summary.contains(QLatin1String(name))) << name;
    // The demand charge row of page 1 stays hidden.
    EXPECT_FALSE(summary.contains(QStringLiteral("fmvPge1_UtilDmndChrg_Valu@1")));

    // pages[2] is system 2's data page, so every text here must carry @2 rather than @1. The last
    // name is one cell that joins two variables with a line break.
    const QStringList second = Texts(pages[2]);
    for (const char* name :
         {"Application_Name@2", "System_ID03@2", "Field_Rate100@2", "Field_TimeHFlow10@2",
          "Field_TotalPaybackY503@2", "Field_SavdUtilDmndChrg_Totl@2", "Field_Total_CFP03@2",
          "Field_SimplePaybackTime@2", "Field_TotalHours@2", "CO2LABEL@2\nWEIGHTLABEL@2"})
        EXPECT_TRUE(second.contains(QLatin1String(name))) << name;
    // Rows the template keeps hidden.
    for (const char* name : {"Field_MotrVltg@2", "Field_MotrRpm@2", "Field_MotrPric@2",
                             "Field_FlowMiniHead@2", "FlowPercentLabel1_Value@2"})
        EXPECT_FALSE(second.contains(QLatin1String(name))) << name;
}

// The summary page's labels ("Prepared by:", "Utility Rebate:") stand on one
// line in their columns: the bold report font, less the cells' padding of
// 0.8 mm on either side, measured at the preview's 96 pixels per inch.
TEST(ReportBuilder, SummaryLabelsStandOnOneLine) {
    FixtureReport f(1);
    FillTypical(f);
    // With every section off the data page still stays, as the plan's "no section" row shows, so
    // only pages[0], the summary, is measured.
    const std::vector<ReportPage> pages = Build(f, Options(false, false, false, "------"));
    ASSERT_FALSE(pages.empty());
    // At the screen's resolution and at the picture pages': hinted glyphs
    // are wider at some sizes than others.
    for (const int dpi : {96, ReportPictureDpi}) {
        SCOPED_TRACE(dpi);
        // The image serves only as a paint device that carries the resolution: dpi / 0.0254 turns
        // dots per inch into dots per metre, so 96 dpi gives 3780. QFontMetricsF built on it
        // measures the text at that resolution.
        QImage screen(10, 10, QImage::Format_RGB32);
        screen.setDotsPerMeterX(qRound(dpi / 0.0254));
        screen.setDotsPerMeterY(qRound(dpi / 0.0254));
        QFont bold(ReportRenderer::FontFamily());
        bold.setPointSizeF(8.5);
        bold.setBold(true);
        const QFontMetricsF metrics(bold, &screen);
        int labels = 0;
        for (const ReportBand& band : pages[0].Bands)
            for (const ReportBlock& block : band.Blocks)
                for (const ReportTable& table : block.Tables)
                    for (qsizetype r = table.HeaderRows; r < table.Rows.size(); ++r) {
                        const auto& row = table.Rows[r];
                        if (row.size() < 2 || row[0].Style != ReportTextStyle::Bold ||
                            row[0].Text.isEmpty() || table.ColumnsMm.isEmpty())
                            continue;
                        ++labels;
                        const QString& label = row[0].Text;
                        // The room is the column width less 0.8 mm each side, in inches, times
                        // dpi. A 40 mm column at 96 dpi leaves (40 − 1.6) / 25.4 × 96 ≈ 145
                        // pixels.
                        const double room = (table.ColumnsMm[0] - 2 * 0.8) / 25.4 * dpi;
                        EXPECT_FALSE(label.contains(QLatin1Char('\n'))) << label.toStdString();
                        EXPECT_LE(metrics.horizontalAdvance(label), room) << label.toStdString();
                    }
        // At least three labels must have been measured, so the checks cannot pass by finding
        // none.
        EXPECT_GE(labels, 3);
    }
}

TEST(ReportBuilder, HiddenPairsLeaveNoGap) {
    FixtureReport f(1);
    f.Echo = true;
    // Hours given per year: the day and week pairs are blank and take no room.
    f.Set(QStringLiteral("Field_OPR_LABEL2"), QStringLiteral(" "));
    f.Set(QStringLiteral("Field_Operation02"), QStringLiteral(" "));
    f.Set(QStringLiteral("Field_OPR_LABEL3"), QStringLiteral(" "));
    f.Set(QStringLiteral("Field_Operation03"), QStringLiteral(" "));
    const std::vector<ReportPage> pages = Build(f, Options(false, true, false, "------"));
    // pages[1] is system 1's data page, and the hours table is the third table of its DriveData
    // block.
    const ReportBlock* drive = FindBlock(pages[1], QStringLiteral("DriveData"));
    ASSERT_NE(drive, nullptr);
    const ReportTable& hours = drive->Tables[2];
    EXPECT_EQ(hours.Caption, QStringLiteral("Hours of Operation"));
    // With the day and week pairs gone, two rows remain, and the total hours label moves up to the
    // second row.
    ASSERT_EQ(hours.Rows.size(), 2);
    EXPECT_EQ(hours.Rows[1][0].Text, QStringLiteral("Field_TOTHOURS_LABEL@1"));

    // Without the customer block the "To:" row goes too.
    f.Set(QStringLiteral("TO_Field"), QString());
    f.Set(QStringLiteral("CUSTOMER_INFO_FIELD"), QString());
    const std::vector<ReportPage> again = Build(f, Options(true, true, true, "------"));
    EXPECT_TRUE(FindBlock(again[0], QStringLiteral("TO_Field"))->Tables[0].Rows.isEmpty());
}

TEST(ReportBuilder, ChartsAreDrawnForTheirOwnSystemOrLeftEmpty) {
    FixtureReport f(2);
    // FailingCharts holds (system, chart) pairs that the fixture cannot draw; here it is system
    // 2's power chart.
    f.FailingCharts.insert({2, static_cast<int>(ReportChart::PowerRequired)});
    // Boxes 0 and 2 are system payback and power required, which share one chart page. That gives
    // the summary plus one chart page per system.
    const std::vector<ReportPage> pages = Build(f, Options(false, false, true, "x-x---"));
    ASSERT_EQ(pages.size(), 3u);
    const ReportBlock* project = FindBlock(pages[0], QStringLiteral("fpvSummary_PaybackPerYear"));
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->HasPicture);
    EXPECT_EQ(project->Chart, ReportChart::ProjectPayback);
    // ENERGY_PICTURE2 is the second place on a chart page and holds the second ticked chart.
    const ReportBlock* first = FindBlock(pages[1], QStringLiteral("ENERGY_PICTURE2"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Chart, ReportChart::PowerRequired);
    EXPECT_TRUE(first->HasPicture);
    // System 2's power chart failed: its place stays empty, system 1's is not reused.
    const ReportBlock* second = FindBlock(pages[2], QStringLiteral("ENERGY_PICTURE2"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasPicture);
    EXPECT_TRUE(FindBlock(pages[2], QStringLiteral("ENERGY_PICTURE1"))->HasPicture);
}

TEST(ReportBuilder, EndsOnTheLastRecordEvenWhenAPassPrintsNothing) {
    // System data off, chart pages on, no chart ticked, several systems.
    FixtureReport f(5);
    // The plan for these options is the summary alone. The run must still end Done after loading
    // only system 1, without stepping through systems 2 to 5.
    const std::vector<ReportPage> pages = Build(f, Options(false, false, true, "------"));
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(f.Moves, (std::vector{1}));
}

TEST(ReportBuilder, AFailingSystemStopsTheReportWithItsReason) {
    FixtureReport f(3);
    f.FailingRecords.insert(2);
    // Default options tick all six charts, giving four pages per system; loading system 2 fails
    // after system 1's pages went out.
    ReportBuilder builder(f.Sources(), ReportOptions(), QString());
    int delivered = 0;
    QString error;
    EXPECT_EQ(builder.Run(
                  [&](const ReportPage&) {
                      ++delivered;
                      return true;
                  },
                  error),
              ReportBuilder::Outcome::Failed);
    EXPECT_EQ(delivered, 5); // the summary and system 1's four pages
    EXPECT_EQ(error, QStringLiteral("System 2 cannot be loaded."));
}

TEST(ReportBuilder, ASinkCancelsAndPagesCanBeBuiltOutOfOrder) {
    FixtureReport f(3);
    ReportBuilder builder(f.Sources(), ReportOptions(), QString());
    QString error;
    int delivered = 0;
    // The sink returns true for the first page and false for the second, so Run stops with
    // Cancelled after exactly two deliveries.
    EXPECT_EQ(builder.Run([&](const ReportPage&) { return ++delivered < 2; }, error),
              ReportBuilder::Outcome::Cancelled);
    EXPECT_EQ(delivered, 2);

    ReportPage page;
    // The builder stays usable after a cancelled run and builds any page by index. Default options
    // give 1 + 3 × 4 = 13 pages, with indices 0 to 12.
    ASSERT_TRUE(builder.BuildPage(12, page, error)); // system 3's last chart page
    EXPECT_EQ(page.Record, 3);
    EXPECT_EQ(page.Kind, ReportPageKind::Charts3);
    // Going back to index 0 reloads system 1, as Current shows.
    ASSERT_TRUE(builder.BuildPage(0, page, error));
    EXPECT_EQ(f.Current, 1);
    // Index 13 is one past the last page, so the call fails.
    EXPECT_FALSE(builder.BuildPage(13, page, error));
}

TEST(ReportLayout, DefaultsAndRoundTrip) {
    QTemporaryDir folder;
    // A fresh ini file in a temporary folder, so the defaults come from code and not from an
    // earlier run.
    SettingsStore store(folder.filePath("s.ini").toStdString());
    ReportLayoutChoices choices = LoadReportLayout(store);
    EXPECT_FALSE(choices.EstimationPageOnly);
    EXPECT_TRUE(choices.SystemData);
    EXPECT_TRUE(choices.ChartPages);
    for (bool chart : choices.Charts)
        EXPECT_TRUE(chart);
    // Three choices are moved away from their defaults, so the round trip shows that each of them
    // was saved.
    choices.EstimationPageOnly = true;
    choices.Charts[1] = false;
    choices.SystemData = false;
    SaveReportLayout(store, choices);
    const ReportLayoutChoices back = LoadReportLayout(store);
    EXPECT_TRUE(back.EstimationPageOnly);
    EXPECT_FALSE(back.Charts[1]);
    EXPECT_TRUE(back.Charts[0]);
    EXPECT_FALSE(back.SystemData);
    // A raw read with a default of true returns false, so a saved choice reached the store itself
    // and not only the loaded struct.
    EXPECT_FALSE(store.ReadBoolean("PRG", "PR2", true));
}

} // namespace
