/*
 * Injects faults through m_host and compares the signals and states of BlueZCentral or BleManager
 * with what the fake BlueZ recorded. Two kinds of time are at work: QTRY macros process events in
 * real time until an answer arrives, while timeouts and retry delays pass only when a test
 * advances m_clock. Where an answer arms a timer, the test waits for pendingCount() first, because
 * an earlier advance would not count towards that timer. init() builds a clock and a central for
 * the test, tests of the link add a BleManager with makeLink(), and cleanup() takes them down in
 * reverse order.
 */
#include "FakeBluezDevices.h"
#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "link/BleManager.h"
#include "platform/BlueZCentral.h"
#include "platform/VirtualClock.h"
#include "sim/ControllerSimulator.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Radio faults against the stand-in BlueZ: first what the central reports,
// then what the link over it makes of them. The central's and the link's
// timers run on one virtual clock.
using namespace fakebluez;

namespace {

// Writes go to kRx and notifications come from kTx, so the two are named from the controller's
// side. Tests on the bare central pass these in themselves; over the link, BleManager does it.
const QBluetoothUuid kService{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};
const QBluetoothUuid kRx{QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E")};
const QBluetoothUuid kTx{QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E")};
// Given both to the simulated controller and to the link, so that a login can succeed.
const QString kPin = QStringLiteral("4962");

} // namespace

// Q_OBJECT in a source file needs the moc include at the end. init() and cleanup() run around each
// test function and each data row, so no test may build on what an earlier one left.
class tst_BlueZFaults : public QObject
{
    Q_OBJECT

public:
    // The host is only borrowed and has to outlive the test object.
    explicit tst_BlueZFaults(FakeBluezHost &host) : m_host(host) {}

private slots:
    // Runs before the first init(), so warnings raised here are not yet turned into failures.
    void initTestCase()
    {
        // Once-per-process notes of QtBluetooth (no kernel Bluetooth here).
        BlueZCentral first;
    }

    // The fake is reset before the new central exists, so that settings of the previous test, such
    // as a hanging connect, do not reach it.
    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) { f.reset(); });
        settle();
        m_clock = std::make_unique<VirtualClock>();
        m_central = std::make_unique<BlueZCentral>(*m_clock);
        // Compared without waiting: the central has to know the adapter's state as soon as it is
        // constructed.
        QCOMPARE(m_central->state(), CentralState::poweredOn);
    }

    // Users go before what they use: the spy and the link depend on the central, and both link and
    // central were given the clock by reference. In tests without a link the first two resets do
    // nothing.
    void cleanup()
    {
        m_notifying.reset();
        m_link.reset();
        m_central.reset();
        m_clock.reset();
        // Destroying the central has to end the connection in the fake as well. Waiting for that
        // keeps a late disconnect out of the next test; where nothing was connected it passes at
        // once.
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        settle();
    }

    // --- The central -----------------------------------------------------

    void deviceRemovedDuringConnectFails()
    {
        knownController();
        // A hanging attempt stays open, which leaves time to remove the device in the middle of
        // it. The wait for the attempt count below makes sure the fake has got the call before the
        // device goes.
        m_host.run([](FakeBluez &f) { f.setConnectHangs(kControllerAddress, true); });
        const QString id = retrieve();
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connectAttempts(), 1);
        m_host.run([](FakeBluez &f) { f.removeDevice(kControllerAddress); });
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), id);
        QVERIFY(!failed.at(0).at(1).toString().isEmpty());
        // Given up: no attempt on a device BlueZ no longer knows.
        m_clock->advance(10 * BlueZCentral::kConnectRetryInterval.count());
        // Ten retry intervals have passed on the clock, so a retry left armed would now show as a
        // second attempt.
        settle();
        QCOMPARE(connectAttempts(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(connected.size(), 0);
    }

    // BlueZ forgets a device only a scan found 30 s after the scan stopped
    // (a PIN typed slowly); connecting then searches for it a while.
    void forgottenDeviceIsFoundAgain_data()
    {
        QTest::addColumn<bool>("inRange");
        QTest::newRow("still there: found and connected") << true;
        QTest::newRow("gone: not found") << false;
    }
    void forgottenDeviceIsFoundAgain()
    {
        QFETCH(bool, inRange);
        // A short lifetime makes the fake drop the scanned device soon after the scan, so the wait
        // for isListed() to turn false ends within the QTRY limit.
        m_host.run([](FakeBluez &f) { f.setTemporaryTimeout(50); });
        QSignalSpy seen(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        m_host.run([](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        QTRY_COMPARE(seen.size(), 1);
        const QString id = seen.at(0).at(0).toString();
        m_central->stopScan();
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isListed(kControllerAddress); }));
        // Lets the central take in the removal, so that connectPeripheral() meets a device already
        // forgotten.
        settle();
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        // The test's own scan was stopped, so discovery running again shows that
        // connectPeripheral() started a search.
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        if (inRange) {
            m_host.run(
                [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
            QTRY_COMPARE(connected.size(), 1);
            QVERIFY(fakeConnected());
        } else {
            // One tick short of the limit nothing may be reported, and the last tick brings the
            // failure. Together the two advances pin the limit exactly.
            m_clock->advance(BlueZCentral::kFindTimeout.count() - 1);
            settle();
            QCOMPARE(failed.size(), 0);
            m_clock->advance(1);
            QTRY_COMPARE(failed.size(), 1);
            QCOMPARE(failed.at(0).at(1).toString(), BlueZCentral::kNotFoundError);
            // The search found nothing, so the fake was never asked to connect.
            QCOMPARE(connectAttempts(), 0);
        }
        // The search was the central's own: the caller hears of no device, and discovery ends.
        QCOMPARE(seen.size(), 1);
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        // Checked once more after discovery has ended, to catch a second failure, or one that
        // follows a successful connect.
        QCOMPARE(failed.size(), inRange ? 0 : 1);
    }

    // The device connects but its services stay unresolved, so the central is neither connected
    // nor failed until its limit runs out. It then has to report the failure and drop the
    // connection.
    void servicesNeverResolvedFailAndDisconnect()
    {
        knownController();
        m_host.run([](FakeBluez &f) { f.setResolvesServices(kControllerAddress, false); });
        const QString id = retrieve();
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        QTRY_VERIFY(fakeConnected());
        // BlueZ answered the attempt: the limit runs.
        QTRY_COMPARE(m_clock->pendingCount(), 1);
        // The clock goes to one tick before the limit, then one further, so the failure has to
        // fall on the limit itself and not earlier.
        m_clock->advance(BlueZCentral::kServicesResolveTimeout.count() - 1);
        settle();
        QCOMPARE(failed.size(), 0);
        m_clock->advance(1);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), id);
        QTRY_VERIFY(!fakeConnected());
        QCOMPARE(connected.size(), 0);
        // Not tried again by itself; a new attempt is the caller's.
        m_clock->advance(10 * BlueZCentral::kConnectRetryInterval.count());
        settle();
        QCOMPARE(connectAttempts(), 1);
        // The same central and id are used again: the timeout must leave nothing behind that
        // blocks a later attempt.
        m_host.run([](FakeBluez &f) { f.setResolvesServices(kControllerAddress, true); });
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connected.size(), 1);
    }

    void resolvedInTimeIsNoFailure()
    {
        // The limit starts with the link, not with the attempt: an attempt
        // that waits for a device out of range longer than it still succeeds.
        m_host.run([](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.setConnectable(kControllerAddress, false);
        });
        const QString id = retrieve();
        QSignalSpy failed(m_central.get(), &BleCentral::failedToConnect);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connectAttempts(), 1);
        // The first attempt was made before the loop, so the three passes expect 2, 3 and 4. Each
        // advance is as long as the services limit, so three times that limit goes by with no link
        // up. This needs a retry interval no longer than the services limit, or an advance would
        // not set off the next attempt.
        for (int i = 0; i < 3; ++i) {
            // The attempt failed and the next one waits on the clock.
            QTRY_COMPARE(m_clock->pendingCount(), 1);
            m_clock->advance(BlueZCentral::kServicesResolveTimeout.count());
            QTRY_COMPARE(connectAttempts(), i + 2);
        }
        m_host.run([](FakeBluez &f) { f.setConnectable(kControllerAddress, true); });
        // The fourth attempt still met a device that could not be connected. Its retry has to be
        // armed before the clock moves, or the advance below would miss it.
        QTRY_COMPARE(m_clock->pendingCount(), 1);
        m_clock->advance(BlueZCentral::kConnectRetryInterval.count());
        QTRY_COMPARE(connected.size(), 1);
        // Once connected, the limit has to be cancelled; a timer left running would fire within
        // twice its length and show as a failure.
        m_clock->advance(2 * BlueZCentral::kServicesResolveTimeout.count());
        settle();
        QCOMPARE(failed.size(), 0);
        QVERIFY(fakeConnected());
    }

    // The spy is made after openSession() has switched notifications on, so the one signal it
    // counts is the stop. That signal carries false and an empty error text.
    void stoppedNotificationsAreReported()
    {
        const QString id = openSession();
        QSignalSpy notifying(m_central.get(), &BleCentral::notificationStateChanged);
        m_host.run([](FakeBluez &f) { f.stopNotifications(kControllerAddress); });
        QTRY_COMPARE(notifying.size(), 1);
        QCOMPARE(notifying.at(0).at(0).toString(), id);
        QCOMPARE(notifying.at(0).at(1).value<QBluetoothUuid>(), kTx);
        QCOMPARE(notifying.at(0).at(2).toBool(), false);
        QCOMPARE(notifying.at(0).at(3).toString(), QString());
    }

    void failedWritesAreReported_data()
    {
        QTest::addColumn<BleWriteType>("type");
        QTest::newRow("with response") << BleWriteType::withResponse;
        QTest::newRow("without response") << BleWriteType::withoutResponse;
    }
    // The fake refuses only the first of two writes. That one has to come back through writeFailed
    // with its own value, and the second still has to get out, so one failure neither blocks nor
    // cancels what follows.
    void failedWritesAreReported()
    {
        QFETCH(BleWriteType, type);
        const QString id = openSession();
        QSignalSpy failed(m_central.get(), &BleCentral::writeFailed);
        m_host.run([](FakeBluez &f) { f.failNextWrites(kControllerAddress, 1); });
        m_central->writeValue(id, kService, kRx, "R1:OFF", type);
        m_central->writeValue(id, kService, kRx, "R2:OFF", type);
        // The fake logs only writes that got through: two are sent, one is logged, and it is
        // R2:OFF.
        QTRY_COMPARE(writes().size(), 1);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), id);
        QCOMPARE(failed.at(0).at(1).value<QBluetoothUuid>(), kRx);
        QCOMPARE(failed.at(0).at(2).toByteArray(), QByteArray("R1:OFF"));
        QVERIFY(!failed.at(0).at(3).toString().isEmpty());
        QCOMPARE(writes().at(0).value, QByteArray("R2:OFF"));
        // BlueZ calls a write with response a request and one without a command.
        QCOMPARE(writes().at(0).type,
                 type == BleWriteType::withResponse ? QStringLiteral("request") : QStringLiteral("command"));
        settle();
        QCOMPARE(failed.size(), 1);
    }

    // Losing the adapter has to end the connection without any call to cancel it, and the central
    // has to be usable again once an adapter is back.
    void adapterRemovedWhileConnected()
    {
        const QString id = openSession();
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(m_central->services(id), std::nullopt);
        // Written while nothing is connected. The log is still empty after the reconnect at the
        // end, so the value must be dropped and not kept for later.
        m_central->writeValue(id, kService, kRx, "R1:OFF", BleWriteType::withoutResponse);
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        // The id has to stay the same across the loss of the adapter, as callers remember devices
        // by it. A device that is not found gives an empty string and fails here too.
        QCOMPARE(retrieve(), id);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        QTRY_COMPARE(connected.size(), 1);
        QVERIFY(writes().isEmpty());
    }

    // Both spies are made after openSession(), so they count only the end of the old connection
    // and the start of the new one.
    void connectRightAfterCancelIsNotLost()
    {
        const QString id = openSession();
        QSignalSpy disconnected(m_central.get(), &BleCentral::disconnected);
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        // The old connection is still closing when the new attempt comes.
        m_central->cancelPeripheralConnection(id);
        // No events are processed between the two calls, so the central has to remember this
        // request until the old connection is gone.
        m_central->connectPeripheral(id);
        QTRY_COMPARE(disconnected.size(), 1);
        QTRY_COMPARE(connected.size(), 1);
        QVERIFY(fakeConnected());
    }

    // --- The link over it --------------------------------------------------

    void linkRetriesADeviceThatVanishedDuringConnect()
    {
        knownController();
        m_host.run([](FakeBluez &f) { f.setConnectHangs(kControllerAddress, true); });
        makeLink();
        // The device is known to the fake, so the link goes straight to connecting without
        // scanning first.
        m_link->startAutoScan({{idOf(kControllerAddress), kPin}});
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        QTRY_COMPARE(connectAttempts(), 1);
        m_host.run([](FakeBluez &f) { f.removeDevice(kControllerAddress); });
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::error);
        // As after a lost connection: the search starts again and waits for it.
        m_clock->advance(BleManager::kReconnectDelay.count());
        // Compared without waiting: the reconnect timer does its work inside advance().
        QCOMPARE(m_link->connectionState(), BleConnectionState::scanning);
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        // The hang is lifted and the controller attached before the advertisement goes out, since
        // the link connects once it sees the device.
        m_host.run([](FakeBluez &f) {
            f.setConnectHangs(kControllerAddress, false);
            f.attachController(kControllerAddress, kPin);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -58);
        });
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::connected);
        loginAfterSubscription();
    }

    // Paired from the scan list after BlueZ forgot the controller, which is
    // gone: the link tells it was not found and drops its row.
    void linkReportsAForgottenDeviceThatIsGone()
    {
        m_host.run([](FakeBluez &f) { f.setTemporaryTimeout(50); });
        makeLink();
        m_link->startScan();
        m_host.run([](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        QTRY_COMPARE(m_link->scannedDevices().size(), 1);
        // The id is read while the row is there; it is all the link gets to connect with later.
        const QString id = m_link->scannedDevices().at(0).id;
        m_link->stopScan();
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isListed(kControllerAddress); }));
        settle();
        QSignalSpy notFound(m_link.get(), &BleManager::deviceNotFound);
        m_link->connect(id, kPin);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        // The wait above shows the central's search running, so its time limit is the one used up
        // here.
        m_clock->advance(BlueZCentral::kFindTimeout.count());
        QTRY_COMPARE(notFound.size(), 1);
        QCOMPARE(notFound.at(0).at(0).toString(), id);
        QCOMPARE(m_link->connectionState(), BleConnectionState::error);
        QVERIFY(m_link->scannedDevices().isEmpty());
        QCOMPARE(connectAttempts(), 0);
    }

    void linkLeavesConnectingWhenServicesNeverResolve()
    {
        knownController();
        m_host.run([](FakeBluez &f) { f.setResolvesServices(kControllerAddress, false); });
        makeLink();
        m_link->startAutoScan({{idOf(kControllerAddress), kPin}});
        QTRY_VERIFY(fakeConnected());
        // The link's queue timer and the central's limit.
        QTRY_COMPARE(m_clock->pendingCount(), 2);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        m_clock->advance(BlueZCentral::kServicesResolveTimeout.count());
        // The central's failure has to take the link out of connecting; it would otherwise stay
        // there as long as the services do not resolve.
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::error);
        QTRY_VERIFY(!fakeConnected());
        // The reconnection tries again; this time the services come.
        m_host.run([](FakeBluez &f) {
            // Both settings come before the advance, because the advance itself sets off the new
            // attempt.
            f.setResolvesServices(kControllerAddress, true);
            f.attachController(kControllerAddress, kPin);
        });
        m_clock->advance(BleManager::kReconnectDelay.count());
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::connected);
        loginAfterSubscription();
    }

    // The connection stays up when only notifications stop, but the link then hears nothing more
    // from the controller. It therefore ends the connection itself, clears the relay states and
    // reconnects after the usual delay.
    void linkTreatsStoppedNotificationsAsALostLink()
    {
        loginLink();
        m_link->writeWithoutResponse(QStringLiteral("R1:ON"));
        QTRY_VERIFY(m_link->relayStates().value(0));
        QSignalSpy ended(m_central.get(), &BleCentral::disconnected);
        m_host.run([](FakeBluez &f) { f.stopNotifications(kControllerAddress); });
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        QCOMPARE(m_link->statusMessage(), QStringLiteral("DISCONNECTED"));
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, false, false, false}));
        // The link cancelled the connection; the central reports its end.
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!fakeConnected());
        // Compared again after the reconnect, to show that nothing is written between the stop and
        // the next login.
        const qsizetype written = writes().size();
        // A login timer left over from the old session would fire within this advance. Together
        // with the next one it adds up to exactly kReconnectDelay, which has to be the longer of
        // the two delays.
        m_clock->advance(BleManager::kLoginDelay.count());
        QCOMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        m_clock->advance(BleManager::kReconnectDelay.count() - BleManager::kLoginDelay.count());
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::connected);
        QCOMPARE(writes().size(), written);
        loginAfterSubscription();
    }

    void linkRepeatsAFailedRelayOffOnce_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("released");
        QTest::newRow("fails once: repeated, valve closed") << 1 << true;
        QTest::newRow("fails twice: given up") << 2 << false;
    }
    void linkRepeatsAFailedRelayOffOnce()
    {
        QFETCH(int, failures);
        QFETCH(bool, released);
        loginLink();
        m_link->writeWithoutResponse(QStringLiteral("R3:ON"));
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.controller(kControllerAddress)->relays()[2]; }));
        QSignalSpy failed(m_central.get(), &BleCentral::writeFailed);
        // Set only once the login, its queries and R3:ON are through, so that the failures hit
        // R3:OFF and its repeat and nothing else.
        m_host.run([&](FakeBluez &f) { f.failNextWrites(kControllerAddress, failures); });
        const qsizetype before = writes().size();
        m_link->writeWithoutResponse(QStringLiteral("R3:OFF"));
        // With one failure the repeat gets through, is logged and switches the relay off. With
        // two, both tries fail, nothing is logged and the relay stays on.
        QTRY_COMPARE(failed.size(), failures);
        // A reported failure may set off another write, so a second round follows the first to let
        // an unwanted third try show up.
        settle();
        settle();
        QCOMPARE(failed.size(), failures);
        const QList<FakeBluez::Write> after = writes().mid(before);
        QCOMPARE(after.size(), released ? 1 : 0);
        if (released)
            QCOMPARE(after.at(0).value, QByteArray("R3:OFF"));
        // Relay 3 is at index 2.
        QCOMPARE(m_host.run([](FakeBluez &f) { return f.controller(kControllerAddress)->relays()[2]; }), !released);
    }

    void linkSurvivesTheAdapterGoing()
    {
        loginLink();
        // R13:ON switches relays 1 and 3 together, which are indexes 0 and 2 below.
        m_link->writeWithoutResponse(QStringLiteral("R13:ON"));
        QTRY_VERIFY(m_link->relayStates().value(0) && m_link->relayStates().value(2));
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, false, false, false}));
        // With the radio off, the reconnect delay has to pass without a new search or attempt.
        m_clock->advance(BleManager::kReconnectDelay.count());
        settle();
        QCOMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        // A new adapter: BlueZ knows no device on it, so the search scans.
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true); });
        // The clock is not advanced here: the return of the adapter starts the search, not a
        // timer.
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::scanning);
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) {
            f.attachController(kControllerAddress, kPin);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -50);
        });
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::connected);
        loginAfterSubscription();
    }

