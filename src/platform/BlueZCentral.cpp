/*
 * Runs a BleCentral on BlueZ's D-Bus objects. Bus signals keep m_deviceProperties, keyed by object
 * path, up to date; report() filters those maps and fills m_peripherals, keyed by identifier,
 * which connecting then draws on. connectPeripheral leads to openConnection, with a search through
 * find() in between when BlueZ no longer lists the device. A peripheral's attemptWanted says that
 * the caller still awaits an answer, and delayed steps check it before they act. One discovery
 * agent serves both scans and searches. Answers about peripherals go out through post(), while
 * stateChanged and adapterChanged are emitted directly.
 */
#include "BlueZCentral.h"

#include "BlueZConnection.h"
#include "BlueZObjects.h"
#include "PlatformLog.h"
#include "QtScheduler.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr auto kIdentifierPrefix = "00000000-0000-0000-0000-";

} // namespace

// m_scheduler is bound to *m_ownScheduler, so m_ownScheduler has to be declared first in the
// class: members are initialised in declaration order, whatever the order here.
BlueZCentral::BlueZCentral(const QString &adapterName, QObject *parent)
    : BleCentral(parent)
    , m_ownScheduler(std::make_unique<QtScheduler>())
    , m_scheduler(*m_ownScheduler)
    , m_wantedAdapter(adapterName)
{
    start();
}

// Works with the caller's scheduler and leaves m_ownScheduler empty, so the caller has to keep
// that scheduler alive as long as timers may be set on it.
BlueZCentral::BlueZCentral(Scheduler &scheduler, const QString &adapterName, QObject *parent)
    : BleCentral(parent), m_scheduler(scheduler), m_wantedAdapter(adapterName)
{
    start();
}

void BlueZCentral::start()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        // Fires when the BlueZ service starts, stops or restarts, which changes the adapters
        // without a signal from BlueZ itself having to arrive.
        m_serviceWatcher = new QDBusServiceWatcher(BlueZObjects::kService, bus,
                                                   QDBusServiceWatcher::WatchForOwnerChange, this);
        QObject::connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                         &BlueZCentral::scheduleAdapterRefresh);
        bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                    QStringLiteral("InterfacesAdded"), this, SLOT(onInterfacesAdded(QDBusMessage)));
        bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                    QStringLiteral("InterfacesRemoved"), this, SLOT(onInterfacesRemoved(QDBusMessage)));
        // The empty path subscribes to every BlueZ object, since each adapter and device announces
        // changes on its own path; onPropertiesChanged tells them apart by interface name and
        // message path.
        bus.connect(BlueZObjects::kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this, SLOT(onPropertiesChanged(QDBusMessage)));
    }
    // Runs even without a system bus, so that the state is set in either case. The subscriptions
    // come first, so a change made during this first look still queues another refresh.
    refreshAdapter();
}

BlueZCentral::~BlueZCentral()
{
    // Open connections close in the background as they go (see BlueZConnection).
    if (m_agent)
        m_agent->stop();
}

// Asks BlueZ anew on each call and needs no running central. An adapter that is switched off
// counts as present.
bool BlueZCentral::adapterPresent()
{
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    return std::any_of(objects.begin(), objects.end(), [](const BlueZObjects::Object &o) {
        return o.interfaces.contains(BlueZObjects::kAdapterInterface);
    });
}

bool BlueZCentral::isAdapterName(const QString &name)
{
    // One to three digits: "hci0" and "hci999" pass, "hci" and "hci1000" do not.
    static const QRegularExpression kForm(QStringLiteral("^hci[0-9]{1,3}$"));
    return kForm.match(name).hasMatch();
}

