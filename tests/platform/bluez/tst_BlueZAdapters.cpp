/*
 * Checks which of two fake BlueZ adapters the central works through: first as a plain choice from
 * a given list, then with a live central while adapters are switched off, plugged in and
 * unplugged. Tests change the fake through m_host.run and then wait for the central to follow, or
 * call settle() where nothing should change. init() resets the fake and cleanup() takes down the
 * link and the central, so a test sets up its adapters first and calls makeCentral() after that.
 */
#include "FakeBluezDevices.h"
#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "link/BleManager.h"
#include "platform/BlueZCentral.h"
#include "platform/VirtualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Which adapter the central works through, on a machine with two: the
// stand-in's hci0 and hci1, each with its own power and presence.
using namespace fakebluez;

namespace {

using Adapter = BlueZObjects::Adapter;

const QString kHci0 = FakeBluez::kFirstAdapter;
const QString kHci1 = FakeBluez::kSecondAdapter;
const QString kPin = QStringLiteral("4962");

// Name, path and address all follow from the number: 1 gives hci1, /org/bluez/hci1 and
// 00:1A:7D:DA:71:01, while 10 gives hci10 and an address ending in 0A.
Adapter adapter(int number, bool powered)
{
    return {QStringLiteral("hci%1").arg(number), QStringLiteral("/org/bluez/hci%1").arg(number),
            QBluetoothAddress(quint64(0x001A7DDA7100 + number)), powered};
}

} // namespace

// The adapter list is a test data column, which needs a metatype. Qt derives the list's from that
// of its element, declared here at global scope as the macro requires.
Q_DECLARE_METATYPE(BlueZObjects::Adapter)

class tst_BlueZAdapters : public QObject
{
    Q_OBJECT

public:
    explicit tst_BlueZAdapters(FakeBluezHost &host) : m_host(host) {}

private slots:
    // Runs before the first init(), so these notes come out before failOnAnyWarning() turns
    // warnings into failures.
    void initTestCase()
    {
        // Once-per-process notes of QtBluetooth (no kernel Bluetooth here).
        BlueZCentral first;
    }

