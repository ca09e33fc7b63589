#pragma once

#include "model/Records.h"
#include "ui/theme/AppTheme.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

/// The texts and tones of the auto-hold section's status box: the live
/// pressures against the hold targets and the status line.
class AutoHoldText
{
    Q_DECLARE_TR_FUNCTIONS(AutoHoldText)

public:
    static inline const QString kUnit = QStringLiteral("PSI");
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kStoppedByDevice = QT_TR_NOOP(
        "⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés).");
    static constexpr const char *kHoldOff = QT_TR_NOOP("Nyomástartás kikapcsolva");

    /// The reading with one decimal ("en_US"), negative readings as 0.0;
    /// "--.-" while not logged in.
    static QString liveValueText(float psi, bool authenticated);
    static AppTheme::Tone liveValueTone(bool authenticated);

    /// The target cut to a whole number; none without a target or for one
    /// that has no whole number (not finite, beyond 64 bits).
    static std::optional<qint64> wholeTarget(std::optional<float> target);
    /// "cél: 65" under a column with a target, else "PSI".
    static QString unitText(std::optional<float> target);
    /// A column with a target reads as held.
    static AppTheme::Tone unitTone(std::optional<float> target);

    /// The warning when the controller stopped the hold, else the held
    /// preset's name ("egyedi érték" when none matches), else "kikapcsolva".
    static QString statusText(const HoldState &hold, std::optional<int> activeIndex,
                              const QList<PressurePreset> &presets);
    /// A stopped hold is a fault, even while it still reads as active.
    static AppTheme::Tone statusTone(const HoldState &hold);
    /// The status box's outline: lit while the hold runs.
    static AppTheme::Tone holdTone(bool holdActive);
};
