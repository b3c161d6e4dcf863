// Texts from project files and command lines on their way to a terminal or a
// spreadsheet: a control character (ESC starts terminal commands) is shown as
// an escape, and a CSV text cell that a spreadsheet would take for a formula
// is marked as text.
#pragma once

#include <string>
#include <string_view>

// C0 controls and DEL as "\x1B", C1 controls (UTF-8) as "\u009B"; everything
// else as it is.
std::string TerminalText(std::string_view Text);

// A text cell starting with "=", "+", "-", "@", a tab or a carriage return
// gets a leading apostrophe, which spreadsheets take as "this is text".
std::string SpreadsheetText(std::string_view Text);