    // Settling after the reset lets the signals it causes pass before the test makes its central,
    // which would otherwise take them for changes of its own adapters.
    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) { f.reset(); });
        settle();
    }

    // The link refers to the central and so goes first. The wait then holds back the next test
    // until the fake has no connection to the controller left.
    void cleanup()
    {
        m_link.reset();
        m_central.reset();
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        settle();
    }

    // A row gives the adapters, the name asked for, the name in use and the expected choice, with
    // QString() for none. The name asked for outranks the one in use, which outranks the order of
    // listing; being powered counts for the last two but not for a named adapter.
    void choice_data()
    {
        QTest::addColumn<QList<Adapter>>("adapters");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("chosen");
        const QList<Adapter> bothOn{adapter(0, true), adapter(1, true)};
        const QList<Adapter> firstOff{adapter(0, false), adapter(1, true)};
        const QList<Adapter> bothOff{adapter(0, false), adapter(1, false)};
        QTest::newRow("first powered") << bothOn << QString() << QString() << "hci0";
        QTest::newRow("first off, second on") << firstOff << QString() << QString() << "hci1";
        QTest::newRow("in use kept while powered") << bothOn << QString() << "hci1"
                                                   << "hci1";
        // The same adapters as in "first off, second on", but now hci0 is the one in use: without
        // power it loses its claim to hci1.
        QTest::newRow("in use off, another on") << firstOff << QString() << "hci0"
                                                << "hci1";
        QTest::newRow("none powered: in use kept") << bothOff << QString() << "hci1"
                                                   << "hci1";
        QTest::newRow("none powered: first listed") << bothOff << QString() << QString() << "hci0";
        QTest::newRow("in use gone") << QList<Adapter>{adapter(1, true)} << QString() << "hci0"
                                     << "hci1";
        QTest::newRow("numbered, not sorted as text")
            << QList<Adapter>{adapter(2, false), adapter(10, true)} << QString() << QString() << "hci10";
        QTest::newRow("named, off") << firstOff << "hci0" << QString() << "hci0";
        // A name that is not listed gives no adapter at all, though two others are on: there is no
        // falling back.
        QTest::newRow("named, absent") << bothOn << "hci3" << QString() << QString();
        QTest::newRow("named over the one in use") << bothOn << "hci1"
                                                   << "hci0"
                                                   << "hci1";
        QTest::newRow("no adapter") << QList<Adapter>() << QString() << QString() << QString();
    }
    void choice()
    {
        QFETCH(QList<Adapter>, adapters);
        QFETCH(QString, wanted);
        QFETCH(QString, inUse);
        QFETCH(QString, chosen);
        // The choice depends on its three arguments alone, so these rows need no central and no
        // change to the fake. An empty result is compared as QString().
        const std::optional<Adapter> got = BlueZCentral::chooseAdapter(adapters, wanted, inUse);
        QCOMPARE(got ? got->name : QString(), chosen);
    }

    // BlueZ's own listing, sorted as adapters are numbered.
    void adaptersAsListed()
    {
        // With hci0 off, the listing also shows that adapters without power stay in it and carry
        // their own power state.
        m_host.run([](FakeBluez &f) {
            f.setAdapterPresent(true, kHci1);
            f.setPowered(false, kHci0);
        });
        const QList<Adapter> listed = BlueZObjects::adapters(BlueZObjects::managedObjects());
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.at(0).name, kHci0);
        QCOMPARE(listed.at(0).powered, false);
        QCOMPARE(listed.at(1).name, kHci1);
        QCOMPARE(listed.at(1).path, QStringLiteral("/org/bluez/hci1"));
        QCOMPARE(listed.at(1).address, QBluetoothAddress(FakeBluez::kSecondAdapterAddress));
        QCOMPARE(listed.at(1).powered, true);
    }

    // hci0 off, hci1 on: the central is on, and scans and connects on hci1.
    void secondAdapterWhenTheFirstIsOff()
    {
        m_host.run([](FakeBluez &f) {
            f.setPowered(false, kHci0);
            f.setAdapterPresent(true, kHci1);
        });
        makeCentral();
        // Compared without a wait, since makeCentral() settles before it returns.
        QCOMPARE(m_central->state(), CentralState::poweredOn);
        QCOMPARE(m_central->adapterName(), kHci1);
        const QString id = scanAndConnect();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));
        QSignalSpy services(m_central.get(), &BleCentral::servicesDiscovered);
        m_central->discoverServices(id, {kService});
        QTRY_COMPARE(services.size(), 1);
        QSignalSpy characteristics(m_central.get(), &BleCentral::characteristicsDiscovered);
        m_central->discoverCharacteristics(id, kService, {kRx});
        QTRY_COMPARE(characteristics.size(), 1);
        m_central->writeValue(id, kService, kRx, "R1:ON", BleWriteType::withoutResponse);
        QTRY_COMPARE(m_host.run([](FakeBluez &f) { return f.writes().size(); }), 1);
        // The fake notes the adapter a write came through, so this shows that data, and not just
        // the connection, goes by way of hci1.
        QCOMPARE(m_host.run([](FakeBluez &f) { return f.writes(); }).at(0).adapter, kHci1);
    }

    // With no adapter powered the central waits; one plugged in later is taken.
    void adapterThatComesLaterIsUsed()
    {
        m_host.run([](FakeBluez &f) { f.setPowered(false, kHci0); });
        makeCentral();
        // hci1 is still absent here and hci0 is off, so there is nothing to work through yet.
        QCOMPARE(m_central->state(), CentralState::poweredOff);
        QSignalSpy adapterChanged(m_central.get(), &BleCentral::adapterChanged);
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true, kHci1); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        QCOMPARE(m_central->adapterName(), kHci1);
        QCOMPARE(adapterChanged.size(), 1);
        scanAndConnect();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));
        // hci0 switched on again does not take the connection away.
        m_host.run([](FakeBluez &f) { f.setPowered(true, kHci0); });
        // No change is expected, so there is nothing to wait for; settling gives a wrong switch
        // back to hci0 the time to show.
        settle();
        QCOMPARE(m_central->adapterName(), kHci1);
        QCOMPARE(adapterChanged.size(), 1);
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));
    }

    // The adapter in use is switched off or unplugged while another is on:
    // the link sees the radio go off (its connection lost) and back on with
    // the other, where its automatic search finds the controller again.
    void adapterInUseGoneTheOtherIsTaken_data()
    {
        QTest::addColumn<bool>("unplugged");
        QTest::newRow("switched off") << false;
        QTest::newRow("unplugged") << true;
    }
    void adapterInUseGoneTheOtherIsTaken()
    {
        QFETCH(bool, unplugged);
        m_host.run([](FakeBluez &f) {
            f.setAdapterPresent(true, kHci1);
            // The fake controller gets the same PIN as the link is given below, so that the login
            // can succeed.
            f.attachController(kControllerAddress, kPin);
        });
        makeCentral();
        QCOMPARE(m_central->adapterName(), kHci0);
        m_link = std::make_unique<BleManager>(*m_central, m_clock);
        m_link->startAutoScan({{idOf(kControllerAddress), kPin}});
        // The controller is advertised once, so the search has to be running before that happens.
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci0); }));
        advertiseController();
        waitForLogin();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci0); }));

        QList<CentralState> states;
        connect(m_central.get(), &BleCentral::stateChanged, this, [&] { states.append(m_central->state()); });
        // The lost connection is reported as a warning, which would fail the test under
        // failOnAnyWarning(). It has to be announced before the adapter goes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(kLostConnectionReport)));
        m_host.run([unplugged](FakeBluez &f) {
            if (unplugged)
                f.setAdapterPresent(false, kHci0);
            else
                f.setPowered(false, kHci0);
        });
        QTRY_COMPARE(m_central->adapterName(), kHci1);
        // Comparing the whole list shows that the switch passes through poweredOff. Going straight
        // from hci0 to hci1 would leave the link unaware that its connection is gone.
        QCOMPARE(states, QList<CentralState>({CentralState::poweredOff, CentralState::poweredOn}));
        // Were the link still authenticated here, waitForLogin() below would pass at once without
        // a new login.
        QVERIFY(m_link->connectionState() != BleConnectionState::authenticated);
        // The search goes on through hci1.
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci1); }));
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci0); }));
        advertiseController();
        waitForLogin();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));
        m_link->disconnect();
        // The lambda above writes to a list that ends with this function, while the central lives
        // on until cleanup().
        disconnect(m_central.get(), nullptr, this, nullptr);
    }

    // A named adapter is the only one used: waited for while absent or off,
    // even with another one on.
    void namedAdapterIsTheOnlyOne()
    {
        makeCentral(kHci1);
        // hci0 is on at this point, so poweredOff speaks for the named adapter alone. Its name
        // stays empty until it has been present once.
        QCOMPARE(m_central->state(), CentralState::poweredOff);
        QCOMPARE(m_central->adapterName(), QString());
        m_central->scanForPeripherals({}, true);
        settle();
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));

        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true, kHci1); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
        QCOMPARE(m_central->adapterName(), kHci1);
        scanAndConnect();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));

        m_host.run([](FakeBluez &f) { f.setPowered(false, kHci1); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOff);
        // Gives the central the chance to move to hci0, which is still on, before the name is
        // compared.
        settle();
        QCOMPARE(m_central->adapterName(), kHci1);
        m_central->scanForPeripherals({}, true);
        settle();
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) { f.setPowered(true, kHci1); });
        QTRY_COMPARE(m_central->state(), CentralState::poweredOn);
    }

    // A valid name is "hci" in lower case followed by a number and nothing else; an object path or
    // an address is not accepted in its place.
    void adapterNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("hci0") << "hci0" << true;
        QTest::newRow("hci12") << "hci12" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no number") << "hci" << false;
        QTest::newRow("path") << "/org/bluez/hci0" << false;
        QTest::newRow("address") << "00:1A:7D:DA:71:13" << false;
        QTest::newRow("upper case") << "HCI0" << false;
    }
    void adapterNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(BlueZCentral::isAdapterName(name), valid);
    }

