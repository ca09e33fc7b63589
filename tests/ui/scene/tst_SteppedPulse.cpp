/*
 * Tests the pulses' curve and the shared clock that moves them, entirely in virtual time. Each
 * test gets a fresh virtual clock with a stepped clock on top, installed as the shared one before
 * any pulse is built. Pulses and waiting calls attach to that shared clock, and nothing moves
 * until the test advances the time. The expected curve is solved here numerically, apart from the
 * code under test.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "ui/scene/NextAnimationTick.h"
#include "ui/scene/SteppedClock.h"
#include "ui/scene/SteppedPulse.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The ease in and out the pulses were designed with, a cubic Bezier from
// (0, 0) to (1, 1) over (0.42, 0) and (0.58, 1), solved here on its own.
double designedEase(double x)
{
    // The curve's end points are 0 and 1, so the first term drops out and the last has no factor.
    const auto bezier = [](double s, double p1, double p2) {
        const double r = 1 - s;
        return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
    };
    // x rises steadily with s, so halving the interval finds the s that belongs to x; 60 rounds go
    // below what a double can tell apart. For x = 0.5 it settles at s = 0.5, and the second curve
    // gives 0.375 + 0.125 = 0.5.
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(mid, 0.42, 0.58) < x ? lo : hi) = mid;
    }
    return bezier((lo + hi) / 2, 0.0, 1.0);
}

// A pulse as QML builds one: complete once its properties are set.
std::unique_ptr<SteppedPulse> breathing(int halfPeriod)
{
    auto pulse = std::make_unique<SteppedPulse>();
    pulse->classBegin();
    pulse->setHalfPeriod(halfPeriod);
    pulse->componentComplete();
    return pulse;
}

} // namespace

// The slow pulses on one clock that steps 20 times a second.
class tst_SteppedPulse : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        failOnAnyWarning();
        m_time = std::make_unique<VirtualClock>();
        // The stepped clock works on the virtual one, so that has to exist first.
        m_clock = std::make_unique<SteppedClock>(*m_time);
        SteppedClock::setShared(m_clock.get());
    }
    void cleanup()
    {
        // Taken down in reverse: the shared pointer is cleared before its clock goes, and the
        // clock goes before the time it refers to.
        SteppedClock::setShared(nullptr);
        m_clock.reset();
        m_time.reset();
    }

    void breathesAsDesigned_data()
    {
        QTest::addColumn<int>("halfPeriod");
        // The three pulses of the main screen: lamp, car name, arrows.
        QTest::newRow("1.4 s") << 1400;
        QTest::newRow("1.8 s") << 1800;
        QTest::newRow("2 s") << 2000;
    }
    void breathesAsDesigned()
    {
        QFETCH(int, halfPeriod);
        // Rising, falling, and again after a whole breath.
        for (qint64 ms = 0; ms <= 5 * halfPeriod; ms += 35) {
            // Folds the time into one breath of two half periods. For 1400 at 2100 ms, progress is
            // 0.5 on the way down, so 1 - 0.5 is expected.
            const qint64 inBreath = ms % (2 * halfPeriod);
            const double progress = double(inBreath % halfPeriod) / halfPeriod;
            const double expected = inBreath < halfPeriod ? designedEase(progress) : 1 - designedEase(progress);
            QVERIFY2(std::abs(SteppedPulse::valueAt(ms, halfPeriod) - expected) < 2e-3,
                     qPrintable(QStringLiteral("at %1 ms: %2, designed %3")
                                    .arg(ms)
                                    .arg(SteppedPulse::valueAt(ms, halfPeriod))
                                    .arg(expected)));
        }
        // The turning points are checked without the 2e-3 leeway used above.
        QCOMPARE(SteppedPulse::valueAt(halfPeriod, halfPeriod), 1.0);
        QCOMPARE(SteppedPulse::valueAt(2 * halfPeriod, halfPeriod), 0.0);
    }

    void pulsesMoveTogetherOnTheSteps()
    {
        const auto name = breathing(1800);
        const auto arrows = breathing(2000);
        QSignalSpy nameMoved(name.get(), &SteppedPulse::valueChanged);
        QSignalSpy arrowsMoved(arrows.get(), &SteppedPulse::valueChanged);

        // One millisecond short of a step nothing may move; the next one moves both pulses,
        // despite their different periods.
        m_time->advance(SteppedClock::kStepMs - 1);
        QCOMPARE(nameMoved.count(), 0);
        QCOMPARE(arrowsMoved.count(), 0);
        m_time->advance(1);
        QCOMPARE(nameMoved.count(), 1);
        QCOMPARE(arrowsMoved.count(), 1);
        QCOMPARE(name->value(), SteppedPulse::valueAt(SteppedClock::kStepMs, 1800));
        QCOMPARE(arrows->value(), SteppedPulse::valueAt(SteppedClock::kStepMs, 2000));

        // A second holds 20 steps, no more.
        m_time->advance(1000 - SteppedClock::kStepMs);
        QCOMPARE(nameMoved.count(), SteppedClock::kStepsPerSecond);
        QCOMPARE(arrowsMoved.count(), SteppedClock::kStepsPerSecond);
    }

    void startsFromNothingEachTimeItRuns()
    {
        const auto lamp = breathing(1400);
        // Half of the rise, where the curve is near 0.5; the lower limit allows for the value
        // being that of the last step.
        m_time->advance(700);
        QVERIFY(lamp->value() > 0.4);
        lamp->setRunning(false);
        const qreal stopped = lamp->value();
        m_time->advance(500);
        QCOMPARE(lamp->value(), stopped);

        lamp->setRunning(true);
        // Back to zero at once, without waiting for a step, and the breath counts from the restart
        // rather than from where it stopped.
        QCOMPARE(lamp->value(), 0.0);
        m_time->advance(SteppedClock::kStepMs);
        QCOMPARE(lamp->value(), SteppedPulse::valueAt(SteppedClock::kStepMs, 1400));
    }

    void stepsOnlyWhileSomethingFollows()
    {
        QCOMPARE(m_time->pendingCount(), 0);
        auto pulse = breathing(1800);
        QVERIFY(m_clock->isRunning());
        QCOMPARE(m_time->pendingCount(), 1);

        // A call waiting when the last pulse stops still gets its step.
        int called = 0;
        NextAnimationTick tick([&called] { ++called; });
        tick.request();
        // The pulse goes while the call still waits. The clock already reports that it is not
        // running, yet the step left pending delivers the call, and after that no timer remains.
        pulse.reset();
        QVERIFY(!m_clock->isRunning());
        QCOMPARE(called, 0);
        m_time->advance(SteppedClock::kStepMs);
        QCOMPARE(called, 1);
        QVERIFY(!tick.isWaiting());
        QCOMPARE(m_time->pendingCount(), 0);
    }

    void callCancelledOrGoneBeforeItsStep()
    {
        // The pulse keeps the clock stepping, so the step really comes and a call wrongly kept
        // would be counted.
        const auto pulse = breathing(1800);
        int called = 0;
        NextAnimationTick cancelled([&called] { ++called; });
        cancelled.request();
        cancelled.cancel();
        QVERIFY(!cancelled.isWaiting());
        {
            // This one is destroyed at the end of the block while still waiting, without being
            // cancelled first.
            NextAnimationTick gone([&called] { ++called; });
            gone.request();
        }
        m_time->advance(SteppedClock::kStepMs);
        QCOMPARE(called, 0);
    }

private:
    // Declared before the clock that uses it, so it is destroyed after it.
    std::unique_ptr<VirtualClock> m_time;
    std::unique_ptr<SteppedClock> m_clock;
};

QTEST_GUILESS_MAIN(tst_SteppedPulse)
#include "tst_SteppedPulse.moc"
