/*
 * Drives a BleManager against a simulated radio and controller, from scanning and connecting
 * through login to loss, retry and disconnection. Each test builds its own harness, steers the
 * link through h.link, changes the radio or the peripheral through h.central and h.controller, and
 * then compares the published state and the bytes written. Time moves by hand: settle() lets
 * pending events through, while h.clock.advance() passes the connection, login, scan and retry
 * delays. Timing checks therefore stop one millisecond before a deadline and then step onto it.
 * Tests that need the radio's own delays use LinkHarness; the others use InstantLinkHarness, where
 * settling is enough to connect.
 */
#include "LinkHarness.h"
#include "LinkProbe.h"
#include "StrictWarnings.h"

#include <QTest>

using Devices = QList<ScannedDevice>;
using AutoDevices = QHash<QString, std::optional<QString>>;

// Qt Test runs each private slot as a test, except init and the slots ending in _data, which fill
// the table for the slot of the same name.
class tst_BleManagerConnection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again for each data row, so the warning
    // rule is set up afresh every time.
    void init() { failOnAnyWarning(); }

    void loginWithRememberedPin();
    void loginDelay();
    void eachStateLastsTheRadiosTime();
    void masterPasswordTypedWhileConnectingIsSent_data();
    void masterPasswordTypedWhileConnectingIsSent();
    void noPendingPinWritesNothing();
    void setUpFaults_data();
    void setUpFaults();
    void failedConnectionClearsPeripheral();
    void connectByIdentifierText_data();
    void connectByIdentifierText();
    void manualScanListsControllers();
    void manualScanStopsAfterTenSeconds();
    void restartedScanGetsFullTime();
    void scanNeedsPoweredOnRadio();
    void autoScanConnectsFirstKnown();
    void autoScanSearchesForService();
    void autoScanListsOtherControllers();
    void autoScanWaitsForRadio();
    void radioOffClearsPeripheral();
    void connectionLossResetsAndRetries();
    void lossBeforeLoginStillRetries();
    void retryDoesNothingAfterStateChanged();
    void disconnectTurnsReconnectionOff();
    void disconnectCancelsScanStop();
    void poweredOnFollowsTheRadio_data();
    void poweredOnFollowsTheRadio();
};

