/*
 * Qt Charts widgets for the result charts, built on one base chart with a value axis at the bottom
 * and a category axis at the left, both styled the same way. The bar, payback and cash-flow charts
 * each keep a copy of their data, and SetData applies titles, axes and series points before
 * rebuilding the value marks. Marks are text items tied to a data point of a series. PlaceMarks
 * moves them whenever the plot area changes and after each rebuild. ToolTipAt turns a point given
 * in chart values into a text, using the data stored by the last SetData.
 */
#include "results/result_chart.h"

#include "app/number_text.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Point sizes for the title, the subtitle (set inline in the rich-text title), axis titles, axis
// labels and value marks; the legend uses the label size plus one.
constexpr int kTitlePointSize = 11;
constexpr int kSubtitlePointSize = 9;
constexpr int kAxisTitlePointSize = 9;
constexpr int kLabelPointSize = 8;
constexpr int kMarkPointSize = 8;
// Pixels between a mark's text and its anchor point, and the least distance a mark keeps from the
// chart's edge.
constexpr qreal kMarkGap = 3;
constexpr qreal kPaybackLineWidth = 5;
constexpr qreal kZeroLineWidth = 2;
constexpr qreal kPaybackMarkerSize = 9;
constexpr qreal kBreakEvenMarkerSize = 13;
// A year of the cash-flow chart answers a hover this close to it (in years).
constexpr double kYearHoverDistance = 0.3;
const QColor kGridColor(0xDD, 0xDD, 0xDD);
const QColor kTextColor(0x20, 0x20, 0x20);

