#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

#include <optional>

/// The simulated controller's non-volatile memory: its PIN and its saved
/// calibration. Values written survive a restart of the simulator.
class ControllerNvStore
{
public:
    virtual ~ControllerNvStore() = default;

    /// The stored PIN; none until one was set.
    virtual std::optional<QString> pin() const = 0;
    virtual void setPin(const QString &pin) = 0;

    /// The saved calibration of the three sensors; none until one was saved.
    virtual std::optional<QList<SensorCal>> calibrations() const = 0;
    virtual void setCalibrations(const QList<SensorCal> &calibrations) = 0;
};