private:
    static inline const QBluetoothUuid kService{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QBluetoothUuid kRx{QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E")};

    // Lets every signal the fake has sent so far reach its receivers: a call's reply comes after them.
    static void settle()
    {
        // The answer is ignored: the call is made for its round trip over the bus, and
        // processEvents() then delivers what arrived ahead of the reply.
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
    }

    // An empty name leaves the choice of adapter to the central. The fake's adapters have to be
    // set up before this call if the central is to start with them.
    void makeCentral(const QString &adapterName = {})
    {
        m_central = std::make_unique<BlueZCentral>(m_clock, adapterName);
        settle();
    }

    // Sends a single advertisement, so a search has to be running already.
    void advertiseController()
    {
        m_host.run(
            [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60); });
    }

    QString scanAndConnect()
    {
        QSignalSpy seen(m_central.get(), &BleCentral::discovered);
        m_central->scanForPeripherals({}, true);
        advertiseController();
        // On failure QTRY_COMPARE returns without a value, which does not compile in a function
        // returning QString; the lambda takes that return. The function then carries on, so the
        // identifier is read with value(), which gives an empty one where at() would assert.
        [&] { QTRY_COMPARE(seen.size(), 1); }();
        m_central->stopScan();
        const QString id = seen.value(0).value(0).toString();
        QSignalSpy connected(m_central.get(), &BleCentral::connected);
        m_central->connectPeripheral(id);
        [&] { QTRY_COMPARE(connected.size(), 1); }();
        return id;
    }

    // Past the link's login pause, on the virtual clock, until the controller accepts.
    void waitForLogin()
    {
        // The lambda is evaluated anew at each poll and moves the virtual clock on by 100, as the
        // login pause would not pass by itself. The limit of 10000 is in real milliseconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                m_clock.advance(100);
                return m_link->connectionState() == BleConnectionState::authenticated;
            }(),
            10000);
    }

    FakeBluezHost &m_host;
    // Shared by the central and the link, and not set back between tests; waitForLogin() is what
    // moves it.
    VirtualClock m_clock;
    std::unique_ptr<BlueZCentral> m_central;
    // Declared after the clock and the central it refers to, so that it is destroyed before them.
    std::unique_ptr<BleManager> m_link;
};

// The test object needs the host in its constructor, so QTEST_MAIN, which builds one without
// arguments, does not fit.
int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_BlueZAdapters>(argc, argv);
}

#include "tst_BlueZAdapters.moc"
