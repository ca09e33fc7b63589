/*
 * Collects readings in a running sum with extremes until a reading from a later second arrives,
 * then hands out the finished second. A second without readings yields nothing, and the last one
 * comes out only through flush().
 */
#include "PressureDownsampler.h"

#include <algorithm>

namespace {
// Plain division rounds towards zero, which would put -1 ms into second 0; here it gives -(1000 /
// 1000) = -1.
qint64 secondOf(qint64 unixMs)
{
    // Floor, also before 1970.
    return unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
}
} // namespace

std::optional<PressureSample> PressureDownsampler::add(qint64 unixMs,
                                                       const std::array<float, PressureSample::kSensorCount> &psi,
                                                       quint8 relayMask, bool holdActive)
{
    std::optional<PressureSample> finished;
    const qint64 second = secondOf(unixMs);
    // This must come before the reset below: flush() copies the old second out and zeroes the
    // count, which triggers that reset.
    if (m_count > 0 && second > m_current.unixSeconds)
        finished = flush();
    if (m_count == 0) {
        m_current = PressureSample{};
        m_current.unixSeconds = second;
        m_current.min = psi;
        m_current.max = psi;
        m_sum = {};
    }
    for (int i = 0; i < PressureSample::kSensorCount; ++i) {
        m_sum[i] += psi[i];
        m_current.min[i] = std::min(m_current.min[i], psi[i]);
        m_current.max[i] = std::max(m_current.max[i], psi[i]);
    }
    m_current.relayMask |= relayMask;
    m_current.holdActive = m_current.holdActive || holdActive;
    ++m_count;
    return finished;
}

std::optional<PressureSample> PressureDownsampler::flush()
{
    if (m_count == 0)
        return std::nullopt;
    PressureSample done = m_current;
    for (int i = 0; i < PressureSample::kSensorCount; ++i)
        done.mean[i] = float(m_sum[i] / m_count);
    m_count = 0;
    return done;
}
