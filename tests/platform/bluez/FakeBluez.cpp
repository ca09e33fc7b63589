/*
 * Plays the part of bluetoothd on a D-Bus bus: it takes the name org.bluez and answers calls on
 * adapters, devices and GATT objects from one virtual object. m_devices holds the state by object
 * path, so a peer has one entry per adapter that saw it, while m_peers holds the peer's own
 * behaviour by address. Calls from the bus enter through handleMessage(), and tests use the public
 * setters; both end in helpers that change the state and send the matching signals. Writes to RX
 * are passed to the attached ControllerSimulator, whose lines return as changes of the TX value.
 */
#include "FakeBluez.h"

#include "platform/QtScheduler.h"
#include "sim/ControllerSimulator.h"
#include "sim/MemoryControllerNvStore.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDebug>

#include <algorithm>

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kService = QStringLiteral("org.bluez.GattService1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kDescriptor = QStringLiteral("org.bluez.GattDescriptor1");
// The standard Client Characteristic Configuration descriptor, which tells whether notifications
// are on.
const QString kCccUuid = QStringLiteral("00002902-0000-1000-8000-00805f9b34fb");

} // namespace

FakeBluez::FakeBluez() : m_scheduler(std::make_unique<QtScheduler>())
{
    // QtDBus can put these nested maps into a message only once their types are registered.
    qDBusRegisterMetaType<FakeInterfaceMap>();
    qDBusRegisterMetaType<FakeObjectMap>();
    Adapter first;
    first.name = kFirstAdapter;
    first.address = kAdapterAddress;
    Adapter second;
    second.name = kSecondAdapter;
    second.address = kSecondAdapterAddress;
    // The second adapter begins absent; a test brings it in with setAdapterPresent().
    second.present = false;
    m_adapters = {first, second};
}

FakeBluez::~FakeBluez()
{
    // The controllers are children of this object, but the scheduler and the stores they were
    // given are members, which are destroyed before QObject deletes its children. Deleting the
    // controllers here keeps that order right.
    for (Peer &p : m_peers)
        delete p.controller;
}

bool FakeBluez::start(const QString &address)
{
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-bluez"));
    // SubPath sends calls for all paths below "/" to handleMessage(), so objects can come and go
    // without being registered one by one. False is returned as soon as one step fails, for
    // instance when the name is taken.
    return m_bus.isConnected() && m_bus.registerService(QStringLiteral("org.bluez"))
           && m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
}

void FakeBluez::reset()
{
    // The name comes back first, so that clients see the signals below as coming from org.bluez.
    // Devices are then disconnected and withdrawn while their peers and controllers still exist,
    // since setConnected() closes the controller's session.
    setRunning(true);
    for (Adapter &a : m_adapters)
        setDiscovering(a, false);
    for (Device &d : m_devices) {
        setConnected(d, false);
        unexportDevice(d);
    }
    m_devices.clear();
    setAdapterPresent(true, kFirstAdapter);
    setPowered(true, kFirstAdapter);
    setAdapterPresent(false, kSecondAdapter);
    // Set directly, without a signal: the adapter was made absent on the line before.
    adapterNamed(kSecondAdapter).powered = true;
    for (Adapter &a : m_adapters)
        a.discoveryFilter.clear();
    // The controllers go before m_nvStores is cleared, because each was built on its store.
    for (Peer &p : m_peers)
        delete p.controller;
    m_peers.clear();
    m_pendingConnects.clear();
    m_nvStores.clear();
    m_writes.clear();
    m_connectAttempts = 0;
    // Done near the end because ending the scans and connections above may itself have started
    // timers.
    for (const TaskHandle &timer : std::as_const(m_temporaryTimers))
        timer.cancel();
    m_temporaryTimers.clear();
    m_temporaryTimeoutMs = kDefaultTemporaryTimeoutMs;
}

QString FakeBluez::devicePath(const QString &adapter, const QString &address)
{
    // A colon is not allowed in a D-Bus object path, so each one in the address becomes an
    // underscore, as BlueZ does it.
    return adapterPath(adapter) + QStringLiteral("/dev_")
           + QString(address).replace(QLatin1Char(':'), QLatin1Char('_'));
}

const FakeBluez::Adapter &FakeBluez::adapterNamed(const QString &name) const
{
    // An empty name means the first adapter, so tests with one adapter need not name it. An
    // unknown name ends the program, as it can only be a mistake in the test.
    const QString wanted = name.isEmpty() ? kFirstAdapter : name;
    for (const Adapter &a : m_adapters) {
        if (a.name == wanted)
            return a;
    }
    qFatal("the stand-in BlueZ has no adapter %s", qPrintable(wanted));
}

FakeBluez::Adapter &FakeBluez::adapterNamed(const QString &name)
{
    // The cast is sound because this overload runs on an object that is not const.
    return const_cast<Adapter &>(std::as_const(*this).adapterNamed(name));
}

FakeBluez::Adapter *FakeBluez::adapterAt(const QString &path)
{
    for (Adapter &a : m_adapters) {
        // An absent adapter is not found, although its entry stays in m_adapters.
        if (a.present && adapterPath(a.name) == path)
            return &a;
    }
    return nullptr;
}

