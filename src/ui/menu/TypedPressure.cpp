/*
 * Checks typed text against a strict decimal grammar before the actual float conversion.
 */
#include "TypedPressure.h"

#include "link/LineParser.h"

namespace {

bool isDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts.
    return c >= u'0' && c <= u'9';
}

// Sign, digits with an optional fraction (".5" and "5." included), optional
// exponent; strtof would also take "inf", "nan" and hexadecimal numbers.
bool isDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && isDigit(text[i]); ++i)
            ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and
    // "+" fail.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++exponentDigits;
        // Rejects "5e" and "5e+".
        if (exponentDigits == 0)
            return false;
    }
    // Leftover text means failure: "1.2.3" stops at the second point, at 3 of 5 characters.
    return i == n;
}

} // namespace

namespace TypedPressure {

std::optional<float> parse(QStringView text)
{
    QString number = LineParser::trimSpaces(text).toString();
    // Replaces every comma, so "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5" and is
    // rejected.
    number.replace(u',', u'.');
    if (!isDecimalNumber(number))
        return std::nullopt;
    return LineParser::parseFloat(number);
}

} // namespace TypedPressure
