/*
 * A small bar chart widget that fills itself with a ResultChartView. Its tables are turned into
 * bar data by EditorDutyCycleChart, and an invalid table is drawn with its first series in
 * kInvalidColor.
 */
#include "results/editor_duty_chart.h"

#include "app/result_charts.h"
#include "results/result_chart.h"
#include "results/result_chart_view.h"

#include <QVBoxLayout>

namespace {

constexpr std::uint32_t kInvalidColor = 0xFF0000;

} // namespace

EditorDutyChart::EditorDutyChart(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("DutyChart"));
    m_chart = new ResultBarChart;
    m_chart->setObjectName(QStringLiteral("DutyChart"));
    m_chart->setMargins(QMargins(2, 2, 6, 2));
    m_view = new ResultChartView(m_chart, this);
    m_view->setMinimumSize(220, 150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Starts with empty tables so that the chart holds data from construction on.
    SetTable({}, {});
}

void EditorDutyChart::SetTable(const TFlowPercentArray_Single& FlowPercent,
                               const TFlowPercentArray_Single& FlowTime, bool Valid) {
    BarChartData chartData = EditorDutyCycleChart(FlowPercent, FlowTime);
    if (!Valid)
        chartData.Series[0].Color = kInvalidColor;
    m_chart->SetData(chartData);
}

QSize EditorDutyChart::sizeHint() const {
    return {320, 200};
}
