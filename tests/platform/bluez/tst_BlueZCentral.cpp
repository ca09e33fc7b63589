#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "platform/BlueZCentral.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString kControllerAddress = QStringLiteral("C4:DE:E2:19:04:7A");
const QString kPhoneAddress = QStringLiteral("5A:11:90:3C:22:E1");
const QString kControllerName = QStringLiteral("Zarvek Air Ride 07");
const QBluetoothUuid kService{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};

QString idOf(const QString &address)
{
    return BlueZCentral::identifierForAddress(QBluetoothAddress(address));
}

} // namespace

class tst_BlueZCentral : public QObject
{
    Q_OBJECT

public:
    explicit tst_BlueZCentral(FakeBluezHost &host) : m_host(host) {}

private slots:
    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) { f.reset(); });
        m_central = std::make_unique<BlueZCentral>();
        QCOMPARE(m_central->state(), CentralState::poweredOn);
    }
    void cleanup() { m_central.reset(); }

    void scanReportsEveryRssiChange()
    {
        QSignalSpy spy(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) {
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60);
            f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -48);
        });
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), idOf(kControllerAddress));
        QCOMPARE(spy.at(0).at(3).toInt(), -60);
        QCOMPARE(spy.at(1).at(3).toInt(), -48);
        QCOMPARE(spy.at(1).at(1).value<std::optional<QString>>(), std::optional(kControllerName));
    }

private:
    FakeBluezHost &m_host;
    std::unique_ptr<BlueZCentral> m_central;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeBluezHost host;
    if (!host.start()) {
        qCritical("Cannot start the private bus with the stand-in BlueZ");
        return 1;
    }
    tst_BlueZCentral test(host);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_BlueZCentral.moc"