// The pointers lead into m_devices and hold until an entry is added or removed. There may be
// several for one address, one for each adapter.
QList<FakeBluez::Device *> FakeBluez::objectsOf(const QString &address)
{
    QList<Device *> list;
    for (Device &d : m_devices) {
        if (d.address == address)
            list.append(&d);
    }
    return list;
}

QVariantMap FakeBluez::adapterProperties(const Adapter &a) const
{
    // The casts settle the type on the wire: quint32 is sent as an unsigned D-Bus integer, where a
    // plain int would be sent as a signed one.
    return {
        {QStringLiteral("Address"), a.address},
        {QStringLiteral("AddressType"), QStringLiteral("public")},
        {QStringLiteral("Name"), QStringLiteral("fakehost")},
        {QStringLiteral("Alias"), QStringLiteral("fakehost")},
        {QStringLiteral("Class"), quint32(0)},
        {QStringLiteral("Powered"), a.powered},
        {QStringLiteral("Discoverable"), false},
        {QStringLiteral("DiscoverableTimeout"), quint32(180)},
        {QStringLiteral("Pairable"), true},
        {QStringLiteral("PairableTimeout"), quint32(0)},
        {QStringLiteral("Discovering"), a.discovering},
        {QStringLiteral("UUIDs"), QStringList()},
        {QStringLiteral("Modalias"), QStringLiteral("usb:v1D6Bp0246d0542")},
    };
}

QVariantMap FakeBluez::deviceProperties(const Device &d) const
{
    // Without a name the alias is the address with dashes for colons, as BlueZ shows it.
    QVariantMap p{
        {QStringLiteral("Address"), d.address},
        {QStringLiteral("AddressType"), QStringLiteral("random")},
        {QStringLiteral("Alias"),
         d.name.isEmpty() ? QString(d.address).replace(QLatin1Char(':'), QLatin1Char('-')) : d.name},
        {QStringLiteral("Paired"), false},
        {QStringLiteral("Bonded"), false},
        {QStringLiteral("Trusted"), false},
        {QStringLiteral("Blocked"), false},
        {QStringLiteral("LegacyPairing"), false},
        {QStringLiteral("Connected"), d.connected},
        {QStringLiteral("ServicesResolved"), d.servicesResolved},
        {QStringLiteral("UUIDs"), deviceUuids(d)},
        {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(adapterPath(d.adapter)))},
    };
    // Name and RSSI are left out altogether while unknown, so a client has to cope with their
    // absence instead of reading an empty or zero value.
    if (!d.name.isEmpty())
        p.insert(QStringLiteral("Name"), d.name);
    if (d.rssi)
        p.insert(QStringLiteral("RSSI"), QVariant::fromValue(*d.rssi));
    return p;
}

