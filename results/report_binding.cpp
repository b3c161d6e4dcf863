#include "results/report_binding.h"

ReportResultsBinding BindReportToResults(AppContext&) {
    // The result fields and their charts are not part of the program yet: the
    // report shows its layout, captions and system data without them.
    return {{}, [](int) { return QString(); }, {}};
}
