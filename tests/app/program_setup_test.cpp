/*
 * Tests the program setup, which sits between a settings store in an INI file, the setup form's
 * fields, the document's project settings and the engine's project analysis. Each test builds an
 * AppContext on a file in a temporary directory. A second SettingsStore on the same path writes
 * values before loading and reads what saving left behind. Typed text reaches a number only
 * through ValidateField, and Save_Opt builds the engine from the document's numbers. With a
 * project open, Save_Opt stores program-wide preferences only, and Restart rebuilds the context on
 * the same file as a new run.
 */
#include "app/app_context.h"

#include "../engine/separator_guard.h"
#include "engine/efficiency.h"
#include "engine/unit_conversion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Values parsed from decimal text differ from their literals only by binary rounding, far below
// the smallest shown step of 0.0001.
constexpr double kExact = 1e-12; // values read from decimal texts
constexpr const char* kEuro = "\xE2\x82\xAC";
constexpr const char* kPound = "\xC2\xA3";

// Parameters of the setup form used below.
constexpr int kVfd = 11;
// Carbon factor parameters: the user's own factor, then coal, gas and oil. The loading tests show
// the last three stored under CBFPCONV1 to CBFPCONV3.
constexpr int kCfpUser = 38;
constexpr int kCfpCoal = 39;
constexpr int kCfpGas = 40;
constexpr int kCfpOil = 41;
// The damper's fields start at parameter 42 with 100 % flow and fall by 10 per parameter.
// Parameter 42 + k - 1 is therefore engine point k at 110 - 10k % flow.
constexpr int kDamper60 = 46; // "DE60", point 5
constexpr int kDamper50 = 47; // "DE50", point 6
// The inlet vane's fields start at 52, so 59 is its 30 % point. The valve's start at 62 and custom
// 1's at 72, making 67 and 77 their 50 % points.
constexpr int kInletVane30 = 59;
constexpr int kValve50 = 67;
constexpr int kCustom1At50 = 77;

// A run of the program without windows on a store in a private INI file. m_store
// looks at the same file as another process would.
class ProgramSetupTest : public ::testing::Test {
protected:
    // Every test starts with a context already built on the empty file.
    ProgramSetupTest() { Restart(); }

    // A new program run on the same store.
    void Restart() {
        // The previous run is gone before the next one is built on the same store.
        m_app.reset();
        // m_messages outlives every run, so messages from all runs end up in one recorder.
        m_app = std::make_unique<AppContext>(m_messages, std::make_unique<SettingsStore>(m_path));
    }

    AppContext& App() { return *m_app; }
    // The setup object lives inside the context, so a reference to it does not survive Restart.
    TProgramSetup& Core() { return m_app->Preferences.setup(); }
    TZelEnergyProjectAnalysis& Project() { return m_app->Document.engine().ProjectAnalysis; }
    TApplicationState& State() { return m_app->Document.state(); }

    // This reads whichever field the document holds for the parameter. With no window bound, that
    // is its in-memory field.
    std::string Field(int parameter) { return App().Document.fields().field(parameter)->text(); }
    void SetField(int parameter, const std::string& text) {
        App().Document.fields().field(parameter)->setText(text);
    }
    // The user types text into the parameter's field and leaves it.
    TFieldCheck Type(int parameter, const std::string& text) {
        // Text is written first and then validated, as leaving a field does. SetField alone stands
        // for text typed but never left.
        SetField(parameter, text);
        return Core().ValidateField(parameter);
    }
    std::string Stored(const std::string& section, const std::string& value) {
        // The "<missing>" fallback tells an absent key apart from any stored text, an empty one
        // included.
        return m_store.ReadString(section, value, "<missing>");
    }

    // An open project, as New and Open leave it.
    void OpenProject() {
        // Sets the flags directly instead of opening a file. ProjectModified starts false, so a
        // test can see whether saving or a field sets it.
        State().ProjectActive = true;
        State().ProjectSettingsActive = true;
        State().ProjectModified = false;
    }

    // Declaration order matters. The directory exists before the path is taken from it and the
    // store opens on it. m_app, declared last, is destroyed first, before the directory.
    QTemporaryDir m_dir;
    std::string m_path = m_dir.filePath(QStringLiteral("setup.ini")).toStdString();
    SettingsStore m_store{m_path};
    RecordedMessages m_messages;
    std::unique_ptr<AppContext> m_app;
};

// ---- loading ----------------------------------------------------------------------------------

TEST_F(ProgramSetupTest, AnEmptyStoreGivesTheBuiltInDefaults) {
    // Nothing is stored, so every value comes from the built-in defaults.
    Core().loadAllPreferences();

    // Each curve reaches exactly its applications.
    struct Curve {
        TEfficiencyType type;
        int flowControl;
        std::vector<int> applications;
        std::vector<int> notApplications;
    };
    // Inlet vane and throttling valve share FcFirstMethod: application 1 takes the vane's curve, 2
    // the valve's and 3 neither. Only the drive's curve reaches all three applications.
    const std::vector<Curve> curves = {
        {vetOutletDamper, FcOutletDamper, {1}, {2, 3}},
        {vetInletVane, FcFirstMethod, {1}, {3}},
        {vetThrottlingValve, FcFirstMethod, {2}, {3}},
        {vetCustom1, FcCustom1, {1, 2}, {3}},
        {vetCustom2, FcCustom2, {1, 2}, {3}},
        {vetVariableSpeedDrive, FcVfd, {1, 2, 3}, {}},
    };
    for (const Curve& curve : curves) {
        SCOPED_TRACE(EfficiencyTypeInfo(curve.type).DisplayName);
        // Engine points run from 1 while Default is indexed from 0, hence k - 1.
        for (int k = 1; k <= FlowPointCount; ++k) {
            for (int a : curve.applications)
                EXPECT_NEAR(Project().Efficiency(a, curve.flowControl, k),
                            EfficiencyTypeInfo(curve.type).Default[static_cast<std::size_t>(k - 1)],
                            kExact)
                    << "application " << a << ", point " << k;
            for (int a : curve.notApplications)
                EXPECT_EQ(Project().Efficiency(a, curve.flowControl, k), 0.0)
                    << "application " << a << ", point " << k;
        }
    }
    // Fixed numbers catch a change in the default tables, which the loop above compares against
    // themselves.
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 5), 0.2789, kExact);
    EXPECT_NEAR(Project().Efficiency(1, FcFirstMethod, 8), 0.091, kExact);
    EXPECT_NEAR(Project().Efficiency(3, FcVfd, 10), 97.0, kExact);

    // Fields show defaults with each parameter's decimals: four for curve points, one for the
    // drive and three for carbon factors.
    EXPECT_EQ(Field(kVfd), "97.0");
    EXPECT_EQ(Field(kDamper50), "0.1767");
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    EXPECT_EQ(Field(kCfpUser), "1.000");
    EXPECT_NEAR(Project().Cfp_Lbs(), 1.0, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.705, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs2(), 0.419, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs3(), 0.55, kExact);
    EXPECT_EQ(Project().Carbon_Foot_Print_Selection(), 0);
    EXPECT_TRUE(Project().L3s());
    EXPECT_FALSE(Project().Power_Kw_Selected());

    // Mode 1 is the dollar. The other modes' symbols are checked in the currency test below.
    EXPECT_EQ(State().CurrencyMode, 1);
    EXPECT_EQ(State().CurrencySymbol, "$");
    EXPECT_EQ(State().CustomCurrency, "-");
    EXPECT_FALSE(State().MetricUnits);
    EXPECT_FALSE(State().AutoPowerUnits);
    EXPECT_TRUE(State().ShowIntroScreen);
    EXPECT_EQ(State().Custom1Title, "Custom 1");
    EXPECT_EQ(Core().WeightLabel, "lbs");
    EXPECT_TRUE(Core().Controls.ValveSelected);
    EXPECT_FALSE(Core().Controls.Custom2Selected);

    // Missing numbers are not written back; only broken ones are.
    EXPECT_EQ(Stored("EFF", "DE50"), "<missing>");
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), "<missing>");
}

