/*
 * Draws a small chart of the system curve and of the pump or fan curve at full and at minimum
 * speed, and builds the group that feeds it. The group holds the static head share and the minimum
 * speed in spin boxes, and takes the duty cycle from outside. Every change goes through Update,
 * which shows the warning at or above StaticHeadWarningPercent, marks the points that have time,
 * and hands the values to the chart as fractions. The chart stores them and repaints.
 * SketchSystemCurve computes the curves and duty points, and the chart only maps them onto the
 * plot, with flow and head as fractions of the design point.
 */
#include "workspace/system_curve_group.h"

#include "app/static_head_texts.h"
#include "app/system_curve_sketch.h"
#include "workspace/form_builders.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The chart shows flow up to 120 % and head up to the shut-off head.
constexpr double kMaxFlow = 1.2;
// The head axis runs from 0 to 1.4 times the design head. Higher values are drawn on the top edge.
constexpr double kMaxHead = 1.4;
// The step count handed to SketchSystemCurve together with kMaxFlow.
constexpr int kCurveSteps = 48;

// These colours match the ones the chart's tooltip names.
const QColor kSystemColor(0, 90, 170);
const QColor kFullSpeedColor(60, 60, 60);
const QColor kMinimumSpeedColor(200, 120, 0);
const QColor kPointColor(0, 140, 60);
const QColor kMinimumPointColor(210, 0, 0);

} // namespace

// ---- the chart ----

SystemCurveChart::SystemCurveChart(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("SystemCurveChart"));
    setMinimumSize(200, 130);
    setToolTip(QStringLiteral("Blue: system curve. Grey: pump or fan at full speed; orange: at "
                              "minimum speed. Dots: duty points (red: held at minimum speed)."));
}

void SystemCurveChart::SetCurves(double StaticShare, double MinimumSpeed,
                                 const std::array<int, 10>& Flows,
                                 const std::array<bool, 10>& Used) {
    m_share = StaticShare;
    m_minimum = MinimumSpeed;
    m_flows = Flows;
    m_used = Used;
    // Only stores the values and schedules a repaint; all drawing happens in paintEvent.
    update();
}

void SystemCurveChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = painter.fontMetrics();
    // The left margin leaves room for the "Head" label plus 6 pixels, and the bottom margin leaves
    // one text line plus 4 pixels for "Flow".
    const QRectF plot = QRectF(rect()).adjusted(
        metrics.horizontalAdvance(QStringLiteral("Head")) + 6, 6, -6, -metrics.height() - 4);
    // Maps flow and head fractions to pixels. For example, q = 0.6 lands mid-width and h = 0.7
    // lands halfway up. Head is clamped to 0..1.4, while flow is not clamped.
    const auto at = [&](double q, double h) {
        return QPointF(plot.left() + plot.width() * q / kMaxFlow,
                       plot.bottom() - plot.height() * std::clamp(h, 0.0, kMaxHead) / kMaxHead);
    };
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(plot);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(0, plot.top(), plot.left() - 4, metrics.height()), Qt::AlignRight,
                     QStringLiteral("Head"));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()),
                     Qt::AlignRight, QStringLiteral("Flow"));
    // The design point: 100 % flow at 100 % head.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    // The two dotted lines cross at the design point.
    painter.drawLine(at(1, 0), at(1, kMaxHead));
    painter.drawLine(at(0, 1), at(kMaxFlow, 1));

    const SystemCurveSketch sketch =
        SketchSystemCurve(m_share, m_minimum, m_flows, m_used, kMaxFlow, kCurveSteps);
    const auto curve = [&](const QColor& color, const std::vector<QPointF>& points) {
        // A curve the sketch leaves empty is simply not drawn.
        if (points.empty())
            return;
        QPainterPath path(at(points.front().x(), points.front().y()));
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(at(points[i].x(), points[i].y()));
        painter.setPen(QPen(color, 1.6));
        painter.drawPath(path);
    };
    // Drawn in this order, so at a crossing the minimum-speed curve lies above the full-speed
    // curve, which lies above the system curve. The dots come last, on top of all three.
    curve(kSystemColor, sketch.System);
    curve(kFullSpeedColor, sketch.FullSpeed);
    curve(kMinimumSpeedColor, sketch.MinimumSpeed);

    painter.setPen(Qt::NoPen);
    for (const SystemCurveSketch::DutyPoint& point : sketch.DutyPoints) {
        painter.setBrush(point.AtMinimumSpeed ? kMinimumPointColor : kPointColor);
        painter.drawEllipse(at(point.At.x(), point.At.y()), 3.5, 3.5);
    }
}

