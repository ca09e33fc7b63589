#pragma once

#include "PressureSample.h"

#include <QList>

#include <optional>

/// Folds the readings of each second into one PressureSample, so a log of
/// several readings a second keeps one sample a second without losing a
/// short spike (its min and max stay).
class PressureDownsampler
{
public:
    /// One reading at \a unixMs. Returns the finished sample of the second
    /// before when this reading starts a new one; a reading older than the
    /// second under way counts towards it (the clock stepped back).
    std::optional<PressureSample> add(qint64 unixMs, const std::array<float, PressureSample::kSensorCount> &psi,
                                      quint8 relayMask, bool holdActive);
    /// The second under way as it is so far, and starts afresh; none when empty.
    std::optional<PressureSample> flush();
    bool isEmpty() const { return m_count == 0; }

private:
    PressureSample m_current;
    std::array<double, PressureSample::kSensorCount> m_sum{};
    int m_count = 0;
};
