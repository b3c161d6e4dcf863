// The project file: a line-oriented Windows-1252 text with CR LF line ends,
// sections in square brackets, and one block of key lines per system. The
// writer stores the input data of the open project; the reader checks a file
// (Check) and takes it over (Load), and also reads the older file kind.
#pragma once

#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "program_version.h"
#include "storage/project_state.h"
#include "storage/user_messages.h"

#include <array>
#include <optional>
#include <string>

inline constexpr const char* ProjectFileExtension = ".PRWProj";
inline const std::string ProjectFileTypeLine =
    std::string("FILE TYPE  : PENNAROW FILE ") + ProgramVersion;

// The project settings a file carries beyond the parameter fields, handed to
// the program setup after a load. Optional values were present in the file.
struct TProjectFileSettings {
    std::string Custom1Title;
    std::string Custom2Title;
    bool PowerKw = false;
    bool MetricUnits = false;
    std::int32_t CurrencyMode = 1;
    std::string CustomCurrency;
    std::optional<bool> Custom1Selected;
    std::optional<bool> Custom2Selected;
    std::optional<std::int32_t> CarbonSelection; // 0 coal, 1 natural gas, 2 oil, 3 user defined
    std::optional<std::string> CarbonTitle;
};

// The program setup as the reader sees it: the project's carbon factors,
// drive efficiency and curves arrive in the setup's parameter fields; the rest
// arrives here, and then the setup takes it all over as the current settings.
class TProjectSettingsReceiver {
public:
    virtual ~TProjectSettingsReceiver() = default;
    virtual void ShowProjectSettings(const TProjectFileSettings& Settings) = 0;
    virtual bool Save_Opt() = 0;
};

// What the files read and write.
struct TProjectFileContext {
    EngineState& Engine;
    TParameterRegistry& Registry;
    TApplicationState& State;
    TWorkspaceFields& Workspace;
    UserMessages& Messages;
    TProjectSettingsReceiver* Setup = nullptr; // the reader's Load mode needs it
};

// Writes the open project, replacing any file of that name only once the new
// file is complete. DateText is the date line's value (the user's short date).
// "File Error." and false when anything fails; the old file is then intact.
bool WriteProjectFile(TProjectFileContext& Context, const std::string& FileName,
                      const std::string& DateText);

enum class TReadMode { Check, Load };

// Reads a project file. Check validates the whole file and changes nothing
// outside the reader; Load takes it over. False, mostly after a message that
// names the field and the line, when the file cannot be accepted.
bool ReadProjectFile(TProjectFileContext& Context, const std::string& FileName, TReadMode Mode);

// After a load: the customer and utility record goes into the estimator's
// fields (texts, choices, and the rate, demand and rebate parameters shown in
// their edits), the project type is taken over and the project counts as
// unmodified.
void LoadCustomerInfo(TProjectFileContext& Context);
