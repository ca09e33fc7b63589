#include "DigitFilter.h"

#include <QList>

QString DigitFilter::filter(const QString &text)
{
    // Whole code points, so a digit outside the BMP counts as one character;
    // a lone surrogate arrives as the replacement character and is dropped.
    QList<char32_t> digits;
    for (const char32_t ch : text.toUcs4()) {
        if (digits.size() == kPinLength)
            break;
        if (QChar::isNumber(ch))
            digits.append(ch);
    }
    return QString::fromUcs4(digits.constData(), digits.size());
}

bool DigitFilter::isComplete(const QString &pin)
{
    return pin.toUcs4().size() == kPinLength;
}
