/*
 * Connects a BleManager to simulated controllers over the simulated radio and checks that its view
 * of login, hold, relays, pressures and calibration agrees with the controller's own state. init()
 * builds clock, radio, fleet and link in that order, and pair() brings the link to the first
 * controller found. A test then gives commands through the link, advances the virtual clock far
 * enough for the answers, and compares both ends. The answers reach the link as reports over the
 * air, so comparing without that advance would read old values.
 */
#include "StrictWarnings.h"
#include "link/BleManager.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The link against the simulated controllers, as the app uses them.
class tst_ControllerEndToEnd : public QObject
{
    Q_OBJECT

    // A command over the air and the controller's answer back.
    static constexpr qint64 kRoundTrip =
        (SimulatedCentral::kRadioLatencies.write + SimulatedCentral::kRadioLatencies.notification).count();

    // The radio's connection and discovery, the login delay, the login's
    // round trip and its three follow-ups answered.
    static constexpr qint64 kPairTime = 1500;

    // Later members use earlier ones, so the order of declaration matters for destruction as well.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<SimulatedCentral> m_central;
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
    std::unique_ptr<BleManager> m_link;

    // The controller pair() connects to, seen from its own side. Valid only between init() and
    // cleanup().
    ControllerSimulator &controller() const { return m_fleet->controller(0); }

    // Scans until both controllers are listed, then connects to the first. With nullopt no login
    // is sent and the link waits in authenticating; with a PIN, right or wrong, its answer is in
    // when this returns. It can be called again after a disconnection.
    void pair(const std::optional<QString> &pin)
    {
        m_link->startScan();
        m_clock->advance(200);
        QCOMPARE(m_link->scannedDevices().size(), 2);
        m_link->connect(m_link->scannedDevices().first().id, pin);
        m_clock->advance(kPairTime);
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_clock = std::make_unique<VirtualClock>();
        m_central = std::make_unique<SimulatedCentral>(*m_clock);
        m_fleet = std::make_unique<SimulatedControllerFleet>(*m_central, *m_clock);
        m_link = std::make_unique<BleManager>(*m_central, *m_clock);
    }
    // The link goes first, since it holds on to the radio and the clock it was built with.
    void cleanup()
    {
        m_link.reset();
        m_fleet.reset();
        m_central.reset();
        m_clock.reset();
    }

    // Checks first what the login's follow-ups brought in, then the running reports of one second.
    void pairWithTheRightPin()
    {
        pair(QStringLiteral("4962"));
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticated);
        QCOMPARE(m_link->connectedDeviceId(), m_fleet->controllerId(0));
        // The answers to STATUS, CAL_GET and HOLD_GET are in.
        QCOMPARE(m_link->calibrations(), controller().calibrations());
        // The status message holds the latest answer, here the one saying that no hold is active.
        QCOMPARE(m_link->statusMessage(), QStringLiteral("H:0"));
        QCOMPARE(m_link->holdState(), HoldState());

