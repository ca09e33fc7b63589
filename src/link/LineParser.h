#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/// The text rules for lines the controller sends: how a notification
/// becomes a line and how numbers inside a line are read.
class LineParser
{
public:
    /// The line a notification carries: valid UTF-8, white space and line
    /// breaks removed at both ends. None when the bytes are not valid UTF-8.
    static std::optional<QString> lineFromNotification(QByteArrayView bytes);

    /// Comma-separated 32-bit floats in C strtof syntax; empty pieces are
    /// skipped, spaces and tabs around a piece allowed. None when a piece
    /// does not read whole.
    static std::optional<QList<float>> parseFloats(QStringView text);

    /// One float in C strtof syntax, the whole of \a text (no surrounding white space).
    static std::optional<float> parseFloat(QStringView text);

    /// A decimal integer: optional sign, then ASCII digits only, within 64 bits.
    static std::optional<qint64> parseInteger(QStringView text);

    /// \a text without spaces, tabs and other space separators at both ends (line breaks stay).
    static QStringView trimSpaces(QStringView text);
};
