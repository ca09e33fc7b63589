/*
 * Runs a link against a simulated controller and swaps the map of controllers and PINs that
 * automatic reconnection works from. Each test has its own harness, brings the link into a state,
 * calls updateAutoDevices() and moves the virtual clock, without which no radio event arrives. The
 * map decides whom the search connects to and which PIN a login sends, so the checks look at the
 * connection state and at the bytes written to the controller.
 */
#include "LinkHarness.h"
#include "LinkProbe.h"
#include "StrictWarnings.h"

// Replacing the known controllers of the automatic reconnection while it runs.
class tst_BleManagerAutoDevices : public QObject
{
    Q_OBJECT

    using Devices = QHash<QString, std::optional<QString>>;

    // No peripheral has this id, so an entry for it keeps a search going without ever being found.
    static inline const QString kOtherId = QStringLiteral("11111111-2222-3333-4444-555555555555");
    // Has to cover connecting, subscribing, the login delay and the write of the PIN, since the
    // tests answer the login or read the written bytes right after it.
    static constexpr qint64 kLoginTime = 1000;

private slots:
    void init() { failOnAnyWarning(); }

    void offStaysOff_data();
    void offStaysOff();
    void startsNothingAndKeepsTheLogin();
    void searchLooksForTheNewControllers();
    void emptyMapEndsTheSearch();
    void pendingPinOfTheConnectionBeingMade_data();
    void pendingPinOfTheConnectionBeingMade();
};

void tst_BleManagerAutoDevices::offStaysOff_data()
{
    QTest::addColumn<bool>("disconnectedByUser");
    QTest::newRow("never turned on") << false;
    QTest::newRow("turned off by disconnect()") << true;
}

