// Sets the process-wide number separators for one test and restores the
// program's defaults afterwards.
#pragma once

#include "engine/text_routines.h"

#include <string_view>

class SeparatorGuard {
public:
    SeparatorGuard(std::string_view decimal, std::string_view thousand) {
        SetNumberSeparators(decimal, thousand);
    }
    ~SeparatorGuard() { SetNumberSeparators(".", ","); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;
};
