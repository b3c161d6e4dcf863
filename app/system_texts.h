// The display texts of a system's stored choices: its title, application,
// flow-control method, catalog number and voltage, and the project's power and
// pressure units. The result texts, the charts, the systems tree and the
// report all name a system the same way through these.
#pragma once

#include "app/program_setup.h"
#include "engine/project_analysis.h"

#include <array>
#include <string>

// The system's name, or "<No Name>: " and its index in three digits when it
// has none (system 7 is "<No Name>: 007"). Empty for an index outside 1..250.
std::string GetSystemTitle(const TZelEnergyProjectAnalysis& Project, int SystemIndex);

// "Fan System", "Pump System" or "Cooling Tower System"; "N/A" for an invalid
// index or an unknown application type.
std::string GetSystemType(const TZelEnergyProjectAnalysis& Project, int SystemIndex);

// The name of the present flow-control method as the editor's chooser of the
// system's application offers it (custom curves under the titles the setup
// gives them); empty when that chooser has no item with the system's value
// (a pump with the outlet damper's value 1), "Bypass" for an invalid index or
// an application without a chooser.
std::string GetSystemFlowControl(const TZelEnergyProjectAnalysis& Project,
                                 const TProgramSetup& Setup, int SystemIndex);

// The items of the flow-control choosers: fans and pumps are offered these
// Flow_Control values, in this order.
inline constexpr std::array<int, 5> FanFlowControls = {4, 0, 1, 2, 3};
inline constexpr std::array<int, 4> PumpFlowControls = {4, 0, 2, 3};
bool OffersFlowControl(int ApplicationType, int FlowControl);

// Flow-control chooser text of a value for an application type (0 fan, 1
// pump); empty when the chooser does not offer the value.
std::string FlowControlItemText(const TProgramSetup& Setup, int ApplicationType, int FlowControl);

// The catalog number, or "N/A" when it is empty or the index is invalid.
std::string GetSystemCatalogNumber(const TZelEnergyProjectAnalysis& Project, int SystemIndex);

// The voltage chooser's items, in the order the system's Voltage indexes them.
inline constexpr const char* VoltageClassItems[] = {"208", "240", "480"};

// The voltage of the system's voltage class in volts; 0 when the class has no
// item or the index is invalid.
int GetSystemVoltageValue(const TZelEnergyProjectAnalysis& Project, int SystemIndex);

// "kW" when the project works in kW, else "HP".
std::string GetPowerUnits(const TZelEnergyProjectAnalysis& Project);

// "kPa" with metric units, else "ft wg".
std::string GetPressureUnits(bool MetricUnits);
