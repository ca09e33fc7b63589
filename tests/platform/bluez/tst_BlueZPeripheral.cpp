// The simulated controller as a peripheral, against a stand-in bluetoothd's
// GATT and advertising managers on a private bus: what it registers, what a
// central's writes and subscription do, and how it ends.

#include "FakeGattManager.h"
#include "PrivateSystemBus.h"
#include "RunOnThread.h"
#include "platform/BlueZGattApplication.h"
#include "platform/BlueZPeripheral.h"
#include "platform/VirtualClock.h"
#include "sim/ControllerSimulator.h"
#include "sim/MemoryControllerNvStore.h"
#include "tools/PeripheralSession.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString kName = QStringLiteral("Zarvek Air Ride 07");
// write() names the same central by its object path, dev_4C_5D_6E_7F_80_91, so the two spellings
// have to change together.
const QString kCentral = QStringLiteral("4C:5D:6E:7F:80:91");
const QString kRx = BlueZGattApplication::kRxUuid;
const QString kTx = BlueZGattApplication::kTxUuid;

} // namespace

class tst_BlueZPeripheral : public QObject
{
    Q_OBJECT

public:
    // The fake is borrowed: main() creates it, keeps it alive for the whole run and deletes it
    // after this object is gone.
    explicit tst_BlueZPeripheral(FakeGattManager *fake) : m_fake(fake) {}

private slots:
    void init();
    void cleanup();

    void registersWhatBlueZNeeds();
    void choosesTheAdapter_data();
    void choosesTheAdapter();
    void loginNotifiesAndMasks_data();
    void loginNotifiesAndMasks();
    void relayCommandReachesTheSimulator();
    void streamsWhileSubscribed();
    void disconnectEndsTheSessionAndAdvertisesAgain();
    void readvertisesOnlyWhileAlone();
    void releasedAdvertisementComesBack();
    void stopUnregistersBoth();
    void strangersAreRefused_data();
    void strangersAreRefused();

private:
    // The one way to touch the fake, which lives on another thread. The functor runs there and its
    // result comes back to the test, so lambdas may capture locals by reference.
    template<typename F>
    auto run(F f)
    {
        return runOnThread(m_fake, std::move(f));
    }
    void makePeripheral();
    /// Started on hci0, registered and advertising.
    void startAdvertising();
    /// A central connected and subscribed to TX.
    void openSession();
    void write(const QByteArray &value, const QString &type = QStringLiteral("command"));
    void waitForCalls();

    // Not owned, and used through run() alone because it belongs to a different thread.
    FakeGattManager *m_fake;
    // Time moves only when a test advances this clock, so streaming and readvertising happen at
    // known points and not while a test waits for the bus.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<MemoryControllerNvStore> m_store;
    std::unique_ptr<ControllerSimulator> m_simulator;
    std::unique_ptr<BlueZPeripheral> m_peripheral;
    std::unique_ptr<PeripheralSession> m_session;
    // What the session printed since the last clear, in order. Several tests clear it midway to
    // look only at what follows.
    QStringList m_output;
};

// Two adapters, both switched on, are the normal setup. The fake also forgets the calls of the
// previous test, which lets tests compare the whole call list.
void tst_BlueZPeripheral::init()
{
    run([](FakeGattManager &f) { f.reset({{QStringLiteral("hci0"), true}, {QStringLiteral("hci1"), true}}); });
    m_output.clear();
    makePeripheral();
}

void tst_BlueZPeripheral::cleanup()
{
    // The objects leave the bus before the next test exports its own.
    m_session.reset();
    // Taken down in the reverse order of makePeripheral(): the session was built on the peripheral
    // and the simulator, and those on the clock and the store, so a user goes before what it uses.
    m_peripheral.reset();
    m_simulator.reset();
    m_store.reset();
    m_clock.reset();
}

// Builds the chain from clock to session but does not start it. choosesTheAdapter() relies on
// that, as it still has to rearrange the adapters and pass its own name to start().
void tst_BlueZPeripheral::makePeripheral()
{
    m_clock = std::make_unique<VirtualClock>();
    m_store = std::make_unique<MemoryControllerNvStore>();
    m_simulator = std::make_unique<ControllerSimulator>(*m_clock, *m_store);
    m_peripheral = std::make_unique<BlueZPeripheral>(*m_clock, kName);
    m_session = std::make_unique<PeripheralSession>(*m_peripheral, *m_simulator);
    // Connected before any start, so the first advertising line is caught as well. The connection
    // ends with the session that cleanup() destroys.
    connect(m_session.get(), &PeripheralSession::output, this, [this](const QString &line) { m_output.append(line); });
}

