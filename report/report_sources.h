// What the report reads, each through a narrow interface: the data set with one
// record per system in tree order, the values of the loaded record by name, and
// its chart pictures drawn in memory.
#pragma once

#include "report/report_options.h"

#include <QPicture>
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
    // Draws the chart of the loaded record (the project payback for
    // ProjectPayback) into Picture. False leaves the chart's place empty: a
    // picture is never taken over from another system.
    virtual bool DrawChart(ReportChart Chart, QPicture& Picture) = 0;
};

struct ReportSources {
    ReportRecords& Records;
    ReportVariableSource& Variables;
    ReportChartSource& Charts;
};
