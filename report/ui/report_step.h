// Step 5's report actions wired to the estimator: its layout choices, its
// export format and the systems in the order of its tree.
#pragma once

#include "report/ui/report_actions.h"
#include "workspace/estimator_window.h"

// Action 3 preview, 2 print, 1 export (in the format of "ExportSelection"), 0 e-mail.
ReportActionResult RunStepFiveReportAction(ReportActions& Reports, EstimatorWindow& Estimator,
                                           int Action);
