// The drive with static head and minimum speed in the command line's JSON and
// CSV: one object per system and one for the project, present always (equal
// to the drive's figures when a system has neither input).
#pragma once

#include "cli/json_writer.h"
#include "engine/project_analysis.h"

#include <string>
#include <vector>

void WriteStaticHeadJson(JsonWriter& Json, const TZelEnergySystemAnalysis& System);
void WriteProjectStaticHeadJson(JsonWriter& Json, const TZelEnergyProjectAnalysis& Project);

// The CSV columns after the drive's, each name with its leading comma.
extern const char* const StaticHeadCsvColumns;
// The fields of a system's row and of the project's row, in column order.
std::vector<std::string> StaticHeadCsvFields(const TZelEnergySystemAnalysis& System);
std::vector<std::string> ProjectStaticHeadCsvFields(const TZelEnergyProjectAnalysis& Project);
