/*
 * Checks the link state after each pairing of a starting state with an event, 9 × 18 = 162 rows.
 * For each row transition() builds a new harness, bringTo() leads it to the starting state,
 * apply() triggers one event, and the result is compared with expectedAfter(), a table written
 * independently of the link. The rows come from the two enums through Qt's meta-object system, so
 * a new enumerator creates rows by itself and needs its own case in the switches.
 */
#include "LinkHarness.h"
#include "StrictWarnings.h"

#include <QTest>

// Every transition of the link state, from every state the link can rest in.
class tst_BleManagerTransitions : public QObject
{
    Q_OBJECT

public:
    // Situations rather than states: two kinds of scan share the state scanning, and a logged-in
    // link counts as authenticated with or without a scan. They are listed separately because the
    // same event can end differently for them.
    enum class From {
        disconnected,
        scanning,
        autoScanning,
        connecting,
        connected,
        authenticating,
        authenticated,
        scanningLoggedIn,
        error,
    };
    Q_ENUM(From)
    enum class Event {
        // The events are of three kinds: a change of the radio, calls made on the link, and
        // reports or reply lines coming from the central or the controller. Only the last kind
        // depends on an active peripheral in expectedAfter().
        radioOff,
        startScan,
        startAutoScanNoneKnown,
        stopScan,
        connectKnown,
        connectUnknown,
        connectedCallback,
        failedToConnect,
        serviceDiscoveryFails,
        characteristicDiscoveryFails,
        txSubscribed,
        authenticate,
        authOk,
        masterAuthOk,
        authFail,
        masterAuthFail,
        disconnectedCallback,
        disconnectCall,
    };
    // Both Q_ENUM lines are needed: transition_data() reads the names and values through
    // QMetaEnum.
    Q_ENUM(Event)

private slots:
    void init() { failOnAnyWarning(); }
    void transition_data();
    void transition();

private:
    static void bringTo(LinkHarness &h, From from);
    static void apply(LinkHarness &h, Event event);
    static BleConnectionState expectedAfter(From from, Event event);
    static BleConnectionState stateOf(From from);
    /// A peripheral is connected or being connected; the central's reports of others change nothing.
    static bool hasActivePeripheral(From from);
};

// An id for which no peripheral is expected to turn up, so a search for it stays a search and does
// not move on to connecting.
static const QString kUnknownId = QStringLiteral("5A1D2C3B-0000-4000-8000-00000000FFFF");

void tst_BleManagerTransitions::bringTo(LinkHarness &h, From from)
{
    switch (from) {
    // A new harness already rests here, so there is nothing to do.
    case From::disconnected:
        break;
    case From::scanning:
        h.link.startScan();
        h.settle();
        break;
    case From::autoScanning:
        h.link.startAutoScan({{kUnknownId, std::nullopt}});
        break;
    case From::connecting:
        // Without this, settle() would let the attempt succeed and the link would move on past
        // connecting.
        h.controller->setInRange(false); // the attempt waits
        h.link.connect(LinkHarness::kControllerIdText, std::nullopt);
        h.settle();
        break;
    case From::connected:
        h.connectToLoginPrompt(QStringLiteral("0000"));
        // The login prompt alone leaves the link in authenticating; a refused PIN takes it back to
        // connected, where it can rest.
        h.reply("AUTH_FAIL");
        break;
    case From::authenticating:
        h.connectToLoginPrompt();
        break;
    case From::authenticated:
        h.login();
        break;
    case From::scanningLoggedIn:
        h.login();
        h.link.startScan();
        h.settle();
        break;
    case From::error:
        // Just one attempt fails, so the connectKnown event that may follow is not affected by
        // this setting.
        h.controller->failNextConnections(1);
        h.link.connect(LinkHarness::kControllerIdText, std::nullopt);
        h.settle();
        break;
    }
}

// Triggers a single event and, apart from radioOff and txSubscribed, returns without letting time
// pass. The state is thus read right after the call: after connectKnown, a settle() could carry
// the link on from connecting to connected.
void tst_BleManagerTransitions::apply(LinkHarness &h, Event event)
{
    const QString id = LinkHarness::kControllerIdText;
    auto line = [&](const QByteArray &bytes) { h.inject(bytes); };
    switch (event) {
    case Event::radioOff:
        h.central.setState(CentralState::poweredOff);
        h.settle();
        break;
    case Event::startScan:
        h.link.startScan();
        break;
    case Event::startAutoScanNoneKnown:
        h.link.startAutoScan({{kUnknownId, std::nullopt}});
        break;
    case Event::stopScan:
        h.link.stopScan();
        break;
    case Event::connectKnown:
        h.link.connect(id, std::nullopt);
        break;
    case Event::connectUnknown:
        h.link.connect(kUnknownId, std::nullopt);
        break;
    case Event::connectedCallback:
        // The central's signal is emitted directly, here and for the other reports, whatever the
        // simulated peripheral is doing. That way a report can also arrive in a state where it
        // would not normally occur.
        emit h.central.connected(id);
        break;
    case Event::failedToConnect:
        emit h.central.failedToConnect(id, QStringLiteral("failed"));
        break;
    case Event::serviceDiscoveryFails:
        emit h.central.servicesDiscovered(id, QStringLiteral("failed"));
        break;
    case Event::characteristicDiscoveryFails:
        emit h.central.characteristicsDiscovered(id, BleManager::kServiceUuid, QStringLiteral("failed"));
        break;
    case Event::txSubscribed:
        emit h.central.notificationStateChanged(id, BleManager::kTxCharUuid, true, {});
        // The login starts only after this delay, so authenticating cannot be expected before it
        // has passed.
        h.clock.advance(BleManager::kLoginDelay.count());
        break;
    case Event::authenticate:
        h.link.authenticate(QStringLiteral("4962"));
        break;
    case Event::authOk:
        line("AUTH_OK");
        break;
    case Event::masterAuthOk:
        line("MASTER_AUTH_OK");
        break;
    case Event::authFail:
        line("AUTH_FAIL");
        break;
    case Event::masterAuthFail:
        line("MASTER_AUTH_FAIL");
        break;
    case Event::disconnectedCallback:
        emit h.central.disconnected(id, {});
        break;
    case Event::disconnectCall:
        h.link.disconnect();
        break;
    }
}

