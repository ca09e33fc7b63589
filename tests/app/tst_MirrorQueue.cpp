/*
 * Checks the queue that passes changes on to a receiver one event-loop turn late. A reading gets a
 * slot from addLatest() and is marked on each change, which gives one delivery a turn; a state
 * goes through post() and each post is delivered. Both share one order, and guarded changes are
 * dropped once the generation counter has moved on. The tests make changes, check that nothing has
 * arrived, then run a turn with nextTurn().
 */
#include "StrictWarnings.h"
#include "app/MirrorQueue.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <memory>

// The view model's one-turn-late mirror: readings coalesced, states each
// delivered, both in the order they first changed.
class tst_MirrorQueue : public QObject
{
    Q_OBJECT

private:
    // Sends the events posted so far without running an event loop, so a test decides exactly when
    // a turn happens.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }

private slots:
    void init() { failOnAnyWarning(); }

    void readingDeliveredOnceWithItsLatestValue()
    {
        QObject receiver;
        MirrorQueue queue(&receiver, nullptr);
        int source = 0;
        QList<int> seen;
        // The callback reads source when it is delivered, not when it is marked, so the marks at
        // 1, 2 and 3 end in a single 3.
        const int slot = queue.addLatest([&] { seen.append(source); }, false);
        for (int value : {1, 2, 3}) {
            source = value;
            queue.markLatest(slot);
        }
        QVERIFY(seen.isEmpty());
        nextTurn();
        QCOMPARE(seen, QList<int>{3});
        // The first turn used up the mark; without a new one the reading stays quiet.
        nextTurn();
        QCOMPARE(seen, QList<int>{3});
    }

    void orderOfFirstChangeKept()
    {
        QObject receiver;
        MirrorQueue queue(&receiver, nullptr);
        QStringList seen;
        QString reading;
        const int slot = queue.addLatest([&] { seen.append(QStringLiteral("reading ") + reading); }, false);
        queue.post([&] { seen.append(QStringLiteral("state A")); }, false);
        reading = QStringLiteral("1");
        queue.markLatest(slot);
        queue.post([&] { seen.append(QStringLiteral("state B")); }, false);
        reading = QStringLiteral("2");
        queue.markLatest(slot);
        queue.post([&] { seen.append(QStringLiteral("state B")); }, false);
        nextTurn();
        // The reading keeps the place of its first mark, between A and B, but shows the value of
        // its last, 2. The two equal states B are not merged.
        QCOMPARE(seen, (QStringList{QStringLiteral("state A"), QStringLiteral("reading 2"), QStringLiteral("state B"),
                                    QStringLiteral("state B")}));
    }

    // The receiver hears once a turn that the turn's changes are in, after
    // all of them, and not in a turn without any.
    void deliveredOnceAfterTheTurnsChanges()
    {
        QObject receiver;
        MirrorQueue queue(&receiver, nullptr);
        QStringList seen;
        queue.setDelivered([&] { seen.append(QStringLiteral("delivered")); });
        const int slot = queue.addLatest([&] { seen.append(QStringLiteral("reading")); }, false);
        queue.post([&] { seen.append(QStringLiteral("state")); }, false);
        queue.markLatest(slot);
        nextTurn();
        QCOMPARE(seen, (QStringList{QStringLiteral("state"), QStringLiteral("reading"), QStringLiteral("delivered")}));
        nextTurn();
        // The second turn had no changes, so not even the delivered callback may add an entry.
        QCOMPARE(seen.size(), 3);
    }

    void changeBeforeTheGenerationMovedOnIsDropped_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<bool>("markedAgainAfter");
        QTest::addColumn<int>("delivered");
        QTest::newRow("guarded, only before") << true << false << 0;
        QTest::newRow("guarded, again after") << true << true << 1;
        QTest::newRow("not guarded") << false << false << 1;
    }
    // Changes are made at generation 0 and delivered at generation 1. The queue holds a pointer to
    // the counter, so it sees the increment without being told.
    void changeBeforeTheGenerationMovedOnIsDropped()
    {
        QFETCH(bool, guarded);
        QFETCH(bool, markedAgainAfter);
        QFETCH(int, delivered);
        QObject receiver;
        quint64 generation = 0;
        MirrorQueue queue(&receiver, &generation);
        int readings = 0;
        int states = 0;
        const int slot = queue.addLatest([&] { ++readings; }, guarded);
        queue.markLatest(slot);
        queue.post([&] { ++states; }, guarded);
        ++generation;
        // A mark from the old generation must not swallow a later one: the slot marked again at
        // generation 1 is delivered, and only once.
        if (markedAgainAfter)
            queue.markLatest(slot);
        nextTurn();
        QCOMPARE(readings, delivered);
        // The state is never posted again, so a guarded one is lost in both guarded rows.
        QCOMPARE(states, guarded ? 0 : 1);
    }

    void changeMadeWhileDeliveringWaitsForTheNextTurn()
    {
        QObject receiver;
        MirrorQueue queue(&receiver, nullptr);
        int source = 1;
        QList<int> seen;
        // Declared ahead of the callback, which captures it by reference to mark its own slot; it
        // has its real value before the first delivery.
        int slot = -1;
        slot = queue.addLatest(
            [&] {
                seen.append(source);
                // Marks again only the first time; otherwise each turn would order another.
                if (source == 1) {
                    source = 2;
                    queue.markLatest(slot);
                }
            },
            false);
        queue.markLatest(slot);
        nextTurn();
        QCOMPARE(seen, QList<int>{1});
        nextTurn();
        QCOMPARE(seen, (QList<int>{1, 2}));
    }

    // The queue and then its receiver are destroyed with a reading and a state still pending, and
    // the turn that follows must not call either callback.
    void nothingDeliveredOnceTheReceiverIsGone()
    {
        auto receiver = std::make_unique<QObject>();
        auto queue = std::make_unique<MirrorQueue>(receiver.get(), nullptr);
        int delivered = 0;
        const int slot = queue->addLatest([&] { ++delivered; }, false);
        queue->markLatest(slot);
        queue->post([&] { ++delivered; }, false);
        queue.reset();
        receiver.reset();
        nextTurn();
        QCOMPARE(delivered, 0);
    }
};

// The application object is needed here, since deliveries arrive as posted events.
QTEST_GUILESS_MAIN(tst_MirrorQueue)
#include "tst_MirrorQueue.moc"
