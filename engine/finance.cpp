/*
 * Turns three amounts of a payback table into life-cycle figures: LifeCycle builds the yearly cash
 * flows, discounts them to a net present value and, only when something is invested, adds the
 * internal rate of return, the savings-to-investment ratio and the discounted payback.
 * SystemLifeCycle and ProjectLifeCycle read those amounts from the present method's purchase and
 * second-year columns.
 */
#include "engine/finance.h"

#include "engine/efficiency.h"
#include "engine/project_analysis.h"

#include <cmath>
#include <cstddef>

namespace {

// Inputs are percents; 5 % becomes a rate of 0.05.
constexpr double PercentToFraction = 0.01;

// The present method: the project hands each system the curve of its own
// flow control at FC 3, and the drive is compared with it.
constexpr int PresentMethod = FcFirstMethod;

} // namespace

bool TLifeCycleInputs::IsValid() const {
    return LifeYears >= LifeYearsLowest && LifeYears <= LifeYearsHighest &&
           DiscountRatePercent >= DiscountRateLowest &&
           DiscountRatePercent <= DiscountRateHighest && EscalationPercent >= EscalationLowest &&
           EscalationPercent <= EscalationHighest;
}

std::vector<double> LifeCycleCashFlows(double NetInvestment, double YearlySavedCost,
                                       double YearlyRebates, int LifeYears, double Escalation) {
    std::vector<double> flows;
    // CF0 plus one flow per year; a LifeYears of 0 or less leaves only CF0.
    flows.reserve(static_cast<std::size_t>(LifeYears > 0 ? LifeYears + 1 : 1));
    flows.push_back(-NetInvestment);
    // With I0 1000, E 300, Y 20, N 2 and e 0.1 the flows are -1000, 350 and 383; rebates do not
    // escalate.
    for (int t = 1; t <= LifeYears; ++t)
        flows.push_back(YearlySavedCost * std::pow(1 + Escalation, t) + YearlyRebates);
    return flows;
}

double NetPresentValue(const std::vector<double>& CashFlow, double Rate) {
    double sum = 0;
    double factor = 1; // (1 + Rate)^t
    for (std::size_t t = 0; t < CashFlow.size(); ++t) {
        // The factor grows by one multiplication per year, so CF0 stays undiscounted.
        if (t > 0)
            factor *= 1 + Rate;
        sum += CashFlow[t] / factor;
    }
    return sum;
}

std::optional<double> InternalRateOfReturn(const std::vector<double>& CashFlow) {
    // Nothing invested (CF0 >= 0): there is no rate that pays it back.
    if (CashFlow.empty() || !(CashFlow.front() < 0))
        return std::nullopt;
    double low = IrrLowestRate;
    double high = IrrHighestRate;
    double fLow = NetPresentValue(CashFlow, low);
    const double fHigh = NetPresentValue(CashFlow, high);
    // The highest rate is inside the interval, so a root exactly there is an answer; a root at the
    // excluded lowest rate is not.
    if (fHigh == 0)
        return high;
    if (!std::isfinite(fLow) || !std::isfinite(fHigh) || !((fLow < 0) != (fHigh < 0)) || fLow == 0)
        return std::nullopt;
    // Bisection: slow but certain, and each value is only N + 1 divisions.
    while (high - low > IrrTolerance * 0.01) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high)
            break; // no double between them any more
        const double f = NetPresentValue(CashFlow, middle);
        if (f == 0)
            return middle;
        // The end whose value has the sign of fLow moves, so the bracket always keeps a sign
        // change; fHigh is not needed again.
        if ((f < 0) == (fLow < 0)) {
            low = middle;
            fLow = f;
        } else {
            high = middle;
        }
    }
    return low + (high - low) / 2;
}

std::vector<double> DiscountedCumulativeCashFlow(const std::vector<double>& CashFlow, double Rate) {
    std::vector<double> cumulative;
    cumulative.reserve(CashFlow.size());
    double sum = 0;
    double factor = 1;
    for (std::size_t t = 0; t < CashFlow.size(); ++t) {
        if (t > 0)
            factor *= 1 + Rate;
        sum += CashFlow[t] / factor;
        cumulative.push_back(sum);
    }
    return cumulative;
}

std::optional<double> DiscountedPaybackYears(const std::vector<double>& CashFlow, double Rate) {
    if (CashFlow.empty())
        return std::nullopt;
    if (CashFlow.front() >= 0)
        return 0.0;
    const std::vector<double> c = DiscountedCumulativeCashFlow(CashFlow, Rate);
    for (std::size_t t = 1; t < c.size(); ++t) {
        if (c[t] >= 0)
            return static_cast<double>(t - 1) + -c[t - 1] / (c[t] - c[t - 1]);
    }
    return std::nullopt;
}

TLifeCycleResult LifeCycle(const TLifeCycleInputs& Inputs, double NetInvestment,
                           double YearlySavedCost, double YearlyRebates) {
    TLifeCycleResult r;
    r.Inputs = Inputs;
    r.NetInvestment = NetInvestment;
    r.YearlySavedCost = YearlySavedCost;
    r.YearlyRebates = YearlyRebates;
    const double d = Inputs.DiscountRatePercent * PercentToFraction;
    const double e = Inputs.EscalationPercent * PercentToFraction;
    r.CashFlow =
        LifeCycleCashFlows(NetInvestment, YearlySavedCost, YearlyRebates, Inputs.LifeYears, e);
    r.NetPresentValue = NetPresentValue(r.CashFlow, d);
    // With nothing invested, the rate of return and the ratio stay empty and payback counts as
    // immediate.
    if (NetInvestment > 0) {
        r.InternalRateOfReturn = InternalRateOfReturn(r.CashFlow);
        // Present value of the returns per unit invested: an investment of 1000 with a net present
        // value of 500 gives 1.5.
        r.SavingsToInvestmentRatio = (r.NetPresentValue + NetInvestment) / NetInvestment;
        r.DiscountedPaybackYears = DiscountedPaybackYears(r.CashFlow, d);
    } else {
        r.DiscountedPaybackYears = 0.0;
    }
    return r;
}

std::vector<double> DiscountedCumulativeCashFlow(const TLifeCycleResult& Result) {
    return DiscountedCumulativeCashFlow(Result.CashFlow,
                                        Result.Inputs.DiscountRatePercent * PercentToFraction);
}

// The purchase column holds the expenses less one-time rebates as a negative
// payback; the second year column is a full operating year without the
// one-time demand-charge rebate of the first.
TLifeCycleResult SystemLifeCycle(const TZelEnergySystemAnalysis& System,
                                 const TLifeCycleInputs& Inputs) {
    // The purchase column payback is negative, so it is negated to give a positive investment;
    // PaybackFirstYear + 1 is the second year column.
    return LifeCycle(Inputs, -System.PaybackPerYear_Payback(PresentMethod, PaybackPurchaseColumn),
                     System.PaybackPerYear_SavedCost(PresentMethod, PaybackFirstYear + 1),
                     System.PaybackPerYear_UtilityRebate(PresentMethod, PaybackFirstYear + 1));
}

TLifeCycleResult ProjectLifeCycle(const TZelEnergyProjectAnalysis& Project,
                                  const TLifeCycleInputs& Inputs) {
    // Same three amounts, from the project's totals.
    return LifeCycle(
        Inputs, -Project.PaybackPerYear_PaybackTotal(PresentMethod, PaybackPurchaseColumn),
        Project.PaybackPerYear_SavedCostTotal(PresentMethod, PaybackFirstYear + 1),
        Project.PaybackPerYear_UtilityRebateTotal(PresentMethod, PaybackFirstYear + 1));
}
