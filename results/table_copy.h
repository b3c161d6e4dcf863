// Result tables onto the clipboard as tab-separated text, which a spreadsheet
// pastes as cells.
#pragma once

#include <functional>
#include <string>

class QAction;
class QWidget;

// Puts the text on the clipboard.
void CopyTableText(const std::string& Tsv);

// Gives Widget a context-menu command "Copy Table" (and Ctrl+C while it has
// the focus) that copies what Tsv returns at that moment.
QAction* AddCopyTableAction(QWidget* Widget, std::function<std::string()> Tsv);
