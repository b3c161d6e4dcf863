#include "tests/storage/project_file_fixture.h"

#include "engine/text_routines.h"
#include "tests/support/system_item_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of a file as lines joined with CR LF, the way the file holds them.
std::string Crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}
std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class WriterTest : public ProjectFileFixture {
protected:
    void SetUp() override {
        // The utility step as a user leaves it: the built-in defaults.
        values.Utility = DefaultUtilityValues();
        values.Customer.ProjectName = "Plant 2 air handlers";
        values.Customer.City = "Springfield";
        values.Utility.Name = "City Power";
        state.ProjectType = TProjectType::SingleSystem;
    }
    // System 1 as a fresh 20 hp supply fan.
    TZelEnergySystemAnalysis& AddFan() {
        engine.ProjectAnalysis.SetSystemCount(engine.ProjectAnalysis.SystemCount() + 1);
        TZelEnergySystemAnalysis& fan =
            *engine.ProjectAnalysis.SystemAnalysis(engine.ProjectAnalysis.SystemCount());
        fan.SetApplication_Description("AHU-1 supply fan");
        fan.SetMtr_Hp(20);
        fan.SetMtr_Eff(95);
        fan.SetDrive_Sell_Price(3000);
        fan.SetHead(10);
        fan.SetDays_PerWeek(7);
        fan.SetHours_PerDay(24);
        fan.SetHours_PerYear(8760);
        fan.SetWeeks_PerYear(52);
        fan.SetFla(4);
        return fan;
    }
    std::string Write() {
        TProjectFileContext context = Context();
        EXPECT_TRUE(WriteProjectFile(context, PathOf("p.PRWProj"), "4/12/2017"))
            << (messages.Messages.empty() ? "" : messages.Messages.back().Text);
        return ReadBytes(PathOf("p.PRWProj"));
    }
};

