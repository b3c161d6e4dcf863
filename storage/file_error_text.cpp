/*
 * Turns a std::error_code into a short lowercase phrase for use inside a message. Common
 * conditions get fixed wording and are matched through default_error_condition, so
 * platform-specific codes map to the portable errc values. Any other code falls back to the
 * system's own message with its first letter lowered.
 */
#include "storage/file_error_text.h"

#include <cerrno>

std::string FileErrorText(std::error_code Error) {
    // A zero code carries no error, so it has no system text to fall back on.
    if (!Error)
        return "unknown error";
    const std::error_condition condition = Error.default_error_condition();
    if (condition == std::errc::no_space_on_device)
        return "disk full";
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted)
        return "permission denied";
    if (condition == std::errc::file_too_large)
        return "file too large";
    if (condition == std::errc::read_only_file_system)
        return "read-only file system";
    if (condition == std::errc::too_many_symbolic_link_levels)
        return "a loop of symbolic links";
    if (condition == std::errc::no_such_file_or_directory)
        return "no such file or folder";
    if (condition == std::errc::io_error)
        return "input/output error";
#ifdef EDQUOT
    // EDQUOT has no std::errc name, so it is compared as a raw generic-category value, and only
    // where the platform defines it.
    if (condition.category() == std::generic_category() && condition.value() == EDQUOT)
        return "disk quota exceeded";
#endif
    std::string text = Error.message();
    // Lowers only an initial ASCII capital, e.g. "Broken pipe" becomes "broken pipe", so the text
    // reads well after a colon.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}
