#include "cli/terminal_text.h"

#include <cstdio>

namespace {

std::string Escape(const char* Format, unsigned Code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, Format, Code);
    return escaped;
}

} // namespace

std::string TerminalText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += Escape("\\x%02X", c);
        } else if (c == 0xC2 && i + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[i + 1]) <= 0x9F) {
            out += Escape("\\u%04X", static_cast<unsigned char>(Text[++i]));
        } else {
            out += Text[i];
        }
    }
    return out;
}

std::string SpreadsheetText(std::string_view Text) {
    if (!Text.empty() && std::string_view("=+-@\t\r").find(Text.front()) != std::string_view::npos)
        return "'" + std::string(Text);
    return std::string(Text);
}
