/*
 * Turns a system's stored codes and text into the words the windows and report show. Each lookup
 * goes through the project's system analysis by index. An index the project rejects yields a
 * fallback text ("N/A", "Bypass", empty or 0) rather than an error. Flow-control names come from
 * the program setup, but only for values the application's chooser lists, so a code the editor
 * cannot show never gets a name.
 */
#include "app/system_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// Checks the index first, so callers can treat null as the single sign of a bad index.
const TZelEnergySystemAnalysis* SystemOf(const TZelEnergyProjectAnalysis& project, int index) {
    return project.IsValidSystemIndex(index) ? project.SystemAnalysis(index) : nullptr;
}

} // namespace

std::string GetSystemTitle(const TZelEnergyProjectAnalysis& Project, int SystemIndex) {
    const TZelEnergySystemAnalysis* system = Project.SystemAnalysis(SystemIndex);
    if (system == nullptr)
        return {};
    if (!system->Application_Description().empty())
        return system->Application_Description();
    // Eleven characters of prefix, at most eleven of an int and the terminator fit in 32 bytes.
    char title[32];
    std::snprintf(title, sizeof title, "<No Name>: %.3d", SystemIndex);
    return title;
}

std::string GetSystemType(const TZelEnergyProjectAnalysis& Project, int SystemIndex) {
    const TZelEnergySystemAnalysis* system = SystemOf(Project, SystemIndex);
    if (system == nullptr)
        return "N/A";
    switch (system->Application_Type()) {
    case ApplicationFan:
        return "Fan System";
    case ApplicationPump:
        return "Pump System";
    case ApplicationCoolingTower:
        return "Cooling Tower System";
    default:
        return "N/A";
    }
}

bool OffersFlowControl(int ApplicationType, int FlowControl) {
    // Searches the chooser's list in order; a value missing from it, such as 1 for a pump, is not
    // offered.
    const auto offers = [FlowControl](const auto& items) {
        return std::find(items.begin(), items.end(), FlowControl) != items.end();
    };
    if (ApplicationType == ApplicationFan)
        return offers(FanFlowControls);
    if (ApplicationType == ApplicationPump)
        return offers(PumpFlowControls);
    // A cooling tower or any other type has no chooser, so nothing is offered.
    return false;
}

std::string FlowControlItemText(const TProgramSetup& Setup, int ApplicationType, int FlowControl) {
    if (!OffersFlowControl(ApplicationType, FlowControl))
        return {};
    return Setup.FlowControlName(ApplicationType, FlowControl);
}

std::string GetSystemFlowControl(const TZelEnergyProjectAnalysis& Project,
                                 const TProgramSetup& Setup, int SystemIndex) {
    const TZelEnergySystemAnalysis* system = SystemOf(Project, SystemIndex);
    if (system == nullptr)
        return "Bypass";
    const int type = system->Application_Type();
    if (type != ApplicationFan && type != ApplicationPump)
        return "Bypass";
    return FlowControlItemText(Setup, type, system->Flow_Control());
}

std::string GetSystemCatalogNumber(const TZelEnergyProjectAnalysis& Project, int SystemIndex) {
    const TZelEnergySystemAnalysis* system = SystemOf(Project, SystemIndex);
    if (system == nullptr || system->Catalog_Number().empty())
        return "N/A";
    return system->Catalog_Number();
}

int GetSystemVoltageValue(const TZelEnergyProjectAnalysis& Project, int SystemIndex) {
    const TZelEnergySystemAnalysis* system = SystemOf(Project, SystemIndex);
    if (system == nullptr)
        return 0;
    // Voltage is an index into the chooser's items, not a voltage. It is checked against the item
    // count before use and the item text is then converted, so index 2 gives 480.
    const int item = system->Voltage();
    if (item < 0 || item >= static_cast<int>(std::size(VoltageClassItems)))
        return 0;
    return std::atoi(VoltageClassItems[item]);
}

std::string GetPowerUnits(const TZelEnergyProjectAnalysis& Project) {
    return Project.Power_Kw_Selected() ? "kW" : "HP";
}

std::string GetPressureUnits(bool MetricUnits) {
    return MetricUnits ? "kPa" : "ft wg";
}
