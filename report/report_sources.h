// What the report reads, each through a narrow interface: the data set with one
// record per system in tree order, the values of the loaded record by name, and
// the numbers of its charts.
#pragma once

#include "report/report_page.h"

#include <QString>

class ReportRecords {
public:
    virtual ~ReportRecords() = default;
    virtual int RecordCount() const = 0;
    // Loads and calculates the system of record 1..RecordCount(); from then on
    // the values and charts are that system's (and the project's). False with
    // Error set when it cannot be loaded.
    virtual bool MoveTo(int Record, QString& Error) = 0;
};

// Rows of the system page's "Drive with Static Head" table: the inputs and
// the five figures.
inline constexpr int StaticHeadReportRows = 6;

class ReportVariableSource {
public:
    virtual ~ReportVariableSource() = default;
    // The value of a report variable or page object: names are compared without
    // regard to case, and a name the report does not know answers the empty text.
    virtual QString Value(const QString& Name) const = 0;
};

class ReportChartSource {
public:
    virtual ~ReportChartSource() = default;
    // The chart of the loaded record (the project payback for ProjectPayback).
    // False leaves the chart's place empty: a chart is never taken over from
    // another system.
    virtual bool ChartOf(ReportChart Chart, ReportChartData& Data) = 0;
};

struct ReportSources {
    ReportRecords& Records;
    ReportVariableSource& Variables;
    ReportChartSource& Charts;
};
