#include "StrictWarnings.h"
#include "platform/UnixSignalBridge.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <thread>

#include <pthread.h>

namespace {
volatile std::sig_atomic_t g_earlierHandlerRan = 0;
void earlierHandler(int)
{
    g_earlierHandlerRan = 1;
}
} // namespace

// Signals reach the event loop instead of ending the process. The signals
// are raised in this process; a failure would end it with that signal.
class tst_UnixSignalBridge : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void quitSignals_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // Reported from the event loop, once each, also in a burst and when the
    // signal lands on another thread.
    void quitSignals()
    {
        QFETCH(int, signalNumber);
        UnixSignalBridge bridge;
        QVERIFY(bridge.isActive());
        QSignalSpy received(&bridge, &UnixSignalBridge::received);
        QSignalSpy quit(&bridge, &QuitSignals::quitRequested);

        QCOMPARE(::raise(signalNumber), 0);
        QCOMPARE(received.count(), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
        QCOMPARE(quit.count(), 1);

        QCOMPARE(::raise(signalNumber), 0);
        QCOMPARE(::raise(SIGTERM), 0);
        std::thread other([signalNumber] { ::pthread_kill(::pthread_self(), signalNumber); });
        other.join();
        QTRY_COMPARE(received.count(), 4);
        QCOMPARE(received.at(1).at(0).toInt(), signalNumber);
        QCOMPARE(received.at(2).at(0).toInt(), int(SIGTERM));
        QCOMPARE(received.at(3).at(0).toInt(), signalNumber);
        QCOMPARE(quit.count(), 4);
    }

    void onlyTheGivenSignals()
    {
        UnixSignalBridge bridge({SIGUSR1});
        QVERIFY(bridge.isActive());
        QSignalSpy received(&bridge, &UnixSignalBridge::received);
        ::signal(SIGUSR2, earlierHandler);
        g_earlierHandlerRan = 0;
        QCOMPARE(::raise(SIGUSR2), 0);
        QCOMPARE(::raise(SIGUSR1), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), int(SIGUSR1));
        QCOMPARE(int(g_earlierHandlerRan), 1);
        ::signal(SIGUSR2, SIG_DFL);
    }

    // The handler in place before comes back when the bridge goes.
    void restoresTheEarlierHandler()
    {
        ::signal(SIGHUP, earlierHandler);
        g_earlierHandlerRan = 0;
        {
            UnixSignalBridge bridge;
            QSignalSpy received(&bridge, &UnixSignalBridge::received);
            QCOMPARE(::raise(SIGHUP), 0);
            QTRY_COMPARE(received.count(), 1);
            QCOMPARE(int(g_earlierHandlerRan), 0);
        }
        QCOMPARE(::raise(SIGHUP), 0);
        QCOMPARE(int(g_earlierHandlerRan), 1);
        ::signal(SIGHUP, SIG_DFL);
    }

    // One pipe for the process's handlers: a second bridge stays inactive
    // and takes nothing from the first.
    void oneBridgeAtATime()
    {
        UnixSignalBridge first;
        QSignalSpy received(&first, &UnixSignalBridge::received);
        {
            UnixSignalBridge second;
            QVERIFY(!second.isActive());
        }
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(received.count(), 1);
        UnixSignalBridge afterwards;
        QVERIFY(!afterwards.isActive());
    }
};

QTEST_GUILESS_MAIN(tst_UnixSignalBridge)
#include "tst_UnixSignalBridge.moc"
