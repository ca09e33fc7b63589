/*
 * Drives a BleManager through radio faults on a simulated central and checks what the link reports
 * and what reaches the controller. Each test builds its own harness, arms a fault on the simulated
 * peripheral, lets pending reports come in with settle() and moves the clock by hand, so delays
 * are checked to the tick without waiting. A write that fails is not recorded by the peripheral,
 * so the recorded bytes show what got through. Tests that begin with startAutoScan() have the
 * automatic reconnection on; those that begin with login() or connectAndSubscribe() do not, and
 * must stay disconnected after a fault.
 */
#include "LinkHarness.h"
#include "StrictWarnings.h"

#include <QTest>

// Radio faults the link must survive: failed writes, notifications that stop,
// attempts that fail while the automatic reconnection is on, the radio going.
class tst_BleManagerFaults : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so the warning
    // check is set up for each case and not just the first.
    void init() { failOnAnyWarning(); }

    void failedWriteIsRepeatedOnlyForRelayOff_data();
    void failedWriteIsRepeatedOnlyForRelayOff();
    void everyReleaseGetsItsOwnRepeat();
    void writeFailureOfAnotherPeripheralIsIgnored();

    void stoppedNotificationsEndTheLink();
    void stoppedNotificationsBeforeLoginEndTheLink();
    void stoppedNotificationsWithoutReconnectionStayDisconnected();

    void failedAttemptIsRetriedWhileReconnectionIsOn();
    void failedAttemptIsNotRetriedAfterAnotherConnect();
    void controllerGoneSinceTheScan_data();
    void controllerGoneSinceTheScan();

    void failedLoginWriteEndsTheLink();
    void failedLoginWriteWithoutReconnectionStaysDisconnected();

    void radioLossResetsRelays();

private:
    // The expected login writes spell this PIN out as AUTH:4962, so the value and those literals
    // have to change together.
    static const QString kPin;

    // Logged in through the automatic reconnection, the set-up writes gone.
    static void loginAutomatically(LinkHarness &h)
    {
        // Starting from the list of known controllers is what switches the reconnection on; a
        // plain login() would leave it off and the retries tested below would not come.
        h.link.startAutoScan({{LinkHarness::kControllerIdText, kPin}});
        h.settle();
        h.clock.advance(BleManager::kLoginDelay.count());
        h.reply("AUTH_OK");
        // Three queue intervals let the requests that follow a login go out. Without this wait
        // they would turn up after clearWrites() and spoil the checks for an empty write list.
        h.clock.advance(3 * BleManager::kQueueInterval.count());
        h.controller->clearWrites();
    }
};

const QString tst_BleManagerFaults::kPin = QStringLiteral("4962");

void tst_BleManagerFaults::failedWriteIsRepeatedOnlyForRelayOff_data()
{
    // "written" is what got through to the controller and "reportedFailures" is how many attempts
    // the central saw fail. R1:OFF with one failure: the first attempt fails, the repeat succeeds,
    // so one entry and one report. With two failures the repeat is lost as well, so no entry and
    // two reports.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<QByteArray>>("written");
    QTest::addColumn<int>("reportedFailures");

    // Covers the single relays 1 to 4 and the combined selectors 13 and 24, since a repeat has to
    // work for both forms.
    for (const char *off : {"R1:OFF", "R2:OFF", "R3:OFF", "R4:OFF", "R13:OFF", "R24:OFF"})
        QTest::addRow("%s fails once: repeated", off) << QString::fromLatin1(off) << 1 << QList<QByteArray>{off} << 1;
    // Once, not until it goes through.
    QTest::newRow("OFF fails twice: given up") << QStringLiteral("R1:OFF") << 2 << QList<QByteArray>{} << 2;
    // Fifty failures are armed but two are expected: the command and its one repeat. A link that
    // kept trying would push the count beyond two.
    QTest::newRow("OFF fails always: given up") << QStringLiteral("R24:OFF") << 50 << QList<QByteArray>{} << 2;
    QTest::newRow("ON is not repeated") << QStringLiteral("R1:ON") << 1 << QList<QByteArray>{} << 1;
    QTest::newRow("combined ON is not repeated") << QStringLiteral("R13:ON") << 1 << QList<QByteArray>{} << 1;
    QTest::newRow("other command") << QStringLiteral("SET_PIN:1234") << 1 << QList<QByteArray>{} << 1;
    // This row and the next have the shape of a relay OFF but no valid selector, so matching on a
    // leading R and a trailing :OFF is not enough to earn a repeat.
    QTest::newRow("not a relay") << QStringLiteral("R5:OFF") << 1 << QList<QByteArray>{} << 1;
    QTest::newRow("no selector") << QStringLiteral("R:OFF") << 1 << QList<QByteArray>{} << 1;
}

