// The small duty-cycle chart of the system editor: one bar per point that has
// a flow and a time, at its flow, as high as its share of the time. The bars
// turn red while the table's total is not 100 %.
#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class DutyCycleChart : public QWidget {
    Q_OBJECT

public:
    // The bar colours: light blue while the table is valid, red while it is not.
    static const QColor ValidColour;
    static const QColor InvalidColour;

    explicit DutyCycleChart(QWidget* Parent = nullptr);

    void SetPoints(const std::array<int, 10>& Flows, const std::array<int, 10>& Times, bool Valid);
    QColor BarColour() const { return m_valid ? ValidColour : InvalidColour; }
    int BarCount() const;

    QSize sizeHint() const override { return {260, 170}; }
    QSize minimumSizeHint() const override { return {160, 110}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::array<int, 10> m_flows{};
    std::array<int, 10> m_times{};
    bool m_valid = true;
};