// Picks the adapter to work on. With hci0 in use but switched off and hci1 powered, hci1 is taken;
// with both powered, hci0 stays. When none is powered, the one in use is kept, else the first
// listed, so that a later power-on is noticed on a known adapter.
std::optional<BlueZObjects::Adapter> BlueZCentral::chooseAdapter(const QList<BlueZObjects::Adapter> &adapters,
                                                                 const QString &wanted, const QString &inUse)
{
    const auto named = [&adapters](const QString &name) -> std::optional<BlueZObjects::Adapter> {
        const auto it = std::find_if(adapters.cbegin(), adapters.cend(),
                                     [&name](const BlueZObjects::Adapter &a) { return a.name == name; });
        return it == adapters.cend() ? std::nullopt : std::optional(*it);
    };
    // A wanted adapter that is absent gives none; no other one stands in for it.
    if (!wanted.isEmpty())
        return named(wanted);
    // Kept while it works, so a second adapter powered on does not end a connection.
    if (std::optional<BlueZObjects::Adapter> current = named(inUse); current && current->powered)
        return current;
    const auto powered = std::find_if(adapters.cbegin(), adapters.cend(),
                                      [](const BlueZObjects::Adapter &a) { return a.powered; });
    if (powered != adapters.cend())
        return *powered;
    if (std::optional<BlueZObjects::Adapter> current = named(inUse))
        return current;
    return adapters.isEmpty() ? std::nullopt : std::optional(adapters.constFirst());
}

// Puts the 48-bit address into the last 12 hex digits of a UUID, padded with zeros: the value
// 0x1A7D ends as "000000001A7D". The same address gives the same identifier in every run, and
// addressForIdentifier can undo it without a table.
QString BlueZCentral::identifierForAddress(const QBluetoothAddress &address)
{
    return QString::fromLatin1(kIdentifierPrefix)
           + QStringLiteral("%1").arg(address.toUInt64(), 12, 16, QLatin1Char('0')).toUpper();
}

// The reverse of identifierForAddress. Parsing as a UUID first brings braces and letter case into
// one form; text that is no UUID, or has another prefix, gives a null address, which callers test
// for.
QBluetoothAddress BlueZCentral::addressForIdentifier(const QString &identifier)
{
    const QUuid uuid(identifier);
    if (uuid.isNull())
        return {};
    const QString text = uuid.toString(QUuid::WithoutBraces).toUpper();
    if (!text.startsWith(QString::fromLatin1(kIdentifierPrefix)))
        return {};
    bool ok = false;
    // The prefix takes 24 characters, which leaves the 12 hex digits of the address.
    const quint64 value = text.mid(int(qstrlen(kIdentifierPrefix))).toULongLong(&ok, 16);
    return ok ? QBluetoothAddress(value) : QBluetoothAddress();
}

// Runs the task from the event loop, in the order posted. Callers thus get no answer while still
// inside the call that caused it, and a listener may call back into this object without meeting
// half-changed state. Tasks still queued when this object is destroyed do not run.
void BlueZCentral::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void BlueZCentral::onInterfacesAdded(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    BlueZObjects::InterfaceMap interfaces;
    // The arguments are the object's path and a map from interface name to that interface's
    // properties.
    message.arguments().at(1).value<QDBusArgument>() >> interfaces;
    const QVariantMap device = interfaces.value(BlueZObjects::kDeviceInterface);
    if (!device.isEmpty()) {
        const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
        m_deviceProperties.insert(path, device);
        const std::optional<BlueZAdvertisement> ad = BlueZAdvertisement::fromProperties(device);
        const QString id = ad ? identifierForAddress(ad->address) : QString();
        if (ad && m_finding.contains(id) && onAdapterInUse(device)) {
            // The search has to end before the connection opens: if BlueZ still gives no path for
            // the device, openConnection calls find() again, which does nothing while the old
            // entry is there. It also cancels the timeout.
            stopFinding(id);
            openConnection(id);
        }
        if (m_agent && m_agent->isActive())
            report(device);
        return;
    }
    if (interfaces.contains(BlueZObjects::kAdapterInterface))
        scheduleAdapterRefresh();
}

void BlueZCentral::onInterfacesRemoved(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    const QStringList interfaces = message.arguments().at(1).toStringList();
    if (interfaces.contains(BlueZObjects::kDeviceInterface))
        m_deviceProperties.remove(message.arguments().at(0).value<QDBusObjectPath>().path());
    if (interfaces.contains(BlueZObjects::kAdapterInterface))
        scheduleAdapterRefresh();
}

void BlueZCentral::scheduleAdapterRefresh()
{
    // BlueZ may send several signals for one change, such as a service restart; they are folded
    // into one refresh.
    if (m_adapterRefreshQueued)
        return;
    m_adapterRefreshQueued = true;
    post([this] { refreshAdapter(); });
}

