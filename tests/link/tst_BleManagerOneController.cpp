/*
 * Checks that BleManager keeps its state tied to one controller while others report, connections
 * are switched and manual scans run. A harness with one or two simulated controllers is brought to
 * a known state, then stale reports are injected or connect(), disconnect() and startScan() are
 * called, and the state, readings and recorded writes are compared. Some checks follow a call
 * directly, before settle(), because the change has to happen inside the call itself; others
 * follow it, once the central's reports are in. The order of these steps is therefore part of what
 * is tested.
 */
#include "LinkHarness.h"
#include "StrictWarnings.h"

#include <QTest>

// The link works with one controller at a time: the one it connects to. What
// any other peripheral reports changes nothing, a connect to a connected
// peripheral logs in again, and a manual scan does not end a connection.
class tst_BleManagerOneController : public QObject
{
    Q_OBJECT

public:
    // Kinds of report that can come from a controller the link has left. The data function makes a
    // row from every key, so a value added here also needs a case in the switch of the test;
    // without one its row would pass with nothing injected.
    enum class Stale {
        value,
        relays,
        loginReply,
        disconnected,
        failedToConnect,
        connected,
        servicesFailed,
        characteristicsFailed,
        subscribed
    };
    // Puts the enum into the meta-object, which QMetaEnum::fromType() needs to list the keys and
    // name the rows.
    Q_ENUM(Stale)

    enum class Before { disconnected, connecting, connected, authenticating, authenticated, error };
    // Used to name the data rows of the scan test. A new value needs a branch in bringTo() and an
    // entry in the list of cases.
    Q_ENUM(Before)

private slots:
    void init() { failOnAnyWarning(); }

    void connectingAnotherCancelsThePrevious();
    void callbacksOfOtherPeripheralsChangeNothing_data();
    void callbacksOfOtherPeripheralsChangeNothing();
    void previousControllerDroppingDoesNotEndLogin();
    void backToThePreviousControllerRightAway();
    void switchForgetsThePreviousReadings();
    void connectToConnectedPeripheralLogsInAgain();
    void connectAgainWhileAttemptWaits();
    void connectWhileRadioOffWaitsForIt();
    void disconnectIgnoresWhatTheControllerSentBefore();
    void clearReadings();
    void scanEndReturnsToTheConnection_data();
    void scanEndReturnsToTheConnection();
    void scanWhileLoggedInKeepsCommandsGoingAndDoesNotLogInAgain();
    void connectionLostDuringScanEndsDisconnected();
    void connectDuringScanWhileLoggedInGoesStraightToConnecting();

private:
    // The harness with a second controller the system knows.
    struct TwoControllers : InstantLinkHarness
    {
        static inline const QUuid kSecondId{QStringLiteral("{0B9E5C1A-7D3F-4E21-9A44-61C2D8F0AB02}")};
        // Member initialisers run after the base class is constructed, so the harness's central
        // already exists here. The struct just keeps the pointer and does not delete it.
        SimulatedPeripheral *second = central.addPeripheral(kSecondId, QStringLiteral("Zarvek Air Ride 7F2B"), -70,
                                                            {SimulatedCentral::kServiceUuid}, true);

        QString secondId() const { return second->id(); }

        // Connects the second controller and answers its login.
        void loginSecond()
        {
            // The answer goes through second->notify(), because the harness's reply() speaks for
            // the first controller. The three queue intervals at the end let the requests after
            // the login go out, but the writes are not cleared: a test that compares them has to
            // call clearWrites() itself.
            link.connect(secondId(), QStringLiteral("4962"));
            settle();
            clock.advance(BleManager::kLoginDelay.count());
            second->notify("AUTH_OK");
            settle();
            clock.advance(3 * BleManager::kQueueInterval.count());
        }

        QList<QByteArray> secondWrites() const
        {
            QList<QByteArray> bytes;
            for (const auto &w : second->writes())
                bytes.append(w.bytes);
            return bytes;
        }
    };

