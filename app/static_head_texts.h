// The drive with static head and minimum speed as the windows and the report
// show it: the two inputs, its figures beside the cube-law drive's, the speed
// at each duty point, and what the figures mean. Nothing of it is shown for a
// system (or project) without static head and minimum speed.
#pragma once

#include "engine/static_head.h"

#include <string>
#include <vector>

class AppContext;

// Shown when the static share is 50 % or more.
extern const char* const StaticHeadWarning;
// What the second estimate means, for the result pages and the report.
extern const char* const StaticHeadNote;
inline constexpr double StaticHeadWarningPercent = 50;
// The largest static share and minimum speed the editor takes, in percent:
// those the file accepts.
inline constexpr double kStaticShareEntryMaxPercent = StaticSharePercentMax;
inline constexpr int kMinimumSpeedEntryMaxPercent = static_cast<int>(MinimumSpeedPercentMax);

// One figure: the cube-law drive's text and the drive's with static head.
struct StaticHeadFigure {
    std::string Caption;
    std::string CubeLaw;
    std::string StaticHead;
};

struct StaticHeadTexts {
    bool Shown = false;  // the system has a static share or a minimum speed
    std::string Inputs;  // "Static head 30.0 %, minimum speed 25 %"
    std::string Warning; // StaticHeadWarning or empty
    // Energy, energy saved, yearly savings, payback and CO2 saved, all
    // identical systems, against the present method.
    std::vector<StaticHeadFigure> Figures;
    // The speed at each point that has time in the duty cycle, with "*" for a
    // point at minimum speed ("100 %  92 %  *60 %").
    std::string Speeds;
};

// "Static head 30.0 %, minimum speed 25 %".
std::string StaticHeadInputsText(double SharePercent, int MinimumSpeedPercent);

// The texts of system SystemIndex (1..SystemCount) as calculated last.
StaticHeadTexts SystemStaticHeadTexts(const AppContext& App, int SystemIndex);
// The project's totals; Shown when any system in use has static head.
StaticHeadTexts ProjectStaticHeadTexts(const AppContext& App);

// The texts as lines for a printed page, the note last; empty when not Shown.
std::string StaticHeadReportText(const StaticHeadTexts& Texts);
