#include "report/ui/report_step.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>

namespace {

// The choices as Step 5 shows them now: the window keeps its own copy only
// from one showing to the next.
ReportOptions ShownLayout(const EstimatorWindow& Estimator) {
    ReportOptions options = Estimator.ReportLayout();
    const auto box = [&Estimator](const QString& Name, bool& Value) {
        if (const auto* b = Estimator.findChild<QAbstractButton*>(Name))
            Value = b->isChecked();
    };
    for (int i = 0; i < ReportChartChoiceCount; ++i)
        box(QStringLiteral("G%1").arg(i + 1), options.Charts[static_cast<std::size_t>(i)]);
    box(QStringLiteral("Page_R1"), options.EstimationPageOnly);
    box(QStringLiteral("Page_R2b"), options.SystemData);
    box(QStringLiteral("Page_R2c"), options.ChartPages);
    return options;
}

} // namespace

ReportActionResult RunStepFiveReportAction(ReportActions& Reports, EstimatorWindow& Estimator,
                                           int Action) {
    Estimator.Systems().BuildSystemOrder();
    const ReportOptions options = ShownLayout(Estimator);
    switch (Action) {
    case 3:
        return Reports.Preview(options, &Estimator);
    case 2:
        return Reports.Print(options, &Estimator);
    case 1: {
        const auto* chooser = Estimator.findChild<QComboBox*>(QStringLiteral("ExportSelection"));
        const int index = chooser != nullptr ? chooser->currentIndex() : 0;
        const int last = static_cast<int>(ReportFormats().size()) - 1;
        return Reports.Export(options, static_cast<ReportFormat>(std::clamp(index, 0, last)),
                              &Estimator);
    }
    case 0:
        return Reports.Mail(options, &Estimator);
    default:
        return {ReportActionResult::Refused, {}, {}};
    }
}
