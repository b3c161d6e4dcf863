// Applies a character set to the keys typed into an edit, so a form filters
// an edit in one line:
//
//     KeyFilter::install(edit, KeyFilter::Mode::Accept, u"0123456789");
//
// Only printable characters are filtered. Keys without text (arrows, Home,
// Delete), control characters (Backspace, Tab, Enter, Escape) and Ctrl or
// Command shortcuts (select all, copy, paste, undo) always get through.
#pragma once

#include "ui/key_set.h"

#include <QObject>

class QWidget;

class KeyFilter : public QObject {
    Q_OBJECT

public:
    enum class Mode {
        Accept, // only the characters of the set get through
        Reject, // the characters of the set are discarded
    };

    KeyFilter(Mode mode, const KeySet& set, QObject* parent = nullptr);

    // Installs a filter on edit that lives as long as the edit; nullptr for a
    // missing edit.
    static KeyFilter* install(QWidget* edit, Mode mode, const KeySet& set);

    Mode mode() const { return m_mode; }
    const KeySet& keySet() const { return m_set; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Mode m_mode;
    KeySet m_set;
};
