// A small JSON writer that appends to a string: objects one member a line,
// arrays on one line, numbers in their shortest round-trip form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    explicit JsonWriter(std::string& Out) : m_out(Out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next value is this member of the enclosing object.
    void Key(std::string_view Name);

    // Doubles and floats in the shortest text that reads back to the same
    // value; infinities and not-a-number as the strings "+Inf", "-Inf", "Nan".
    void Number(double Value);
    void Number(float Value);
    void Integer(std::int64_t Value);
    void Bool(bool Value);
    void Null();
    // UTF-8 text; a byte that is no part of valid UTF-8 becomes U+FFFD.
    void String(std::string_view Text);

private:
    struct Level {
        bool IsObject;
        bool Empty;
        bool HoldsObjects; // an array of objects puts each on lines of its own
    };
    void BeforeValue();
    void NewLine();

    std::string& m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

// Appends Text to Out as a JSON string literal, quotes included.
void AppendJsonString(std::string& Out, std::string_view Text);
