/*
 * Runs one report action with the estimator's current report choices, after putting its systems in
 * order; only Export also passes the chosen format. A value outside the four actions returns
 * Refused with its other fields empty.
 */
#include "report/ui/report_step.h"

ReportActionResult RunStepFiveReportAction(ReportActions& Reports, EstimatorWindow& Estimator,
                                           ReportAction Action) {
    Estimator.Systems().BuildSystemOrder();
    const ReportChoices choices = Estimator.CurrentReportChoices();
    switch (Action) {
    case ReportAction::Preview:
        return Reports.Preview(choices.Layout, &Estimator);
    case ReportAction::Print:
        return Reports.Print(choices.Layout, &Estimator);
    case ReportAction::Export:
        return Reports.Export(choices.Layout, choices.Format, &Estimator);
    case ReportAction::Mail:
        return Reports.Mail(choices.Layout, &Estimator);
    }
    return {ReportActionResult::Refused, {}, {}};
}
