/*
 * Builds JSON by appending tokens to one byte array. Keys, values and opening brackets first call
 * separate(), which adds a comma if the token before them finished an element. The writer does not
 * track nesting, so callers must pair the brackets and follow each key with one value.
 */
#include "CompactJsonWriter.h"

#include <charconv>
#include <iterator>

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr uchar kFirstPrintable = 0x20;
} // namespace

void CompactJsonWriter::open(char bracket)
{
    separate();
    m_out.append(bracket);
    m_needsComma = false;
}

void CompactJsonWriter::close(char bracket)
{
    m_out.append(bracket);
    // The closed container is itself a finished element of its parent, so one flag serves every
    // depth: in [[1],2] it brings the comma before the 2.
    m_needsComma = true;
}

void CompactJsonWriter::separate()
{
    if (m_needsComma)
        m_out.append(',');
}

void CompactJsonWriter::key(QStringView name)
{
    separate();
    appendString(name);
    m_out.append(':');
    m_needsComma = false;
}

void CompactJsonWriter::value(QStringView text)
{
    separate();
    appendString(text);
    m_needsComma = true;
}

void CompactJsonWriter::value(int number)
{
    separate();
    m_out.append(QByteArray::number(number));
    m_needsComma = true;
}

void CompactJsonWriter::value(float number)
{
    separate();
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), number).ptr;
    m_out.append(text, int(end - text));
    m_needsComma = true;
}

void CompactJsonWriter::appendString(QStringView text)
{
    m_out.append('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        // A proper pair stays in the current run, because toUtf8() must see both halves together.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // A lone surrogate (a JSON "\ud800" reads as one) has no UTF-8 form;
        // the escape keeps it as it was read.
        appendUtf8(text.sliced(runStart, i - runStart));
        appendEscape(c.unicode());
        runStart = i + 1;
    }
    appendUtf8(text.sliced(runStart));
    m_out.append('"');
}

void CompactJsonWriter::appendUtf8(QStringView text)
{
    for (const char c : text.toUtf8()) {
        // Unsigned, since bytes of multi-byte characters could be negative as char and would then
        // pass for control characters.
        const auto byte = uchar(c);
        if (c == '"' || c == '\\')
            m_out.append('\\').append(c);
        else if (byte < kFirstPrintable)
            appendEscape(byte);
        else
            m_out.append(c);
    }
}

void CompactJsonWriter::appendEscape(char16_t unit)
{
    m_out.append("\\u")
        .append(kHexDigits[(unit >> 12) & 0xf])
        .append(kHexDigits[(unit >> 8) & 0xf])
        .append(kHexDigits[(unit >> 4) & 0xf])
        .append(kHexDigits[unit & 0xf]);
}
