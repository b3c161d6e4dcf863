#include "tests/storage/project_file_fixture.h"

#include "engine/text_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of a file as lines joined with CR LF, the way the file holds them.
std::string Crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

class WriterTest : public ProjectFileFixture {
protected:
    void SetUp() override {
        // The utility step as a user leaves it: the built-in defaults shown.
        for (int n : {4, 5, 6, 7})
            registry.ShowPrmDefault(n);
        workspace.ProjectName = "Plant 2 air handlers";
        workspace.CityFor = "Springfield";
        workspace.UtilityName = "City Power";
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
    const std::string expected = Crlf({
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
        "APP=AHU-1 supply fan",
        "ATP=0",
        "ASC=0",
        "ASD=0",
        "BYR=0",
        "INC=0",
        "DME=0.0",
        "SPR=3000",
        "PRS=0,0,0,0,0,0,0,0,0,0;",
        "MHR=10.0",
        "FTC=100,90,80,70,60,50,40,30,20,10;",
        "FPL=,,,,,,,,,;",
        "DTC=1,2,9,17,24,17,13,11,6,0;",
        "FLW=0",
        "CHU=0",
        "MEF=95.0",
        "MEL=0",
        "MFL=4.0",
        "MNR=0",
        "MHP=20.0",
        "MPR=0",
        "MRM=0",
        "MVL=0",
        "NSY=1",
        "DPW=7",
        "HPD=24",
        "HPY=8760",
        "HSL=0",
        "WPY=52",
        "ART=0.100",
        "DCH=0.00",
        "DMR=0.00",
        "URB=0.0",
        "URI=1",
        "UMR=0.0",
        "UMI=1",
        "URP=0",
        "UNM=City Power",
        "URT=0.100",
        "[SYSTEM ITEM END]",
        "",
    });
    EXPECT_EQ(Write(), expected);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(WriterTest, EmptyTextsAndNamesLeaveOutTheirLines) {
    workspace = TWorkspaceFields{};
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
    registry.ShowPrmValue(5, 0.1f); // the fields as this locale shows them
    registry.ShowPrmValue(6, 0.0f);
    registry.SetPrmValue(4, true, 7.25f); // shown as "7,250" in this locale
    registry.SetPrmValue(7, true, 99999);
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
    workspace.ProjectName = "Line one\r\n[SYSTEM ITEM START]";
    workspace.CompanyFor = "M\u00fcller \u20ac \u4e2d\u6587";
    workspace.UtilityName = "  padded  ";
    AddFan().SetFlow_PercentLabel(3, "peak");
    const std::string text = Write();
    EXPECT_NE(text.find("[PROJECT]\r\nLine one  [SYSTEM ITEM START]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[COMPANY]\r\nM\xfcller \x80 ??\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nUNM=  padded  \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFPL=,,peak,,,,,,,;\r\n"), std::string::npos);
}

TEST_F(WriterTest, WhatItWritesItsReaderAccepts) {
    // A label with the list's separators and a demand unit never chosen would
    // make a file that cannot be opened again.
    AddFan().SetFlow_PercentLabel(2, "a,b;c");
    workspace.KvaKw = -1;
    const std::string text = Write();
    EXPECT_NE(text.find("\r\nFPL=,a b c,,,,,,,,;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nCHU=0\r\n"), std::string::npos);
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

    TZelEnergyProjectAnalysis& project = engine.ProjectAnalysis;
    project.SystemAnalysis(1)->SetFlow_StaticHeadShare(0);
    project.SystemAnalysis(3)->SetFlow_MinimumSpeed(50);
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
    ASSERT_EQ(project.SystemCount(), 3);
    EXPECT_EQ(project.SystemAnalysis(1)->Flow_StaticHeadShare(), 33.3f);
    EXPECT_EQ(project.SystemAnalysis(1)->Flow_MinimumSpeed(), 0);
    EXPECT_EQ(project.SystemAnalysis(2)->Flow_StaticHeadShare(), 0);
    EXPECT_EQ(project.SystemAnalysis(2)->Flow_MinimumSpeed(), 25);
    EXPECT_EQ(project.SystemAnalysis(3)->Flow_MinimumSpeed(), 0);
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
    workspace.ProjectName = "changed";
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
        {&workspace.ProjectName, "[SYSTEM ITEM START]", &state.CustomerInfo.Project,
         "(SYSTEM ITEM START)"},
        {&workspace.ContactFor, "  [company] ", &state.CustomerInfo.Contact, "  (company) "},
        {&workspace.CityFor, "[Stat", &state.CustomerInfo.City, "(Stat"},
        {&workspace.ZipFor, "[Spring", &state.CustomerInfo.Zip, "[Spring"},
        {&workspace.CountryFor, "[Draft] plant", &state.CustomerInfo.Country, "[Draft] plant"},
        {&workspace.StateFor, "[NOT A SECTION]", &state.CustomerInfo.State, "[NOT A SECTION]"},
    };
    for (const auto& c : cases)
        *c.Field = c.Text;
    workspace.CompanyFor = "Acme";
    AddFan();
    Write();
    TProjectFileContext context = Context();
    ASSERT_TRUE(ReadProjectFile(context, PathOf("p.PRWProj"), TReadMode::Load));
    for (const auto& c : cases)
        EXPECT_EQ(*c.ReadBack, c.Expected) << c.Text;
    EXPECT_EQ(state.CustomerInfo.Company, "Acme");
    EXPECT_EQ(engine.ProjectAnalysis.SystemCount(), 1);
}

} // namespace
