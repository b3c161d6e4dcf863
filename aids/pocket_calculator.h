// The logic of the small pocket calculator the estimator opens: four
// functions calculated from left to right as typed, percent, square root,
// change of sign and one memory. The window feeds it keys and shows Display().
//
// Numbers are shown with the user's decimal separator and without grouping;
// pasted text is read in the user's notation, grouping allowed.
#pragma once

#include <string>
#include <string_view>

class PocketCalculator {
public:
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Point,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equals,
        Percent,
        SquareRoot,
        ChangeSign,
        Backspace,
        ClearEntry, // the number being entered
        Clear,      // everything but the memory
        MemoryClear,
        MemoryRecall,
        MemoryAdd,
        MemorySubtract,
    };

    // Digits an entry takes; more would be lost in a 64-bit float anyway.
    static constexpr int MaxDigits = 15;

    static Key DigitKey(int Digit);

    void Press(Key Pressed);
    // Replaces the number being entered by the number in Text (user's
    // notation, blanks around it allowed). False, and nothing changes, when
    // Text is not a finite number.
    bool Paste(std::string_view Text);

    // "0", "12.5", "Error" ...: what the display shows, and what copying it gives.
    std::string Display() const;
    double Value() const { return m_value; }
    bool HasError() const { return m_error; }
    bool HasMemory() const { return m_memory != 0; }
    double Memory() const { return m_memory; }

private:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    void EnterDigit(int Digit);
    void EnterPoint();
    void Operate(Operation Next);
    void Equals();
    void Percent();
    // Ends the entry and makes Value the shown number; false on overflow.
    bool Show(double Value);
    void Fail();
    double Apply(double Left, Operation Op, double Right, bool& Ok) const;

    double m_value = 0;       // the number shown
    double m_accumulator = 0; // the left operand of the pending operation
    Operation m_pending = Operation::None;
    Operation m_repeatOp = Operation::None; // "=" again repeats the last operation
    double m_repeatOperand = 0;
    std::string m_entry;    // the digits typed so far, plain notation; empty when not typing
    bool m_operand = false; // a number was given since the last operation key
    bool m_error = false;
    double m_memory = 0;
};