void BlueZCentral::onPropertiesChanged(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    if (message.arguments().at(0).toString() == BlueZObjects::kAdapterInterface) {
        if (qdbus_cast<QVariantMap>(message.arguments().at(1)).contains(QStringLiteral("Powered")))
            scheduleAdapterRefresh();
        return;
    }
    if (message.arguments().at(0).toString() != BlueZObjects::kDeviceInterface)
        return;
    // Only devices already held are followed, as the signal carries just what changed and not the
    // address or adapter that the checks need.
    const auto it = m_deviceProperties.find(message.path());
    if (it == m_deviceProperties.end())
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().at(1));
    // Merged into the held map, so report() below sees the complete device and not only the
    // change.
    for (auto c = changed.cbegin(); c != changed.cend(); ++c)
        it->insert(c.key(), c.value());
    // BlueZ invalidates the signal strength when discovery stops: no longer seen.
    if (message.arguments().size() > 2) {
        for (const QString &gone : message.arguments().at(2).toStringList())
            it->remove(gone);
    }
    // BlueZ renames a device by the name it reads once connected.
    if (changed.contains(QStringLiteral("Name")) || changed.contains(QStringLiteral("Alias"))) {
        const std::optional<BlueZAdvertisement> ad = BlueZAdvertisement::fromProperties(*it);
        const auto p = ad ? m_peripherals.find(identifierForAddress(ad->address)) : m_peripherals.end();
        // Remembered only while a connection is in use; reportedName later compares advertised
        // names with it.
        if (p != m_peripherals.end() && p->connection && !p->connection->isClosing())
            p->connectedName = ad->name;
    }
    // Only a new signal strength shows that the device was heard again; other changes just update
    // the map.
    if (changed.contains(QStringLiteral("RSSI")) && m_agent && m_agent->isActive())
        report(*it);
}

// BlueZ's own objects tell which adapters there are and which are powered;
// Qt's local device follows only the one it was made for.
void BlueZCentral::refreshAdapter()
{
    // Cleared before BlueZ is asked, so a signal that arrives from here on queues another refresh.
    m_adapterRefreshQueued = false;
    const std::optional<BlueZObjects::Adapter> next =
        chooseAdapter(BlueZObjects::adapters(BlueZObjects::managedObjects()), m_wantedAdapter, adapterName());
    // Both path and address have to match: another radio plugged in can take over the name and
    // path of the old one.
    const bool same = next && m_adapter && next->path == m_adapter->path && next->address == m_adapter->address;
    // Only details such as the power may have changed, so the agent and connections stay and
    // updateState does the rest.
    if (same) {
        m_adapter = next;
        updateState();
        return;
    }
    // Leaving an adapter ends its work as its switch-off would: the caller
    // sees the radio go off, then come on with the other one.
    if (m_state == CentralState::poweredOn) {
        setPoweredOff();
        emit stateChanged();
    }
    // Also done when the radio was already off, since connections may still be closing. With
    // reopenWhenClosed cleared, none of them comes back on the new adapter.
    for (Peripheral &p : m_peripherals) {
        p.reopenWhenClosed = false;
        if (p.connection)
            p.connection->close();
    }
    // The agent is tied to the adapter address it was built with, so a change of adapter needs a
    // new one.
    if (m_agent) {
        m_agent->stop();
        m_agent->deleteLater();
        m_agent = nullptr;
    }
    const bool hadAdapter = m_adapter.has_value();
    m_adapter = next;
    m_adapterAddress = next ? next->address : QBluetoothAddress();
    if (next) {
        qCInfo(lcPlatform, "BlueZ: using adapter %s (%s)", qPrintable(next->name),
               qPrintable(next->address.toString()));
        rebuildAgent();
    }
    // Silent when there was no adapter before and there is none now.
    if (hadAdapter || next)
        emit adapterChanged();
    // Comes last, so that listeners told of a power-on find the new adapter and its agent in
    // place.
    updateState();
}

void BlueZCentral::rebuildAgent()
{
    // The agent runs BlueZ's discovery session; the results are read from
    // BlueZ's own signals, since Qt 6.4.2's agent was seen to report no device
    // that BlueZ announced (InterfacesAdded) after the session began.
    m_agent = new QBluetoothDeviceDiscoveryAgent(m_adapterAddress, this);
    // Continuous: the link ends a manual scan itself.
    m_agent->setLowEnergyDiscoveryTimeout(0);
}

