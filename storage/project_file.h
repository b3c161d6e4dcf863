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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* ProjectFileExtension = ".PRWProj";
inline const std::string ProjectFileTypeLine =
    std::string("FILE TYPE  : PENNAROW FILE ") + ProgramVersion;

// The program setup as the reader sees it: after a Load it puts the project's
// settings in force (the engine's curves and factors, the captions), as it
// does with the preferences.
class TProjectSettingsReceiver {
public:
    virtual ~TProjectSettingsReceiver() = default;
    virtual void ApplyProjectSettings(const TProjectSettings& Settings) = 0;
};

// What the files read and write.
struct TProjectFileContext {
    EngineState& Engine;
    TParameterRegistry& Registry;
    TApplicationState& State;
    // A Load replaces them only when it accepts the file; the settings a file
    // lacks stay as they are.
    TProjectValues& Values;
    UserMessages& Messages;
    TProjectSettingsReceiver* Setup = nullptr; // the reader's Load mode needs it
};

// Writes the open project, replacing any file of that name only once the new
// file is complete and on the disk (SaveFileSafely: through a link into its
// target, keeping its mode, never over a read-only file), and only when the
// program's reader accepts the new text. DateText is the date line's value
// (the user's short date). False after a message naming the file and the cause
// when anything fails; the old file is then intact.
bool WriteProjectFile(TProjectFileContext& Context, const std::string& FileName,
                      const std::string& DateText);

// The bytes WriteProjectFile would save, without checking or saving them.
std::string ProjectFileText(const TProjectFileContext& Context, const std::string& DateText);

enum class TReadMode { Check, Load };

// Why the reader refused a file.
enum class TReadErrorKind {
    None,
    FileMissing,      // "File does not exist."
    NotAFile,         // a folder, a pipe, a device
    CannotOpen,       // no permission, a loop of links, ...
    CannotRead,       // the system failed in the middle of reading
    LineTooLong,      // a line longer than any project file holds
    NotAProjectFile,  // none of the program's sections: empty, random bytes, UTF-16
    IncompleteHeader, // a section header cut short: the file is damaged
    LineError,        // a recognised value that cannot be accepted
    ItemNotClosed,    // a system item still open at the end
    ItemOutOfPlace,   // an item's end without its start, or a start inside an item
    TooManySystems,   // more than MaxSystemCount system items
    UnitsIncomplete,  // only some of the currency, power and dimension settings
    SystemsNotSetUp,  // a system of the file cannot be initialised (Load only)
};

struct TReadError {
    TReadErrorKind Kind = TReadErrorKind::None;
    std::string Label;     // the field a line error names ("Motor: Power")
    std::int64_t Line = 0; // 1-based number of the line the error names; 0 for none
    std::string Message;   // the text the user is shown, e.g. "Motor: Power Error: Line 57."
    MessageIcon Icon = MessageIcon::Error;
};

// A value that is not a number ("abc", "NaN", "1.2.3", "4,0") or a whole
// number too long for its field. Older files rely on such values reading as 0,
// so they do, but the user is told.
struct TZeroedValue {
    std::int64_t Line = 0;
    std::string Label;
    std::string Text; // the value as the file holds it, shortened when very long
};

// A system item without a value every system needs (motor power and
// efficiency, days, hours and weeks of operation): the system opens with the
// value a new system starts with, and the user is told.
struct TMissingValue {
    int System = 0;        // the item's number in the file, from 1
    std::int64_t Line = 0; // the line that starts the item; 0 when the file has no items
    std::string Label;     // "Motor: Power"
    std::string Key;       // "MHP"
    std::string Used;      // the value the system opens with, "20 hp"
};

struct TReadResult {
    TReadError Error;
    std::vector<TZeroedValue> ReadAsZero; // the first MaxZeroedValuesKept of them
    std::int64_t ReadAsZeroCount = 0;     // all of them
    std::vector<TMissingValue> Missing;   // the first MaxZeroedValuesKept of them
    std::int64_t MissingCount = 0;        // all of them

    bool Accepted() const { return Error.Kind == TReadErrorKind::None; }
};

inline constexpr std::size_t MaxZeroedValuesKept = 1000;

// Reads a project file. Check validates the whole file and changes nothing
// outside the reader; Load takes it over. Shows nothing: the caller decides
// what to tell the user.
TReadResult ReadProjectFileQuietly(TProjectFileContext& Context, const std::string& FileName,
                                   TReadMode Mode);

// ReadProjectFileQuietly, telling the user through Context.Messages: the error
// of a refused file, and after a Load the values read as 0. False when the file
// was refused.
bool ReadProjectFile(TProjectFileContext& Context, const std::string& FileName, TReadMode Mode);

// The Check pass over a project file's text in memory (the writer's, before
// it replaces a file); Name stands for the text in messages.
TReadResult CheckProjectText(TProjectFileContext& Context, std::string_view Text,
                             const std::string& Name);

// Whether FileName can be opened as a project file at all (it exists, is a
// regular file and may be read), without reading it: lets a caller refuse a
// file before it closes the open project.
std::optional<TReadError> ProjectFileAccessError(const std::string& FileName);

void ShowReadError(UserMessages& Messages, const TReadError& Error);

// True when Line reads as a section header of a project file, whole or cut
// short ("[CONTACT]", "[SYSTEM ITE"): no text value may be written as such a line.
bool ReadsAsSectionHeader(std::string_view Line);

// The values read as 0, one line each naming its line, at most MaxLines of
// them and then how many more; empty when there are none.
std::string ReadAsZeroMessage(const TReadResult& Result, std::size_t MaxLines);
inline constexpr std::size_t ReadAsZeroLinesShown = 20;

// Every warning of a read, in the order of the file's lines: the values read
// as 0 and the values a system lacked, at most MaxLines of them and then how
// many more; empty when there are none.
std::string ReadWarningsMessage(const TReadResult& Result, std::size_t MaxLines);
