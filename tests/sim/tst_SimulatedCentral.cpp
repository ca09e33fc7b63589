/*
 * Pins down how the simulated radio behaves towards a link: what it reports, in which order, after
 * how long, and what is lost when a connection ends. Each test owns a Rig with a virtual clock, a
 * radio and one peripheral, and openSession() takes it from a known identifier to an open
 * subscription. Calls may change the peripheral or radio at once, but the signals wait in the
 * clock until runDue() or advance(). Many tests therefore check a count both before and after
 * moving the clock.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"

#include <QSignalSpy>
#include <QTest>

using Write = SimulatedPeripheral::Write;

// The simulated radio as a link sees it: every report arrives later, through the scheduler.
class tst_SimulatedCentral : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void identifierIsCanonical();
    void signalsArriveThroughScheduler();
    void scanReportsOnceUnlessDuplicatesAllowed();
    void scanFilterMatchesAdvertisedServices();
    void retrieveReturnsKnownInSystemOrder();
    void unknownPeripheralIsIgnored();
    void sessionSetUpAndWrites();
    void refusesWriteTypeRxLacks();
    void connectionAttemptWaitsForRange();
    void failNextConnections();
    void dropAndCancelReportDisconnection();
    void notificationsOfEndedConnectionAreDropped();
    void radioOffEndsConnectionsSilently();
    void connectingConnectedPeripheralReportsConnected();
    void failNextWritesReportsThemLater();
    void stoppedNotificationsAreReported();
    void eachStepTakesTheRadiosTime();
    void airKeepsOrderAndLosesWhatAConnectionEndOvertakes();

private:
    // The members are initialised in the order written and each uses the one before it: the radio
    // needs the clock, the peripheral the radio, the identifier the peripheral. They must not be
    // reordered.
    struct Rig
    {
        VirtualClock clock;
        SimulatedCentral central{clock};
        // The last argument makes the peripheral one that the system already knows, so
        // retrievePeripherals() finds it without a scan.
        SimulatedPeripheral *p = central.addPeripheral(kId, QStringLiteral("Zarvek Air Ride 1"), -55,
                                                       {SimulatedCentral::kServiceUuid}, true);
        QString id = p->id();

        // Long enough for any one answer over the air.
        void answer() { clock.advance(SimulatedCentral::kRadioLatencies.serviceDiscovery.count()); }

        // Goes through the same steps as a link and waits after each, because each one builds on
        // the answer to the one before. Retrieving comes first since the radio ignores a
        // connection to an identifier it has not yet handed out. It can be called again after a
        // connection has ended.
        void openSession()
        {
            central.retrievePeripherals({kId});
            central.connectPeripheral(id);
            answer();
            central.discoverServices(id, {SimulatedCentral::kServiceUuid});
            answer();
            central.discoverCharacteristics(id, SimulatedCentral::kServiceUuid, {});
            answer();
            central.setNotifyValue(id, SimulatedCentral::kServiceUuid, SimulatedCentral::kTxUuid, true);
            answer();
        }
        // Only puts the bytes in the air. They reach the peripheral once the clock has moved by
        // the write latency.
        void write(const QByteArray &bytes, BleWriteType type)
        {
            central.writeValue(id, SimulatedCentral::kServiceUuid, SimulatedCentral::kRxUuid, bytes, type);
        }
    };
    static inline const QUuid kId{QStringLiteral("{c0ffee00-1234-4abc-8def-0123456789ab}")};
};

// The identifier is the UUID in upper case without braces, while a lookup by text also accepts
// lower case.
void tst_SimulatedCentral::identifierIsCanonical()
{
    Rig r;
    QCOMPARE(r.p->id(), QStringLiteral("C0FFEE00-1234-4ABC-8DEF-0123456789AB"));
    QCOMPARE(r.central.peripheral(kId), r.p);
    QCOMPARE(r.central.peripheral(r.p->id().toLower()), r.p);
}

// The state itself changes at once, but its signal waits for the scheduler. runDue() is enough
// here, as neither report has a latency to wait for.
void tst_SimulatedCentral::signalsArriveThroughScheduler()
{
    Rig r;
    QSignalSpy state(&r.central, &BleCentral::stateChanged);
    QSignalSpy discovered(&r.central, &BleCentral::discovered);
    r.central.scanForPeripherals({}, true);
    r.central.setState(CentralState::poweredOff);
    QCOMPARE(r.central.state(), CentralState::poweredOff);
    QCOMPARE(state.count(), 0);
    QCOMPARE(discovered.count(), 0);
    r.clock.runDue();
    QCOMPARE(state.count(), 1);
    // The scan ended with the radio before its report was delivered.
    QCOMPARE(discovered.count(), 0);
    // Switching the radio off also ends the scan, not just its pending reports.
    QVERIFY(!r.central.isScanning());
}

// The first scan forbids duplicates and gives one report in spite of a further advertisement; the
// second allows them.
void tst_SimulatedCentral::scanReportsOnceUnlessDuplicatesAllowed()
{
    Rig r;
    QSignalSpy discovered(&r.central, &BleCentral::discovered);
    r.central.scanForPeripherals({}, false);
    r.p->setRssi(-70);
    r.central.advertise(kId);
    r.clock.runDue();
    QCOMPARE(discovered.count(), 1);
    QCOMPARE(discovered.first().at(0).toString(), r.id);
    QCOMPARE(discovered.first().at(1).value<std::optional<QString>>(),
             std::optional<QString>(QStringLiteral("Zarvek Air Ride 1")));
    // Still -55 although the strength was set to -70 before delivery: a report carries the values
    // from when it was made.
    QCOMPARE(discovered.first().at(3).toInt(), -55);

    discovered.clear();
    r.central.scanForPeripherals({}, true);
    r.p->setRssi(-80);
    r.p->setAdvertisedName(std::nullopt);
    r.central.advertise(kId);
    r.p->setInRange(false);
    r.central.advertise(kId);
    r.clock.runDue();
    QCOMPARE(discovered.count(), 3);
    // Signal argument 3 is the signal strength. Argument 1 is the advertised name, which is gone
    // in the third report, while argument 2 still gives the name the system remembers.
    QCOMPARE(discovered.at(1).at(3).toInt(), -80);
    QCOMPARE(discovered.at(2).at(1).value<std::optional<QString>>(), std::nullopt);
    QCOMPARE(discovered.at(2).at(2).value<std::optional<QString>>(),
             std::optional<QString>(QStringLiteral("Zarvek Air Ride 1")));
}

// The added peripheral advertises no services, so a scan filtered by service reports one of the
// two.
void tst_SimulatedCentral::scanFilterMatchesAdvertisedServices()
{
    Rig r;
    r.central.addPeripheral(QUuid::createUuid(), QStringLiteral("Other"), -40, {});
    QSignalSpy discovered(&r.central, &BleCentral::discovered);
    r.central.scanForPeripherals({SimulatedCentral::kServiceUuid}, false);
    r.clock.runDue();
    QCOMPARE(discovered.count(), 1);
    QCOMPARE(r.central.scanFilter(), QList<QBluetoothUuid>{SimulatedCentral::kServiceUuid});
    r.central.stopScan();
    r.central.advertise(kId);
    r.clock.runDue();
    QCOMPARE(discovered.count(), 1);
}

void tst_SimulatedCentral::retrieveReturnsKnownInSystemOrder()
{
    Rig r;
    const QUuid second = QUuid::createUuid();
    const QUuid unknown = QUuid::createUuid();
    r.central.addPeripheral(second, QStringLiteral("B"), -50, {}, true);
    r.central.addPeripheral(unknown, QStringLiteral("C"), -50, {}, false);
    // Asked for in the order unknown, second, first; the answer leaves out the unknown one and
    // lists the others in the order they were added, so callers can't rely on the order of their
    // request.
    const QStringList found = r.central.retrievePeripherals({unknown, second, kId});
    QCOMPARE(found, QStringList({r.id, r.central.peripheral(second)->id()}));
    // While the radio is not powered on, even known peripherals are not returned.
    r.central.setState(CentralState::resetting);
    QVERIFY(r.central.retrievePeripherals({kId}).isEmpty());
}

// The radio has the peripheral, but no scan or retrieval has handed it out yet. Connecting then
// gives no signal at all, and its name is unknown too.
void tst_SimulatedCentral::unknownPeripheralIsIgnored()
{
    Rig r;
    QSignalSpy connected(&r.central, &BleCentral::connected);
    r.central.connectPeripheral(r.id); // neither scanned nor retrieved yet
    r.answer();
    QCOMPARE(connected.count(), 0);
    QVERIFY(!r.p->isConnected());
    QCOMPARE(r.central.peripheralName(r.id), std::nullopt);
}

// Opening the session counts as one change, although it takes several steps.
void tst_SimulatedCentral::sessionSetUpAndWrites()
{
    Rig r;
    QSignalSpy session(r.p, &SimulatedPeripheral::sessionChanged);
    QSignalSpy written(r.p, &SimulatedPeripheral::written);
    r.openSession();
    QVERIFY(r.p->isConnected());
    QVERIFY(r.p->isSubscribed());
    QCOMPARE(session.count(), 1);
    QCOMPARE(session.first().at(0).toBool(), true);
    // The order of the characteristics matters to this comparison: RX first, then TX.
    const QList<BleCharacteristic> chars{{SimulatedCentral::kRxUuid, SimulatedPeripheral::kDefaultRxProperties},
                                         {SimulatedCentral::kTxUuid, BleProperty::kNotify}};
    QCOMPARE(r.central.characteristics(r.id, SimulatedCentral::kServiceUuid), chars);

    r.write("AUTH:1", BleWriteType::withResponse);
    r.write("R1:ON", BleWriteType::withoutResponse);
    // Nothing has arrived yet, as no time has passed since the two writes.
    QVERIFY(r.p->writes().isEmpty());
    r.answer();
    // Both types of write arrive in the order they were sent, so a write without response does not
    // overtake one with it.
    QCOMPARE(r.p->writes(),
             (QList<Write>{{"AUTH:1", BleWriteType::withResponse}, {"R1:ON", BleWriteType::withoutResponse}}));
    QCOMPARE(written.count(), 2);
    r.p->clearWrites();
    QVERIFY(r.p->writes().isEmpty());
}

void tst_SimulatedCentral::refusesWriteTypeRxLacks()
{
    Rig r;
    // Set before the session is opened. RX now takes only writes with response.
    r.p->setRxProperties(BleProperty::kWrite);
    r.openSession();
    QSignalSpy failed(&r.central, &BleCentral::writeFailed);
    r.write("A", BleWriteType::withoutResponse);
    r.write("B", BleWriteType::withResponse);
    // The refusal is reported, later.
    QCOMPARE(failed.count(), 0);
    r.answer();
    const QList<Write> expected{Write{"B", BleWriteType::withResponse}};
    QCOMPARE(r.p->writes(), expected);
    QCOMPARE(failed.count(), 1);
    // Argument 2 carries the refused bytes, so a link can tell which write failed.
    QCOMPARE(failed.at(0).at(2).toByteArray(), QByteArray("A"));
}

// An attempt has no time limit: after 100 s out of range it is still pending, neither connected
// nor given up. Coming into range completes it without a second call to connectPeripheral().
void tst_SimulatedCentral::connectionAttemptWaitsForRange()
{
    Rig r;
    r.central.retrievePeripherals({kId});
    r.p->setInRange(false);
    QSignalSpy connected(&r.central, &BleCentral::connected);
    r.central.connectPeripheral(r.id);
    r.clock.advance(100000);
    QCOMPARE(connected.count(), 0);
    r.p->setInRange(true);
    r.answer();
    QCOMPARE(connected.count(), 1);
    QVERIFY(r.p->isConnected());
}

// The count is used up by attempts: of three, the first two fail and the third connects. Each
// attempt gets its answer before the next one starts.
void tst_SimulatedCentral::failNextConnections()
{
    Rig r;
    r.central.retrievePeripherals({kId});
    r.p->failNextConnections(2);
    QSignalSpy failed(&r.central, &BleCentral::failedToConnect);
    QSignalSpy connected(&r.central, &BleCentral::connected);
    for (int i = 0; i < 3; ++i) {
        r.central.connectPeripheral(r.id);
        r.answer();
    }
    QCOMPARE(failed.count(), 2);
    QCOMPARE(connected.count(), 1);
}

void tst_SimulatedCentral::dropAndCancelReportDisconnection()
{
    Rig r;
    QSignalSpy disconnected(&r.central, &BleCentral::disconnected);
    QSignalSpy connection(r.p, &SimulatedPeripheral::connectionChanged);
    r.openSession();
    // The peripheral loses its connection and subscription at once; the central's signal follows
    // with the next advance and carries the given text.
    r.p->dropConnection(QStringLiteral("gone"));
    QVERIFY(!r.p->isConnected());
    QVERIFY(!r.p->isSubscribed());
    r.answer();
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(disconnected.first().at(1).toString(), QStringLiteral("gone"));
    // What discovery found belongs to the connection and goes with it, so a new connection must
    // discover again.
    QCOMPARE(r.central.services(r.id), std::nullopt);

    r.openSession();
    r.central.cancelPeripheralConnection(r.id);
    r.answer();
    QCOMPARE(disconnected.count(), 2);
    // An end that the central asked for carries no error text, unlike the drop above.
    QCOMPARE(disconnected.last().at(1).toString(), QString());
    // Two connections and two ends make four changes.
    QCOMPARE(connection.count(), 4);

    // Cancelling nothing reports nothing.
    r.central.cancelPeripheralConnection(r.id);
    r.answer();
    QCOMPARE(disconnected.count(), 2);
}

// A notification still in the air is lost with its connection. Over a lasting one, a value and a
// read error both arrive, in order.
void tst_SimulatedCentral::notificationsOfEndedConnectionAreDropped()
{
    Rig r;
    QSignalSpy values(&r.central, &BleCentral::valueUpdated);
    r.openSession();
    r.p->notify("P:1,2,3");
    r.p->dropConnection();
    r.answer();
    QCOMPARE(values.count(), 0);

    r.openSession();
    r.p->notify("AUTH_OK");
    // An error comes without a value: argument 2 is empty and argument 3 holds the text.
    r.p->deliverValue(SimulatedCentral::kTxUuid, std::nullopt, QStringLiteral("read error"));
    r.answer();
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.first().at(2).value<std::optional<QByteArray>>(), std::optional<QByteArray>("AUTH_OK"));
    QCOMPARE(values.last().at(3).toString(), QStringLiteral("read error"));
}

// Switching the radio off ends the connection with no disconnected signal, so a link can't wait
// for one and has to go by the change of state.
void tst_SimulatedCentral::radioOffEndsConnectionsSilently()
{
    Rig r;
    QSignalSpy disconnected(&r.central, &BleCentral::disconnected);
    r.openSession();
    r.central.setState(CentralState::poweredOff);
    r.answer();
    QVERIFY(!r.p->isConnected());
    QCOMPARE(disconnected.count(), 0);
    // A connection asked for while the radio is off is not made.
    r.central.connectPeripheral(r.id);
    r.answer();
    QVERIFY(!r.p->isConnected());
}

void tst_SimulatedCentral::connectingConnectedPeripheralReportsConnected()
{
    Rig r;
    r.openSession();
    // One list for three signals, because separate spies could count them but not show their order
    // relative to each other.
    QStringList reports;
    connect(&r.central, &BleCentral::connected, &r.central, [&] { reports.append(QStringLiteral("connected")); });
    connect(&r.central, &BleCentral::failedToConnect, &r.central, [&] { reports.append(QStringLiteral("failed")); });
    connect(&r.central, &BleCentral::disconnected, &r.central, [&] { reports.append(QStringLiteral("disconnected")); });
    // Asking again while connected is answered with connected, not with a failure, but still
    // through the scheduler.
    r.central.connectPeripheral(r.id);
    QVERIFY(reports.isEmpty());
    r.answer();
    QCOMPARE(reports, QStringList{"connected"});
    // The connection goes on as it was, and discovery answers again.
    QVERIFY(r.p->isConnected());
    QVERIFY(r.p->isSubscribed());
    QSignalSpy services(&r.central, &BleCentral::servicesDiscovered);
    r.central.discoverServices(r.id, {SimulatedCentral::kServiceUuid});
    r.answer();
    QCOMPARE(services.count(), 1);
    QCOMPARE(services.first().at(1).toString(), QString());

    // Lost before the report is delivered: the report still comes, before the loss.
    reports.clear();
    r.central.connectPeripheral(r.id);
    r.p->dropConnection();
    r.answer();
    QCOMPARE(reports, QStringList({"connected", "disconnected"}));

    // Cancelled and asked again at once: the end, then a new connection.
    r.openSession();
    reports.clear();
    r.central.cancelPeripheralConnection(r.id);
    r.central.connectPeripheral(r.id);
    r.answer();
    QCOMPARE(reports, QStringList({"disconnected", "connected"}));
    QVERIFY(r.p->isConnected());
    // The new connection does not inherit the subscription of the cancelled one, so notifications
    // must be switched on again.
    QVERIFY(!r.p->isSubscribed());
}

// The failures are spent on the next writes of either type, in order, and each is reported with
// the identifier, the characteristic, the bytes and an error text.
void tst_SimulatedCentral::failNextWritesReportsThemLater()
{
    Rig r;
    r.openSession();
    QSignalSpy failed(&r.central, &BleCentral::writeFailed);
    QSignalSpy written(r.p, &SimulatedPeripheral::written);
    // Two failures for three writes, so the third must get through.
    r.p->failNextWrites(2);
    r.write("R1:OFF", BleWriteType::withoutResponse);
    r.write("AUTH:1", BleWriteType::withResponse);
    r.write("R2:OFF", BleWriteType::withoutResponse);
    QCOMPARE(failed.count(), 0);
    r.answer();
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.at(0).at(0).toString(), r.id);
    QCOMPARE(failed.at(0).at(1).value<QBluetoothUuid>(), SimulatedCentral::kRxUuid);
    QCOMPARE(failed.at(0).at(2).toByteArray(), QByteArray("R1:OFF"));
    // The text must be there, but its wording is left open.
    QVERIFY(!failed.at(0).at(3).toString().isEmpty());
    QCOMPARE(failed.at(1).at(2).toByteArray(), QByteArray("AUTH:1"));
    // Failed writes never reach the peripheral; the third went through.
    QCOMPARE(r.p->writes(), (QList<Write>{{"R2:OFF", BleWriteType::withoutResponse}}));
    QCOMPARE(written.count(), 1);

    // A failure still due when the connection ends is not reported.
    r.p->failNextWrites(1);
    r.write("R3:OFF", BleWriteType::withoutResponse);
    // Dropped before any time passes, so the failure is still waiting and goes with the
    // connection. The count stays at 2.
    r.p->dropConnection();
    r.answer();
    QCOMPARE(failed.count(), 2);
}

// The peripheral can end the subscription while the connection stays. The link hears of it as a
// notification state of false without an error.
void tst_SimulatedCentral::stoppedNotificationsAreReported()
{
    Rig r;
    QSignalSpy session(r.p, &SimulatedPeripheral::sessionChanged);
    r.openSession();
    // Made after the session is open, so the answer to subscribing is not counted. The session spy
    // was made before, hence its two changes: opened and closed.
    QSignalSpy notifying(&r.central, &BleCentral::notificationStateChanged);
    r.p->stopNotifications();
    QVERIFY(!r.p->isSubscribed());
    QVERIFY(r.p->isConnected());
    QCOMPARE(notifying.count(), 0);
    r.answer();
    QCOMPARE(notifying.count(), 1);
    QCOMPARE(notifying.at(0).at(1).value<QBluetoothUuid>(), SimulatedCentral::kTxUuid);
    QCOMPARE(notifying.at(0).at(2).toBool(), false);
    QCOMPARE(notifying.at(0).at(3).toString(), QString());
    QCOMPARE(session.count(), 2);
    QCOMPARE(session.last().at(0).toBool(), false);
    // Nothing notifies any more.
    QSignalSpy values(&r.central, &BleCentral::valueUpdated);
    r.p->notify("P:1,2,3");
    r.answer();
    QCOMPARE(values.count(), 0);
    // Stopping again (not subscribed) reports nothing.
    r.p->stopNotifications();
    r.answer();
    QCOMPARE(notifying.count(), 1);
}

void tst_SimulatedCentral::eachStepTakesTheRadiosTime()
{
    Rig r;
    const SimulatedLatencies &l = SimulatedCentral::kRadioLatencies;
    // Makes sure that the rig's radio runs with the latencies used below, since the test would
    // otherwise measure against the wrong numbers.
    QCOMPARE(r.central.latencies().connect, l.connect);
    QSignalSpy connected(&r.central, &BleCentral::connected);
    QSignalSpy services(&r.central, &BleCentral::servicesDiscovered);
    QSignalSpy characteristics(&r.central, &BleCentral::characteristicsDiscovered);
    QSignalSpy notifying(&r.central, &BleCentral::notificationStateChanged);
    QSignalSpy values(&r.central, &BleCentral::valueUpdated);
    QSignalSpy written(r.p, &SimulatedPeripheral::written);
    // Each step is due exactly its latency after the request, not a step sooner.
    const auto step = [&](QSignalSpy &spy, std::chrono::milliseconds latency) {
        // Counts from the present value, so the same helper works for any spy. One millisecond
        // before the latency nothing may have come; with the last millisecond exactly one signal
        // must arrive.
        const qsizetype before = spy.count();
        r.clock.advance(latency.count() - 1);
        QCOMPARE(spy.count(), before);
        r.clock.advance(1);
        QCOMPARE(spy.count(), before + 1);
    };

    r.central.retrievePeripherals({kId});
    r.central.connectPeripheral(r.id);
    step(connected, l.connect);
    r.central.discoverServices(r.id, {SimulatedCentral::kServiceUuid});
    step(services, l.serviceDiscovery);
    // Characteristics come from what discovery found, without waiting.
    r.central.discoverCharacteristics(r.id, SimulatedCentral::kServiceUuid, {});
    QCOMPARE(characteristics.count(), 0);
    // The report is due at once but still goes through the scheduler, so it needs runDue() and not
    // an advance.
    r.clock.runDue();
    QCOMPARE(characteristics.count(), 1);
    // The descriptor write reaches the peripheral, its answer comes back.
    r.central.setNotifyValue(r.id, SimulatedCentral::kServiceUuid, SimulatedCentral::kTxUuid, true);
    // Subscribing takes two legs: after the write latency the peripheral is subscribed, but the
    // central hears of it only after the notification latency.
    r.clock.advance(l.write.count());
    QVERIFY(r.p->isSubscribed());
    QCOMPARE(notifying.count(), 0);
    r.clock.advance(l.notification.count());
    QCOMPARE(notifying.count(), 1);

    r.write("STATUS", BleWriteType::withResponse);
    step(written, l.write);
    // The peripheral's answer is sent only once the write has arrived, so the two latencies add up
    // to one round trip.
    r.p->notify("STATUS:ADS=OK");
    step(values, l.notification);
}

// Checks both directions of the air: messages of one connection keep their order, and none of them
// crosses over to the next connection.
void tst_SimulatedCentral::airKeepsOrderAndLosesWhatAConnectionEndOvertakes()
{
    Rig r;
    r.openSession();
    QStringList heard;
    connect(r.p, &SimulatedPeripheral::written, r.p, [&](const QByteArray &bytes) { heard.append(bytes); });
    QSignalSpy values(&r.central, &BleCentral::valueUpdated);

    // Sent a turn apart, all still in the air together: heard in order.
    r.write("R1:ON", BleWriteType::withoutResponse);
    // One millisecond sets the second write behind the first while both are still under way, so
    // their order is tested across different due times.
    r.clock.advance(1);
    r.write("R1:OFF", BleWriteType::withoutResponse);
    r.p->notify("R:1,0,0,0");
    r.p->notify("R:0,0,0,0");
    r.answer();
    QCOMPARE(heard, QStringList({"R1:ON", "R1:OFF"}));
    QCOMPARE(values.count(), 2);
    // The last value is the newer relay report; if the two had changed places, a link would be
    // left showing relay 1 on.
    QCOMPARE(values.last().at(2).value<std::optional<QByteArray>>(), std::optional<QByteArray>("R:0,0,0,0"));

    // Still in the air when the connection ends: lost, not heard by the next one.
    r.write("R2:ON", BleWriteType::withoutResponse);
    r.p->notify("R:0,1,0,0");
    r.central.cancelPeripheralConnection(r.id);
    // Opening the new session moves the clock far past the time when the old messages were due, so
    // they would be heard here if the end of the connection had not removed them.
    r.openSession();
    r.answer();
    QCOMPARE(heard, QStringList({"R1:ON", "R1:OFF"}));
    QCOMPARE(values.count(), 2);
}

// Needs no GUI: the radio, the peripheral and the clock are plain objects in this process.
QTEST_GUILESS_MAIN(tst_SimulatedCentral)
#include "tst_SimulatedCentral.moc"