void tst_BleManagerFaults::failedWriteIsRepeatedOnlyForRelayOff()
{
    QFETCH(QString, command);
    QFETCH(int, failures);
    QFETCH(QList<QByteArray>, written);
    QFETCH(int, reportedFailures);

    InstantLinkHarness h;
    h.login();
    // The spy sits on the central and not on the link, so it counts failed attempts, the repeat
    // included. It is created after login() so that nothing from the login is counted.
    QSignalSpy failed(&h.central, &BleCentral::writeFailed);
    h.controller->failNextWrites(failures);
    h.link.writeWithoutResponse(command);
    // Settled twice because the repeat is a write of its own: the report of the first failure
    // triggers it, and its own failure then has to be reported too.
    h.settle();
    h.settle();
    QCOMPARE(h.writtenBytes(), written);
    QCOMPARE(failed.size(), reportedFailures);
    // Nothing more goes out later either.
    h.clock.advance(BleManager::kReconnectDelay.count());
    QCOMPARE(h.writtenBytes(), written);
}

void tst_BleManagerFaults::everyReleaseGetsItsOwnRepeat()
{
    InstantLinkHarness h;
    h.login();
    // A repeat that went through leaves nothing behind: the next failed OFF is repeated too.
    h.controller->failNextWrites(1);
    h.link.writeWithoutResponse(QStringLiteral("R2:OFF"));
    h.settle();
    // The single entry is the repeat, as the first attempt failed and left no record.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"R2:OFF"});
    h.link.writeWithoutResponse(QStringLiteral("R2:ON"));
    h.controller->failNextWrites(1);
    h.link.writeWithoutResponse(QStringLiteral("R2:OFF"));
    h.settle();
    // Four writes were attempted after the first repeat's start, but the failed OFF is not listed:
    // the last entry is again a repeat.
    QCOMPARE(h.writtenBytes(), (QList<QByteArray>{"R2:OFF", "R2:ON", "R2:OFF"}));

    // One whose repeat failed too does not keep the next release from its repeat.
    h.controller->clearWrites();
    // Two failures use up the command and its repeat, so nothing is recorded. What the link
    // remembers about a repeat has to be dropped on this path as well as after a success.
    h.controller->failNextWrites(2);
    h.link.writeWithoutResponse(QStringLiteral("R2:OFF"));
    h.settle();
    h.settle();
    QVERIFY(h.writtenBytes().isEmpty());
    h.controller->failNextWrites(1);
    h.link.writeWithoutResponse(QStringLiteral("R2:OFF"));
    h.settle();
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"R2:OFF"});
}

void tst_BleManagerFaults::writeFailureOfAnotherPeripheralIsIgnored()
{
    InstantLinkHarness h;
    h.login();
    // The signal is emitted directly with an id that is not the connected controller's. R1:OFF is
    // a command the link would repeat for its own controller, so an empty write list shows that
    // the id is compared first.
    emit h.central.writeFailed(QStringLiteral("5A1D2C3B-0000-4000-8000-00000000FFFF"), SimulatedCentral::kRxUuid,
                               "R1:OFF", QStringLiteral("failed"));
    h.settle();
    QVERIFY(h.controller->writes().isEmpty());
}

