#include "app/life_cycle_texts.h"

#include "engine/text_routines.h"

namespace {

QString Number(double Value, int Decimals) {
    return QString::fromStdString(FloatToText(0, Decimals, false, Value));
}

} // namespace

QString LifeCycleMoneyText(const AppContext& App, double Value) {
    return QString::fromStdString(App.Document.state().CurrencySymbol) + QStringLiteral(" ") +
           Number(Value, 2);
}

QString LifeCycleRateText(const std::optional<double>& Rate) {
    return Rate ? Number(*Rate * 100, 1) + QStringLiteral(" %") : QStringLiteral("none");
}

QString LifeCycleYearsText(const std::optional<double>& Years, int LifeYears) {
    return Years ? Number(*Years, 1) + QStringLiteral(" years")
                 : QStringLiteral("not within %1 years").arg(LifeYears);
}

QString LifeCycleRatioText(const std::optional<double>& Ratio) {
    return Ratio ? Number(*Ratio, 2) : QStringLiteral("none");
}
