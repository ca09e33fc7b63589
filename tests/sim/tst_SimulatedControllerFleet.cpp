/*
 * Drives the simulated controllers through a BleManager over a SimulatedCentral, with time moved
 * by a VirtualClock. build() wires central, fleet and link together and records the values the
 * central reports in m_notified. init() calls it before each test, and a test may call it again to
 * get a fleet over other stores. Tests log in, write lines on the link, advance the clock far
 * enough for the answers to arrive, then compare the notifications or the fleet's own state.
 */
#include "StrictWarnings.h"
#include "link/BleManager.h"
#include "platform/VirtualClock.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_SimulatedControllerFleet : public QObject
{
    Q_OBJECT

    // A write and the answers it causes back over the air.
    static constexpr qint64 kRoundTrip =
        (SimulatedCentral::kRadioLatencies.write + SimulatedCentral::kRadioLatencies.notification).count();
    // The radio's connection and discovery, the login delay and the login's round trip.
    static constexpr qint64 kLoginTime = 1500;

    // One clock serves every test and is not reset between them, so tests advance by relative
    // amounts. It is declared first and therefore destroyed after the objects that were given a
    // reference to it.
    VirtualClock m_clock;
    std::unique_ptr<SimulatedCentral> m_central;
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
    std::unique_ptr<BleManager> m_link;
    QList<QByteArray> m_notified;

    void build(const SimulatedControllerFleet::StoreFactory &stores = SimulatedControllerFleet::memoryStores())
    {
        // Link and fleet were built on the old central, so they go before the assignment below
        // destroys it. On a first call both are null and nothing happens.
        m_link.reset();
        m_fleet.reset();
        m_central = std::make_unique<SimulatedCentral>(m_clock);
        m_fleet = std::make_unique<SimulatedControllerFleet>(*m_central, m_clock, stores);
        m_link = std::make_unique<BleManager>(*m_central, m_clock);
        m_notified.clear();
        // The connection ends with its sender, so a rebuilt fleet is not recorded twice. An update
        // without a value is kept as an empty array, which the line checks would reject.
        connect(m_central.get(), &BleCentral::valueUpdated, this,
                [this](const QString &, const QBluetoothUuid &, const std::optional<QByteArray> &value,
                       const QString &) { m_notified.append(value.value_or(QByteArray())); });
    }
    void logIn(int index, const QString &pin = QStringLiteral("4962"))
    {
        m_link->startScan();
        // The scan gets time to find the controller before it is connected by id.
        m_clock.advance(100);
        m_link->connect(m_fleet->controllerId(index), pin);
        m_clock.advance(kLoginTime);
        QCOMPARE(m_link->connectionState(), BleConnectionState::authenticated);
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        build();
    }
    void cleanup()
    {
        // Reverse order of construction: the central goes last because the other two refer to it.
        m_link.reset();
        m_fleet.reset();
        m_central.reset();
    }

    void scanListsTheTwoControllersOnly()
    {
        QCOMPARE(m_fleet->controllerCount(), 2);
        // Two controllers and the speaker are in range, but the speaker advertises no services and
        // must not show up in the scan.
        QCOMPARE(m_central->peripherals().size(), 3);
        m_link->startScan();
        m_clock.advance(100);
        const QList<ScannedDevice> expected{
            {QStringLiteral("3F2A1C00-0001-4B7E-9A10-5A1D00000001"), QStringLiteral("Zarvek Air Ride 01"), -52},
            {QStringLiteral("3F2A1C00-0002-4B7E-9A10-5A1D00000002"), QStringLiteral("Zarvek Air Ride 02"), -71},
        };
        QCOMPARE(m_link->scannedDevices(), expected);
        QCOMPARE(m_fleet->controllerId(1), expected[1].id);
        QCOMPARE(m_fleet->speaker().name(), QStringLiteral("Kitchen Speaker"));
        QVERIFY(m_fleet->speaker().advertisedServices().isEmpty());
    }

    void eachLineIsOneNotification()
    {
        logIn(0);
        m_clock.advance(1000);
        QVERIFY(!m_notified.isEmpty());
        for (const QByteArray &value : std::as_const(m_notified)) {
            QVERIFY(value.endsWith('\n'));
            QCOMPARE(value.count('\n'), 1);
        }
        QCOMPARE(m_notified.first(), QByteArray("AUTH_OK\n"));
    }

    void aWriteMayCarrySeveralLines()
    {
        logIn(0);
        m_notified.clear();
        // One write with two lines, ended by CR LF and by LF. Each must get its own answer, in
        // order, within one write latency plus one notification latency.
        m_link->writeWithResponse(QStringLiteral("HOLD_GET\r\nSTATUS\n"));
        m_clock.advance(kRoundTrip);
        QCOMPARE(m_notified, (QList<QByteArray>{"H:0\n", "STATUS:ADS=OK,HOLD=OFF,COMP=OFF\n"}));
    }

    void sessionFollowsTheConnection()
    {
        QVERIFY(!m_fleet->controller(0).isSessionOpen());
        logIn(0);
        QVERIFY(m_fleet->controller(0).isLoggedIn());
        QVERIFY(!m_fleet->controller(1).isSessionOpen());
        m_link->disconnect();
        m_clock.advance(100);
        QVERIFY(!m_fleet->controller(0).isSessionOpen());
        QVERIFY(!m_fleet->controller(0).isLoggedIn());
    }

    void controllersHaveTheirOwnMemory()
    {
        logIn(0);
        m_link->writeWithoutResponse(QStringLiteral("SET_PIN:1111"));
        m_clock.advance(kRoundTrip);
        QCOMPARE(m_fleet->nvStore(0).pin(), std::optional<QString>(QStringLiteral("1111")));
        // Store 1 stays without a PIN while controller 1 still reports 4962, so a controller's PIN
        // need not come from its store.
        QVERIFY(!m_fleet->nvStore(1).pin());
        QCOMPARE(m_fleet->controller(1).pin(), QStringLiteral("4962"));
    }

    void fileMemoryOutlivesTheFleet()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        build(SimulatedControllerFleet::fileStores(dir.path()));
        logIn(1);
        m_link->calibrateZero(2);
        m_link->enqueue(QStringLiteral("CAL_SAVE"));
        // The spy must exist before the clock moves, or it would miss the signal.
        QSignalSpy saved(m_link.get(), &BleManager::calSavedCounterChanged);
        m_clock.advance(500);
        QCOMPARE(saved.count(), 1);
        // A copy, because the second build() destroys this fleet. It must differ from the
        // defaults, or the comparison after the rebuild would prove nothing.
        const QList<SensorCal> calibrations = m_fleet->controller(1).calibrations();
        QVERIFY(calibrations != defaultCalibrations());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sim-controller-02.json"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sim-controller-01.json"))));

        build(SimulatedControllerFleet::fileStores(dir.path()));
        QCOMPARE(m_fleet->controller(1).calibrations(), calibrations);
        QCOMPARE(m_fleet->controller(0).calibrations(), defaultCalibrations());
    }
};

QTEST_GUILESS_MAIN(tst_SimulatedControllerFleet)
#include "tst_SimulatedControllerFleet.moc"
