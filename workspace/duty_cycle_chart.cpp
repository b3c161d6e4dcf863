/*
 * Draws the duty-cycle bars. SetPoints stores ten flow and time pairs and a valid flag, and
 * repaints only when one of them changed. paintEvent turns the pairs into bars on a flow axis from
 * 0 to 100 and a time axis whose top is the largest time rounded up to tens. The valid flag only
 * picks the bar colour. BarCount uses the same test paintEvent uses to skip a point, so it equals
 * the number of bars drawn.
 */
#include "workspace/duty_cycle_chart.h"

#include <QPainter>

#include <algorithm>

// Colour values 16757781 (blue-green-red order) and 255 of the chart settings.
const QColor DutyCycleChart::ValidColour(21, 180, 255);
const QColor DutyCycleChart::InvalidColour(255, 0, 0);

namespace {

constexpr int kMaxFlow = 100;
// Room at the left and bottom of the plot for the axis labels.
constexpr int kAxisMargin = 28;

} // namespace

DutyCycleChart::DutyCycleChart(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("DutyChart"));
    // paintEvent fills the whole rect with the base colour first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DutyCycleChart::SetPoints(const std::array<int, 10>& Flows, const std::array<int, 10>& Times,
                               bool Valid) {
    if (Flows == m_flows && Times == m_times && Valid == m_valid)
        return;
    m_flows = Flows;
    m_times = Times;
    m_valid = Valid;
    update();
}

int DutyCycleChart::BarCount() const {
    int count = 0;
    for (std::size_t i = 0; i < m_flows.size(); ++i)
        if (m_flows[i] > 0 && m_times[i] > 0)
            ++count;
    return count;
}

void DutyCycleChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect plot = rect().adjusted(kAxisMargin, 8, -18, -kAxisMargin - 4);
    const QColor ink = palette().color(QPalette::Text);
    // The axis top is at least 10 and is the largest time rounded up to a multiple of ten. A
    // largest time of 43 gives 50, 60 stays 60, and all-zero times give 10. The top is therefore
    // never zero for the divisions below.
    int top = 10;
    for (int time : m_times)
        top = std::max(top, time);
    top = (top + 9) / 10 * 10;

    painter.setPen(ink);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    for (int flow = 0; flow <= kMaxFlow; flow += 20) {
        const int x = plot.left() + plot.width() * flow / kMaxFlow;
        painter.drawText(QRect(x - 15, plot.bottom() + 2, 30, 14), Qt::AlignHCenter,
                         QString::number(flow));
    }
    // Only the top value is written on the time axis.
    painter.drawText(QRect(0, plot.top() - 4, kAxisMargin - 3, 14), Qt::AlignRight,
                     QString::number(top));
    painter.drawText(QRect(plot.left(), plot.bottom() + 15, plot.width(), 14), Qt::AlignHCenter,
                     QStringLiteral("Flow (%)"));

    // Bars a little narrower than a tenth of the axis, so neighbours stay apart.
    const int barWidth = std::max(4, plot.width() / 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BarColour());
    for (std::size_t i = 0; i < m_flows.size(); ++i) {
        if (m_flows[i] <= 0 || m_times[i] <= 0)
            continue;
        // Flows above 100 are drawn at the right edge, and the bar is centred on x.
        const int x = plot.left() + plot.width() * std::min(m_flows[i], kMaxFlow) / kMaxFlow;
        // The height is proportional to the axis top: a plot 130 high with time 25 and top 50
        // gives a bar 65 high. Since top is at least every time, no bar rises above the plot.
        const int height = plot.height() * m_times[i] / top;
        painter.drawRoundedRect(QRect(x - barWidth / 2, plot.bottom() - height, barWidth, height),
                                2, 2);
    }
}