TEST_F(WriterTest, SingleSystemProjectByteForByte) {
    AddFan();
    std::string expected = Crlf({
        "[FILE INFO]",
        "FILE TYPE  : PENNAROW FILE 1.0.2.1",
        "DATE       : 4/12/2017",
        "[PROJECT]",
        "Plant 2 air handlers",
        "[POWER]",
        "HP",
        "[CURRENCY MODE]",
        "1",
        "[CUSTOM CURRENCY]",
        "[DIMENSION MODE]",
        "0",
        "[CARBON FOOTPRINT MODE]",
        "0",
        "[CARBON FOOTPRINT TITLE]",
        "[CFP01]",
        "0.705",
        "[CFP02]",
        "0.419",
        "[CFP03]",
        "0.550",
        "[CFPC1]",
        "1.000",
        "[DRIVE EFFICIENCY]",
        "97.0",
        "[PROJECT-TYPE]",
        "0",
        "[CONTACT]",
        "[COMPANY]",
        "[TITLE]",
        "[ADDRESS]",
        "[CITY]",
        "Springfield",
        "[STATE]",
        "[ZIP]",
        "[COUNTRY]",
        "[TEL-AREA]",
        "[TELNUM]",
        "[FAXNUM]",
        "[EMAIL]",
        "[CUSTOM1 EFFICIENCY SELECTED]",
        "0",
        "[CUSTOM2 EFFICIENCY SELECTED]",
        "0",
        "[CUSTOM1 TITLE]",
        "Custom 1",
        "[CUSTOM2 TITLE]",
        "Custom 2",
        "[OUTLET DAMPER EFFICIENCY]",
        "1.0000,0.7683,0.5725,0.4098,0.2789,0.1767,0.1012,0.0490,0.0179,0.0033",
        "[INLET VANE EFFICIENCY]",
        "1.0000,0.8100,0.6400,0.4900,0.3600,0.2500,0.1600,0.0910,0.0400,0.0100",
        "[THROTTLING VALVE EFFICIENCY]",
        "1.0000,0.7683,0.5725,0.4098,0.2789,0.1767,0.1012,0.0490,0.0179,0.0033",
        "[CUSTOM1 EFFICIENCY]",
        "1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000",
        "[CUSTOM2 EFFICIENCY]",
        "1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000",
        "[SYSTEM ITEM START]",
    });
    expected += Crlf(supplyFanItemLines({{"APP", "AHU-1 supply fan"}, {"UNM", "City Power"}}));
    expected += Crlf({"[SYSTEM ITEM END]", ""});
    EXPECT_EQ(Write(), expected);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(WriterTest, EmptyTextsAndNamesLeaveOutTheirLines) {
    values.Customer = TCustomerValues{};
    values.Utility.Name.clear();
    TZelEnergySystemAnalysis& fan = AddFan();
    fan.SetApplication_Description("");
    const std::string text = Write();
    EXPECT_NE(text.find("[PROJECT]\r\n[POWER]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[CONTACT]\r\n[COMPANY]\r\n"), std::string::npos);
    for (const char* key : {"APP=", "CAT=", "UNM="})
        EXPECT_EQ(text.find(std::string("\r\n") + key), std::string::npos) << key;
    EXPECT_NE(text.find("\r\nATP=0\r\n"), std::string::npos);
}

TEST_F(WriterTest, NumbersUseAFullStopAndTheirDecimalsWhateverTheLocale) {
    SetNumberSeparators(",", ".");
    values.Utility.AlternateRate = 0.1f;
    values.Utility.DemandCharge = 0.0f;
    values.Utility.Rate = 7.25f; // shown as "7,250" in this locale
    values.Utility.ProjectRebate = 99999;
    TZelEnergySystemAnalysis& fan = AddFan();
    fan.SetDrive_Sell_Price(125000);
    fan.SetMtr_Eff(93.25f);
    const std::string text = Write();
    SetNumberSeparators(".", ",");
    EXPECT_NE(text.find("\r\nURT=7.250\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nURB=99999.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSPR=125000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMEF=93.2\r\n"), std::string::npos); // an exact half goes to even
}

TEST_F(WriterTest, MultiSystemProjectFollowsTheTreeOrder) {
    state.ProjectType = TProjectType::MultiSystem;
    AddFan().SetApplication_Description("first");
    AddFan().SetApplication_Description("second");
    AddFan().SetApplication_Description("third");
    state.SystemOrder[1] = 3;
    state.SystemOrder[2] = 1;
    state.SystemOrder[3] = 2;
    const std::string text = Write();
    const auto third = text.find("APP=third");
    const auto first = text.find("APP=first");
    const auto second = text.find("APP=second");
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(third, first);
    EXPECT_LT(first, second);
    EXPECT_NE(text.find("[PROJECT-TYPE]\r\n1\r\n"), std::string::npos);
}

TEST_F(WriterTest, SingleSystemProjectWritesAtMostOneSystem) {
    EXPECT_EQ(Write().find("[SYSTEM ITEM START]"), std::string::npos); // not entered yet
    AddFan();
    AddFan();
    const std::string text = Write();
    EXPECT_EQ(text.find("[SYSTEM ITEM START]"), text.rfind("[SYSTEM ITEM START]"));
}

TEST_F(WriterTest, TextsStayOnTheirLineInTheFilesCodePage) {
    values.Customer.ProjectName = "Line one\r\n[SYSTEM ITEM START]";
    values.Customer.Company = "M\u00fcller \u20ac";
    values.Utility.Name = "  padded  ";
    AddFan().SetFlow_PercentLabel(3, "peak");
    const std::string text = Write();
    EXPECT_NE(text.find("[PROJECT]\r\nLine one  [SYSTEM ITEM START]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[COMPANY]\r\nM\xfcller \x80\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nUNM=  padded  \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFPL=,,peak,,,,,,,;\r\n"), std::string::npos);
}

// A new project's file is Windows-1252 while every character fits, as older
// readers need; a text that does not fit, or a project read from a UTF-8
// file, makes a UTF-8 file, and no character is lost.
TEST_F(WriterTest, TextsThatDoNotFitWindows1252AreWrittenInUtf8) {
    const struct {
        const char* Company;
        bool FileWasUtf8;
        const char* Written;
    } cases[] = {
        {"M\u00fcller \u20ac", false, "M\xfcller \x80"},
        {"M\u00fcller \u20ac \u4e2d\u6587", false, "M\u00fcller \u20ac \u4e2d\u6587"},
        {"M\u00fcller \u20ac", true, "M\u00fcller \u20ac"},
    };
    AddFan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Company);
        values.Customer.Company = c.Company;
        state.ProjectTextsUtf8 = c.FileWasUtf8;
        const std::string text = Write();
        EXPECT_NE(text.find(std::string("[COMPANY]\r\n") + c.Written + "\r\n"), std::string::npos);
        TProjectFileContext context = Context();
        ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
        EXPECT_EQ(values.Customer.Company, c.Company);
    }
}