// Changes the state without emitting stateChanged; both callers emit it afterwards. The state is
// set first, so that openConnection refuses any attempt still on its way, such as a retry timer.
void BlueZCentral::setPoweredOff()
{
    m_state = CentralState::poweredOff;
    if (m_agent && m_agent->isActive())
        m_agent->stop();
    // As on other platforms, switching the radio off ends pending attempts.
    for (Peripheral &p : m_peripherals)
        p.attemptWanted = false;
    for (const TaskHandle &search : std::as_const(m_finding))
        search.cancel();
    m_finding.clear();
}

void BlueZCentral::updateState()
{
    // Having no adapter counts as switched off.
    const bool on = m_adapter && m_adapter->powered;
    const CentralState next = on ? CentralState::poweredOn : CentralState::poweredOff;
    if (next == m_state)
        return;
    if (on)
        m_state = next;
    else
        setPoweredOff();
    emit stateChanged();
}

// BlueZ lists a device once per adapter that knows it, so the same address can appear under an
// adapter this central does not use.
bool BlueZCentral::onAdapterInUse(const QVariantMap &deviceProperties) const
{
    return m_adapter
           && deviceProperties.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() == m_adapter->path;
}

void BlueZCentral::report(const QVariantMap &deviceProperties)
{
    // The agent also runs for searches, and devices found then are not reported unless a scan is
    // wanted as well.
    if (!m_scanWanted || m_state != CentralState::poweredOn || !m_agent || !m_agent->isActive()
        || !onAdapterInUse(deviceProperties))
        return;
    // Whatever is in range fills these; only what passes the checks is reported.
    const std::optional<BlueZAdvertisement> ad = BlueZAdvertisement::fromProperties(deviceProperties);
    // BlueZ lists devices it merely remembers with no signal strength: not seen now.
    if (!ad || !ad->rssi)
        return;
    // Qt hands BlueZ no service filter, so the advertised services are checked here.
    if (!m_scanServices.isEmpty()) {
        // One matching service is enough; an empty filter lets every device through.
        const bool match = std::any_of(m_scanServices.begin(), m_scanServices.end(),
                                       [&](const QBluetoothUuid &s) { return ad->serviceUuids.contains(s); });
        if (!match)
            return;
    }
    const QString id = identifierForAddress(ad->address);
    // Marked as reported only after passing the filters. A device first heard without its services
    // can thus still be reported once they are known.
    if (!m_scanAllowDuplicates) {
        if (m_reportedThisScan.contains(id))
            return;
        m_reportedThisScan.insert(id);
    }
    // Creates the entry on first sight. This is what makes the device connectable, as
    // connectPeripheral ignores identifiers it has no entry for.
    Peripheral &p = m_peripherals[id];
    BlueZAdvertisement seen = *ad;
    seen.name = reportedName(p, ad->name);
    p.info = BlueZObjects::deviceInfo(seen);
    const std::optional<QString> name = seen.name;
    const int rssi = *ad->rssi;
    post([this, id, name, rssi] { emit discovered(id, name, name, rssi); });
}

void BlueZCentral::scanForPeripherals(const QList<QBluetoothUuid> &services, bool allowDuplicates)
{
    if (m_state != CentralState::poweredOn || !m_agent)
        return;
    // Set before the devices are gone through below, because report() drops everything while no
    // scan is wanted.
    m_scanWanted = true;
    m_scanServices = services;
    m_scanAllowDuplicates = allowDuplicates;
    m_reportedThisScan.clear();
    // A search may have started the agent already; the scan then joins in.
    if (!m_agent->isActive())
        m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // The agent could not start, so there is nothing to report.
    if (!m_agent->isActive())
        return;
    // Devices BlueZ already lists are reported once if they carry a signal strength.
    m_deviceProperties.clear();
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    for (const BlueZObjects::Object &o : objects) {
        const QVariantMap device = o.interfaces.value(BlueZObjects::kDeviceInterface);
        if (device.isEmpty())
            continue;
        m_deviceProperties.insert(o.path, device);
        report(device);
    }
}

