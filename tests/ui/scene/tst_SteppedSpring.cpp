#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "ui/scene/SteppedClock.h"
#include "ui/scene/SteppedSpring.h"
#include "ui/theme/SpringParameters.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The animation clock, moved by the test one 16 ms frame at a time.
class FrameDriver : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_now; }
    void frame()
    {
        // An animation started since the last frame joins it first (the
        // clock takes it in two posted steps).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_now += SteppedSpring::kStepMs;
        advance();
    }

private:
    qint64 m_now = 0;
};

// Runs for ever, so the animation clock never stops between two cases: a
// clock started again takes its first frame's length from where it stopped.
class KeepRunning : public QAbstractAnimation
{
public:
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {}
};

// A spring as QML builds one: complete once its properties are set.
std::unique_ptr<SteppedSpring> springAt(qreal start, qreal spring, qreal damping, bool enabled = true)
{
    auto s = std::make_unique<SteppedSpring>();
    s->classBegin();
    s->setSpring(spring);
    s->setDamping(damping);
    s->setEnabled(enabled);
    s->setTarget(start);
    s->componentComplete();
    return s;
}

} // namespace

// Springs that move on the stepped clock, along SpringAnimation's path.
class tst_SteppedSpring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_driver.install();
        m_keepRunning.start();
        m_driver.frame();
    }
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

    void followsSpringAnimationsPath_data()
    {
        QTest::addColumn<qreal>("spring");
        QTest::addColumn<qreal>("damping");
        QTest::addColumn<qreal>("to");
        const SpringParameters p;
        // The relay lamp lighting and going out; the car lifted and lowered.
        QTest::newRow("lamp on") << p.lampSpring() << p.lampDamping() << 1.0;
        QTest::newRow("lamp off") << p.lampSpring() << p.lampDamping() << -1.0;
        QTest::newRow("car") << p.carSpring() << p.carDamping() << 0.4;
        // Swinging well past the target for seconds.
        QTest::newRow("bouncy") << 4.0 << 0.05 << 1.0;
    }
    void followsSpringAnimationsPath()
    {
        QFETCH(qreal, spring);
        QFETCH(qreal, damping);
        QFETCH(qreal, to);

        // Qt's own SpringAnimation at the display's rate, one frame at a time.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nQtObject { property real v: 0\n"
                                         "Behavior on v { SpringAnimation { spring: %1; damping: %2 } } }")
                              .arg(spring, 0, 'g', 17)
                              .arg(damping, 0, 'g', 17)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> animated(component.create());
        QVERIFY2(animated, qPrintable(component.errorString()));
        animated->setProperty("v", to);

        const auto stepped = springAt(0, spring, damping);
        stepped->setTarget(to);
        QVERIFY(stepped->isMoving());

        // Each clock step lands where the animation was after the whole
        // 16 ms frames in it.
        QList<qreal> animatedPath{0};
        for (int step = 1; step <= 200; ++step) {
            const qint64 stepMs = qint64(step) * SteppedClock::kStepMs;
            while (animatedPath.size() <= stepMs / SteppedSpring::kStepMs) {
                m_driver.frame();
                animatedPath << animated->property("v").toReal();
            }
            m_time->advance(SteppedClock::kStepMs);
            const qreal expected = animatedPath.at(stepMs / SteppedSpring::kStepMs);
            QVERIFY2(
                qAbs(stepped->value() - expected) < 1e-9,
                qPrintable(
                    QStringLiteral("at %1 ms: %2, the animation %3").arg(stepMs).arg(stepped->value()).arg(expected)));
        }
        // Both have come to rest on the target by now.
        QCOMPARE(stepped->value(), to);
        QCOMPARE(animated->property("v").toReal(), to);
        QVERIFY(!stepped->isMoving());
    }

    void movesOnlyOnTheStepsAndStopsTheClockAtRest()
    {
        const SpringParameters p;
        const auto lamp = springAt(0, p.lampSpring(), p.lampDamping());
        QCOMPARE(m_time->pendingCount(), 0);
        QSignalSpy moved(lamp.get(), &SteppedSpring::valueChanged);

        lamp->setTarget(1);
        QCOMPARE(lamp->value(), 0.0);
        m_time->advance(SteppedClock::kStepMs - 1);
        QCOMPARE(moved.count(), 0);
        m_time->advance(1);
        QCOMPARE(moved.count(), 1);
        QVERIFY(lamp->value() > 0);

        m_time->advance(2000);
        QCOMPARE(lamp->value(), 1.0);
        QVERIFY(!lamp->isMoving());
        QVERIFY(!m_clock->isRunning());
        QCOMPARE(m_time->pendingCount(), 0);
        // At most one change a step, fewer than the display's frames.
        QVERIFY(moved.count() <= 2050 / SteppedClock::kStepMs);
    }

    void retargetedWhileMovingRestsOnTheNewTarget()
    {
        const SpringParameters p;
        const auto lamp = springAt(0, p.lampSpring(), p.lampDamping());
        lamp->setTarget(1);
        m_time->advance(SteppedClock::kStepMs);
        const qreal lit = lamp->value();
        QVERIFY2(lit > 0 && lit < 1, qPrintable(QString::number(lit)));
        // Switched off while lighting: one spring, one timer, no jump.
        lamp->setTarget(0);
        QCOMPARE(lamp->value(), lit);
        QCOMPARE(m_time->pendingCount(), 1);
        m_time->advance(3000);
        QCOMPARE(lamp->value(), 0.0);
        QVERIFY(!lamp->isMoving());
        QCOMPARE(m_time->pendingCount(), 0);
    }

    void takesTheTargetAtOnce_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("enabled");
        // While QML builds it (the first binding), and while it is off (the
        // car drawn without its artwork has no spring).
        QTest::newRow("while built") << false << true;
        QTest::newRow("disabled") << true << false;
    }
    void takesTheTargetAtOnce()
    {
        QFETCH(bool, built);
        QFETCH(bool, enabled);
        SteppedSpring s;
        s.classBegin();
        s.setSpring(2);
        s.setDamping(0.2);
        s.setEnabled(enabled);
        s.setTarget(0.3);
        if (built)
            s.componentComplete();
        s.setTarget(0.7);
        QCOMPARE(s.value(), 0.7);
        QVERIFY(!s.isMoving());
        QCOMPARE(m_time->pendingCount(), 0);
    }

    void switchedOffWhileMovingJumpsToTheTarget()
    {
        const auto car = springAt(0.5, 2, 0.2);
        car->setTarget(0.8);
        m_time->advance(SteppedClock::kStepMs);
        QVERIFY(car->isMoving());
        car->setEnabled(false);
        QCOMPARE(car->value(), 0.8);
        QVERIFY(!car->isMoving());
        QVERIFY(!m_clock->isRunning());
    }

private:
    FrameDriver m_driver;
    KeepRunning m_keepRunning;
    std::unique_ptr<VirtualClock> m_time;
    std::unique_ptr<SteppedClock> m_clock;
};

QTEST_MAIN(tst_SteppedSpring)
#include "tst_SteppedSpring.moc"
