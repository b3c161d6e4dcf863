// The report's variables and page objects for the system the report has loaded.
// Each name the template uses stands for one typed report variable: a result
// of the last results run (written as the estimator writes it, so the report
// reads exactly as the screen), a duty-cycle or hours value of that run, a
// life-cycle or static-head figure, a caption, or a text of the project and
// the program setup.
#pragma once

#include "app/app_context.h"
#include "app/result_texts.h"
#include "app/system_results.h"
#include "report/report_sources.h"

#include <functional>

// The results of the last run; nullptr before any run and after the results
// were cleared (the result variables then read "N/A", as the labels do).
using ReportResultSource = std::function<const ResultSet*()>;

// What a report variable is.
enum class ReportVariableKind : std::uint8_t {
    Result,             // Item: the result whose text it shows
    YearlyRebate,       // Item: a rebate of years 2..5, shown for a yearly incentive
    MinimumHead,        // the pump's minimum head
    MinimumHeadCaption, // "Minimum Head:" for a pump
    Caption,            // a fixed text
    ParameterTitle,     // Index: the parameter whose title it shows, with ":"
    PointRate,          // Index: duty-cycle point 1..10; "A" peak, "B" normal
    PointFlow,          // flow percent of the point
    PointTime,          // time share of the point
    PointHours,         // hours a year at the point
    PointLabel,         // the point's own text
    Hours,              // Index 1..3: hours, days and weeks (or the hours a year)
    HoursCaption,       // Index 1..3: their captions
    TotalHours,         // the hours a year
    StaticHeadProject,  // the project's sentence on the drive with static head
    StaticHeadCaption,  // Index: row 1..StaticHeadReportRows
    StaticHeadValue,    // Index: row
    StaticHeadSpeeds,   // the speeds at the points
    NetPresentValue,    // Index 0 the project, 1 the system
    InternalRateOfReturn,
    DiscountedPayback,
    SavingsToInvestment,
    CompanyInfo,
    PreparedBy,
    CustomerInfo,
    ToCaption,
    ProjectName,
    UtilityName,
    ProjectIncentive, // the project's incentive with its interval
};

struct ReportVariable {
    ReportVariableKind Kind = ReportVariableKind::Caption;
    int Index = 0;
    const char* Text = ""; // a caption's text
    ResultItem Item = ResultItem::Title;
};

class ReportVariables : public ReportVariableSource {
public:
    ReportVariables(const AppContext& App, ReportResultSource Results);

    // The system the report has loaded; its record values answer only while
    // the results are that system's.
    void SetSystem(int SystemIndex) { m_system = SystemIndex; }

    QString Value(const QString& Name) const override;
    // The variable a template name stands for (names compared without regard
    // to case); false for a name the report does not know.
    static bool Lookup(const QString& Name, ReportVariable& Variable);
    QString Value(const ReportVariable& Variable) const;

private:
    const ResultSet* Results() const { return m_results ? m_results() : nullptr; }
    // The loaded system's results, nullptr when the results are another's.
    const SystemResults* System() const;
    // A parameter's value as its edit shows it after the system was loaded.
    QString ParameterText(TParameter Parameter, double Value) const;
    QString ParameterText(int Parameter, double Value) const;
    QString Hours(const SystemResults& S, int Item) const;
    QString HoursCaption(const SystemResults& S, int Item) const;
    QString ProjectIncentive() const;
    QString PointValue(ReportVariableKind Kind, int Point) const;
    QString StaticHeadRow(ReportVariableKind Kind, int Row) const;
    QString LifeCycleValue(ReportVariableKind Kind, bool System) const;

    const AppContext& m_app;
    ReportResultSource m_results;
    int m_system = 0;
};