void tst_BlueZPeripheral::startAdvertising()
{
    QVERIFY2(m_peripheral->start(QStringLiteral("hci0")), qPrintable(m_peripheral->error()));
    // start() returns before BlueZ has answered the registrations, hence the polling. The fake is
    // asked afterwards so that both ends agree on the state.
    QTRY_VERIFY(m_peripheral->isAdvertising());
    QVERIFY(run([](FakeGattManager &f) { return f.isAdvertising(); }));
}

void tst_BlueZPeripheral::openSession()
{
    startAdvertising();
    run([](FakeGattManager &f) { f.connectCentral(QStringLiteral("hci0"), kCentral); });
    // The peripheral must know its central before the subscription arrives. The connection alone
    // does not open the simulator's session; StartNotify on TX does, and StopNotify or a lost link
    // closes it.
    QTRY_COMPARE(m_peripheral->centralAddress(), kCentral);
    run([](FakeGattManager &f) { f.callCharacteristic(kTx, QStringLiteral("StartNotify")); });
    QTRY_VERIFY(m_simulator->isSessionOpen());
}

// In BlueZ a "command" is a write without response and a "request" one with response. The helper
// returns once the call has been answered, so tests may look at the line for the written text
// straight away, while notifications still have to be polled for.
void tst_BlueZPeripheral::write(const QByteArray &value, const QString &type)
{
    run([&](FakeGattManager &f) {
        f.write(kRx, value, type, QStringLiteral("/org/bluez/hci0/dev_4C_5D_6E_7F_80_91"));
    });
    waitForCalls();
}

void tst_BlueZPeripheral::waitForCalls()
{
    // The peripheral answers on this thread, so the wait has to keep the event loop running.
    // QTRY_COMPARE does that between its polls.
    QTRY_COMPARE(run([](FakeGattManager &f) { return f.pendingCalls(); }), 0);
}

