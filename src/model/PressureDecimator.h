#pragma once

#include "PressureSample.h"

#include <vector>

/// Shrinks a stretch of the log to what a chart can draw: the time span is
/// cut into equal buckets and each keeps its samples' mean, lowest and
/// highest reading and whether a relay or the hold was on; empty buckets
/// are left out, so a gap stays a gap.
namespace PressureDecimator {

struct Bucket
{
    /// Middle of the bucket, Unix seconds.
    double unixSeconds = 0;
    std::array<float, PressureSample::kSensorCount> mean{};
    std::array<float, PressureSample::kSensorCount> min{};
    std::array<float, PressureSample::kSensorCount> max{};
    bool relayActive = false;
    bool holdActive = false;
};

/// \a samples oldest first; at most \a buckets buckets between \a fromUnix and \a toUnix.
std::vector<Bucket> decimate(const std::vector<PressureSample> &samples, qint64 fromUnix, qint64 toUnix, int buckets);

} // namespace PressureDecimator
