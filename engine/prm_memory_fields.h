// Parameter edit fields held in memory: the forms' number fields for a program
// run without windows (the command-line tool, tests). Every field a parameter
// asks for exists; the texts behave like the window's edits.
#pragma once

#include "engine/parameter_registry.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class TPrmMemoryField : public TPrmEditField {
public:
    std::string Text() const override { return m_text; }
    void SetText(const std::string& Text) override { m_text = Text; }

private:
    std::string m_text;
};

class TPrmMemoryForms : public TPrmFormLocator {
public:
    TPrmFindResult FindEdit(int Form, const std::string& Name, TPrmEditField*& Edit) override {
        auto& field = m_fields[{Form, Name}];
        if (!field)
            field = std::make_unique<TPrmMemoryField>();
        Edit = field.get();
        return TPrmFindResult::Found;
    }

    // The field called Name on Form, or nullptr when no parameter asked for it.
    TPrmEditField* Field(int Form, const std::string& Name) const {
        const auto it = m_fields.find({Form, Name});
        return it == m_fields.end() ? nullptr : it->second.get();
    }

private:
    std::map<std::pair<int, std::string>, std::unique_ptr<TPrmMemoryField>> m_fields;
};
