// A small chart of one efficiency curve: efficiency against flow, with the ten
// points of the program setup's curve fields (100 % .. 10 % flow). The drive's
// curve is one number for every flow and shows as a flat line.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class CurvePlot : public QWidget {
    Q_OBJECT

public:
    static constexpr int PointCount = 10;
    // Point k (0-based) stands for (100 - 10k) % flow; NaN leaves it out.
    using Points = std::array<double, PointCount>;

    explicit CurvePlot(QWidget* Parent = nullptr);

    // The efficiency axis runs from 0 to Maximum, labelled at 0, half and full scale.
    void SetScale(double Maximum, const QString& AxisTitle);
    void SetPoints(const Points& Values);
    const Points& PointValues() const { return m_points; }
    double Maximum() const { return m_maximum; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    Points m_points;
    double m_maximum = 1;
    QString m_axisTitle;
};
