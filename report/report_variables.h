// The report's variables and page objects for the system the report has loaded:
// most are the texts of the result fields (so the report shows exactly what the
// estimator shows), the rest come from the system record, the parameter fields,
// the program setup's report texts and fixed captions.
#pragma once

#include "app/app_context.h"
#include "report/report_sources.h"

#include <QHash>

#include <functional>

// The text of result field 0..99 as the estimator shows it.
using ResultFieldText = std::function<QString(int Field)>;

class ReportVariables : public ReportVariableSource {
public:
    ReportVariables(const AppContext& App, ResultFieldText FieldText);

    // The system whose record values the variables answer (its result fields
    // must be the ones FieldText shows).
    void SetSystem(int SystemIndex) { m_system = SystemIndex; }

    QString Value(const QString& Name) const override;

    // Hours a year the system runs: the hours-per-year value when chosen, else
    // hours x days x weeks, with the 52-week year of 8736 hours taken as 8760.
    static double YearHours(const TZelEnergySystem& System);

private:
    using Resolver = std::function<QString(const ReportVariables&)>;
    static const QHash<QString, Resolver>& Table();

    const TZelEnergySystem* System() const;
    QString Field(int N) const { return m_field(N); }
    // A parameter's value as its edit shows it after the system was loaded.
    QString ParameterText(int Parameter, double Value) const;
    QString Hours(int Item) const; // Field_Operation01..03
    QString HoursLabel(int Item) const;
    QString TotalHours() const;
    QString ProjectRebate() const;
    QString PointValue(const char* Kind, int Point) const;

    const AppContext& m_app;
    ResultFieldText m_field;
    int m_system = 0;
};