// A project read from a UTF-8 file, byte order mark included, is saved in
// UTF-8 again with its texts unchanged.
TEST_F(WriterTest, AUtf8FileIsSavedInUtf8) {
    const std::string name = "Pompe \u00e9 \u00fc \u00b0 \u00b5 \u00bd";
    WriteBytes(PathOf("in.PRWProj"),
               "\xEF\xBB\xBF" +
                   Crlf({"[FILE INFO]", "FILE TYPE : KVX ENERGY FILE 2.1", "[PROJECT]"}) + name +
                   "\r\n" +
                   Crlf({"[CURRENCY MODE]", "1", "[POWER]", "HP", "[SYSTEM ITEM START]", "MEF=0.94",
                         "MHP=15", "DPW=5", "HPD=16", "WPY=50", "[SYSTEM ITEM END]"}));
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("in.PRWProj"), TReadMode::Load));
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FLOAT_EQ(engine.ProjectAnalysis.SystemAnalysis(1)->Mtr_Eff(), 94.0f); // the older kind
    EXPECT_NE(Write().find("[PROJECT]\r\n" + name + "\r\n"), std::string::npos);
}

// The values the program checks but does not compute with (motor efficiency
// with the drive, rewinds) go back into the file as it held them; the
// program's results do not use them.
TEST_F(WriterTest, ValuesTheProgramDoesNotUseAreWrittenBackAsTheFileHeldThem) {
    AddFan();
    std::string text = Write();
    for (const auto& [today, held] : {std::pair{"DME=0.0", "DME=0.85"}, std::pair{"MNR=0", "MNR=3"},
                                      std::pair{"MEL=0", "MEL= 1.5"}}) {
        const auto at = text.find(std::string("\r\n") + today + "\r\n");
        ASSERT_NE(at, std::string::npos) << today;
        text.replace(at + 2, std::string(today).size(), held);
    }
    WriteBytes(PathOf("held.PRWProj"), text);
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("held.PRWProj"), TReadMode::Load));
    const TZelEnergySystemAnalysis& fan = *engine.ProjectAnalysis.SystemAnalysis(1);
    EXPECT_EQ(fan.Drive_MotorEfficiency(), 0.0f);
    EXPECT_EQ(fan.Motor_NumberOfTimesRewound(), 0.0f);
    const std::string saved = Write();
    for (const char* line : {"\r\nDME=0.85\r\n", "\r\nMNR=3\r\n", "\r\nMEL=1.5\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;

    // A system copied in the window keeps them; a new one writes today's defaults.
    bool copied = false;
    engine.ProjectAnalysis.SetSystemCount(2);
    engine.ProjectAnalysis.SystemAnalysis(2)->Clone(copied, &fan);
    ASSERT_TRUE(copied);
    EXPECT_EQ(engine.ProjectAnalysis.SystemAnalysis(2)->KeptFileValues(), fan.KeptFileValues());
    DefaultSystem(*engine.ProjectAnalysis.SystemAnalysis(2));
    EXPECT_EQ(engine.ProjectAnalysis.SystemAnalysis(2)->KeptFileValues(), TKeptFileValues{});
}

// The file holds the motor power in hp. A kW project's power comes back as the
// same kW after a save (one decimal of hp moved 7.5 kW to 7.532 kW); an hp
// project writes one decimal as it always has.
TEST_F(WriterTest, AKwProjectsMotorPowerComesBackExactly) {
    TZelEnergySystemAnalysis& fan = AddFan();
    values.Settings.PowerKw = true;
    for (const float kw : {0.2f, 7.5f, 11.0f, 55.5f, 315.0f, 3728.5f}) {
        SCOPED_TRACE(kw);
        fan.SetMtr_Kw(kw);
        Write();
        TProjectFileContext context = Context();
        ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
        // As close as a float in hp allows: not every float in kW has an hp float.
        EXPECT_NEAR(engine.ProjectAnalysis.SystemAnalysis(1)->Mtr_Kw(), kw, kw * 3e-7f);
    }
    values.Settings.PowerKw = false;
    fan.SetMtr_Hp(10.0577f);
    EXPECT_NE(Write().find("\r\nMHP=10.1\r\n"), std::string::npos);
}

// The smallest motor power the field allows is saved and opens again, also
// where the writer rounds to it.
TEST_F(WriterTest, TheMotorPowerFieldsMinimumIsSaved) {
    TZelEnergySystemAnalysis& fan = AddFan();
    for (const float hp : {0.2f, 0.25f}) {
        SCOPED_TRACE(hp);
        fan.SetMtr_Hp(hp);
        EXPECT_NE(Write().find("\r\nMHP=0.2\r\n"), std::string::npos);
    }
}

TEST_F(WriterTest, WhatItWritesItsReaderAccepts) {
    // A label with the list's separators would make a file that cannot be
    // opened again.
    AddFan().SetFlow_PercentLabel(2, "a,b;c");
    values.Utility.DemandUnit = TDemandUnit::Kva;
    const std::string text = Write();
    EXPECT_NE(text.find("\r\nFPL=,a b c,,,,,,,,;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nCHU=1\r\n"), std::string::npos);
    TProjectFileContext context = Context();
    EXPECT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Check));
    EXPECT_TRUE(messages.Messages.empty());
}