void tst_BlueZPeripheral::registersWhatBlueZNeeds()
{
    startAdvertising();
    // The whole list is compared: exactly two calls, and the application goes first so that the
    // advertised service already exists when the advertisement is registered.
    QCOMPARE(run([](FakeGattManager &f) { return f.calls(); }),
             QStringList({QStringLiteral("RegisterApplication ") + BlueZGattApplication::kApplicationPath,
                          QStringLiteral("RegisterAdvertisement ") + BlueZGattApplication::kAdvertisementPath}));

    const FakeObjectMap objects = run([](FakeGattManager &f) { return f.application(); });
    // One service and two characteristics. The checks below find all three, so nothing else can be
    // exported unnoticed.
    QCOMPARE(objects.size(), 3);
    const QString service = BlueZGattApplication::kServicePath;
    const QVariantMap s = objects.value(QDBusObjectPath(service)).value(QStringLiteral("org.bluez.GattService1"));
    QCOMPARE(s.value(QStringLiteral("UUID")).toString(), QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e"));
    QCOMPARE(s.value(QStringLiteral("Primary")).toBool(), true);
    // Keyed by UUID, because the object paths of the characteristics are not what matters here.
    // QMap sorts its keys, so the comparison below sees 6e400002 before 6e400003 whatever order
    // the objects came in.
    QMap<QString, QVariantMap> characteristics;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const QVariantMap c = it.value().value(QStringLiteral("org.bluez.GattCharacteristic1"));
        // The service object has no characteristic interface; value() then gives an empty map,
        // which is skipped.
        if (!c.isEmpty())
            characteristics.insert(c.value(QStringLiteral("UUID")).toString(), c);
    }
    QCOMPARE(characteristics.keys(), QStringList({QStringLiteral("6e400002-b5a3-f393-e0a9-e50e24dcca9e"),
                                                  QStringLiteral("6e400003-b5a3-f393-e0a9-e50e24dcca9e")}));
    // BlueZ attaches a characteristic to its service through this path, so both have to point back
    // to the one exported above.
    for (const QVariantMap &c : characteristics)
        QCOMPARE(c.value(QStringLiteral("Service")).value<QDBusObjectPath>().path(), service);
    // RX takes both kinds of write that the tests send. The comparison depends on the order of the
    // flags too.
    QCOMPARE(characteristics.value(kRx).value(QStringLiteral("Flags")).toStringList(),
             QStringList({QStringLiteral("write-without-response"), QStringLiteral("write")}));
    QCOMPARE(characteristics.value(kTx).value(QStringLiteral("Flags")).toStringList(),
             QStringList({QStringLiteral("notify")}));

    const QVariantMap ad = run([](FakeGattManager &f) { return f.advertisement(); });
    QCOMPARE(ad.value(QStringLiteral("Type")).toString(), QStringLiteral("peripheral"));
    QCOMPARE(ad.value(QStringLiteral("LocalName")).toString(), kName);
    QCOMPARE(ad.value(QStringLiteral("ServiceUUIDs")).toStringList(),
             QStringList({QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e")}));
    // Without it a scanning bluetoothd does not list the advertiser.
    QCOMPARE(ad.value(QStringLiteral("Discoverable")).toBool(), true);

    // The advertising line was printed by the start; the adapter line appears only on this
    // request. A third line would fail the comparison.
    m_session->announceAdapter();
    QCOMPARE(m_output, QStringList({QStringLiteral("advertising=") + kName, QStringLiteral("adapter=hci0")}));
}

// An empty "asked" leaves the choice to the peripheral, which takes the first adapter that is on.
// An empty "chosen" marks a start that must fail with the given error. hci1 is on in every row.
void tst_BlueZPeripheral::choosesTheAdapter_data()
{
    QTest::addColumn<bool>("hci0Powered");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("error");

    QTest::newRow("first powered") << true << QString() << "hci0" << QString();
    QTest::newRow("first is off") << false << QString() << "hci1" << QString();
    QTest::newRow("named") << true << "hci1"
                           << "hci1" << QString();
    // hci1 is on and could be used, but a named adapter is never swapped for another one.
    QTest::newRow("named is off") << false << "hci0" << QString() << "Bluetooth adapter hci0 is switched off";
    QTest::newRow("named is missing") << true << "hci7" << QString()
                                      << "no Bluetooth adapter hci7 (BlueZ lists: hci0, hci1)";
}

void tst_BlueZPeripheral::choosesTheAdapter()
{
    QFETCH(bool, hci0Powered);
    QFETCH(QString, asked);
    QFETCH(QString, chosen);
    QFETCH(QString, error);
    // The peripheral from init() exists already, so the result depends on what start() finds and
    // not on the adapters present at construction.
    run([&](FakeGattManager &f) { f.reset({{QStringLiteral("hci0"), hci0Powered}, {QStringLiteral("hci1"), true}}); });

    // start() has to return true exactly in the rows without an error text.
    QCOMPARE(m_peripheral->start(asked), error.isEmpty());
    QCOMPARE(m_peripheral->error(), error);
    QCOMPARE(m_peripheral->adapterName(), chosen);
    if (chosen.isEmpty()) {
        // A refused start must leave no trace at BlueZ, not even a registration that is withdrawn
        // again.
        QCOMPARE(run([](FakeGattManager &f) { return f.calls(); }), QStringList());
        return;
    }
    QTRY_VERIFY(m_peripheral->isAdvertising());
    QVERIFY(run([](FakeGattManager &f) { return f.isAdvertising(); }));
}

// "shown" is the masked line expected in the output, "answer" the notification with its line end,
// and "secret" the text that may appear nowhere in the output. Both write types occur among the
// rows.
void tst_BlueZPeripheral::loginNotifiesAndMasks_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("secret");

    QTest::newRow("PIN") << QByteArray("AUTH:4962") << "request"
                         << "< AUTH:****" << QByteArray("AUTH_OK\n") << "4962";
    // A wrong PIN is masked like a right one, as it may be a near miss of the real one.
    QTest::newRow("wrong PIN") << QByteArray("AUTH:1111") << "command"
                               << "< AUTH:****" << QByteArray("AUTH_FAIL\n") << "1111";
    QTest::newRow("master password") << QByteArray("AUTH_MASTER:ZARVEK-MASTER-7319") << "request"
                                     << "< AUTH_MASTER:****" << QByteArray("MASTER_AUTH_OK\n") << "ZARVEK-MASTER-7319";
    // The trailing CR and LF are dropped before the command is judged and shown: the PIN still
    // matches, and the output line is the same as in the first row.
    QTest::newRow("line end of a terminal") << QByteArray("AUTH:4962\r\n") << "command"
                                            << "< AUTH:****" << QByteArray("AUTH_OK\n") << "4962";
}

void tst_BlueZPeripheral::loginNotifiesAndMasks()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, type);
    QFETCH(QString, shown);
    QFETCH(QByteArray, answer);
    QFETCH(QString, secret);
    openSession();

    write(written, type);
    // The write has been answered by now, but the notification travels over the bus separately and
    // may arrive later.
    QTRY_VERIFY(run([](FakeGattManager &f) { return f.notifications(); }).contains(answer));
    QVERIFY(m_output.contains(shown));
    // Notifications end in a newline and output lines do not, so AUTH_OK with its newline is
    // printed as "> AUTH_OK".
    QVERIFY(m_output.contains(QStringLiteral("> ") + QString::fromLatin1(answer.trimmed())));
    // Searching the joined text finds the secret in any line, not only in the one that shows the
    // command.
    QVERIFY(!m_output.join(u'\n').contains(secret));

    // A PIN change is masked too, once logged in.
    if (answer == "AUTH_OK\n") {
        write("SET_PIN:8642");
        // No polling is needed, since write() waits until the call has been handled. The store is
        // polled below.
        QVERIFY(m_output.contains(QStringLiteral("< SET_PIN:****")));
        QVERIFY(!m_output.join(u'\n').contains(QStringLiteral("8642")));
        QTRY_COMPARE(m_store->pin(), std::optional<QString>(QStringLiteral("8642")));
    }
}

