/*
 * Drives BleManager through scanning, connecting, login, commands and reconnecting, and checks
 * both its own state and what arrived at the fake BlueZ. A test sets up devices through m_host,
 * calls the link, waits with QTRY macros for answers from the stack, and advances m_clock to set
 * off the login, queue and reconnect timers. The fake's write log and the simulated controller's
 * relays show what really got across. init() makes a new clock, central and link for the test, and
 * cleanup() destroys them in reverse order.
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

// The link over the real QtBluetooth stack, against the stand-in BlueZ with a
// simulated controller behind it. The link's own timers run on a virtual clock.
using namespace fakebluez;

namespace {

// Shared by the simulated controllers and the link; the login test expects it on the wire as
// AUTH:4962.
const QString kPin = QStringLiteral("4962");
// A second controller, used to check that the link moves from one to the other.
const QString kSecondAddress = QStringLiteral("C4:DE:E2:19:04:7B");

} // namespace

class tst_BlueZLink : public QObject
{
    Q_OBJECT

public:
    // The host is borrowed and has to outlive the test object.
    explicit tst_BlueZLink(FakeBluezHost &host) : m_host(host) {}

private slots:
    // Comes before the first init(), and so before warnings count as failures.
    void initTestCase()
    {
        // Once-per-process notes of QtBluetooth (no kernel Bluetooth here).
        BlueZCentral first;
    }

    // The fake is reset first, so that the new central and link do not see devices left by the
    // previous test.
    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) { f.reset(); });
        settle();
        m_clock = std::make_unique<VirtualClock>();
        // Not given m_clock: advancing it moves the link's timers but not the central's, so no
        // test here can step through a timeout of the central.
        m_central = std::make_unique<BlueZCentral>();
        m_link = std::make_unique<BleManager>(*m_central, *m_clock);
    }

    // The link depends on the central and the clock, so it goes first. The wait that follows keeps
    // the end of this connection out of the next test.
    void cleanup()
    {
        m_link.reset();
        m_central.reset();
        m_clock.reset();
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        settle();
    }

    void manualScanListsTheControllerOnce()
    {
        m_link->startScan();
        QCOMPARE(m_link->connectionState(), BleConnectionState::scanning);
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60);
            f.advertise(kPhoneAddress, QStringLiteral("Phone"), {}, -40);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -52);
        });
        // Three advertisements come in: the controller at -60, a phone without the service, and
        // the controller again at -52. One row has to remain, with the later strength. Until a row
        // exists, value(0) gives a default one, so polling an empty list does no harm.
        QTRY_COMPARE(m_link->scannedDevices().value(0).rssi, -52);
        QCOMPARE(m_link->scannedDevices().size(), 1);
        QCOMPARE(m_link->scannedDevices().at(0).id, idOf(kControllerAddress));
        QCOMPARE(m_link->scannedDevices().at(0).name, kControllerName);
        // The scan has to end by itself after its full duration, in the link at once and in the
        // fake a little later.
        m_clock->advance(BleManager::kManualScanDuration.count());
        QCOMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
    }

    // The flags say what the characteristic offers. With a single flag, login and commands both
    // have to use it; with both, the login asks for a response and the commands do not.
    void loginAndCommandsWithWriteTypes_data()
    {
        QTest::addColumn<QStringList>("rxFlags");
        QTest::addColumn<QString>("loginType");
        QTest::addColumn<QString>("commandType");
        const QString request = QStringLiteral("request");
        const QString command = QStringLiteral("command");
        QTest::newRow("write only") << QStringList{QStringLiteral("write")} << request << request;
        QTest::newRow("without response only")
            << QStringList{QStringLiteral("write-without-response")} << command << command;
        QTest::newRow("both") << QStringList{QStringLiteral("write"), QStringLiteral("write-without-response")}
                              << request << command;
    }
    void loginAndCommandsWithWriteTypes()
    {
        QFETCH(QStringList, rxFlags);
        QFETCH(QString, loginType);
        QFETCH(QString, commandType);
        m_host.run([&](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.setRxFlags(kControllerAddress, rxFlags);
            f.attachController(kControllerAddress, kPin);
        });
        // The link listened to the central before this spy did, and Qt calls slots in the order
        // they were connected. Once the spy has the signal, the link has handled it, so its state
        // can be compared without waiting.
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        m_link->connect(idOf(kControllerAddress), kPin);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        QTRY_COMPARE(subscribed.size(), 1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
        QCOMPARE(m_link->connectedDeviceId(), idOf(kControllerAddress));

        // One tick before the end of the delay the link must still be only connected; the last
        // tick starts the login.
        m_clock->advance(BleManager::kLoginDelay.count() - 1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
        m_clock->advance(1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticating);
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::authenticated);
        QList<FakeBluez::Write> log = writes();
        // Only the login is out so far: the queries behind it wait for the queue timer, which
        // needs the clock to move.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).value, QByteArray("AUTH:4962"));
        QCOMPARE(log.at(0).type, loginType);

        // Three queue intervals for three queries, which arrive in a fixed order after the login
        // at index 0.
        m_clock->advance(3 * BleManager::kQueueInterval.count());
        QTRY_COMPARE(writes().size(), 4);
        log = writes();
        QCOMPARE(log.at(1).value, QByteArray("STATUS"));
        QCOMPARE(log.at(2).value, QByteArray("CAL_GET"));
        QCOMPARE(log.at(3).value, QByteArray("HOLD_GET"));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(log.at(i).type, commandType);

        // Despite the method's name, the write type follows the characteristic: in the row with
        // only write, this goes out as a request. The clock is not advanced, so the command has to
        // leave without waiting for a queue tick.
        m_link->writeWithoutResponse(QStringLiteral("R1:ON"));
        QTRY_COMPARE(writes().size(), 5);
        QCOMPARE(writes().at(4).type, commandType);
        // The controller's lines come back decoded.
        QTRY_VERIFY(m_link->relayStates().value(0));
        QTRY_VERIFY(m_link->pressures().value(0) > 0);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.controller(kControllerAddress)->relays()[0]; }));
    }

    // Without a PIN the link still reaches authenticating after the delay but has nothing to send.
    // The settle() gives a stray write the chance to show up before the log is checked.
    void withoutPinNothingIsWritten()
    {
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        m_link->connect(idOf(kControllerAddress), std::nullopt);
        QTRY_COMPARE(subscribed.size(), 1);
        m_clock->advance(BleManager::kLoginDelay.count());
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticating);
        settle();
        QCOMPARE(writes().size(), 0);
    }

    // The loss has to be shown first and the new attempt made exactly at the end of the reconnect
    // delay, not one tick earlier.
    void lostConnectionIsRetried()
    {
        connectKnownController();
        m_host.run([](FakeBluez &f) { f.dropConnection(kControllerAddress); });
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        QCOMPARE(m_link->statusMessage(), QStringLiteral("DISCONNECTED"));
        m_clock->advance(BleManager::kReconnectDelay.count() - 1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        // Made after the first subscription, so that only the one on the new connection counts.
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        m_clock->advance(1);
        // The fake still knows the device, so the link connects to it directly and does not scan.
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        QTRY_COMPARE(subscribed.size(), 1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
    }

    void radioOffAndOnResumesTheSearch()
    {
        connectKnownController();
        m_host.run([](FakeBluez &f) { f.setPowered(false); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::disconnected);
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        // The clock is not advanced after this: the radio coming back resumes the search, without
        // waiting for the reconnect delay.
        m_host.run([](FakeBluez &f) { f.setPowered(true); });
        QTRY_COMPARE(subscribed.size(), 1);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
    }

    // Not known to BlueZ: looked for by a search, which the user can end.
    void unknownIdentifierIsSearchedFor()
    {
        // Neither id was added to the fake. The second pass also shows that disconnect() left the
        // link ready for another search.
        for (const QString &id : {idOf(kPhoneAddress), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301")}) {
            m_link->connect(id, kPin);
            QCOMPARE(m_link->connectionState(), BleConnectionState::scanning);
            QCOMPARE(m_link->soughtDeviceId(), id);
            m_link->disconnect();
            QCOMPARE(m_link->connectionState(), BleConnectionState::disconnected);
            QVERIFY(m_link->soughtDeviceId().isEmpty());
        }
    }

    // The connection comes up but the characteristic that notifies is missing, so the link cannot
    // go on. It has to end in error although the fake still holds the connection, which tells this
    // case from a lost link.
    void serviceWithoutTxEndsInError()
    {
        m_host.run([](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.setHasTx(kControllerAddress, false);
        });
        m_link->connect(idOf(kControllerAddress), kPin);
        QTRY_COMPARE(m_link->connectionState(), BleConnectionState::error);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
    }

    // Pairing a second controller, going back to the first, and connecting
    // the connected one again: one BlueZ connection at a time, each login done.
    void oneControllerAtATime()
    {
        m_host.run([](FakeBluez &f) {
            f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid});
            f.attachController(kControllerAddress, kPin);
            f.addKnownDevice(kSecondAddress, QStringLiteral("Zarvek Air Ride 08"), {FakeBluez::kServiceUuid});
            f.attachController(kSecondAddress, kPin);
        });
        const auto connectedAt = [this](const QString &address) {
            return m_host.run([&](FakeBluez &f) { return f.isConnected(address); });
        };
        loginTo(idOf(kControllerAddress));
        // Asked for while the first controller is still connected; the link has to give that one
        // up by itself.
        loginTo(idOf(kSecondAddress));
        QTRY_VERIFY(!connectedAt(kControllerAddress));
        QVERIFY(connectedAt(kSecondAddress));
        const auto frontUpAt = [this](const QString &address) {
            return m_host.run([&](FakeBluez &f) { return f.controller(address)->relays()[0]; });
        };
        m_link->writeWithoutResponse(QStringLiteral("R1:ON"));
        // The command has to reach the second controller only, and the link has to show the relay
        // state that one sends back.
        QTRY_VERIFY(frontUpAt(kSecondAddress));
        QVERIFY(!frontUpAt(kControllerAddress));
        QTRY_VERIFY(m_link->relayStates().value(0));

        // Leaving it ends its session, and with it the relay held by hand.
        loginTo(idOf(kControllerAddress));
        QTRY_VERIFY(!connectedAt(kSecondAddress));
        QTRY_VERIFY(!frontUpAt(kSecondAddress));
        // Connecting the controller that is already connected has to go through the whole login
        // again and end with it still connected.
        loginTo(idOf(kControllerAddress));
        QVERIFY(connectedAt(kControllerAddress));
        QCOMPARE(m_link->connectedDeviceId(), idOf(kControllerAddress));
    }

private:
    // Connects \a id with the PIN and waits for the login.
    void loginTo(const QString &id)
    {
        // A new spy for each call, so that a subscription from an earlier login does not end the
        // wait.
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        m_link->connect(id, kPin);
        QCOMPARE(m_link->connectionState(), BleConnectionState::connecting);
        // In a lambda, a failed wait returns from the lambda only, and the remaining steps still
        // run in a test already marked as failed.
        [&] { QTRY_VERIFY(subscribed.size() >= 1); }();
        m_clock->advance(BleManager::kLoginDelay.count());
        [&] { QTRY_COMPARE(m_link->connectionState(), BleConnectionState::authenticated); }();
        QCOMPARE(m_link->connectedDeviceId(), id);
    }

    // Processes what is pending and does not wait for more, so it fits checks that nothing has
    // happened.
    static void settle()
    {
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
    }

    QList<FakeBluez::Write> writes()
    {
        return m_host.run([](FakeBluez &f) { return f.writes(); });
    }

    // A remembered controller found by the automatic search, connected and
    // subscribed, past the login delay (no PIN, so waiting for one).
    void connectKnownController()
    {
        m_host.run(
            [](FakeBluez &f) { f.addKnownDevice(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}); });
        QSignalSpy subscribed(m_central.get(), &BleCentral::notificationStateChanged);
        // No advertisement is sent: the device is known to the fake, and the automatic search
        // finds it that way. The missing PIN keeps the link in authenticating, where no login is
        // written.
        m_link->startAutoScan({{idOf(kControllerAddress), std::nullopt}});
        QTRY_COMPARE(subscribed.size(), 1);
        m_clock->advance(BleManager::kLoginDelay.count());
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticating);
    }

    // The clock comes before the central and the link, so it is also destroyed after them where
    // cleanup() has not run.
    FakeBluezHost &m_host;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BlueZCentral> m_central;
    std::unique_ptr<BleManager> m_link;
};

// The helper supplies the host that the constructor asks for.
int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_BlueZLink>(argc, argv);
}

#include "tst_BlueZLink.moc"
