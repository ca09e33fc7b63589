/*
 * Takes a central through scanning, retrieval, connection, discovery, writes and notifications
 * against a fake BlueZ daemon, and through the loss of link, power, adapter and daemon. Tests act
 * on the fake through m_host.run and catch the central's signals with spies, which have to exist
 * before the action that causes the signal. connectController() yields the identifier that later
 * calls take, and discoverAll() goes from services to characteristics, in that order. Around a
 * test, init() builds a central that is powered on and cleanup() waits until its connection is
 * gone.
 */
#include "FakeBluezDevices.h"
#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "platform/BlueZCentral.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace fakebluez;

namespace {

// The names are the controller's view of its service: kRx receives what the central writes, kTx
// sends the notifications.
const QBluetoothUuid kService{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};
const QBluetoothUuid kRx{QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E")};
const QBluetoothUuid kTx{QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E")};

} // namespace

class tst_BlueZCentral : public QObject
{
    Q_OBJECT

public:
    explicit tst_BlueZCentral(FakeBluezHost &host) : m_host(host) {}

private slots:
    void initTestCase()
    {
        // QtBluetooth warns once per process when it opens the kernel's
        // management socket, absent without kernel Bluetooth; no concern here.
        BlueZCentral first;
    }

    // The fake is reset and its signals are handled before the central exists, so it starts with
    // the adapter as the reset left it.
    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) { f.reset(); });
        settle();
        m_central = std::make_unique<BlueZCentral>();
        // Compared without a wait: a new central has to know the adapter's power by the time its
        // constructor returns.
        QCOMPARE(m_central->state(), CentralState::poweredOn);
    }

    // Destroying the central has to end its connection too. The wait sees to it that the fake has
    // closed it before the next test resets the fake.
    void cleanup()
    {
        m_central.reset();
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        settle();
    }

    // An identifier is a UUID of zeros whose last twelve digits are the address, so it can be
    // turned back without a table: 00:00:0A:01:02:03 becomes 00000A010203 at the end. That row
    // also checks the padding, as the bare number would be printed as A010203.
    void identifierHoldsTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("controller") << kControllerAddress << QStringLiteral("00000000-0000-0000-0000-C4DEE219047A");
        QTest::newRow("leading zeros") << QStringLiteral("00:00:0A:01:02:03")
                                       << QStringLiteral("00000000-0000-0000-0000-00000A010203");
    }
    void identifierHoldsTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, identifier);
        QCOMPARE(BlueZCentral::identifierForAddress(QBluetoothAddress(address)), identifier);
        QCOMPARE(BlueZCentral::addressForIdentifier(identifier), QBluetoothAddress(address));
        // QUuid writes its text in lower case, so an identifier that has been through one has to
        // give the same address.
        QCOMPARE(BlueZCentral::addressForIdentifier(identifier.toLower()), QBluetoothAddress(address));
    }

    void foreignIdentifiersHoldNoAddress_data()
    {
        QTest::addColumn<QString>("identifier");
        // The last twelve digits alone would read as 03:05:E8:2C:33:01. The digits before them are
        // not zero, which is what marks the identifier as foreign.
        QTest::newRow("random uuid") << QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
        QTest::newRow("not a uuid") << QStringLiteral("C4:DE:E2:19:04:7A");
        QTest::newRow("empty") << QString();
    }
    void foreignIdentifiersHoldNoAddress()
    {
        QFETCH(QString, identifier);
        QVERIFY(BlueZCentral::addressForIdentifier(identifier).isNull());
    }

    void adapterPresence()
    {
        QVERIFY(BlueZCentral::adapterPresent());
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(false); });
        // Asked right after the removal, with no wait for signals, so the answer has to come from
        // the bus at that moment.
        QVERIFY(!BlueZCentral::adapterPresent());
    }

    // With duplicates allowed (the second argument), three advertisements from two devices give
    // three reports in the order sent, the controller's second one with its new strength of -48.
    void scanReportsEveryRssiChange()
    {
        QSignalSpy spy(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        // Checked without a wait, unlike the stop in stopScanEndsDiscovery(): discovery has to be
        // running when scanForPeripherals() returns, or the advertisements below would be missed.
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        // Limits discovery to Bluetooth Low Energy, so that BlueZ does not search for classic
        // devices as well.
        QCOMPARE(m_host.run([](FakeBluez &f) { return f.discoveryFilter(); }).value(QStringLiteral("Transport")),
                 QStringLiteral("le"));
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60);
            f.advertise(kPhoneAddress, QStringLiteral("Phone"), {}, -70);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -48);
        });
        QTRY_COMPARE(spy.size(), 3);
        // The signal's arguments as read here are the identifier (0), the optional name (1) and
        // the signal strength (3).
        QCOMPARE(spy.at(0).at(0).toString(), idOf(kControllerAddress));
        QCOMPARE(spy.at(0).at(1).value<std::optional<QString>>(), std::optional(kControllerName));
        QCOMPARE(spy.at(0).at(3).toInt(), -60);
        QCOMPARE(spy.at(1).at(0).toString(), idOf(kPhoneAddress));
        QCOMPARE(spy.at(2).at(0).toString(), idOf(kControllerAddress));
        QCOMPARE(spy.at(2).at(3).toInt(), -48);
        QCOMPARE(m_central->peripheralName(idOf(kControllerAddress)), std::optional(kControllerName));
    }

    // Three advertisements, one report: the phone lists no service and fails the filter, and the
    // controller's second advertisement is a duplicate, which false rules out.
    void serviceFilterAndNoDuplicates()
    {
        QSignalSpy spy(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({kService}, false);
        m_host.run([](FakeBluez &f) {
            f.advertise(kPhoneAddress, QStringLiteral("Phone"), {}, -70);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -48);
        });
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), idOf(kControllerAddress));
        // One more round trip through the bus: nothing else arrives.
        QCOMPARE(BlueZCentral::adapterPresent(), true);
        QCoreApplication::processEvents();
        // A late second report would raise the count, which the wait above, ending at the first
        // one, could not show.
        QCOMPARE(spy.size(), 1);
    }

    // BlueZ also lists devices it merely remembers, and those have no signal strength. Reporting
    // them would make a controller that is far away look near.
    void rememberedDeviceWithoutSignalIsNotSeen()
    {
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        QSignalSpy spy(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        m_host.run([](FakeBluez &f) { f.advertise(kPhoneAddress, QStringLiteral("Phone"), {}, -70); });
        // The phone's report shows that the scan works. As it is the only one, the remembered
        // controller has been passed over.
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), idOf(kPhoneAddress));
        // The advertisement gives the remembered device a signal strength, and from then on it is
        // reported like a new one.
        m_host.run(
            [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -55); });
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), idOf(kControllerAddress));
        QCOMPARE(spy.at(1).at(3).toInt(), -55);
    }

    void stopScanEndsDiscovery()
    {
        QSignalSpy spy(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_central->stopScan();
        // The stop is waited for, as it need not have reached the fake when stopScan() returns.
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run(
            [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60); });
        // A report that should not come cannot be waited for, so whatever is queued is handled
        // before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
    }

    // Works without a scan: BlueZ's own memory of the device supplies both the identifier and the
    // name.
    void retrieveKnownPeripherals()
    {
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        const QUuid known(idOf(kControllerAddress));
        const QUuid unseen(idOf(kPhoneAddress));
        const QUuid foreign(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        // Two of the three are left out for different reasons: the foreign one holds no address,
        // and the unseen one holds an address that BlueZ does not know.
        QCOMPARE(m_central->retrievePeripherals({foreign, unseen, known}), QStringList{idOf(kControllerAddress)});
        QCOMPARE(m_central->peripheralName(idOf(kControllerAddress)), std::optional(kControllerName));
        QCOMPARE(m_central->retrievePeripherals({unseen}), QStringList());
    }

    // BlueZ has no device for this address. The sum being 0 means that neither outcome is
    // reported, so a caller gets no answer to such a request.
    void connectingAnUnknownIdentifierDoesNothing()
    {
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(idOf(kPhoneAddress));
        QCoreApplication::processEvents();
        QCOMPARE(failed.size() + connected.size(), 0);
    }

    // One connection from start to end, in the order the calls need: services, characteristics,
    // notifications, writes, and then the close.
    void fullSessionWithWriteTypes()
    {
        const QString id = connectController();
        QSignalSpy services(m_central.get(), &BleCentral::servicesDiscovered);
        m_central->discoverServices(id, {kService});
        QTRY_COMPARE(services.size(), 1);
        // An empty error text means success; serviceWithoutTx() shows the other case.
        QCOMPARE(services.at(0).at(1).toString(), QString());
        QCOMPARE(m_central->services(id), std::optional(QList<QBluetoothUuid>{kService}));

        QSignalSpy characteristics(m_central.get(), &BleCentral::characteristicsDiscovered);
        m_central->discoverCharacteristics(id, kService, {kRx, kTx});
        QTRY_COMPARE(characteristics.size(), 1);
        QCOMPARE(characteristics.at(0).at(2).toString(), QString());
        // These properties come from the flags the fake gives its characteristics unless a test
        // changes them.
        const QList<BleCharacteristic> expected{{kRx, BleProperty::kWrite | BleProperty::kWriteWithoutResponse},
                                                {kTx, BleProperty::kNotify}};
        QCOMPARE(m_central->characteristics(id, kService), std::optional(expected));

        QSignalSpy notifying(m_central.get(), &BleCentral::notificationStateChanged);
        m_central->setNotifyValue(id, kService, kTx, true);
        QTRY_COMPARE(notifying.size(), 1);
        QCOMPARE(notifying.at(0).at(1).value<QBluetoothUuid>(), kTx);
        QCOMPARE(notifying.at(0).at(2).toBool(), true);
        QCOMPARE(notifying.at(0).at(3).toString(), QString());
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isNotifying(kControllerAddress); }));

        // The two writes follow each other without a wait and have to arrive in this order. The
        // type decides how BlueZ sends them: with response as a "request", without as a "command".
        m_central->writeValue(id, kService, kRx, "AUTH:4962", BleWriteType::withResponse);
        m_central->writeValue(id, kService, kRx, "R1:ON", BleWriteType::withoutResponse);
        QTRY_COMPARE(m_host.run([](FakeBluez &f) { return f.writes().size(); }), 2);
        const QList<FakeBluez::Write> writes = m_host.run([](FakeBluez &f) { return f.writes(); });
        QCOMPARE(writes.at(0).value, QByteArray("AUTH:4962"));
        QCOMPARE(writes.at(0).type, QStringLiteral("request"));
        QCOMPARE(writes.at(1).value, QByteArray("R1:ON"));
        QCOMPARE(writes.at(1).type, QStringLiteral("command"));

        QSignalSpy values(m_central.get(), &BleCentral::valueUpdated);
        // The same value twice on purpose: each notification is an event of its own and must not
        // be swallowed because the value has not changed.
        m_host.run([](FakeBluez &f) {
            f.notify(kControllerAddress, "P:12.3,45.6,78.9");
            f.notify(kControllerAddress, "P:12.3,45.6,78.9");
        });
        QTRY_COMPARE(values.size(), 2);
        QCOMPARE(values.at(0).at(1).value<QBluetoothUuid>(), kTx);
        QCOMPARE(values.at(1).at(2).value<std::optional<QByteArray>>(), std::optional(QByteArray("P:12.3,45.6,78.9")));

        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_central->cancelPeripheralConnection(id);
        QTRY_COMPARE(disconnected.size(), 1);
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        // Once the connection is closed, services() holds nothing at all, as opposed to an empty
        // list, so old discoveries cannot be taken for current ones.
        QVERIFY(!m_central->services(id));
    }

    // Each BlueZ flag maps to one bit, and a characteristic with both flags has the two bits
    // combined with OR.
    void rxFlagsBecomeProperties_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("properties");
        QTest::newRow("write") << QStringList{QStringLiteral("write")} << BleProperty::kWrite;
        QTest::newRow("without response")
            << QStringList{QStringLiteral("write-without-response")} << BleProperty::kWriteWithoutResponse;
        QTest::newRow("both") << QStringList{QStringLiteral("write"), QStringLiteral("write-without-response")}
                              << (BleProperty::kWrite | BleProperty::kWriteWithoutResponse);
    }
    void rxFlagsBecomeProperties()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, properties);
        // Set before the connection is made, so that discovery already finds these flags.
        m_host.run([&](FakeBluez &f) { f.setRxFlags(kControllerAddress, flags); });
        const QString id = connectController();
        discoverAll(id);
        const auto list = m_central->characteristics(id, kService);
        QVERIFY(list);
        // value(0) gives a default characteristic if the list is empty, so the test then fails at
        // the comparison and does not assert.
        QCOMPARE(list->value(0).uuid, kRx);
        QCOMPARE(list->value(0).properties, properties);
    }

    // Asking for kTx on a controller without it still completes discovery, and the list simply
    // lacks it.
    void serviceWithoutTx()
    {
        m_host.run([](FakeBluez &f) { f.setHasTx(kControllerAddress, false); });
        const QString id = connectController();
        discoverAll(id);
        QCOMPARE(m_central->characteristics(id, kService),
                 std::optional(
                     QList<BleCharacteristic>{{kRx, BleProperty::kWrite | BleProperty::kWriteWithoutResponse}}));
        QSignalSpy notifying(m_central.get(), &BleCentral::notificationStateChanged);
        // A caller waiting for the switch has to hear that it failed, so the answer is the usual
        // signal with an error text, not silence.
        m_central->setNotifyValue(id, kService, kTx, true);
        QTRY_COMPARE(notifying.size(), 1);
        QVERIFY(!notifying.at(0).at(3).toString().isEmpty());
    }

    // The counterpart of attemptOutOfRangeWaits(): both devices refuse, but this one has a current
    // signal strength, so the refusal is final and is reported.
    void refusedConnectionFails()
    {
        // In range (seen by the scan still running: BlueZ forgets the
        // signal strength once it stops) but refusing.
        m_central->scanForPeripherals({}, true);
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60);
            f.setConnectable(kControllerAddress, false);
        });
        const QString id = idOf(kControllerAddress);
        // Waits until BlueZ knows the device, since a connect request for an unknown identifier is
        // dropped without a report.
        QTRY_COMPARE(m_central->retrievePeripherals({QUuid(id)}), QStringList{id});
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), id);
        QCOMPARE(connected.size(), 0);
        // The scan may end only now, after the failure: had it stopped before the attempt, the
        // device would have counted as out of range.
        m_central->stopScan();
        // A later attempt makes a new connection.
        m_host.run([](FakeBluez &f) { f.setConnectable(kControllerAddress, true); });
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connected.size(), 1);
    }

    void attemptOutOfRangeWaits()
    {
        // Remembered, not seen now: BlueZ gives up, the central keeps trying.
        m_host.run([](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.setConnectable(kControllerAddress, false);
        });
        const QString id = idOf(kControllerAddress);
        QCOMPARE(m_central->retrievePeripherals({QUuid(id)}), QStringList{id});
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        // The test asks once, so a second attempt can only come from the central trying again by
        // itself.
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.connectAttempts(); }) >= 2);
        QCOMPARE(failed.size(), 0);
        m_host.run([](FakeBluez &f) { f.setConnectable(kControllerAddress, true); });
        QTRY_COMPARE(connected.size(), 1);
        QCOMPARE(failed.size(), 0);
        // At least two attempts were refused before the device became connectable, and the one
        // that succeeded makes three.
        QVERIFY(m_host.run([](FakeBluez &f) { return f.connectAttempts(); }) >= 3);
    }

    // The fake drops the connection without any request from the central, so the report has to
    // come from BlueZ's change alone.
    void lostLinkIsReported()
    {
        const QString id = connectController();
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_host.run([](FakeBluez &f) { f.dropConnection(kControllerAddress); });
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(disconnected.at(0).at(0).toString(), id);
    }

    void powerOffAndOn()
    {
        const QString id = connectController();
        QSignalSpy state(m_central.get(), &BleCentral::stateChanged);
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_host.run([](FakeBluez &f) { f.setPowered(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        // Switching the radio off ends the connection as well, and that is reported in addition to
        // the new state.
        QTRY_COMPARE(disconnected.size(), 1);
        // BlueZ still remembers the device, but while the radio is off nothing is offered for
        // connecting.
        QCOMPARE(m_central->retrievePeripherals({QUuid(id)}), QStringList());
        m_host.run([](FakeBluez &f) { f.setPowered(true); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        // One change to off and one to on; more would make listeners react twice to the same
        // event.
        QCOMPARE(state.size(), 2);
    }

    void adapterUnpluggedAndBack()
    {
        QSignalSpy state(m_central.get(), &BleCentral::stateChanged);
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        // A scan requested without an adapter has to be dropped quietly: under failOnAnyWarning()
        // a warning would fail the test.
        m_central->scanForPeripherals({}, true);
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        QCOMPARE(state.size(), 2);
        // Asked for again after the return, as the test does not count on the earlier request
        // being kept.
        m_central->scanForPeripherals({}, true);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
    }

    // A missing daemon looks to callers like a radio that is off. The central built before the
    // stop and the one built during it both have to recover when the daemon starts.
    void daemonStoppedAndStarted()
    {
        m_host.run([](FakeBluez &f) { f.setRunning(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        QVERIFY(!BlueZCentral::adapterPresent());
        {
            // Made while no daemon runs: powered off, then on once one starts.
            BlueZCentral later;
            QCOMPARE(later.state(), CentralState::poweredOff);
            m_host.run([](FakeBluez &f) { f.setRunning(true); });
            QTRY_COMPARE(later.state(), CentralState::poweredOn);
        }
        // Checked after the second central is gone, so the first has to have recovered on its own.
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
    }

    // A connect request for the connected peripheral is answered at once,
    // without a new connection.
    void connectingConnectedPeripheralReportsConnected()
    {
        const QString id = connectController();
        const int attempts = m_host.run([](FakeBluez &f) { return f.connectAttempts(); });
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_central->connectPeripheral(id);
        // Still 0 right after the call: the report comes from the event loop and not from inside
        // connectPeripheral(), so a caller can finish its own work first.
        QCOMPARE(connected.size(), 0);
        QTRY_COMPARE(connected.size(), 1);
        QCOMPARE(connected.at(0).at(0).toString(), id);
        // The same count as before shows that no request was sent to BlueZ for this answer.
        QCOMPARE(m_host.run([](FakeBluez &f) { return f.connectAttempts(); }), attempts);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        // Discovery still works over the existing connection, so the repeated request has not
        // disturbed it.
        discoverAll(id);
        QCOMPARE(disconnected.size(), 0);
    }

    // Asked again while the cancelled link is still closing: the close is
    // reported, then a new connection.
    void connectRightAfterCancelConnectsAgain()
    {
        const QString id = connectController();
        // The signals go into one list because separate spies could not show the order between
        // them.
        QStringList reports;
        connect(m_central.get(), &BleCentral::connected, this, [&] { reports.append(QStringLiteral("connected")); });
        connect(m_central.get(), &BleCentral::failedToConnect, this, [&] { reports.append(QStringLiteral("failed")); });
        connect(m_central.get(), &BleCentral::disconnected, this,
                [&] { reports.append(QStringLiteral("disconnected")); });
        // No events are handled between these two calls, so the second arrives while the first is
        // still being carried out.
        m_central->cancelPeripheralConnection(id);
        m_central->connectPeripheral(id);
        // The whole list has to match: a "connected" first would mean the closing link was taken
        // for a live one, and "failed" that the new request was lost with it.
        QTRY_COMPARE(reports, QStringList({"disconnected", "connected"}));
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        discoverAll(id);
        QCOMPARE(m_central->services(id), std::optional(QList<QBluetoothUuid>{kService}));
        // The lambdas write to a local list, and cleanup() destroys the central only after that
        // list is gone.
        disconnect(m_central.get(), nullptr, this, nullptr);
    }

    // A request while the radio is off is dropped, so a request once it is
    // back on connects.
    void connectWhilePoweredOffIsDropped()
    {
        const QString id = connectController();
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_host.run([](FakeBluez &f) { f.setPowered(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        m_central->connectPeripheral(id);
        m_host.run([](FakeBluez &f) { f.setPowered(true); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        // Gives a request that was wrongly kept the time to connect before the count is compared
        // with 0.
        settle();
        QCOMPARE(connected.size(), 0);
        // If the dropped request were still held as pending, this one could be taken for a repeat
        // and lead to nothing.
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connected.size(), 1);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
    }

    // Once connected BlueZ renames the device by its GAP name, and keeps that
    // name until an advertisement brings the full one again. The central
    // goes on naming it by the name it was found by.
    void nameLearnedByConnectingIsNotTaken()
    {
        const QString gapName = QStringLiteral("Zarvek Air Ride");
        m_host.run([&](FakeBluez &f) { f.setGapName(kControllerAddress, gapName); });
        const QString id = connectController();
        // Waits until the fake itself carries the GAP name, and settles after that so the central
        // has been told of it. Otherwise the comparison below could pass before the renaming
        // arrived.
        QTRY_COMPARE(m_host.run([](FakeBluez &f) { return f.deviceName(kControllerAddress); }), gapName);
        settle();
        QCOMPARE(m_central->peripheralName(id), std::optional(kControllerName));
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_central->cancelPeripheralConnection(id);
        QTRY_COMPARE(disconnected.size(), 1);
        // The reconnection's retrieval, then a scan hearing advertisements without the name.
        QCOMPARE(m_central->retrievePeripherals({QUuid(id)}), QStringList{id});
        QCOMPARE(m_central->peripheralName(id), std::optional(kControllerName));
        QSignalSpy seen(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        // Without a name in the advertisement BlueZ keeps the GAP name, so the report has to take
        // its name from what the central remembers. The strength of -52 shows that the rest of the
        // report is new.
        m_host.run([](FakeBluez &f) { f.advertise(kControllerAddress, QString(), {FakeBluez::kServiceUuid}, -52); });
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).at(1).value<std::optional<QString>>(), std::optional(kControllerName));
        QCOMPARE(seen.at(0).at(3).toInt(), -52);
    }

private:
    // Lets every signal the fake has sent so far reach its receivers, so that
    // none leaks into the next test: a call's reply comes after them.
    static void settle()
    {
        // Called for its round trip over the bus, so the answer is ignored; processEvents() then
        // hands on what was received.
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
    }

    // Scans until the controller is seen, then connects it.
    QString connectController()
    {
        QSignalSpy seen(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        m_host.run(
            [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60); });
        // The lambda takes the plain return that QTRY_COMPARE makes on failure, which a function
        // returning QString could not contain.
        [&] { QTRY_COMPARE(seen.size(), 1); }();
        // Ends the scan before connecting, so the tests that use this helper start without a
        // discovery of their own running.
        m_central->stopScan();
        const QString id = seen.at(0).at(0).toString();
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        [&] { QTRY_COMPARE(connected.size(), 1); }();
        return id;
    }

    // Asks for characteristics only once the services are reported, as they are looked up within a
    // discovered service. A failed wait returns from this function but not from the test that
    // called it.
    void discoverAll(const QString &id)
    {
        QSignalSpy services(m_central.get(), &BleCentral::servicesDiscovered);
        m_central->discoverServices(id, {kService});
        QTRY_COMPARE(services.size(), 1);
        QSignalSpy characteristics(m_central.get(), &BleCentral::characteristicsDiscovered);
        m_central->discoverCharacteristics(id, kService, {kRx, kTx});
        QTRY_COMPARE(characteristics.size(), 1);
    }

    FakeBluezHost &m_host;
    // Built anew by init() and destroyed by cleanup(), so no state of the central passes from one
    // test to the next.
    std::unique_ptr<BlueZCentral> m_central;
};

int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_BlueZCentral>(argc, argv);
}

#include "tst_BlueZCentral.moc"
