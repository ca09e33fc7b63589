/*
 * Reduces a ramp of one sample per second to a few buckets and checks their values, their times
 * and which of them exist. The ramp's value equals its second, so the expected numbers can be read
 * off the time.
 */
#include "model/PressureDecimator.h"

#include "StrictWarnings.h"

#include <QTest>

namespace {
constexpr qint64 kStart = 1'700'000'000;

// Leaves out seconds from skipFrom up to but not including skipTo; the defaults skip none.
std::vector<PressureSample> ramp(int seconds, int skipFrom = -1, int skipTo = -1)
{
    std::vector<PressureSample> samples;
    for (int t = 0; t < seconds; ++t) {
        if (t >= skipFrom && t < skipTo)
            continue;
        PressureSample s;
        s.unixSeconds = kStart + t;
        s.mean = {float(t), 100, 50};
        s.min = {float(t) - 1, 100, 50};
        s.max = {float(t) + 1, 100, 50};
        s.relayMask = t == 42 ? 1 : 0;
        samples.push_back(s);
    }
    return samples;
}
} // namespace

class tst_PressureDecimator : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void bucketsKeepMeanAndExtremes()
    {
        const auto buckets = PressureDecimator::decimate(ramp(100), kStart, kStart + 100, 10);
        QCOMPARE(buckets.size(), size_t(10));
        // Seconds 0 to 9 average 4.5. The extremes come from the samples' own min and max, so they
        // reach -1 and 10.
        QCOMPARE(buckets[0].mean[0], 4.5f);
        QCOMPARE(buckets[0].min[0], -1.f);
        QCOMPARE(buckets[0].max[0], 10.f);
        QCOMPARE(buckets[0].unixSeconds, kStart + 5.0);
        QVERIFY(buckets[4].relayActive);
        QVERIFY(!buckets[3].relayActive && !buckets[5].relayActive);
    }

    void aGapStaysAGap()
    {
        const auto buckets = PressureDecimator::decimate(ramp(100, 30, 60), kStart, kStart + 100, 10);
        // Three of the ten buckets are empty and are dropped, so index 3 covers seconds 60 to 69,
        // with its middle at 65.
        QCOMPARE(buckets.size(), size_t(7));
        QCOMPARE(buckets[3].unixSeconds, kStart + 65.0);
    }

    void moreBucketsThanSeconds()
    {
        const auto buckets = PressureDecimator::decimate(ramp(10), kStart, kStart + 10, 1000);
        QCOMPARE(buckets.size(), size_t(10));
        QCOMPARE(buckets[9].mean[0], 9.f);
    }

    void outsideTheSpanIsLeftOut()
    {
        const auto buckets = PressureDecimator::decimate(ramp(100), kStart + 50, kStart + 59, 100);
        // The end of the span is included: 50 to 59 gives ten samples.
        QCOMPARE(buckets.size(), size_t(10));
        QCOMPARE(buckets.front().mean[0], 50.f);
        QVERIFY(PressureDecimator::decimate(ramp(100), kStart + 50, kStart + 50, 10).empty());
    }
};

QTEST_GUILESS_MAIN(tst_PressureDecimator)
#include "tst_PressureDecimator.moc"
