// What Step 5 hands the report: the layout chosen there and the format its
// export writes. The window builds it from its own controls; the report side
// reads no widget.
#pragma once

#include "report/report_layout.h"
#include "report/report_output.h"

// Step 5's four report actions, numbered as Step 5 numbers them.
enum class ReportAction { Mail = 0, Export = 1, Print = 2, Preview = 3 };

struct ReportChoices {
    ReportLayoutChoices Layout;
    ReportFormat Format = ReportFormat::Pdf;
};
