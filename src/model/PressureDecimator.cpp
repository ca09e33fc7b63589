/*
 * One pass over the samples opens a bucket whenever the index changes and sets its mean once the
 * next one opens or the input ends. This relies on time order: an older sample coming late would
 * open a second bucket for the same span.
 */
#include "PressureDecimator.h"

#include <algorithm>

namespace PressureDecimator {

std::vector<Bucket> decimate(const std::vector<PressureSample> &samples, qint64 fromUnix, qint64 toUnix, int buckets)
{
    std::vector<Bucket> out;
    if (buckets < 1 || toUnix <= fromUnix)
        return out;
    // At least a second wide: 10 seconds cut into 100 use only indexes 0 to 10.
    const double width = std::max(1.0, double(toUnix - fromUnix) / buckets);
    out.reserve(size_t(buckets));
    int current = -1;
    std::array<double, PressureSample::kSensorCount> sum{};
    int count = 0;
    const auto close = [&] {
        if (count == 0)
            return;
        for (int i = 0; i < PressureSample::kSensorCount; ++i)
            out.back().mean[i] = float(sum[i] / double(count));
    };
    for (const PressureSample &s : samples) {
        if (s.unixSeconds < fromUnix || s.unixSeconds > toUnix)
            continue;
        // A sample right at toUnix would fall one past the end: 0 to 100 in 10 buckets gives 10,
        // held to 9.
        const int index = std::min(buckets - 1, int(double(s.unixSeconds - fromUnix) / width));
        if (index != current) {
            close();
            current = index;
            Bucket b;
            b.unixSeconds = double(fromUnix) + (index + 0.5) * width;
            b.min = s.min;
            b.max = s.max;
            out.push_back(b);
            sum = {};
            count = 0;
        }
        Bucket &b = out.back();
        for (int i = 0; i < PressureSample::kSensorCount; ++i) {
            sum[i] += s.mean[i];
            b.min[i] = std::min(b.min[i], s.min[i]);
            b.max[i] = std::max(b.max[i], s.max[i]);
        }
        b.relayActive = b.relayActive || s.relayMask != 0;
        b.holdActive = b.holdActive || s.holdActive;
        ++count;
    }
    close();
    return out;
}

} // namespace PressureDecimator