private:
    // Processes pending events without waiting for more, and drops the result of adapterPresent().
    // It suits checks that something has not happened; for something that is still to come, use a
    // QTRY macro.
    static void settle()
    {
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
    }

    // Returns the fake's log by value, so a list taken earlier does not grow with later writes.
    QList<FakeBluez::Write> writes()
    {
        return m_host.run([](FakeBluez &f) { return f.writes(); });
    }
    int connectAttempts()
    {
        return m_host.run([](FakeBluez &f) { return f.connectAttempts(); });
    }
    // Asks the fake and not the central, so a test can tell a real connection from one merely
    // reported.
    bool fakeConnected()
    {
        return m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); });
    }

    // Makes the device known without an advertisement, so that it can be retrieved without a scan.
    void knownController()
    {
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
    }

    // Gives an empty string if the central does not find the device. Nothing fails here, so that
    // shows only in the caller's later checks.
    QString retrieve()
    {
        const QString id = idOf(kControllerAddress);
        const QStringList found = m_central->retrievePeripherals({QUuid(id)});
        return found.value(0);
    }

    // Needs the clock and central from init(). Call it before loginAfterSubscription(), which
    // reads the spy made here; the count starts again at 0 because the spy is new.
    void makeLink()
    {
        m_link = std::make_unique<BleManager>(*m_central, *m_clock);
        // After the link, so it has heard of a subscription once the spy has.
        m_notifying = std::make_unique<QSignalSpy>(m_central.get(), &BleCentral::notificationStateChanged);
        m_subscriptionsUsed = 0;
    }

    // Counts only reports whose third argument is true. A stop is reported through the same signal
    // with false and must not pass for a new subscription.
    int subscriptions() const
    {
        return int(std::count_if(m_notifying->begin(), m_notifying->end(),
                                 [](const QList<QVariant> &s) { return s.at(2).toBool(); }));
    }

    // Connected, discovered and subscribed, straight on the central.
    QString openSession()
    {
        knownController();
        const QString id = retrieve();
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        // On failure the QTRY macros return without a value, which would not compile in a function
        // returning QString, hence the lambdas. A failed wait leaves only its lambda, so the later
        // steps still run in a test already marked as failed.
        [&] { QTRY_COMPARE(connected.size(), 1); }();
        // The order is fixed: services come before their characteristics, and those before
        // notifications. Each step waits for its signal before the next one starts.
        QSignalSpy services(m_central.get(), &BleCentral::servicesDiscovered);
        m_central->discoverServices(id, {kService});
        [&] { QTRY_COMPARE(services.size(), 1); }();
        QSignalSpy characteristics(m_central.get(), &BleCentral::characteristicsDiscovered);
        m_central->discoverCharacteristics(id, kService, {kRx, kTx});
        [&] { QTRY_COMPARE(characteristics.size(), 1); }();
        QSignalSpy notifying(m_central.get(), &BleCentral::notificationStateChanged);
        m_central->setNotifyValue(id, kService, kTx, true);
        [&] { QTRY_COMPARE(notifying.size(), 1); }();
        return id;
    }

    // From connected and subscribed to logged in with the remembered PIN.
    void loginAfterSubscription()
    {
        // Each login uses up one subscription. After the first login the used count is 1; a stop
        // adds a false report, and the next subscription brings the count to 2, which ends the
        // wait. Without the used count the old subscription would satisfy it, and the clock would
        // advance too early.
        QTRY_VERIFY(subscriptions() > m_subscriptionsUsed);
        m_subscriptionsUsed = subscriptions();
        m_clock->advance(BleManager::kLoginDelay.count());
        // The login starts inside advance() and is compared at once, while the answer has to come
        // from the attached controller and is waited for.
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticating);
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::authenticated);
    }

    // A remembered controller with its PIN, found by the automatic search and logged in.
    void loginLink()
    {
        m_host.run([](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.attachController(kControllerAddress, kPin);
        });
        makeLink();
        m_link->startAutoScan({{idOf(kControllerAddress), kPin}});
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::connected);
        loginAfterSubscription();
        // Lets out the three writes queued behind the login, which makes four with the login
        // itself. With the queue empty, tests can count later writes or make them fail without
        // hitting one of these.
        m_clock->advance(3 * BleManager::kQueueInterval.count());
        QTRY_COMPARE(writes().size(), 4);
    }

    FakeBluezHost &m_host;
    // Declared in order of dependence, so that destruction in reverse order is right even where
    // cleanup() has not run.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BlueZCentral> m_central;
    std::unique_ptr<BleManager> m_link;
    std::unique_ptr<QSignalSpy> m_notifying;
    // Subscriptions already matched to a login, counted on the current m_notifying.
    int m_subscriptionsUsed = 0;
};

// The test class has no default constructor, so QTEST_MAIN would not do; the helper supplies the
// host.
int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_BlueZFaults>(argc, argv);
}

#include "tst_BlueZFaults.moc"