TEST_F(ProgramSetupTest, StoredNumbersThatAreBrokenOrMinusOneBecomeTheDefaultAgain) {
    // -1 and unparsable text both count as broken. The default is used and written back in the
    // parameter's format, so IVE30's "abc" becomes "0.0910".
    m_store.WriteString("EFF", "DE60", "-1");
    m_store.WriteString("EFF", "IVE30", "abc");
    m_store.WriteString("EFF", "DE50", "0.5");
    m_store.WriteString("CARBONFP", "CBFPCONV2", "-1.0");
    m_store.WriteString("CARBONFP", "CBFPCONV3", "0.6");
    Core().loadAllPreferences();

    // DE60 feeds damper point 5 for application 1. IVE30 feeds point 8 of the inlet vane through
    // FcFirstMethod.
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 5), 0.2789, kExact);
    EXPECT_EQ(Stored("EFF", "DE60"), "0.2789");
    EXPECT_NEAR(Project().Efficiency(1, FcFirstMethod, 8), 0.091, kExact);
    EXPECT_EQ(Stored("EFF", "IVE30"), "0.0910");
    EXPECT_NEAR(Project().Cfp_Lbs2(), 0.419, kExact);
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV2"), "0.419");

    // A good number is taken as stored, into engine, number and field.
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.5, kExact);
    // Number holds a double, so 0.5 compares exactly. The valid stored text "0.5" is left as
    // written rather than reformatted to "0.5000".
    EXPECT_EQ(Core().Number(kDamper50), 0.5);
    EXPECT_EQ(Field(kDamper50), "0.5000");
    EXPECT_NEAR(Project().Cfp_Lbs3(), 0.6, kExact);
    EXPECT_EQ(Core().Number(kCfpOil), 0.6);
    EXPECT_EQ(Field(kCfpOil), "0.600");
    EXPECT_EQ(Stored("EFF", "DE50"), "0.5");
}

// A curve of -5, a drive efficiency of 250 % or a carbon factor of -1e6 in a
// damaged preferences file would be shown and used: each falls back to its
// default. Both ends of each range still count as in range.
TEST_F(ProgramSetupTest, StoredNumbersOutsideTheirRangeBecomeTheDefaultAgain) {
    // Each key is checked through ReadFloatSetting alone. A curve's 1 and a factor's 0 are range
    // ends and are accepted. 49.9 lies below the drive's minimum of 50, seen in the clamping test.
    const struct {
        const char* Section;
        const char* Value;
        const char* Stored;
        int Parameter;
        double Expected;
    } cases[] = {
        {"EFF", "DE60", "-5", kDamper60, 0.2789},
        {"EFF", "IVE30", "1.5", kInletVane30, 0.091},
        {"EFF", "DE50", "1", kDamper50, 1.0},
        {"EFF", "VFDE100", "250", kVfd, 97.0},
        {"EFF", "VFDE50", "49.9", kVfd, 97.0},
        {"CARBONFP", "CBFPCONV1", "-1000000", kCfpCoal, 0.705},
        {"CARBONFP", "CBFPCONV3", "2.5", kCfpOil, 0.55},
        {"CARBONFP", "CBFPCONV2", "0", kCfpGas, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Value) + "=" + c.Stored);
        m_store.WriteString(c.Section, c.Value, c.Stored);
        // ReadFloatSetting returns the value to use for the key, falling back to the parameter's
        // default when the stored value is out of range.
        EXPECT_NEAR(Core().ReadFloatSetting(c.Section, c.Value, c.Parameter), c.Expected, kExact);
    }
    // A full load also repairs the store: CBFPCONV1 goes from -1000000 back to "0.705".
    Core().loadAllPreferences();
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 5), 0.2789, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.705, kExact);
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), "0.705");
}

TEST_F(ProgramSetupTest, WithAProjectOpenABrokenNumberIsNotRepairedInTheStore) {
    m_store.WriteString("EFF", "DE50", "abc");
    OpenProject();
    // The default is still used, but with a project active the broken text stays in the store.
    EXPECT_NEAR(Core().ReadFloatSetting("EFF", "DE50", kDamper50), 0.1767, kExact);
    EXPECT_EQ(Stored("EFF", "DE50"), "abc");
}

TEST_F(ProgramSetupTest, StoredCurrencyModeOutsideItsRangeLoadsAsDollar) {
    struct Case {
        std::string cs;
        std::string cc;
        int mode;
        std::string symbol;
        std::string subunit;
    };
    // Modes 0 to 3 are valid; 7, -1 and text load as mode 1. A custom currency such as CHF shows
    // only in mode 3, with CHF/100 as its subunit.
    const std::vector<Case> cases = {
        {"0", "-", 0, kEuro, "Cents"},  {"1", "-", 1, "$", "Cents"},
        {"2", "-", 2, kPound, "Pence"}, {"3", "CHF", 3, "CHF", "CHF/100"},
        {"7", "CHF", 1, "$", "Cents"},  {"-1", "-", 1, "$", "Cents"},
        {"x", "-", 1, "$", "Cents"},
    };
    for (const Case& c : cases) {
        m_store.WriteString("PROGRAM", "CS", c.cs);
        m_store.WriteString("PROGRAM", "CC", c.cc);
        int notified = 0;
        // The callback is replaced each case, and every load must call it exactly once, even when
        // the mode stays the same.
        Core().OnCurrencyChanged = [&] { ++notified; };
        Core().loadAllPreferences();
        SCOPED_TRACE(c.cs);
        EXPECT_EQ(State().CurrencyMode, c.mode);
        EXPECT_EQ(Core().Controls.Currency, c.mode);
        EXPECT_EQ(State().CurrencySymbol, c.symbol);
        EXPECT_EQ(State().CurrencySubunit, c.subunit);
        EXPECT_EQ(notified, 1);
    }
}