// Builds the GATT tree of a device from its present state. The same map serves GetManagedObjects,
// the signals on connecting and those on disconnecting. The peer's settings are read anew each
// time, so hasTx must not change during a connection, or the objects withdrawn would differ from
// those announced.
FakeObjectMap FakeBluez::gattObjects(const Device &d) const
{
    FakeObjectMap map;
    const auto path = [](const QString &p) { return QVariant::fromValue(QDBusObjectPath(p)); };
    const QString device = devicePath(d.adapter, d.address);
    // The handle is read from the last four digits of the path, as hexadecimal: service0006 gives
    // 6, and service0010 gives 16.
    const auto addService = [&](const QString &at, const QString &uuid) {
        map.insert(QDBusObjectPath(at), {{kService,
                                          {{QStringLiteral("UUID"), uuid},
                                           {QStringLiteral("Primary"), true},
                                           {QStringLiteral("Device"), path(device)},
                                           {QStringLiteral("Includes"), QVariant::fromValue(QList<QDBusObjectPath>())},
                                           {QStringLiteral("Handle"), quint16(at.right(4).toUShort(nullptr, 16))}}}});
    };
    const auto addCharacteristic = [&](const QString &at, const QString &service, const QString &uuid,
                                       const QStringList &flags, const QByteArray &value) {
        QVariantMap properties{{QStringLiteral("UUID"), uuid},
                               {QStringLiteral("Service"), path(service)},
                               {QStringLiteral("Value"), value},
                               {QStringLiteral("Flags"), flags},
                               {QStringLiteral("MTU"), quint16(kMtu)},
                               {QStringLiteral("Handle"), quint16(at.right(4).toUShort(nullptr, 16))}};
        // These properties exist only where the flags allow the operation, so a client can tell
        // from their presence what the characteristic supports.
        if (flags.contains(QStringLiteral("write-without-response")))
            properties.insert(QStringLiteral("WriteAcquired"), false);
        if (flags.contains(QStringLiteral("notify")))
            properties.insert(QStringLiteral("NotifyAcquired"), false);
        if (flags.contains(QStringLiteral("notify")) || flags.contains(QStringLiteral("indicate")))
            properties.insert(QStringLiteral("Notifying"), false);
        map.insert(QDBusObjectPath(at), {{kCharacteristic, properties}});
    };
    // The value is two bytes, low byte first: 01 00 with notifications on, 00 00 with them off.
    const auto addCcc = [&](const QString &at, const QString &characteristic, bool on) {
        map.insert(QDBusObjectPath(at),
                   {{kDescriptor,
                     {{QStringLiteral("UUID"), kCccUuid},
                      {QStringLiteral("Characteristic"), path(characteristic)},
                      {QStringLiteral("Value"), on ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000")}}}});
    };

    // The services every bluetoothd peer offers, as a central sees them.
    const QString gap = device + QStringLiteral("/service0001");
    addService(gap, kGapUuid);
    // value() gives a default peer for an unknown address and, unlike the index operator, adds
    // none, which this const method needs.
    addCharacteristic(gap + QStringLiteral("/char0002"), gap, QStringLiteral("00002a00-0000-1000-8000-00805f9b34fb"),
                      {QStringLiteral("read")}, m_peers.value(d.address).gapName.toUtf8());
    addCharacteristic(gap + QStringLiteral("/char0004"), gap, QStringLiteral("00002a01-0000-1000-8000-00805f9b34fb"),
                      {QStringLiteral("read")}, QByteArray::fromHex("0000"));
    const QString gatt = device + QStringLiteral("/service0006");
    addService(gatt, kGattUuid);
    addCharacteristic(gatt + QStringLiteral("/char0007"), gatt, QStringLiteral("00002a05-0000-1000-8000-00805f9b34fb"),
                      {QStringLiteral("indicate")}, QByteArray());
    addCcc(gatt + QStringLiteral("/char0007/desc0009"), gatt + QStringLiteral("/char0007"), false);

    addService(servicePath(d), kServiceUuid);
    addCharacteristic(rxPath(d), servicePath(d), kRxUuid, m_peers.value(d.address).rxFlags, QByteArray());
    // A peer set to have no TX gets neither the characteristic nor its descriptor, so calls on
    // those paths are answered as to an unknown object.
    if (m_peers.value(d.address).hasTx) {
        addCharacteristic(txPath(d), servicePath(d), kTxUuid, {QStringLiteral("notify")}, d.txValue);
        // addCharacteristic() has just put false here; the true state has to be written after it.
        map[QDBusObjectPath(txPath(d))][kCharacteristic].insert(QStringLiteral("Notifying"), d.txNotifying);
        addCcc(cccPath(d), txPath(d), d.txNotifying);
    }

    const QString info = device + QStringLiteral("/service0010");
    addService(info, kDeviceInfoUuid);
    addCharacteristic(info + QStringLiteral("/char0011"), info, QStringLiteral("00002a50-0000-1000-8000-00805f9b34fb"),
                      {QStringLiteral("read")}, QByteArray::fromHex("020000000000"));
    return map;
}

FakeObjectMap FakeBluez::objects() const
{
    // The whole tree is rebuilt at each call, so a reply cannot lag behind the state. Only
    // exported devices are in it, and their GATT objects only between resolving the services and
    // disconnecting.
    FakeObjectMap map;
    for (const Adapter &a : m_adapters) {
        if (a.present)
            map.insert(QDBusObjectPath(adapterPath(a.name)), {{kAdapter, adapterProperties(a)}});
    }
    for (const Device &d : m_devices) {
        if (!d.exported)
            continue;
        map.insert(QDBusObjectPath(devicePath(d.adapter, d.address)), {{kDevice, deviceProperties(d)}});
        if (d.gattExported)
            map.insert(gattObjects(d));
    }
    return map;
}

std::optional<FakeInterfaceMap> FakeBluez::interfacesAt(const QString &path) const
{
    const FakeObjectMap map = objects();
    const auto it = map.constFind(QDBusObjectPath(path));
    if (it == map.cend())
        return std::nullopt;
    return it.value();
}

FakeBluez::Device *FakeBluez::deviceAt(const QString &path)
{
    for (Device &d : m_devices) {
        const QString at = devicePath(d.adapter, d.address);
        // A path below the device, such as that of a characteristic, leads to the device too. The
        // slash keeps out a path that merely begins with the same text.
        if (d.exported && (path == at || path.startsWith(at + QLatin1Char('/'))))
            return &d;
    }
    return nullptr;
}

void FakeBluez::emitAdded(const QString &path, const FakeInterfaceMap &interfaces)
{
    // Sent from "/", where the object manager lives; the object concerned is the first argument.
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager,
                                                     QStringLiteral("InterfacesAdded"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
    m_bus.send(signal);
}

void FakeBluez::emitRemoved(const QString &path, const QStringList &interfaces)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager,
                                                     QStringLiteral("InterfacesRemoved"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << interfaces;
    m_bus.send(signal);
}

// The invalidated names are those of properties that lost their value without getting a new one,
// as RSSI does when a scan ends.
void FakeBluez::emitChanged(const QString &path, const QString &interface, const QVariantMap &changed,
                            const QStringList &invalidated)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
    signal << interface << changed << invalidated;
    m_bus.send(signal);
}

void FakeBluez::exportDevice(Device &d)
{
    // A device on an absent adapter stays hidden. Its entry is kept, but bringing the adapter back
    // does not announce it; it has to be advertised or added again.
    if (d.exported || !adapterNamed(d.adapter).present)
        return;
    // The flag is set before the signal, so a client that asks for the objects in answer finds the
    // device among them.
    d.exported = true;
    emitAdded(devicePath(d.adapter, d.address), {{kDevice, deviceProperties(d)}});
}

void FakeBluez::unexportDevice(Device &d)
{
    if (!d.exported)
        return;
    d.exported = false;
    emitRemoved(devicePath(d.adapter, d.address), {kDevice});
}

// As bluetoothd removes a device: disconnected, its object gone, a pending Connect failed.
void FakeBluez::forget(Device &d)
{
    const QString path = devicePath(d.adapter, d.address);
    // Disconnecting comes first, so the GATT objects are withdrawn before the device they hang
    // from. The entry itself stays in m_devices, no longer exported, and advertise() then treats
    // the device as new.
    setConnected(d, false);
    unexportDevice(d);
    d.rssi.reset();
    // take() also empties the list, so a held Connect() is answered once.
    for (const QDBusMessage &call : m_pendingConnects.take(path))
        replyError(call, QStringLiteral("org.bluez.Error.Failed"), QStringLiteral("Device removed"));
}

// As bluetoothd 5.66 does, Connected=true is signalled just before the
// Connect() reply; the GATT objects follow it (see resolveServices).
void FakeBluez::setConnected(Device &d, bool connected)
{
    // Nothing is signalled when nothing changes, so callers may disconnect a device without asking
    // first whether it is connected.
    if (d.connected == connected)
        return;
    const QString path = devicePath(d.adapter, d.address);
    d.connected = connected;
    if (connected) {
        // A connected device must not be dropped by the countdown that began when the scan ended.
        m_temporaryTimers.take(path).cancel();
        emitChanged(path, kDevice, {{QStringLiteral("Connected"), true}});
        return;
    }
    d.servicesResolved = false;
    d.txNotifying = false;
    // The controller loses its client together with the link; no line may reach a later connection
    // before StartNotify opens the session again.
    if (ControllerSimulator *controller = m_peers.value(d.address).controller)
        controller->setSessionOpen(false);
    emitChanged(path, kDevice, {{QStringLiteral("ServicesResolved"), false}, {QStringLiteral("Connected"), false}});
    if (d.gattExported) {
        // Each GATT object is withdrawn with a signal of its own, after the device was reported as
        // disconnected.
        const FakeObjectMap gatt = gattObjects(d);
        for (auto it = gatt.cbegin(); it != gatt.cend(); ++it)
            emitRemoved(it.key().path(), it.value().keys());
        d.gattExported = false;
    }
    // A device that only a scan found starts counting down again once its connection is over.
    startTemporaryTimer(d);
}

// As bluetoothd does after answering Connect(): the GATT objects, then
// ServicesResolved with the full UUID list, then the GAP name read from the peer.
void FakeBluez::resolveServices(const QString &path)
{
    // Nothing is done for a device that is gone or disconnected, for a peer set not to resolve, or
    // when the objects are already out. A peer that does not resolve stays connected without GATT
    // objects, which lets a test check a client's timeout.
    const auto it = m_devices.find(path);
    if (it == m_devices.end() || !it->connected || !peer(it->address).resolvesServices || it->gattExported)
        return;
    Device &d = *it;
    d.gattExported = true;
    const FakeObjectMap gatt = gattObjects(d);
    for (auto g = gatt.cbegin(); g != gatt.cend(); ++g)
        emitAdded(g.key().path(), g.value());
    // Must come before deviceUuids(), which gives the advertised list for as long as this is
    // false.
    d.servicesResolved = true;
    emitChanged(path, kDevice, {{QStringLiteral("UUIDs"), deviceUuids(d)}, {QStringLiteral("ServicesResolved"), true}});
    const QString gapName = peer(d.address).gapName;
    // The name read from the peer replaces an advertised one that differs; an equal or empty one
    // causes no signal.
    if (!gapName.isEmpty() && gapName != d.name) {
        d.name = gapName;
        emitChanged(path, kDevice, {{QStringLiteral("Name"), d.name}, {QStringLiteral("Alias"), d.name}});
    }
}

QStringList FakeBluez::deviceUuids(const Device &d) const
{
    // Before the services are resolved, only what was advertised is known.
    if (!d.servicesResolved)
        return d.uuids;
    // The services found on the peer come first, then the advertised ones not yet listed, so none
    // of these appears twice. The controller's service is added even if the advertisement left it
    // out.
    QStringList uuids{kGapUuid, kGattUuid, kDeviceInfoUuid};
    for (const QString &u : d.uuids) {
        if (!uuids.contains(u))
            uuids.append(u);
    }
    if (!uuids.contains(kServiceUuid))
        uuids.append(kServiceUuid);
    return uuids;
}

void FakeBluez::startTemporaryTimer(Device &d)
{
    // The countdown applies to a device found by a scan, still listed, not connected, and on an
    // adapter that is no longer scanning. Devices from addKnownDevice() are not temporary and
    // stay.
    if (!d.temporary || !d.exported || d.connected || adapterNamed(d.adapter).discovering)
        return;
    const QString path = devicePath(d.adapter, d.address);
    m_temporaryTimers.insert(path,
                             m_scheduler->schedule(this, std::chrono::milliseconds(m_temporaryTimeoutMs), [this, path] {
                                 // The device is looked up again by its path, since the entry may
                                 // be gone or connected by the time this runs; a captured
                                 // reference could dangle.
                                 const auto it = m_devices.find(path);
                                 if (it == m_devices.end() || it->connected || !it->temporary)
                                     return;
                                 m_temporaryTimers.remove(path);
                                 forget(*it);
                             }));
}

void FakeBluez::setDiscovering(Adapter &a, bool discovering)
{
    if (a.discovering == discovering)
        return;
    // Set before anything else, because startTemporaryTimer() below does nothing while the adapter
    // counts as scanning.
    a.discovering = discovering;
    // An absent adapter has no object, so its state changes without a signal.
    if (!a.present)
        return;
    emitChanged(adapterPath(a.name), kAdapter, {{QStringLiteral("Discovering"), discovering}});
    // The slash at the end keeps out an adapter whose name merely begins with this one.
    const QString prefix = adapterPath(a.name) + QLatin1Char('/');
    if (discovering) {
        // keys() returns a copy, so entries can be taken out of the map during the loop.
        for (const QString &path : m_temporaryTimers.keys()) {
            if (path.startsWith(prefix))
                m_temporaryTimers.take(path).cancel();
        }
        return;
    }
    // bluetoothd forgets the signal strengths it had, and later the devices only a scan found.
    for (Device &d : m_devices) {
        if (d.adapter != a.name)
            continue;
        if (d.exported && d.rssi) {
            d.rssi.reset();
            // RSSI is reported as invalidated, with no new value, which is how a client learns
            // that the device is no longer being heard.
            emitChanged(devicePath(d.adapter, d.address), kDevice, {}, {QStringLiteral("RSSI")});
        }
        startTemporaryTimer(d);
    }
}

// Adds a device that BlueZ already knows, without any scan: it has no signal strength and no
// countdown. For a device that is already listed the fields change without a signal.
void FakeBluez::addKnownDevice(const QString &address, const QString &name, const QStringList &uuids,
                               const QString &adapter)
{
    const QString on = adapter.isEmpty() ? kFirstAdapter : adapter;
    peer(address);
    Device &d = m_devices[devicePath(on, address)];
    d.adapter = on;
    d.address = address;
    d.name = name;
    d.uuids = uuids;
    d.rssi.reset();
    d.temporary = false;
    exportDevice(d);
}

void FakeBluez::advertise(const QString &address, const QString &name, const QStringList &uuids, qint16 rssi)
{
    peer(address);
    for (const Adapter &a : std::as_const(m_adapters)) {
        // An advertisement is heard by each adapter that is present, powered and scanning; if
        // there is none it is lost, so a test has to start the scan first.
        if (!a.present || !a.powered || !a.discovering)
            continue;
        const QString path = devicePath(a.name, address);
        // Worked out before the index operator below, which creates a missing entry. A device that
        // was removed still has its entry but is not exported, so it counts as new and is
        // announced with InterfacesAdded.
        const bool known = m_devices.contains(path) && m_devices[path].exported;
        Device &d = m_devices[path];
        d.adapter = a.name;
        d.address = address;
        d.uuids = uuids;
        if (!known) {
            d.name = name;
            d.rssi = rssi;
            d.temporary = true;
            exportDevice(d);
            continue;
        }
        // One signal for all that changed, as bluetoothd sends it; an advertised
        // complete name replaces the one read before.
        QVariantMap changed;
        // The same strength as before is no change: two advertisements at -60 give one signal, or
        // none for the second if nothing else differs.
        if (d.rssi != rssi)
            changed.insert(QStringLiteral("RSSI"), QVariant::fromValue(rssi));
        d.rssi = rssi;
        // An advertisement without a name leaves the known name alone.
        if (!name.isEmpty() && name != d.name) {
            d.name = name;
            changed.insert(QStringLiteral("Name"), name);
            changed.insert(QStringLiteral("Alias"), name);
        }
        if (!changed.isEmpty())
            emitChanged(path, kDevice, changed);
    }
}

// Takes effect when services are next resolved; the device keeps its present name until then.
void FakeBluez::setGapName(const QString &address, const QString &name)
{
    peer(address).gapName = name;
}

void FakeBluez::setPowered(bool powered, const QString &adapter)
{
    Adapter &a = adapterNamed(adapter);
    if (a.powered == powered)
        return;
    if (!powered) {
        // Scanning and connections end before Powered is reported false, so a client sees their
        // end first. The devices remain listed.
        setDiscovering(a, false);
        for (Device &d : m_devices) {
            if (d.adapter == a.name)
                setConnected(d, false);
        }
    }
    a.powered = powered;
    if (a.present)
        emitChanged(adapterPath(a.name), kAdapter, {{QStringLiteral("Powered"), powered}});
}

void FakeBluez::setAdapterPresent(bool present, const QString &adapter)
{
    Adapter &a = adapterNamed(adapter);
    if (a.present == present)
        return;
    if (!present) {
        // The adapter still counts as present here, otherwise the end of the scan would not be
        // signalled. The devices are withdrawn next and the adapter last, so no device is left
        // listed under a missing adapter.
        setDiscovering(a, false);
        for (Device &d : m_devices) {
            if (d.adapter != a.name)
                continue;
            setConnected(d, false);
            unexportDevice(d);
        }
        a.present = false;
        emitRemoved(adapterPath(a.name), {kAdapter});
        return;
    }
    a.present = true;
    emitAdded(adapterPath(a.name), {{kAdapter, adapterProperties(a)}});
}

void FakeBluez::setRunning(bool running)
{
    // Only the bus name comes and goes, as when bluetoothd stops and starts again; adapters,
    // devices and connections keep their state.
    if (running)
        m_bus.registerService(QStringLiteral("org.bluez"));
    else
        m_bus.unregisterService(QStringLiteral("org.bluez"));
}

void FakeBluez::dropConnection(const QString &address)
{
    // The link is ended on each adapter that holds one, without a call from the client.
    for (Device *d : objectsOf(address))
        setConnected(*d, false);
}

void FakeBluez::setConnectable(const QString &address, bool connectable)
{
    peer(address).connectable = connectable;
}

void FakeBluez::setRxFlags(const QString &address, const QStringList &flags)
{
    // Used both for the flags shown to the client and for checking its writes, so the two agree.
    peer(address).rxFlags = flags;
}

void FakeBluez::setHasTx(const QString &address, bool hasTx)
{
    peer(address).hasTx = hasTx;
}

// With this on, Connect() gets no answer. Turning it off does not release the calls already held;
// removing the device answers them with an error.
void FakeBluez::setConnectHangs(const QString &address, bool hangs)
{
    peer(address).connectHangs = hangs;
}

void FakeBluez::setResolvesServices(const QString &address, bool resolves)
{
    peer(address).resolvesServices = resolves;
}

void FakeBluez::removeDevice(const QString &address)
{
    for (Device *d : objectsOf(address))
        forget(*d);
}

// Ends the notifications while the link stays up, which a client sees only from the Notifying
// property. The controller's session closes as it does after StopNotify.
void FakeBluez::stopNotifications(const QString &address)
{
    for (Device *d : objectsOf(address)) {
        if (!d->connected || !d->txNotifying)
            continue;
        d->txNotifying = false;
        if (ControllerSimulator *controller = m_peers.value(address).controller)
            controller->setSessionOpen(false);
        emitChanged(txPath(*d), kCharacteristic, {{QStringLiteral("Notifying"), false}});
    }
}

void FakeBluez::failNextWrites(const QString &address, int n)
{
    // Counted per write that passes the flag check: with 2, the next two fail and the third
    // reaches the controller.
    peer(address).failWrites = n;
}

void FakeBluez::attachController(const QString &address, const QString &pin)
{
    Peer &p = peer(address);
    // The former controller goes first, because putting the new store into m_nvStores lets go of
    // the one it was built on. The new one starts with an empty store, so nothing is carried over.
    delete p.controller;
    SimulatorSettings settings;
    settings.factoryPin = pin;
    auto store = std::make_shared<MemoryControllerNvStore>();
    // The map keeps the store alive; the controller is only given a reference to it.
    m_nvStores.insert(address, store);
    p.controller = new ControllerSimulator(*m_scheduler, *store, settings, this);
    // What the controller says goes out as a TX notification. Attaching opens no session:
    // StartNotify does that, so attach before the client subscribes.
    QObject::connect(p.controller, &ControllerSimulator::lineOut, this,
                     [this, address](const QString &line) { notify(address, line.toUtf8()); });
}

void FakeBluez::notify(const QString &address, const QByteArray &value)
{
    for (Device *d : objectsOf(address)) {
        // A line is dropped if the client is not connected or has not subscribed, as a real peer's
        // notification would be.
        if (!d->connected || !d->txNotifying)
            continue;
        // Kept so that ReadValue on TX gives the last value that was sent.
        d->txValue = value;
        emitChanged(txPath(*d), kCharacteristic, {{QStringLiteral("Value"), value}});
    }
}

bool FakeBluez::isDiscovering(const QString &adapter) const
{
    // With no adapter named, one that is scanning is enough; isConnected() and isListed() treat an
    // empty name the same way.
    if (!adapter.isEmpty())
        return adapterNamed(adapter).discovering;
    return std::any_of(m_adapters.cbegin(), m_adapters.cend(), [](const Adapter &a) { return a.discovering; });
}

bool FakeBluez::isConnected(const QString &address, const QString &adapter) const
{
    return std::any_of(m_devices.cbegin(), m_devices.cend(), [&](const Device &d) {
        return d.address == address && d.connected && (adapter.isEmpty() || d.adapter == adapter);
    });
}

bool FakeBluez::isListed(const QString &address, const QString &adapter) const
{
    return std::any_of(m_devices.cbegin(), m_devices.cend(), [&](const Device &d) {
        return d.address == address && d.exported && (adapter.isEmpty() || d.adapter == adapter);
    });
}

bool FakeBluez::isNotifying(const QString &address) const
{
    return std::any_of(m_devices.cbegin(), m_devices.cend(),
                       [&](const Device &d) { return d.address == address && d.txNotifying; });
}

QString FakeBluez::deviceName(const QString &address) const
{
    // Gives the name on the first listed object for this address, and an empty one if there is
    // none.
    for (const Device &d : m_devices) {
        if (d.address == address && d.exported)
            return d.name;
    }
    return {};
}

ControllerSimulator *FakeBluez::controller(const QString &address) const
{
    // Null when no controller was attached to this address, or when the peer is unknown.
    return m_peers.value(address).controller;
}

// QDBusVirtualObject requires this method; the empty text means that introspection describes no
// interfaces.
QString FakeBluez::introspect(const QString &) const
{
    return {};
}

void FakeBluez::replyError(const QDBusMessage &message, const QString &name, const QString &text)
{
    m_bus.send(message.createErrorReply(name, text));
}

// Sorts the calls by interface and path. True means that a reply was sent or is being held back;
// with false QtDBus answers the caller with an error of its own.
bool FakeBluez::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // With this variable set, each method call is printed along with its arguments, which helps to
    // see what a client asked for.
    if (qEnvironmentVariableIsSet("FAKE_BLUEZ_TRACE"))
        qDebug() << "fake bluez:" << message.path() << message.interface() << message.member() << message.arguments();
    const QString path = message.path();
    const QString interface = message.interface();
    if (interface == kObjectManager && path == QLatin1String("/")
        && message.member() == QLatin1String("GetManagedObjects")) {
        m_bus.send(message.createReply(QVariant::fromValue(objects())));
        return true;
    }
    if (interface == kProperties)
        return handleProperties(message);
    // Once past this check the object exists and has the interface, so the pointer from
    // adapterAt() below can be used without a test of its own.
    if (!interfacesAt(path) || !interfacesAt(path)->contains(interface)) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), path);
        return true;
    }
    if (interface == kAdapter)
        return handleAdapter(message, *adapterAt(path));
    Device *d = deviceAt(path);
    if (!d)
        return false;
    if (interface == kDevice)
        return handleDevice(message, *d);
    // Characteristics other than RX and TX, such as the device name, can only be read, so they
    // share one handler that looks the value up in the tree.
    if (interface == kCharacteristic && path != rxPath(*d) && path != txPath(*d))
        return handleGenericAttribute(message, path);
    if (interface == kCharacteristic)
        return handleCharacteristic(message, *d, path == rxPath(*d));
    if (interface == kDescriptor && path != cccPath(*d))
        return handleGenericAttribute(message, path);
    if (interface == kDescriptor)
        return handleDescriptor(message, *d);
    return false;
}

bool FakeBluez::handleProperties(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    const std::optional<FakeInterfaceMap> interfaces = interfacesAt(message.path());
    // The first argument of Get, GetAll and Set names the interface. If it is missing the name is
    // empty, and the call is refused like one for an unknown interface.
    const QString interface = args.value(0).toString();
    if (!interfaces || !interfaces->contains(interface)) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("No such interface"));
        return true;
    }
    const QVariantMap properties = interfaces->value(interface);
    if (message.member() == QLatin1String("GetAll")) {
        m_bus.send(message.createReply(properties));
        return true;
    }
    const QString name = args.value(1).toString();
    if (message.member() == QLatin1String("Get")) {
        if (!properties.contains(name))
            replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                       QStringLiteral("No such property"));
        else
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
        return true;
    }
    if (message.member() == QLatin1String("Set") && interface == kAdapter && name == QLatin1String("Powered")) {
        // The reply goes out before the change, so the client has its answer before
        // PropertiesChanged arrives. The last part of the path is the adapter's name.
        m_bus.send(message.createReply());
        setPowered(args.value(2).value<QDBusVariant>().variant().toBool(), message.path().section(u'/', -1));
        return true;
    }
    replyError(message, QStringLiteral("org.bluez.Error.NotSupported"), message.member());
    return true;
}

