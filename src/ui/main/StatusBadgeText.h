#pragma once

#include "link/BleConnectionState.h"
#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The rules of the link-state badge: its word and its tone.
class StatusBadgeText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString kNamePrefix = QStringLiteral("Zarvek Air Ride ");

    using QObject::QObject;

    /// The word for \a state; while authenticated the device name without
    /// the controllers' name prefix, "AKTÍV" when nothing is left.
    Q_INVOKABLE static QString text(BleConnectionState state, const QString &deviceName);
    Q_INVOKABLE static AppTheme::Tone tone(BleConnectionState state);
    /// Only the dot of an authenticated link blinks.
    Q_INVOKABLE static bool pulses(BleConnectionState state);
};