TEST_F(ProgramSetupTest, StoredCarbonSourceOutsideItsRangeLoadsAsCoal) {
    // Sources 0 to 3 are valid. -1, 4 and text all load as 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"-1", 0}, {"4", 0}, {"1", 1}, {"3", 3}, {"gas", 0}};
    for (const auto& [cfp, selection] : cases) {
        m_store.WriteString("CARBONFP", "CFP", cfp);
        Core().loadAllPreferences();
        EXPECT_EQ(Project().Carbon_Foot_Print_Selection(), selection) << cfp;
        EXPECT_EQ(Core().Controls.Carbon, selection) << cfp;
    }
}

TEST_F(ProgramSetupTest, FileMenuLoadKeepsTheOpenProjectsSettings) {
    Core().loadAllPreferences();
    OpenProject();
    m_store.WriteString("PROGRAM", "CS", "2");
    m_store.WriteString("PROGRAM", "DS", "1");
    m_store.WriteString("PROGRAM", "PS", "1");
    m_store.WriteString("EFF", "DE50", "0.5");
    m_store.WriteString("CARBONFP", "CFP", "2");
    m_store.WriteString("PROGRAM", "L4", "1");
    m_store.WriteString("USER", "PREP", "Jane Doe");

    // Load_Opt with a project open keeps the project's currency, units, power unit, curves and
    // carbon source, even though new values were stored for each.
    EXPECT_TRUE(Core().Load_Opt());
    EXPECT_EQ(State().CurrencyMode, 1);
    EXPECT_FALSE(State().MetricUnits);
    EXPECT_FALSE(Project().Power_Kw_Selected());
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.1767, kExact);
    EXPECT_EQ(Project().Carbon_Foot_Print_Selection(), 0);
    // Program-wide settings load all the same.
    EXPECT_TRUE(State().AutoPowerUnits);
    EXPECT_TRUE(Core().Controls.L4);
    EXPECT_EQ(Core().Controls.PrBy, "Jane Doe");

    // Closing the project loads the preferences again.
    Core().loadAllPreferences();
    // This load runs as a closed project would: the project's settings flag is dropped, and the
    // stored currency 2, metric units and damper 0.5 now apply.
    EXPECT_FALSE(State().ProjectSettingsActive);
    EXPECT_EQ(State().CurrencyMode, 2);
    EXPECT_TRUE(State().MetricUnits);
    EXPECT_EQ(Core().WeightLabel, "kg");
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.5, kExact);
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(ProgramSetupTest, WithAProjectOpenSavingChangesTheProjectButStoresOnlyPreferences) {
    Core().loadAllPreferences();
    OpenProject();
    int currencyNotified = 0;
    Core().OnCurrencyChanged = [&] { ++currencyNotified; };
    Core().Controls.Currency = 0;
    Core().Controls.L4 = true;
    Core().Controls.Kw = true;
    // The CR LF pair must survive the store unchanged, as the CPINFO check below shows.
    Core().Controls.CompanyInfo = "Acme\r\nSpringfield";
    // The drive has a single field for all points, so this typed 96.0 later appears at application
    // 2's point 3.
    Type(kVfd, "96.0");

    // Save_Opt applies currency, power unit and drive to the project, marks it modified and calls
    // the currency callback once.
    EXPECT_TRUE(Core().Save_Opt());
    EXPECT_EQ(State().CurrencyMode, 0);
    EXPECT_EQ(State().CurrencySymbol, kEuro);
    EXPECT_TRUE(State().ProjectModified);
    EXPECT_EQ(currencyNotified, 1);
    EXPECT_TRUE(Project().Power_Kw_Selected());
    EXPECT_NEAR(Project().Efficiency(2, FcVfd, 3), 96.0, kExact);

    // None of these project keys reach the store while a project is open, but the program-wide L1,
    // L4 and CPINFO do.
    EXPECT_EQ(Stored("PROGRAM", "CS"), "<missing>");
    EXPECT_EQ(Stored("PROGRAM", "PS"), "<missing>");
    EXPECT_EQ(Stored("EFF", "VFDE100"), "<missing>");
    EXPECT_EQ(Stored("CARBONFP", "CFP"), "<missing>");
    EXPECT_EQ(Stored("EFF", "CUSTOM1TITLE"), "<missing>");
    EXPECT_EQ(Stored("PROGRAM", "L4"), "1");
    EXPECT_EQ(Stored("PROGRAM", "L1"), "1");
    EXPECT_EQ(Stored("USER", "CPINFO"), "Acme\r\nSpringfield");
}

TEST_F(ProgramSetupTest, OnlyProjectRelatedChangesMarkTheProjectModified) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool modified;
    };
    // Each case starts a fresh run, and ProjectModified is cleared after the change, so only
    // Save_Opt's rule decides the flag. Currency, carbon, units and power mark the project;
    // curves, custom titles, preferences and report texts do not.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"currency", [this] { Core().Controls.Currency = 2; }, true},
        {"custom currency", [this] { Core().Controls.CurrCustom = "CHF"; }, true},
        {"carbon source", [this] { Core().Controls.Carbon = 1; }, true},
        {"carbon title", [this] { Core().Controls.CfpDes = "Hydro"; }, true},
        {"user factor", [this] { Type(kCfpUser, "0.900"); }, true},
        {"oil factor", [this] { Type(kCfpOil, "0.500"); }, true},
        {"metric", [this] { Core().Controls.Metric = true; }, true},
        {"kW", [this] { Core().Controls.Kw = true; }, true},
        {"curve", [this] { Type(kDamper50, "0.3000"); }, false},
        {"custom title", [this] { Core().Controls.CustomTitle1 = "X"; }, false},
        {"preference", [this] { Core().Controls.L1 = false; }, false},
        {"report text", [this] { Core().Controls.PrBy = "Jane"; }, false},
    };
    for (const Case& c : cases) {
        Restart();
        Core().loadAllPreferences();
        OpenProject();
        c.change();
        State().ProjectModified = false; // leaving a field marks it; the rule of saving is tested
        Core().Save_Opt();
        EXPECT_EQ(State().ProjectModified, c.modified) << c.name;
    }
}

TEST_F(ProgramSetupTest, TheDriveEfficiencyIsStoredForEveryPoint) {
    Core().loadAllPreferences();
    Type(kVfd, "96");
    Core().Save_Opt();
    for (int k = 1; k <= FlowPointCount; ++k) {
        // Point k is stored under VFDE at 110 - 10k: point 1 is VFDE100 and point 10 is VFDE10.
        // Each holds the field's text "96.0".
        const std::string name = "VFDE" + std::to_string(110 - 10 * k);
        EXPECT_EQ(Stored("EFF", name), "96.0") << name;
        for (int a = 1; a <= ApplicationIndexCount; ++a)
            EXPECT_NEAR(Project().Efficiency(a, FcVfd, k), 96.0, kExact);
    }
    EXPECT_EQ(Core().Number(kVfd), 96.0);
    // The document's settings carry the same 96.0 as the setup's number.
    EXPECT_EQ(App().Document.Settings().DriveEfficiency, 96.0);
}