// ---- the group ----

SystemCurveGroup::SystemCurveGroup(QWidget* Parent) : QGroupBox(Parent) {
    setTitle(QStringLiteral("System Curve"));
    setObjectName(QStringLiteral("grpStp3_EditSyst_SystCurv"));
    m_share = Named(new QDoubleSpinBox, QStringLiteral("StaticHeadShare"));
    // The share typed here is capped at kStaticShareEntryMaxPercent.
    m_share->setRange(0, kStaticShareEntryMaxPercent);
    m_share->setDecimals(1);
    m_share->setSingleStep(5);
    m_share->setSuffix(QStringLiteral(" %"));
    m_share->setToolTip(QStringLiteral(
        "Share of the full-flow head (pump) or pressure (fan) that does not fall with flow: "
        "the lift of a pump, the static-pressure set point of a fan's duct. 0: all friction."));
    m_minimum = Named(new QSpinBox, QStringLiteral("MinimumSpeed"));
    m_minimum->setRange(0, kMinimumSpeedEntryMaxPercent);
    m_minimum->setSingleStep(5);
    m_minimum->setSuffix(QStringLiteral(" %"));
    m_minimum->setToolTip(
        QStringLiteral("The lowest speed the drive runs at, percent of full speed. 0: none."));
    m_warning = Named(new QLabel(QString::fromUtf8(StaticHeadWarning)),
                      QStringLiteral("lblStp3_EditSyst_StaticHeadWarning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_chart = new SystemCurveChart;

    auto* rows = new QFormLayout;
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rows->addRow(Caption(QStringLiteral("Static Head:")), m_share);
    rows->addRow(Caption(QStringLiteral("Minimum Speed:")), m_minimum);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(m_warning);
    layout->addWidget(m_chart, 1);
    // Every change of either spin box redraws, including changes made by SetValues.
    connect(m_share, &QDoubleSpinBox::valueChanged, this, [this] { Update(); });
    connect(m_minimum, &QSpinBox::valueChanged, this, [this] { Update(); });
    // The first Update makes the warning and the chart match the starting values before anything
    // is set.
    Update();
}

double SystemCurveGroup::SharePercent() const {
    return m_share->value();
}

int SystemCurveGroup::MinimumSpeedPercent() const {
    return m_minimum->value();
}

void SystemCurveGroup::SetValues(double SharePercent, int MinimumSpeedPercent) {
    m_share->setValue(SharePercent);
    m_minimum->setValue(MinimumSpeedPercent);
    // Called again because setValue emits nothing when a value is unchanged, and the chart must
    // still be refreshed.
    Update();
}

void SystemCurveGroup::SetDutyCycle(const std::array<int, 10>& Flows,
                                    const std::array<int, 10>& Times) {
    m_flows = Flows;
    m_times = Times;
    Update();
}

void SystemCurveGroup::Update() {
    m_warning->setVisible(SharePercent() >= StaticHeadWarningPercent);
    std::array<bool, 10> used{};
    // A point counts as used only if its time is above zero. With Times {50, 50, 0, …}, only the
    // first two points get dots.
    for (std::size_t i = 0; i < used.size(); ++i)
        used[i] = m_times[i] > 0;
    // The minimum speed is an int, so it is divided by 100.0: 30 / 100 in integers would give 0
    // instead of 0.3.
    m_chart->SetCurves(SharePercent() / 100, MinimumSpeedPercent() / 100.0, m_flows, used);
}