        // The spies are made after pairing, so they count only the next second: four pressure
        // changes in 1000 ms.
        QSignalSpy pressures(m_link.get(), &BleManager::pressuresChanged);
        QSignalSpy relays(m_link.get(), &BleManager::relayStatesChanged);
        m_clock->advance(1000);
        QCOMPARE(pressures.count(), 4);
        QVERIFY(relays.count() >= 1);
        // A tolerance of 0.05 leaves room for a value rounded to one decimal; the 0.0005 for the
        // voltage below does the same for three decimals.
        for (int sensor = 0; sensor < 3; ++sensor)
            QVERIFY(qAbs(m_link->pressures().at(sensor) - controller().measuredPressure(sensor)) <= 0.05f);
        QVERIFY(qAbs(m_link->voltages().at(1) - controller().air().voltage(1)) <= 0.0005f);
        QVERIFY(m_link->adsOk());
    }

    void pairWithAWrongPin()
    {
        pair(QStringLiteral("1234"));
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
        QCOMPARE(m_link->statusMessage(), QStringLiteral("AUTH_FAIL"));
        QVERIFY(!controller().isLoggedIn());
        QSignalSpy pressures(m_link.get(), &BleManager::pressuresChanged);
        // A logged-in link gets four pressure changes a second, so 2000 ms of silence shows that a
        // refused one gets none.
        m_clock->advance(2000);
        QCOMPARE(pressures.count(), 0);

        // A second attempt on the same connection.
        m_link->authenticate(QStringLiteral("4962"));
        m_clock->advance(300);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticated);
    }

    // Goes through a refused and an accepted master login, changes the PIN, then reconnects to
    // show that the old PIN is refused and the new one taken.
    void masterLoginSetsANewPin()
    {
        pair(std::nullopt);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticating);
        // A refusal is an answer too: it moves the link from authenticating to connected, where
        // another attempt is possible.
        m_link->writeWithResponse(QStringLiteral("AUTH_MASTER:wrong"));
        m_clock->advance(100);
        QCOMPARE(m_link->statusMessage(), QStringLiteral("MASTER_AUTH_FAIL"));
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);

        m_link->writeWithResponse(QStringLiteral("AUTH_MASTER:ZARVEK-MASTER-7319"));
        m_clock->advance(100);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticated);
        m_link->writeWithoutResponse(QStringLiteral("SET_PIN:2580"));
        m_clock->advance(400);
        QCOMPARE(controller().pin(), QStringLiteral("2580"));
        // The new PIN must be in the controller's lasting memory as well as in its working state,
        // or it would be lost on a restart.
        QCOMPARE(m_fleet->nvStore(0).pin(), std::optional<QString>(QStringLiteral("2580")));

        m_link->disconnect();
        m_clock->advance(100);
        pair(QStringLiteral("4962"));
        QCOMPARE(m_link->connectionState(), BleConnectionState::connected);
        m_link->authenticate(QStringLiteral("2580"));
        m_clock->advance(100);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticated);
    }

    // Starting the hold opens relays 1 and 3. Twenty seconds later both are closed again, yet the
    // hold is still active: reaching the targets ends the filling, not the hold.
    void holdReachesItsTargets()
    {
        pair(QStringLiteral("4962"));
        m_link->holdOn(65.0f, 56.0f);
        m_clock->advance(200);
        const HoldState holding{true, 65.0f, 56.0f, false};
        QCOMPARE(m_link->holdState(), holding);
        QCOMPARE(m_link->relayStates(), (QList<bool>{true, false, true, false}));
        m_clock->advance(20000);
        QCOMPARE(m_link->holdState(), holding);
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, false, false, false}));
        // Sensors 0 and 2 are the ones compared with the front and rear targets, each within 2 psi
        // of its 65 or 56.
        QVERIFY(qAbs(m_link->pressures().at(0) - 65.0f) <= 2.0f);
        QVERIFY(qAbs(m_link->pressures().at(2) - 56.0f) <= 2.0f);

        m_link->enqueue(QStringLiteral("HOLD:OFF"));
        m_clock->advance(100);
        QCOMPARE(m_link->holdState(), HoldState());
    }

    // A front target of 220 is not reached within 35 s. The hold then reads inactive with zero
    // targets and its last flag set, which sets it apart from a hold that was switched off.
    void unreachableHoldEndsInError()
    {
        pair(QStringLiteral("4962"));
        m_link->holdOn(220.0f, 52.0f);
        m_clock->advance(35000);
        QCOMPARE(m_link->holdState(), (HoldState{false, 0, 0, true}));
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, false, false, false}));
    }

    // A manual relay command takes precedence over the hold. The result equals a default
    // HoldState, so ending it this way does not count as an error.
    void relayPressEndsTheHold()
    {
        pair(QStringLiteral("4962"));
        m_link->holdOn(80.0f, 70.0f);
        m_clock->advance(500);
        QVERIFY(m_link->holdState().active);
        m_link->writeWithoutResponse(QStringLiteral("R24:ON"));
        m_clock->advance(kRoundTrip);
        QCOMPARE(m_link->holdState(), HoldState());
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, true, false, true}));
        // Taken with relays 2 and 4 just switched on; they let air out, so the front must lose
        // more than 3 psi in the next two seconds.
        const float front = m_link->pressures().at(0);
        m_clock->advance(2000);
        QVERIFY(m_link->pressures().at(0) < front - 3.0f);
        m_link->writeWithoutResponse(QStringLiteral("R24:OFF"));
        m_clock->advance(kRoundTrip);
        QCOMPARE(m_link->relayStates(), (QList<bool>{false, false, false, false}));
        // Releasing the relays does not bring the hold back.
        QCOMPARE(m_link->holdState(), HoldState());
    }

    // Zeroes sensor 0 and sets the span of sensor 2 in working memory, saves, then resets sensor 0
    // alone.
    void calibrationRoundTrip()
    {
        pair(QStringLiteral("4962"));
        QSignalSpy saved(m_link.get(), &BleManager::calSavedCounterChanged);
        m_link->calibrateZero(0);
        m_link->calibrateSpan(2, 100.0f);
        m_clock->advance(300);
        const QList<SensorCal> working = controller().calibrations();
        QCOMPARE(m_link->calibrations(), working);
        // Without these two checks the comparison above would also pass if neither command had
        // changed anything, since both ends would still hold the defaults.
        QVERIFY(working.at(0).zeroV != SensorCal::kDefaultZeroV);
        QVERIFY(working.at(2).psiPerV != SensorCal::kDefaultPsiPerV);
        // Time for a pressure report computed with the new zero, after which sensor 0 reads about
        // 0 psi.
        m_clock->advance(300);
        QVERIFY(qAbs(m_link->pressures().at(0)) <= 0.05f);

        m_link->enqueue(QStringLiteral("CAL_SAVE"));
        m_clock->advance(200);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(m_link->calSavedCounter(), 1);
        QCOMPARE(m_fleet->nvStore(0).calibrations(), std::optional<QList<SensorCal>>(working));

        // Only sensor 0 goes back to its defaults; sensor 2 keeps its span. CAL_GET then asks for
        // the working values again.
        m_link->calibrateReset(0);
        m_link->enqueue(QStringLiteral("CAL_GET"));
        m_clock->advance(300);
        QCOMPARE(m_link->calibrations().at(0), SensorCal());
        QCOMPARE(m_link->calibrations().at(2), working.at(2));
    }

    // The failure is set on the controller, and the link learns of it only from a report, hence
    // the 300 ms each way. Recovery needs no new login.
    void converterFailure()
    {
        pair(QStringLiteral("4962"));
        controller().setConverterFailed(true);
        m_clock->advance(300);
        QVERIFY(!m_link->adsOk());
        controller().setConverterFailed(false);
        m_clock->advance(300);
        QVERIFY(m_link->adsOk());
    }
};

QTEST_GUILESS_MAIN(tst_ControllerEndToEnd)
#include "tst_ControllerEndToEnd.moc"
