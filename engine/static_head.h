// Static head and minimum speed: the shaft power of a drive-controlled pump or
// fan whose system head does not all fall with flow.
//
// The cube law (shaft power falls with the third power of flow) holds only for
// a system whose head is all friction. A pump lifting against a static head, or
// a fan holding a duct static-pressure set point, needs part of its full-flow
// head at every flow, so the drive cannot slow down as far and saves less.
//
// Everything here is normalised to the full-flow duty point: flow q, head,
// speed r and shaft power are ratios to their values at that point (1 = the
// design point). No function here reads a system record; the analysis applies
// them per duty point.
#pragma once

// Generic curve of a pump or fan known by one duty point: at full speed the
// shut-off head is 1.33 times the design head and the curve reaches zero head
// at twice the design flow (1.33 - 0.33 x 2^2 < 0 is close enough for the
// region a drive runs in). At speed r the affinity laws scale it to
// head = 1.33 r^2 - 0.33 q^2.
inline constexpr double CurveShutOffHead = 1.33;
inline constexpr double CurveFlowDrop = CurveShutOffHead - 1; // 0.33: head lost at design flow

// The inputs' ranges as the file and the editor accept them, in percent.
inline constexpr double StaticSharePercentMax = 90;
inline constexpr double MinimumSpeedPercentMax = 90;

// System head h(q) = s + (1 - s) q^2: the static share s stays at every flow,
// the friction share (1 - s) falls with the square of flow.
double SystemHeadRatio(double q, double s);

// Head of the pump or fan at speed ratio r and flow ratio q: 1.33 r^2 - 0.33 q^2.
double CurveHeadRatio(double q, double r);

// The speed ratio at which the curve meets the system curve at flow q:
// r0 = sqrt((h(q) + 0.33 q^2) / 1.33). With s = 0 it is q itself.
double StaticHeadRequiredSpeed(double q, double s);

// The speed the drive runs at: r = max(r0, m). Below the minimum speed m the
// drive holds m and the flow is throttled down to q.
double StaticHeadSpeed(double q, double s, double m);

// True when the required speed lies below the minimum speed (r0 < m).
bool StaticHeadAtMinimumSpeed(double q, double s, double m);

// Efficiency of the pump or fan relative to its design point at the equivalent
// full-speed flow x = q / r: eta(x) = x (2 - x), 1 at x = 1.
double RelativeEfficiency(double x);

// Shaft power ratio R(q; s, m) = q H / eta(q / r) = r H / (2 - q / r), with H
// the head delivered at speed r = max(r0, m); 0 when r = 0. With s = 0 and
// m = 0 it is q^3 exactly: the cube law.
double StaticHeadShaftPowerRatio(double q, double s, double m);

// One duty point of the model, for the editor's chart and the result tables.
struct TStaticHeadPoint {
    double Speed = 0; // r, ratio to full speed
    bool AtMinimumSpeed = false;
    double Head = 0;            // H delivered at speed r, ratio to the design head
    double ShaftPowerRatio = 0; // R, ratio to the shaft power at the design point
};
TStaticHeadPoint StaticHeadPointAt(double q, double s, double m);
