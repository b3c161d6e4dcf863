#include "engine/logged_duty_cycle.h"

#include "engine/static_head.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kMsPerHour = 3'600'000;

// Flow percents within this of a bin edge count as on it, so 57 Hz of 60 is
// 95 % and not 94.999999999999.
constexpr double kFlowPercentResolution = 1e-9;

double Hours(std::int64_t Ms) {
    return static_cast<double>(Ms) / static_cast<double>(kMsPerHour);
}

// Point 1..10 of a flow percent: the nearest of 100, 90, ..., 10; below 15 % the lowest.
int PointOf(double FlowPercent) {
    const int tens = std::clamp(static_cast<int>(std::floor((FlowPercent + 5) / 10)), 1, 10);
    return 11 - tens;
}

// The flow at which the drive takes Power (a share of its power at full flow).
// Without static head the cube law answers at once; with it the shaft power
// ratio R(q) of the static head model is solved for q by bisection. R rises
// with q; below R(0) (the power that only holds the static head) nothing
// flows, and above full power the flow is beyond 1 (the caller clips it).
double PowerToFlow(double Power, double s) {
    if (s == 0)
        return std::cbrt(Power); // cube law: power falls with the third power of flow
    if (Power >= 1)
        return std::cbrt(Power);
    if (Power <= StaticHeadShaftPowerRatio(0, s, 0))
        return 0;
    double low = 0;
    double high = 1;
    while (high - low > 1e-12) {
        const double middle = (low + high) / 2;
        (StaticHeadShaftPowerRatio(middle, s, 0) < Power ? low : high) = middle;
    }
    return (low + high) / 2;
}

} // namespace

const char* LoggedUnitName(LoggedUnit Unit) {
    switch (Unit) {
    case LoggedUnit::Flow:
        return "flow";
    case LoggedUnit::Speed:
        return "speed";
    case LoggedUnit::Frequency:
        return "hz";
    case LoggedUnit::Power:
        return "kw";
    }
    return "";
}

std::optional<LoggedUnit> LoggedUnitFromName(const std::string& Name) {
    for (LoggedUnit unit :
         {LoggedUnit::Flow, LoggedUnit::Speed, LoggedUnit::Frequency, LoggedUnit::Power})
        if (Name == LoggedUnitName(unit))
            return unit;
    return std::nullopt;
}

std::optional<std::string> CheckLoggedBinning(const LoggedBinning& Binning) {
    const bool needsFull =
        Binning.Unit == LoggedUnit::Frequency || Binning.Unit == LoggedUnit::Power;
    if (needsFull && !(std::isfinite(Binning.FullValue) && Binning.FullValue > 0))
        return std::string(Binning.Unit == LoggedUnit::Power
                               ? "the power at full flow must be above 0"
                               : "the full frequency must be above 0");
    if (!(Binning.OffPercent >= 0 && Binning.OffPercent <= 100))
        return std::string("the off threshold must be 0 to 100 %");
    if (!(Binning.StaticShare >= 0 && Binning.StaticShare <= HighestStaticShare))
        return std::string("the static share must be 0 to 90 %");
    return std::nullopt;
}

double LoggedFlowFraction(double Value, const LoggedBinning& Binning) {
    const double s = Binning.StaticShare;
    double speed = 0;
    switch (Binning.Unit) {
    case LoggedUnit::Flow:
        return Value / 100;
    case LoggedUnit::Speed:
        speed = Value / 100;
        break;
    case LoggedUnit::Frequency:
        speed = Value / Binning.FullValue;
        break;
    case LoggedUnit::Power:
        return PowerToFlow(Value / Binning.FullValue, s);
    }
    if (s == 0)
        return speed;
    // The speed that holds flow q against head s + (1 - s) q^2 on the generic
    // curve 1.33 r^2 - 0.33 q^2, solved for q; below the speed that just lifts
    // the static head nothing flows.
    return std::sqrt(
        std::max(0.0, (CurveShutOffHead * speed * speed - s) / (CurveShutOffHead - s)));
}