TEST_F(ProgramSetupTest, SavedSettingsLoadBackInTheNextRun) {
    Core().loadAllPreferences();
    TSetupControls& c = Core().Controls;
    c.L1 = false;
    c.L2 = false;
    c.L3 = false;
    c.L4 = true;
    c.Kw = true;
    c.Metric = true;
    c.Currency = 3;
    c.CurrCustom = "CHF";
    c.CustomTitle1 = "Bypass";
    // An empty custom title reads back empty in Controls, while GetEfficiencyName still shows
    // "Custom 2" for it.
    c.CustomTitle2 = "";
    c.Carbon = 2;
    c.CfpDes = "Hydro";
    c.CompanyInfo = "Acme\r\nMain Street 1, Springfield";
    c.PrBy = "Jane Doe";
    c.Custom1Selected = true;
    c.ValveSelected = false;
    Type(kDamper50, "0.3000");
    Type(kValve50, "0.2000");
    Type(kCustom1At50, "0.8000");
    Type(kCfpGas, "0.444");
    Type(kVfd, "95.5");
    Core().Save_Opt();
    // Copied, not referenced: c refers into the setup object that Restart destroys.
    const TSetupControls saved = c;

    Restart();
    Core().loadAllPreferences();
    const TSetupControls& loaded = Core().Controls;
    EXPECT_EQ(loaded.L1, saved.L1);
    EXPECT_EQ(loaded.L2, saved.L2);
    EXPECT_EQ(loaded.L3, saved.L3);
    EXPECT_EQ(loaded.L4, saved.L4);
    EXPECT_EQ(loaded.Kw, saved.Kw);
    EXPECT_EQ(loaded.Metric, saved.Metric);
    EXPECT_EQ(loaded.Currency, saved.Currency);
    EXPECT_EQ(loaded.CurrCustom, saved.CurrCustom);
    EXPECT_EQ(loaded.CustomTitle1, saved.CustomTitle1);
    EXPECT_EQ(loaded.CustomTitle2, saved.CustomTitle2);
    EXPECT_EQ(loaded.Carbon, saved.Carbon);
    EXPECT_EQ(loaded.CfpDes, saved.CfpDes);
    EXPECT_EQ(loaded.CompanyInfo, saved.CompanyInfo);
    EXPECT_EQ(loaded.PrBy, saved.PrBy);
    EXPECT_EQ(loaded.Custom1Selected, saved.Custom1Selected);
    EXPECT_EQ(loaded.ValveSelected, saved.ValveSelected);

    // The stored L3 of false comes back as the engine's L3s.
    EXPECT_FALSE(Project().L3s());
    EXPECT_TRUE(Project().Power_Kw_Selected());
    EXPECT_EQ(Project().Carbon_Foot_Print_Selection(), 2);
    EXPECT_NEAR(Project().Cfp_Lbs2(), 0.444, kExact);
    EXPECT_EQ(State().CurrencySymbol, "CHF");
    EXPECT_EQ(State().CarbonFootprintTitle, "Hydro");
    EXPECT_TRUE(State().MetricUnits);
    EXPECT_TRUE(State().Custom1Selected);
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.3, kExact);
    // Point 6 is 50 % flow. The valve's 0.2 reaches application 2 only, so application 1's inlet
    // vane keeps its default.
    EXPECT_NEAR(Project().Efficiency(2, FcFirstMethod, 6), 0.2, kExact);
    EXPECT_NEAR(Project().Efficiency(1, FcFirstMethod, 6), 0.25, kExact); // inlet vane untouched
    EXPECT_NEAR(Project().Efficiency(2, FcCustom1, 6), 0.8, kExact);
    EXPECT_NEAR(Project().Efficiency(3, FcVfd, 1), 95.5, kExact);
    EXPECT_EQ(Core().GetEfficiencyName(vetCustom2, 1), "Custom 2");
}

TEST_F(ProgramSetupTest, NumbersAreStoredInPlainNotationWhateverTheLocale) {
    const SeparatorGuard locale(",", ".");
    Restart(); // the registry formats its default texts with the locale
    // A broken value forces the default to be written back, which shows the format the store uses.
    m_store.WriteString("EFF", "DE50", "abc");
    Core().loadAllPreferences();
    // The field follows the comma separator, but the store keeps the full stop.
    EXPECT_EQ(Field(kDamper50), "0,1767");
    EXPECT_EQ(Stored("EFF", "DE50"), "0.1767");
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.1767, kExact);

    // Typed texts use the comma. They are stored with a full stop and the parameter's decimals, so
    // "0,25" becomes "0.2500".
    Type(kDamper50, "0,25");
    Type(kCfpCoal, "1,250");
    Core().Save_Opt();
    EXPECT_EQ(Stored("EFF", "DE50"), "0.2500");
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), "1.250");
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.25, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs1(), 1.25, kExact);
}

// A field's text never reaches a number unless it is one: what the fields
// hold when saving does not matter, the numbers do.
TEST_F(ProgramSetupTest, TextsThatAreNoNumberNeverReachTheSettings) {
    // After the refusal the field still holds "abc". Save_Opt must use the numbers, not the texts,
    // so the coal factor stays 0.705.
    Core().loadAllPreferences();
    EXPECT_EQ(Type(kCfpCoal, "abc"), TFieldCheck::Refused);
    SetField(kDamper50, "0.9"); // typed, never left
    SetField(kValve50, "");
    Core().Save_Opt();
    // Number, engine, store and document all keep the defaults. Neither the refused text nor the
    // two texts never left reached them.
    EXPECT_EQ(Core().Number(kCfpCoal), 0.705);
    EXPECT_EQ(Project().Cfp_Lbs1(), 0.705);
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), "0.705");
    EXPECT_EQ(Project().Efficiency(1, FcOutletDamper, 6), 0.1767);
    EXPECT_EQ(Stored("EFF", "DE50"), "0.1767");
    // The valve's 50 % point, whose field was emptied but never left, keeps its default of 0.1767.
    EXPECT_EQ(Project().Efficiency(2, FcFirstMethod, 6), 0.1767);
    EXPECT_EQ(App().Document.Settings().CarbonFactors[0], 0.705);
}

// ---- a project file's settings ----------------------------------------------------------------

