#pragma once

#include "link/BleConnectionState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// What a screen reader says for the main screen's readings: each value
/// with its caption, its unit and its state in words, as a sighted driver
/// reads them off the screen.
class SpokenText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// "ELSŐ TENGELY: 12.3 psi", with ", cél: 65 psi" while a hold targets
    /// it; "nincs adat" while not authenticated, the converter's fault with
    /// a failed converter.
    Q_INVOKABLE static QString pressure(const QString &caption, float psi, bool enabled, bool adsOk, bool hasTarget,
                                        float target);
    /// "R1 ELÖL FEL.: bekapcsolva" or "kikapcsolva"; "nincs adat" while not
    /// authenticated. The caption's line break is read as a blank.
    Q_INVOKABLE static QString relay(const QString &caption, bool active, bool enabled);
    /// "Kapcsolat: " and the link state in words; while authenticated the
    /// controller's name.
    Q_INVOKABLE static QString link(BleConnectionState state, const QString &deviceName);
    /// The car-name button: the name shown and what pressing it does.
    Q_INVOKABLE static QString carNameButton(const QString &carName);
    /// A caption written over lines ("ELSŐ\nTENGELY") as one line.
    Q_INVOKABLE static QString oneLine(const QString &caption);
};
