/*
 * Pins down a scheduler whose time moves only when told to. Tasks run inside advance() or
 * runDue(), in order of due time, and see the clock at their own due time instead of the target of
 * the advance. A task can be stopped through its handle or by the destruction of its owner, and
 * the tests cover both, also from within a running task. No test waits for real time.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class tst_VirtualClock : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void runsDueTasksInTimeOrder();
    void tiesRunInSchedulingOrder();
    void tasksScheduledByTasksRunWhenDue();
    void zeroDelayRunsWithoutMovingTime();
    void cancelledTaskDoesNotRun();
    void taskOfDestroyedOwnerDoesNotRun();
    void repeatRunsEveryInterval();
    void repeatCanCancelItself();
    void repeatStopsWithOwner();
    void timeMovesToTargetEvenWhenIdle();
};

void tst_VirtualClock::runsDueTasksInTimeOrder()
{
    VirtualClock clock;
    QObject owner;
    // Pairs each delay with the clock's reading when the task ran; the two agree because
    // scheduling starts at time 0.
    QList<std::pair<int, qint64>> ran;
    for (int delay : {300, 100, 200, 500})
        clock.schedule(&owner, std::chrono::milliseconds(delay), [&, delay] {
            ran.append({delay, clock.elapsedMs()});
        });
    clock.advance(299);
    QCOMPARE(ran, (QList<std::pair<int, qint64>>{{100, 100}, {200, 200}}));
    // The limit is inclusive: the task due at 300 stays out at 299 and runs when time reaches
    // exactly 300. The one due at 500 remains pending.
    clock.advance(1);
    QCOMPARE(ran.size(), 3);
    QCOMPARE(ran.last(), (std::pair<int, qint64>{300, 300}));
    QCOMPARE(clock.pendingCount(), 1);
}

void tst_VirtualClock::tiesRunInSchedulingOrder()
{
    VirtualClock clock;
    QObject owner;
    QStringList ran;
    for (const char *name : {"a", "b", "c"})
        clock.schedule(&owner, 50ms, [&, name] { ran.append(QString::fromLatin1(name)); });
    clock.advance(50);
    QCOMPARE(ran, QStringList({"a", "b", "c"}));
}

void tst_VirtualClock::tasksScheduledByTasksRunWhenDue()
{
    VirtualClock clock;
    QObject owner;
    QList<qint64> ran;
    // New delays count from this task's own time, 10, not from the target of 50. They fall due at
    // 10, 40 and 110, so the first two run within the same advance() and the last does not.
    clock.schedule(&owner, 10ms, [&] {
        ran.append(clock.elapsedMs());
        clock.schedule(&owner, 0ms, [&] { ran.append(clock.elapsedMs()); });
        clock.schedule(&owner, 30ms, [&] { ran.append(clock.elapsedMs()); });
        clock.schedule(&owner, 100ms, [&] { ran.append(clock.elapsedMs()); });
    });
    // A task due before one scheduled earlier but later in time runs first.
    clock.schedule(&owner, 20ms, [&] { ran.append(-clock.elapsedMs()); });
    clock.advance(50);
    QCOMPARE(ran, QList<qint64>({10, 10, -20, 40}));
    QCOMPARE(clock.elapsedMs(), 50);
}

void tst_VirtualClock::zeroDelayRunsWithoutMovingTime()
{
    VirtualClock clock;
    QObject owner;
    clock.advance(7);
    int runs = 0;
    clock.schedule(&owner, 0ms, [&] { ++runs; });
    // Due at 8 while the clock stands at 7, so runDue() leaves it waiting.
    clock.schedule(&owner, 1ms, [&] { ++runs; });
    clock.runDue();
    QCOMPARE(runs, 1);
    QCOMPARE(clock.elapsedMs(), 7);
}

void tst_VirtualClock::cancelledTaskDoesNotRun()
{
    VirtualClock clock;
    QObject owner;
    bool ran = false;
    TaskHandle handle = clock.schedule(&owner, 10ms, [&] { ran = true; });
    QVERIFY(handle.isValid());
    // Copies of a handle refer to the same task, so cancelling one shows in the other.
    TaskHandle copy = handle;
    copy.cancel();
    QVERIFY(handle.isCancelled());
    QCOMPARE(clock.pendingCount(), 0);
    clock.advance(100);
    QVERIFY(!ran);
    TaskHandle().cancel(); // an empty handle cancels nothing
}

void tst_VirtualClock::taskOfDestroyedOwnerDoesNotRun()
{
    VirtualClock clock;
    auto owner = std::make_unique<QObject>();
    QObject other;
    bool ranOwned = false;
    bool ranOther = false;
    clock.schedule(owner.get(), 10ms, [&] { ranOwned = true; });
    clock.schedule(&other, 10ms, [&] { ranOther = true; });
    owner.reset();
    // The owner's task leaves the count as soon as the owner is gone, before time moves.
    QCOMPARE(clock.pendingCount(), 1);
    clock.advance(10);
    QVERIFY(!ranOwned);
    QVERIFY(ranOther);

    // An owner destroyed by an earlier task of the same instant.
    auto victim = std::make_unique<QObject>();
    bool ranVictim = false;
    // Both tasks fall due at 15, and ties run in scheduling order, so the victim is gone by its
    // turn. The owner has to be checked just before each task runs, not once per instant.
    clock.schedule(&other, 5ms, [&] { victim.reset(); });
    clock.schedule(victim.get(), 5ms, [&] { ranVictim = true; });
    clock.advance(5);
    QVERIFY(!ranVictim);
}

void tst_VirtualClock::repeatRunsEveryInterval()
{
    VirtualClock clock;
    QObject owner;
    QList<qint64> ticks;
    clock.repeat(&owner, 65ms, [&] { ticks.append(clock.elapsedMs()); });
    clock.advance(64);
    QVERIFY(ticks.isEmpty());
    // A single advance from 64 to 200 passes three intervals, and each tick runs at its own time.
    // The next would be at 260.
    clock.advance(200 - 64);
    QCOMPARE(ticks, QList<qint64>({65, 130, 195}));
}

void tst_VirtualClock::repeatCanCancelItself()
{
    VirtualClock clock;
    QObject owner;
    int runs = 0;
    // Declared before the call because the callback captures it by reference; the first run comes
    // an interval later, when the handle has been assigned.
    TaskHandle handle;
    handle = clock.repeat(&owner, 10ms, [&] {
        if (++runs == 3)
            handle.cancel();
    });
    clock.advance(1000);
    QCOMPARE(runs, 3);
    QCOMPARE(clock.pendingCount(), 0);
}

void tst_VirtualClock::repeatStopsWithOwner()
{
    VirtualClock clock;
    auto owner = std::make_unique<QObject>();
    int runs = 0;
    clock.repeat(owner.get(), 10ms, [&] {
        // The owner is destroyed inside its own callback. Ten runs would fit into 100 ms, but the
        // repetition ends after the second.
        if (++runs == 2)
            owner.reset();
    });
    clock.advance(100);
    QCOMPARE(runs, 2);
}

void tst_VirtualClock::timeMovesToTargetEvenWhenIdle()
{
    VirtualClock clock;
    clock.advance(1234);
    QCOMPARE(clock.elapsedMs(), 1234);
    // A negative step is ignored, as time never runs backwards.
    clock.advance(-5);
    QCOMPARE(clock.elapsedMs(), 1234);
    bool ran = false;
    // Without an owner the task is not run, even when it is due.
    clock.schedule(nullptr, 0ms, [&] { ran = true; });
    clock.runDue();
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(tst_VirtualClock)
#include "tst_VirtualClock.moc"
