#pragma once

#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The rules of a pressure card: value text, state tone, bar fraction
/// and the hold-target line.
class PressureCardText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr float kFullScalePsi = 150.0f;

    using QObject::QObject;

    /// "--.-" while not authenticated, "ERR" with a failed converter, else
    /// the reading with one decimal ("en_US"); negative or NaN shows 0.0.
    Q_INVOKABLE static QString valueText(float psi, bool enabled, bool adsOk);
    /// Share of the bar to fill, 0 to 1.
    Q_INVOKABLE static float barFraction(float psi, bool enabled, bool adsOk);
    /// Value and bar: disabled while not authenticated, an error with a
    /// failed converter, else plain (the card's own colour).
    Q_INVOKABLE static AppTheme::Tone stateTone(bool enabled, bool adsOk);
    /// "CÉLpsi: " and the target truncated to a whole number; a single
    /// blank without a target or for one that has no whole number.
    Q_INVOKABLE static QString targetText(bool hasTarget, float target);
};
