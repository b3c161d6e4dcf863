// Efficiency curves of the flow-control methods and the carbon-dioxide factors
// per fuel, with their built-in defaults.
//
// A curve has one value per duty-cycle point, point k standing for
// (110 - 10k) % flow, so point 1 is full flow. For the drive the value is its
// efficiency in percent; for every other method it is the ratio of the ideal
// cube-law shaft power to the power the method really draws at that flow
// (1 = as good as the cube law).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Index of a flow-control method in the project's efficiency table.
inline constexpr int FcVfd = 1;
inline constexpr int FcAcrossTheLineReference = 2; // reserved: the drive's reference
inline constexpr int FcFirstMethod = 3;            // inlet vane (fan) or throttling valve (pump)
inline constexpr int FcOutletDamper = 4;
inline constexpr int FcCustom1 = 5;
inline constexpr int FcCustom2 = 6;
inline constexpr int FcNone = 7; // no flow control, across the line
inline constexpr int FlowControlCount = 7;
inline constexpr int ApplicationIndexCount = 3; // fan, pump, cooling tower

// The curves the program setup edits.
enum TEfficiencyType : std::uint8_t {
    vetCustom1 = 0,
    vetCustom2 = 1,
    vetInletVane = 2,
    vetNone = 3,
    vetOutletDamper = 4,
    vetThrottlingValve = 5,
    vetVariableSpeedDrive = 6,
};
inline constexpr int EfficiencyTypeCount = 7;

using TEfficiencyCurve = std::array<double, 10>; // point 1 (100 %) first

struct TEfficiencyTypeInfo {
    const char* DisplayName;      // custom curves: the default title; the setup may rename them
    bool Fan, Pump, CoolingTower; // applications the curve belongs to
    int FlowControlIndex;
    const char* SettingsKeyBase; // "" for the fixed across-the-line curve
    int FirstParameter;          // 0 for the fixed across-the-line curve
    const char* EditNameFormat;  // "%d" stands for the flow percent; "" when there is no edit
    TEfficiencyCurve Default;
    const char* FileSection; // the project file's section of the curve; "" for none
};

const TEfficiencyTypeInfo& EfficiencyTypeInfo(TEfficiencyType Type);

// The format with every "%d" replaced by the number ("DE%d", 70 -> "DE70").
std::string FormatEditName(const std::string& Format, int Number);

// The efficiency-field name of a curve at a flow percent ("DE70" for the outlet
// damper at 70 %); empty for a curve without fields.
std::string EfficiencyEditName(TEfficiencyType Type, int FlowPercent);

// The curve behind a system's flow-control choice: 0 the inlet vane of a fan or
// the throttling valve of a pump, 1 the outlet damper, 2 and 3 the custom
// curves; 4 (none, across the line) and anything else give vetNone.
TEfficiencyType EfficiencyTypeOfFlowControl(int ApplicationType, int FlowControl);

// Built-in VFD efficiency, percent, at every point.
inline constexpr double DefaultVfdEfficiency = 97.0;

// Carbon dioxide per kWh, one factor per fuel; Carbon_Foot_Print_Selection
// picks one. The weight unit is the one the setup shows; the engine applies the
// factor as it stands.
struct TCarbonFactorInfo {
    int Selection;
    const char* Caption;
    const char* ProjectProperty;
    int Parameter;
    const char* EditName;
    double Default;
    const char* FileSection;   // the project file's section ("CFP01")
    const char* SettingsValue; // the preference under CARBON ("CBFPCONV1")
};
inline constexpr int CarbonFactorCount = 4;
const std::array<TCarbonFactorInfo, CarbonFactorCount>& CarbonFactors();