// Written only when set, so a project without them keeps its bytes; what is
// written reads back into the systems.
TEST_F(WriterTest, StaticHeadAndMinimumSpeedOnlyWhenSetAndReadBack) {
    state.ProjectType = TProjectType::MultiSystem;
    AddFan().SetFlow_StaticHeadShare(33.3f);
    AddFan().SetFlow_MinimumSpeed(25);
    AddFan();
    SetSystemOrderByIndex(state, 3);
    const std::string text = Write();
    EXPECT_NE(text.find("\r\nMHR=10.0\r\nSSH=33.3\r\nFTC="), std::string::npos);
    EXPECT_NE(text.find("\r\nMHR=10.0\r\nMSP=25\r\nFTC="), std::string::npos);
    EXPECT_EQ(text.find("SSH="), text.rfind("SSH="));
    EXPECT_EQ(text.find("MSP="), text.rfind("MSP="));

    TZelEnergyProjectAnalysis& analysis = engine.ProjectAnalysis;
    analysis.SystemAnalysis(1)->SetFlow_StaticHeadShare(0);
    analysis.SystemAnalysis(3)->SetFlow_MinimumSpeed(50);
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
    ASSERT_EQ(analysis.SystemCount(), 3);
    EXPECT_EQ(analysis.SystemAnalysis(1)->Flow_StaticHeadShare(), 33.3f);
    EXPECT_EQ(analysis.SystemAnalysis(1)->Flow_MinimumSpeed(), 0);
    EXPECT_EQ(analysis.SystemAnalysis(2)->Flow_StaticHeadShare(), 0);
    EXPECT_EQ(analysis.SystemAnalysis(2)->Flow_MinimumSpeed(), 25);
    EXPECT_EQ(analysis.SystemAnalysis(3)->Flow_MinimumSpeed(), 0);
    EXPECT_EQ(Write(), text);
}

TEST_F(WriterTest, WritingTwiceGivesTheSameBytes) {
    AddFan();
    EXPECT_EQ(Write(), Write());
}

TEST_F(WriterTest, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
    AddFan();
    const std::string before = Write();
    std::filesystem::permissions(PathOf("p.PRWProj"), std::filesystem::perms::owner_read);
    values.Customer.ProjectName = "changed";
    TProjectFileContext context = Context();
    EXPECT_FALSE(WriteProjectFile(context, PathOf("p.PRWProj"), "4/12/2017"));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text,
              "File Error: " + PathOf("p.PRWProj") + " is read-only; the project was not saved.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(ReadBytes(PathOf("p.PRWProj")), before);

    messages.Messages.clear();
    EXPECT_FALSE(WriteProjectFile(context, PathOf("missing/folder/p.PRWProj"), "x"));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "File Error: " + PathOf("missing/folder/p.PRWProj") +
                                             " could not be saved: no such file or folder.");
}

