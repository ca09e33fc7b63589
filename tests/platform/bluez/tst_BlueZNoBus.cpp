#include "StrictWarnings.h"
#include "platform/BlueZCentral.h"

#include <QSignalSpy>
#include <QTest>

// A machine without a system bus (a bare container, CI): the central is
// simply powered off. The test runs with DBUS_SYSTEM_BUS_ADDRESS pointing nowhere.
class tst_BlueZNoBus : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void poweredOffAndQuiet()
    {
        QVERIFY(!BlueZCentral::adapterPresent());
        BlueZCentral central;
        QCOMPARE(central.state(), CentralState::poweredOff);
        QSignalSpy discovered(&central, &BleCentral::discovered);
        central.scanForPeripherals({}, true);
        const QString id = BlueZCentral::identifierForAddress(QBluetoothAddress(QStringLiteral("C4:DE:E2:19:04:7A")));
        QCOMPARE(central.retrievePeripherals({QUuid(id)}), QStringList());
        central.connectPeripheral(id);
        QCoreApplication::processEvents();
        QCOMPARE(discovered.size(), 0);
        QCOMPARE(central.state(), CentralState::poweredOff);
    }
};

QTEST_GUILESS_MAIN(tst_BlueZNoBus)
#include "tst_BlueZNoBus.moc"
