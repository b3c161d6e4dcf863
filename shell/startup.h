#pragma once

#include <string>

// Why the desktop program cannot open a window here, or "" when it can. On
// Linux without a display server the window system would abort the process;
// we say so and point to the command-line tool instead.
std::string MissingDisplayReason();