void tst_BleManagerFaults::stoppedNotificationsEndTheLink()
{
    InstantLinkHarness h;
    loginAutomatically(h);
    // Relays and hold get a reported state first, so that the reset below has something to clear.
    // R:1010 is read digit by digit: relays 1 and 3 on, 2 and 4 off.
    h.reply("R:1010");
    h.reply("H:1,60.0,50.0");
    QCOMPARE(h.link.relayStates(), (QList<bool>{true, false, true, false}));

    h.controller->stopNotifications();
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QCOMPARE(h.link.statusMessage(), QStringLiteral("DISCONNECTED"));
    QCOMPARE(h.link.relayStates(), (QList<bool>{false, false, false, false}));
    QVERIFY(!h.link.holdState().active);
    QVERIFY(!h.controller->isConnected());
    // No login is sent into the deaf link.
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(h.controller->writes().isEmpty());

    // The automatic reconnection takes over, as after a lost connection.
    h.clock.advance(BleManager::kReconnectDelay.count() - BleManager::kLoginDelay.count());
    // The two advances since the link ended add up to exactly kReconnectDelay, so the retry is due
    // now; settling lets it connect and subscribe.
    h.settle();
    QVERIFY(h.controller->isConnected());
    QVERIFY(h.controller->isSubscribed());
    h.clock.advance(BleManager::kLoginDelay.count());
    // The PIN comes from the list given to startAutoScan(), which the link has to keep across the
    // fault.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

void tst_BleManagerFaults::stoppedNotificationsBeforeLoginEndTheLink()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, kPin}});
    h.settle();
    // Confirms that the fault hits in the gap between subscribing and the login, while kLoginDelay
    // is still running.
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.controller->stopNotifications();
    h.settle();
    // The login that was due does not come.
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(h.controller->writes().isEmpty());
}

void tst_BleManagerFaults::stoppedNotificationsWithoutReconnectionStayDisconnected()
{
    InstantLinkHarness h;
    h.login();
    h.controller->stopNotifications();
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.controller->isConnected());
    // Twice the delay leaves room for a retry that was scheduled by mistake to show itself.
    h.clock.advance(2 * BleManager::kReconnectDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.controller->isConnected());
}

void tst_BleManagerFaults::failedLoginWriteEndsTheLink()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, kPin}});
    h.settle();
    // Armed only once the link is set up: the login is the next write, and it goes out after
    // kLoginDelay.
    h.controller->failNextWrites(1);
    h.clock.advance(BleManager::kLoginDelay.count());
    h.settle();
    // No reply can come to a login that never went out.
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    QVERIFY(!h.controller->isConnected());

    h.clock.advance(BleManager::kReconnectDelay.count());
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    // One entry, not two: the first login failed and was not recorded, so this is the one sent
    // after the reconnection.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

