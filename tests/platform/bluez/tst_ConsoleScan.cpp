/*
 * Runs a ConsoleScan on a real BlueZCentral against a fake BlueZ and checks its printed lines and
 * its final count. Advertisements and power changes are made in the fake and reach the scan
 * through the event loop, so their lines are polled for, while the end of the scan comes from
 * advancing the virtual clock. Each test gets a new clock, central and scan.
 */
#include "FakeBluezDevices.h"
#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "platform/BlueZCentral.h"
#include "platform/VirtualClock.h"
#include "tools/ConsoleScan.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The console tool's scan mode on the real QtBluetooth stack.
using namespace fakebluez;

namespace {

// Differs from the first controller's address only in its last byte, so the two must be told apart
// by the full address.
const QString kSecondAddress = QStringLiteral("C4:DE:E2:19:04:7B");

} // namespace

class tst_ConsoleScan : public QObject
{
    Q_OBJECT

public:
    explicit tst_ConsoleScan(FakeBluezHost &host) : m_host(host) {}

private slots:
    // Comes before the first init(), after which the note would count as a failure.
    void initTestCase()
    {
        // Once-per-process note of QtBluetooth (no kernel Bluetooth here).
        BlueZCentral first;
    }

    void init()
    {
        failOnAnyWarning();
        // The reset comes before the central is built, and the event loop runs once in between, so
        // the new central starts with the fake's fresh state.
        m_host.run([](FakeBluez &f) { f.reset(); });
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
        m_clock = std::make_unique<VirtualClock>();
        m_central = std::make_unique<BlueZCentral>();
        m_scan = std::make_unique<ConsoleScan>(*m_central, *m_clock);
    }

    void cleanup()
    {
        // The scan was built on the central and the clock, so it goes first.
        m_scan.reset();
        m_central.reset();
        m_clock.reset();
    }

    void listsControllersWithTheirStrength()
    {
        QSignalSpy output(m_scan.get(), &ConsoleScan::output);
        QSignalSpy finished(m_scan.get(), &ConsoleScan::finished);
        m_scan->start();
        QCOMPARE(output.value(0).value(0).toString(), QStringLiteral("scanning for 10 s on hci0"));
        // Five advertisements give three lines. The phone lacks the service and is left out, and
        // the repeat at -60 changes nothing; the one at -51 is listed again because the strength
        // differs.
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, QStringLiteral("Zarvek Air Ride 07"), {FakeBluez::kServiceUuid}, -60);
            f.advertise(kPhoneAddress, QStringLiteral("Phone"), {}, -40);
            f.advertise(kSecondAddress, QStringLiteral("Zarvek Air Ride 12"), {FakeBluez::kServiceUuid}, -75);
            f.advertise(kControllerAddress, QStringLiteral("Zarvek Air Ride 07"), {FakeBluez::kServiceUuid}, -60);
            f.advertise(kControllerAddress, QStringLiteral("Zarvek Air Ride 07"), {FakeBluez::kServiceUuid}, -51);
        });
        // The opening line and the three for controllers.
        QTRY_COMPARE(output.size(), 4);
        const QStringList expected{
            idOf(kControllerAddress) + QStringLiteral("   -60 dBm  Zarvek Air Ride 07"),
            idOf(kSecondAddress) + QStringLiteral("   -75 dBm  Zarvek Air Ride 12"),
            idOf(kControllerAddress) + QStringLiteral("   -51 dBm  Zarvek Air Ride 07"),
        };
        // Index 0 holds the opening line, so the expected lines start at 1.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(output.at(i + 1).at(0).toString(), expected.at(i));
        // Ends the scan without waiting ten real seconds; finished arrives during the call.
        m_clock->advance(BleManager::kManualScanDuration.count());
        QCOMPARE(finished.size(), 1);
        // Controllers are counted once each: three lines, but only two addresses.
        QCOMPARE(finished.at(0).at(0).toInt(), 2);
        QCOMPARE(output.last().at(0).toString(), QStringLiteral("2 controller(s) found"));
    }

    // Radios that measure no strength send 127: listed all the same.
    void listsAControllerWithoutStrength()
    {
        QSignalSpy output(m_scan.get(), &ConsoleScan::output);
        QSignalSpy finished(m_scan.get(), &ConsoleScan::finished);
        m_scan->start();
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, FakeBluez::kRssiUnavailable);
        });
        QTRY_COMPARE(output.size(), 2);
        // The unavailable value is printed as unknown and never as a strength of 127 dBm.
        QCOMPARE(output.at(1).at(0).toString(),
                 idOf(kControllerAddress) + QStringLiteral("  rssi=unknown  ") + kControllerName);
        m_clock->advance(BleManager::kManualScanDuration.count());
        QCOMPARE(finished.size(), 1);
        // A missing strength does not keep the controller out of the count.
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
    }

    void waitsForTheRadio()
    {
        m_host.run([](FakeBluez &f) { f.setPowered(false); });
        // The central has to know about the switched off radio before the scan starts, or the scan
        // would begin at once.
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        QSignalSpy output(m_scan.get(), &ConsoleScan::output);
        m_scan->start();
        QCOMPARE(output.size(), 1);
        QCOMPARE(output.at(0).at(0).toString(), QStringLiteral("waiting for the Bluetooth radio"));
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) { f.setPowered(true); });
        // Power alone starts the waiting scan; start() is not called a second time.
        QTRY_COMPARE(output.size(), 2);
        QCOMPARE(output.at(1).at(0).toString(), QStringLiteral("scanning for 10 s on hci0"));
        // The printed line is backed by a discovery that the fake really sees.
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
    }

private:
    FakeBluezHost &m_host;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BlueZCentral> m_central;
    std::unique_ptr<ConsoleScan> m_scan;
};

int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_ConsoleScan>(argc, argv);
}

#include "tst_ConsoleScan.moc"
