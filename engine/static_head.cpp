#include "engine/static_head.h"

#include <algorithm>
#include <cmath>

double SystemHeadRatio(double q, double s) {
    return s + (1 - s) * q * q;
}

double CurveHeadRatio(double q, double r) {
    return CurveShutOffHead * r * r - CurveFlowDrop * q * q;
}

double StaticHeadRequiredSpeed(double q, double s) {
    if (s == 0)
        return std::fabs(q); // the friction-only system runs at the flow ratio exactly
    return std::sqrt((SystemHeadRatio(q, s) + CurveFlowDrop * q * q) / CurveShutOffHead);
}

double StaticHeadSpeed(double q, double s, double m) {
    return std::max(StaticHeadRequiredSpeed(q, s), m);
}

bool StaticHeadAtMinimumSpeed(double q, double s, double m) {
    return StaticHeadRequiredSpeed(q, s) < m;
}

double RelativeEfficiency(double x) {
    return x * (2 - x);
}

TStaticHeadPoint StaticHeadPointAt(double q, double s, double m) {
    TStaticHeadPoint point;
    const double r0 = StaticHeadRequiredSpeed(q, s);
    point.AtMinimumSpeed = r0 < m;
    point.Speed = std::max(r0, m);
    const double r = point.Speed;
    if (s == 0 && !point.AtMinimumSpeed) {
        // On the friction curve the affinity laws hold exactly: head with the
        // square, shaft power with the cube of flow. Computing it directly keeps
        // this estimate identical to the cube-law figures.
        point.Head = q * q;
        point.ShaftPowerRatio = q * q * q;
        return point;
    }
    point.Head = CurveHeadRatio(q, r);
    // q H / eta(q / r) with eta(x) = x (2 - x) reduces to r H / (2 - q / r);
    // the reduced form has no 0 / 0 at zero flow.
    point.ShaftPowerRatio = r == 0 ? 0.0 : r * point.Head / (2 - q / r);
    return point;
}

double StaticHeadShaftPowerRatio(double q, double s, double m) {
    return StaticHeadPointAt(q, s, m).ShaftPowerRatio;
}