TEST_F(ProgramSetupTest, AProjectsSettingsApplyToTheProjectOnly) {
    // Stored before loading, so the carbon title and the custom 1 selection are in force when the
    // project's settings arrive.
    m_store.WriteString("CARBONFP", "CFPDES", "Hydro");
    m_store.WriteString("EFF", "CUSTOM1", "1");
    Core().loadAllPreferences();
    OpenProject();
    // What the project file reader hands over: the settings it read, those
    // the file lacks as they were.
    TProjectSettings settings = App().Document.Settings();
    settings.DriveEfficiency = 94.0;
    settings.CarbonFactors[0] = 0.9;
    // Curves are indexed from 0, so [4] is point 5 at 60 % flow: the engine's Efficiency(1,
    // FcOutletDamper, 5).
    settings.Curves[vetOutletDamper][4] = 0.33;
    settings.Custom1Title = "Bypass";
    settings.Custom2Title = "";
    settings.PowerKw = true;
    settings.MetricUnits = true;
    settings.CurrencyMode = 2;
    settings.CustomCurrency = "-";
    settings.CarbonSelection = 3;
    // The receiver is the file context's Setup, which the last test shows to be the setup object
    // itself.
    TProjectSettingsReceiver& receiver = *App().FileContext().Setup;
    receiver.ApplyProjectSettings(settings);

    for (int a = 1; a <= ApplicationIndexCount; ++a)
        EXPECT_NEAR(Project().Efficiency(a, FcVfd, 7), 94.0, kExact);
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 5), 0.33, kExact);
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.9, kExact);
    EXPECT_EQ(Project().Carbon_Foot_Print_Selection(), 3);
    EXPECT_TRUE(Project().Power_Kw_Selected());
    EXPECT_TRUE(State().MetricUnits);
    EXPECT_EQ(State().CurrencySymbol, kPound);
    EXPECT_EQ(State().Custom1Title, "Bypass");
    EXPECT_EQ(Core().GetEfficiencyName(vetCustom1, 2), "Bypass");
    EXPECT_EQ(Core().GetEfficiencyName(vetCustom2, 2), "Custom 2");
    // Absent from the file: kept as they were.
    EXPECT_EQ(State().CarbonFootprintTitle, "Hydro");
    EXPECT_TRUE(State().Custom1Selected);
    EXPECT_TRUE(State().ProjectModified);
    // The document holds what is in force, for the writer.
    const TProjectSettings& held = App().Document.Settings();
    EXPECT_EQ(held.DriveEfficiency, 94.0);
    EXPECT_EQ(held.CarbonFactors[0], 0.9);
    EXPECT_EQ(held.Curves[vetOutletDamper][4], 0.33);
    EXPECT_EQ(held.CarbonSelection, 3);
    EXPECT_EQ(held.CarbonTitle, "Hydro");
    EXPECT_TRUE(held.PowerKw);
    EXPECT_EQ(held.Custom1Title, "Bypass");

    // Applying a project's settings writes nothing to the store.
    EXPECT_EQ(Stored("PROGRAM", "CS"), "<missing>");
    EXPECT_EQ(Stored("PROGRAM", "DS"), "<missing>");
    EXPECT_EQ(Stored("EFF", "VFDE100"), "<missing>");
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), "<missing>");
}

// A number read from a project file or the store, or typed, is the number its
// field shows, wherever it goes: the numbers, the engine, the document and the
// store. Half-way cases are those of the field's text.
TEST_F(ProgramSetupTest, NumbersEnterAsTheirFieldsShowThem) {
    // Stored texts with more digits than the field shows are rounded to its four decimals on
    // loading, so 0.76835 enters as 0.7684.
    m_store.WriteString("EFF", "DE90", "0.76835");
    m_store.WriteString("EFF", "DE20", "0.03125"); // exactly half-way: to even
    Core().loadAllPreferences();
    // kDamper50 - 4 is parameter 43, the 90 % point and engine point 2. kDamper50 + 3 is parameter
    // 50, the 20 % point and point 9.
    EXPECT_EQ(Core().Number(kDamper50 - 4), 0.7684);
    EXPECT_EQ(Project().Efficiency(1, FcOutletDamper, 2), 0.7684);
    EXPECT_EQ(Project().Efficiency(1, FcOutletDamper, 9), 0.0312);
    EXPECT_EQ(Field(kDamper50 + 3), "0.0312");

    OpenProject();
    const std::string file = m_dir.filePath(QStringLiteral("finer.PRWProj")).toStdString();
    // Binary mode keeps the CR LF line ends exactly as written.
    std::ofstream(file, std::ios::binary)
        << "[FILE INFO]\r\nFILE TYPE  : PENNAROW FILE 1.0.2.1\r\n"
           "[POWER]\r\nHP\r\n[CURRENCY MODE]\r\n1\r\n[DIMENSION MODE]\r\n0\r\n"
           "[DRIVE EFFICIENCY]\r\n97.25\r\n" // half-way: 97.2
           "[CFP01]\r\n0.7065\r\n"           // as a float just below half-way: 0.706
           "[INLET VANE EFFICIENCY]\r\n"     // 0.81005 as a float is just above: 0.8101
           "1.0000,0.81005,0.6400,0.4900,0.3600,0.2500,0.1600,0.0910,0.0400,0.0100\r\n"
           "[CUSTOM2 EFFICIENCY]\r\n"
           "1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,0.123456789\r\n";
    TProjectFileContext context = App().FileContext();
    // The file must be accepted. Every value then enters as its field would show it, in the
    // document and in the engine alike.
    ASSERT_TRUE(ReadProjectFileQuietly(context, file, TReadMode::Load).Accepted());
    const TProjectSettings& held = App().Document.Settings();
    EXPECT_EQ(held.DriveEfficiency, 97.2);
    EXPECT_EQ(held.CarbonFactors[0], 0.706);
    EXPECT_EQ(held.Curves[vetInletVane][1], 0.8101);
    // 0.123456789 has more digits than the curve's four and enters as 0.1235.
    EXPECT_EQ(held.Curves[vetCustom2][9], 0.1235);
    EXPECT_EQ(Project().Efficiency(3, FcVfd, 4), 97.2);
    EXPECT_EQ(Project().Cfp_Lbs1(), 0.706);
    EXPECT_EQ(Project().Efficiency(1, FcFirstMethod, 2), 0.8101);
    EXPECT_EQ(Project().Efficiency(2, FcCustom2, 10), 0.1235);

    // A typed number also enters as its float-rounded text shows it, so 96.35 lands on 96.3, not
    // 96.4.
    EXPECT_EQ(Type(kVfd, "96.35"), TFieldCheck::Accepted);
    EXPECT_EQ(Field(kVfd), "96.3"); // 96.35 as a float is 96.3499985
    EXPECT_EQ(Core().Number(kVfd), 96.3);
}

