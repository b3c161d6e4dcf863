// Life-cycle finance of a drive: the cash flows over the drive's life with a
// rising (or falling) energy price, their net present value, internal rate of
// return, discounted payback and savings-to-investment ratio. A system's
// figures come from its payback table against its present method, the
// project's from the project's payback totals, so they rest on exactly the
// numbers the payback table shows.
#pragma once

#include <optional>
#include <vector>

class TZelEnergySystemAnalysis;
class TZelEnergyProjectAnalysis;

// The bounds of the three inputs, both ends allowed.
inline constexpr int LifeYearsLowest = 1;
inline constexpr int LifeYearsHighest = 40;
inline constexpr int LifeYearsDefault = 15;
inline constexpr double DiscountRateLowest = 0;
inline constexpr double DiscountRateHighest = 30;
inline constexpr double DiscountRateDefault = 5.0;
inline constexpr double EscalationLowest = -10;
inline constexpr double EscalationHighest = 20;
inline constexpr double EscalationDefault = 0.0;
// The two percentages are kept, edited and stored with two decimals.
inline constexpr int LifeCyclePercentDecimals = 2;

// The project's life-cycle inputs; one set for all its systems.
struct TLifeCycleInputs {
    int LifeYears = LifeYearsDefault;                 // N, years
    double DiscountRatePercent = DiscountRateDefault; // d, percent per year
    double EscalationPercent = EscalationDefault;     // e, energy price change, percent per year

    bool operator==(const TLifeCycleInputs&) const = default;
    bool IsValid() const;
};

// The rate search of the internal rate of return: the interval, and the width
// of the bracket at which the search stops (the answer is within it).
inline constexpr double IrrLowestRate = -0.99; // excluded
inline constexpr double IrrHighestRate = 10.0; // included
inline constexpr double IrrTolerance = 1e-10;

struct TLifeCycleResult {
    TLifeCycleInputs Inputs;
    double NetInvestment = 0;     // I0: expenses less one-time rebates
    double YearlySavedCost = 0;   // E: energy and demand charge saved in a full year
    double YearlyRebates = 0;     // Y: rebates paid every year
    std::vector<double> CashFlow; // CF0 .. CFN, end of year
    double NetPresentValue = 0;
    std::optional<double> InternalRateOfReturn;     // a fraction; none: see InternalRateOfReturn()
    std::optional<double> DiscountedPaybackYears;   // none: not reached within the life
    std::optional<double> SavingsToInvestmentRatio; // none: nothing invested
};

// CF0 = -I0, CFt = E (1 + e)^t + Y for t = 1..N; e a fraction.
std::vector<double> LifeCycleCashFlows(double NetInvestment, double YearlySavedCost,
                                       double YearlyRebates, int LifeYears, double Escalation);

// Sum over t of CFt / (1 + Rate)^t; Rate a fraction above -1.
double NetPresentValue(const std::vector<double>& CashFlow, double Rate);

// The rate r in (IrrLowestRate, IrrHighestRate] with NetPresentValue(r) = 0,
// bracketed by bisection until the bracket is narrower than IrrTolerance.
// None when the net present value does not change sign on that interval.
std::optional<double> InternalRateOfReturn(const std::vector<double>& CashFlow);

// The first year t whose discounted cumulative cash flow Ct reaches 0, between
// years: (t - 1) + (-C(t-1)) / (Ct - C(t-1)). 0 when CF0 >= 0; none when not
// reached by the last year.
std::optional<double> DiscountedPaybackYears(const std::vector<double>& CashFlow, double Rate);

// The discounted cumulative cash flows C0 .. CN.
std::vector<double> DiscountedCumulativeCashFlow(const std::vector<double>& CashFlow, double Rate);

// The discounted cumulative cash flows of the figures, at their discount rate.
std::vector<double> DiscountedCumulativeCashFlow(const TLifeCycleResult& Result);

// Every figure from the three amounts of the payback table and the inputs.
TLifeCycleResult LifeCycle(const TLifeCycleInputs& Inputs, double NetInvestment,
                           double YearlySavedCost, double YearlyRebates);

// A system against its present method (FC 3), from its own payback table: one
// of its identical systems, as that table is.
TLifeCycleResult SystemLifeCycle(const TZelEnergySystemAnalysis& System,
                                 const TLifeCycleInputs& Inputs);

// The project from its payback totals, the project incentive included.
TLifeCycleResult ProjectLifeCycle(const TZelEnergyProjectAnalysis& Project,
                                  const TLifeCycleInputs& Inputs);