// A system read from a file that lacked its days per week holds 0, which the
// reader refuses: saving it would make a file that never opens again. The old
// file stays and the user hears which system to correct.
TEST_F(WriterTest, AProjectThatWouldNotOpenAgainIsNotSaved) {
    AddFan();
    const std::string before = Write();
    AddFan().SetApplication_Description("AHU-2 return fan");
    engine.ProjectAnalysis.SystemAnalysis(2)->SetDays_PerWeek(0);
    state.ProjectType = TProjectType::MultiSystem;
    SetSystemOrderByIndex(state, 2);
    TProjectFileContext context = Context();
    EXPECT_FALSE(WriteProjectFile(context, PathOf("p.PRWProj"), "4/12/2017"));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text,
              "File Error: " + PathOf("p.PRWProj") +
                  " was not saved: the Days per Week value of system 2 (AHU-2 return fan) is one "
                  "the program would refuse when opening the file again.");
    EXPECT_EQ(ReadBytes(PathOf("p.PRWProj")), before);
}

// A text pasted into a field that looks like a section header would end its
// section on reading: the file keeps its structure and the text comes back
// with parentheses for brackets.
TEST_F(WriterTest, TextsThatLookLikeHeadersReadBackAsTexts) {
    const struct {
        std::string* Field;
        std::string Text;
        std::string* ReadBack;
        std::string Expected;
    } cases[] = {
        {&values.Customer.ProjectName, "[SYSTEM ITEM START]", &values.Customer.ProjectName,
         "(SYSTEM ITEM START)"},
        {&values.Customer.Contact, "  [company] ", &values.Customer.Contact, "  (company) "},
        {&values.Customer.City, "[Stat", &values.Customer.City, "(Stat"},
        {&values.Customer.Zip, "[Spring", &values.Customer.Zip, "[Spring"},
        {&values.Customer.Country, "[Draft] plant", &values.Customer.Country, "[Draft] plant"},
        {&values.Customer.State, "[NOT A SECTION]", &values.Customer.State, "[NOT A SECTION]"},
    };
    for (const auto& c : cases)
        *c.Field = c.Text;
    values.Customer.Company = "Acme";
    AddFan();
    Write();
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
    for (const auto& c : cases)
        EXPECT_EQ(*c.ReadBack, c.Expected) << c.Text;
    EXPECT_EQ(values.Customer.Company, "Acme");
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 1);
}

} // namespace

namespace {

// The life-cycle inputs go into every system item, each only when it differs
// from its default, and come back as they were.
TEST_F(WriterTest, LifeCycleInputsRoundTripAndDefaultsAreNotWritten) {
    struct Case {
        TLifeCycleInputs In;
        std::vector<std::string> Lines; // the key lines expected in each item
    };
    const TLifeCycleInputs defaults;
    auto with = [&](int years, double discount, double escalation) {
        TLifeCycleInputs in;
        in.LifeYears = years;
        in.DiscountRatePercent = discount;
        in.EscalationPercent = escalation;
        return in;
    };
    const Case cases[] = {
        {defaults, {}},
        {with(20, 5.0, 0.0), {"LCY=20"}},
        {with(15, 7.25, 0.0), {"LCD=7.25"}},
        {with(15, 5.0, -2.5), {"LCE=-2.50"}},
        {with(40, 0.0, 20.0), {"LCY=40", "LCD=0.00", "LCE=20.00"}},
    };
    AddFan();
    AddFan().SetApplication_Description("AHU-2 return fan");
    state.ProjectType = TProjectType::MultiSystem;
    SetSystemOrderByIndex(state, 2);
    for (const Case& c : cases) {
        values.LifeCycle = c.In;
        const std::string text = Write();
        for (const char* key : {"LCY=", "LCD=", "LCE="}) {
            std::size_t count = 0;
            for (std::size_t at = text.find(key); at != std::string::npos;
                 at = text.find(key, at + 1))
                ++count;
            const bool expected = std::any_of(c.Lines.begin(), c.Lines.end(),
                                              [&](auto& line) { return line.starts_with(key); });
            EXPECT_EQ(count, expected ? 2u : 0u) << key << " of case " << c.In.LifeYears;
        }
        for (const std::string& line : c.Lines)
            EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line;

        values.LifeCycle = with(1, 1, 1);
        TProjectFileContext context = Context();
        ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
        EXPECT_EQ(values.LifeCycle, c.In);
    }
}

} // namespace
