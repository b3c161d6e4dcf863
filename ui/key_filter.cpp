/*
 * An event filter that checks each character a key press would type against a KeySet, and drops
 * the press when the set discards one. Presses without text, with control characters, or made as
 * shortcuts pass untouched.
 */
#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsShortcut(Qt::KeyboardModifiers modifiers) {
    // AltGr arrives as Ctrl+Alt on Windows and types ordinary characters.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Ctrl together with Alt is typing (AltGr), not a shortcut; Meta counts as a shortcut with or
    // without other modifiers.
    return (ctrl && !alt) || modifiers.testFlag(Qt::MetaModifier);
}

} // namespace

KeyFilter::KeyFilter(Mode mode, const KeySet& set, QObject* parent)
    : QObject(parent), m_mode(mode), m_set(set) {}

KeyFilter* KeyFilter::install(QWidget* edit, Mode mode, const KeySet& set) {
    if (edit == nullptr)
        return nullptr;
    // The filter is parented to the edit, so Qt deletes it together with the edit.
    auto* filter = new KeyFilter(mode, set, edit);
    edit->installEventFilter(filter);
    return filter;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const QString text = keyEvent->text();
    if (text.isEmpty() || IsShortcut(keyEvent->modifiers()))
        return false;
    for (QChar key : text) {
        if (key.category() == QChar::Other_Control)
            return false;
    }
    for (QChar key : text) {
        if (m_mode == Mode::Accept)
            AcceptKeys(key, m_set);
        else
            RejectKeys(key, m_set);
        // AcceptKeys or RejectKeys nulls a discarded character. Returning true swallows the whole
        // key press, so one discarded character drops all of the press's text.
        if (key.isNull())
            return true;
    }
    return false;
}
