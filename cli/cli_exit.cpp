/*
 * Reports an unusable command line on standard error and returns the usage exit status.
 */
#include "cli/cli_exit.h"

#include "cli/terminal_text.h"

#include <cstdio>

int UsageError(const std::string& Message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgramName, TerminalText(Message).c_str(),
                 kProgramName);
    return kExitUsage;
}