void tst_BleManagerFaults::failedLoginWriteWithoutReconnectionStaysDisconnected()
{
    InstantLinkHarness h;
    h.connectAndSubscribe(kPin);
    h.controller->failNextWrites(1);
    h.clock.advance(BleManager::kLoginDelay.count());
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // A later failed command of a logged-in link changes nothing.
    h.connectToLoginPrompt(kPin);
    h.reply("AUTH_OK");
    h.controller->failNextWrites(1);
    // The text looks like a login, but the link is already authenticated. The failure must be
    // judged by whether a login is pending, not by the AUTH prefix alone.
    h.link.writeWithoutResponse(QStringLiteral("AUTH:1111"));
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

void tst_BleManagerFaults::failedAttemptIsRetriedWhileReconnectionIsOn()
{
    InstantLinkHarness h;
    h.controller->failNextConnections(1);
    h.link.startAutoScan({{LinkHarness::kControllerIdText, kPin}});
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    // One tick short of the delay the state is still error; the next tick starts the retry.
    // Together they pin the delay from both sides.
    h.clock.advance(BleManager::kReconnectDelay.count() - 1);
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    h.clock.advance(1);
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
}

void tst_BleManagerFaults::failedAttemptIsNotRetriedAfterAnotherConnect()
{
    InstantLinkHarness h;
    SimulatedPeripheral *other =
        h.central.addPeripheral(QUuid(QStringLiteral("{7C0D3B2A-1111-4222-8333-444455556666}")),
                                QStringLiteral("Zarvek Air Ride 02"), -70, {SimulatedCentral::kServiceUuid}, true);
    h.controller->failNextConnections(1);
    h.link.startAutoScan({{LinkHarness::kControllerIdText, kPin}});
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    // The user picks another controller, whose set-up fails and leaves it in error.
    other->setFailDiscovery(true);
    // This connect() has to cancel the retry still pending for the first controller. No PIN is
    // passed, as the set-up fails before a login would matter.
    h.link.connect(other->id(), std::nullopt);
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    // Both controllers ended in error, so the state cannot tell whether the old retry ran. The
    // connections can: a retry would have moved the link back to the first controller.
    h.clock.advance(BleManager::kReconnectDelay.count());
    h.settle();
    QVERIFY(other->isConnected());
    QVERIFY(!h.controller->isConnected());
}

void tst_BleManagerFaults::controllerGoneSinceTheScan_data()
{
    QTest::addColumn<bool>("gone");
    QTest::addColumn<bool>("notFound");
    QTest::newRow("gone: the central's search fails") << true << true;
    QTest::newRow("another failure: no word of not found") << false << false;
}

// A controller the scan listed is picked after it went away: the central
// searches for it and reports it not found. The link says so as its own
// search does, and no longer lists the row with its old signal.
void tst_BleManagerFaults::controllerGoneSinceTheScan()
{
    QFETCH(bool, gone);
    QFETCH(bool, notFound);
    InstantLinkHarness h;
    SimulatedPeripheral *other =
        h.central.addPeripheral(QUuid(QStringLiteral("{7C0D3B2A-1111-4222-8333-444455556666}")),
                                QStringLiteral("Zarvek Air Ride 02"), -70, {SimulatedCentral::kServiceUuid});
    h.link.startScan();
    h.settle();
    QCOMPARE(h.link.scannedDevices().size(), 2);
    // Lets the manual scan run out, so the list is no longer being refreshed when the controller
    // goes away.
    h.clock.advance(BleManager::kManualScanDuration.count());
    QSignalSpy notFoundSpy(&h.link, &BleManager::deviceNotFound);

    if (gone)
        h.controller->setGone(true);
    else
        h.controller->failNextConnections(1);
    h.link.connect(LinkHarness::kControllerIdText, kPin);
    h.settle();
    if (gone) {
        // Searched for as long as the central does, and in connecting meanwhile.
        h.clock.advance(SimulatedCentral::kFindTimeout.count() - 1);
        // One tick before kFindTimeout nothing may be reported yet; the not-found signal belongs
        // to the tick after.
        QCOMPARE(h.link.connectionState(), BleConnectionState::connecting);
        QCOMPARE(notFoundSpy.size(), 0);
        h.clock.advance(1);
        h.settle();
    }
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    QCOMPARE(notFoundSpy.size(), notFound ? 1 : 0);
    if (notFound)
        QCOMPARE(notFoundSpy.at(0).at(0).toString(), LinkHarness::kControllerIdText);
    QStringList listed;
    for (const ScannedDevice &d : h.link.scannedDevices())
        listed << d.id;
    // Not found removes just the row of the missing controller. After another kind of failure it
    // may well still be there, so both rows stay, in the order they were listed.
    const QStringList expected = notFound ? QStringList{other->id()}
                                          : QStringList{LinkHarness::kControllerIdText, other->id()};
    QCOMPARE(listed, expected);
}

void tst_BleManagerFaults::radioLossResetsRelays()
{
    InstantLinkHarness h;
    loginAutomatically(h);
    // Turns relays 2 and 4 on, so that the all-off check after the radio goes is not met from the
    // start.
    h.reply("R:0101");
    h.central.setState(CentralState::poweredOff);
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // Lamps and car no longer show valves nobody can see.
    QCOMPARE(h.link.relayStates(), (QList<bool>{false, false, false, false}));

    h.central.setState(CentralState::poweredOn);
    h.settle();
    // No kReconnectDelay is waited out here: the radio coming back is itself the cue to reconnect.
    QVERIFY(h.controller->isConnected());
}

// Provides main() with a core application and no GUI. The .moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_BleManagerFaults)
#include "tst_BleManagerFaults.moc"