std::int64_t SortLoggedSamples(std::vector<LoggedSample>& Samples) {
    const auto earlier = [](const LoggedSample& a, const LoggedSample& b) {
        return a.TimeMs < b.TimeMs;
    };
    // Logs are nearly always written in time order: then nothing moves.
    if (!std::is_sorted(Samples.begin(), Samples.end(), earlier))
        std::stable_sort(Samples.begin(), Samples.end(), earlier);
    // Keep the last of each run of equal times, which stable sorting left last.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Samples.size(); ++i) {
        if (i + 1 < Samples.size() && Samples[i + 1].TimeMs == Samples[i].TimeMs)
            continue;
        Samples[kept++] = Samples[i];
    }
    const auto dropped = static_cast<std::int64_t>(Samples.size() - kept);
    Samples.resize(kept);
    return dropped;
}

std::array<int, FlowPointCount>
LargestRemainderPercent(const std::array<std::int64_t, FlowPointCount>& Parts) {
    std::array<int, FlowPointCount> percent{};
    std::int64_t total = 0;
    for (std::int64_t part : Parts)
        total += part;
    if (total <= 0)
        return percent;
    // Integer arithmetic, so equal remainders are exactly equal.
    std::array<std::int64_t, FlowPointCount> remainder{};
    int given = 0;
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        percent[i] = static_cast<int>(Parts[i] * 100 / total);
        remainder[i] = Parts[i] * 100 % total;
        given += percent[i];
    }
    std::array<std::size_t, FlowPointCount> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    for (std::size_t k = 0; given < 100 && k < order.size(); ++k, ++given)
        ++percent[order[k]];
    return percent;
}

LoggedDutyCycle BinLoggedSamples(const std::vector<LoggedSample>& Sorted,
                                 const LoggedBinning& Binning) {
    LoggedDutyCycle result;
    const std::size_t n = Sorted.size();
    if (n < 2 || CheckLoggedBinning(Binning))
        return result;

    std::vector<std::int64_t> intervals(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        intervals[i] = Sorted[i + 1].TimeMs - Sorted[i].TimeMs;
    const auto middle = static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), intervals.begin() + middle, intervals.end());
    std::int64_t median = intervals[static_cast<std::size_t>(middle)];
    if (intervals.size() % 2 == 0) {
        // An even count: the mean of the two middle intervals.
        const std::int64_t lower = *std::max_element(intervals.begin(), intervals.begin() + middle);
        median = (lower + median) / 2;
    }
    const std::int64_t cap = 2 * median;

    std::array<std::int64_t, FlowPointCount> pointMs{};
    std::int64_t offMs = 0;
    std::int64_t missingMs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t weight = median;
        if (i + 1 < n) {
            const std::int64_t dt = Sorted[i + 1].TimeMs - Sorted[i].TimeMs;
            weight = std::min(dt, cap);
            missingMs += dt - weight;
        }
        const double value = Sorted[i].Value;
        double flow = 0;
        if (value > 0) {
            flow = 100 * LoggedFlowFraction(value, Binning);
            flow = std::round(flow / kFlowPercentResolution) * kFlowPercentResolution;
        }
        if (value <= 0 || flow < Binning.OffPercent) {
            offMs += weight;
            ++result.OffSamples;
            continue;
        }
        if (flow > 100) {
            flow = 100;
            ++result.ClippedSamples;
        }
        pointMs[static_cast<std::size_t>(PointOf(flow) - 1)] += weight;
    }

    std::int64_t operatingMs = 0;
    for (std::size_t k = 0; k < pointMs.size(); ++k) {
        operatingMs += pointMs[k];
        result.PointHours[k] = Hours(pointMs[k]);
    }
    result.FlowTime = LargestRemainderPercent(pointMs);
    const std::int64_t loggedMs = Sorted.back().TimeMs - Sorted.front().TimeMs + median;
    const std::int64_t availableMs = loggedMs - missingMs; // operating + off
    // Rounded half up, in whole numbers so that the halves are exact.
    const auto yearHours = static_cast<std::int64_t>(HoursInYear);
    result.OperatingHoursPerYear =
        static_cast<int>((2 * operatingMs * yearHours + availableMs) / (2 * availableMs));
    result.HoursLogged = Hours(loggedMs);
    result.HoursOperating = Hours(operatingMs);
    result.HoursOff = Hours(offMs);
    result.HoursMissing = Hours(missingMs);
    result.Samples = static_cast<std::int64_t>(n);
    result.MedianIntervalMs = median;
    return result;
}
