// Where the report meets the results: the run that fills the result fields for
// a system, the fields' texts, and the charts of that run drawn in memory.
#pragma once

#include "report/report_project_source.h"

// The binding for the program's own results on App (App.Results and its charts).
ReportResultsBinding BindReportToResults(AppContext& App);