// QColor::fromRgb ignores the alpha byte of a QRgb, so every chart color comes out opaque.
QColor Rgb(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Starts from a default QFont, so only the size and weight differ from the application font.
QFont Font(int pointSize, bool bold = false) {
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void StyleAxis(QAbstractAxis* axis) {
    axis->setLabelsFont(Font(kLabelPointSize));
    axis->setLabelsColor(kTextColor);
    axis->setTitleFont(Font(kAxisTitlePointSize, true));
    axis->setTitleBrush(kTextColor);
    axis->setGridLineColor(kGridColor);
    axis->setLinePenColor(QColor(0x90, 0x90, 0x90));
}

// Tooltip decimals: a percent in whole numbers, a value divided into a larger
// unit with two decimals, anything else with one.
int ToolTipDecimals(const BarChartData& data) {
    // A unit of "%" gives 0 decimals; a Divisor other than 1, such as 1000, gives 2; a plain value
    // gives 1.
    if (data.Unit == "%")
        return 0;
    return data.Divisor != 1 ? 2 : 1;
}

// The look of the payback and the cash-flow chart: a red zero line, a broad
// blue line and dark blue squares at its points.
void StylePaybackSeries(QLineSeries* zero, QLineSeries* line, QScatterSeries* points) {
    zero->setPen(QPen(Rgb(ChartZeroLineColor), kZeroLineWidth));
    line->setPen(QPen(Rgb(ChartPaybackColor), kPaybackLineWidth, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
    // Squares with a white border keep each year's point visible on top of the broad line.
    points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    points->setMarkerSize(kPaybackMarkerSize);
    points->setColor(Rgb(ChartPaybackColor).darker(130));
    points->setBorderColor(Qt::white);
}

} // namespace

// The currency symbol, one blank, then the value through numberText with no decimals; both chart
// marks and tooltips use it.
QString PaybackValueText(const std::string& CurrencySymbol, double Value) {
    return ToQString(CurrencySymbol) + QLatin1Char(' ') + numberText(Value, 0);
}

QString BarMarkText(const BarChartData& Chart, double Value) {
    return ToQString(BarValueText(Chart, Value));
}

// ---- ResultChart ----

ResultChart::ResultChart(QGraphicsItem* Parent) : QChart(Parent) {
    // Both axes are owned by the chart and added before any series, because each subclass attaches
    // its series to them. Connecting plotAreaChanged keeps the marks on their points after a
    // resize or an axis change.
    setBackgroundRoundness(0);
    setMargins(QMargins(6, 6, 12, 6));
    setTitleFont(Font(kTitlePointSize, true));
    setTitleBrush(kTextColor);
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setFont(Font(kLabelPointSize + 1));
    legend()->setLabelColor(kTextColor);
    m_bottom = new QValueAxis(this);
    m_left = new QCategoryAxis(this);
    // Labels sit at their own values, as ticks, instead of being centred between category bounds.
    m_left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    StyleAxis(m_bottom);
    StyleAxis(m_left);
    addAxis(m_bottom, Qt::AlignBottom);
    addAxis(m_left, Qt::AlignLeft);
    connect(this, &QChart::plotAreaChanged, this, &ResultChart::PlaceMarks);
}

// Escaping comes before the tags are added, so only the markup written here is interpreted.
void ResultChart::SetTitles(const std::string& Title, const std::string& Subtitle) {
    // The title is rich text: the user's texts are escaped.
    QString html = QStringLiteral("<b>%1</b>").arg(ToQString(Title).toHtmlEscaped());
    if (!Subtitle.empty())
        html += QStringLiteral("<br><span style=\"font-size:%1pt; font-weight:normal\">%2</span>")
                    .arg(kSubtitlePointSize)
                    .arg(ToQString(Subtitle).toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                     QStringLiteral("<br>")));
    setTitle(html);
}

void ResultChart::SetLeftAxis(const ChartAxis& Axis) {
    // Categories accumulate on append, so the old labels are removed before the new axis is laid
    // out.
    for (const QString& label : m_left->categoriesLabels())
        m_left->remove(label);
    m_left->setRange(Axis.Minimum, Axis.Maximum);
    m_left->setStartValue(Axis.Minimum);
    m_left->setTitleText(ToQString(Axis.Title));
    // A step of zero or less leaves the axis with its range and title but no labels.
    if (Axis.Step > 0) {
        // Rounding absorbs floating-point error: a minimum of 0, a maximum of 1000 and a step of
        // 250 give 4 steps, so 5 labels at 0, 250, 500, 750 and 1000.
        const int ticks = static_cast<int>(std::lround((Axis.Maximum - Axis.Minimum) / Axis.Step));
        for (int i = 0; i <= ticks; ++i) {
            const double value = Axis.Minimum + i * Axis.Step;
            m_left->append(ToQString(AxisLabel(Axis, value)), value);
        }
    }
}

QStringList ResultChart::LeftAxisLabels() const {
    return m_left->categoriesLabels();
}

QStringList ResultChart::MarkTexts() const {
    QStringList texts;
    for (const Mark& mark : m_marks)
        texts << mark.Item->text();
    return texts;
}

void ResultChart::ClearMarks() {
    for (const Mark& mark : m_marks)
        delete mark.Item;
    m_marks.clear();
}

// The item is a child of the chart and is drawn above the series (z 10). A negative anchor puts
// its text below the point. It has no position until PlaceMarks runs.
void ResultChart::AddMark(QAbstractSeries* Series, const QPointF& Anchor, const QString& Text) {
    auto* item = new QGraphicsSimpleTextItem(Text, this);
    item->setFont(Font(kMarkPointSize, true));
    item->setBrush(kTextColor);
    item->setZValue(10);
    m_marks.append({Series, Anchor, Anchor.y() < 0, item});
}

void ResultChart::PlaceMarks() {
    const QRectF area = plotArea();
    // A mark at the chart's edge (the payback's last year) stays whole inside it.
    const QRectF bounds = rect();
    // The text is centred over the mapped point but clamped inside the chart. With a chart from 0
    // to 400, a box 60 wide and a point at x 390, the centred x of 360 is clamped to 400 - 60 - 3
    // = 337. std::max keeps the upper bound at or above the lower one when a box is wider than the
    // chart.
    for (const Mark& mark : m_marks) {
        const QPointF at = mapToPosition(mark.Anchor, mark.Series);
        const QRectF box = mark.Item->boundingRect();
        const qreal y = mark.Below ? at.y() + kMarkGap : at.y() - box.height() - kMarkGap;
        const qreal x =
            std::clamp(at.x() - box.width() / 2, bounds.left() + kMarkGap,
                       std::max(bounds.left() + kMarkGap, bounds.right() - box.width() - kMarkGap));
        mark.Item->setPos(x, y);
        // A mark whose point lies outside the plot area, allowing one pixel, is hidden, for
        // example years beyond a narrowed axis.
        mark.Item->setVisible(area.adjusted(-1, -1, 1, 1).contains(at));
    }
}

// ---- ResultBarChart ----

ResultBarChart::ResultBarChart(QGraphicsItem* Parent) : ResultChart(Parent) {
    // Ticks run from 0 in steps set by each SetData; labels show whole numbers.
    m_bottom->setTickType(QValueAxis::TicksDynamic);
    m_bottom->setTickAnchor(0);
    m_bottom->setLabelFormat(QStringLiteral("%.0f"));
}

// Area series are reused between calls and only added or removed to match Count, each new one
// attached to both axes.
void ResultBarChart::EnsureSeries(int Count) {
    while (m_series.size() < Count) {
        auto* upper = new QLineSeries(this);
        auto* lower = new QLineSeries(this);
        auto* area = new QAreaSeries(upper, lower);
        addSeries(area);
        area->attachAxis(m_bottom);
        area->attachAxis(m_left);
        m_series.append(area);
    }
    while (m_series.size() > Count) {
        QAreaSeries* area = m_series.takeLast();
        removeSeries(area);
        delete area;
    }
}

void ResultBarChart::SetData(const BarChartData& Data) {
    m_data = Data;
    SetTitles(Data.Title, {});
    m_bottom->setRange(Data.Bottom.Minimum, Data.Bottom.Maximum);
    m_bottom->setTickInterval(Data.Bottom.Step);
    m_bottom->setTitleText(ToQString(Data.Bottom.Title));
    SetLeftAxis(Data.Left);
    legend()->setVisible(Data.ShowLegend);

    EnsureSeries(static_cast<int>(Data.Series.size()));
    for (int i = 0; i < static_cast<int>(Data.Series.size()); ++i) {
        const ChartBarSeries& s = Data.Series[static_cast<std::size_t>(i)];
        QAreaSeries* area = m_series[i];
        area->setName(ToQString(s.Title));
        area->setObjectName(ToQString(s.Name));
        const QColor color = Rgb(s.Color);
        area->setBrush(color);
        // No outline: it would also trace the zero line between the bars.
        area->setPen(Qt::NoPen);
        // Bars from left to right, each a rectangle on the zero line.
        std::vector<ChartBar> bars = s.Bars;
        // The copy is sorted by flow percent, so the outline runs through the bars in that order.
        std::sort(bars.begin(), bars.end(), [](const ChartBar& a, const ChartBar& b) {
            return a.FlowPercent < b.FlowPercent;
        });
        const double half = Data.BarWidth(s) / 2;
        QList<QPointF> upper;
        upper.reserve(static_cast<qsizetype>(bars.size()) * 4);
        for (const ChartBar& bar : bars) {
            const double centre = Data.BarCentre(i, bar.FlowPercent);
            upper << QPointF(centre - half, 0) << QPointF(centre - half, bar.Value)
                  << QPointF(centre + half, bar.Value) << QPointF(centre + half, 0);
        }
        QList<QPointF> lower;
        // A series without bars gets an empty lower line as well.
        if (!upper.isEmpty())
            lower << QPointF(upper.first().x(), 0) << QPointF(upper.last().x(), 0);
        area->upperSeries()->replace(upper);
        area->lowerSeries()->replace(lower);
    }
    RebuildMarks();
}

// Bit i of the mask marks series i; an unchanged mask returns before rebuilding.
void ResultBarChart::SetMarks(unsigned SeriesMask) {
    if (SeriesMask == m_marksMask)
        return;
    m_marksMask = SeriesMask;
    RebuildMarks();
}

void ResultBarChart::RebuildMarks() {
    ClearMarks();
    // Bounded by both the data series and the area series, so a mask bit with no series behind it
    // is skipped.
    for (int i = 0; i < static_cast<int>(m_data.Series.size()) && i < m_series.size(); ++i) {
        if ((m_marksMask & (1u << i)) == 0)
            continue;
        for (const ChartBar& bar : m_data.Series[static_cast<std::size_t>(i)].Bars)
            AddMark(m_series[i], QPointF(m_data.BarCentre(i, bar.FlowPercent), bar.Value),
                    BarMarkText(m_data, bar.Value));
    }
    PlaceMarks();
}

// A point hits a bar when it is within half the bar's width of its centre and between zero and the
// bar's value, which also covers negative bars. The first hit in series order gives the text; a
// miss gives an empty string.
QString ResultBarChart::ToolTipAt(const QPointF& Value) const {
    for (int i = 0; i < static_cast<int>(m_data.Series.size()); ++i) {
        const ChartBarSeries& s = m_data.Series[static_cast<std::size_t>(i)];
        const double half = m_data.BarWidth(s) / 2;
        for (const ChartBar& bar : s.Bars) {
            const double centre = m_data.BarCentre(i, bar.FlowPercent);
            const double low = std::min(0.0, bar.Value);
            const double high = std::max(0.0, bar.Value);
            if (std::fabs(Value.x() - centre) > half || Value.y() < low || Value.y() > high)
                continue;
            const QString unit = ToQString(m_data.Unit);
            return QStringLiteral("%1\n%2 % flow: %3%4")
                .arg(ToQString(s.Title).trimmed(), numberText(bar.FlowPercent, 0),
                     numberText(bar.Value, ToolTipDecimals(m_data)),
                     unit == QLatin1String("%") ? QStringLiteral(" % of the time")
                                                : QLatin1Char(' ') + unit);
        }
    }
    return {};
}

// ---- ResultPaybackChart ----

ResultPaybackChart::ResultPaybackChart(QGraphicsItem* Parent) : ResultChart(Parent) {
    // The zero line, the broad line and the point squares are the three series, and the line and
    // the squares share the same points.
    legend()->setVisible(false);
    m_bottom->setLabelFormat(QStringLiteral("%.0f"));
    m_zero = new QLineSeries(this);
    m_zero->setObjectName(QStringLiteral("PaybackNull"));
    m_line = new QLineSeries(this);
    m_points = new QScatterSeries(this);
    StylePaybackSeries(m_zero, m_line, m_points);
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{m_zero, m_line, m_points}) {
        addSeries(series);
        series->attachAxis(m_bottom);
        series->attachAxis(m_left);
    }
}

void ResultPaybackChart::SetData(const PaybackChartData& Data) {
    m_data = Data;
    SetTitles(Data.Title, Data.Subtitle);
    m_line->setName(ToQString(Data.SeriesTitle));
    // The object name depends only on whether the data's Name is "PaybackChart2".
    m_line->setObjectName(
        ToQString(Data.Name == "PaybackChart2" ? "PaybackChart2Total" : "PaybackChart"));
    m_bottom->setTitleText(ToQString(Data.Bottom.Title));
    SetLeftAxis(Data.Left);
    QList<QPointF> line;
    QList<QPointF> zero;
    // The x of each value is its year index, from 0; the zero line has a point at each year.
    for (std::size_t year = 0; year < Data.Values.size(); ++year) {
        line << QPointF(static_cast<double>(year), Data.Values[year]);
        zero << QPointF(static_cast<double>(year), 0);
    }
    m_line->replace(line);
    m_points->replace(line);
    m_zero->replace(zero);
    // The bottom range comes from the stored maximum, not from the data, so a new data set keeps
    // the years the user chose.
    SetXAxisMaximum(m_xMaximum);
    RebuildMarks();
}

void ResultPaybackChart::SetXAxisMaximum(int Years) {
    // Years outside 1 to 5 are clamped: 8 gives 5 and 0 gives 1. There is one tick per whole year,
    // so 3 years give 4 ticks at 0 to 3. Marks are placed again because points may have entered or
    // left the range.
    m_xMaximum = std::clamp(Years, 1, 5);
    m_bottom->setRange(0, m_xMaximum);
    m_bottom->setTickCount(m_xMaximum + 1);
    PlaceMarks();
}

void ResultPaybackChart::SetMarksVisible(bool Visible) {
    if (Visible == m_marksVisible)
        return;
    m_marksVisible = Visible;
    RebuildMarks();
}

void ResultPaybackChart::RebuildMarks() {
    ClearMarks();
    // One mark per yearly value, anchored on the broad line.
    if (m_marksVisible)
        for (std::size_t year = 0; year < m_data.Values.size(); ++year)
            AddMark(m_line, QPointF(static_cast<double>(year), m_data.Values[year]),
                    PaybackValueText(m_data.CurrencySymbol, m_data.Values[year]));
    PlaceMarks();
}

QString ResultPaybackChart::ToolTipAt(const QPointF& Value) const {
    // The pointer's x is rounded to the nearest year and counts only within 0.3 of it: x 2.25
    // gives year 2, x 2.4 gives nothing.
    const long year = std::lround(Value.x());
    if (year < 0 || year > m_xMaximum || std::fabs(Value.x() - static_cast<double>(year)) > 0.3)
        return {};
    const double value = m_data.Values[static_cast<std::size_t>(year)];
    return QStringLiteral("Year %1: %2")
        .arg(year)
        .arg(PaybackValueText(m_data.CurrencySymbol, value));
}

// ---- ResultCashFlowChart ----

ResultCashFlowChart::ResultCashFlowChart(QGraphicsItem* Parent) : ResultChart(Parent) {
    legend()->setVisible(false);
    // Unlike the payback chart, the year range and tick step come from the data on each SetData.
    m_bottom->setTickType(QValueAxis::TicksDynamic);
    m_bottom->setTickAnchor(0);
    m_bottom->setLabelFormat(QStringLiteral("%.0f"));
    m_zero = new QLineSeries(this);
    m_zero->setObjectName(QStringLiteral("CashFlowNull"));
    m_line = new QLineSeries(this);
    m_points = new QScatterSeries(this);
    StylePaybackSeries(m_zero, m_line, m_points);
    // A circle at the discounted payback year on the zero line marks where the cash flow breaks
    // even.
    m_breakEven = new QScatterSeries(this);
    m_breakEven->setObjectName(QStringLiteral("DiscountedPayback"));
    m_breakEven->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_breakEven->setMarkerSize(kBreakEvenMarkerSize);
    m_breakEven->setColor(Rgb(ChartBreakEvenColor));
    m_breakEven->setBorderColor(Qt::white);
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{m_zero, m_line, m_points, m_breakEven}) {
        addSeries(series);
        series->attachAxis(m_bottom);
        series->attachAxis(m_left);
    }
}

