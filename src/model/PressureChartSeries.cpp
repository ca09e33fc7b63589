/*
 * Sums, extremes and counts build up in a gapless deque of fixed-width slots, so a sample's slot
 * is found by arithmetic, not by a search. setWindow() has to come before add(), which ignores
 * times outside the stretch and grows the deque at either end. buckets() works out the means on
 * copies, so more samples can follow.
 */
#include "PressureChartSeries.h"

#include <algorithm>

PressureChartSeries::PressureChartSeries(qint64 widthSeconds) : m_width(std::max<qint64>(1, widthSeconds)) {}

// With a width of 10, second 25 gives bucket 2 and second -5 gives -(14 / 10) = -1; plain division
// would put it in 0.
qint64 PressureChartSeries::indexOf(qint64 unixSeconds) const
{
    // Rounded down, also before 1970.
    return unixSeconds >= 0 ? unixSeconds / m_width : -((-unixSeconds + m_width - 1) / m_width);
}

void PressureChartSeries::setWindow(qint64 fromUnix, qint64 toUnix)
{
    m_from = fromUnix;
    m_to = toUnix;
    const qint64 first = indexOf(fromUnix);
    const qint64 last = indexOf(toUnix);
    while (!m_slots.empty() && (m_first < first || m_first + qint64(m_slots.size()) - 1 > last)) {
        // Older buckets go as the stretch moves on; newer ones only when the
        // clock went back past them.
        Slot &gone = m_first < first ? m_slots.front() : m_slots.back();
        m_samples -= gone.count;
        if (m_first < first) {
            m_slots.pop_front();
            ++m_first;
        } else {
            m_slots.pop_back();
        }
    }
}

void PressureChartSeries::add(const PressureSample &s)
{
    if (s.unixSeconds < m_from || s.unixSeconds > m_to)
        return;
    const qint64 index = indexOf(s.unixSeconds);
    if (m_slots.empty())
        m_first = index;
    // Empty slots fill a gap, so that index - m_first stays a slot's position.
    while (index < m_first) {
        m_slots.emplace_front();
        --m_first;
    }
    while (index >= m_first + qint64(m_slots.size()))
        m_slots.emplace_back();
    Slot &slot = m_slots[size_t(index - m_first)];
    PressureDecimator::Bucket &b = slot.bucket;
    // A new slot's zeros would pass for real readings, so the first sample replaces them.
    if (slot.count == 0) {
        b.min = s.min;
        b.max = s.max;
    }
    for (int i = 0; i < PressureSample::kSensorCount; ++i) {
        slot.sum[i] += s.mean[i];
        b.min[i] = std::min(b.min[i], s.min[i]);
        b.max[i] = std::max(b.max[i], s.max[i]);
    }
    b.relayActive = b.relayActive || s.relayMask != 0;
    b.holdActive = b.holdActive || s.holdActive;
    ++slot.count;
    ++m_samples;
    m_newest = std::max(m_newest, s.unixSeconds);
}

std::vector<PressureDecimator::Bucket> PressureChartSeries::buckets() const
{
    std::vector<PressureDecimator::Bucket> out;
    out.reserve(m_slots.size());
    qint64 index = m_first;
    for (const Slot &slot : m_slots) {
        if (slot.count > 0) {
            PressureDecimator::Bucket b = slot.bucket;
            for (int i = 0; i < PressureSample::kSensorCount; ++i)
                b.mean[i] = float(slot.sum[i] / slot.count);
            const double middle = (double(index) + 0.5) * double(m_width);
            // With a width of 10 and a stretch from 27, bucket 2 has its middle at 25 and is
            // stamped 27.
            b.unixSeconds = std::clamp(middle, double(m_from), double(m_to));
            out.push_back(b);
        }
        ++index;
    }
    return out;
}
