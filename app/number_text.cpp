/*
 * Thin Qt wrappers over the engine's text routines. The locale's separators go into the engine
 * once, and formatted numbers and the separators come back as QString.
 */
#include "app/number_text.h"

#include "engine/text_routines.h"

#include <QLocale>

void applyNumberSeparators(const QLocale& locale) {
    SetNumberSeparators(locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString());
}

QString numberText(double value, int decimals) {
    return QString::fromStdString(FloatToText(0, decimals, false, value));
}

QString decimalSeparatorText() {
    return QString::fromStdString(DecimalSeparator());
}

QString thousandSeparatorText() {
    return QString::fromStdString(ThousandSeparator());
}