void ResultCashFlowChart::SetData(const CashFlowChartData& Data) {
    m_data = Data;
    // The discounted payback is named under the inputs: it reads even where
    // the line never reaches zero.
    SetTitles(Data.Title, Data.Subtitle + "\n" + Data.PaybackText);
    m_line->setName(ToQString(Data.SeriesTitle));
    m_line->setObjectName(
        ToQString(Data.Name == "CashFlowChart2" ? "CashFlowChart2Total" : "CashFlowChart"));
    m_bottom->setTitleText(ToQString(Data.Bottom.Title));
    m_bottom->setRange(Data.Bottom.Minimum, Data.Bottom.Maximum);
    m_bottom->setTickInterval(Data.Bottom.Step);
    SetLeftAxis(Data.Left);
    QList<QPointF> line;
    for (std::size_t year = 0; year < Data.Values.size(); ++year)
        line << QPointF(static_cast<double>(year), Data.Values[year]);
    m_line->replace(line);
    m_points->replace(line);
    // The zero line spans the whole bottom axis with two points instead of one per year.
    m_zero->replace({QPointF(Data.Bottom.Minimum, 0), QPointF(Data.Bottom.Maximum, 0)});
    QList<QPointF> breakEven;
    // Paid back at once (nothing invested) is no crossing worth a mark.
    if (Data.PaybackYears && *Data.PaybackYears > 0)
        breakEven << QPointF(*Data.PaybackYears, 0);
    m_breakEven->replace(breakEven);
    RebuildMarks();
}