BleConnectionState tst_BleManagerTransitions::expectedAfter(From from, Event event)
{
    using S = BleConnectionState;
    // First filter: reports about a peripheral leave the state alone when none is active. For
    // example, authOk while scanning stays scanning. The second switch can then assume an active
    // peripheral for these events.
    switch (event) {
    case Event::connectedCallback:
    case Event::failedToConnect:
    case Event::serviceDiscoveryFails:
    case Event::characteristicDiscoveryFails:
    case Event::txSubscribed:
    case Event::authOk:
    case Event::masterAuthOk:
    case Event::authFail:
    case Event::masterAuthFail:
    case Event::disconnectedCallback:
        if (!hasActivePeripheral(from))
            return stateOf(from);
        break;
    default:
        break;
    }
    switch (event) {
    case Event::radioOff:
        return S::disconnected;
    // A connection keeps its state through a manual scan.
    case Event::startScan:
        return hasActivePeripheral(from) ? stateOf(from) : S::scanning;
    // Unlike a manual scan, an auto scan is expected to show as scanning from every start, even
    // from a logged-in link.
    case Event::startAutoScanNoneKnown:
        return S::scanning;
    case Event::stopScan: {
        // Only a scan that is itself the state ends in disconnected. From scanningLoggedIn the
        // link stays authenticated, and from error it stays in error.
        const bool scanning = from == From::scanning || from == From::autoScanning;
        if (scanning)
            return S::disconnected;
        return stateOf(from);
    }
    case Event::connectKnown:
        // Holds from every start: a link that is already logged in also goes back to connecting.
        return S::connecting;
    // Neither seen nor known: looked for, and a connection in use stays.
    case Event::connectUnknown:
        return hasActivePeripheral(from) ? stateOf(from) : S::scanning;
    case Event::connectedCallback:
        return S::connected;
    case Event::failedToConnect:
        return S::error;
    case Event::serviceDiscoveryFails:
        return S::error;
    case Event::characteristicDiscoveryFails:
        return S::error;
    case Event::txSubscribed:
        return S::authenticating;
    // A call, not a report, so the filter above does not apply and the starting state plays no
    // part.
    case Event::authenticate:
        return S::authenticating;
    case Event::authOk:
        return S::authenticated;
    case Event::masterAuthOk:
        return S::authenticated;
    case Event::authFail:
        return S::connected;
    case Event::masterAuthFail:
        return S::connected;
    // While a connect request is out, the report ends an earlier connection.
    case Event::disconnectedCallback:
        return from == From::connecting ? S::connecting : S::disconnected;
    case Event::disconnectCall:
        return S::disconnected;
    }
    // Reached only by a value outside the enum or an enumerator without a case, since each case
    // above returns.
    return S::error;
}

// Reduces the nine situations to the seven link states. It serves twice: as the check that
// bringTo() arrived, and as the expected result when an event changes nothing.
BleConnectionState tst_BleManagerTransitions::stateOf(From from)
{
    using S = BleConnectionState;
    switch (from) {
    case From::disconnected:
        return S::disconnected;
    case From::scanning:
        return S::scanning;
    case From::autoScanning:
        return S::scanning;
    case From::connecting:
        return S::connecting;
    case From::connected:
        return S::connected;
    case From::authenticating:
        return S::authenticating;
    case From::authenticated:
        return S::authenticated;
    case From::scanningLoggedIn:
        return S::authenticated;
    case From::error:
        return S::error;
    }
    return S::error;
}

bool tst_BleManagerTransitions::hasActivePeripheral(From from)
{
    switch (from) {
    case From::connecting:
    case From::connected:
    case From::authenticating:
    case From::authenticated:
    // A scan running beside the connection does not make the peripheral inactive.
    case From::scanningLoggedIn:
        return true;
    case From::disconnected:
    case From::scanning:
    case From::autoScanning:
    case From::error: // the failed attempt was cleared
        return false;
    }
    return false;
}

void tst_BleManagerTransitions::transition_data()
{
    QTest::addColumn<From>("from");
    QTest::addColumn<Event>("event");

    // The loops go by key index and then look up the value, so they do not rely on the enumerators
    // being numbered without gaps.
    const QMetaEnum froms = QMetaEnum::fromType<From>();
    const QMetaEnum events = QMetaEnum::fromType<Event>();
    for (int f = 0; f < froms.keyCount(); ++f) {
        for (int e = 0; e < events.keyCount(); ++e) {
            QTest::addRow("%s, %s", froms.key(f), events.key(e)) << From(froms.value(f)) << Event(events.value(e));
        }
    }
}

void tst_BleManagerTransitions::transition()
{
    QFETCH(From, from);
    QFETCH(Event, event);

    InstantLinkHarness h;
    bringTo(h, from);
    // Checked before the event, so a start that was not reached fails here and is not mistaken for
    // a wrong transition.
    QCOMPARE(h.link.connectionState(), stateOf(from));
    apply(h, event);
    QCOMPARE(h.link.connectionState(), expectedAfter(from, event));
}

QTEST_GUILESS_MAIN(tst_BleManagerTransitions)
#include "tst_BleManagerTransitions.moc"
