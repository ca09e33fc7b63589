/*
 * Runs ConsoleScan and ConsoleSession on a real BlueZCentral while a fake BlueZ switches its two
 * adapters on, off or into view, and compares the printed lines with the adapter that is really
 * discovering or connected. A test arranges the adapters through m_host.run(), builds the central
 * and then the scan or session on it, and advertises the controller once scanning runs. Logins
 * need both the event loop and the virtual clock to move, which waitForLogin() takes care of. The
 * teardown waits for the link to be gone before the next test resets the fake.
 */
#include "FakeBluezDevices.h"
#include "FakeBluezHost.h"
#include "StrictWarnings.h"
#include "platform/BlueZCentral.h"
#include "platform/VirtualClock.h"
#include "tools/ConsoleScan.h"
#include "tools/ConsoleSession.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The console tool says which adapter it works through, in its scan and in
// its state lines, on the stand-in's two adapters.
using namespace fakebluez;

namespace {

const QString kHci0 = FakeBluez::kFirstAdapter;
const QString kHci1 = FakeBluez::kSecondAdapter;
// Given to the fake controller and to the session alike, so that logins succeed.
const QString kPin = QStringLiteral("4962");

QStringList lines(const QSignalSpy &output)
{
    QStringList list;
    for (const QList<QVariant> &signal : output)
        list.append(signal.at(0).toString());
    return list;
}

} // namespace

class tst_ConsoleAdapter : public QObject
{
    Q_OBJECT

public:
    explicit tst_ConsoleAdapter(FakeBluezHost &host) : m_host(host) {}

private slots:
    // Runs before the first init() turns warnings into failures, so the note is used up here and
    // can't fail a test.
    void initTestCase()
    {
        // Once-per-process note of QtBluetooth (no kernel Bluetooth here).
        BlueZCentral first;
    }

    void init()
    {
        failOnAnyWarning();
        m_host.run([](FakeBluez &f) {
            f.reset();
            f.attachController(kControllerAddress, kPin);
        });
        settle();
    }

    void cleanup()
    {
        m_session.reset();
        m_central.reset();
        // The fake sees the disconnect a little after the central is gone. Without the wait the
        // link could still be closing when the next test starts.
        QTRY_VERIFY(!m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress); }));
        settle();
    }

    // hci0 off, hci1 on: the scan runs on hci1 and says so.
    void scanNamesItsAdapter()
    {
        // Done before the central is built, so hci1 is its first choice and not the result of a
        // switch.
        m_host.run([](FakeBluez &f) {
            f.setPowered(false, kHci0);
            f.setAdapterPresent(true, kHci1);
        });
        m_central = std::make_unique<BlueZCentral>(m_clock);
        ConsoleScan scan(*m_central, m_clock);
        QSignalSpy output(&scan, &ConsoleScan::output);
        scan.start();
        // start() prints its line at once, before any event is processed, and prints nothing else.
        QCOMPARE(lines(output), QStringList{QStringLiteral("scanning for 10 s on hci1")});
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci1); }));
        advertiseController();
        QTRY_COMPARE(output.size(), 2);
        QVERIFY2(output.at(1).at(0).toString().startsWith(idOf(kControllerAddress)),
                 qPrintable(lines(output).join('\n')));
    }

    // The session names the adapter first, and again when the one in use
    // goes off and the other is taken: between the loss and the new login.
    void sessionLinesFollowTheAdapter()
    {
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true, kHci1); });
        m_central = std::make_unique<BlueZCentral>(m_clock);
        makeSession();
        QSignalSpy output(m_session.get(), &ConsoleSession::output);
        m_session->start();
        // value() gives an empty entry when nothing was printed, so a missing line fails the
        // comparison instead of stopping the program.
        QCOMPARE(output.value(0).value(0).toString(), QStringLiteral("adapter=hci0"));
        advertiseController();
        waitForLogin();

        // Everything from this index on was printed after the loss of hci0.
        const qsizetype before = output.size();
        // The loss is logged as a warning, which would fail the test under failOnAnyWarning(). It
        // has to be announced before the adapter goes off.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(kLostConnectionReport)));
        m_host.run([](FakeBluez &f) { f.setPowered(false, kHci0); });
        QTRY_VERIFY(lines(output).mid(before).contains(QStringLiteral("adapter=hci1")));
        const QStringList after = lines(output).mid(before);
        QCOMPARE(after.count(QStringLiteral("adapter=hci1")), 1);
        QVERIFY2(after.indexOf(QStringLiteral("connectionState=disconnected"))
                     < after.indexOf(QStringLiteral("adapter=hci1")),
                 qPrintable(after.join('\n')));
        // The session's controller is looked for and logged in to again, through hci1.
        m_session->link().startAutoScan({{idOf(kControllerAddress), kPin}});
        // The controller is advertised again only when hci1 is discovering, so the new login has
        // to come through that adapter.
        QTRY_VERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci1); }));
        advertiseController();
        waitForLogin();
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isConnected(kControllerAddress, kHci1); }));
        m_session->link().disconnect();
    }

    // A named adapter not there yet is waited for; none other is used meanwhile.
    void sessionWaitsForTheNamedAdapter()
    {
        // hci1 does not exist yet while hci0 does, which makes waiting the only right answer.
        m_central = std::make_unique<BlueZCentral>(m_clock, kHci1);
        makeSession();
        QSignalSpy output(m_session.get(), &ConsoleSession::output);
        m_session->start();
        QCOMPARE(lines(output), QStringList{QStringLiteral("waiting for the Bluetooth radio")});
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(); }));
        m_host.run([](FakeBluez &f) { f.setAdapterPresent(true, kHci1); });
        QTRY_VERIFY(lines(output).contains(QStringLiteral("connectionState=scanning")));
        // Position 0 is the waiting line. The adapter is named before the empty device list and
        // the scanning state.
        QCOMPARE(lines(output).mid(1, 3),
                 QStringList({QStringLiteral("adapter=hci1"), QStringLiteral("scannedDevices="),
                              QStringLiteral("connectionState=scanning")}));
        QVERIFY(m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci1); }));
        QVERIFY(!m_host.run([](FakeBluez &f) { return f.isDiscovering(kHci0); }));
    }

private:
    // One look at the adapters and one pass of the event loop let leftovers of a reset or teardown
    // arrive outside the test proper.
    static void settle()
    {
        BlueZCentral::adapterPresent();
        QCoreApplication::processEvents();
    }

    void makeSession()
    {
        ConsoleSession::Options options;
        options.pin = kPin;
        m_session = std::make_unique<ConsoleSession>(*m_central, m_clock, options);
    }

    void advertiseController()
    {
        m_host.run(
            [](FakeBluez &f) { f.advertise(kControllerAddress, kControllerName, {FakeBluez::kServiceUuid}, -60); });
    }

    void waitForLogin()
    {
        // The lambda runs again at each poll and moves the clock by 100 ms, so timers of the link
        // can fire while the bus traffic is handled. The limit of 10000 ms is real time.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                m_clock.advance(100);
                return m_session->link().connectionState() == BleConnectionState::authenticated;
            }(),
            10000);
    }

    FakeBluezHost &m_host;
    // Declared before the central and the session, so it outlives both. It runs on from test to
    // test and is not set back.
    VirtualClock m_clock;
    std::unique_ptr<BlueZCentral> m_central;
    std::unique_ptr<ConsoleSession> m_session;
};

int main(int argc, char **argv)
{
    return runAgainstFakeBluez<tst_ConsoleAdapter>(argc, argv);
}

#include "tst_ConsoleAdapter.moc"
