// The pocket calculator's logic, fed key strokes as the window does.
#include "aids/pocket_calculator.h"

#include "engine/text_routines.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace {

using Key = PocketCalculator::Key;

// Keys as written in the tables: digits and . + - * / = % as on the keys,
// r square root, n change sign, < backspace, E clear entry, C clear all,
// L memory clear, R memory recall, P memory add, Q memory subtract.
void Type(PocketCalculator& calculator, std::string_view keys) {
    static const std::map<char, Key> named = {
        {'.', Key::Point},          {'+', Key::Add},          {'-', Key::Subtract},
        {'*', Key::Multiply},       {'/', Key::Divide},       {'=', Key::Equals},
        {'%', Key::Percent},        {'r', Key::SquareRoot},   {'n', Key::ChangeSign},
        {'<', Key::Backspace},      {'E', Key::ClearEntry},   {'C', Key::Clear},
        {'L', Key::MemoryClear},    {'R', Key::MemoryRecall}, {'P', Key::MemoryAdd},
        {'Q', Key::MemorySubtract},
    };
    for (char key : keys) {
        if (key >= '0' && key <= '9')
            calculator.Press(PocketCalculator::DigitKey(key - '0'));
        else if (const auto found = named.find(key); found != named.end())
            calculator.Press(found->second);
        else
            ASSERT_EQ(key, ' ') << "no key " << key;
    }
}

struct KeyCase {
    const char* Keys;
    const char* Display;
};

class PocketCalculatorKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { SetNumberSeparators(".", ","); }
};

TEST_P(PocketCalculatorKeys, ShowWhatAPocketCalculatorShows) {
    PocketCalculator calculator;
    Type(calculator, GetParam().Keys);
    EXPECT_EQ(calculator.Display(), GetParam().Display);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, PocketCalculatorKeys, ::testing::Values(
    KeyCase{"", "0"},
    KeyCase{"007", "7"},                    // leading zeros are dropped
    KeyCase{"12+7=", "19"},
    KeyCase{"3-5=", "-2"},
    KeyCase{"10/4=", "2.5"},
    KeyCase{"2+3*4=", "20"},                // left to right, as typed
    KeyCase{"2+3*", "5"},                   // the next operation shows the running result
    KeyCase{"5+*3=", "15"},                 // a second operation replaces the first
    KeyCase{"5+=", "10"},                   // = without a second number takes the first
    KeyCase{"2*3==", "18"},                 // = again repeats the last operation
    KeyCase{"10-3==", "4"},
    KeyCase{"0.1+0.2=", "0.3"},             // no binary noise on the display
    KeyCase{".5+.5=", "1"},
    KeyCase{"1..2", "1.2"},                 // one point per number
    KeyCase{"1/3=", "0.333333333333333"},
    KeyCase{"200+10%", "20"},               // percent of the first number for + and -
    KeyCase{"200+10%=", "220"},
    KeyCase{"200-10%=", "180"},
    KeyCase{"200*10%", "20"},               // x and / finish at once with the percent
    KeyCase{"200*10%=", "20"},
    KeyCase{"200/10%", "2000"},
    KeyCase{"200/10%=", "2000"},
    KeyCase{"200*10%+5=", "25"},
    KeyCase{"200/0%", "Error"},
    KeyCase{"50%", "0.5"},
    KeyCase{"9r", "3"},
    KeyCase{"2r", "1.4142135623731"},
    KeyCase{"16r+1=", "5"},
    KeyCase{"5n", "-5"},
    KeyCase{"5nn", "5"},
    KeyCase{"12+7=n", "-19"},
    KeyCase{"0n", "0"},
    KeyCase{"123<", "12"},
    KeyCase{"1<", "0"},
    KeyCase{"5n<", "0"},
    KeyCase{"12+7=<", "19"},                // a result is not typing
    KeyCase{"5+3E2=", "7"},                 // clear entry keeps the operation
    KeyCase{"5+3C", "0"},
    KeyCase{"5+3C2=", "2"},                 // clear all forgets it
    KeyCase{"12+7=3", "3"},                 // a digit after a result starts anew
    KeyCase{"1234567890123456789", "123456789012345"},  // fifteen digits at most
    KeyCase{"0.000000000000000001", "0.00000000000000"}, // digits after the point count too
    KeyCase{"1/0=", "Error"},
    KeyCase{"2nr", "Error"},                // no root of a negative number
    KeyCase{"1/0=+*=r%n<", "Error"},        // an error stays until cleared or typed over
    KeyCase{"1/0=5", "5"},
    KeyCase{"1/0=.5", "0.5"},
    KeyCase{"1/0=C", "0"},
    KeyCase{"1/0=E", "0"}));
