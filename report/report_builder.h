// Builds the report's pages from the data set, the variables and the chart
// pictures: the summary page once, then per system in tree order its data page
// and chart pages, as the layout choices ask. Pages can be built one at a time in
// any order (a preview shows the first page before the last is made), or all in
// order with a sink that may cancel.
#pragma once

#include "report/report_page.h"
#include "report/report_sources.h"

#include <functional>
#include <vector>

class ReportBuilder {
public:
    // DateText is what page 1 shows after "Date:".
    ReportBuilder(ReportSources Sources, const ReportOptions& Options, QString DateText);

    int PageCount() const { return static_cast<int>(m_plan.size()); }
    const std::vector<ReportPlanEntry>& Plan() const { return m_plan; }

    // Page Index 0..PageCount()-1; moves the data set to the page's record when
    // it holds another. False with Error set when the record cannot be loaded.
    bool BuildPage(int Index, ReportPage& Page, QString& Error);

    // Someone else moved the data set (another report ran meanwhile): the next
    // page loads its record again.
    void ForgetLoadedRecord() { m_loadedRecord = 0; }

    enum class Outcome { Done, Cancelled, Failed };
    // Every page in order; Sink answers false to cancel the report.
    Outcome Run(const std::function<bool(const ReportPage&)>& Sink, QString& Error);
    // Every page kept in memory (a small report's, or for a look at all of them);
    // the pages up to a failure, with Error set.
    std::vector<ReportPage> BuildAll(QString& Error);

private:
    void BuildSummary(ReportPage& Page) const;
    void BuildSystemData(ReportPage& Page) const;
    void BuildCharts(ReportPage& Page) const;
    QString Value(const char* Name) const;
    // The drive with static head and its note under a page's figures, when
    // the project or system has static head (Variable is empty otherwise).
    void AddStaticHeadText(ReportPage& Page, const char* Variable) const;
    // The system page's carbon table, and under it the drive with static head
    // when the system has it.
    QList<ReportTable> StaticHeadTables(const ReportTable& Co2, double Width) const;
    // The life-cycle figures under a payback time, from these report variables.
    void AddLifeCycleRows(ReportTable& Table, const char* Npv, const char* Irr,
                          const char* DiscountedPayback, const char* Sir, bool OneSystem) const;

    ReportSources m_sources;
    ReportOptions m_options;
    QString m_date;
    std::vector<ReportPlanEntry> m_plan;
    int m_loadedRecord = 0; // none yet
};
