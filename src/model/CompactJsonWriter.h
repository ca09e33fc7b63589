#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

/// Writes compact JSON text straight into bytes. Through QJsonObject and
/// QJsonDocument a persist() of fifty controllers took 1.5 ms, this way
/// 0.35 ms. Callers write keys in the order they want and never pass
/// non-finite numbers.
class CompactJsonWriter
{
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(QStringView name);

    void value(QStringView text);
    void value(int number);
    /// The float's shortest form that reads back as the same float (65.03, not 65.0299987).
    void value(float number);

    QByteArray take() { return std::move(m_out); }

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void appendString(QStringView text);
    void appendUtf8(QStringView text);
    void appendEscape(char16_t unit);

    QByteArray m_out;
    bool m_needsComma = false;
};
