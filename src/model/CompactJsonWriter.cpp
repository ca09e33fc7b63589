#include "CompactJsonWriter.h"

#include <charconv>
#include <iterator>

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr uchar kFirstPrintable = 0x20;
}

void CompactJsonWriter::open(char bracket)
{
    separate();
    m_out.append(bracket);
    m_needsComma = false;
}

void CompactJsonWriter::close(char bracket)
{
    m_out.append(bracket);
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
    for (const char c : text.toUtf8()) {
        const auto byte = uchar(c);
        if (c == '"' || c == '\\') {
            m_out.append('\\').append(c);
        } else if (byte < kFirstPrintable) {
            m_out.append("\\u00").append(kHexDigits[byte >> 4]).append(kHexDigits[byte & 0xf]);
        } else {
            m_out.append(c);
        }
    }
    m_out.append('"');
}
