#include "report/ui/report_binding.h"

#include "app/result_fields.h"
#include "results/chart_export.h"
#include "results/result_chart.h"

#include <QGraphicsScene>
#include <QPainter>

#include <memory>

namespace {

// Charts are laid out at the shape of their place on the page, with the window's
// text sizes: the project's payback on page 1 is wide and low.
constexpr QSizeF kChartPageLayout(880, 485);
constexpr QSizeF kProjectPaybackLayout(1000, 400);
constexpr int kAllYears = 5;

// One bar chart and one payback chart, each in its own scene, refilled for
// every picture: a plant report draws over a thousand charts, and building a
// chart costs more than drawing it.
class ReportCharts {
public:
    ReportCharts() {
        m_barScene.addItem(&m_bar);
        m_paybackScene.addItem(&m_payback);
    }
    ~ReportCharts() {
        m_barScene.removeItem(&m_bar);
        m_paybackScene.removeItem(&m_payback);
    }
    ReportCharts(const ReportCharts&) = delete;
    ReportCharts& operator=(const ReportCharts&) = delete;

    bool Draw(const SystemCharts& Charts, ReportChart Chart, QPicture& Picture) {
        if (!Charts.Filled)
            return false;
        const QSizeF layout =
            Chart == ReportChart::ProjectPayback ? kProjectPaybackLayout : kChartPageLayout;
        const QRectF target(QPointF(0, 0), layout);
        Picture = QPicture();
        QPainter painter(&Picture);
        // Value marks are left off: the report shows the charts as they first appear.
        switch (Chart) {
        case ReportChart::SystemPayback:
            Payback(Charts.Payback, painter, target, layout);
            break;
        case ReportChart::ProjectPayback:
            Payback(Charts.ProjectPayback, painter, target, layout);
            break;
        case ReportChart::DutyCycle:
            Bars(Charts.DutyCycle, painter, target, layout);
            break;
        case ReportChart::PowerRequired:
            Bars(Charts.PowerRequired, painter, target, layout);
            break;
        case ReportChart::EnergyUsage:
            Bars(Charts.EnergyUsage, painter, target, layout);
            break;
        case ReportChart::Co2Emissions:
            Bars(Charts.Co2Emissions, painter, target, layout);
            break;
        case ReportChart::EnergySavings:
            Bars(Charts.EnergySavings, painter, target, layout);
            break;
        }
        painter.end();
        // A picture's bounds are what was drawn; the place is the whole layout.
        Picture.setBoundingRect(target.toAlignedRect());
        return true;
    }

private:
    void Bars(const BarChartData& Data, QPainter& Painter, const QRectF& Target,
              const QSizeF& Layout) {
        m_bar.SetData(Data);
        m_bar.SetMarks(0);
        RenderChart(m_bar, Painter, Target, Layout);
    }
    void Payback(const PaybackChartData& Data, QPainter& Painter, const QRectF& Target,
                 const QSizeF& Layout) {
        m_payback.SetData(Data);
        m_payback.SetXAxisMaximum(kAllYears);
        m_payback.SetMarksVisible(false);
        RenderChart(m_payback, Painter, Target, Layout);
    }

    QGraphicsScene m_barScene;
    QGraphicsScene m_paybackScene;
    ResultBarChart m_bar;
    ResultPaybackChart m_payback;
};

} // namespace

ReportResultsBinding BindReportToResults(AppContext& App) {
    ResultFields& fields = App.Results;
    auto charts = std::make_shared<ReportCharts>();
    return {[&fields](int SystemIndex) { return fields.ShowSystemResults(SystemIndex); },
            [&fields](int Field) { return QString::fromStdString(fields.Text(Field)); },
            [&fields, charts](ReportChart Chart, QPicture& Picture) {
                return charts->Draw(fields.Charts(), Chart, Picture);
            }};
}
