/*
 * Samples three head-ratio curves over flow and places each used duty point on the static-head
 * system curve, all through the engine's static-head functions.
 */
#include "app/system_curve_sketch.h"

#include "engine/static_head.h"

namespace {

template <typename Head> std::vector<QPointF> Sampled(double MaxFlow, int Steps, Head head) {
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(Steps) + 1);
    for (int i = 0; i <= Steps; ++i) {
        // Steps + 1 evenly spaced flows including both ends: MaxFlow 1.2 and Steps 4 give 0, 0.3,
        // 0.6, 0.9 and 1.2.
        const double q = MaxFlow * i / Steps;
        points.emplace_back(q, head(q));
    }
    return points;
}

} // namespace

SystemCurveSketch SketchSystemCurve(double StaticShare, double MinimumSpeed,
                                    const std::array<int, 10>& Flows,
                                    const std::array<bool, 10>& Used, double MaxFlow, int Steps) {
    SystemCurveSketch sketch;
    sketch.System =
        Sampled(MaxFlow, Steps, [&](double q) { return SystemHeadRatio(q, StaticShare); });
    sketch.FullSpeed = Sampled(MaxFlow, Steps, [](double q) { return CurveHeadRatio(q, 1); });
    // A minimum speed of 0 or below leaves that curve empty.
    if (MinimumSpeed > 0)
        sketch.MinimumSpeed =
            Sampled(MaxFlow, Steps, [&](double q) { return CurveHeadRatio(q, MinimumSpeed); });
    for (std::size_t i = 0; i < Flows.size(); ++i) {
        if (!Used[i])
            continue;
        // Flows are whole percents, so 60 becomes 0.6.
        const double q = Flows[i] / 100.0;
        const TStaticHeadPoint point = StaticHeadPointAt(q, StaticShare, MinimumSpeed);
        sketch.DutyPoints.push_back({QPointF(q, point.Head), point.AtMinimumSpeed});
    }
    return sketch;
}
