// The 97 numbered input parameters: built-in default, range, decimals, title and
// current value, with the program's registration sequence. Which field shows a
// parameter, and how its text becomes a number, is the application layer's
// business (app/parameter_fields.h); the registry only holds numbers.
#pragma once

#include "engine/efficiency.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr int ParameterCount = 97;

// The parameters other parts of the program refer to by name; Prm() gives the
// number the registry knows them by. The carbon factors (38..41) and the
// curves (42..91) are named by the engine's tables of them.
enum class TParameter : int {
    HoursPerDay = 1,
    DaysPerWeek = 2,
    WeeksPerYear = 3,
    Rate = 4,
    AlternateRate = 5,
    DemandCharge = 6,
    ProjectRebate = 7,
    MotorPower = 8,
    Fla = 9,
    MotorEfficiency = 10,
    DriveEfficiency = 11,
    DrivePrice = 12,
    DemandRebate = 13,
    InstallationCost = 14,
    NumberOfSystems = 15,
    FirstFlowTime = 16,    // the ten shares of the year, 16..25
    FirstFlowPercent = 26, // the ten flows, 26..35
    MinimumHead = 36,
    HoursPerYear = 37,
    MotorPowerRebate = 92,
    DriveMotorEfficiency = 93,
    TimesRewound = 94,
    MotorPrice = 95,
    MotorRpm = 96,
    LostPerRewind = 97,
};
constexpr int Prm(TParameter Parameter) {
    return static_cast<int>(Parameter);
}

// Built-in default record of a parameter. Members of a group (the duty-cycle
// points, the curve points) carry only their own default; the group routines
// give them the range, step and title of the group's first parameter.
struct TParameterDefault {
    float DefaultValue = 0;
    float RangeMinimum = 0;
    float RangeMaximum = 0;
    float StepSize = 0; // precision code: 1 -> 0 decimals, 10 -> 1, ... 10000 -> 4
    std::string Title;
};

// Parameter 1..97; number 0 and anything outside answers an all-zero record.
const TParameterDefault& BuiltInParameterDefault(int Number);

// Decimals of a step size: 0 up to 1, 1 up to 10, 2 up to 100, 3 up to 1000, else 4.
int StepSizeDecimals(float StepSize);

// Description block of a parameter; nothing reads or writes it.
struct DESC_REC {};

struct PRM_REC {
    float Default_Value = 0;
    std::string Default_Value_Text;
    std::string Ext;
    std::uint8_t Help_Type = 0;
    char Menu = '\0';
    char Menu_Sub = '\0';
    std::uint8_t Num = 0;
    std::uint8_t PrmNum = 0;
    std::array<float, 3> Range_Step{}; // minimum, maximum, step size
    std::string Title;
    float Value_Index = 0; // the current value
    DESC_REC ValueStr;
};

// Called with the full message when registration meets a programming error. The
// program's handler shows it and ends the program; a handler that returns makes
// the failing registration call return false.
using TPrmErrorHandler = std::function<void(const std::string& Message)>;

// The message of a registration error: "Unknown Error" for an empty text, and
// "; Num = n" appended when the parameter number is known (Number > 0).
std::string PrmErrorMessage(const std::string& Text, int Number);

class TParameterRegistry {
public:
    // Without a handler an error is written to standard error and ends the process.
    explicit TParameterRegistry(TPrmErrorHandler OnError = nullptr);

    // The program's registration of all 97 parameters, in its fixed order.
    bool RegisterAll();

    // ---- registration ----
    bool NewPrm(int Number, char Menu, char MenuSub, float Step, float Maximum, float Minimum,
                float Value, const std::string& Title);
    bool registerBuiltIn(int Number);
    bool registerEfficiencyCurve(TEfficiencyType EfficiencyType);
    bool registerDutyCycleColumn(int ApplicationIndex, int FirstIndex);

    // ---- access; a number outside 1..97 answers 0 or "" and changes nothing ----
    float PrmValue(int n) const;
    std::int32_t PrmValueRounded(int n) const; // half to even
    std::string PrmValueText(int n) const;
    std::string PrmDefaultText(int n) const;
    float PrmDefaultValue(int n) const;
    float PrmMinimum(int n) const;
    float PrmMaximum(int n) const;
    int PrmDecimals(int n) const;
    std::string PrmTitle(int n) const;
    bool IsRegistered(int n) const;
    const PRM_REC* PrmRecord(int n) const;
    // The value as text with the parameter's decimals, in the locale's separators.
    std::string PrmText(int n, float Value) const;

    void SetPrmValue(int n, float Value);

    // The default of a duty-cycle point (16..25 time shares, 26..35 flows) for
    // an application 1..3; nothing for any other parameter or application.
    static std::optional<float> FlowDefault(int n, int ApplicationIndex);

private:
    static bool InRange(int n) { return n >= 1 && n <= ParameterCount; }
    bool Fail(const std::string& Text, int Number);
    bool NewGroupMember(int Number, int Head, float Value);

    TPrmErrorHandler m_onError;
    std::array<PRM_REC, ParameterCount + 1> m_prm{}; // index 0 unused
    std::array<bool, ParameterCount + 1> m_registered{};
};

// A number entering the program (read from a project file or the settings
// store, or typed into a field) as its field shows it: held as a 32-bit float,
// written with its decimals (a float exactly half-way between two of
// them goes to the even one: 0.03125 -> 0.0312) and read back. The program
// computes with the number it shows, so a file's 0.76835 is 0.7684 everywhere.
// Not-a-number and values beyond a float stay as they are.
double roundedAsShown(double value, int decimals);
// The same with the decimals of parameter number.
double enteredValue(const TParameterRegistry& registry, int number, double value);
