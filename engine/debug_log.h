// An append-only text log for checking a calculation by hand: one value a line,
// "Description[i, j]: value". Every line opens and closes the file, so a log
// survives a crash after any line; a line that cannot be written is dropped
// without a word, and the calculation goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TZelDebugLogSettings {
    bool Append = true;
    std::string FileName;
};

// The log file of the analysis dumps: on Windows "D:\Projects\ZelEnergy_" +
// program name + ".log", elsewhere the same name in the "Projects" folder of
// the home folder. The program name is the file name of ProgramPath without
// folder and with every ".exe" removed, whatever its case. The program itself
// takes only the file name and writes to the user's state folder.
std::string DebugLogFileName(std::string_view ProgramPath, std::string_view HomeFolder);

class TZelDebugLog {
public:
    // Success is false without a file name; such a log writes nothing.
    TZelDebugLog(bool& Success, const TZelDebugLogSettings& Settings);

    // Index1 and Index2 of -1 mean "no index".
    void LogValue(bool Value, std::string_view Description, int Index1 = -1, int Index2 = -1);
    void LogValue(std::int32_t Value, std::string_view Description, int Index1 = -1,
                  int Index2 = -1);
    void LogValue(std::string_view Description, int Index1, int Index2, double Value);
    void LogValue(const std::string& Value, std::string_view Description, int Index1 = -1,
                  int Index2 = -1);
    void LogValue(const char* Value, std::string_view Description, int Index1 = -1,
                  int Index2 = -1) {
        LogValue(std::string(Value), Description, Index1, Index2);
    }

    void WriteLine(std::string_view Text);

private:
    bool m_blnAppend = true;
    std::string m_strFileName;
};