// The flag is cleared before updateDiscovery reads it. The agent keeps running if a search still
// needs it.
void BlueZCentral::stopScan()
{
    m_scanWanted = false;
    updateDiscovery();
    m_scanServices.clear();
    m_reportedThisScan.clear();
}

// Finds devices BlueZ still remembers, in the order asked for and without a scan. Each one found
// gets an entry in m_peripherals, so it can be connected.
QStringList BlueZCentral::retrievePeripherals(const QList<QUuid> &identifiers)
{
    QStringList found;
    if (m_state != CentralState::poweredOn || identifiers.isEmpty())
        return found;
    // Fetched once and used for all identifiers.
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    for (const QUuid &uuid : identifiers) {
        const QString id = uuid.toString(QUuid::WithoutBraces).toUpper();
        const QBluetoothAddress address = addressForIdentifier(id);
        // Skips identifiers not made from an address, and repeats.
        if (address.isNull() || found.contains(id))
            continue;
        for (const BlueZObjects::Object &o : objects) {
            const QVariantMap device = o.interfaces.value(BlueZObjects::kDeviceInterface);
            if (device.isEmpty() || QBluetoothAddress(device.value(QStringLiteral("Address")).toString()) != address)
                continue;
            if (!onAdapterInUse(device))
                continue;
            const std::optional<BlueZAdvertisement> ad = BlueZAdvertisement::fromProperties(device);
            if (!ad)
                continue;
            BlueZAdvertisement known = *ad;
            // A remembered device is not a sighting, so signal strength and services are left out.
            known.rssi.reset();
            known.serviceUuids.clear();
            Peripheral &p = m_peripherals[id];
            known.name = reportedName(p, ad->name);
            p.info = BlueZObjects::deviceInfo(known);
            found.append(id);
            break;
        }
    }
    return found;
}

// Keeps the name a device was found under. If it was found as "Lamp" and BlueZ renamed it "Lamp
// 01" on connecting, a later "Lamp 01" is still reported as "Lamp". Any other name counts as a
// real rename and replaces "Lamp". No name at all is passed on as none, but the found name stays
// stored.
std::optional<QString> BlueZCentral::reportedName(Peripheral &p, const std::optional<QString> &advertised)
{
    if (p.foundName && p.connectedName && advertised == p.connectedName)
        return p.foundName;
    if (advertised)
        p.foundName = advertised;
    return advertised;
}

std::optional<QString> BlueZCentral::peripheralName(const QString &peripheralId) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    if (it == m_peripherals.cend() || it->info.name().isEmpty())
        return std::nullopt;
    return it->info.name();
}

// Null for an unknown peripheral or one without a connection. A connection that is still closing
// is returned too.
BlueZConnection *BlueZCentral::connection(const QString &peripheralId) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    return it == m_peripherals.cend() ? nullptr : it->connection.data();
}

void BlueZCentral::connectPeripheral(const QString &peripheralId)
{
    const auto it = m_peripherals.find(peripheralId);
    // Dropped while the radio is off, as the switch-off ends pending attempts.
    if (it == m_peripherals.end() || m_state != CentralState::poweredOn)
        return;
    const bool open = it->connection && !it->connection->isClosing();
    // A connection that is up answers at once, and goes on as it was.
    if (open && it->connection->isUp()) {
        post([this, id = peripheralId] { emit connected(id); });
        return;
    }
    // Otherwise an attempt or its retry is under way and answers.
    if (open || it->attemptWanted)
        return;
    // Set before openConnection, which does nothing unless an attempt is wanted.
    it->attemptWanted = true;
    // One that was cancelled or failed may still be closing; the new one follows it.
    if (it->connection) {
        // The handler of the closed signal in openConnection sees this flag and starts the new
        // attempt.
        it->reopenWhenClosed = true;
        return;
    }
    openConnection(peripheralId);
}

// True when BlueZ lists the device on the adapter in use without a signal strength. One that BlueZ
// has forgotten gives false, as does one heard now, so neither is retried by the failure handler.
bool BlueZCentral::listedOutOfRange(const QBluetoothAddress &address) const
{
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    bool listed = false;
    for (const BlueZObjects::Object &o : objects) {
        const QVariantMap device = o.interfaces.value(BlueZObjects::kDeviceInterface);
        if (QBluetoothAddress(device.value(QStringLiteral("Address")).toString()) != address || !onAdapterInUse(device))
            continue;
        if (device.contains(QStringLiteral("RSSI")))
            return false;
        listed = true;
    }
    return listed;
}

