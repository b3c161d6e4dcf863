/*
 * Builds and combines the 256-code bitsets behind KeySet, plus helpers that null a typed key
 * according to membership. Codes 256 and above are dropped on the way in.
 */
#include "ui/key_set.h"

KeySet::KeySet(QStringView Chars) {
    for (const QChar key : Chars) {
        if (key.unicode() < Size)
            m_codes.set(key.unicode());
    }
}

KeySet KeySet::Range(char16_t First, char16_t Last) {
    KeySet set;
    // The int counter, capped below 256, ends the loop even when Last is the largest char16_t. A
    // First above Last gives an empty set.
    for (int code = First; code <= Last && code < Size; ++code)
        set.m_codes.set(code);
    return set;
}

KeySet KeySet::operator|(const KeySet& Other) const {
    KeySet set;
    set.m_codes = m_codes | Other.m_codes;
    return set;
}

void RejectKeys(QChar& Key, const KeySet& Set) {
    if (Set.contains(Key))
        Key = QChar();
}

void RejectKeys(int& Key, const KeySet& Set) {
    if (Set.contains(Key))
        Key = 0;
}

void AcceptKeys(QChar& Key, const KeySet& Set) {
    if (!Set.contains(Key))
        Key = QChar();
}

void AcceptKeys(int& Key, const KeySet& Set) {
    if (!Set.contains(Key))
        Key = 0;
}
