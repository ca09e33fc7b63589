#include "StrictWarnings.h"
#include "ui/main/FrameSyncedValue.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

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
    void init() { failOnAnyWarning(); }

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

private:
    SteppedAnimationDriver m_driver;
};

QTEST_GUILESS_MAIN(tst_FrameSyncedValue)
#include "tst_FrameSyncedValue.moc"
