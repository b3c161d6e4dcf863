#include "report/report_variables.h"

#include "app/life_cycle_texts.h"
#include "app/project_systems.h"
#include "app/static_head_texts.h"
#include "engine/text_routines.h"

namespace {

constexpr int kPoints = 10;
constexpr int kFirstTimeParameter = Prm(TParameter::FirstFlowTime); // point 1; points follow
constexpr int kFirstFlowParameter = Prm(TParameter::FirstFlowPercent);

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

QString Number(double Value, int Decimals) {
    return Q(FloatToText(0, Decimals, false, Value));
}

} // namespace

ReportVariables::ReportVariables(const AppContext& App, ResultFieldText FieldText)
    : m_app(App), m_field(std::move(FieldText)) {}

const TZelEnergySystem* ReportVariables::System() const {
    const TZelEnergyProjectAnalysis& project = m_app.Engine.ProjectAnalysis;
    return project.IsValidSystemIndex(m_system) ? project.SystemAnalysis(m_system) : nullptr;
}

double ReportVariables::YearHours(const TZelEnergySystem& S) {
    return static_cast<double>(OperatingHoursPerYear(S));
}

QString ReportVariables::ParameterText(int Parameter, double Value) const {
    return Number(Value, m_app.Registry.PrmDecimals(Parameter));
}

QString ReportVariables::Hours(int Item) const {
    const TZelEnergySystem* s = System();
    if (s == nullptr)
        return {};
    if (s->HoursSelect() == 1) {
        return Item == 1 ? ParameterText(Prm(TParameter::HoursPerYear), s->Hours_PerYear()) +
                               QStringLiteral(" Hours")
                         : QStringLiteral(" ");
    }
    switch (Item) {
    case 1:
        return ParameterText(Prm(TParameter::HoursPerDay), s->Hours_PerDay()) +
               QStringLiteral(" Hours");
    case 2:
        return ParameterText(Prm(TParameter::DaysPerWeek), s->Days_PerWeek()) +
               QStringLiteral(" Days");
    default:
        return ParameterText(Prm(TParameter::WeeksPerYear), s->Weeks_PerYear()) +
               QStringLiteral(" Weeks");
    }
}

QString ReportVariables::HoursLabel(int Item) const {
    const TZelEnergySystem* s = System();
    if (s == nullptr)
        return {};
    if (Item == 1)
        return Field(49);
    if (s->HoursSelect() == 1)
        return QStringLiteral(" ");
    return Item == 2 ? QStringLiteral("Days per Week:") : QStringLiteral("Weeks per Year:");
}

QString ReportVariables::TotalHours() const {
    const TZelEnergySystem* s = System();
    if (s == nullptr)
        return {};
    if (s->HoursSelect() == 1)
        return ParameterText(Prm(TParameter::HoursPerYear), s->Hours_PerYear()) +
               QStringLiteral(" Hours");
    return Number(YearHours(*s), 0) + QStringLiteral(" Hours/Year");
}

QString ReportVariables::ProjectRebate() const {
    const std::string rebate =
        FloatToText(0, m_app.Registry.PrmDecimals(Prm(TParameter::ProjectRebate)), false,
                    m_app.Document.Utility().ProjectRebate);
    QString text = QStringLiteral("%1 %2; ").arg(Q(m_app.State.CurrencySymbol), Q(rebate));
    switch (m_app.Engine.ProjectAnalysis.Utility_IncentiveRebateInterval()) {
    case 0:
        return text + QStringLiteral("Yearly");
    case 1:
        return text + QStringLiteral("One-time");
    default:
        return text;
    }
}

