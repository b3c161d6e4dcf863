#include "engine/efficiency.h"

#include "engine/energy_system.h"

namespace {

constexpr TEfficiencyCurve kFlat = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Outlet damper and throttling valve share their defaults: both throttle
// against a fixed speed, and they are separate curves the user may change apart.
constexpr TEfficiencyCurve kThrottling = {1,      0.7683, 0.5725, 0.4098, 0.2789,
                                          0.1767, 0.1012, 0.049,  0.0179, 0.0033};
// Inlet vanes follow roughly the square of flow; 0.091 at 30 % is measured, not 0.09.
constexpr TEfficiencyCurve kInletVane = {1, 0.81, 0.64, 0.49, 0.36, 0.25, 0.16, 0.091, 0.04, 0.01};
constexpr TEfficiencyCurve kVfd = {97, 97, 97, 97, 97, 97, 97, 97, 97, 97};

// Indexed by TEfficiencyType.
constexpr std::array<TEfficiencyTypeInfo, EfficiencyTypeCount> kTypes = {{
    {"Custom 1", true, true, false, FcCustom1, "C1E", 72, "C1E%d", kFlat, "CUSTOM1 EFFICIENCY"},
    {"Custom 2", true, true, false, FcCustom2, "C2E", 82, "C2E%d", kFlat, "CUSTOM2 EFFICIENCY"},
    {"Inlet Vane", true, false, false, FcFirstMethod, "IVE", 52, "IvE%d", kInletVane,
     "INLET VANE EFFICIENCY"},
    {"None (Across-the-Line)", true, true, true, FcNone, "", 0, "", kFlat, ""},
    {"Outlet Damper", true, false, false, FcOutletDamper, "DE", 42, "DE%d", kThrottling,
     "OUTLET DAMPER EFFICIENCY"},
    {"Throttling Valve", false, true, false, FcFirstMethod, "VAE", 62, "VaE%d", kThrottling,
     "THROTTLING VALVE EFFICIENCY"},
    {"Variable Frequency Drive", true, true, true, FcVfd, "VFDE", 11, "VfdE%d", kVfd, ""},
}};

constexpr std::array<TCarbonFactorInfo, CarbonFactorCount> kCarbonFactors = {{
    {0, "Coal", "Cfp_Lbs1", 39, "CfpLbs1", 0.705, "CFP01", "CBFPCONV1"},
    {1, "Natural Gas", "Cfp_Lbs2", 40, "CfpLbs2", 0.419, "CFP02", "CBFPCONV2"},
    {2, "Oil", "Cfp_Lbs3", 41, "CfpLbs3", 0.55, "CFP03", "CBFPCONV3"},
    {3, "User Defined", "Cfp_Lbs", 38, "CfpLbs", 1.0, "CFPC1", "CBFPCONV"},
}};

} // namespace

const TEfficiencyTypeInfo& EfficiencyTypeInfo(TEfficiencyType Type) {
    return kTypes[static_cast<std::size_t>(Type) < kTypes.size() ? Type : vetNone];
}

std::string EfficiencyEditName(TEfficiencyType Type, int FlowPercent) {
    // The VFD curve is a single field for all points.
    if (Type == vetVariableSpeedDrive)
        FlowPercent = 100;
    return FormatEditName(EfficiencyTypeInfo(Type).EditNameFormat, FlowPercent);
}

// Plain substitution rather than printf: the format may come from a caller, and
// a stray "%s" must not read memory.
std::string FormatEditName(const std::string& Format, int Number) {
    std::string name = Format;
    const std::string number = std::to_string(Number);
    for (std::size_t pos = name.find("%d"); pos != std::string::npos;
         pos = name.find("%d", pos + number.size()))
        name.replace(pos, 2, number);
    return name;
}

const std::array<TCarbonFactorInfo, CarbonFactorCount>& CarbonFactors() {
    return kCarbonFactors;
}

TEfficiencyType EfficiencyTypeOfFlowControl(int ApplicationType, int FlowControl) {
    switch (FlowControl) {
    case 0:
        return ApplicationType == ApplicationPump ? vetThrottlingValve : vetInletVane;
    case 1:
        return vetOutletDamper;
    case 2:
        return vetCustom1;
    case 3:
        return vetCustom2;
    default:
        return vetNone;
    }
}
