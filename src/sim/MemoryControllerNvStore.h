#pragma once

#include "ControllerNvStore.h"

#include <algorithm>

#include <functional>

/// Non-volatile memory that lasts as long as the object (tests, throw-away runs).
class MemoryControllerNvStore final : public ControllerNvStore
{
public:
    /// \a unixSeconds dates the air stored (none: it is read as just stored).
    explicit MemoryControllerNvStore(std::function<qint64()> unixSeconds = {}) : m_unixSeconds(std::move(unixSeconds))
    {}

    std::optional<Air> air() const override
    {
        if (!m_air)
            return std::nullopt;
        Air air{*m_air, 0};
        if (m_unixSeconds)
            air.secondsAgo = std::max<qint64>(0, m_unixSeconds() - m_airStoredAt);
        return air;
    }
    void setAir(const std::array<float, 3> &psi) override
    {
        m_air = psi;
        m_airStoredAt = m_unixSeconds ? m_unixSeconds() : 0;
    }
    std::optional<QString> pin() const override { return m_pin; }
    void setPin(const QString &pin) override { m_pin = pin; }
    std::optional<QList<SensorCal>> calibrations() const override { return m_calibrations; }
    void setCalibrations(const QList<SensorCal> &calibrations) override { m_calibrations = calibrations; }

private:
    std::function<qint64()> m_unixSeconds;
    std::optional<std::array<float, 3>> m_air;
    qint64 m_airStoredAt = 0;
    std::optional<QString> m_pin;
    std::optional<QList<SensorCal>> m_calibrations;
};
