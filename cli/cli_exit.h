// What every command of pennarow-cli answers with: its exit statuses and the
// message for a command line it cannot use.
#pragma once

#include <string>

inline constexpr const char* kProgramName = "pennarow-cli";
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the output could not be written
inline constexpr int kExitRefused = 2; // a file the command cannot use
inline constexpr int kExitUsage = 64;  // a command line it cannot use

// "pennarow-cli: MESSAGE" and the hint to --help on standard error, the
// message's control characters escaped; answers kExitUsage.
int UsageError(const std::string& Message);
