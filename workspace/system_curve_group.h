// The "System Curve" group of the system editor: the static head share and
// the minimum speed of the drive, a warning when most of the head is static,
// and a small chart of the system curve with the pump or fan curve at full
// and at minimum speed and the duty points where the drive runs.
#pragma once

#include <QGroupBox>

#include <array>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class SystemCurveChart : public QWidget {
    Q_OBJECT

public:
    explicit SystemCurveChart(QWidget* Parent = nullptr);
    // s and m as fractions; the flows (percent) of the points with time.
    void SetCurves(double StaticShare, double MinimumSpeed, const std::array<int, 10>& Flows,
                   const std::array<bool, 10>& Used);
    QSize sizeHint() const override { return {240, 150}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    double m_share = 0;
    double m_minimum = 0;
    std::array<int, 10> m_flows{};
    std::array<bool, 10> m_used{};
};

class SystemCurveGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit SystemCurveGroup(QWidget* Parent = nullptr);

    double SharePercent() const;
    int MinimumSpeedPercent() const;
    void SetValues(double SharePercent, int MinimumSpeedPercent);
    // The duty cycle as typed: flows and times in percent, point 1 first.
    void SetDutyCycle(const std::array<int, 10>& Flows, const std::array<int, 10>& Times);

    QDoubleSpinBox* ShareEdit() const { return m_share; }
    QSpinBox* MinimumSpeedEdit() const { return m_minimum; }
    QLabel* Warning() const { return m_warning; }
    SystemCurveChart* Chart() const { return m_chart; }

private:
    void Update();

    QDoubleSpinBox* m_share;
    QSpinBox* m_minimum;
    QLabel* m_warning;
    SystemCurveChart* m_chart;
    std::array<int, 10> m_flows{};
    std::array<int, 10> m_times{};
};
