/*
 * Builds the key=value lines of a default supply fan system item, with per-key overrides.
 * kSupplyFan fixes both the order of the keys and their default values. supplyFanItemLines walks
 * the table, substitutes any change for a key, and drops lines whose text is empty. It then
 * appends changes for keys the table lacks, in the order they were given.
 */
#include "tests/support/system_item_lines.h"

#include <algorithm>
#include <array>

namespace {

// Views into string literals, so the table can be constexpr.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Table order is output order; APP, CAT and UNM are empty and so produce no line unless a change
// gives them text.
constexpr std::array<KeyLine, 40> kSupplyFan = {{
    {"APP", ""},           {"ATP", "0"},
    {"ASC", "0"},          {"ASD", "0"},
    {"BYR", "0"},          {"CAT", ""},
    {"INC", "0"},          {"DME", "0.0"},
    {"SPR", "3000"},       {"PRS", "0,0,0,0,0,0,0,0,0,0;"},
    {"MHR", "10.0"},       {"FTC", "100,90,80,70,60,50,40,30,20,10;"},
    {"FPL", ",,,,,,,,,;"}, {"DTC", "1,2,9,17,24,17,13,11,6,0;"},
    {"FLW", "0"},          {"CHU", "0"},
    {"MEF", "95.0"},       {"MEL", "0"},
    {"MFL", "4.0"},        {"MNR", "0"},
    {"MHP", "20.0"},       {"MPR", "0"},
    {"MRM", "0"},          {"MVL", "0"},
    {"NSY", "1"},          {"DPW", "7"},
    {"HPD", "24"},         {"HPY", "8760"},
    {"HSL", "0"},          {"WPY", "52"},
    {"ART", "0.100"},      {"DCH", "0.00"},
    {"DMR", "0.00"},       {"URB", "0.0"},
    {"URI", "1"},          {"UMR", "0.0"},
    {"UMI", "1"},          {"URP", "0"},
    {"UNM", ""},           {"URT", "0.100"},
}};

} // namespace

std::vector<std::string>
supplyFanItemLines(std::initializer_list<std::pair<std::string_view, std::string>> changes) {
    std::vector<std::string> lines;
    const auto add = [&](std::string_view key, std::string_view value) {
        // Only the first change for a key is used; a later duplicate for a table key is ignored.
        const auto changed = std::find_if(changes.begin(), changes.end(),
                                          [key](const auto& c) { return c.first == key; });
        const std::string text = changed != changes.end() ? changed->second : std::string(value);
        // An empty change removes a default line: {"MEF", ""} drops "MEF=95.0", while {"SPR",
        // "4500"} turns the ninth line into "SPR=4500".
        if (!text.empty())
            lines.push_back(std::string(key) + "=" + text);
    };
    for (const KeyLine& line : kSupplyFan)
        add(line.key, line.value);
    // A change whose key is not in the table is appended after the table lines, in the order
    // given; if empty, it adds nothing.
    for (const auto& change : changes) {
        const bool known =
            std::any_of(kSupplyFan.begin(), kSupplyFan.end(),
                        [&change](const KeyLine& line) { return line.key == change.first; });
        if (!known && !change.second.empty())
            lines.push_back(std::string(change.first) + "=" + change.second);
    }
    return lines;
}