void ResultCashFlowChart::SetMarksVisible(bool Visible) {
    if (Visible == m_marksVisible)
        return;
    m_marksVisible = Visible;
    RebuildMarks();
}

void ResultCashFlowChart::RebuildMarks() {
    ClearMarks();
    if (m_marksVisible)
        for (const int year : CashFlowMarkYears(m_data)) {
            const double value = m_data.Values[static_cast<std::size_t>(year)];
            AddMark(m_line, QPointF(year, value), PaybackValueText(m_data.CurrencySymbol, value));
        }
    PlaceMarks();
}

QString ResultCashFlowChart::ToolTipAt(const QPointF& Value) const {
    // The break-even circle is tested first, so it wins over a nearby year. The hit needs x within
    // 0.15 years of the payback and y within a twentieth of the left axis span: an axis from
    // -10000 to 30000 allows 2000 either side of zero.
    if (m_data.PaybackYears && *m_data.PaybackYears > 0 &&
        std::fabs(Value.x() - *m_data.PaybackYears) <= kYearHoverDistance / 2 &&
        std::fabs(Value.y()) <= (m_data.Left.Maximum - m_data.Left.Minimum) / 20)
        return ToQString(m_data.PaybackText);
    // Otherwise the nearest year within 0.3, and only a year that has a value.
    const long year = std::lround(Value.x());
    if (year < 0 || year >= static_cast<long>(m_data.Values.size()) ||
        std::fabs(Value.x() - static_cast<double>(year)) > kYearHoverDistance)
        return {};
    return QStringLiteral("Year %1: %2")
        .arg(year)
        .arg(
            PaybackValueText(m_data.CurrencySymbol, m_data.Values[static_cast<std::size_t>(year)]));
}