void tst_BleManagerAutoDevices::offStaysOff()
{
    QFETCH(bool, disconnectedByUser);
    LinkHarness h;
    if (disconnectedByUser) {
        // Turned on and logged in first, so that disconnect() has an automatic reconnection to
        // turn off. The other row logs in with a plain connect() and never starts one.
        h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
        h.clock.advance(kLoginTime);
        h.reply("AUTH_OK");
        h.link.disconnect();
        h.settle();
    } else {
        h.login();
    }

    h.link.updateAutoDevices({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    // A map handed over while the reconnection is off is not kept for later either.
    QVERIFY(LinkProbe::autoDevices(h.link).isEmpty());
    if (!disconnectedByUser) {
        // The other row is already disconnected; this one needs a loss that a running reconnection
        // would answer.
        h.controller->dropConnection();
        h.settle();
    }
    // Long enough for a retry to start and connect, so one made by mistake would show in the
    // checks below.
    h.clock.advance(BleManager::kReconnectDelay.count() + kLoginTime);
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.central.isScanning());
    QVERIFY(!h.controller->isConnected());
}

void tst_BleManagerAutoDevices::startsNothingAndKeepsTheLogin()
{
    LinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.clock.advance(kLoginTime);
    h.reply("AUTH_OK");
    // Lets the requests that follow the login go out before the writes are cleared. Otherwise they
    // would count as written because of the update.
    h.clock.advance(kLoginTime);
    h.controller->clearWrites();
    QSignalSpy states(&h.link, &BleManager::connectionStateChanged);

    const Devices changed{{LinkHarness::kControllerIdText, QStringLiteral("1357")}, {kOtherId, std::nullopt}};
    h.link.updateAutoDevices(changed);
    h.clock.advance(kLoginTime);
    // The new map replaces the old one whole, including the entry without a PIN.
    QCOMPARE(LinkProbe::autoDevices(h.link), changed);
    QCOMPARE(states.count(), 0);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QVERIFY(!h.central.isScanning());
    QVERIFY(h.writtenBytes().isEmpty());

    // The retry after a loss logs in with the new PIN.
    h.controller->dropConnection();
    h.clock.advance(BleManager::kReconnectDelay.count() + kLoginTime);
    // The old PIN 4962 must not appear; the list was cleared above, so this is the one write since
    // then.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:1357"});
}

void tst_BleManagerAutoDevices::searchLooksForTheNewControllers()
{
    LinkHarness h;
    // Neither known to the system nor in range, the controller can be reached only by a search
    // that sees it.
    h.controller->setKnownToSystem(false);
    h.controller->setInRange(false);
    h.link.startAutoScan({{kOtherId, QStringLiteral("1111")}});
    h.settle();
    QVERIFY(LinkProbe::isAutoScanning(h.link));

    // Added while the search runs: found and logged in with its PIN.
    h.link.updateAutoDevices(
        {{kOtherId, QStringLiteral("1111")}, {LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.controller->setInRange(true);
    h.clock.advance(kLoginTime);
    QVERIFY(h.controller->isConnected());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});

    // Removed before it came back: the search passes it by.
    h.reply("AUTH_OK");
    h.controller->setInRange(false);
    // The loss is followed by the reconnect delay before the search runs again, and the entry is
    // removed only once it does.
    h.clock.advance(BleManager::kReconnectDelay.count() + kLoginTime);
    QVERIFY(LinkProbe::isAutoScanning(h.link));
    h.link.updateAutoDevices({{kOtherId, QStringLiteral("1111")}});
    h.controller->setInRange(true);
    h.clock.advance(kLoginTime);
    QVERIFY(!h.controller->isConnected());
    // The search goes on for the other controller, so passing this one by does not end it.
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QVERIFY(LinkProbe::isAutoScanning(h.link));
}

void tst_BleManagerAutoDevices::emptyMapEndsTheSearch()
{
    LinkHarness h;
    h.controller->setKnownToSystem(false);
    h.link.startAutoScan({{kOtherId, std::nullopt}});
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);

    h.link.updateAutoDevices({});
    // The clock is not moved after the update: the search has to be over when the call returns.
    QVERIFY(LinkProbe::autoDevices(h.link).isEmpty());
    QVERIFY(!LinkProbe::isAutoScanning(h.link));
    QVERIFY(!h.central.isScanning());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
}

void tst_BleManagerAutoDevices::pendingPinOfTheConnectionBeingMade_data()
{
    // mapPin is in the map when the connection starts and newMapPin replaces it while it is
    // pending. typedPin goes to connect() and is not used by the rows of the search.
    QTest::addColumn<bool>("byTheSearch");
    QTest::addColumn<std::optional<QString>>("mapPin");
    QTest::addColumn<std::optional<QString>>("typedPin");
    QTest::addColumn<std::optional<QString>>("newMapPin");
    QTest::addColumn<QList<QByteArray>>("written");
    const std::optional<QString> none;
    const auto pin = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    QTest::newRow("search, PIN arrives") << true << none << none << pin("4962") << QList<QByteArray>{"AUTH:4962"};
    QTest::newRow("search, PIN changed") << true << pin("0000") << none << pin("4962")
                                         << QList<QByteArray>{"AUTH:4962"};
    QTest::newRow("search, PIN removed: the one given is sent")
        << true << pin("4962") << none << none << QList<QByteArray>{"AUTH:4962"};
    // The PIN given by hand equals the map's, so the pending login follows the map from 0000 to
    // 4962.
    QTest::newRow("by hand with the map's PIN")
        << false << pin("0000") << pin("0000") << pin("4962") << QList<QByteArray>{"AUTH:4962"};
    // Here the typed PIN differs from the map's and wins: neither the old 0000 nor the new 1357 is
    // sent.
    QTest::newRow("by hand with a typed PIN")
        << false << pin("0000") << pin("4962") << pin("1357") << QList<QByteArray>{"AUTH:4962"};
    // With no PIN from either side nothing is written, yet the link still gets as far as
    // authenticating.
    QTest::newRow("by hand without PIN, none arrives") << false << none << none << none << QList<QByteArray>{};
}

// Changed while the connection waits for the controller to come in range.
void tst_BleManagerAutoDevices::pendingPinOfTheConnectionBeingMade()
{
    QFETCH(bool, byTheSearch);
    QFETCH(std::optional<QString>, mapPin);
    QFETCH(std::optional<QString>, typedPin);
    QFETCH(std::optional<QString>, newMapPin);
    QFETCH(QList<QByteArray>, written);
    LinkHarness h;
    // Out of range, the connection stays pending, which leaves time to change the map before the
    // PIN is sent.
    h.controller->setInRange(false);
    const Devices devices{{LinkHarness::kControllerIdText, mapPin}, {kOtherId, std::nullopt}};
    if (byTheSearch) {
        h.link.startAutoScan(devices);
    } else {
        // Started with the other controller alone, so the search does not connect to this one
        // itself. The map gets it just before connect(), with no time passing in between.
        h.link.startAutoScan({{kOtherId, std::nullopt}});
        h.link.updateAutoDevices(devices);
        h.link.connect(LinkHarness::kControllerIdText, typedPin);
    }
    h.clock.advance(kLoginTime);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);

    h.link.updateAutoDevices({{LinkHarness::kControllerIdText, newMapPin}, {kOtherId, std::nullopt}});
    h.controller->setInRange(true);
    h.clock.advance(kLoginTime);
    // No reply is sent, so the link waits here and the writes hold the login alone.
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QCOMPARE(h.writtenBytes(), written);
}

QTEST_GUILESS_MAIN(tst_BleManagerAutoDevices)
#include "tst_BleManagerAutoDevices.moc"