bool FakeBluez::handleAdapter(const QDBusMessage &message, Adapter &a)
{
    const QString member = message.member();
    if (member == QLatin1String("SetDiscoveryFilter")) {
        // The filter is stored but advertise() does not consult it: a test decides by itself what
        // is heard.
        a.discoveryFilter = qdbus_cast<QVariantMap>(message.arguments().value(0));
        m_bus.send(message.createReply());
    } else if (member == QLatin1String("StartDiscovery")) {
        if (!a.powered) {
            replyError(message, QStringLiteral("org.bluez.Error.NotReady"), QStringLiteral("Resource Not Ready"));
            return true;
        }
        m_bus.send(message.createReply());
        // If the adapter is already scanning, the call succeeds and sends no further signal.
        setDiscovering(a, true);
    } else if (member == QLatin1String("StopDiscovery")) {
        if (!a.discovering) {
            replyError(message, QStringLiteral("org.bluez.Error.Failed"), QStringLiteral("No discovery started"));
            return true;
        }
        m_bus.send(message.createReply());
        setDiscovering(a, false);
    } else if (member == QLatin1String("RemoveDevice")) {
        const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
        if (Device *d = deviceAt(path)) {
            // Disconnecting before withdrawing the device takes its GATT objects off the bus
            // first.
            setConnected(*d, false);
            unexportDevice(*d);
        }
        m_bus.send(message.createReply());
    } else {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }
    return true;
}

