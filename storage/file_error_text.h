// What went wrong with a file, in the few words a message names it with:
// "disk full", "permission denied", "file too large".
#pragma once

#include <string>
#include <system_error>

std::string FileErrorText(std::error_code Error);