// "Cancel" after a reset button: the curves in force come back as the very
// numbers they were, not as the 32-bit values of their parameters.
TEST_F(ProgramSetupTest, CancelPutsTheSettingsInForceBackExactly) {
    m_store.WriteString("EFF", "DE50", "0.3333");
    Core().loadAllPreferences();
    const TProjectSettings before = App().Document.Settings();
    // Taken after loading, before the reset and the typed values. RestoreSnapshot must undo all of
    // them, and the document settings are compared whole.
    const TSetupSnapshot opened = Core().TakeSnapshot();
    Core().ResetEfficiency();
    Type(kCfpGas, "0.5");
    Type(kVfd, "95.5");
    // The reset replaced the stored 0.3333 with the default 0.1767, so the restore has something
    // to undo.
    ASSERT_EQ(Project().Efficiency(1, FcOutletDamper, 6), 0.1767);
    Core().RestoreSnapshot(opened);
    EXPECT_EQ(Field(kVfd), "97.0");
    EXPECT_EQ(App().Document.Settings(), before);
    EXPECT_EQ(Project().Efficiency(1, FcOutletDamper, 6), 0.3333);
    EXPECT_EQ(Project().Efficiency(1, FcOutletDamper, 5), 0.2789);
    EXPECT_EQ(Project().Efficiency(2, FcVfd, 3), 97.0);
    EXPECT_EQ(Core().Number(kCfpGas), 0.419);
    EXPECT_EQ(Field(kCfpGas), "0.419");
    EXPECT_EQ(Field(kDamper50), "0.3333");
}

// A factor converted to kilograms shows as 0.320 but is 0.31978..; a metric
// project whose own factor is 0.320 is computed with 0.320.
TEST_F(ProgramSetupTest, AProjectsFactorIsItsOwnAfterTheUnitsWereConverted) {
    Core().loadAllPreferences();
    // The factor fields convert to kilograms: the coal field shows 0.320 while the value beneath
    // is not 0.320.
    Core().SetMetric(true);
    ASSERT_EQ(Field(kCfpCoal), "0.320");
    OpenProject();
    TProjectSettings metric = App().Document.Settings();
    metric.MetricUnits = true;
    metric.CarbonFactors[0] = 0.320;
    // The project's own 0.320 must reach engine and document exactly, not the converted value the
    // field held.
    Core().ApplyProjectSettings(metric);
    EXPECT_EQ(Project().Cfp_Lbs1(), 0.320);
    EXPECT_EQ(App().Document.Settings().CarbonFactors[0], 0.320);
}

TEST_F(ProgramSetupTest, NotifiesTheCaptionsAndChooserNames) {
    int currency = 0, power = 0, units = 0, titles = 0;
    Core().OnCurrencyChanged = [&] { ++currency; };
    Core().OnPowerChanged = [&] { ++power; };
    Core().OnUnitsChanged = [&] { ++units; };
    Core().OnCustomTitlesChanged = [&] { ++titles; };
    // One Save_Opt with nothing changed still calls each of the four callbacks once.
    Core().Save_Opt();
    EXPECT_EQ(currency, 1);
    EXPECT_EQ(power, 1);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(titles, 1);
}

// ---- the dialog's fields and buttons ----------------------------------------------------------

TEST_F(ProgramSetupTest, LeavingAFieldClampsItToTheParametersRange) {
    struct Case {
        int parameter;
        std::string typed;
        std::string shown;
        TFieldCheck check;
    };
    // Out-of-range numbers clamp to the nearer end in the parameter's format, and empty gives the
    // default. Text that is no number stays as typed and leaves the project unmarked. "0,3" is
    // refused because the comma is neither the decimal point nor a valid group.
    const std::vector<Case> cases = {
        {kDamper50, "1.5", "1.0000", TFieldCheck::Clamped},
        {kVfd, "120", "100.0", TFieldCheck::Clamped},
        {kVfd, "40", "50.0", TFieldCheck::Clamped},
        {kCfpUser, "2.5", "2.000", TFieldCheck::Clamped},
        {kDamper50, "0.25", "0.2500", TFieldCheck::Accepted},
        {kVfd, "", "97.0", TFieldCheck::Accepted}, // empty asks for the default
        // No number: left for the user to mend, never read as another number.
        {kCfpCoal, "abc", "abc", TFieldCheck::Refused},
        {kDamper50, "0,3", "0,3", TFieldCheck::Refused},
        {kVfd, "9.5.1", "9.5.1", TFieldCheck::Refused},
    };
    for (const Case& c : cases) {
        State().ProjectModified = false;
        SetField(c.parameter, c.typed);
        EXPECT_EQ(Core().ValidateField(c.parameter), c.check) << c.typed;
        EXPECT_EQ(Field(c.parameter), c.shown) << c.typed;
        EXPECT_EQ(State().ProjectModified, c.check != TFieldCheck::Refused) << c.typed;
    }
    // Parameter 0 has no field and is simply accepted.
    EXPECT_EQ(Core().ValidateField(0), TFieldCheck::Accepted);
}

TEST_F(ProgramSetupTest, FactorFieldsConvertOnceBetweenPoundsAndKilograms) {
    m_store.WriteString("PROGRAM", "DS", "1"); // the program starts metric
    Core().loadAllPreferences();
    ASSERT_EQ(Field(kCfpCoal), "0.705");

    Core().SetMetric(true); // already chosen: nothing happens
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    Core().SetMetric(false); // the fields are not known to hold kilograms
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    EXPECT_EQ(Core().WeightLabel, "lbs");
    EXPECT_FALSE(Core().FactorsInKg);

    // Only a real switch from pounds converts the fields. FactorsInKg records that they now hold
    // kilograms, which the switch back depends on.
    Core().SetMetric(true);
    EXPECT_TRUE(Core().FactorsInKg);
    EXPECT_EQ(Core().WeightLabel, "kg");
    EXPECT_EQ(Field(kCfpCoal), "0.320"); // 0.705 lb = 0.31978 kg
    EXPECT_EQ(Field(kCfpUser), "0.454");
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.705, kExact); // the engine waits for Save_Opt

    Core().SetMetric(false);
    EXPECT_FALSE(Core().FactorsInKg);
    EXPECT_EQ(Field(kCfpCoal), "0.705"); // 0.320 kg = 0.70548 lb
    EXPECT_EQ(Field(kCfpUser), "1.000"); // converted from the value, not from "0.454"
    EXPECT_EQ(Field(kCfpOil), "0.550");

    // Passing through a field without changing it keeps the digits it does not show.
    Core().SetMetric(true);
    // Validating the unchanged "0.454" keeps the value's full precision, LbToKg(1.0), instead of
    // reading back 0.454.
    EXPECT_EQ(Core().ValidateField(kCfpUser), TFieldCheck::Accepted);
    EXPECT_EQ(Core().Number(kCfpUser), LbToKg(1.0));
    Core().SetMetric(false);
    EXPECT_EQ(Field(kCfpUser), "1.000"); // 0.454 kg would be 1.001 lb
}

