/*
 * Formats the life-cycle figures as text. The helpers turn money, rate, years and ratio into text,
 * and each has its own words for a figure that is absent. The two entry points compute the figures
 * for the whole project or for the shown system from the engine's analysis and the document's
 * life-cycle inputs. They then pack the four texts with a note.
 */
#include "app/life_cycle_texts.h"

#include "app/number_text.h"
#include "app/shown_results.h"
#include "engine/project_analysis.h"

namespace {

// The braced values follow the struct's field order: note, net present value, rate of return,
// payback, then savings-to-investment ratio.
LifeCycleFigureTexts FigureTexts(const AppContext& App, const TLifeCycleResult& R, int LifeYears,
                                 QString Note) {
    return {std::move(Note), LifeCycleMoneyText(App, R.NetPresentValue),
            LifeCycleRateText(R.InternalRateOfReturn),
            LifeCycleYearsText(R.DiscountedPaybackYears, LifeYears),
            LifeCycleRatioText(R.SavingsToInvestmentRatio)};
}

} // namespace

QString LifeCycleMoneyText(const AppContext& App, double Value) {
    return QString::fromStdString(App.Document.state().CurrencySymbol) + QStringLiteral(" ") +
           numberText(Value, 2);
}

QString LifeCycleRateText(const std::optional<double>& Rate) {
    // The rate is held as a fraction and scaled by 100 before formatting, so 0.075 becomes "7.5
    // %".
    return Rate ? numberText(*Rate * 100, 1) + QStringLiteral(" %") : QStringLiteral("none");
}

QString LifeCycleYearsText(const std::optional<double>& Years, int LifeYears) {
    // LifeYears is used only when no payback was reached, e.g. "not within 20 years".
    return Years ? numberText(*Years, 1) + QStringLiteral(" years")
                 : QStringLiteral("not within %1 years").arg(LifeYears);
}

QString LifeCycleRatioText(const std::optional<double>& Ratio) {
    return Ratio ? numberText(*Ratio, 2) : QStringLiteral("none");
}

LifeCycleFigureTexts ProjectLifeCycleTexts(const AppContext& App) {
    const TLifeCycleInputs& inputs = App.Document.LifeCycle();
    return FigureTexts(App, ProjectLifeCycle(App.Document.engine().ProjectAnalysis, inputs),
                       inputs.LifeYears,
                       QStringLiteral("Over %1 years, all systems:").arg(inputs.LifeYears));
}

std::optional<LifeCycleFigureTexts> ShownSystemLifeCycleTexts(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    const int index = App.Document.results().systemIndex();
    // No valid system index means the results show no system, so there are no figures.
    if (!project.IsValidSystemIndex(index))
        return std::nullopt;
    const TZelEnergySystemAnalysis& system = *project.SystemAnalysis(index);
    const TLifeCycleInputs& inputs = App.Document.LifeCycle();
    // As the payback table, the figures are those of one of the identical
    // systems; the cash-flow chart and the report say "one system" too.
    QString note = system.Systems() > 1
                       ? QStringLiteral("Over %1 years, for one system (of %2 identical):")
                             .arg(inputs.LifeYears)
                             .arg(system.Systems())
                       : QStringLiteral("Over %1 years, for one system:").arg(inputs.LifeYears);
    // The figures come from SystemLifeCycle on this single analysed system. The note decides the
    // wording by whether Systems() exceeds one.
    return FigureTexts(App, SystemLifeCycle(system, inputs), inputs.LifeYears, std::move(note));
}