// clang-format on

TEST(PocketCalculatorMemory, AddsSubtractsRecallsAndClears) {
    SetNumberSeparators(".", ",");
    PocketCalculator calculator;
    Type(calculator, "5P3PC");
    EXPECT_TRUE(calculator.HasMemory());
    EXPECT_EQ(calculator.Display(), "0");
    Type(calculator, "R");
    EXPECT_EQ(calculator.Display(), "8");
    Type(calculator, "*2=");
    EXPECT_EQ(calculator.Display(), "16"); // a recalled number is an operand
    Type(calculator, "Q R");
    EXPECT_EQ(calculator.Display(), "-8");
    Type(calculator, "7P2");
    EXPECT_EQ(calculator.Display(), "2"); // M+ ends the number being typed
    EXPECT_DOUBLE_EQ(calculator.Memory(), -1);
    Type(calculator, "L");
    EXPECT_FALSE(calculator.HasMemory());
    Type(calculator, "1/0=C R");
    EXPECT_EQ(calculator.Display(), "0"); // clear all keeps the memory, here cleared
}

TEST(PocketCalculatorMemory, SurvivesAnError) {
    SetNumberSeparators(".", ",");
    PocketCalculator calculator;
    Type(calculator, "42P 1/0=");
    EXPECT_TRUE(calculator.HasError());
    Type(calculator, "C R");
    EXPECT_EQ(calculator.Display(), "42");
}

TEST(PocketCalculatorNotation, ShowsAndReadsTheUsersDecimalSeparator) {
    SetNumberSeparators(",", ".");
    PocketCalculator calculator;
    Type(calculator, "2.5");
    EXPECT_EQ(calculator.Display(), "2,5");
    Type(calculator, "*2=");
    EXPECT_EQ(calculator.Display(), "5");
    Type(calculator, "/4=");
    EXPECT_EQ(calculator.Display(), "1,25");

    EXPECT_TRUE(calculator.Paste(" 1.234,5 "));
    EXPECT_DOUBLE_EQ(calculator.Value(), 1234.5);
    EXPECT_EQ(calculator.Display(), "1234,5");
    SetNumberSeparators(".", ",");
}

TEST(PocketCalculatorPaste, TakesANumberAsAnOperandAndRefusesText) {
    SetNumberSeparators(".", ",");
    PocketCalculator calculator;
    Type(calculator, "10+");
    EXPECT_TRUE(calculator.Paste("1,234.5"));
    Type(calculator, "=");
    EXPECT_EQ(calculator.Display(), "1244.5");

    for (const char* text : {"", "abc", "12 34", "1.2.3", "nan", "inf"}) {
        EXPECT_FALSE(calculator.Paste(text)) << text;
        EXPECT_EQ(calculator.Display(), "1244.5") << text;
    }
    Type(calculator, "3");
    EXPECT_EQ(calculator.Display(), "3"); // a pasted or calculated number is not typed over

    // A result beyond the 64-bit range is an error, not "inf".
    EXPECT_TRUE(calculator.Paste("1e308"));
    Type(calculator, "*10=");
    EXPECT_EQ(calculator.Display(), "Error");
    EXPECT_TRUE(calculator.Paste("7"));
    EXPECT_FALSE(calculator.HasError());
    EXPECT_EQ(calculator.Display(), "7");
}

} // namespace
