// A small report source for the tests: a number of records, values by name per
// record, and chart pictures that name their chart and record, so a test sees
// which system's chart landed where.
#pragma once

#include "app/report_sources.h"

#include <QHash>
#include <QPainter>
#include <QSet>

#include <utility>
#include <vector>

class FixtureReport : public ReportRecords, public ReportVariableSource, public ReportChartSource {
public:
    explicit FixtureReport(int Records) : m_records(Records) {}

    // Value for every record ("%1" becomes the record number), or for one.
    void Set(const QString& Name, const QString& Text) { m_values.insert(Name.toLower(), Text); }
    // Without a set value a name answers "Name@record" when echoing, else "".
    bool Echo = false;
    // Records whose loading fails.
    QSet<int> FailingRecords;
    // (record, chart) pairs that cannot be drawn.
    QSet<std::pair<int, int>> FailingCharts;

    std::vector<int> Moves; // records moved to, in order
    int Current = 0;

    int RecordCount() const override { return m_records; }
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
        const auto it = m_values.constFind(Name.toLower());
        if (it != m_values.constEnd())
            return it.value().contains(QLatin1String("%1")) ? it.value().arg(Current) : it.value();
        return Echo ? Name + QLatin1Char('@') + QString::number(Current) : QString();
    }
    bool DrawChart(ReportChart Chart, QPicture& Picture) override {
        if (FailingCharts.contains({Current, static_cast<int>(Chart)}))
            return false;
        Picture = QPicture();
        QPainter p(&Picture);
        p.setPen(Qt::blue);
        p.drawRect(0, 0, 600, 300);
        p.drawLine(0, 300, 600, 0);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
        p.drawText(
            QRect(20, 20, 560, 60), Qt::AlignLeft,
            QStringLiteral("Chart %1 of system %2").arg(static_cast<int>(Chart)).arg(Current));
        return true;
    }

    ReportSources Sources() { return {*this, *this, *this}; }

private:
    int m_records;
    QHash<QString, QString> m_values;
};