void BlueZCentral::updateDiscovery()
{
    if (!m_agent)
        return;
    // The agent is shared, so it runs while a scan or at least one search needs it and stops when
    // the last of them ends.
    const bool wanted = m_state == CentralState::poweredOn && (m_scanWanted || !m_finding.isEmpty());
    if (wanted && !m_agent->isActive())
        m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    else if (!wanted && m_agent->isActive())
        m_agent->stop();
}

void BlueZCentral::find(const QString &peripheralId)
{
    // A search under way keeps its timeout; asking again does not extend it.
    if (m_finding.contains(peripheralId))
        return;
    qCInfo(lcPlatform, "BlueZ: %s is no longer listed; searching for it", qPrintable(peripheralId));
    // Success comes through onInterfacesAdded, which ends the search and opens the connection.
    // This timer handles the other outcome, and fails the attempt only if it is still wanted.
    m_finding.insert(peripheralId, m_scheduler.schedule(this, kFindTimeout, [this, id = peripheralId] {
        stopFinding(id);
        Peripheral &p = m_peripherals[id];
        if (!p.attemptWanted)
            return;
        p.attemptWanted = false;
        qCInfo(lcPlatform, "BlueZ: %s was not found", qPrintable(id));
        post([this, id] { emit failedToConnect(id, kNotFoundError); });
    }));
    // Needs the entry made above, since a search counts for discovery only once it is in
    // m_finding.
    updateDiscovery();
}

void BlueZCentral::stopFinding(const QString &peripheralId)
{
    if (const auto it = m_finding.find(peripheralId); it != m_finding.end()) {
        it->cancel();
        m_finding.erase(it);
        updateDiscovery();
    }
}

// Reached from a connect call, a retry timer, a closed connection and a finished search, so it may
// come late or twice. After a cancel and a new connect, for example, the old retry timer still
// fires, but finds a connection set and does nothing.
void BlueZCentral::openConnection(const QString &peripheralId)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end() || it->connection || !it->attemptWanted || m_state != CentralState::poweredOn)
        return;
    // BlueZ forgets a device only a scan found soon after the scan; it is
    // searched for again, not failed at once as unknown.
    if (BlueZObjects::devicePath(m_adapterAddress, it->info.address()).isEmpty()) {
        find(peripheralId);
        return;
    }
    auto *connection = new BlueZConnection(it->info, m_adapterAddress, m_scheduler, kServicesResolveTimeout, this);
    it->connection = connection;
    // The handlers below capture this by value, so each holds its own copy and does not depend on
    // the caller's string.
    const QString &id = peripheralId;
    QObject::connect(connection, &BlueZConnection::connected, this, [this, id, connection] {
        // A connection being closed is over, whatever it reports now.
        if (connection->isClosing())
            return;
        // The attempt is answered; a later connect call is then judged by the connection itself.
        m_peripherals[id].attemptWanted = false;
        post([this, id] { emit connected(id); });
    });
    QObject::connect(connection, &BlueZConnection::failedToConnect, this, [this, id, connection](const QString &error) {
        Peripheral &p = m_peripherals[id];
        if (!p.attemptWanted)
            return; // cancelled
        // BlueZ gives up on a device out of range after a while; a pending
        // connection waits for it instead, as the link expects. A device
        // BlueZ forgot, or one that connected but resolved nothing, fails.
        if (m_state == CentralState::poweredOn && connection->mayRetry() && listedOutOfRange(p.info.address())) {
            // attemptWanted stays set while waiting, so another connect call starts no second
            // attempt, and a cancel makes the timer's call do nothing.
            m_scheduler.schedule(this, kConnectRetryInterval, [this, id] { openConnection(id); });
            return;
        }
        p.attemptWanted = false;
        qCInfo(lcPlatform, "BlueZ: connecting %s failed: %s", qPrintable(id), qPrintable(error));
        post([this, id, error] { emit failedToConnect(id, error); });
    });
    QObject::connect(connection, &BlueZConnection::disconnected, this,
                     [this, id] { post([this, id] { emit disconnected(id, QString()); }); });
    // The pointer is cleared before reopening, since openConnection refuses while one is set. The
    // object is deleted later because this runs inside its own signal.
    QObject::connect(connection, &BlueZConnection::closed, this, [this, id, connection] {
        connection->deleteLater();
        Peripheral &p = m_peripherals[id];
        p.connection = nullptr;
        if (std::exchange(p.reopenWhenClosed, false))
            openConnection(id);
    });
    QObject::connect(connection, &BlueZConnection::servicesDiscovered, this, [this, id](const QString &error) {
        post([this, id, error] { emit servicesDiscovered(id, error); });
    });
    QObject::connect(connection, &BlueZConnection::characteristicsDiscovered, this,
                     [this, id](const QBluetoothUuid &service, const QString &error) {
                         post([this, id, service, error] { emit characteristicsDiscovered(id, service, error); });
                     });
    QObject::connect(connection, &BlueZConnection::notificationStateChanged, this,
                     [this, id](const QBluetoothUuid &characteristic, bool enabled, const QString &error) {
                         post([this, id, characteristic, enabled, error] {
                             emit notificationStateChanged(id, characteristic, enabled, error);
                         });
                     });
    QObject::connect(connection, &BlueZConnection::writeFailed, this,
                     [this, id](const QBluetoothUuid &characteristic, const QByteArray &value, const QString &error) {
                         // Not the value: it may be a login.
                         qCInfo(lcPlatform, "BlueZ: a write to %s failed: %s", qPrintable(id), qPrintable(error));
                         post([this, id, characteristic, value, error] {
                             emit writeFailed(id, characteristic, value, error);
                         });
                     });
    QObject::connect(connection, &BlueZConnection::valueUpdated, this,
                     [this, id](const QBluetoothUuid &characteristic, const QByteArray &value) {
                         post([this, id, characteristic, value] {
                             emit valueUpdated(id, characteristic, value, QString());
                         });
                     });
    // Opened last, when every handler is connected and the peripheral points to it, so that a
    // result reported during the call is not lost.
    connection->open();
}

