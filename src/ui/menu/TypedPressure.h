#pragma once

#include <QStringView>

#include <optional>

/// A pressure as the driver types it into a field, read the en_US way
/// whatever the locale: spaces and tabs trimmed at both ends, "," taken as
/// ".", then the whole text one decimal number (sign, digits, fraction,
/// exponent). None for anything else: an empty text, a second separator,
/// hexadecimal, "inf" or "nan".
namespace TypedPressure {

std::optional<float> parse(QStringView text);

} // namespace TypedPressure
