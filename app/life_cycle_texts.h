// The life-cycle figures as the estimator and the report show them: money in
// the project's currency, a rate in percent, years with one decimal, and the
// words for a figure that does not exist.
#pragma once

#include "app/app_context.h"
#include "engine/finance.h"

#include <QString>

#include <optional>

QString LifeCycleMoneyText(const AppContext& App, double Value);
QString LifeCycleRateText(const std::optional<double>& Rate); // "none"
QString LifeCycleYearsText(const std::optional<double>& Years,
                           int LifeYears);                      // "not within N years"
QString LifeCycleRatioText(const std::optional<double>& Ratio); // "none"

// Step 4's life-cycle panel: a note saying what the figures cover and the
// four figures as texts.
struct LifeCycleFigureTexts {
    QString Note;
    QString NetPresentValue;
    QString InternalRateOfReturn;
    QString DiscountedPayback;
    QString SavingsToInvestmentRatio;
};
// The whole project's figures over the life of the project.
LifeCycleFigureTexts ProjectLifeCycleTexts(const AppContext& App);
// Those of one unit of the system the shown results are of; none while no
// system is shown.
std::optional<LifeCycleFigureTexts> ShownSystemLifeCycleTexts(const AppContext& App);
