/*
 * Filters a line edit's keys as they are typed through KeyFilter: zip fields accept only zip
 * characters, project text rejects "=", "[" and "]", and Unfiltered installs no key filter. Every
 * rule, Unfiltered too, also cleans the whole text after each edit.
 */
#include "workspace/text_field_filters.h"

#include "app/project_document.h"
#include "ui/key_filter.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool Keeps(QChar Character, TextFieldRule Rule) {
    if (Rule == TextFieldRule::Zip)
        return IsZipCharacter(Character.unicode());
    // ProjectText and Unfiltered keep every character except the three delimiters.
    return Character != u'=' && Character != u'[' && Character != u']';
}

// Removes what the field must not hold from a pasted text at once.
void FilterPastedText(QLineEdit* Edit, TextFieldRule Rule) {
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit, Rule](const QString& Text) {
        QString clean;
        for (QChar c : Text)
            if (Keeps(c, Rule))
                clean += c;
        if (clean != Text) {
            const int removed = static_cast<int>(Text.size() - clean.size());
            // The cursor moves back by the number of characters removed, never below 0. For
            // example, cursor 5 with 2 removed gives 3.
            const int cursor = std::max(0, Edit->cursorPosition() - removed);
            // setText does not emit textEdited, so this handler does not run again on its own
            // result.
            Edit->setText(clean);
            Edit->setCursorPosition(cursor);
        }
    });
}

KeySet ZipKeys() {
    QString keys;
    // Only printable ASCII, 0x20 to 0x7E, is tried against IsZipCharacter.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        if (IsZipCharacter(c))
            keys += QChar(c);
    return KeySet(keys);
}

} // namespace

void InstallTextFieldRule(QLineEdit* Edit, TextFieldRule Rule) {
    switch (Rule) {
    case TextFieldRule::Zip:
        KeyFilter::install(Edit, KeyFilter::Mode::Accept, ZipKeys());
        break;
    case TextFieldRule::ProjectText:
        KeyFilter::install(Edit, KeyFilter::Mode::Reject, KeySet(u"=[]"));
        break;
    case TextFieldRule::Unfiltered:
        break;
    }
    FilterPastedText(Edit, Rule);
}
