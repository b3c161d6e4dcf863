/*
 * Turns the names a report template uses into the texts shown in their place. BuildNames fills a
 * table once, which Names keeps for the life of the program; Lookup finds a name in it, and
 * Value(ReportVariable) switches on the variable's Kind to a helper that reads the current
 * results, the document or the preferences. Helpers for one system go through System(), which
 * gives the loaded system only when the results are for m_system, so their variables read empty
 * rather than showing another system's figures. A result with no results at all reads as the
 * not-available text instead.
 */
#include "report/report_variables.h"

#include "app/life_cycle_texts.h"
#include "app/number_text.h"
#include "app/project_systems.h"
#include "app/result_texts.h"
#include "app/static_head_texts.h"

#include <QHash>

#include <cmath>
#include <tuple>

namespace {

using Kind = ReportVariableKind;
using Item = ResultItem;

// The duty cycle has ten points; PointValue refuses any other point number and reads Points[Point
// - 1].
constexpr int kPoints = 10;
// Point k's time and flow parameters are these ids plus k - 1, e.g. point 3's time share uses
// kFirstTimeParameter + 2 for its decimals.
constexpr int kFirstTimeParameter = Prm(TParameter::FirstFlowTime); // point 1; points follow
constexpr int kFirstFlowParameter = Prm(TParameter::FirstFlowPercent);

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

// Template name -> variable, by the name in lower case and as written: the
// report's own pages ask by the name as written, a thousand times a plant,
// and find it without lowering it first.
QHash<QString, ReportVariable> BuildNames() {
    // t is keyed by the lower-cased name and written by the name as given; written is folded into
    // t at the end, so the one table answers both lookups.
    QHash<QString, ReportVariable> t;
    QHash<QString, ReportVariable> written;
    // QHash::insert replaces an existing key, so a name added twice keeps the variable added last.
    const auto add = [&t, &written](const QString& Name, ReportVariable V) {
        t.insert(Name.toLower(), V);
        written.insert(Name, V);
    };
    // A result variable has Index 0 and no text; only its ResultItem says what is shown.
    const auto result = [&add](const char* Name, ResultItem Shown) {
        add(QLatin1String(Name), {Kind::Result, 0, "", Shown});
    };

    // Results, named as the template names them.
    result("Application_Field01", Item::Type);
    result("System_ID02", Item::Type);
    for (const char* name :
         {"Application_Name", "Application_Name2", "Application_Name3", "Application_Name4",
          "Application_Name5", "Application_Name6", "System_ID01"})
        result(name, Item::Title);
    result("System_ID03", Item::FlowControl);
    result("CO2LABEL", Item::Co2Sentence);
    result("WEIGHTLABEL", Item::WeightUnits);
    result("Field_CataNumb", Item::CatalogNumber);
    result("Field_DrivInstCost", Item::InstallationCost);
    result("Field_DrivMotrEffc", Item::DriveMotorEfficiency);
    result("Field_DrivPric", Item::DrivePrice);
    result("Field_MotrEffc", Item::MotorEfficiency);
    result("Field_MotrEffcLostPerRwnd", Item::EfficiencyLostPerRewind);
    result("Field_MotrFla", Item::Fla);
    result("Field_MotrNumbOfTimeRwnd", Item::TimesRewound);
    result("Field_MotrPowr", Item::MotorPower);
    result("Field_MotrPric", Item::MotorPrice);
    result("Field_MotrRpm", Item::Rpm);
    result("Field_MotrVltg", Item::Voltage);
    result("Field_NumbOfSyst", Item::Systems);
    result("Field_UtilDmndChrgRebt", Item::DemandRebate);
    result("Field_UtilMotrPowrRebt", Item::MotorPowerRebate);
    result("Field_Savings01", Item::OperatingHours);
    result("Field_Savings02", Item::PresentEnergy);
    result("Field_Savings03", Item::DriveEnergy);
    result("Field_SavingsTotal", Item::SavedEnergy);
    result("Field_SavingsTotal01", Item::OperatingHoursTotal);
    result("Field_SavingsTotal02", Item::PresentEnergyTotal);
    result("Field_SavingsTotal03", Item::DriveEnergyTotal);
    result("Field_SavingsTotalTotal", Item::SavedEnergyTotal);
    result("Field_EstimationSingle01", Item::SavedEnergyCost);
    result("Field_EstimationSingle02", Item::SavedDemandCharge);
    result("Field_EstimationSingle03", Item::SavedCost);
    result("Field_EstimationTotal01", Item::SavedEnergyCostTotal);
    result("Field_EstimationTotal02", Item::SavedDemandChargeTotal);
    result("Field_EstimationTotal03", Item::SavedCostTotal);
    result("Field_SimplePaybackTime", Item::PaybackYears);
    result("Field_Single_CFP01", Item::PresentCo2);
    result("Field_Single_CFP02", Item::DriveCo2);
    result("Field_Single_CFP03", Item::SavedCo2);
    result("Field_Total_CFP01", Item::PresentCo2Total);
    result("Field_Total_CFP02", Item::DriveCo2Total);
    result("Field_Total_CFP03", Item::SavedCo2Total);
    result("Field_TotalPaybackY101", Item::EquipmentCostYear1);
    result("Field_TotalPaybackY102", Item::InstallationCostYear1);
    result("Field_TotalPaybackY103", Item::UtilityRebateYear1);
    result("Field_TotalPaybackY104", Item::SavedEnergyCostYear1);
    result("Field_TotalPaybackYT01", Item::EquipmentCostFiveYears);
    result("Field_TotalPaybackYT02", Item::InstallationCostFiveYears);
    result("Field_TotalPaybackYT03", Item::UtilityRebateFiveYears);
    result("Field_TotalPaybackYT04", Item::SavedEnergyCostFiveYears);
    result("Field_TotalPaybackTTotal01", Item::NetCashFlowFiveYears);
    result("Field_SavdUtilDmndChrg_Yer1", Item::SavedDemandChargeYear1);
    result("Field_SavdUtilDmndChrg_Totl", Item::SavedDemandChargeFiveYears);
    // Years 2 to 5 are named by digits, e.g. year 3 gives Field_TotalPaybackY304,
    // Field_SavdUtilDmndChrg_Yer3 and Field_TotalPaybackY303, each with the item paybackYearItem
    // gives for that year from the year 1 item.
    for (int year = 2; year <= 5; ++year) {
        const QString y = QString::number(year);
        add(QStringLiteral("Field_TotalPaybackY") + y + QStringLiteral("04"),
            {Kind::Result, 0, "", paybackYearItem(Item::SavedEnergyCostYear1, year)});
        add(QStringLiteral("Field_SavdUtilDmndChrg_Yer%1").arg(y),
            {Kind::Result, 0, "", paybackYearItem(Item::SavedDemandChargeYear1, year)});
        // The year 2 to 5 rebate cells only for a rebate paid every year.
        add(QStringLiteral("Field_TotalPaybackY") + y + QStringLiteral("03"),
            {Kind::YearlyRebate, 0, "", paybackYearItem(Item::UtilityRebateYear1, year)});
    }
    // The net cash flow names run from year 1, Field_TotalPaybackTotal01 to
    // Field_TotalPaybackTotal05.
    for (int year = 1; year <= 5; ++year)
        add(QStringLiteral("Field_TotalPaybackTotal0%1").arg(year),
            {Kind::Result, 0, "", paybackYearItem(Item::NetCashFlowYear1, year)});
    result("Field_UtilRate", Item::Rate);
    result("Field_UtilAltrRate", Item::AlternateRate);
    result("Field_UtilDmndChrg", Item::DemandCharge);
    result("Field_UtilInctRebt", Item::ProjectIncentive);
    result("PaybPerYear_Expn_FlowCtrl_Year1", Item::ExpensesFirstYear);
    result("PaybPerYear_ExpnTotl_FlowCtrl_Year1", Item::ExpensesYear1);
    result("PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", Item::ExpensesFiveYears);
    // Page 1 objects.
    result("fmvPge1_UtilRate_Valu", Item::Rate);
    result("fmvPge1_UtilAltrRate_Valu", Item::AlternateRate);
    result("fmvPge1_UtilDmndChrg_Valu", Item::DemandCharge);
    result("SUMMARY_PAGE_PRESENT_SYSTEM_LABEL", Item::ProjectPresentEnergy);
    result("SUMMARY_PAGE_DRIVE_SYSTEM_LABEL", Item::ProjectDriveEnergy);
    result("SUMMARY_PAGE_ENERGY_SAVED_LABEL", Item::ProjectSavedEnergy);
    result("SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", Item::ProjectSavedEnergyCost);
    result("SUMMARY_PAGE_YEARLY_SAVINGS_LABEL", Item::ProjectSavedCost);
    result("SUMMARY_PAGE_PRESENT_SYSTEM_CO2_LABEL", Item::ProjectPresentCo2);
    result("SUMMARY_PAGE_DRIVE_SYSTEM_CO2_LABEL", Item::ProjectDriveCo2);
    result("SUMMARY_PAGE_ENERGY_SAVED_CO2_LABEL", Item::ProjectSavedCo2);
    result("SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL", Item::ProjectPaybackYears);
    result("SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", Item::ProjectExpenses);
    result("fmvSummary_TotalProjectRebates", Item::ProjectUtilityRebate);

    // The drive with static head beside the cube law's.
    add(QStringLiteral("STATIC_HEAD_PROJECT_TEXT"), {Kind::StaticHeadProject});
    // Row 1 holds the inputs and rows 2 on the figures, as StaticHeadRow reads them.
    for (int row = 1; row <= StaticHeadReportRows; ++row) {
        add(QStringLiteral("Field_StaticHeadCaption%1").arg(row), {Kind::StaticHeadCaption, row});
        add(QStringLiteral("Field_StaticHeadValue%1").arg(row), {Kind::StaticHeadValue, row});
    }
    add(QStringLiteral("Field_StaticHeadSpeeds"), {Kind::StaticHeadSpeeds});

    // The life-cycle figures of the project (summary page) and of the loaded
    // system (its page).
    const std::tuple<const char*, const char*, Kind> lifeCycle[] = {
        {"SUMMARY_PAGE_NPV_LABEL", "Field_LifeCycleNpv", Kind::NetPresentValue},
        {"SUMMARY_PAGE_IRR_LABEL", "Field_LifeCycleIrr", Kind::InternalRateOfReturn},
        {"SUMMARY_PAGE_DISCOUNTED_PAYBACK_LABEL", "Field_LifeCycleDiscountedPayback",
         Kind::DiscountedPayback},
        {"SUMMARY_PAGE_SIR_LABEL", "Field_LifeCycleSir", Kind::SavingsToInvestment},
    };
    // The project name gets Index 0 and the system name Index 1; Value passes Index == 1 to
    // LifeCycleValue as its System flag.
    for (const auto& [project, system, kind] : lifeCycle) {
        add(QLatin1String(project), {kind, 0});
        add(QLatin1String(system), {kind, 1});
    }

    // The minimum head belongs to pumps alone.
    add(QStringLiteral("Field_FlowMiniHead"), {Kind::MinimumHead});
    add(QStringLiteral("Label_FlowMiniHead"), {Kind::MinimumHeadCaption});

    // Fixed captions.
    const std::pair<const char*, const char*> captions[] = {
        {"Label_PresentSystem", "Present System:"},
        {"Label_DriveSystem", "VFD System:"},
        {"Label_CataNumb", "Catalog #:"},
        {"Label_DrivInstCost", "Install Cost:"},
        {"Label_MotrEffcLostPerRwnd", "Eff. Lost/Rewind:"},
        {"Label_MotrFla", "FLA:"},
        {"Label_MotrNumbOfTimeRwnd", "Times Rewound:"},
        {"Label_MotrPowr", "Power:"},
        {"Label_MotrRpm", "RPM:"},
        {"Label_MotrVltg", "Voltage:"},
        {"Label_NumbOfSyst", "# Systems:"},
        {"Label_UtilAltrRate", "Alternate Rate:"},
        {"Label_UtilDmndChrg", "Demand Charge:"},
        {"Label_UtilInctRebt", "Utility Rebate:"},
        {"Label_DrivData", "Variable Frequency Drive Data"},
        {"Label_DrivSele", "Variable Frequency Drive Selection"},
        {"Field_TOTHOURS_LABEL", "Total Hours:"},
        {"FlowPercentLabel", "Label"},
    };
    // The caption is kept in the variable's Text and returned as UTF-8.
    for (const auto& [name, caption] : captions)
        add(QLatin1String(name), {Kind::Caption, 0, caption});
    // Captions made from the parameters' titles.
    const std::pair<const char*, TParameter> titles[] = {
        {"Label_DrivMotrEffc", TParameter::DriveMotorEfficiency},
        {"Label_DrivPric", TParameter::DrivePrice},
        {"Label_MotrEffc", TParameter::MotorEfficiency},
        {"Label_MotrPric", TParameter::MotorPrice},
        {"Label_UtilDmndChrgRebt", TParameter::DemandRebate},
        {"Label_UtilMotrPowrRebt", TParameter::MotorPowerRebate},
        {"Label_UtilRate", TParameter::Rate},
    };
    // Index holds the parameter id; Value reads its title from the registry and adds a colon.
    for (const auto& [name, parameter] : titles)
        add(QLatin1String(name), {Kind::ParameterTitle, Prm(parameter)});

    // The duty cycle, rows named by position: 100 for point 1 .. 10 for point 10.
    for (int k = 1; k <= kPoints; ++k) {
        // Rows are numbered down from 100: k = 1 gives 100, k = 10 gives 10, so Field_Rate100 is
        // point 1. The label names use k itself.
        const QString row = QString::number(110 - 10 * k);
        add(QStringLiteral("FlowPercentLabel%1_Value").arg(k), {Kind::PointLabel, k});
        add(QStringLiteral("Field_Rate") + row, {Kind::PointRate, k});
        add(QStringLiteral("Field_Flow") + row, {Kind::PointFlow, k});
        add(QStringLiteral("Field_TimeFlow") + row, {Kind::PointTime, k});
        add(QStringLiteral("Field_TimeHFlow") + row, {Kind::PointHours, k});
    }

    // Hours of operation.
    for (int i = 1; i <= 3; ++i) {
        // Field_Operation01 to 03 and Field_OPR_LABEL1 to 3 carry the item number that Hours and
        // HoursCaption switch on.
        add(QStringLiteral("Field_Operation0%1").arg(i), {Kind::Hours, i});
        add(QStringLiteral("Field_OPR_LABEL%1").arg(i), {Kind::HoursCaption, i});
    }
    add(QStringLiteral("Field_TotalHours"), {Kind::TotalHours});

    // Page 1 objects from the project, the estimator and the program setup.
    add(QStringLiteral("COMPANY_INFO_FIELD"), {Kind::CompanyInfo});
    add(QStringLiteral("PREPBY_INFO_FIELD"), {Kind::PreparedBy});
    add(QStringLiteral("CUSTOMER_INFO_FIELD"), {Kind::CustomerInfo});
    add(QStringLiteral("TO_Field"), {Kind::ToCaption});
    add(QStringLiteral("PROJECT_NAME_FIELD"), {Kind::ProjectName});
    add(QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL"), {Kind::UtilityName});
    add(QStringLiteral("fmvPge1_UtilInctRebt_Value"), {Kind::ProjectIncentive});
    // Each name as written is added only when no lower-cased key equals it, so a name already in
    // lower case is not inserted twice.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (!t.contains(it.key()))
            t.insert(it.key(), it.value());
    return t;
}

const QHash<QString, ReportVariable>& Names() {
    // A function-local static: the table is built on the first call only, and C++ makes that first
    // build happen once even when several threads call.
    static const QHash<QString, ReportVariable> names = BuildNames();
    return names;
}

} // namespace

ReportVariables::ReportVariables(const AppContext& App, ReportResultSource Results)
    : m_app(App), m_results(std::move(Results)) {}

// The exact name is tried first so the names as the template writes them hit without lowering; the
// lower-cased try then matches any other casing.
bool ReportVariables::Lookup(const QString& Name, ReportVariable& Variable) {
    const auto& names = Names();
    auto it = names.constFind(Name);
    if (it == names.constEnd())
        it = names.constFind(Name.toLower());
    if (it == names.constEnd())
        return false;
    Variable = it.value();
    return true;
}

QString ReportVariables::Value(const QString& Name) const {
    ReportVariable variable;
    // An unknown name gives a null QString.
    return Lookup(Name, variable) ? Value(variable) : QString();
}

const SystemResults* ReportVariables::System() const {
    const ResultSet* results = Results();
    // Null when there are no results, when m_system is 0, or when the results hold a different
    // system's index.
    return results != nullptr && m_system != 0 && results->System.Index == m_system
               ? &results->System
               : nullptr;
}

// The decimals come from the registry's setting for that parameter.
QString ReportVariables::ParameterText(int Parameter, double Value) const {
    return numberText(Value, m_app.Document.registry().PrmDecimals(Parameter));
}

QString ReportVariables::ParameterText(TParameter Parameter, double Value) const {
    return ParameterText(Prm(Parameter), Value);
}

// With hours per year given, item 1 is the yearly hours and items 2 and 3 read as a single space
// so their cells look blank; otherwise item 1 is hours per day, item 2 days per week and any other
// item weeks per year.
QString ReportVariables::Hours(const SystemResults& S, int Item) const {
    if (S.HoursPerYearGiven) {
        return Item == 1 ? ParameterText(TParameter::HoursPerYear, S.HoursPerYear) +
                               QStringLiteral(" Hours")
                         : QStringLiteral(" ");
    }
    switch (Item) {
    case 1:
        return ParameterText(TParameter::HoursPerDay, S.HoursPerDay) + QStringLiteral(" Hours");
    case 2:
        return ParameterText(TParameter::DaysPerWeek, S.DaysPerWeek) + QStringLiteral(" Days");
    default:
        return ParameterText(TParameter::WeeksPerYear, S.WeeksPerYear) + QStringLiteral(" Weeks");
    }
}

// Only item 1's caption comes from the results; items 2 and 3 are fixed captions, blanked like
// their values when hours per year are given.
QString ReportVariables::HoursCaption(const SystemResults& S, int Item) const {
    if (Item == 1) {
        const ResultSet* results = Results();
        return results != nullptr ? Q(ResultText(*results, Item::HoursCaption))
                                  : QString::fromLatin1(kNotAvailableText);
    }
    if (S.HoursPerYearGiven)
        return QStringLiteral(" ");
    return Item == 2 ? QStringLiteral("Days per Week:") : QStringLiteral("Weeks per Year:");
}

QString ReportVariables::ProjectIncentive() const {
    // An amount of money as the Step 3 summary shows it: whole units, and the
    // decimal the entry keeps only when there is one.
    const double amount = m_app.Document.Utility().ProjectRebate;
    // A whole amount gets no decimals and any other the parameter's own: 1200 gives "1200", while
    // 1200.5 gives the registry's decimals for ProjectRebate.
    const QString rebate = numberText(
        amount, std::trunc(amount) != amount
                    ? m_app.Document.registry().PrmDecimals(Prm(TParameter::ProjectRebate))
                    : 0);
    // The text reads as the currency symbol, the amount, a semicolon and the rebate interval's
    // caption.
    return QStringLiteral("%1 %2; ").arg(Q(m_app.Document.state().CurrencySymbol), rebate) +
           Q(RebateIntervalCaption(
               m_app.Document.engine().ProjectAnalysis.Utility_IncentiveRebateInterval()));
}

// Empty when no system is loaded or the point is outside 1 to 10.
QString ReportVariables::PointValue(Kind K, int Point) const {
    const SystemResults* s = System();
    if (s == nullptr || Point < 1 || Point > kPoints)
        return {};
    const DutyPointResult& p = s->Points[static_cast<std::size_t>(Point - 1)];
    switch (K) {
    case Kind::PointRate:
        // A peak-rate point reads "A", any other "B".
        return p.Peak ? QStringLiteral("A") : QStringLiteral("B");
    case Kind::PointFlow:
        return ParameterText(kFirstFlowParameter + Point - 1, p.FlowPercent) + QStringLiteral(" %");
    case Kind::PointTime:
        return ParameterText(kFirstTimeParameter + Point - 1, p.TimePercent) + QStringLiteral(" %");
    case Kind::PointHours:
        // Hours per year are shown without decimals.
        return numberText(p.HoursPerYear, 0);
    default:
        // Kind::PointLabel, and any other kind, reads the point's own label.
        return Q(p.Label);
    }
}

QString ReportVariables::StaticHeadRow(Kind K, int Row) const {
    // Empty unless a static share or a minimum speed is set.
    if (System() == nullptr)
        return {};
    const StaticHeadTexts texts = SystemStaticHeadTexts(m_app, m_system);
    if (!texts.Shown)
        return {};
    if (K == Kind::StaticHeadSpeeds)
        return texts.Speeds.empty()
                   ? QString()
                   : QStringLiteral("Speed with static head at each duty point: %1 "
                                    "(* held at the minimum speed)")
                         .arg(Q(texts.Speeds));
    // Row 1 is the inputs line: its caption is the fixed "Inputs:" and its value texts.Inputs.
    if (Row == 1)
        return K == Kind::StaticHeadCaption ? QStringLiteral("Inputs:") : Q(texts.Inputs);
    // Row 2 reads Figures[0], row 3 Figures[1] and so on; a row past the figures gives an empty
    // text.
    const auto i = static_cast<std::size_t>(Row - 2);
    if (i >= texts.Figures.size())
        return {};
    return Q(K == Kind::StaticHeadCaption ? texts.Figures[i].Caption : texts.Figures[i].StaticHead);
}

// The System flag hides the member function of that name, hence this->System() below.
QString ReportVariables::LifeCycleValue(Kind K, bool System) const {
    const ResultSet* results = Results();
    // Project figures need only results; system figures also need the loaded system.
    if (results == nullptr || (System && this->System() == nullptr))
        return {};
    // Both come from the same result set: System picks results->System, else results->Project.
    const TLifeCycleResult& r = System ? results->System.LifeCycle : results->Project.LifeCycle;
    switch (K) {
    case Kind::NetPresentValue:
        return LifeCycleMoneyText(m_app, r.NetPresentValue);
    case Kind::InternalRateOfReturn:
        return LifeCycleRateText(r.InternalRateOfReturn);
    case Kind::DiscountedPayback:
        // The discounted payback is shown against the life years it was worked out over.
        return LifeCycleYearsText(r.DiscountedPaybackYears, r.Inputs.LifeYears);
    default:
        return LifeCycleRatioText(r.SavingsToInvestmentRatio);
    }
}

QString ReportVariables::Value(const ReportVariable& V) const {
    const ResultSet* results = Results();
    // A result reads as its label: "N/A" while there are no results.
    const auto resultText = [results](ResultItem Shown) {
        return results != nullptr ? Q(ResultText(*results, Shown))
                                  : QString::fromLatin1(kNotAvailableText);
    };
    switch (V.Kind) {
    case Kind::Result:
        return resultText(V.Item);
    case Kind::YearlyRebate: {
        const SystemResults* s = System();
        // The rebate cells for years 2 to 5 show only when the system's yearly rebate row is
        // visible; otherwise they are empty, not the not-available text.
        return s != nullptr && s->YearlyRebateRowVisible ? resultText(V.Item) : QString();
    }
    case Kind::MinimumHead:
    case Kind::MinimumHeadCaption: {
        const SystemResults* s = System();
        // Both the value and its caption are empty unless the loaded system is a pump application.
        if (s == nullptr || s->ApplicationType != ApplicationPump)
            return {};
        return V.Kind == Kind::MinimumHead ? resultText(Item::MinimumHead)
                                           : QStringLiteral("Minimum Head:");
    }
    case Kind::Caption:
        return QString::fromUtf8(V.Text);
    case Kind::ParameterTitle:
        return Q(m_app.Document.registry().PrmTitle(V.Index)) + QLatin1Char(':');
    case Kind::PointRate:
    case Kind::PointFlow:
    case Kind::PointTime:
    case Kind::PointHours:
    case Kind::PointLabel:
        return PointValue(V.Kind, V.Index);
    case Kind::Hours:
    case Kind::HoursCaption:
    // All three need a loaded system and are empty without one.
    case Kind::TotalHours: {
        const SystemResults* s = System();
        if (s == nullptr)
            return {};
        if (V.Kind == Kind::Hours)
            return Hours(*s, V.Index);
        if (V.Kind == Kind::HoursCaption)
            return HoursCaption(*s, V.Index);
        // The total repeats the yearly hours when they were given, else shows YearHours without
        // decimals as hours per year.
        if (s->HoursPerYearGiven)
            return ParameterText(TParameter::HoursPerYear, s->HoursPerYear) +
                   QStringLiteral(" Hours");
        return numberText(s->YearHours, 0) + QStringLiteral(" Hours/Year");
    }
    case Kind::StaticHeadProject:
        return Q(StaticHeadReportText(ProjectStaticHeadTexts(m_app)));
    case Kind::StaticHeadCaption:
    case Kind::StaticHeadValue:
    case Kind::StaticHeadSpeeds:
        return StaticHeadRow(V.Kind, V.Index);
    case Kind::NetPresentValue:
    case Kind::InternalRateOfReturn:
    case Kind::DiscountedPayback:
    case Kind::SavingsToInvestment:
        return LifeCycleValue(V.Kind, V.Index == 1);
    case Kind::CompanyInfo:
        return Q(m_app.Preferences.setup().Controls.CompanyInfo);
    case Kind::PreparedBy:
        return Q(m_app.Preferences.setup().Controls.PrBy);
    case Kind::CustomerInfo:
        // The customer block and its "To:" caption show or hide together on ShowCustomerInfo.
        return m_app.Document.state().ShowCustomerInfo
                   ? Q(CustomerAddressBlock(m_app.Document.Customer()))
                   : QString();
    case Kind::ToCaption:
        return m_app.Document.state().ShowCustomerInfo ? QStringLiteral("To:") : QString();
    case Kind::ProjectName:
        return Q(m_app.Document.Customer().ProjectName);
    case Kind::UtilityName:
        return Q(m_app.Document.Utility().Name);
    case Kind::ProjectIncentive:
        return ProjectIncentive();
    }
    // Reached only for a Kind the switch does not name.
    return {};
}
