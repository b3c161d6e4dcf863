// User messages as the desktop shows them: a modal message box with the
// program's title, one of four icons and the buttons the command asks for.
#pragma once

#include "storage/user_messages.h"

class QWidget;

class WidgetMessages : public UserMessages {
public:
    explicit WidgetMessages(QWidget* Parent = nullptr) : m_parent(Parent) {}
    void SetParent(QWidget* Parent) { m_parent = Parent; }
    MessageAnswer Show(const std::string& Text, MessageIcon Icon, MessageButtons Buttons) override;

private:
    QWidget* m_parent;
};