void tst_BlueZPeripheral::relayCommandReachesTheSimulator()
{
    openSession();
    write("AUTH:4962", QStringLiteral("request"));
    // Relay commands come after the login, so the test makes sure of it first.
    QTRY_VERIFY(m_simulator->isLoggedIn());

    write("R13:ON");
    // The digits name the relays, counted from 1: R13 switches 1 and 3, which are indexes 0 and 2.
    // The status sent back has one digit per relay, hence R:1010.
    QTRY_COMPARE(m_simulator->relays(), (std::array<bool, 4>{true, false, true, false}));
    QVERIFY(m_output.contains(QStringLiteral("< R13:ON")));
    QTRY_VERIFY(run([](FakeGattManager &f) { return f.notifications(); }).contains("R:1010\n"));
    write("R13:OFF");
    // The empty braces make all four values false: the OFF command releases both relays it names.
    QTRY_COMPARE(m_simulator->relays(), (std::array<bool, 4>{}));
}

void tst_BlueZPeripheral::streamsWhileSubscribed()
{
    openSession();
    write("AUTH:4962", QStringLiteral("request"));
    QTRY_VERIFY(m_simulator->isLoggedIn());
    // Drops the lines of the login, so that the counts below belong to the streaming alone.
    m_output.clear();

    m_clock->advance(1000);
    // Four pressure and four voltage lines in 1000 ms, one of each per 250 ms. They are printed
    // while the clock advances, so a plain comparison is enough.
    QCOMPARE(m_output.filter(QRegularExpression(QStringLiteral("^> P:[-0-9.]+,[-0-9.]+,[-0-9.]+$"))).size(), 4);
    QCOMPARE(m_output.filter(QRegularExpression(QStringLiteral("^> V:"))).size(), 4);
    // The fake's list was not cleared, so a count of 4 also shows that nothing was streamed before
    // the clock moved. The values cross the bus, which is why this count is polled.
    QTRY_COMPARE(run([](FakeGattManager &f) {
                     const QByteArrayList values = f.notifications();
                     return int(std::count_if(values.cbegin(), values.cend(),
                                              [](const QByteArray &v) { return v.startsWith("P:"); }));
                 }),
                 4);

    // The central turns notifications off: the controller stops sending.
    run([](FakeGattManager &f) { f.callCharacteristic(kTx, QStringLiteral("StopNotify")); });
    QTRY_VERIFY(!m_simulator->isSessionOpen());
    QVERIFY(m_output.contains(QStringLiteral("notify=off")));
    // Without this the four lines from before would still be in the list and hide whether
    // streaming stopped.
    m_output.clear();
    m_clock->advance(1000);
    QCOMPARE(m_output.filter(QStringLiteral("> P:")), QStringList());
}

