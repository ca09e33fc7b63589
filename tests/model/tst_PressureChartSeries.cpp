#include "model/PressureChartSeries.h"

#include "StrictWarnings.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

constexpr qint64 kStart = 1'700'000'000;

PressureSample sampleAt(qint64 t)
{
    PressureSample s;
    s.unixSeconds = t;
    const float f = 60.0f + float(t % 37) / 4.0f;
    s.mean = {f, 130.0f - float(t % 5), f - 10};
    s.min = {f - 0.5f, 129.0f, f - 11};
    s.max = {f + 0.5f, 131.0f, f - 9};
    s.relayMask = t % 97 == 0 ? 2 : 0;
    s.holdActive = t % 89 == 0;
    return s;
}

void compareBuckets(const std::vector<PressureDecimator::Bucket> &got,
                    const std::vector<PressureDecimator::Bucket> &want)
{
    QCOMPARE(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].unixSeconds, want[i].unixSeconds);
        for (int s = 0; s < PressureSample::kSensorCount; ++s) {
            QVERIFY(std::abs(got[i].mean[s] - want[i].mean[s]) < 1e-3f);
            QCOMPARE(got[i].min[s], want[i].min[s]);
            QCOMPARE(got[i].max[s], want[i].max[s]);
        }
        QCOMPARE(got[i].relayActive, want[i].relayActive);
        QCOMPARE(got[i].holdActive, want[i].holdActive);
    }
}

} // namespace

// The chart's points kept up a sample at a time, against the one-off cut of
// the same samples.
class tst_PressureChartSeries : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // Stretches starting on a bucket's edge, with gaps and in shuffled
    // order: the same points as the one-off cut.
    void sameAsTheOneOffCut_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<bool>("shuffled");
        QTest::newRow("ten minutes") << qint64(1) << false;
        QTest::newRow("an hour") << qint64(6) << false;
        QTest::newRow("a week") << qint64(1008) << false;
        QTest::newRow("a day, clock set back") << qint64(144) << true;
    }
    void sameAsTheOneOffCut()
    {
        QFETCH(qint64, width);
        QFETCH(bool, shuffled);
        constexpr int kBuckets = 600;
        const qint64 from = (kStart / width) * width;
        const qint64 to = from + width * kBuckets;
        std::vector<PressureSample> samples;
        for (qint64 t = from; t < to; t += std::max<qint64>(1, width / 3)) {
            // A gap over a tenth of the stretch.
            if (t - from < (to - from) / 2 || t - from > (to - from) * 6 / 10)
                samples.push_back(sampleAt(t));
        }
        const auto want = PressureDecimator::decimate(samples, from, to, kBuckets);
        if (shuffled)
            std::shuffle(samples.begin(), samples.end(), std::mt19937(7));
        PressureChartSeries series(width);
        series.setWindow(from, to);
        series.add(sampleAt(from - 1)); // before the stretch: left out
        for (const PressureSample &s : samples)
            series.add(s);
        compareBuckets(series.buckets(), want);
        QCOMPARE(series.sampleCount(), qint64(samples.size()));
        const auto newest = std::max_element(samples.begin(), samples.end(), [](const auto &a, const auto &b) {
            return a.unixSeconds < b.unixSeconds;
        });
        QCOMPARE(series.newestUnixSeconds(), newest->unixSeconds);
    }

    // A stretch that moves on drops its oldest buckets and keeps the rest:
    // the same as one built afresh over the new stretch.
    void movingOnKeepsTheRest()
    {
        constexpr qint64 kWidth = 6;
        constexpr qint64 kSpan = 3600;
        PressureChartSeries moving(kWidth);
        qint64 to = kStart;
        for (qint64 t = kStart - kSpan; t <= kStart + 2 * kSpan; ++t) {
            to = t;
            moving.setWindow(to - kSpan, to);
            moving.add(sampleAt(t));
        }
        const qint64 from = to - kSpan;
        PressureChartSeries fresh(kWidth);
        // The oldest bucket kept is the whole one the stretch starts in.
        fresh.setWindow((from / kWidth) * kWidth, to);
        for (qint64 t = (from / kWidth) * kWidth; t <= to; ++t)
            fresh.add(sampleAt(t));
        fresh.setWindow(from, to);
        QCOMPARE(fresh.buckets().size(), size_t(kSpan / kWidth + 1));
        compareBuckets(moving.buckets(), fresh.buckets());
        QVERIFY(moving.buckets().front().unixSeconds >= double(from));
        QCOMPARE(moving.sampleCount(), fresh.sampleCount());
    }
};

QTEST_GUILESS_MAIN(tst_PressureChartSeries)
#include "tst_PressureChartSeries.moc"
