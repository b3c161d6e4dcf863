#include "key_set.h"

TKeySet::TKeySet(QStringView Chars) {
    for (const QChar key : Chars) {
        if (key.unicode() < Size)
            m_codes.set(key.unicode());
    }
}

TKeySet TKeySet::Range(char16_t First, char16_t Last) {
    TKeySet set;
    for (int code = First; code <= Last && code < Size; ++code)
        set.m_codes.set(code);
    return set;
}

TKeySet TKeySet::operator|(const TKeySet& Other) const {
    TKeySet set;
    set.m_codes = m_codes | Other.m_codes;
    return set;
}

void RejectKeys(QChar& Key, const TKeySet& Set) {
    if (Set.contains(Key))
        Key = QChar();
}

void RejectKeys(int& Key, const TKeySet& Set) {
    if (Set.contains(Key))
        Key = 0;
}

void AcceptKeys(QChar& Key, const TKeySet& Set) {
    if (!Set.contains(Key))
        Key = QChar();
}

void AcceptKeys(int& Key, const TKeySet& Set) {
    if (!Set.contains(Key))
        Key = 0;
}
