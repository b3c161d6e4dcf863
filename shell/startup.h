#pragma once

#include <string>

class QLocale;

// Why the desktop program cannot open a window here, or "" when it can. On
// Linux without a display server the window system would abort the process;
// we say so and point to the command-line tool instead.
std::string MissingDisplayReason();

// Hands the locale's decimal and thousands separators to the engine, once at
// start-up, before any window exists; every number on screen then uses them.
void ApplyNumberSeparators(const QLocale& locale);
