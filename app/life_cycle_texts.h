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