    static void bringTo(LinkHarness &h, Before before);
};

void tst_BleManagerOneController::connectingAnotherCancelsThePrevious()
{
    TwoControllers h;
    h.login();
    h.reply("R:1000");

    h.link.connect(h.secondId(), QStringLiteral("4962"));
    // Checked before settle(): the switch shows connecting at once, without waiting for the first
    // controller's disconnection to be reported.
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    h.settle();
    QVERIFY(!h.controller->isConnected());
    QVERIFY(h.second->isConnected());
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.secondWrites(), QList<QByteArray>{"AUTH:4962"});
    h.second->notify("AUTH_OK");
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QCOMPARE(h.link.connectedDeviceId(), h.secondId());

    // Commands go to the second controller only.
    h.link.writeWithoutResponse(QStringLiteral("R3:ON"));
    // Four intervals are more than the three queued requests need, so an unexpected extra one
    // would have time to show up in the list.
    h.clock.advance(4 * BleManager::kQueueInterval.count());
    QVERIFY(h.controller->writes().isEmpty());
    // R3:ON stands before the requests queued at login because writeWithoutResponse() does not
    // wait its turn in the queue.
    QCOMPARE(h.secondWrites(), QList<QByteArray>({"AUTH:4962", "R3:ON", "STATUS", "CAL_GET", "HOLD_GET"}));
}

void tst_BleManagerOneController::callbacksOfOtherPeripheralsChangeNothing_data()
{
    QTest::addColumn<Stale>("stale");
    const QMetaEnum kinds = QMetaEnum::fromType<Stale>();
    for (int i = 0; i < kinds.keyCount(); ++i)
        QTest::addRow("%s", kinds.key(i)) << Stale(kinds.value(i));
}

// Logged in to the second controller, the first one (left before) reports.
void tst_BleManagerOneController::callbacksOfOtherPeripheralsChangeNothing()
{
    QFETCH(Stale, stale);
    TwoControllers h;
    h.login();
    h.loginSecond();
    h.reply("P:1,2,3"); // the first one is gone: nothing arrives
    h.second->notify("P:4,5,6");
    h.second->notify("R:0010");
    h.settle();
    // Drops the login and the requests after it, so that any write found later was caused by the
    // stale report.
    h.second->clearWrites();
    QCOMPARE(h.link.pressures(), QList<float>({4, 5, 6}));

    // Created once the second controller's readings are in, so it records just the changes the
    // stale report causes, and none are expected.
    NotifyRecorder notified(&h.link);
    const QString first = LinkHarness::kControllerIdText;
    // inject() hands the link a line in the first controller's name although that one is no longer
    // connected. reply() cannot do this, as the ignored P:1,2,3 above shows. The other cases emit
    // the central's signals directly with the first controller's id.
    switch (stale) {
    case Stale::value:
        h.inject("P:1,2,3");
        break;
    case Stale::relays:
        h.inject("R:1000");
        break;
    case Stale::loginReply:
        h.inject("AUTH_FAIL");
        break;
    case Stale::disconnected:
        emit h.central.disconnected(first, QStringLiteral("Connection lost"));
        break;
    case Stale::failedToConnect:
        emit h.central.failedToConnect(first, QStringLiteral("failed"));
        break;
    case Stale::connected:
        emit h.central.connected(first);
        break;
    case Stale::servicesFailed:
        emit h.central.servicesDiscovered(first, QStringLiteral("failed"));
        break;
    case Stale::characteristicsFailed:
        emit h.central.characteristicsDiscovered(first, BleManager::kServiceUuid, QStringLiteral("failed"));
        break;
    case Stale::subscribed:
        emit h.central.notificationStateChanged(first, BleManager::kTxCharUuid, true, {});
        break;
    }
    h.settle();
    // Gives a retry or login wrongly started by the stale report the time to act before the
    // checks.
    h.clock.advance(BleManager::kReconnectDelay.count());
    QCOMPARE(notified.notified(), QStringList());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QCOMPARE(h.link.connectedDeviceId(), h.secondId());
    // Relay 3 was set by the second controller's R:0010. Had the injected R:1000 been accepted,
    // relay 1 would be on instead.
    QCOMPARE(h.link.relayStates(), QList<bool>({false, false, true, false}));
    QVERIFY(h.second->isConnected());
    QVERIFY(h.second->writes().isEmpty());
    // Nothing was written to the first one either; a report that it
    // connected ends that connection.
    QVERIFY(h.controller->writes().isEmpty());
    QVERIFY(!h.controller->isConnected());

    // Shows that the link can still send, and to the right controller, which an unchanged state
    // alone does not prove.
    h.link.writeWithoutResponse(QStringLiteral("R4:ON"));
    QCOMPARE(h.secondWrites(), QList<QByteArray>{"R4:ON"});
}

