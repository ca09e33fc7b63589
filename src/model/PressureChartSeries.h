#pragma once

#include "PressureDecimator.h"
#include "PressureSample.h"

#include <deque>
#include <limits>
#include <vector>

/// A chart's points over a sliding stretch of the log, kept up a sample at a
/// time: buckets of a fixed width on whole multiples of it since 1970, so a
/// stretch that moves on keeps its buckets and only drops the oldest. It
/// holds a few hundred buckets whatever the number of samples; samples may
/// come in any order (a clock set back).
class PressureChartSeries
{
public:
    explicit PressureChartSeries(qint64 widthSeconds = 1);

    qint64 widthSeconds() const { return m_width; }
    /// The stretch shown; buckets wholly before \a fromUnix are dropped.
    void setWindow(qint64 fromUnix, qint64 toUnix);
    /// Ignored outside the stretch.
    void add(const PressureSample &sample);

    /// The buckets holding samples, oldest first, each stamped at its middle
    /// (kept inside the stretch).
    std::vector<PressureDecimator::Bucket> buckets() const;
    /// Samples in the buckets.
    qint64 sampleCount() const { return m_samples; }
    /// The newest sample's time; none yet: the lowest qint64.
    qint64 newestUnixSeconds() const { return m_newest; }
    /// Memory the buckets take, for the benchmarks.
    qint64 bytesHeld() const { return qint64(m_slots.size() * sizeof(Slot)); }

private:
    struct Slot
    {
        PressureDecimator::Bucket bucket;
        std::array<double, PressureSample::kSensorCount> sum{};
        int count = 0;
    };
    qint64 indexOf(qint64 unixSeconds) const;

    qint64 m_width;
    qint64 m_from = 0;
    qint64 m_to = 0;
    // m_slots[0] is the bucket of index m_first (time / width, rounded down).
    std::deque<Slot> m_slots;
    qint64 m_first = 0;
    qint64 m_samples = 0;
    qint64 m_newest = std::numeric_limits<qint64>::min();
};