void tst_BlueZPeripheral::disconnectEndsTheSessionAndAdvertisesAgain()
{
    openSession();
    write("AUTH:4962", QStringLiteral("request"));
    write("R24:ON");
    // R24 switches relays 2 and 4, indexes 1 and 3. Some relays must be on here, or their release
    // on disconnect would prove nothing.
    QTRY_COMPARE(m_simulator->relays(), (std::array<bool, 4>{false, true, false, true}));
    // A connected central takes the advertisement away, so its return below is a real change.
    QTRY_VERIFY(!run([](FakeGattManager &f) { return f.isAdvertising(); }));

    run([](FakeGattManager &f) { f.disconnectCentral(QStringLiteral("hci0"), kCentral); });
    QTRY_VERIFY(!m_simulator->isSessionOpen());
    // A board lets go of its valves when the link is lost.
    QCOMPARE(m_simulator->relays(), (std::array<bool, 4>{}));
    QVERIFY(!m_simulator->isLoggedIn());
    // The clock has not moved in this test, so advertising resumes because of the disconnect and
    // not because a readvertise interval ran out.
    QTRY_VERIFY(run([](FakeGattManager &f) { return f.isAdvertising(); }));
    // The pattern leaves out commands, notifications and notify lines. What remains must match in
    // order: advertising stops before the connection is reported and starts again after its end.
    QCOMPARE(m_output.filter(QRegularExpression(QStringLiteral("^(connected|disconnected|advertising)"))),
             QStringList({QStringLiteral("advertising=") + kName, QStringLiteral("advertising=off"),
                          QStringLiteral("connected=") + kCentral, QStringLiteral("disconnected"),
                          QStringLiteral("advertising=") + kName}));
}

void tst_BlueZPeripheral::readvertisesOnlyWhileAlone()
{
    startAdvertising();
    const auto registrations = [this] {
        // The filter is case sensitive, so "UnregisterAdvertisement" with its small r is not
        // counted here.
        return run([](FakeGattManager &f) { return f.calls(); }).filter(QStringLiteral("RegisterAdvertisement")).size();
    };
    QCOMPARE(registrations(), 1);
    // One interval replaces the advertisement: a second registration, and one removal of the
    // first.
    m_clock->advance(BlueZPeripheral::kReadvertiseInterval.count());
    QTRY_COMPARE(registrations(), 2);
    QTRY_VERIFY(run([](FakeGattManager &f) { return f.isAdvertising(); }));
    QCOMPARE(run([](FakeGattManager &f) { return f.calls(); }).filter(QStringLiteral("UnregisterAdvertisement")).size(),
             1);

    run([](FakeGattManager &f) { f.connectCentral(QStringLiteral("hci0"), kCentral); });
    QTRY_VERIFY(!run([](FakeGattManager &f) { return f.isAdvertising(); }));
    // Three intervals would give three more registrations if the central were not connected. The
    // count has to stay at 2.
    m_clock->advance(3 * BlueZPeripheral::kReadvertiseInterval.count());
    waitForCalls();
    QCOMPARE(registrations(), 2);
    // Once a second; only the output's first line says so.
    QCOMPARE(m_output.count(QStringLiteral("advertising=") + kName), 1);
}

void tst_BlueZPeripheral::releasedAdvertisementComesBack()
{
    startAdvertising();
    // With Release, BlueZ tells the advertiser that it has dropped the advertisement. The
    // peripheral must notice this without having asked for it.
    run([](FakeGattManager &f) { f.releaseAdvertisement(); });
    QTRY_VERIFY(!m_peripheral->isAdvertising());
    // After a release the next interval brings the advertisement back, so the clock has to move
    // first.
    m_clock->advance(BlueZPeripheral::kReadvertiseInterval.count());
    QTRY_VERIFY(m_peripheral->isAdvertising());
    QVERIFY(run([](FakeGattManager &f) { return f.isAdvertising(); }));
}

