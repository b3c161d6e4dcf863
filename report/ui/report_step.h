// Step 5's report actions wired to the estimator: its layout choices, its
// export format and the systems in the order of its tree.
#pragma once

#include "report/ui/report_actions.h"
#include "workspace/estimator_window.h"

// The action run with the choices Step 5 shows: its layout and, for an export,
// its format.
ReportActionResult RunStepFiveReportAction(ReportActions& Reports, EstimatorWindow& Estimator,
                                           ReportAction Action);
