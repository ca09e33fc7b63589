/*
 * Runs QtScheduler on the real event loop and checks one-shot and repeating tasks, their order,
 * cancellation and the clock. Tasks belong to an owner object, and destroying it must stop them.
 * To prove that something did not run, a test schedules a marker task that is due later and waits
 * for that one. Callbacks capture locals by reference, so a test's scheduler, owner and results
 * live in the same scope.
 */
#include "StrictWarnings.h"
#include "platform/QtScheduler.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Real Qt timers: results are awaited with QTRY_*, never by sleeping.
class tst_QtScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void oneShotRunsOnceAfterDelay();
    void runsInDueOrder();
    void cancelledTaskDoesNotRun();
    void destroyedOwnerStopsTasks();
    void repeatRunsUntilCancelled();
    void elapsedIsMonotonic();
};

void tst_QtScheduler::oneShotRunsOnceAfterDelay()
{
    QtScheduler scheduler;
    QObject owner;
    int runs = 0;
    qint64 ranAt = -1;
    const qint64 start = scheduler.elapsedMs();
    scheduler.schedule(&owner, 30ms, [&] {
        ++runs;
        ranAt = scheduler.elapsedMs();
    });
    // Nothing may run inside schedule() itself.
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
    // One millisecond of tolerance below the 30 that were asked for.
    QVERIFY(ranAt - start >= 29);
    // The one-shot timer is gone once it ran.
    QTRY_VERIFY(owner.findChildren<QObject *>().isEmpty());
    QCOMPARE(runs, 1);
}

void tst_QtScheduler::runsInDueOrder()
{
    QtScheduler scheduler;
    QObject owner;
    QStringList ran;
    scheduler.schedule(&owner, 60ms, [&] { ran.append("late"); });
    // Scheduled second but due first: the order must follow the delays, not the calls.
    scheduler.schedule(&owner, 0ms, [&] { ran.append("now"); });
    scheduler.schedule(&owner, 20ms, [&] { ran.append("soon"); });
    QTRY_COMPARE(ran, QStringList({"now", "soon", "late"}));
}

void tst_QtScheduler::cancelledTaskDoesNotRun()
{
    QtScheduler scheduler;
    QObject owner;
    bool cancelledRan = false;
    bool markerRan = false;
    scheduler.schedule(&owner, 10ms, [&] { cancelledRan = true; }).cancel();
    // Due 30 ms after the cancelled task, so once the marker has run, the other would have had its
    // turn.
    scheduler.schedule(&owner, 40ms, [&] { markerRan = true; });
    QTRY_VERIFY(markerRan);
    QVERIFY(!cancelledRan);
}

void tst_QtScheduler::destroyedOwnerStopsTasks()
{
    QtScheduler scheduler;
    auto owner = std::make_unique<QObject>();
    QObject other;
    bool ownedRan = false;
    bool markerRan = false;
    scheduler.schedule(owner.get(), 10ms, [&] { ownedRan = true; });
    scheduler.repeat(owner.get(), 5ms, [&] { ownedRan = true; });
    // The marker belongs to another object, so it outlives the owner destroyed below.
    scheduler.schedule(&other, 40ms, [&] { markerRan = true; });
    owner.reset();
    QTRY_VERIFY(markerRan);
    QVERIFY(!ownedRan);
}

void tst_QtScheduler::repeatRunsUntilCancelled()
{
    QtScheduler scheduler;
    QObject owner;
    int runs = 0;
    // Declared before the call so that the callback can reach it. It is assigned by the first
    // tick, which needs the event loop to run.
    TaskHandle handle;
    handle = scheduler.repeat(&owner, 5ms, [&] {
        if (++runs == 3)
            handle.cancel();
    });
    QTRY_COMPARE(runs, 3);
    // A cancelled repeating timer removes itself on its next tick.
    QTRY_VERIFY(owner.findChildren<QObject *>().isEmpty());
    QCOMPARE(runs, 3);
}

void tst_QtScheduler::elapsedIsMonotonic()
{
    QtScheduler scheduler;
    QObject owner;
    bool ran = false;
    const qint64 before = scheduler.elapsedMs();
    // The clock was read before scheduling, so the difference takes in the whole delay.
    scheduler.schedule(&owner, 15ms, [&] { ran = true; });
    QTRY_VERIFY(ran);
    QVERIFY(scheduler.elapsedMs() >= before + 15);
}

QTEST_GUILESS_MAIN(tst_QtScheduler)
#include "tst_QtScheduler.moc"
