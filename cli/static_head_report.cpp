/*
 * Writes the static-head results of a system and of the project into the command line's JSON and
 * CSV. Numbers writes key and number pairs in list order, and PointArray writes one array element
 * per flow point, so both must be called inside an open object. The CSV functions return their
 * texts in the order of StaticHeadCsvColumns. A system's row has seven fields; the project's row
 * leaves the two per-system fields empty.
 */
#include "cli/static_head_report.h"

#include "engine/text_routines.h"

#include <initializer_list>
#include <utility>

namespace {

using Figure = std::pair<const char*, double>;

void Numbers(JsonWriter& Json, std::initializer_list<Figure> Figures) {
    for (const auto& [name, value] : Figures) {
        Json.Key(name);
        Json.Number(value);
    }
}

// value is called for the points 1 to FlowPointCount and must write exactly one JSON value each
// time, or the array no longer holds one element per point.
template <typename Value> void PointArray(JsonWriter& Json, const char* Name, Value value) {
    Json.Key(Name);
    Json.BeginArray();
    for (int p = 1; p <= FlowPointCount; ++p)
        value(p);
    Json.EndArray();
}

// The CSV text of a number with Decimals decimals, the other arguments of FloatToText being the
// same for every field.
std::string Plain(double Value, int Decimals) {
    return FloatToText(0, Decimals, true, Value);
}

} // namespace

void WriteStaticHeadJson(JsonWriter& Json, const TZelEnergySystemAnalysis& S) {
    Json.BeginObject();
    Numbers(Json, {{"StaticSharePercent", S.StaticHead_SharePercent()}});
    Json.Key("MinimumSpeedPercent");
    Json.Integer(S.Flow_MinimumSpeed());
    // The engine's speed is scaled by 100 for the percent key, e.g. a speed of 0.75 is written as
    // 75.
    PointArray(Json, "SpeedPercent", [&](int p) { Json.Number(100 * S.StaticHead_Speed(p)); });
    PointArray(Json, "AtMinimumSpeed", [&](int p) { Json.Bool(S.StaticHead_AtMinimumSpeed(p)); });
    PointArray(Json, "ShaftPower", [&](int p) { Json.Number(S.StaticHead_ShaftPower(p)); });
    PointArray(Json, "OperatingPowerRequired",
               [&](int p) { Json.Number(S.StaticHead_OperatingPowerRequired(p)); });
    Numbers(Json, {
                      {"OperatingPowerPerYear", S.StaticHead_OperatingPowerPerYear()},
                      {"OperatingPowerPerYearTotal", S.StaticHead_OperatingPowerPerYearTotal()},
                      {"SavedOperatingPowerPerYear", S.StaticHead_SavedOperatingPowerPerYear()},
                      {"SavedCostPerYear", S.StaticHead_SavedCostPerYear()},
                      {"PaybackTime", S.StaticHead_PaybackTime()},
                      {"SavedCo2WeightPerYear", S.StaticHead_SavedCo2WeightPerYear()},
                  });
    Json.EndObject();
}

void WriteProjectStaticHeadJson(JsonWriter& Json, const TZelEnergyProjectAnalysis& P) {
    Json.BeginObject();
    Numbers(Json,
            {
                {"OperatingPowerPerYearTotal", P.StaticHead_OperatingPowerPerYearTotal()},
                {"SavedOperatingPowerPerYearTotal", P.StaticHead_SavedOperatingPowerPerYearTotal()},
                {"SavedCostPerYearTotal", P.StaticHead_SavedCostPerYearTotal()},
                {"PaybackTime", P.StaticHead_PaybackTime()},
            });
    Json.EndObject();
}

// Like the drive's columns: energy, money and CO2 for all identical units.
const char* const StaticHeadCsvColumns =
    ",static_head_share_percent,minimum_speed_percent,static_head_vfd_energy_kwh_per_year,"
    "static_head_saved_energy_kwh_per_year,static_head_saved_cost_per_year,"
    "static_head_payback_years,static_head_co2_saved_per_year";

// The CSV takes the yearly totals (the queries ending in Total) where the JSON also has per-unit
// figures; the decimals, 1 or 2, are fixed per column.
std::vector<std::string> StaticHeadCsvFields(const TZelEnergySystemAnalysis& S) {
    return {Plain(S.StaticHead_SharePercent(), 1),
            std::to_string(S.Flow_MinimumSpeed()),
            Plain(S.StaticHead_OperatingPowerPerYearTotal(), 1),
            Plain(S.StaticHead_SavedOperatingPowerPerYearTotal(), 1),
            Plain(S.StaticHead_SavedCostPerYearTotal(), 2),
            Plain(S.StaticHead_PaybackTime(), 2),
            Plain(S.StaticHead_SavedCo2WeightPerYearTotal(), 1)};
}

// The two empty fields stand under the share and minimum-speed columns, which only a system has.
std::vector<std::string> ProjectStaticHeadCsvFields(const TZelEnergyProjectAnalysis& P) {
    return {"",
            "",
            Plain(P.StaticHead_OperatingPowerPerYearTotal(), 1),
            Plain(P.StaticHead_SavedOperatingPowerPerYearTotal(), 1),
            Plain(P.StaticHead_SavedCostPerYearTotal(), 2),
            Plain(P.StaticHead_PaybackTime(), 2),
            Plain(P.StaticHead_SavedCo2WeightPerYearTotal(), 1)};
}
