/*
 * Formats one life-cycle result three ways: a JSON object with its inputs, cash flows and figures;
 * CSV fields in the order of LifeCycleCsvHeader; and one readable summary line. A figure held as
 * an empty optional becomes null in JSON, an empty CSV field, or "none" or a "not within" phrase
 * in text.
 */
#include "cli/finance_report.h"

#include "cli/json_writer.h"
#include "engine/text_routines.h"

#include <optional>

namespace {

// Figures the finance result could not determine are written as JSON null, not as zero.
void NumberOrNull(JsonWriter& Json, const std::optional<double>& Value) {
    if (Value)
        Json.Number(*Value);
    else
        Json.Null();
}

// Missing figures become an empty CSV field, so a reader can tell them apart from a real zero.
std::string PlainOrEmpty(const std::optional<double>& Value, int Decimals) {
    return Value ? FloatToText(0, Decimals, true, *Value) : std::string();
}

std::string Locale(double Value, int Decimals) {
    return FloatToText(0, Decimals, false, Value);
}

} // namespace

// Inputs are repeated beside the results so each Finance object can be read without the project's
// settings.
void WriteLifeCycleJson(JsonWriter& Json, const TLifeCycleResult& Result) {
    Json.BeginObject();
    Json.Key("LifeYears");
    Json.Integer(Result.Inputs.LifeYears);
    Json.Key("DiscountRatePercent");
    Json.Number(Result.Inputs.DiscountRatePercent);
    Json.Key("EscalationPercent");
    Json.Number(Result.Inputs.EscalationPercent);
    Json.Key("NetInvestment");
    Json.Number(Result.NetInvestment);
    Json.Key("YearlySavedCost");
    Json.Number(Result.YearlySavedCost);
    Json.Key("YearlyRebates");
    Json.Number(Result.YearlyRebates);
    Json.Key("CashFlow");
    Json.BeginArray();
    for (const double flow : Result.CashFlow)
        Json.Number(flow);
    Json.EndArray();
    Json.Key("NetPresentValue");
    Json.Number(Result.NetPresentValue);
    Json.Key("InternalRateOfReturn");
    NumberOrNull(Json, Result.InternalRateOfReturn);
    Json.Key("DiscountedPaybackYears");
    NumberOrNull(Json, Result.DiscountedPaybackYears);
    Json.Key("SavingsToInvestmentRatio");
    NumberOrNull(Json, Result.SavingsToInvestmentRatio);
    Json.EndObject();
}

const char* const LifeCycleCsvHeader =
    "net_present_value,internal_rate_of_return,discounted_payback_years,"
    "savings_to_investment_ratio";

// Order must match LifeCycleCsvHeader; IRR keeps six decimals because it is stored as a fraction,
// not a percent.
std::vector<std::string> LifeCycleCsvFields(const TLifeCycleResult& Result) {
    return {FloatToText(0, 2, true, Result.NetPresentValue),
            PlainOrEmpty(Result.InternalRateOfReturn, 6),
            PlainOrEmpty(Result.DiscountedPaybackYears, 2),
            PlainOrEmpty(Result.SavingsToInvestmentRatio, 3)};
}

std::string LifeCycleText(const TLifeCycleResult& Result, const std::string& Currency,
                          bool OneUnit) {
    const TLifeCycleInputs& in = Result.Inputs;
    std::string text = "  Life cycle:  " + std::to_string(in.LifeYears) + " years at " +
                       Locale(in.DiscountRatePercent, 2) + " %";
    if (in.EscalationPercent != 0)
        text += ", energy price " + Locale(in.EscalationPercent, 2) + " %/yr";
    if (OneUnit)
        text += ", one unit";
    text +=
        ": NPV " + Currency + " " + Locale(Result.NetPresentValue, 2) + ", IRR " +
        (Result.InternalRateOfReturn ? Locale(*Result.InternalRateOfReturn * 100, 1) + " %"
                                     : std::string("none")) +
        ", discounted payback " +
        (Result.DiscountedPaybackYears ? Locale(*Result.DiscountedPaybackYears, 1) + " years"
                                       : "not within " + std::to_string(in.LifeYears) + " years") +
        ", SIR " +
        (Result.SavingsToInvestmentRatio ? Locale(*Result.SavingsToInvestmentRatio, 2)
                                         : std::string("none")) +
        "\n";
    return text;
}