// One name for a system's flow control wherever it is shown.
TEST_F(ProgramSetupTest, FlowControlNamesFollowTheApplicationAndTheCustomTitles) {
    // Flow control 0 takes its name from the application: inlet vane for a fan, throttling valve
    // for a pump. Slot 2 uses custom title 1, and an empty title 2 falls back to "Custom 2".
    Core().Controls.CustomTitle1 = "Guide vanes";
    Core().Controls.CustomTitle2 = "";
    const struct {
        int application;
        int flowControl;
        const char* name;
    } cases[] = {
        {ApplicationFan, 0, "Inlet Vane"},    {ApplicationPump, 0, "Throttling Valve"},
        {ApplicationFan, 1, "Outlet Damper"}, {ApplicationPump, 2, "Guide vanes"},
        {ApplicationFan, 3, "Custom 2"},      {ApplicationPump, 4, "None (Across-the-Line)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Core().FlowControlName(c.application, c.flowControl), c.name)
            << c.application << "/" << c.flowControl;
}

TEST_F(ProgramSetupTest, CurveNamesUseTheCustomTitlesOrTheirDefaults) {
    Core().Controls.CustomTitle1 = "";
    Core().Controls.CustomTitle2 = "Bypass";
    struct Case {
        int type;
        int application;
        std::string name;
    };
    // Applications outside 1 to 3, and type 7, give an empty name.
    const std::vector<Case> cases = {
        {vetCustom1, 1, "Custom 1"},
        {vetCustom2, 2, "Bypass"},
        {vetInletVane, 1, "Inlet Vane"},
        {vetNone, 3, "None (Across-the-Line)"},
        {vetOutletDamper, 1, "Outlet Damper"},
        {vetThrottlingValve, 2, "Throttling Valve"},
        {vetVariableSpeedDrive, 1, "Variable Frequency Drive"},
        {vetInletVane, 0, ""},
        {vetInletVane, 4, ""},
        {7, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core().GetEfficiencyName(static_cast<TEfficiencyType>(c.type), c.application),
                  c.name)
            << c.type << "/" << c.application;
}

// Stores a non-default damper, valve and custom 1 point, a drive of 90 at every point, a custom 1
// selection and title, a coal factor and carbon source 2, then loads them, so each reset has
// something to undo.
class ProgramSetupResetTest : public ProgramSetupTest {
protected:
    ProgramSetupResetTest() {
        m_store.WriteString("EFF", "DE50", "0.5");
        m_store.WriteString("EFF", "VAE50", "0.4");
        m_store.WriteString("EFF", "C1E50", "0.3");
        for (int flow = 100; flow >= 10; flow -= 10)
            m_store.WriteString("EFF", "VFDE" + std::to_string(flow), "90");
        m_store.WriteString("EFF", "CUSTOM1", "1");
        m_store.WriteString("EFF", "CUSTOM1TITLE", "Bypass");
        m_store.WriteString("CARBONFP", "CBFPCONV1", "0.8");
        m_store.WriteString("CARBONFP", "CFP", "2");
        Core().loadAllPreferences();
    }
};

TEST_F(ProgramSetupResetTest, EfficiencyResetRestoresTheStandardCurvesAtOnce) {
    // The reset reaches the engine at once: the damper and valve 50 % points go from 0.5 and 0.4
    // back to 0.1767, and the drive from 90 back to 97.
    Core().ResetEfficiency();
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.1767, kExact);
    EXPECT_NEAR(Project().Efficiency(2, FcFirstMethod, 6), 0.1767, kExact);
    EXPECT_EQ(Core().Number(kDamper50), 0.1767);
    EXPECT_EQ(Field(kDamper50), "0.1767");
    EXPECT_EQ(Field(kVfd), "97.0");
    for (int a = 1; a <= ApplicationIndexCount; ++a)
        EXPECT_NEAR(Project().Efficiency(a, FcVfd, 4), 97.0, kExact);
    // Custom curves stay, and nothing is stored before OK.
    EXPECT_NEAR(Project().Efficiency(2, FcCustom1, 6), 0.3, kExact);
    EXPECT_EQ(Core().Controls.CustomTitle1, "Bypass");
    EXPECT_EQ(Stored("EFF", "DE50"), "0.5");
}

TEST_F(ProgramSetupResetTest, CustomResetRestoresCurvesSelectionsAndTitles) {
    // Both custom curves go to 1.0, the custom 1 selection clears and the default titles return.
    // The damper and drive keep the values stored in the fixture.
    Core().ResetCustomEfficiency();
    for (int a : {1, 2})
        EXPECT_NEAR(Project().Efficiency(a, FcCustom1, 6), 1.0, kExact);
    EXPECT_EQ(Field(kCustom1At50), "1.0000");
    EXPECT_FALSE(Core().Controls.Custom1Selected);
    EXPECT_EQ(Core().Controls.CustomTitle1, "Custom 1");
    EXPECT_EQ(Core().Controls.CustomTitle2, "Custom 2");
    EXPECT_NEAR(Project().Efficiency(1, FcOutletDamper, 6), 0.5, kExact);
    EXPECT_NEAR(Project().Efficiency(1, FcVfd, 6), 90.0, kExact);
}

// A change of the setup reaches every system in use once, however many
// curve points and settings it changes at a time (the drive's efficiency
// alone is ten points of three applications), and each system then holds
// what a fresh initialisation hands it.
TEST_F(ProgramSetupResetTest, EachChangeOfTheSetupInitialisesEverySystemOnce) {
    constexpr int kSystems = 3; // new fans with inlet vanes
    // Shared by a case's prepare and change, which capture it by reference, so the snapshot taken
    // in prepare reaches change.
    TSetupSnapshot opened;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"saving curves, factors and both flags", [] {},
         [this] {
             Type(kVfd, "95");
             Type(kInletVane30, "0.3");
             Type(kCfpCoal, "0.6");
             Core().Controls.Kw = !Core().Controls.Kw;
             Core().Controls.L3 = !Core().Controls.L3;
             Core().Save_Opt();
         }},
        {"the efficiency reset", [] {}, [this] { Core().ResetEfficiency(); }},
        {"the custom reset", [] {}, [this] { Core().ResetCustomEfficiency(); }},
        {"the preferences loaded back", [this] { Core().ResetEfficiency(); },
         [this] { Core().loadAllPreferences(); }},
        {"a cancelled setup",
         [this, &opened] {
             opened = Core().TakeSnapshot();
             Core().ResetEfficiency();
             Core().ResetCustomEfficiency();
         },
         [this, &opened] { Core().RestoreSnapshot(opened); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core().loadAllPreferences();
        // Systems are created and initialised for each case before counting starts.
        Project().SetSystemCount(kSystems);
        bool ok = false;
        Project().InitializeAll(ok);
        ASSERT_TRUE(ok);
        c.prepare();

        // Counting starts after prepare, so only the change is measured. Three systems must give
        // three initialisations, not one per changed point.
        const std::int64_t before = Project().InitializeCount();
        c.change();
        EXPECT_EQ(Project().InitializeCount() - before, kSystems);

        // Each system's settings from the change are kept and compared with those a fresh
        // InitializeAll hands it, so the change must leave nothing a full initialisation would set
        // differently.
        std::vector<TZelEnergySystemAnalysisSettings> handed;
        for (int i = 1; i <= kSystems; ++i)
            handed.push_back(Project().SystemAnalysis(i)->Settings());
        Project().InitializeAll(ok);
        for (int i = 1; i <= kSystems; ++i) {
            const TZelEnergySystemAnalysisSettings& now = Project().SystemAnalysis(i)->Settings();
            const TZelEnergySystemAnalysisSettings& then = handed[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(then.Power_Kw_Selected, now.Power_Kw_Selected) << i;
            EXPECT_EQ(then.L3s, now.L3s) << i;
            EXPECT_EQ(then.Cfp_Lbs1, now.Cfp_Lbs1) << i;
            for (int fc = 1; fc <= FlowControlCount; ++fc)
                for (int p = 1; p <= FlowPointCount; ++p)
                    EXPECT_EQ(then.Efficiency[fc][p], now.Efficiency[fc][p])
                        << i << ": " << fc << "/" << p;
        }
    }
}

TEST_F(ProgramSetupResetTest, CarbonResetShowsTheDefaultsAndLeavesTheEngineUntilSaving) {
    Core().Controls.CfpDes = "Hydro";
    // The reset changes only the fields. Carbon source and title stay, and the engine keeps the
    // stored 0.8 until Save_Opt applies 0.705.
    Core().ResetCarbonFootprint();
    EXPECT_EQ(Field(kCfpUser), "1.000");
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    EXPECT_EQ(Field(kCfpGas), "0.419");
    EXPECT_EQ(Field(kCfpOil), "0.550");
    EXPECT_EQ(Core().Controls.Carbon, 2);
    EXPECT_EQ(Core().Controls.CfpDes, "Hydro");
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.8, kExact);
    Core().Save_Opt();
    EXPECT_NEAR(Project().Cfp_Lbs1(), 0.705, kExact);
}

TEST_F(ProgramSetupResetTest, CarbonResetInKilogramsShowsKilograms) {
    // The program starts in pounds, so this call changes nothing and the next one is a real switch
    // that converts.
    Core().SetMetric(false);
    Core().SetMetric(true); // the fields now hold kilograms
    ASSERT_TRUE(Core().FactorsInKg);
    Core().ResetCarbonFootprint();
    EXPECT_EQ(Field(kCfpCoal), "0.320"); // 0.705 lb is 0.3198 kg
    Core().SetMetric(false);
    EXPECT_EQ(Field(kCfpCoal), "0.705"); // and back to the pound default
}

TEST_F(ProgramSetupTest, AMetricProjectsFactorsConvertBackToPounds) {
    Core().loadAllPreferences(); // the program runs in English units
    OpenProject();
    TProjectSettings metric = App().Document.Settings();
    metric.MetricUnits = true;
    metric.CarbonFactors[0] = 0.320; // the project's factor in kilograms
    // A metric project's settings mark the factor fields as kilograms, so turning metric off
    // converts 0.320 kg back to 0.705 lb.
    Core().ApplyProjectSettings(metric);
    EXPECT_TRUE(Core().FactorsInKg);
    EXPECT_EQ(Core().WeightLabel, "kg");
    Core().SetMetric(false);
    EXPECT_EQ(Field(kCfpCoal), "0.705");
}

// Closing a metric project reloads the preferences' factors in pounds: the
// carbon reset then shows pounds under "lbs", and choosing metric converts.
TEST_F(ProgramSetupTest, ClosingAMetricProjectBringsThePoundsBack) {
    Core().loadAllPreferences();
    OpenProject();
    TProjectSettings metric = App().Document.Settings();
    metric.MetricUnits = true;
    metric.CarbonFactors[0] = 0.320;
    Core().ApplyProjectSettings(metric);
    ASSERT_TRUE(Core().FactorsInKg);
    Core().loadAllPreferences(); // the project is closed
    EXPECT_FALSE(Core().FactorsInKg);
    EXPECT_EQ(Core().WeightLabel, "lbs");
    // The reset now shows the pound defaults, and the later switch to metric converts them once,
    // giving 0.320.
    Core().ResetCarbonFootprint();
    EXPECT_EQ(Field(kCfpCoal), "0.705");
    Core().SetMetric(true);
    EXPECT_EQ(Field(kCfpCoal), "0.320");
}

// The engine's curves and factors are built from the document's numbers,
// never from the fields: a number typed and left reaches the engine on
// saving, and the fixed across-the-line curve stays as it is.
TEST_F(ProgramSetupTest, TheEngineIsBuiltFromTheDocumentsNumbers) {
    Core().loadAllPreferences();
    // Leaving the field updates the document's number but not the engine, which Save_Opt builds
    // from the document.
    Type(kValve50, "0.3");
    EXPECT_EQ(Project().Efficiency(2, FcFirstMethod, 6), 0.1767); // not before saving
    Core().Save_Opt();
    EXPECT_EQ(App().Document.Settings().Curves[vetThrottlingValve][5], 0.3);
    EXPECT_EQ(Project().Efficiency(2, FcFirstMethod, 6), 0.3);
    EXPECT_EQ(Project().Efficiency(1, FcFirstMethod, 6), 0.25); // the fan's inlet vane
    // FcNone is the fixed across-the-line curve and stays 1.0 here.
    EXPECT_EQ(Project().Efficiency(2, FcNone, 6), 1.0);
    // A text that was never left is never read.
    SetField(kValve50, "x");
    Core().Save_Opt();
    EXPECT_EQ(Project().Efficiency(2, FcFirstMethod, 6), 0.3);
    // Rate is no setup-form parameter, and Number answers NaN for it.
    EXPECT_TRUE(std::isnan(Core().Number(Prm(TParameter::Rate))));
    // Every curve knows its default texts.
    EXPECT_EQ(Core().EfficiencySettings(vetOutletDamper).DefaultEditText[4], "0.2789");
    EXPECT_EQ(Core().EfficiencySettings(vetVariableSpeedDrive).DefaultEditText[9], "97.0");
}

TEST_F(ProgramSetupTest, TheContextRegistersTheSetupFieldsInMemory) {
    // The file context's receiver is this setup object, and with no window bound the setup fields
    // stay in memory.
    EXPECT_EQ(App().FileContext().Setup, &App().Preferences.setup());
    for (int parameter : {kVfd, kCfpUser, kDamper50}) {
        EXPECT_TRUE(App().Document.fields().isInMemory(parameter)) << parameter;
        EXPECT_EQ(formOfParameter(parameter), ParameterForm::Setup) << parameter;
    }
    EXPECT_EQ(parameterFieldName(kVfd), "VfdE100");
    EXPECT_EQ(parameterFieldName(kCfpUser), "CfpLbs");
    // The drive's curve is one field: no point of it has a field of its own.
    for (int n = 1; n <= ParameterCount; ++n)
        EXPECT_NE(parameterFieldName(n), "VfdE90") << n;
    // Building the context and making these queries reports no message.
    EXPECT_TRUE(m_messages.Messages.empty());
}

} // namespace
