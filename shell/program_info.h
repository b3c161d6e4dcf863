// The program's name, version and addresses, kept in one place.
#pragma once

#include "program_version.h"

// The maker's home page and the address that receives comments and bug reports.
inline constexpr const char* MakerWebAddress = "https://www.quellmark-america.example/pennarow";
inline constexpr const char* FeedbackAddress = "pennarow-feedback@quellmark-america.example";
// Help set the program opens its topics from.
inline constexpr const char* HelpFileName = "QUPEN32";