bool FakeBluez::handleDevice(const QDBusMessage &message, Device &d)
{
    const QString member = message.member();
    if (member == QLatin1String("Connect")) {
        // bluetoothd answers at once for a device that is connected.
        if (d.connected) {
            m_bus.send(message.createReply());
            return true;
        }
        // Attempts that fail or are held count too; a call for a device already connected does
        // not.
        ++m_connectAttempts;
        if (!adapterNamed(d.adapter).powered || !peer(d.address).connectable) {
            replyError(message, QStringLiteral("org.bluez.Error.Failed"),
                       QStringLiteral("le-connection-abort-by-local"));
            return true;
        }
        if (peer(d.address).connectHangs) {
            // Tells QtDBus to send no reply of its own. The call is kept under the device's path
            // until forget() answers it with an error.
            message.setDelayedReply(true);
            m_pendingConnects[devicePath(d.adapter, d.address)].append(message);
            return true;
        }
        setConnected(d, true);
        m_bus.send(message.createReply());
        // The GATT objects follow the reply, so a client has to wait for ServicesResolved and
        // cannot count on finding them when Connect() returns.
        resolveServices(devicePath(d.adapter, d.address));
    } else if (member == QLatin1String("Disconnect")) {
        setConnected(d, false);
        m_bus.send(message.createReply());
    } else {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }
    return true;
}

