// Numbers as the windows and the report show them: a fixed number of
// decimals, the user's decimal separator and the whole part grouped by threes.
// The separators are the user's locale's, taken once at start-up; the engine
// reads typed numbers with the same pair.
#pragma once

#include <QString>

class QLocale;

// Hands the locale's decimal and thousands separators to the engine, once at
// start-up, before any window exists; every number on screen then uses them.
void applyNumberSeparators(const QLocale& locale);

// Value with exactly `decimals` decimals: "1,234.5" (one decimal, English).
QString numberText(double value, int decimals = 0);

// The separators in use, for the keys a number field lets through.
QString decimalSeparatorText();
QString thousandSeparatorText();