// Over a radio that takes its time, connecting, connected and authenticating
// each last until the radio's answer: a screen a turn behind sees every one.
void tst_BleManagerConnection::eachStateLastsTheRadiosTime()
{
    // This needs the harness with real latencies; with an instant radio, connecting would be over
    // as soon as events settle.
    LinkHarness h;
    const SimulatedLatencies &radio = h.central.latencies();
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    // The steps of n - 1 and then 1 pin the change to an exact millisecond: a state that moves too
    // early fails the first check, one that moves too late fails the second.
    h.clock.advance(radio.connect.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);

    // Discovery, the subscription's round trip and the login delay pass before the login.
    h.clock.advance((radio.serviceDiscovery + radio.write + radio.notification + BleManager::kLoginDelay).count() - 1);
    // Finding services and subscribing do not change the state; it stays connected until the login
    // delay is over as well.
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    // The state turns to authenticating when the login is sent, one write time before the bytes
    // reach the controller.
    QVERIFY(h.writtenBytes().isEmpty());
    h.clock.advance(h.writeTime());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    // The answer takes its trip back; until then the link is still authenticating.
    h.controller->notify("AUTH_OK");
    h.clock.advance(h.notifyTime() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

// The login sheet stays open across a reconnection: a master password sent
// before the services are found goes at the login prompt, ahead of a
// remembered PIN, and not to a later connection once this one ends.
void tst_BleManagerConnection::masterPasswordTypedWhileConnectingIsSent_data()
{
    // The columns are the remembered PIN, whether the link is lost after the password is typed,
    // and the exact writes the controller must have received at the end.
    QTest::addColumn<std::optional<QString>>("pin");
    QTest::addColumn<bool>("lostFirst");
    QTest::addColumn<QList<QByteArray>>("written");
    QTest::newRow("no pin") << std::optional<QString>() << false << QList<QByteArray>{"AUTH_MASTER:ZARVEK-MASTER-7319"};
    QTest::newRow("instead of the pin") << std::optional(QStringLiteral("4962")) << false
                                        << QList<QByteArray>{"AUTH_MASTER:ZARVEK-MASTER-7319"};
    // The password belongs to the connection that was lost. The second one has no PIN either, so
    // it reaches the login prompt and writes nothing.
    QTest::newRow("connection lost first") << std::optional<QString>() << true << QList<QByteArray>{};
}

// Only the connection time has passed when the password is sent, so the link has to hold it until
// the login delay ends. The whole list of writes is compared, which also shows that the PIN does
// not follow the master password.
void tst_BleManagerConnection::masterPasswordTypedWhileConnectingIsSent()
{
    QFETCH(std::optional<QString>, pin);
    QFETCH(bool, lostFirst);
    QFETCH(QList<QByteArray>, written);
    LinkHarness h;
    const SimulatedLatencies &radio = h.central.latencies();
    h.link.connect(LinkHarness::kControllerIdText, pin);
    h.clock.advance(radio.connect.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.link.sendMasterPassword(QStringLiteral("ZARVEK-MASTER-7319"));
    if (lostFirst) {
        h.controller->dropConnection();
        h.settle();
        h.link.connect(LinkHarness::kControllerIdText, pin);
    }
    h.clock.advance(h.subscribeTime() + BleManager::kLoginDelay.count() + h.writeTime());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QCOMPARE(h.writtenBytes(), written);
}

void tst_BleManagerConnection::loginWithRememberedPin()
{
    InstantLinkHarness h;
    QList<BleConnectionState> seen;
    // The signal carries no state, so the lambda reads it at the moment of each signal. That
    // records the states an instant radio passes through too quickly to be seen from outside, and
    // a state signalled twice would make the final comparison fail.
    QObject::connect(&h.link, &BleManager::connectionStateChanged, &h.link,
                     [&] { seen.append(h.link.connectionState()); });

    h.connectToLoginPrompt(QStringLiteral("4962"));
    QCOMPARE(h.link.connectedDeviceId(), LinkHarness::kControllerIdText);
    QVERIFY(h.controller->isSubscribed());
    // The write type is compared along with the bytes: the login has to go out as a write with
    // response.
    const QList<SimulatedPeripheral::Write> auth{{"AUTH:4962", BleWriteType::withResponse}};
    QCOMPARE(h.controller->writes(), auth);
    h.reply("AUTH_OK");
    QCOMPARE(seen, QList<BleConnectionState>({BleConnectionState::connecting, BleConnectionState::connected,
                                              BleConnectionState::authenticating, BleConnectionState::authenticated}));
}

// The delay counts from the finished subscription. Nothing may reach the controller before its
// last millisecond, and at that point the state change and the PIN come together.
void tst_BleManagerConnection::loginDelay()
{
    InstantLinkHarness h;
    h.connectAndSubscribe(QStringLiteral("4962"));
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.clock.advance(BleManager::kLoginDelay.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    QVERIFY(h.controller->writes().isEmpty());
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

void tst_BleManagerConnection::noPendingPinWritesNothing()
{
    // Two ways of having no PIN: an optional without a value, and one that holds an empty string.
    // Both must end at the login prompt without an empty AUTH line being written.
    for (const std::optional<QString> &pin : {std::optional<QString>(), std::optional<QString>(QString())}) {
        InstantLinkHarness h;
        h.connectToLoginPrompt(pin);
        QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
        QVERIFY(h.controller->writes().isEmpty());
    }
}

void tst_BleManagerConnection::setUpFaults_data()
{
    // The number selects the case in the switch of setUpFaults(); 5 falls to the default branch,
    // which refuses the subscription.
    QTest::addColumn<int>("fault");
    QTest::addColumn<BleConnectionState>("expected");

    QTest::newRow("no service") << 0 << BleConnectionState::error;
    QTest::newRow("service discovery fails") << 1 << BleConnectionState::error;
    QTest::newRow("characteristic discovery fails") << 2 << BleConnectionState::error;
    QTest::newRow("no TX") << 3 << BleConnectionState::error;
    QTest::newRow("no RX") << 4 << BleConnectionState::error;
    // A refused subscription still leads to the login prompt.
    QTest::newRow("subscription refused") << 5 << BleConnectionState::authenticating;
}

// The fault has to be set before connecting, because discovery and subscription run as part of
// connectToLoginPrompt().
void tst_BleManagerConnection::setUpFaults()
{
    QFETCH(int, fault);
    QFETCH(BleConnectionState, expected);

    InstantLinkHarness h;
    SimulatedPeripheral *p = h.controller;
    switch (fault) {
    case 0:
        p->setOmitService(true);
        break;
    case 1:
        p->setFailDiscovery(true);
        break;
    case 2:
        p->setFailCharacteristicDiscovery(true);
        break;
    case 3:
        p->setOmitCharacteristic(SimulatedCentral::kTxUuid);
        break;
    case 4:
        p->setOmitCharacteristic(SimulatedCentral::kRxUuid);
        break;
    default:
        p->setFailSubscription(true);
        break;
    }
    h.connectToLoginPrompt(QStringLiteral("4962"));
    QCOMPARE(h.link.connectionState(), expected);
    // A failed set-up reports an error but does not drop the connection, so error here does not
    // mean that the peripheral is disconnected.
    QVERIFY(p->isConnected());
    QVERIFY(!p->isSubscribed());
}

// Only one failure is arranged, so the same controller can be reached on the next try. That try
// starts straight from the error state, without a disconnect() in between.
void tst_BleManagerConnection::failedConnectionClearsPeripheral()
{
    InstantLinkHarness h;
    h.controller->failNextConnections(1);
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    QVERIFY(!h.controller->isConnected());

    // The second attempt succeeds.
    h.connectToLoginPrompt(QStringLiteral("4962"));
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

void tst_BleManagerConnection::connectByIdentifierText_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("knownToSystem");
    QTest::addColumn<BleConnectionState>("expected");

    const QString id = LinkHarness::kControllerIdText;
    QTest::newRow("canonical, known") << id << true << BleConnectionState::connecting;
    QTest::newRow("lower case, known") << id.toLower() << true << BleConnectionState::connecting;
    // QUuid itself accepts text in braces, so the link has to turn this form down on its own.
    QTest::newRow("braces are no identifier") << "{" + id + "}" << true << BleConnectionState::error;
    QTest::newRow("not a UUID") << QStringLiteral("controller") << true << BleConnectionState::error;
    // Looked for, and found by the search.
    QTest::newRow("not known to the system") << id << false << BleConnectionState::scanning;
}

// The state is compared before events settle, since connecting and scanning would both have moved
// on by then. After settling, each row that did not start with an error must have connected,
// including the one that first had to scan.
void tst_BleManagerConnection::connectByIdentifierText()
{
    QFETCH(QString, id);
    QFETCH(bool, knownToSystem);
    QFETCH(BleConnectionState, expected);

    InstantLinkHarness h;
    h.controller->setKnownToSystem(knownToSystem);
    h.link.connect(id, std::nullopt);
    QCOMPARE(h.link.connectionState(), expected);
    h.settle();
    QCOMPARE(h.controller->isConnected(), expected != BleConnectionState::error);
}

void tst_BleManagerConnection::manualScanListsControllers()
{
    InstantLinkHarness h;
    // The scale must never be listed, while the second controller has no name of its own and can
    // be recognised only by the name it advertises.
    SimulatedPeripheral *other = h.central.addPeripheral(QUuid::createUuid(), QStringLiteral("Kitchen scale"), -40);
    SimulatedPeripheral *second = h.central.addPeripheral(QUuid::createUuid(), QString(), -80);
    second->setAdvertisedName(QStringLiteral("Zarvek Air Ride B"));
    h.link.startScan();
    QVERIFY(h.central.isScanning());
    // The radio is asked for everything, so picking out the controllers is left to the link.
    // Duplicates are allowed because later advertisements bring new signal strengths.
    QVERIFY(h.central.scanFilter().isEmpty());
    QVERIFY(h.central.scanAllowsDuplicates());
    h.settle();
    QCOMPARE(h.link.scannedDevices(), Devices({{LinkHarness::kControllerIdText, LinkHarness::kControllerName, -60},
                                               {second->id(), QStringLiteral("Zarvek Air Ride B"), -80}}));

    // A repeated advertisement updates the entry already there: the list stays at two and its
    // first entry goes from -60 to -70. The scale stays out even with the strongest signal.
    h.controller->setRssi(-70);
    other->setRssi(-30);
    h.settle();
    QCOMPARE(h.link.scannedDevices().size(), 2);
    QCOMPARE(h.link.scannedDevices().first().rssi, -70);

    // The peripheral's own name stands in for a missing advertised one.
    h.controller->setAdvertisedName(std::nullopt);
    h.controller->setName(QStringLiteral("Zarvek Air Ride renamed"));
    h.central.advertise(LinkHarness::kControllerId);
    h.settle();
    QCOMPARE(h.link.scannedDevices().first().name, QStringLiteral("Zarvek Air Ride renamed"));

    // A new scan starts from an empty list.
    h.link.startScan();
    // This is checked before events settle, so no new advertisement can have filled the list
    // again.
    QVERIFY(h.link.scannedDevices().isEmpty());
}

// The stop returns the state to disconnected but keeps the list, so a controller found during the
// scan can still be chosen afterwards.
void tst_BleManagerConnection::manualScanStopsAfterTenSeconds()
{
    InstantLinkHarness h;
    h.link.startScan();
    h.clock.advance(BleManager::kManualScanDuration.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QVERIFY(h.central.isScanning());
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.central.isScanning());
    QCOMPARE(h.link.scannedDevices().size(), 1);
}

// Starting again during a scan must replace the pending stop. With a ten-second limit the first
// stop would come 5000 ms into the second scan, yet that scan has to last until its own final
// millisecond.
void tst_BleManagerConnection::restartedScanGetsFullTime()
{
    InstantLinkHarness h;
    h.link.startScan();
    h.clock.advance(5000);
    h.link.startScan();
    h.clock.advance(BleManager::kManualScanDuration.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    h.clock.advance(1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);

    // A scan stopped by hand leaves no stop behind for the next one.
    h.link.startScan();
    h.link.stopScan();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    h.clock.advance(5000);
    h.link.startScan();
    // With the same limit, a stop left over from the scan ended by hand would be due 5000 ms into
    // this one. Advancing 6000 ms goes past that point but stays within the new scan's own time.
    h.clock.advance(6000);
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
}

void tst_BleManagerConnection::scanNeedsPoweredOnRadio()
{
    InstantLinkHarness h;
    h.central.setState(CentralState::unauthorized);
    h.settle();
    // The recorder is created after the radio's change has settled, so it sees only what
    // startScan() causes. The refused scan must not notify at all, not even of a cleared list.
    NotifyRecorder notified(&h.link);
    h.link.startScan();
    QVERIFY(!h.central.isScanning());
    QCOMPARE(notified.notified(), QStringList());
}

// Known controllers are connected to directly, without a scan. AutoDevices is a hash, so the order
// in which the entries are written here does not decide which is chosen. The entry that is no UUID
// must be passed over without stopping the others.
void tst_BleManagerConnection::autoScanConnectsFirstKnown()
{
    InstantLinkHarness h;
    SimulatedPeripheral *second = h.central.addPeripheral(QUuid::createUuid(), QStringLiteral("Zarvek Air Ride 2"), -50,
                                                          {SimulatedCentral::kServiceUuid}, true);
    h.link.startAutoScan({{second->id(), QStringLiteral("1111")},
                          {LinkHarness::kControllerIdText, QStringLiteral("4962")},
                          {QStringLiteral("not-a-uuid"), std::nullopt}});
    QVERIFY(!h.central.isScanning());
    QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
    QCOMPARE(h.link.connectedDeviceId(), LinkHarness::kControllerIdText);
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    // Each identifier brings its own PIN, so 4962 must be sent and not the 1111 of the other
    // controller.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    QVERIFY(!second->isConnected());
}

void tst_BleManagerConnection::autoScanSearchesForService()
{
    InstantLinkHarness h;
    // Unknown to the system and out of range, the controller cannot be connected to directly,
    // which forces the link to scan.
    h.controller->setKnownToSystem(false);
    h.controller->setInRange(false);
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QVERIFY(LinkProbe::isAutoScanning(h.link));
    // Unlike a manual scan, this one asks the radio for the service only and needs no repeats,
    // since a single sighting of a wanted controller is enough to connect.
    QCOMPARE(h.central.scanFilter(), QList<QBluetoothUuid>{BleManager::kServiceUuid});
    QVERIFY(!h.central.scanAllowsDuplicates());
    // No time limit.
    h.clock.advance(60000);
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QVERIFY(h.link.connectedDeviceId().isEmpty());

    // Coming into range is all it takes: the sighting ends the scan and the automatic mode, and
    // the login follows with the PIN given to startAutoScan().
    h.controller->setInRange(true);
    h.settle();
    QVERIFY(!h.central.isScanning());
    QVERIFY(!LinkProbe::isAutoScanning(h.link));
    QCOMPARE(h.link.connectedDeviceId(), LinkHarness::kControllerIdText);
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

void tst_BleManagerConnection::autoScanListsOtherControllers()
{
    InstantLinkHarness h;
    h.controller->setKnownToSystem(false);
    // The identifier is random, so the controller in range is not the wanted one. It is written
    // without braces because the link does not take braces as an identifier.
    const QString wanted = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    h.link.startAutoScan({{wanted, std::nullopt}});
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QCOMPARE(h.link.scannedDevices(), Devices({{LinkHarness::kControllerIdText, LinkHarness::kControllerName, -60}}));
    QVERIFY(!h.controller->isConnected());
}

// A search asked for while the radio is off is remembered without an error or a change of state.
// Powering on then starts it without another call.
void tst_BleManagerConnection::autoScanWaitsForRadio()
{
    InstantLinkHarness h;
    h.central.setState(CentralState::poweredOff);
    h.settle();
    const AutoDevices devices{{LinkHarness::kControllerIdText, QStringLiteral("4962")}};
    h.link.startAutoScan(devices);
    QCOMPARE(LinkProbe::autoDevices(h.link), devices);
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    h.central.setState(CentralState::poweredOn);
    h.settle();
    QVERIFY(h.controller->isConnected());

    // An empty map turns the search off.
    h.link.disconnect();
    h.settle();
    // The radio is on and the controller is in reach, so only the empty map keeps the link from
    // searching.
    h.link.startAutoScan({});
    QVERIFY(LinkProbe::autoDevices(h.link).isEmpty());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
}

void tst_BleManagerConnection::radioOffClearsPeripheral()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    h.reply("AUTH_OK");
    h.reply("H:1,60,50");
    // The first login's writes are cleared so that the later checks see only what is written after
    // the radio goes off.
    h.controller->clearWrites();

    h.central.setState(CentralState::poweredOff);
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // Only the state changes; no disconnection text, hold kept.
    QCOMPARE(h.link.statusMessage(), QStringLiteral("H:1,60,50"));
    QVERIFY(h.link.holdState().active);
    h.link.writeWithResponse(QStringLiteral("AUTH:4962"));
    QVERIFY(h.controller->writes().isEmpty());

    // The wanted controllers outlive the power cut, so the link connects and logs in again by
    // itself. The single AUTH line below also shows that the write attempted while the radio was
    // off was not kept for later.
    h.central.setState(CentralState::poweredOn);
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

void tst_BleManagerConnection::connectionLossResetsAndRetries()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    // These lines move the readings, relays, hold, calibration and save counter away from their
    // starting values, so the checks after the loss can tell what was reset from what was kept.
    for (const char *line : {"AUTH_OK", "P:1,2,3", "V:0.5,1,1.5", "R:1010", "H:1,60,50", "CAL:0:0.4,30", "CAL_SAVED"})
        h.reply(line);
    const QList<float> pressures = h.link.pressures();
    const QList<SensorCal> calibrations = h.link.calibrations();

    h.controller->dropConnection();
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QCOMPARE(h.link.statusMessage(), QStringLiteral("DISCONNECTED"));
    // Hold and relays describe what the controller is doing now, so they go back to their
    // defaults. Readings, calibrations and the counter stay, and so do the identifier and the PIN,
    // with which the retry logs in.
    QCOMPARE(h.link.holdState(), HoldState{});
    QCOMPARE(h.link.relayStates(), QList<bool>({false, false, false, false}));
    QCOMPARE(h.link.pressures(), pressures);
    QCOMPARE(h.link.voltages(), QList<float>({0.5f, 1, 1.5f}));
    QCOMPARE(h.link.calibrations(), calibrations);
    QCOMPARE(h.link.calSavedCounter(), 1);
    QCOMPARE(h.link.connectedDeviceId(), LinkHarness::kControllerIdText);
    QCOMPARE(h.link.pendingPin(), std::optional<QString>(QStringLiteral("4962")));

    h.clock.advance(BleManager::kReconnectDelay.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    h.clock.advance(1);
    QVERIFY(h.controller->isConnected());
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.clock.advance(BleManager::kLoginDelay.count());
    // Only the last write is compared, because those of the first connection are still in the
    // controller's list.
    QCOMPARE(h.controller->writes().last().bytes, QByteArray("AUTH:4962"));
}

void tst_BleManagerConnection::lossBeforeLoginStillRetries()
{
    // The link drops between subscribing and the delayed login.
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    QVERIFY(h.controller->isSubscribed());
    // Halfway through the delay the login is still pending, so the loss has to cancel it. The full
    // delay that passes next goes beyond the moment it was due.
    h.clock.advance(BleManager::kLoginDelay.count() / 2);
    h.controller->dropConnection();
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(h.controller->writes().isEmpty());

    h.clock.advance(BleManager::kReconnectDelay.count());
    QVERIFY(h.controller->isConnected());
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    // A single entry shows that the login abandoned with the first connection was not sent as
    // well.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

// The manual scan begins while a retry is pending. When the retry comes due it must notice that
// the link is no longer disconnected and leave the scan alone.
void tst_BleManagerConnection::retryDoesNothingAfterStateChanged()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    h.controller->dropConnection();
    h.settle();
    h.clock.advance(1000);
    h.link.startScan();
    h.clock.advance(BleManager::kReconnectDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::scanning);
    QVERIFY(!h.controller->isConnected());
}

// A chosen disconnection must not be treated like a loss. The state, the wanted controllers and
// the PIN change inside the call, while the peripheral lets go and the status text is checked only
// after events settle.
void tst_BleManagerConnection::disconnectTurnsReconnectionOff()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    h.reply("AUTH_OK");

    h.link.disconnect();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(LinkProbe::autoDevices(h.link).isEmpty());
    QVERIFY(!h.link.pendingPin());
    h.settle();
    QVERIFY(!h.controller->isConnected());
    QCOMPARE(h.link.statusMessage(), QStringLiteral("DISCONNECTED"));
    // Ten retry delays pass, so neither a first retry nor a repeated one can go unnoticed.
    h.clock.advance(10 * BleManager::kReconnectDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.controller->isConnected());
}

void tst_BleManagerConnection::disconnectCancelsScanStop()
{
    InstantLinkHarness h;
    h.link.startScan();
    h.link.disconnect();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // The scan itself keeps running; only its end is forgotten.
    QVERIFY(h.central.isScanning());
    // The full scan time passes, so a stop that was still pending would have ended the scan here.
    h.clock.advance(BleManager::kManualScanDuration.count());
    QVERIFY(h.central.isScanning());
}

void tst_BleManagerConnection::poweredOnFollowsTheRadio_data()
{
    // The radio state travels through the table as an int and is cast back to CentralState in the
    // test.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("poweredOn");
    QTest::newRow("off") << int(CentralState::poweredOff) << false;
    QTest::newRow("unauthorized") << int(CentralState::unauthorized) << false;
    QTest::newRow("resetting") << int(CentralState::resetting) << false;
    QTest::newRow("unknown") << int(CentralState::unknown) << false;
}

// Published for the screens that explain why nothing is found.
void tst_BleManagerConnection::poweredOnFollowsTheRadio()
{
    QFETCH(int, state);
    QFETCH(bool, poweredOn);
    InstantLinkHarness h;
    QVERIFY(h.link.poweredOn());
    // The recorder starts with the radio on, so the count is 1 after leaving that state and 2
    // after returning: one notification for each change.
    NotifyRecorder notified(&h.link);
    h.central.setState(CentralState(state));
    h.settle();
    QCOMPARE(h.link.poweredOn(), poweredOn);
    QCOMPARE(notified.count("poweredOn"), 1);
    h.central.setState(CentralState::poweredOn);
    h.settle();
    QVERIFY(h.link.poweredOn());
    QCOMPARE(notified.count("poweredOn"), 2);
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file has to be
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_BleManagerConnection)
#include "tst_BleManagerConnection.moc"
