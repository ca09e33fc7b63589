#include "DisplayNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

QString DisplayNumber::fixed(float value, int decimals)
{
    // to_chars is printf in the C locale, whose numbers read as en_US ones,
    // independent of setlocale(). The largest float has 39 whole digits.
    char buffer[64 + kMaxDecimals];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed,
                                      std::clamp(decimals, 0, kMaxDecimals));
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString DisplayNumber::psi(float value)
{
    return fixed(value, kPsiDecimals);
}

QString DisplayNumber::reading(float psi)
{
    // A sensor a little below zero, a NaN and -0.0 (which prints "-0.0") all show 0.0.
    return DisplayNumber::psi(psi > 0 ? psi : 0.0f);
}

QString DisplayNumber::reading(float psi, bool shown)
{
    return shown ? reading(psi) : kNoPressure;
}

QString DisplayNumber::editablePsi(float value)
{
    if (std::isfinite(value) && std::trunc(value) == value) {
        // + 0 turns -0 into 0, which would otherwise print its sign.
        return fixed(value + 0.0f, 0);
    }
    return psi(value);
}

std::optional<qint64> DisplayNumber::wholePsi(float value)
{
    // Whole numbers of magnitude below 2^63 fit a signed 64-bit integer.
    static constexpr double kLimit = 9223372036854775808.0;
    const double whole = std::trunc(double(value));
    if (!std::isfinite(whole) || whole >= kLimit || whole < -kLimit)
        return std::nullopt;
    return qint64(whole);
}

QString DisplayNumber::volts(float value)
{
    return fixed(value, kVoltDecimals) + QStringLiteral(" V");
}

QString DisplayNumber::volts(float value, bool shown)
{
    return shown ? volts(value) : kNoVoltage;
}

QString DisplayNumber::psiPerVolt(float value)
{
    return fixed(value, kSlopeDecimals) + QStringLiteral(" psi/V");
}
