#include "LineParser.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// strtof follows the process locale; the controller always writes a decimal point.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isSpaceSeparator(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<QString> LineParser::lineFromNotification(QByteArrayView bytes)
{
    // A leading BOM stays part of the line, as any other character would.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless
                                                     | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return std::move(text).trimmed();
}

QStringView LineParser::trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceSeparator(text[begin]))
        ++begin;
    while (end > begin && isSpaceSeparator(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<float> LineParser::parseFloat(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QVarLengthArray<char, 64> ascii;
    ascii.reserve(text.size() + 1);
    for (QChar c : text) {
        // Nothing outside printable ASCII belongs to the syntax; strtof would
        // also skip leading white space, which a piece may not have.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    ascii.append('\0');
    char *end = nullptr;
    const float value = strtof_l(ascii.data(), &end, cLocale());
    if (end != ascii.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<QList<float>> LineParser::parseFloats(QStringView text)
{
    QList<float> values;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype comma = text.indexOf(u',', start);
        if (comma < 0)
            comma = text.size();
        const QStringView piece = text.sliced(start, comma - start);
        if (!piece.isEmpty()) {
            const std::optional<float> value = parseFloat(trimSpaces(piece));
            if (!value)
                return std::nullopt;
            values.append(*value);
        }
        start = comma + 1;
    }
    return values;
}

std::optional<qint64> LineParser::parseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate towards the sign so the most negative value fits.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (negative) {
            if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
                return std::nullopt;
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
        }
    }
    return value;
}
