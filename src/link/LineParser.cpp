#include "LineParser.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// strtof follows the process locale; the controller always writes a decimal point.
locale_t cLocale()
{
    static const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return kCLocale;
}

bool isSpaceSeparator(QChar c)
{
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

// Plain decimal notation, which from_chars reads exactly as strtof does.
bool isPlainDecimal(const char *begin, const char *end)
{
    for (const char *p = begin; p != end; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> LineParser::lineFromNotification(QByteArrayView bytes)
{
    // Controller lines are ASCII, which is valid UTF-8 and needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes).trimmed();
    // A leading BOM stays part of the line, as any other character would.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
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
    // Numbers are short; a longer piece gets a heap buffer.
    char stackBuffer[64];
    std::string heapBuffer;
    char *const ascii = text.size() < qsizetype(sizeof stackBuffer)
                            ? stackBuffer
                            : (heapBuffer.resize(size_t(text.size()) + 1), heapBuffer.data());
    char *last = ascii;
    for (QChar c : text) {
        // Nothing outside printable ASCII belongs to the syntax; strtof would
        // also skip leading white space, which a piece may not have.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
        *last++ = char(c.unicode());
    }
    if (isPlainDecimal(ascii, last)) {
        // Much faster than strtof; out-of-range values take the strtof path below.
        float value = 0;
        const auto [ptr, ec] = std::from_chars(ascii, last, value);
        if (ec == std::errc())
            return ptr == last ? std::optional<float>(value) : std::nullopt;
        if (ec != std::errc::result_out_of_range)
            return std::nullopt;
    }
    *last = '\0';
    char *end = nullptr;
    const float value = strtof_l(ascii, &end, cLocale());
    if (end != last)
        return std::nullopt;
    return value;
}

std::optional<QList<float>> LineParser::parseFloats(QStringView text)
{
    QList<float> values;
    values.reserve(text.count(u',') + 1);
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
    // An empty list without storage: Qt 6.4 hands a null pointer to memcmp
    // when comparing an empty list that has storage with one that has none.
    if (values.isEmpty())
        return QList<float>();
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
