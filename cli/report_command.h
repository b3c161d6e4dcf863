// pennarow-cli report: the customer's report of a project file written as PDF,
// RTF, HTML or page pictures, without a display.
#pragma once

#include <string_view>
#include <vector>

// Args are the words after "report". Returns the process's exit status.
int RunReportCommand(const std::vector<std::string_view>& Args);

// The usage lines of the command, for the tool's help.
extern const char* const ReportCommandUsage;
