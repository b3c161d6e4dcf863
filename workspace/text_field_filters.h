// What the project's text fields take: the project file delimits its values
// with "=", "[" and "]", so no field takes them; the zip takes what postal
// codes are written with. Typed keys are filtered as they come, pasted text at
// once.
#pragma once

class QLineEdit;

enum class TextFieldRule {
    ProjectText, // anything but "=", "[" and "]"
    Zip,         // letters, digits, blanks and "-()+"
    Unfiltered,  // typed keys pass; pasted delimiters are still removed
};

void InstallTextFieldRule(QLineEdit* Edit, TextFieldRule Rule);