void BlueZCentral::cancelPeripheralConnection(const QString &peripheralId)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end())
        return;
    // Cleared first, so that a failure, search timeout or retry that follows stays silent. It also
    // covers a reopening already asked for: openConnection runs once the old connection has
    // closed, but finds no attempt wanted.
    it->attemptWanted = false;
    stopFinding(peripheralId);
    if (it->connection)
        it->connection->close();
}

// The request is dropped without a signal when there is no connection; otherwise the answer comes
// as servicesDiscovered.
void BlueZCentral::discoverServices(const QString &peripheralId, const QList<QBluetoothUuid> &serviceUuids)
{
    if (BlueZConnection *c = connection(peripheralId))
        c->discoverServices(serviceUuids);
}

std::optional<QList<QBluetoothUuid>> BlueZCentral::services(const QString &peripheralId) const
{
    const BlueZConnection *c = connection(peripheralId);
    // None without a connection, which differs from an empty list.
    return c ? c->services() : std::nullopt;
}

void BlueZCentral::discoverCharacteristics(const QString &peripheralId, const QBluetoothUuid &service,
                                           const QList<QBluetoothUuid> &characteristicUuids)
{
    if (BlueZConnection *c = connection(peripheralId))
        c->discoverCharacteristics(service, characteristicUuids);
}

std::optional<QList<BleCharacteristic>> BlueZCentral::characteristics(const QString &peripheralId,
                                                                      const QBluetoothUuid &service) const
{
    const BlueZConnection *c = connection(peripheralId);
    return c ? c->characteristics(service) : std::nullopt;
}

void BlueZCentral::setNotifyValue(const QString &peripheralId, const QBluetoothUuid &service,
                                  const QBluetoothUuid &characteristic, bool enabled)
{
    if (BlueZConnection *c = connection(peripheralId))
        c->setNotifyValue(service, characteristic, enabled);
}

// Without a connection the value is dropped and no writeFailed follows; failures of an existing
// connection are passed on by the handler set in openConnection.
void BlueZCentral::writeValue(const QString &peripheralId, const QBluetoothUuid &service,
                              const QBluetoothUuid &characteristic, const QByteArray &value, BleWriteType type)
{
    if (BlueZConnection *c = connection(peripheralId))
        c->writeValue(service, characteristic, value, type);
}
