// Character sets for filtering typed keys. A set holds character codes 0..255
// only; anything above code 255 is never in a set, so AcceptKeys discards it
// and RejectKeys lets it through.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <bitset>

class KeySet {
public:
    KeySet() = default;
    // The characters of Chars; those above code 255 are left out.
    KeySet(QStringView Chars);
    KeySet(const QString& Chars) : KeySet(QStringView(Chars)) {}
    KeySet(const char16_t* Chars) : KeySet(QStringView(Chars)) {}

    // Every code from First to Last.
    static KeySet Range(char16_t First, char16_t Last);

    bool contains(int Code) const { return Code >= 0 && Code < Size && m_codes.test(Code); }
    bool contains(QChar Key) const { return contains(int(Key.unicode())); }

    KeySet operator|(const KeySet& Other) const;
    bool operator==(const KeySet& Other) const = default;

private:
    static constexpr int Size = 256;
    std::bitset<Size> m_codes;
};

// The key becomes 0 (discarded) if it is in Set.
void RejectKeys(QChar& Key, const KeySet& Set);
void RejectKeys(int& Key, const KeySet& Set);

// The key becomes 0 (discarded) unless it is in Set.
void AcceptKeys(QChar& Key, const KeySet& Set);
void AcceptKeys(int& Key, const KeySet& Set);
