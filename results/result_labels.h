// Which result each of the estimator's result labels shows, by the label's
// object name: one result item (in its colour), a cell of the Step 3
// summary's duty-cycle table, or one of the two figures of a category of
// systems. A label formats its text from the shown results when it is
// refreshed.
#pragma once

#include "app/result_texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ShownResults;

enum class DutyCycleColumn : std::uint8_t { RateType, FlowPercent, FlowPercentLabel, FlowTime };

struct ResultLabelSource {
    enum class Kind : std::uint8_t {
        Result,    // item
        DutyCycle, // point 1..10, column
        Aggregate, // the systems of a category: the overview fills it, a change of the results
                   // puts "N/A" back
    };
    Kind kind = Kind::Result;
    ResultItem item = ResultItem::Title;
    int point = 0;
    DutyCycleColumn column = DutyCycleColumn::RateType;
};

// The source of the label named objectName; none when no result label has that name.
std::optional<ResultLabelSource> resultLabelSource(std::string_view objectName);
// The names of every result label.
const std::vector<std::string>& resultLabelNames();
// The names of the labels that show item (none for an item only the report shows).
std::vector<std::string> resultLabelNames(ResultItem item);
// The names of the labels of duty-cycle point 1..10, in the order of DutyCycleColumn.
std::array<std::string, 4> dutyCycleRowLabelNames(int point);

// What a label of source shows now: a result's text, "N/A" while there are
// no results; a duty-cycle cell of the last run (kept through a clear, empty
// before any run); "N/A" for a category figure.
std::string resultLabelText(const ShownResults& results, const ResultLabelSource& source);
// A payback time's colour from the last run (kept through a clear); the normal
// colour for every other label and before any run.
ResultColor resultLabelColor(const ShownResults& results, const ResultLabelSource& source);
