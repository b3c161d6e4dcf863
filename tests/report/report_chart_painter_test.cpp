#include "report/report_chart_painter.h"
#include "tests/report/report_fixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr double kMmPerInch = 25.4;

// A white image of WidthMm x HeightMm at Dpi with the chart painted into the
// place inset by MarginMm on every side.
QImage PaintChart(const ReportChartData& Chart, double WidthMm, double HeightMm, int Dpi,
                  double MarginMm, QRectF* Place) {
    const double px = Dpi / kMmPerInch;
    QImage image(qRound(WidthMm * px), qRound(HeightMm * px), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(px * 1000));
    image.setDotsPerMeterY(qRound(px * 1000));
    image.fill(Qt::white);
    *Place = QRectF(MarginMm * px, MarginMm * px, (WidthMm - 2 * MarginMm) * px,
                    (HeightMm - 2 * MarginMm) * px);
    QPainter painter(&image);
    ReportChartPainter::Paint(painter, *Place, Chart);
    return image;
}

// The box around every pixel that is not white.
QRect Ink(const QImage& Image) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

ReportChartData ChartOf(FixtureReport& Source, ReportChart Chart) {
    ReportChartData data;
    EXPECT_TRUE(Source.ChartOf(Chart, data));
    return data;
}

constexpr ReportChart kAllCharts[] = {ReportChart::SystemPayback,  ReportChart::DutyCycle,
                                      ReportChart::PowerRequired,  ReportChart::EnergyUsage,
                                      ReportChart::Co2Emissions,   ReportChart::EnergySavings,
                                      ReportChart::ProjectPayback, ReportChart::ProjectCashFlow};

// Every chart fills its place and nothing of it (no label at the edge, the
// payback's last value included) lands outside, at screen and print resolution
// alike; its layout is the same at both, so the texts keep their size on paper
// whatever the pixels.
TEST(ReportChartPainter, EveryChartFillsItsPlaceAndStaysInsideAtAnyResolution) {
    FixtureReport source(1);
    QString error;
    ASSERT_TRUE(source.MoveTo(1, error));
    for (ReportChart chart : kAllCharts) {
        const ReportChartData data = ChartOf(source, chart);
        QRectF place[2];
        const QImage screen = PaintChart(data, 196, 108, 96, 5, &place[0]);
        const QImage print = PaintChart(data, 196, 108, 300, 5, &place[1]);
        const QRect ink[2] = {Ink(screen), Ink(print)};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(static_cast<int>(chart) * 10 + i);
            ASSERT_FALSE(ink[i].isEmpty());
            EXPECT_TRUE(place[i].adjusted(-1, -1, 1, 1).contains(QRectF(ink[i])))
                << ink[i].x() << ',' << ink[i].y() << ' ' << ink[i].width() << 'x'
                << ink[i].height();
            EXPECT_GT(ink[i].width(), 0.9 * place[i].width());
            EXPECT_GT(ink[i].height(), 0.85 * place[i].height());
        }
        // The same share of the place at both resolutions, within two percent.
        const auto share = [](const QRect& Ink, const QRectF& Place) {
            return QRectF((Ink.left() - Place.left()) / Place.width(),
                          (Ink.top() - Place.top()) / Place.height(), Ink.width() / Place.width(),
                          Ink.height() / Place.height());
        };
        const QRectF a = share(ink[0], place[0]);
        const QRectF b = share(ink[1], place[1]);
        EXPECT_NEAR(a.left(), b.left(), 0.02) << static_cast<int>(chart);
        EXPECT_NEAR(a.top(), b.top(), 0.02) << static_cast<int>(chart);
        EXPECT_NEAR(a.width(), b.width(), 0.02) << static_cast<int>(chart);
        EXPECT_NEAR(a.height(), b.height(), 0.02) << static_cast<int>(chart);
    }
}

TEST(ReportChartPainter, ValueLabelsShowEveryBarAndYear) {
    FixtureReport source(1);
    QString error;
    ASSERT_TRUE(source.MoveTo(1, error));
    const ReportChartData payback = ChartOf(source, ReportChart::ProjectPayback);
    EXPECT_EQ(ReportChartPainter::ValueLabels(payback),
              (QStringList{"$ -690,000", "$ -151,888", "$ 386,224", "$ 924,336", "$ 1,462,448",
                           "$ 2,000,560"}));
    // Ten points, the present method's bars first; small figures keep their digits.
    const QStringList power =
        ReportChartPainter::ValueLabels(ChartOf(source, ReportChart::PowerRequired));
    ASSERT_EQ(power.size(), 20);
    EXPECT_EQ(power[0], QStringLiteral("150"));   // 60 + 100 x 0.9 kW
    EXPECT_EQ(power[19], QStringLiteral("0.61")); // 10^3 / 9000 + 0.5 kW
    EXPECT_TRUE(ReportChartPainter::ValueLabels(ReportChartData()).isEmpty());
}

TEST(ReportChartPainter, AnEmptyChartPaintsNothing) {
    QRectF place;
    EXPECT_TRUE(Ink(PaintChart(ReportChartData(), 100, 60, 96, 5, &place)).isEmpty());
}

} // namespace
