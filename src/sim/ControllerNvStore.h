#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

/// The simulated controller's non-volatile memory: its PIN and its saved
/// calibration, and the air its springs and tank held when the simulator
/// last stopped (a car keeps its air while the app is closed). Values
/// written survive a restart of the simulator.
class ControllerNvStore
{
public:
    /// Front, tank and rear, psi, and how long ago they were stored.
    struct Air
    {
        std::array<float, 3> psi{};
        qint64 secondsAgo = 0;
    };

    virtual ~ControllerNvStore() = default;

    /// The air stored last; none until some was.
    virtual std::optional<Air> air() const = 0;
    /// Stores \a psi (front, tank, rear) as of now.
    virtual void setAir(const std::array<float, 3> &psi) = 0;

    /// The stored PIN; none until one was set.
    virtual std::optional<QString> pin() const = 0;
    virtual void setPin(const QString &pin) = 0;

    /// The saved calibration of the three sensors; none until one was saved.
    virtual std::optional<QList<SensorCal>> calibrations() const = 0;
    virtual void setCalibrations(const QList<SensorCal> &calibrations) = 0;
};
