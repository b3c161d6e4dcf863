#include "results/report_binding.h"

#include "app/result_fields.h"
#include "results/chart_export.h"

#include <QPainter>

namespace {

// Charts are laid out at the shape of their place on the page, with the window's
// text sizes: the project's payback on page 1 is wide and low, the chart pages'
// charts a little wider than on screen.
constexpr QSizeF kChartPageLayout(880, 485);
constexpr QSizeF kProjectPaybackLayout(1000, 400);
constexpr int kAllYears = 5;

bool Draw(const SystemCharts& Charts, ReportChart Chart, QPicture& Picture) {
    if (!Charts.Filled)
        return false;
    const QSizeF layout =
        Chart == ReportChart::ProjectPayback ? kProjectPaybackLayout : kChartPageLayout;
    Picture = QPicture();
    QPainter painter(&Picture);
    const QRectF target(QPointF(0, 0), layout);
    // Value marks are left off: the report shows the charts as they first appear.
    switch (Chart) {
    case ReportChart::SystemPayback:
        RenderPaybackChart(Charts.Payback, kAllYears, false, painter, target, layout);
        break;
    case ReportChart::ProjectPayback:
        RenderPaybackChart(Charts.ProjectPayback, kAllYears, false, painter, target, layout);
        break;
    case ReportChart::DutyCycle:
        RenderBarChart(Charts.DutyCycle, 0, painter, target, layout);
        break;
    case ReportChart::PowerRequired:
        RenderBarChart(Charts.PowerRequired, 0, painter, target, layout);
        break;
    case ReportChart::EnergyUsage:
        RenderBarChart(Charts.EnergyUsage, 0, painter, target, layout);
        break;
    case ReportChart::Co2Emissions:
        RenderBarChart(Charts.Co2Emissions, 0, painter, target, layout);
        break;
    case ReportChart::EnergySavings:
        RenderBarChart(Charts.EnergySavings, 0, painter, target, layout);
        break;
    }
    painter.end();
    // A picture's bounds are what was drawn; the place is the whole layout.
    Picture.setBoundingRect(target.toAlignedRect());
    return true;
}

} // namespace

ReportResultsBinding BindReportToResults(AppContext& App) {
    ResultFields& fields = App.Results;
    return {[&fields](int SystemIndex) { return fields.ShowSystemResults(SystemIndex); },
            [&fields](int Field) { return QString::fromStdString(fields.Text(Field)); },
            [&fields](ReportChart Chart, QPicture& Picture) {
                return Draw(fields.Charts(), Chart, Picture);
            }};
}