// The first controller's link ends by itself after the switch.
void tst_BleManagerOneController::previousControllerDroppingDoesNotEndLogin()
{
    TwoControllers h;
    h.login();
    h.link.connect(h.secondId(), QStringLiteral("4962"));
    h.settle();
    // Makes sure the second controller is subscribed and its login still due, the moment at which
    // a misread disconnection would do harm.
    QVERIFY(h.second->isSubscribed());
    h.controller->dropConnection();
    h.settle();
    // If the drop were taken for the current controller's, the pending login would be cancelled
    // and no AUTH would be written here.
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.secondWrites(), QList<QByteArray>{"AUTH:4962"});
    h.second->notify("AUTH_OK");
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QCOMPARE(h.link.connectedDeviceId(), h.secondId());
}

// Second, then the first again before any report came in: the reports of
// the first connection to the first controller must not end the new one.
void tst_BleManagerOneController::backToThePreviousControllerRightAway()
{
    TwoControllers h;
    h.login();
    h.controller->clearWrites();
    // No settle() between the two calls, so the link gets no report about the first switch before
    // it is asked to go back. It then has to tell the end of the old connection from the start of
    // the new one by more than the id, as both carry the same.
    h.link.connect(h.secondId(), QStringLiteral("4962"));
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    QVERIFY(h.controller->isConnected());
    QVERIFY(!h.second->isConnected());
    h.clock.advance(BleManager::kLoginDelay.count());
    // Exactly one login, although the first controller was connected to twice.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QCOMPARE(h.link.connectedDeviceId(), LinkHarness::kControllerIdText);

    // Once the second one is settled, back to it after a full login.
    h.clock.advance(1000);
    h.loginSecond();
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    // The link can still leave the first controller normally: nothing kept from the quick switch
    // holds on to it.
    QVERIFY(!h.controller->isConnected());
    QVERIFY(h.second->isConnected());
}

// What the first controller reported is not shown as the second one's.
void tst_BleManagerOneController::switchForgetsThePreviousReadings()
{
    TwoControllers h;
    h.login();
    // Gives each reading a value that differs from its default: P:ERR turns adsOk off, and
    // CAL_SAVED steps the counter to 1. A reading left out here could be forgotten by the reset
    // without the test noticing.
    for (const char *line : {"P:1,2,3", "V:0.5,1,1.5", "P:ERR", "R:1010", "H:1,60,50", "CAL:0:0.4,30", "CAL_SAVED"})
        h.reply(line);

    // Lost and found again: the same controller's readings stay.
    h.controller->dropConnection();
    h.settle();
    // The readings are checked straight after the call. The id is the same as before, so connect()
    // must not reset them.
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    QCOMPARE(h.link.voltages(), QList<float>({0.5f, 1, 1.5f}));
    QVERIFY(!h.link.adsOk());

    // Again no settle(): the reset happens inside connect(), before the second controller can have
    // reported anything, so old values are not shown even briefly.
    h.link.connect(h.secondId(), QStringLiteral("4962"));
    QCOMPARE(h.link.pressures(), QList<float>({0, 0, 0}));
    QCOMPARE(h.link.voltages(), QList<float>({0, 0, 0}));
    QVERIFY(h.link.adsOk());
    QCOMPARE(h.link.relayStates(), QList<bool>({false, false, false, false}));
    QCOMPARE(h.link.holdState(), HoldState{});
    QCOMPARE(h.link.calibrations(), defaultCalibrations());
    // A counter, not a reading: the screens count its steps.
    QCOMPARE(h.link.calSavedCounter(), 1);
}

