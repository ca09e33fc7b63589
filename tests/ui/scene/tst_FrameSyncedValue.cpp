#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "ui/scene/FrameSyncedValue.h"
#include "ui/scene/SteppedClock.h"
#include "ui/scene/SteppedPulse.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The animation clock, moved by the test one frame at a time.
class SteppedAnimationDriver : public QAnimationDriver
{
public:
    static constexpr qint64 kFrameMs = 16;

    qint64 elapsed() const override { return m_now; }
    void step()
    {
        // Animations started since the last frame join it first (the clock
        // takes them in two posted steps).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_now += kFrameMs;
        advance();
    }

private:
    qint64 m_now = 0;
};

} // namespace

// A value with a timer of its own handed on at the animation clock's ticks.
class tst_FrameSyncedValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_driver.install(); }
    void init()
    {
        failOnAnyWarning();
        m_time = std::make_unique<VirtualClock>();
        m_clock = std::make_unique<SteppedClock>(*m_time);
        SteppedClock::setShared(m_clock.get());
    }
    void cleanup()
    {
        SteppedClock::setShared(nullptr);
        m_clock.reset();
        m_time.reset();
    }

    void firstInputAtOnceLaterOnesAtTheNextTick()
    {
        FrameSyncedValue synced;
        QSignalSpy changed(&synced, &FrameSyncedValue::valueChanged);
        synced.setInput(1);
        QCOMPARE(synced.value(), QVariant(1));
        QCOMPARE(changed.count(), 1);

        synced.setInput(2);
        synced.setInput(3);
        QCOMPARE(synced.value(), QVariant(1));
        QCOMPARE(synced.input(), QVariant(3));
        m_driver.step();
        QCOMPARE(synced.value(), QVariant(3));
        QCOMPARE(changed.count(), 2);

        // Nothing waits: the ticks pass it by.
        m_driver.step();
        m_driver.step();
        QCOMPARE(changed.count(), 2);

        synced.setInput(4);
        m_driver.step();
        QCOMPARE(synced.value(), QVariant(4));
        QCOMPARE(changed.count(), 3);
    }

    void goneWhileWaiting()
    {
        auto synced = std::make_unique<FrameSyncedValue>();
        synced->setInput(1);
        synced->setInput(2);
        synced.reset();
        m_driver.step();
    }

    // A pulse breathing: the value waits for the pulses' step, not the tick.
    void whilePulsesBreatheAtTheirStep()
    {
        SteppedPulse pulse;
        pulse.componentComplete();
        FrameSyncedValue synced;
        synced.setInput(1);
        m_time->advance(10);
        synced.setInput(2);
        m_driver.step();
        m_driver.step();
        QCOMPARE(synced.value(), QVariant(1));

        QSignalSpy pulseMoved(&pulse, &SteppedPulse::valueChanged);
        QSignalSpy changed(&synced, &FrameSyncedValue::valueChanged);
        m_time->advance(SteppedClock::kStepMs - 10);
        QCOMPARE(synced.value(), QVariant(2));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pulseMoved.count(), 1);
    }

    void changingUntilItRests()
    {
        FrameSyncedValue synced;
        synced.setRestInterval(300);
        QSignalSpy changingChanged(&synced, &FrameSyncedValue::changingChanged);
        synced.setInput(1);
        QVERIFY(!synced.isChanging());

        synced.setInput(2);
        QVERIFY(!synced.isChanging());
        m_driver.step();
        QVERIFY(synced.isChanging());

        // Each change handed on starts the rest again.
        m_time->advance(200);
        synced.setInput(3);
        m_driver.step();
        m_time->advance(299);
        QVERIFY(synced.isChanging());
        QCOMPARE(changingChanged.count(), 1);
        m_time->advance(1);
        QVERIFY(!synced.isChanging());
        QCOMPARE(changingChanged.count(), 2);
    }

    // The controller streams its readings at rest too: a repeat of the value
    // shown is no change, so the part showing it stays in the still image.
    void repeatedValueIsNoChange()
    {
        FrameSyncedValue synced;
        synced.setRestInterval(300);
        synced.setInput(QVariant::fromValue(QList<float>{80.5f, 120, 81}));
        QSignalSpy changed(&synced, &FrameSyncedValue::valueChanged);
        QSignalSpy changingChanged(&synced, &FrameSyncedValue::changingChanged);
        synced.setInput(QVariant::fromValue(QList<float>{80.5f, 120, 81}));
        m_driver.step();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!synced.isChanging());

        synced.setInput(QVariant::fromValue(QList<float>{80.5f, 120, 82}));
        m_driver.step();
        QCOMPARE(changed.count(), 1);
        QVERIFY(synced.isChanging());
        // Repeats of the new value do not hold it changing.
        for (int i = 0; i < 3; ++i) {
            m_time->advance(100);
            synced.setInput(QVariant::fromValue(QList<float>{80.5f, 120, 82}));
            m_driver.step();
        }
        QVERIFY(!synced.isChanging());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changingChanged.count(), 2);
    }

private:
    SteppedAnimationDriver m_driver;
    std::unique_ptr<VirtualClock> m_time;
    std::unique_ptr<SteppedClock> m_clock;
};

QTEST_GUILESS_MAIN(tst_FrameSyncedValue)
#include "tst_FrameSyncedValue.moc"
