// Step 3's sketch of the system curve as numbers: the system curve, the pump
// or fan curve at full and at minimum speed and the duty points where the
// drive runs, each as flow and head in ratios to the design point (1, 1).
#pragma once

#include <QPointF>

#include <array>
#include <vector>

struct SystemCurveSketch {
    // The curves sampled from no flow to MaxFlow; MinimumSpeed is empty
    // without a minimum speed.
    std::vector<QPointF> System;
    std::vector<QPointF> FullSpeed;
    std::vector<QPointF> MinimumSpeed;
    struct DutyPoint {
        QPointF At;
        bool AtMinimumSpeed = false; // held at the minimum speed above the system curve
    };
    std::vector<DutyPoint> DutyPoints;
};

// The static head share StaticShare and minimum speed MinimumSpeed as
// fractions; the flows (percent) of the duty points and which of them have
// time. Each curve takes Steps + 1 samples.
SystemCurveSketch SketchSystemCurve(double StaticShare, double MinimumSpeed,
                                    const std::array<int, 10>& Flows,
                                    const std::array<bool, 10>& Used, double MaxFlow, int Steps);
