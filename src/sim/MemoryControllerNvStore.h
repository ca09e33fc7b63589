#pragma once

#include "ControllerNvStore.h"

/// Non-volatile memory that lasts as long as the object (tests, throw-away runs).
class MemoryControllerNvStore final : public ControllerNvStore
{
public:
    std::optional<QString> pin() const override { return m_pin; }
    void setPin(const QString &pin) override { m_pin = pin; }
    std::optional<QList<SensorCal>> calibrations() const override { return m_calibrations; }
    void setCalibrations(const QList<SensorCal> &calibrations) override { m_calibrations = calibrations; }

private:
    std::optional<QString> m_pin;
    std::optional<QList<SensorCal>> m_calibrations;
};
