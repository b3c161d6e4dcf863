// The spreadsheet commands of pennarow-cli: a project's workbook and the
// roll-up of many projects.
#pragma once

#include <string_view>
#include <vector>

extern const char* const WorkbookCommandsUsage;

// The words after "export" and after "rollup"; the exit code.
int RunExportCommand(const std::vector<std::string_view>& Args);
int RunRollupCommand(const std::vector<std::string_view>& Args);
