#pragma once

#include <QString>

#include <optional>

/// Numbers as the user sees them: printf "%.Nf" in the en_US locale (a
/// decimal point, no grouping, ties to even) whatever the process locale.
/// What the controller is sent is the link's own format.
class DisplayNumber
{
public:
    static constexpr int kPsiDecimals = 1;
    static constexpr int kVoltDecimals = 3;
    static constexpr int kSlopeDecimals = 2;
    /// The most digits fixed() writes after the point.
    static constexpr int kMaxDecimals = 20;

    /// In place of a pressure there is none to show.
    static inline const QString kNoPressure = QStringLiteral("--.-");
    /// In place of a voltage there is none to show.
    static inline const QString kNoVoltage = QStringLiteral("-");

    /// \a value with \a decimals (0 to kMaxDecimals) digits after the point,
    /// as it is: "-0.0", "nan", "-inf".
    static QString fixed(float value, int decimals);

    /// "65.0", sign as it is.
    static QString psi(float value);
    /// A live reading, "65.0"; one below zero (or NaN) shows 0.0.
    static QString reading(float psi);
    /// reading(), or "--.-" when \a shown is false.
    static QString reading(float psi, bool shown);
    /// A pressure in a field the driver edits: "65" when whole, else "65.5".
    static QString editablePsi(float value);
    /// Cut toward zero to a whole number; none when not finite or beyond 64 bits.
    static std::optional<qint64> wholePsi(float value);

    /// "1.234 V".
    static QString volts(float value);
    /// volts(), or "-" when \a shown is false.
    static QString volts(float value, bool shown);
    /// "37.50 psi/V".
    static QString psiPerVolt(float value);
};
