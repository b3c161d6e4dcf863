// How the program tells the user something and asks a question: a fixed text,
// one of four icons and a set of buttons. The window shows a message box, the
// command-line tool writes to standard error, tests record.
#pragma once

#include <string>
#include <vector>

enum class MessageIcon { Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class UserMessages {
public:
    virtual ~UserMessages() = default;
    virtual MessageAnswer Show(const std::string& Text, MessageIcon Icon,
                               MessageButtons Buttons) = 0;
};

// Keeps every message and answers with a chosen answer (Ok by default).
class RecordedMessages : public UserMessages {
public:
    struct Message {
        std::string Text;
        MessageIcon Icon;
        MessageButtons Buttons;
    };

    MessageAnswer Show(const std::string& Text, MessageIcon Icon, MessageButtons Buttons) override {
        Messages.push_back({Text, Icon, Buttons});
        return Answer;
    }

    std::vector<Message> Messages;
    MessageAnswer Answer = MessageAnswer::Ok;
};
