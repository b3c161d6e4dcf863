/*
 * Builds the path of the debug log and writes one value per line into it. TZelDebugLog keeps only
 * the file name and the append flag from its settings. Every LogValue overload turns its value
 * into text and hands it to the string overload, which adds the description and any indexes before
 * WriteLine opens the file, writes the line and closes it again.
 */
#include "engine/debug_log.h"

#include "engine/text_routines.h"

#include <filesystem>
#include <fstream>
#include <system_error>

std::string DebugLogFileName(std::string_view ProgramPath, std::string_view HomeFolder) {
    // Both '/' and '\' count as folder separators, so a Windows path splits the same way on any
    // platform.
    const std::size_t slash = ProgramPath.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? ProgramPath : ProgramPath.substr(slash + 1));
    // Only ASCII 'A' to 'Z' are lowered, which keeps every character at its position, so a
    // position found in the lowered copy is valid in the name itself.
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return text;
    };
    // The search restarts on a fresh lowered copy after each erase, so every ".exe" goes:
    // "Zel.EXE" gives "Zel" and "a.exe.Exe" gives "a".
    for (std::size_t pos = lower(name).find(".exe"); pos != std::string::npos;
         pos = lower(name).find(".exe"))
        name.erase(pos, 4);
#ifdef _WIN32
    (void)HomeFolder;
    return "D:\\Projects\\ZelEnergy_" + name + ".log";
#else
    return std::string(HomeFolder) + "/Projects/ZelEnergy_" + name + ".log";
#endif
}

TZelDebugLog::TZelDebugLog(bool& Success, const TZelDebugLogSettings& Settings) {
    Success = false;
    if (Settings.FileName.empty())
        return;
    m_blnAppend = Settings.Append;
    m_strFileName = Settings.FileName;
    Success = true;
}

void TZelDebugLog::WriteLine(std::string_view Text) {
    std::error_code error;
    // The error_code overload keeps a failing check from throwing; an error counts as a missing
    // file, which is then opened with trunc.
    const bool append = m_blnAppend && std::filesystem::exists(m_strFileName, error);
    // No exceptions: a file that cannot be opened (no name, a missing folder)
    // or a full disk loses the line, nothing more.
    std::ofstream file(m_strFileName, append ? std::ios::app : std::ios::trunc);
    if (!file)
        return;
    file << Text << '\n';
}

void TZelDebugLog::LogValue(const std::string& Value, std::string_view Description, int Index1,
                            int Index2) {
    if (Description.empty()) {
        WriteLine(Value);
        return;
    }
    std::string line(Description);
    // Index2 is written only inside Index1's brackets, so ("Flow", 2, -1, "70") gives "Flow[2]:
    // 70" and ("Flow", 2, 3, "70") gives "Flow[2, 3]: 70".
    if (Index1 >= 0) {
        line += "[" + std::to_string(Index1);
        if (Index2 >= 0)
            line += ", " + std::to_string(Index2);
        line += "]";
    }
    line += ": ";
    line += Value;
    WriteLine(line);
}

void TZelDebugLog::LogValue(bool Value, std::string_view Description, int Index1, int Index2) {
    LogValue(std::string(Value ? "True" : "False"), Description, Index1, Index2);
}

void TZelDebugLog::LogValue(std::int32_t Value, std::string_view Description, int Index1,
                            int Index2) {
    LogValue(IntToText(Value, 0, false), Description, Index1, Index2);
}

void TZelDebugLog::LogValue(std::string_view Description, int Index1, int Index2, double Value) {
    LogValue(FloatToText(10, 10, true, Value), Description, Index1, Index2);
}
