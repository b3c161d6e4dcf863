// The small duty-cycle chart of the system editor (DutyChart): the flow and
// time percents as they are typed, in red while the table is not valid.
#pragma once

#include "engine/zel_types.h"

#include <QWidget>

class ResultBarChart;
class ResultChartView;

class EditorDutyChart : public QWidget {
    Q_OBJECT

public:
    explicit EditorDutyChart(QWidget* Parent = nullptr);

    // Points 1..10; a point without flow or time has no bar.
    void SetTable(const TFlowPercentArray_Single& FlowPercent,
                  const TFlowPercentArray_Single& FlowTime, bool Valid = true);
    ResultBarChart* Chart() const { return m_chart; }

    QSize sizeHint() const override;

private:
    ResultBarChart* m_chart;
    ResultChartView* m_view;
};