void tst_BlueZPeripheral::stopUnregistersBoth()
{
    startAdvertising();
    // The spy has to exist before stop(). The signal comes later, when BlueZ has been told about
    // both removals.
    QSignalSpy stopped(m_peripheral.get(), &BlueZPeripheral::stopped);
    m_peripheral->stop();
    QTRY_COMPARE(stopped.size(), 1);
    // mid(2) skips the two registrations made at the start. The removals follow in the opposite
    // order, advertisement first.
    QCOMPARE(run([](FakeGattManager &f) { return f.calls(); }).mid(2),
             QStringList({QStringLiteral("UnregisterAdvertisement ") + BlueZGattApplication::kAdvertisementPath,
                          QStringLiteral("UnregisterApplication ") + BlueZGattApplication::kApplicationPath}));
    QVERIFY(!run([](FakeGattManager &f) { return f.isAdvertising(); }));
    // No advertising after the end, whatever the clock does.
    m_clock->advance(3 * BlueZPeripheral::kReadvertiseInterval.count());
    waitForCalls();
    // Two registrations and two removals make 4; a running timer would have added to them.
    QCOMPARE(run([](FakeGattManager &f) { return f.calls(); }).size(), 4);
}

// Each row is a call that has an effect when BlueZ makes it. The write carries the right PIN, so
// only the caller can be the reason for the refusal.
void tst_BlueZPeripheral::strangersAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");

    QTest::newRow("write") << BlueZGattApplication::kRxPath << "org.bluez.GattCharacteristic1"
                           << "WriteValue" << QVariantList{QByteArray("AUTH:4962"), QVariantMap()};
    QTest::newRow("subscribe") << BlueZGattApplication::kTxPath << "org.bluez.GattCharacteristic1"
                               << "StartNotify" << QVariantList{};
    QTest::newRow("release") << BlueZGattApplication::kAdvertisementPath << "org.bluez.LEAdvertisement1"
                             << "Release" << QVariantList{};
}

// Any local program may call us on the system bus; only BlueZ is answered.
void tst_BlueZPeripheral::strangersAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    startAdvertising();
    run([](FakeGattManager &f) { f.connectCentral(QStringLiteral("hci0"), kCentral); });
    // A central is connected but has not subscribed. A refusal can't be put down to a missing
    // central, and notifications could only be on through the stranger's call.
    QTRY_COMPARE(m_peripheral->centralAddress(), kCentral);
    m_output.clear();

    run([&](FakeGattManager &f) { f.callAsStranger(path, interface, method, arguments); });
    waitForCalls();
    QCOMPARE(run([](FakeGattManager &f) { return f.lastCallError(); }),
             QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // A refused call prints nothing. A write let through would have shown its masked AUTH line.
    QCOMPARE(m_output, QStringList());
    QVERIFY(!m_peripheral->isNotifying());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The bus has to run before the fake, which is given its address.
    PrivateSystemBus bus;
    if (!bus.start()) {
        qCritical("Cannot start the private bus for the stand-in BlueZ");
        return 1;
    }
    // With its own thread and event loop the fake can answer while the main thread is busy or
    // blocked in a call to it.
    QThread thread;
    // Created without a parent, since a QObject that has one cannot be moved to another thread.
    auto *fake = new FakeGattManager;
    fake->moveToThread(&thread);
    thread.start();
    bool ok = false;
    // start() has to run on the fake's own thread. The blocking call keeps ok and bus valid for
    // the lambda and has ok set before it is read.
    QMetaObject::invokeMethod(
        fake, [fake, &ok, &bus] { ok = fake->start(bus.address()); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        qCritical("Cannot start the stand-in BlueZ on the private bus");
        return 1;
    }
    int status = 0;
    {
        // The inner scope destroys the test object before the fake it points to is deleted.
        tst_BlueZPeripheral test(fake);
        status = QTest::qExec(&test, argc, argv);
    }
    // Deleted on its own thread, while that thread's event loop still runs. After quit() nobody
    // would process the call, and it would block forever.
    QMetaObject::invokeMethod(
        fake, [fake] { delete fake; }, Qt::BlockingQueuedConnection);
    thread.quit();
    // A QThread must have finished before its destructor runs.
    thread.wait();
    return status;
}

#include "tst_BlueZPeripheral.moc"
