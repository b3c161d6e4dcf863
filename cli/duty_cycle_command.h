// pennarow-cli duty-cycle: a measured log (CSV) turned into the ten duty-cycle
// points and the operating hours per year, as text or JSON.
#pragma once

#include <string_view>
#include <vector>

// Args are the words after "duty-cycle". Returns the process's exit status.
int RunDutyCycleCommand(const std::vector<std::string_view>& Args);

// The usage lines of the command, for the tool's help.
extern const char* const DutyCycleCommandUsage;
