/*
 * TerminalText leaves the escaping to EscapeControlCharacters; SpreadsheetText tests only the
 * first character and copies the text otherwise.
 */
#include "cli/terminal_text.h"

#include "engine/text_routines.h"

std::string TerminalText(std::string_view Text) {
    return EscapeControlCharacters(Text);
}

std::string SpreadsheetText(std::string_view Text) {
    if (!Text.empty() && std::string_view("=+-@\t\r").find(Text.front()) != std::string_view::npos)
        return "'" + std::string(Text);
    return std::string(Text);
}