// Serves the two characteristics of the controller: rx is true for the one the client writes to
// and false for the one that notifies.
bool FakeBluez::handleCharacteristic(const QDBusMessage &message, Device &d, bool rx)
{
    const QString member = message.member();
    const QVariantList args = message.arguments();
    if (!d.connected) {
        replyError(message, QStringLiteral("org.bluez.Error.NotConnected"), QStringLiteral("Not connected"));
        return true;
    }
    if (member == QLatin1String("ReadValue")) {
        m_bus.send(message.createReply(rx ? QByteArray() : d.txValue));
    } else if (member == QLatin1String("WriteValue") && rx) {
        const QByteArray value = args.value(0).toByteArray();
        // A write without a type counts as a request.
        const QString type =
            qdbus_cast<QVariantMap>(args.value(1)).value(QStringLiteral("type"), QStringLiteral("request")).toString();
        // Each kind of write needs its own flag: a "command" sent to a peer that only offers
        // "write" is refused as not permitted.
        const QString flag = type == QLatin1String("command") ? QStringLiteral("write-without-response")
                                                              : QStringLiteral("write");
        if (!peer(d.address).rxFlags.contains(flag)) {
            replyError(message, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Write not permitted"));
            return true;
        }
        // Checked after the flags, so a write that is not permitted does not use up a planned
        // failure.
        if (peer(d.address).failWrites > 0) {
            --peer(d.address).failWrites;
            replyError(message, QStringLiteral("org.bluez.Error.Failed"),
                       QStringLiteral("Operation failed with ATT error: 0x0e"));
            return true;
        }
        // Only accepted writes are recorded; the refused and failed ones have returned above.
        m_writes.append({d.address, value, type, d.adapter});
        // The reply goes first, so whatever the controller answers with reaches the client after
        // the write has been confirmed.
        m_bus.send(message.createReply());
        if (ControllerSimulator *controller = peer(d.address).controller)
            controller->receive(QString::fromUtf8(value));
    } else if ((member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) && !rx) {
        const bool on = member == QLatin1String("StartNotify");
        m_bus.send(message.createReply());
        // Asking again for the present state succeeds without a signal.
        if (d.txNotifying != on) {
            d.txNotifying = on;
            emitChanged(txPath(d), kCharacteristic, {{QStringLiteral("Notifying"), on}});
        }
        // Opened after txNotifying is set, since notify() drops lines while it is false and the
        // first ones sent on opening would be lost.
        if (ControllerSimulator *controller = peer(d.address).controller)
            controller->setSessionOpen(on);
    } else {
        replyError(message, QStringLiteral("org.bluez.Error.NotSupported"), member);
    }
    return true;
}

bool FakeBluez::handleDescriptor(const QDBusMessage &message, Device &d)
{
    // Reports the same two bytes as the descriptor in gattObjects(), following the state that
    // StartNotify and StopNotify set.
    if (message.member() == QLatin1String("ReadValue")) {
        m_bus.send(message.createReply(d.txNotifying ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000")));
        return true;
    }
    // bluetoothd keeps the client configuration to itself; StartNotify is the way.
    replyError(message, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Write not permitted"));
    return true;
}

bool FakeBluez::handleGenericAttribute(const QDBusMessage &message, const QString &path)
{
    const std::optional<FakeInterfaceMap> interfaces = interfacesAt(path);
    // The value comes from the freshly built tree, so reading the device name gives the one last
    // set with setGapName(). Calls other than a read are refused.
    if (message.member() == QLatin1String("ReadValue") && interfaces) {
        const QVariantMap properties = interfaces->value(message.interface());
        m_bus.send(message.createReply(properties.value(QStringLiteral("Value")).toByteArray()));
        return true;
    }
    replyError(message, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Not permitted"));
    return true;
}
