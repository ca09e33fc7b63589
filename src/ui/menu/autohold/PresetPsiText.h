#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// Pressures of the preset cards as text: what the driver types and what a
/// stored value looks like in a field. Decimal point whatever the locale.
class PresetPsiText
{
public:
    /// Highest target a preset may hold, psi (inclusive; the lowest is 0).
    static constexpr float kMaxPsi = 200.0f;

    /// A typed pressure: spaces and tabs trimmed at both ends, every "," read
    /// as ".", then the whole text one number (sign, digits, fraction,
    /// exponent). None for anything else, an empty text or a second separator.
    static std::optional<float> parse(QStringView text);
    /// A stored pressure for a field: "65" when whole, else "65.5".
    static QString format(float psi);
    /// Within 0 to kMaxPsi, both inclusive.
    static bool inRange(float psi);
};