void tst_BleManagerOneController::connectToConnectedPeripheralLogsInAgain()
{
    InstantLinkHarness h;
    h.login();
    h.reply("P:1,2,3");
    QList<BleConnectionState> seen;
    // Records the state at every change signal, as a step passed through inside settle() would be
    // missed by comparing afterwards.
    QObject::connect(&h.link, &BleManager::connectionStateChanged, &h.link,
                     [&] { seen.append(h.link.connectionState()); });

    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    // There is no disconnected between the steps: a new login on a standing connection is not
    // shown as a loss.
    QCOMPARE(seen, QList<BleConnectionState>({BleConnectionState::connecting, BleConnectionState::connected,
                                              BleConnectionState::authenticating, BleConnectionState::authenticated}));
    // The same controller: its readings stay.
    QCOMPARE(h.link.pressures(), QList<float>({1, 2, 3}));
    QVERIFY(h.controller->isConnected());
}

// A controller out of range: asking again neither fails nor ends the wait.
void tst_BleManagerOneController::connectAgainWhileAttemptWaits()
{
    InstantLinkHarness h;
    h.controller->setInRange(false);
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    // The attempt has no time limit of its own here: after one minute, and after another, the
    // state is still connecting.
    h.clock.advance(60000);
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.clock.advance(60000);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    h.controller->setInRange(true);
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    h.reply("AUTH_OK");
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    // Two requests lead to one login. If the second connect() had started an attempt of its own,
    // AUTH:4962 could appear twice.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

// The central drops a request while the radio is off; the link asks again.
void tst_BleManagerOneController::connectWhileRadioOffWaitsForIt()
{
    InstantLinkHarness h;
    h.login();
    h.central.setState(CentralState::poweredOff);
    h.settle();
    h.controller->clearWrites();
    // Accepted while the radio is off: the link goes to connecting and has to remember the
    // controller and PIN by itself until the radio is back.
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.clock.advance(60000);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    h.central.setState(CentralState::poweredOn);
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    // The single login comes from the link's own new request, as the test does not call connect()
    // again after the radio returns.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

// Lines already on their way when the user disconnects do not arrive.
void tst_BleManagerOneController::disconnectIgnoresWhatTheControllerSentBefore()
{
    InstantLinkHarness h;
    h.login();
    h.reply("P:1,2,3");
    h.inject("P:7,8,9"); // as if queued before the cancel
    h.link.disconnect();
    h.inject("R:1111");
    h.inject("P:4,4,4");
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QCOMPARE(h.link.statusMessage(), QStringLiteral("DISCONNECTED"));
    // 7,8,9 came in before disconnect() and stays, so disconnecting does not clear the pressures.
    // 4,4,4 was injected after it and is dropped, although no settle() had yet run and the central
    // may not have reported the end.
    QCOMPARE(h.link.pressures(), QList<float>({7, 8, 9}));
    QCOMPARE(h.link.relayStates(), QList<bool>({false, false, false, false}));
    QVERIFY(!h.controller->isConnected());
}

void tst_BleManagerOneController::clearReadings()
{
    InstantLinkHarness h;
    h.login();
    for (const char *line : {"P:1,2,3", "V:0.5,1,1.5", "R:1010", "H:1,60,50", "CAL:2:0.4,30"})
        h.reply(line);
    h.link.disconnect();
    h.settle();
    NotifyRecorder notified(&h.link);
    h.link.clearReadings();
    // One call announces all six properties. adsOk is among them although no P:ERR was sent in
    // this test.
    QCOMPARE(notified.notified(),
             QStringList({"adsOk", "calibrations", "holdState", "pressures", "relayStates", "voltages"}));
    QCOMPARE(h.link.pressures(), QList<float>({0, 0, 0}));
    QCOMPARE(h.link.voltages(), QList<float>({0, 0, 0}));
    QCOMPARE(h.link.calibrations(), defaultCalibrations());
    QCOMPARE(h.link.holdState(), HoldState{});
    QCOMPARE(h.link.relayStates(), QList<bool>({false, false, false, false}));
}

// Brings a fresh harness into the given state and leaves it where time alone does not move it on,
// since the scan test then lets many seconds pass.
void tst_BleManagerOneController::bringTo(LinkHarness &h, Before before)
{
    switch (before) {
    case Before::disconnected:
        break;
    case Before::connecting:
        // Out of range, the attempt neither succeeds nor fails, so the state stays connecting.
        h.controller->setInRange(false);
        h.link.connect(LinkHarness::kControllerIdText, std::nullopt);
        h.settle();
        break;
    case Before::connected:
        // A refused login leaves the link connected with no login due. Stopping right after the
        // subscription would not do, as kLoginDelay would move the state to authenticating during
        // the scan.
        h.connectToLoginPrompt(QStringLiteral("0000"));
        h.reply("AUTH_FAIL");
        break;
    case Before::authenticating:
        // The login is sent and deliberately left unanswered.
        h.connectToLoginPrompt();
        break;
    case Before::authenticated:
        h.login();
        break;
    case Before::error:
        // Has to be set before connecting, because discovery is part of the set-up that follows.
        // The state becomes error.
        h.controller->setFailDiscovery(true);
        h.connectAndSubscribe();
        break;
    }
}

void tst_BleManagerOneController::scanEndReturnsToTheConnection_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<BleConnectionState>("expected");
    QTest::addColumn<bool>("byHand");

    using S = BleConnectionState;
    // The state after the scan is the one before it. Each pair yields two rows, one ending by the
    // timer and one by stopScan(), so six pairs make twelve rows.
    const QList<std::pair<Before, S>> cases{{Before::disconnected, S::disconnected},
                                            {Before::connecting, S::connecting},
                                            {Before::connected, S::connected},
                                            {Before::authenticating, S::authenticating},
                                            {Before::authenticated, S::authenticated},
                                            {Before::error, S::error}};
    const QMetaEnum names = QMetaEnum::fromType<Before>();
    for (const auto &[before, expected] : cases) {
        QTest::addRow("%s, after 10 s", names.valueToKey(int(before))) << before << expected << false;
        QTest::addRow("%s, stopped by hand", names.valueToKey(int(before))) << before << expected << true;
    }
}

void tst_BleManagerOneController::scanEndReturnsToTheConnection()
{
    QFETCH(Before, before);
    QFETCH(BleConnectionState, expected);
    QFETCH(bool, byHand);

    InstantLinkHarness h;
    bringTo(h, before);
    // Taken from the peripheral and not derived from the state, as connecting and error do not
    // tell by themselves whether a connection stands.
    const bool wasConnected = h.controller->isConnected();
    // A connection, also one on its way or one whose discovery failed, keeps
    // its state through the scan.
    const bool linked = before != Before::disconnected;
    // Only a link without a controller shows scanning. In the other states manualScanning() is the
    // sole sign on the link that a scan runs.
    const BleConnectionState during = linked ? expected : BleConnectionState::scanning;
    h.link.startScan();
    QCOMPARE(h.link.connectionState(), during);
    QVERIFY(h.link.manualScanning());
    // The second press comes at 5 s, so the scan must still run at 14.999 s and end at 15 s. A
    // timer left from the first press would have ended it at 10 s, before the checks below.
    h.clock.advance(5000);
    // A second press starts the ten seconds again.
    h.link.startScan();
    QCOMPARE(h.link.connectionState(), during);
    if (byHand) {
        h.link.stopScan();
    } else {
        h.clock.advance(BleManager::kManualScanDuration.count() - 1);
        QCOMPARE(h.link.connectionState(), during);
        QVERIFY(h.link.manualScanning());
        h.clock.advance(1);
    }
    QVERIFY(!h.central.isScanning());
    QVERIFY(!h.link.manualScanning());
    // The timer and stopScan() must lead to the same end: scan off, state as before, connection
    // untouched.
    QCOMPARE(h.link.connectionState(), expected);
    QCOMPARE(h.controller->isConnected(), wasConnected);
}

void tst_BleManagerOneController::scanWhileLoggedInKeepsCommandsGoingAndDoesNotLogInAgain()
{
    InstantLinkHarness h;
    h.login();
    h.link.startScan();
    h.clock.advance(1000);
    h.reply("P:1,2,3");
    QCOMPARE(h.link.pressures(), QList<float>({1, 2, 3}));
    // Queued commands and relay commands go out during the scan.
    h.link.enqueue(QStringLiteral("HOLD:OFF"));
    h.link.writeWithoutResponse(QStringLiteral("R1:ON"));
    h.clock.advance(1000);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    // HOLD:OFF was handed over first but goes out second: it waits for the queue, while R1:ON is
    // written at once.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"R1:ON", "HOLD:OFF"}));

    h.clock.advance(BleManager::kManualScanDuration.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    // Time enough for STATUS, CAL_GET and HOLD_GET to go out, had the end of the scan been treated
    // as a new login.
    h.clock.advance(4 * BleManager::kQueueInterval.count());
    // No new login, so the login requests are not asked again.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"R1:ON", "HOLD:OFF"}));
}

void tst_BleManagerOneController::connectionLostDuringScanEndsDisconnected()
{
    InstantLinkHarness h;
    h.login();
    h.link.startScan();
    // The connection is lost with the scan still on. The loss has to take effect at once and also
    // replace whatever state the end of the scan would return to.
    h.controller->dropConnection();
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // A new scan after the loss has no connection to return to.
    h.link.startScan();
    h.clock.advance(BleManager::kManualScanDuration.count());
    // Returning to authenticated here would mean that the state from before the loss had been
    // kept.
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // Without a connection the command is neither written nor held: the list, left empty by
    // login(), stays empty.
    h.link.writeWithoutResponse(QStringLiteral("R1:ON"));
    QVERIFY(h.controller->writes().isEmpty());
}

void tst_BleManagerOneController::connectDuringScanWhileLoggedInGoesStraightToConnecting()
{
    TwoControllers h;
    h.login();
    h.link.startScan();
    // Filled from here on, after startScan(), so it holds just what connect() itself causes.
    QList<BleConnectionState> seen;
    QObject::connect(&h.link, &BleManager::connectionStateChanged, &h.link,
                     [&] { seen.append(h.link.connectionState()); });
    h.link.connect(h.secondId(), QStringLiteral("4962"));
    // One step inside the call: no return to authenticated as the scan ends, and no disconnected
    // in between.
    QCOMPARE(seen, QList<BleConnectionState>({BleConnectionState::connecting}));
    h.clock.advance(BleManager::kManualScanDuration.count());
    // The old scan's time has now passed too. Its end must not bring back the first controller's
    // state: the second one's login is out and waits for an answer.
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QVERIFY(!h.controller->isConnected());
}

// Expands to a main() of its own, so this test is built as a separate program from the one for the
// radio faults.
QTEST_GUILESS_MAIN(tst_BleManagerOneController)
#include "tst_BleManagerOneController.moc"
