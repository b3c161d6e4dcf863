// A result chart in a window: tooltips with the exact value under the mouse
// and a context menu to copy the chart or save it as PNG or SVG.
#pragma once

#include <QChartView>

class ResultChart;

class ResultChartView : public QChartView {
    Q_OBJECT

public:
    // Takes ownership of Chart.
    explicit ResultChartView(ResultChart* Chart, QWidget* Parent = nullptr);
    ~ResultChartView() override;

    ResultChart* Chart() const { return m_chart; }
    // The tooltip text at a point of the view (empty off any bar or point).
    QString ToolTipAtView(const QPoint& Position) const;

    // The context menu's commands; a file name chosen by the caller.
    void CopyToClipboard();
    bool SavePng(const QString& FileName);
    bool SaveSvg(const QString& FileName);

protected:
    void mouseMoveEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void AskAndSave(const QString& Filter, const QString& Suffix);

    ResultChart* m_chart;
};
