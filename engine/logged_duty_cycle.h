// A duty cycle from a measured log: samples of flow, speed, frequency or
// electrical power over time become the ten flow points with their share of
// operating time, and the operating hours of a year.
//
// Each sample holds until the next one. A gap longer than twice the usual
// interval is missing time, counted neither as running nor as stopped, so a
// logger that was down for a week does not lower the hours per year.
#pragma once

#include "engine/zel_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One readable row of a log: local wall-clock time in milliseconds on a
// continuous count (no time zone, no daylight saving), and the logged value.
struct LoggedSample {
    std::int64_t TimeMs = 0;
    double Value = 0;
};

enum class LoggedUnit : std::uint8_t {
    Flow,      // percent of full flow
    Speed,     // percent of full speed
    Frequency, // Hz; full speed at the full value
    Power,     // electrical kW; full flow at the full value
};

// The unit's name on the command line and in summaries: "flow", "speed", "hz", "kw".
const char* LoggedUnitName(LoggedUnit Unit);
std::optional<LoggedUnit> LoggedUnitFromName(const std::string& Name);

// Full frequency when none is given.
inline constexpr double DefaultFullFrequencyHz = 60;
// Flow below which a sample counts as stopped when none is given, percent.
inline constexpr double DefaultOffPercent = 5;
// The highest static share the system curve accepts, as a fraction.
inline constexpr double HighestStaticShare = 0.9;
// A year of operation, h.
inline constexpr double HoursInYear = 8760;

struct LoggedBinning {
    LoggedUnit Unit = LoggedUnit::Flow;
    // Hz at full speed, or kW at full flow; unused for flow and speed.
    double FullValue = DefaultFullFrequencyHz;
    double OffPercent = DefaultOffPercent;
    // Share of the full-flow head that does not fall with flow, 0..0.9.
    double StaticShare = 0;
};

// Why the settings cannot bin a log, or nothing when they can.
std::optional<std::string> CheckLoggedBinning(const LoggedBinning& Binning);

// Flow fraction of a logged value by the unit's rule, before the off test and
// the clipping at 1.
double LoggedFlowFraction(double Value, const LoggedBinning& Binning);

// Sorts samples given in file order by time; of several with the same time
// the one read last stays. Answers how many were dropped as duplicates.
std::int64_t SortLoggedSamples(std::vector<LoggedSample>& Samples);

struct LoggedDutyCycle {
    // Point 1 is 100 % flow, point 10 is 10 %.
    std::array<int, FlowPointCount> FlowPercent{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    // Whole percent of operating time; they total 100 when anything ran, else all 0.
    std::array<int, FlowPointCount> FlowTime{};
    // Operating time of each point, h.
    std::array<double, FlowPointCount> PointHours{};
    int OperatingHoursPerYear = 0;
    double HoursLogged = 0; // first sample to the end of the last one
    double HoursOperating = 0;
    double HoursOff = 0;
    double HoursMissing = 0;
    std::int64_t Samples = 0;
    std::int64_t OffSamples = 0;
    std::int64_t ClippedSamples = 0;
    std::int64_t MedianIntervalMs = 0;
};

// Bins samples sorted by SortLoggedSamples (one per time). Fewer than two
// samples, or settings that CheckLoggedBinning refuses, give an empty result.
LoggedDutyCycle BinLoggedSamples(const std::vector<LoggedSample>& Sorted,
                                 const LoggedBinning& Binning);

// Whole percents of Parts (all >= 0) that total exactly 100: each share
// rounded down, the points still missing go to the largest remainders, of
// equal remainders to the earlier part (the higher flow). All 0 for a zero total.
std::array<int, FlowPointCount>
LargestRemainderPercent(const std::array<std::int64_t, FlowPointCount>& Parts);
