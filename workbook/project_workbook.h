// The project as a spreadsheet workbook for a customer's finance department:
// the inputs and totals, one row per system, the duty cycles, the five-year
// payback tables and the life-cycle cash flows with live formulas.
#pragma once

#include "app/app_context.h"

#include <optional>
#include <string>

// The project must be opened and calculated. Nothing when written, otherwise
// the message for the user naming the file and the cause; a file that stood
// there before is then unchanged.
std::optional<std::string> WriteProjectWorkbook(const AppContext& App, const std::string& FileName);
