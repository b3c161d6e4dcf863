/*
 * Copies the customer record read from a project file into the workspace fields and into the
 * registry's rate and rebate parameters. It then takes the project type from the record and
 * finally clears the modified flag, so loading a file does not count as an edit.
 */
#include "storage/project_file.h"

void LoadCustomerInfo(TProjectFileContext& Context) {
    const CustomerInfo_Rec& info = Context.State.CustomerInfo;
    TWorkspaceFields& f = Context.Workspace;
    f.ProjectName = info.Project;
    f.ContactFor = info.Contact;
    f.TitleFor = info.Title;
    f.CompanyFor = info.Company;
    f.AddressFor = info.Address;
    f.CityFor = info.City;
    f.StateFor = info.State;
    f.ZipFor = info.Zip;
    f.CountryFor = info.Country;
    f.AreaCodeFor = info.Tel_Area;
    f.TelFor = info.Tel_Num;
    f.FaxFor = info.Fax_Num;
    f.EmailFor = info.E_Mail;
    f.UtilityName = info.Utility_Name;
    // Any nonzero Kw_Kva becomes 1, so the field only ever holds 0 or 1.
    f.KvaKw = info.Kw_Kva != 0 ? 1 : 0;
    // An interval of 0 means the incentive is yearly; any other value means it is not.
    f.IncentiveYearly = info.Utility_IncentiveRebateInterval == 0;
    f.LifeCycle = info.LifeCycle;

    TParameterRegistry& r = Context.Registry;
    const std::pair<int, float> values[] = {
        {kPrmAlternateRate, info.Alternate_Rate},
        {kPrmDemandCharge, info.Demand_Charge},
        {kPrmDemandRebate, info.Demand_Rebate},
        {kPrmProjectRebate, info.Utility_Rebate},
        {kPrmMotorPowerRebate, info.Utility_MotorPowerRebate},
        {kPrmRate, info.Utility_Rate},
    };
    // Two passes: every parameter receives its value before any ShowPrmCurrent runs.
    for (const auto& [parameter, value] : values)
        r.SetPrmValue(parameter, false, value);
    for (const auto& [parameter, value] : values)
        r.ShowPrmCurrent(parameter);

    // The reader always gives a type (a file without one: by its number of
    // systems); none means nothing was read, and the program's type stays.
    if (info.Project_Type >= 0)
        Context.State.ProjectType = static_cast<TProjectType>(info.Project_Type);
    // Cleared last, after all the setters above, so the freshly loaded project starts out
    // unmodified.
    Context.State.ProjectModified = false;
}
