/*
 * Paints a line chart of values against flow from 0 to 100 percent. m_points holds PointCount
 * values in which index k sits at flow 100 - 10k, so index 0 is full flow; NaN means no value.
 * SetScale sets the top of the value axis and its title and SetPoints replaces the values; both
 * only schedule a repaint. paintEvent sizes the plot area from the font, then draws the
 * background, dotted grid, axis labels, frame and titles, and last the curve and its point
 * markers.
 */
#include "shell/curve_plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kFlowStep = 10;      // percent between two points
constexpr int kFlowLabelStep = 20; // percent between two labels of the flow axis
constexpr int kGridDivisions = 4;  // of the efficiency axis
constexpr double kPointRadius = 2.5;

} // namespace

CurvePlot::CurvePlot(QWidget* Parent) : QWidget(Parent) {
    // Starting with every point NaN means nothing is plotted before SetPoints.
    m_points.fill(std::numeric_limits<double>::quiet_NaN());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurvePlot::SetScale(double Maximum, const QString& AxisTitle) {
    // A maximum of zero or below becomes 1, so the scale never divides by zero.
    m_maximum = Maximum > 0 ? Maximum : 1;
    m_axisTitle = AxisTitle;
    update();
}

void CurvePlot::SetPoints(const Points& Values) {
    m_points = Values;
    update();
}

QSize CurvePlot::sizeHint() const {
    return {240, 150};
}

QSize CurvePlot::minimumSizeHint() const {
    return {180, 120};
}

void CurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    // All text is drawn at 85% of the widget's font size.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();

    const auto label = [this](int i) {
        // Label i is the value at i quarters of the maximum, to four significant digits; with
        // maximum 80 the lines sit at 0, 20, 40, 60 and 80.
        return QString::number(m_maximum * i / kGridDivisions, 'g', 4);
    };
    int labelWidth = 0;
    // The width is measured over the labelled lines only, the even ones.
    for (int i = 0; i <= kGridDivisions; i += 2)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label(i)));
    const QRect area = contentsRect();
    // Room for the rotated axis title and the labels on the left, the flow
    // labels and the flow title below.
    const QRect chart = area.adjusted(lineHeight + labelWidth + 8, lineHeight / 2 + 2,
                                      -metrics.horizontalAdvance(QStringLiteral("00")) / 2 - 4,
                                      -(2 * lineHeight + 6));
    // Too small to be useful: nothing at all is painted, not even the background.
    if (chart.width() < 20 || chart.height() < 20)
        return;

    const QPalette& colours = palette();
    painter.fillRect(chart, colours.color(QPalette::Base));
    // Flow maps linearly across the width: with a chart 200 pixels wide, flow 30 lands 60 pixels
    // from the left edge.
    const auto x = [&chart](double flow) { return chart.left() + flow / 100.0 * chart.width(); };
    const auto y = [&chart, this](double value) {
        // Values are clamped to the axis: with maximum 80, value 40 is halfway up, 100 sits on the
        // top edge and negatives on the bottom.
        return chart.bottom() - std::clamp(value / m_maximum, 0.0, 1.0) * chart.height();
    };

    // Grid with the efficiency labels on the left.
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(110);
    const QColor text = colours.color(QPalette::WindowText);
    for (int i = 0; i <= kGridDivisions; ++i) {
        const double top = y(m_maximum * i / kGridDivisions);
        painter.setPen(QPen(grid, 1, Qt::DotLine));
        painter.drawLine(QPointF(chart.left(), top), QPointF(chart.right(), top));
        // Only every other grid line is labelled; with maximum 80 the labels read 0, 40 and 80.
        if (i % 2 == 0) {
            painter.setPen(text);
            painter.drawText(QRectF(chart.left() - labelWidth - 4, top - lineHeight / 2.0,
                                    labelWidth, lineHeight),
                             Qt::AlignRight | Qt::AlignVCenter, label(i));
        }
    }
    // Flow ticks every point, labels every other one.
    for (int flow = 0; flow <= 100; flow += kFlowStep) {
        const double left = x(flow);
        painter.setPen(QPen(grid, 1, Qt::DotLine));
        painter.drawLine(QPointF(left, chart.top()), QPointF(left, chart.bottom()));
        if (flow % kFlowLabelStep == 0) {
            painter.setPen(text);
            painter.drawText(QRectF(left - 20, chart.bottom() + 2, 40, lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(flow));
        }
    }
    painter.setPen(text);
    painter.drawRect(QRectF(chart).adjusted(0, 0, -0.5, -0.5));
    painter.drawText(
        QRectF(chart.left(), chart.bottom() + 2 + lineHeight, chart.width(), lineHeight),
        Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Flow (%)"));
    painter.save();
    // Rotating by -90 about a point on the left edge at the chart's middle height makes the title
    // read bottom to top, centred on the chart.
    painter.translate(area.left() + 1, chart.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-chart.height() / 2.0, 0, chart.height(), lineHeight),
                     Qt::AlignHCenter | Qt::AlignTop, m_axisTitle);
    painter.restore();

    // The curve from low to high flow; points that are not numbers break it.
    const QColor curve = colours.color(QPalette::Highlight);
    // The clip reaches 4 pixels past the chart so the markers on its edges are not cut in half.
    painter.setClipRect(chart.adjusted(-4, -4, 4, 4));
    QPainterPath path;
    bool drawing = false;
    // Walking k downward runs from low flow to high; a NaN ends the current piece and the next
    // number starts a new one with moveTo, so with index 3 NaN the points at indexes 4 and 2 are
    // not joined.
    for (int k = PointCount - 1; k >= 0; --k) {
        const double value = m_points[static_cast<std::size_t>(k)];
        if (std::isnan(value)) {
            drawing = false;
            continue;
        }
        const QPointF point(x(100 - kFlowStep * k), y(value));
        if (drawing)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
    }
    painter.setPen(QPen(curve, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(curve);
    painter.setPen(Qt::NoPen);
    // Markers are drawn for every numeric point, including a lone one between two NaNs that has no
    // line through it.
    for (int k = 0; k < PointCount; ++k) {
        const double value = m_points[static_cast<std::size_t>(k)];
        if (!std::isnan(value))
            painter.drawEllipse(QPointF(x(100 - kFlowStep * k), y(value)), kPointRadius,
                                kPointRadius);
    }
}