// Kind: "Rate", "Flow", "TimeFlow" or "TimeHFlow"; Point 1..10.
QString ReportVariables::PointValue(const char* Kind, int Point) const {
    const TZelEnergySystem* s = System();
    if (s == nullptr)
        return {};
    const QLatin1String kind(Kind);
    if (kind == QLatin1String("Rate"))
        return s->Peak_Select(Point) ? QStringLiteral("A") : QStringLiteral("B");
    if (kind == QLatin1String("Flow"))
        return ParameterText(kFirstFlowParameter + Point - 1, s->Flow_Percent(Point)) +
               QStringLiteral(" %");
    if (kind == QLatin1String("TimeFlow"))
        return ParameterText(kFirstTimeParameter + Point - 1, s->Flow_Time(Point)) +
               QStringLiteral(" %");
    return Number(s->Flow_Time(Point) / 100.0 * YearHours(*s), 0);
}

QString ReportVariables::Value(const QString& Name) const {
    const auto& table = Table();
    const auto it = table.constFind(Name.toLower());
    return it == table.constEnd() ? QString() : it.value()(*this);
}

const QHash<QString, ReportVariables::Resolver>& ReportVariables::Table() {
    static const QHash<QString, Resolver> table = [] {
        QHash<QString, Resolver> t;
        const auto add = [&t](const QString& Name, Resolver R) { t.insert(Name.toLower(), R); };
        const auto field = [&add](const QString& Name, int N) {
            add(Name, [N](const ReportVariables& v) { return v.Field(N); });
        };
        const auto text = [&add](const QString& Name, const QString& Text) {
            add(Name, [Text](const ReportVariables&) { return Text; });
        };
        const auto title = [&add](const QString& Name, int Parameter) {
            add(Name, [Parameter](const ReportVariables& v) {
                return Q(v.m_app.Registry.PrmTitle(Parameter)) + QLatin1Char(':');
            });
        };

        // Result fields, named as the template names them.
        const std::pair<const char*, int> fields[] = {
            {"Application_Field01", 92},
            {"System_ID02", 92},
            {"Application_Name", 91},
            {"Application_Name2", 91},
            {"Application_Name3", 91},
            {"Application_Name4", 91},
            {"Application_Name5", 91},
            {"Application_Name6", 91},
            {"System_ID01", 91},
            {"System_ID03", 36},
            {"CO2LABEL", 3},
            {"WEIGHTLABEL", 99},
            {"Field_CataNumb", 2},
            {"Field_DrivInstCost", 4},
            {"Field_DrivMotrEffc", 5},
            {"Field_DrivPric", 6},
            {"Field_MotrEffc", 37},
            {"Field_MotrEffcLostPerRwnd", 38},
            {"Field_MotrFla", 39},
            {"Field_MotrNumbOfTimeRwnd", 40},
            {"Field_MotrPowr", 41},
            {"Field_MotrPric", 42},
            {"Field_MotrRpm", 43},
            {"Field_MotrVltg", 44},
            {"Field_NumbOfSyst", 45},
            {"Field_UtilDmndChrgRebt", 95},
            {"Field_UtilMotrPowrRebt", 97},
            {"Field_Savings01", 46},
            {"Field_Savings02", 14},
            {"Field_Savings03", 15},
            {"Field_SavingsTotal", 30},
            {"Field_SavingsTotal01", 47},
            {"Field_SavingsTotal02", 16},
            {"Field_SavingsTotal03", 18},
            {"Field_SavingsTotalTotal", 31},
            {"Field_EstimationSingle01", 28},
            {"Field_EstimationSingle02", 33},
            {"Field_EstimationSingle03", 25},
            {"Field_EstimationTotal01", 29},
            {"Field_EstimationTotal02", 34},
            {"Field_EstimationTotal03", 26},
            {"Field_SimplePaybackTime", 20},
            {"Field_Single_CFP01", 8},
            {"Field_Single_CFP02", 9},
            {"Field_Single_CFP03", 22},
            {"Field_Total_CFP01", 10},
            {"Field_Total_CFP02", 12},
            {"Field_Total_CFP03", 23},
            {"Field_TotalPaybackY101", 55},
            {"Field_TotalPaybackY102", 62},
            {"Field_TotalPaybackY103", 86},
            {"Field_TotalPaybackY104", 70},
            {"Field_TotalPaybackY204", 72},
            {"Field_TotalPaybackY304", 73},
            {"Field_TotalPaybackY404", 74},
            {"Field_TotalPaybackY504", 75},
            {"Field_TotalPaybackYT01", 53},
            {"Field_TotalPaybackYT02", 60},
            {"Field_TotalPaybackYT03", 84},
            {"Field_TotalPaybackYT04", 69},
            {"Field_TotalPaybackTotal01", 64},
            {"Field_TotalPaybackTotal02", 65},
            {"Field_TotalPaybackTotal03", 66},
            {"Field_TotalPaybackTotal04", 67},
            {"Field_TotalPaybackTotal05", 68},
            {"Field_TotalPaybackTTotal01", 63},
            {"Field_SavdUtilDmndChrg_Yer1", 78},
            {"Field_SavdUtilDmndChrg_Yer2", 80},
            {"Field_SavdUtilDmndChrg_Yer3", 81},
            {"Field_SavdUtilDmndChrg_Yer4", 82},
            {"Field_SavdUtilDmndChrg_Yer5", 83},
            {"Field_SavdUtilDmndChrg_Totl", 76},
            {"Field_UtilRate", 98},
            {"Field_UtilAltrRate", 93},
            {"Field_UtilDmndChrg", 94},
            {"Field_UtilInctRebt", 96},
            {"PaybPerYear_Expn_FlowCtrl_Year1", 56},
            {"PaybPerYear_ExpnTotl_FlowCtrl_Year1", 58},
            {"PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", 57},
            // Page 1 objects.
            {"fmvPge1_UtilRate_Valu", 98},
            {"fmvPge1_UtilAltrRate_Valu", 93},
            {"fmvPge1_UtilDmndChrg_Valu", 94},
            {"SUMMARY_PAGE_PRESENT_SYSTEM_LABEL", 17},
            {"SUMMARY_PAGE_DRIVE_SYSTEM_LABEL", 19},
            {"SUMMARY_PAGE_ENERGY_SAVED_LABEL", 32},
            {"SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", 71},
            {"SUMMARY_PAGE_YEARLY_SAVINGS_LABEL", 27},
            {"SUMMARY_PAGE_PRESENT_SYSTEM_CO2_LABEL", 11},
            {"SUMMARY_PAGE_DRIVE_SYSTEM_CO2_LABEL", 13},
            {"SUMMARY_PAGE_ENERGY_SAVED_CO2_LABEL", 24},
            {"SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL", 21},
            {"SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", 59},
            {"fmvSummary_TotalProjectRebates", 85},
        };
        for (const auto& [name, n] : fields)
            field(QLatin1String(name), n);

        // The year 2 to 5 rebate cells only for a rebate paid every year.
        const std::pair<const char*, int> yearlyRebate[] = {{"Field_TotalPaybackY203", 87},
                                                            {"Field_TotalPaybackY303", 88},
                                                            {"Field_TotalPaybackY403", 89},
                                                            {"Field_TotalPaybackY503", 90}};
        for (const auto& [name, n] : yearlyRebate) {
            add(QLatin1String(name), [N = n](const ReportVariables& v) {
                const TZelEnergySystem* s = v.System();
                return s != nullptr && s->Utility_MotorPowerRebateInterval() == 0 ? v.Field(N)
                                                                                  : QString();
            });
        }
        // The drive with static head beside the cube law's, with what it
        // means: empty unless a static share or a minimum speed is set.
        add(QStringLiteral("STATIC_HEAD_PROJECT_TEXT"), [](const ReportVariables& v) {
            return QString::fromStdString(StaticHeadReportText(ProjectStaticHeadTexts(v.m_app)));
        });
        // The system page's rows: the inputs, then each figure with static head.
        const auto systemTexts = [](const ReportVariables& v) {
            return v.System() != nullptr ? SystemStaticHeadTexts(v.m_app, v.m_system)
                                         : StaticHeadTexts{};
        };
        for (int row = 1; row <= StaticHeadReportRows; ++row) {
            add(QStringLiteral("Field_StaticHeadCaption%1").arg(row),
                [row, systemTexts](const ReportVariables& v) {
                    const StaticHeadTexts texts = systemTexts(v);
                    if (!texts.Shown)
                        return QString();
                    if (row == 1)
                        return QStringLiteral("Inputs:");
                    const auto i = static_cast<std::size_t>(row - 2);
                    return i < texts.Figures.size()
                               ? QString::fromStdString(texts.Figures[i].Caption)
                               : QString();
                });
            add(QStringLiteral("Field_StaticHeadValue%1").arg(row),
                [row, systemTexts](const ReportVariables& v) {
                    const StaticHeadTexts texts = systemTexts(v);
                    if (!texts.Shown)
                        return QString();
                    if (row == 1)
                        return QString::fromStdString(texts.Inputs);
                    const auto i = static_cast<std::size_t>(row - 2);
                    return i < texts.Figures.size()
                               ? QString::fromStdString(texts.Figures[i].StaticHead)
                               : QString();
                });
        }
        add(QStringLiteral("Field_StaticHeadSpeeds"), [systemTexts](const ReportVariables& v) {
            const StaticHeadTexts texts = systemTexts(v);
            return texts.Shown && !texts.Speeds.empty()
                       ? QStringLiteral("Speed with static head at each duty point: %1 "
                                        "(* held at the minimum speed)")
                             .arg(QString::fromStdString(texts.Speeds))
                       : QString();
        });
        // The life-cycle figures of the project (summary page) and of the
        // loaded system (its page), as the estimator shows them.
        const auto lifeCycle =
            [&add](const char* Project, const char* System,
                   QString (*Text)(const ReportVariables&, const TLifeCycleResult&)) {
                add(QLatin1String(Project), [Text](const ReportVariables& v) {
                    return Text(v, ProjectLifeCycle(v.m_app.Engine.ProjectAnalysis,
                                                    v.m_app.Document.LifeCycle()));
                });
                add(QLatin1String(System), [Text](const ReportVariables& v) {
                    const auto* s = static_cast<const TZelEnergySystemAnalysis*>(v.System());
                    return s != nullptr ? Text(v, SystemLifeCycle(*s, v.m_app.Document.LifeCycle()))
                                        : QString();
                });
            };
        lifeCycle("SUMMARY_PAGE_NPV_LABEL", "Field_LifeCycleNpv",
                  [](const ReportVariables& v, const TLifeCycleResult& r) {
                      return LifeCycleMoneyText(v.m_app, r.NetPresentValue);
                  });
        lifeCycle("SUMMARY_PAGE_IRR_LABEL", "Field_LifeCycleIrr",
                  [](const ReportVariables&, const TLifeCycleResult& r) {
                      return LifeCycleRateText(r.InternalRateOfReturn);
                  });
        lifeCycle("SUMMARY_PAGE_DISCOUNTED_PAYBACK_LABEL", "Field_LifeCycleDiscountedPayback",
                  [](const ReportVariables&, const TLifeCycleResult& r) {
                      return LifeCycleYearsText(r.DiscountedPaybackYears, r.Inputs.LifeYears);
                  });
        lifeCycle("SUMMARY_PAGE_SIR_LABEL", "Field_LifeCycleSir",
                  [](const ReportVariables&, const TLifeCycleResult& r) {
                      return LifeCycleRatioText(r.SavingsToInvestmentRatio);
                  });

        // The minimum head belongs to pumps alone.
        const auto pumpOnly = [&add](const QString& Name, Resolver R) {
            add(Name, [R](const ReportVariables& v) {
                const TZelEnergySystem* s = v.System();
                return s != nullptr && s->Application_Type() == 1 ? R(v) : QString();
            });
        };
        pumpOnly(QStringLiteral("Field_FlowMiniHead"),
                 [](const ReportVariables& v) { return v.Field(7); });
        pumpOnly(QStringLiteral("Label_FlowMiniHead"),
                 [](const ReportVariables&) { return QStringLiteral("Minimum Head:"); });

        // Fixed captions.
        text(QStringLiteral("Label_PresentSystem"), QStringLiteral("Present System:"));
        text(QStringLiteral("Label_DriveSystem"), QStringLiteral("VFD System:"));
        const std::pair<const char*, const char*> captions[] = {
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
        };
        for (const auto& [name, caption] : captions)
            text(QLatin1String(name), QLatin1String(caption));
        // Captions made from the parameters' titles.
        title(QStringLiteral("Label_DrivMotrEffc"), Prm(TParameter::DriveMotorEfficiency));
        title(QStringLiteral("Label_DrivPric"), Prm(TParameter::DrivePrice));
        title(QStringLiteral("Label_MotrEffc"), Prm(TParameter::MotorEfficiency));
        title(QStringLiteral("Label_MotrPric"), Prm(TParameter::MotorPrice));
        title(QStringLiteral("Label_UtilDmndChrgRebt"), Prm(TParameter::DemandRebate));
        title(QStringLiteral("Label_UtilMotrPowrRebt"), Prm(TParameter::MotorPowerRebate));
        title(QStringLiteral("Label_UtilRate"), Prm(TParameter::Rate));

        // The duty cycle, rows named by position: 100 for point 1 .. 10 for point 10.
        text(QStringLiteral("FlowPercentLabel"), QStringLiteral("Label"));
        for (int k = 1; k <= kPoints; ++k) {
            const QString row = QString::number(110 - 10 * k);
            add(QStringLiteral("FlowPercentLabel%1_Value").arg(k), [k](const ReportVariables& v) {
                const TZelEnergySystem* s = v.System();
                return s != nullptr ? Q(s->Flow_PercentLabel(k)) : QString();
            });
            for (const char* kind : {"Rate", "Flow", "TimeFlow", "TimeHFlow"}) {
                add(QStringLiteral("Field_") + QLatin1String(kind) + row,
                    [kind, k](const ReportVariables& v) { return v.PointValue(kind, k); });
            }
        }

        // Hours of operation.
        for (int i = 1; i <= 3; ++i) {
            add(QStringLiteral("Field_Operation0%1").arg(i),
                [i](const ReportVariables& v) { return v.Hours(i); });
            add(QStringLiteral("Field_OPR_LABEL%1").arg(i),
                [i](const ReportVariables& v) { return v.HoursLabel(i); });
        }
        add(QStringLiteral("Field_TotalHours"),
            [](const ReportVariables& v) { return v.TotalHours(); });

        // Page 1 objects from the project, the estimator and the program setup.
        add(QStringLiteral("COMPANY_INFO_FIELD"),
            [](const ReportVariables& v) { return Q(v.m_app.Setup.Controls.CompanyInfo); });
        add(QStringLiteral("PREPBY_INFO_FIELD"),
            [](const ReportVariables& v) { return Q(v.m_app.Setup.Controls.PrBy); });
        add(QStringLiteral("CUSTOMER_INFO_FIELD"), [](const ReportVariables& v) {
            return v.m_app.State.ShowCustomerInfo
                       ? Q(CustomerAddressBlock(v.m_app.Document.Customer()))
                       : QString();
        });
        add(QStringLiteral("TO_Field"), [](const ReportVariables& v) {
            return v.m_app.State.ShowCustomerInfo ? QStringLiteral("To:") : QString();
        });
        add(QStringLiteral("PROJECT_NAME_FIELD"),
            [](const ReportVariables& v) { return Q(v.m_app.Document.Customer().ProjectName); });
        add(QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL"),
            [](const ReportVariables& v) { return Q(v.m_app.Document.Utility().Name); });
        add(QStringLiteral("fmvPge1_UtilInctRebt_Value"),
            [](const ReportVariables& v) { return v.ProjectRebate(); });
        return t;
    }();
    return table;
}
