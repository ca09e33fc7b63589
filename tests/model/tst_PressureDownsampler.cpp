/*
 * Feeds timed readings to PressureDownsampler and checks the one sample per second that comes out.
 * add() hands back a finished sample once a reading belongs to a later second, and flush() gives
 * the one still being gathered. A caller therefore has to collect from both, as foldsEachSecond()
 * does, or the last second is lost.
 */
#include "model/PressureDownsampler.h"

#include "StrictWarnings.h"

#include <QTest>

#include <vector>

namespace {
// One call of add() in table form; the other two sensors get constants in the test.
struct Reading
{
    qint64 ms;
    float front;
    quint8 relays;
    bool hold;
};
using Psi = std::array<float, PressureSample::kSensorCount>;
} // namespace

Q_DECLARE_METATYPE(std::vector<Reading>)

class tst_PressureDownsampler : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // Each row: readings fed in, then the samples that come out (with flush()
    // at the end), given as second, mean, min, max of the front sensor.
    void foldsEachSecond_data()
    {
        QTest::addColumn<std::vector<Reading>>("readings");
        QTest::addColumn<QList<qint64>>("seconds");
        QTest::addColumn<QList<float>>("means");
        QTest::addColumn<QList<float>>("mins");
        QTest::addColumn<QList<float>>("maxes");
        QTest::addColumn<QList<int>>("relays");

        QTest::newRow("four a second") << std::vector<Reading>{{1000, 60, 0, false},
                                                               {1250, 61, 0, false},
                                                               {1500, 62, 0, false},
                                                               {1750, 61, 0, false}}
                                       << QList<qint64>{1} << QList<float>{61} << QList<float>{60} << QList<float>{62}
                                       << QList<int>{0};
        // The mean is 270 / 4 = 67.5, which hides the spike, but the maximum still shows 90.
        QTest::newRow("a spike is kept") << std::vector<Reading>{{5000, 60, 0, false},
                                                                 {5100, 90, 0, false},
                                                                 {5200, 60, 0, false},
                                                                 {5300, 60, 0, false}}
                                         << QList<qint64>{5} << QList<float>{67.5} << QList<float>{60}
                                         << QList<float>{90} << QList<int>{0};
        // One millisecond apart, yet 1999 belongs to second 1 and 2000 to second 2. The first
        // sample comes out of the second add(), the other out of flush().
        QTest::newRow("two seconds") << std::vector<Reading>{{1999, 50, 0, false}, {2000, 40, 0, false}}
                                     << QList<qint64>{1, 2} << QList<float>{50, 40} << QList<float>{50, 40}
                                     << QList<float>{50, 40} << QList<int>{0, 0};
        // The relay is on in just the middle reading, so the masks must be combined over the
        // second; taking the last one would give 0.
        QTest::newRow("a relay in the second marks it")
            << std::vector<Reading>{{3000, 50, 0, false}, {3500, 52, 0b0001, false}, {3900, 53, 0, false}}
            << QList<qint64>{3} << QList<float>{(50.f + 52 + 53) / 3} << QList<float>{50} << QList<float>{53}
            << QList<int>{1};
        QTest::newRow("a gap leaves no samples between")
            << std::vector<Reading>{{1000, 50, 0, false}, {9000, 49, 0b0100, false}} << QList<qint64>{1, 9}
            << QList<float>{50, 49} << QList<float>{50, 49} << QList<float>{50, 49} << QList<int>{0, 4};
        // A reading with an earlier time neither closes the second nor opens a new one. It is
        // averaged in, (50 + 70) / 2 = 60, and the sample keeps second 4, so the output never runs
        // backwards.
        QTest::newRow("clock stepped back stays in the second")
            << std::vector<Reading>{{4000, 50, 0, false}, {3000, 70, 0, false}} << QList<qint64>{4} << QList<float>{60}
            << QList<float>{50} << QList<float>{70} << QList<int>{0};
    }
    void foldsEachSecond()
    {
        QFETCH(std::vector<Reading>, readings);
        QFETCH(QList<qint64>, seconds);
        QFETCH(QList<float>, means);
        QFETCH(QList<float>, mins);
        QFETCH(QList<float>, maxes);
        QFETCH(QList<int>, relays);

        PressureDownsampler sampler;
        std::vector<PressureSample> out;
        for (const Reading &r : readings) {
            // Empty while the reading still falls in the current second.
            if (auto s = sampler.add(r.ms, Psi{r.front, 130, 50}, r.relays, r.hold))
                out.push_back(*s);
        }
        if (auto s = sampler.flush())
            out.push_back(*s);
        // flush() must also clear the state, or the same second could come out twice.
        QVERIFY(sampler.isEmpty());
        QCOMPARE(int(out.size()), seconds.size());
        for (int i = 0; i < seconds.size(); ++i) {
            QCOMPARE(out[i].unixSeconds, seconds[i]);
            QCOMPARE(out[i].mean[0], means[i]);
            QCOMPARE(out[i].min[0], mins[i]);
            QCOMPARE(out[i].max[0], maxes[i]);
            QCOMPARE(int(out[i].relayMask), relays[i]);
            QCOMPARE(out[i].mean[1], 130.f);
        }
    }

    void holdMarksTheSecond()
    {
        PressureDownsampler sampler;
        sampler.add(1000, Psi{60, 130, 50}, 0, false);
        sampler.add(1600, Psi{60, 130, 50}, 0, true);
        // This reading closes second 1, where one of two readings had hold set, and that is enough
        // to mark the sample.
        const auto sample = sampler.add(2000, Psi{60, 130, 50}, 0, false);
        QVERIFY(sample);
        QVERIFY(sample->holdActive);
        QVERIFY(!sample->isQuiet());
        // The reading that closed second 1 is itself the start of second 2. Its sample must be
        // quiet, which shows that the hold flag was reset in between.
        QVERIFY(sampler.flush()->isQuiet());
    }

    void emptyFlushGivesNothing()
    {
        // With no reading added there is no second to report, so the result is empty rather than a
        // sample of zeros.
        PressureDownsampler sampler;
        QVERIFY(!sampler.flush());
    }
};

QTEST_GUILESS_MAIN(tst_PressureDownsampler)
#include "tst_PressureDownsampler.moc"
