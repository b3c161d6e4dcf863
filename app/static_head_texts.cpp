/*
 * Turns the engine's static-head results into display strings for one system or for the project.
 * Each figure row pairs the cube-law drive value with the static-head value, formatted with the
 * document's currency symbol and the preferences' weight label. An invalid system index, or a
 * system or project without static head, yields a default StaticHeadTexts with Shown false.
 * StaticHeadReportText then joins the fields into printed lines and ends Shown texts with
 * StaticHeadNote.
 */
#include "app/static_head_texts.h"

#include "app/app_context.h"
#include "app/result_texts.h"
#include "engine/text_routines.h"

#include <cmath>

const char* const StaticHeadWarning = "most of the head is static: savings from speed control are "
                                      "much smaller than the cube law suggests";

const char* const StaticHeadNote =
    "With static head: the drive's figures when part of the head (a pump's lift, a fan's duct "
    "pressure set point) does not fall with flow and the drive keeps a minimum speed. The "
    "cube-law figures assume all of the head is friction.";

namespace {

constexpr int kPresent = 3;

std::string Whole(double Value) {
    return FloatToText(0, 0, false, Value);
}

std::string Energy(double Kwh) {
    return Whole(Kwh) + " kWh/year";
}

std::string Money(const AppContext& App, double Value) {
    return App.Document.state().CurrencySymbol + " " + Whole(Value) + "/year";
}

std::string Weight(const AppContext& App, double Value) {
    return Whole(Value) + " " + App.Preferences.setup().WeightLabel + "/year";
}

std::string Payback(double Years) {
    return PaybackTimeText(Years);
}

} // namespace

std::string StaticHeadInputsText(double SharePercent, int MinimumSpeedPercent) {
    // The share goes through FloatToText and the minimum speed is written as a plain integer, so
    // 12.5 and 40 give "Static head 12.5 %, minimum speed 40 %".
    return "Static head " + FloatToText(0, 1, false, SharePercent) + " %, minimum speed " +
           std::to_string(MinimumSpeedPercent) + " %";
}

StaticHeadTexts SystemStaticHeadTexts(const AppContext& App, int SystemIndex) {
    StaticHeadTexts t;
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    if (!project.IsValidSystemIndex(SystemIndex))
        return t;
    const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(SystemIndex);
    if (!s.HasStaticHead())
        return t;
    t.Shown = true;
    t.Inputs = StaticHeadInputsText(s.StaticHead_SharePercent(), s.Flow_MinimumSpeed());
    // The test is inclusive: a share of exactly 50 % already gets the warning.
    if (s.StaticHead_SharePercent() >= StaticHeadWarningPercent)
        t.Warning = StaticHeadWarning;
    // Rows keep StaticHeadFigure's order, cube law then static head. The energy row uses method 1,
    // labelled as the VFD system, while the saved energy, cost, payback and CO2 rows compare with
    // kPresent.
    t.Figures = {
        {"VFD System:", Energy(s.FlowControl_OperatingPowerPerYearTotal(1)),
         Energy(s.StaticHead_OperatingPowerPerYearTotal())},
        {"Energy Saved:", Energy(s.FlowControl_SavedOperatingPowerPerYearTotal(kPresent)),
         Energy(s.StaticHead_SavedOperatingPowerPerYearTotal())},
        {"Yearly Savings:", Money(App, s.FlowControl_SavedCostPerYearTotal(kPresent)),
         Money(App, s.StaticHead_SavedCostPerYearTotal())},
        {"Payback Time:", Payback(s.FlowControl_PaybackTime(kPresent)),
         Payback(s.StaticHead_PaybackTime())},
        {"CO2 Saved:", Weight(App, s.FlowControl_SavedCo2WeightPerYearTotal(kPresent)),
         Weight(App, s.StaticHead_SavedCo2WeightPerYearTotal())},
    };
    for (int p = 1; p <= FlowPointCount; ++p) {
        // Points with no time are left out, so the list can hold fewer entries than
        // FlowPointCount.
        if (s.Flow_Time(p) == 0)
            continue;
        if (!t.Speeds.empty())
            t.Speeds += "  ";
        // The engine's speed is a fraction shown as a percent: 0.85 and 0.5, the latter held at
        // minimum speed, give "85 %  *50 %".
        t.Speeds +=
            (s.StaticHead_AtMinimumSpeed(p) ? "*" : "") + Whole(100 * s.StaticHead_Speed(p)) + " %";
    }
    return t;
}

StaticHeadTexts ProjectStaticHeadTexts(const AppContext& App) {
    StaticHeadTexts t;
    const TZelEnergyProjectAnalysis& p = App.Document.engine().ProjectAnalysis;
    if (!p.HasStaticHead())
        return t;
    t.Shown = true;
    // Only Figures are filled, so Inputs, Warning and Speeds stay empty for the project and the
    // report skips them.
    t.Figures = {
        {"VFD System:", Energy(p.FlowControl_OperatingPowerPerYearTotal(1)),
         Energy(p.StaticHead_OperatingPowerPerYearTotal())},
        {"Energy Saved:", Energy(p.FlowControl_SavedOperatingPowerPerYearTotal(kPresent)),
         Energy(p.StaticHead_SavedOperatingPowerPerYearTotal())},
        {"Yearly Savings:", Money(App, p.FlowControl_SavedCostPerYearTotal(kPresent)),
         Money(App, p.StaticHead_SavedCostPerYearTotal())},
        {"Payback Time:", Payback(p.FlowControl_PaybackTime(kPresent)),
         Payback(p.StaticHead_PaybackTime())},
        {"CO2 Saved:", Weight(App, p.FlowControl_SavedCo2WeightPerYearTotal(kPresent)),
         Weight(App, p.StaticHead_SavedCo2WeightPerYearTotal())},
    };
    return t;
}

std::string StaticHeadReportText(const StaticHeadTexts& Texts) {
    if (!Texts.Shown)
        return {};
    std::string text;
    // Empty fields add no line, so project texts print only the figures and the note.
    const auto line = [&text](const std::string& Line) {
        if (!Line.empty())
            text += Line + "\n";
    };
    line(Texts.Inputs);
    line(Texts.Warning);
    for (const StaticHeadFigure& f : Texts.Figures)
        line(f.Caption + " " + f.StaticHead + " with static head (cube law " + f.CubeLaw + ")");
    if (!Texts.Speeds.empty())
        line("Speed at each duty point: " + Texts.Speeds + " (* held at minimum speed)");
    // The note ends the text without a trailing newline.
    return text + StaticHeadNote;
}
