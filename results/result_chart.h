// The charts of the results, drawn with Qt Charts from the chart data the
// results run prepares. A chart is built once and refilled on every run; it
// is a scene item, so it paints into a window, a printer, an SVG or the report
// page alike, as vectors.
#pragma once

#include "app/result_charts.h"

#include <QChart>
#include <QList>
#include <QString>

class QAbstractSeries;
class QAreaSeries;
class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// What both kinds share: title, axes with labels grouped in the user's
// locale, and value marks above the points.
class ResultChart : public QChart {
    Q_OBJECT

public:
    explicit ResultChart(QGraphicsItem* Parent = nullptr);

    // The text a tooltip shows for a point of a series near Value (x, y in
    // the axes' units); empty when no point is there.
    virtual QString ToolTipAt(const QPointF& Value) const = 0;

    // The marks currently shown, in drawing order (for tests and the report).
    QStringList MarkTexts() const;

    // The left axis's labelled ticks as shown.
    QStringList LeftAxisLabels() const;

protected:
    struct Mark {
        QAbstractSeries* Series;
        QPointF Anchor;
        bool Below; // under the point (a value below zero)
        QGraphicsSimpleTextItem* Item;
    };

    void SetTitles(const std::string& Title, const std::string& Subtitle);
    void SetLeftAxis(const ChartAxis& Axis);
    void ClearMarks();
    void AddMark(QAbstractSeries* Series, const QPointF& Anchor, const QString& Text);
    void PlaceMarks();

    QValueAxis* m_bottom;
    QCategoryAxis* m_left;
    QList<Mark> m_marks;
};

// Bars at their flow percents, one series beside the other.
class ResultBarChart : public ResultChart {
    Q_OBJECT

public:
    explicit ResultBarChart(QGraphicsItem* Parent = nullptr);

    void SetData(const BarChartData& Data);
    const BarChartData& Data() const { return m_data; }

    // Series i shows its value marks when bit i is set.
    void SetMarks(unsigned SeriesMask);
    unsigned Marks() const { return m_marksMask; }

    QString ToolTipAt(const QPointF& Value) const override;

private:
    void EnsureSeries(int Count);
    void RebuildMarks();

    BarChartData m_data;
    QList<QAreaSeries*> m_series;
    unsigned m_marksMask = 0;
};

// The payback line over years 0 to 5 with its zero line.
class ResultPaybackChart : public ResultChart {
    Q_OBJECT

public:
    explicit ResultPaybackChart(QGraphicsItem* Parent = nullptr);

    void SetData(const PaybackChartData& Data);
    const PaybackChartData& Data() const { return m_data; }

    // The bottom axis ends after Years (1..5).
    void SetXAxisMaximum(int Years);
    int XAxisMaximum() const { return m_xMaximum; }
    void SetMarksVisible(bool Visible);

    QString ToolTipAt(const QPointF& Value) const override;

    QLineSeries* Line() const { return m_line; }
    QLineSeries* ZeroLine() const { return m_zero; }

private:
    void RebuildMarks();

    PaybackChartData m_data;
    QLineSeries* m_line;
    QScatterSeries* m_points;
    QLineSeries* m_zero;
    int m_xMaximum = 5;
    bool m_marksVisible = false;
};

// The discounted cumulative cash flow over years 0 to N with its zero line
// and, where the line reaches zero, the discounted payback marked and named.
class ResultCashFlowChart : public ResultChart {
    Q_OBJECT

public:
    explicit ResultCashFlowChart(QGraphicsItem* Parent = nullptr);

    void SetData(const CashFlowChartData& Data);
    const CashFlowChartData& Data() const { return m_data; }
    // The values at a few years (CashFlowMarkYears).
    void SetMarksVisible(bool Visible);

    QString ToolTipAt(const QPointF& Value) const override;

    QLineSeries* Line() const { return m_line; }
    QLineSeries* ZeroLine() const { return m_zero; }
    // The point of the discounted payback; empty when it is not reached.
    QScatterSeries* BreakEven() const { return m_breakEven; }

private:
    void RebuildMarks();

    CashFlowChartData m_data;
    QLineSeries* m_line;
    QScatterSeries* m_points;
    QLineSeries* m_zero;
    QScatterSeries* m_breakEven;
    bool m_marksVisible = false;
};

// "$ -3,000": a payback value with the currency symbol.
QString PaybackValueText(const std::string& CurrencySymbol, double Value);
// A bar's value as its mark shows it: with the digits the figure needs, grouped.
QString BarMarkText(const BarChartData& Chart, double Value);
