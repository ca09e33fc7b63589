/*
 * Answers questions about BlueZ's objects by taking a snapshot of them with one blocking D-Bus
 * call and filtering it by interface and property. managedObjects() does the bus work;
 * devicePath() and characteristicPaths() each fetch a fresh snapshot, while adapters() sorts
 * through a list the caller already holds. Nothing is kept between calls, so a returned path is
 * only as current as the snapshot behind it. A missing bus, a failed call and a reply of another
 * shape end in an empty list, and from there in an empty path or hash.
 */
#include "BlueZObjects.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>

namespace {

// Enough for a local daemon; keeps start-up from hanging on a stuck bus.
constexpr int kCallTimeoutMs = 3000;

} // namespace

QList<BlueZObjects::Object> BlueZObjects::managedObjects()
{
    QList<Object> objects;
    QDBusConnection bus = QDBusConnection::systemBus();
    // A call to an activatable name can make the bus start its service, so the owner is looked up
    // before calling.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return objects;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kObjectManager,
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return objects;
    const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
    // The extraction below fits only this nesting: object path to interface name to property name
    // to variant.
    if (arg.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return objects;
    arg.beginMap();
    while (!arg.atEnd()) {
        Object object;
        QDBusObjectPath path;
        arg.beginMapEntry();
        arg >> path >> object.interfaces;
        arg.endMapEntry();
        object.path = path.path();
        objects.append(object);
    }
    arg.endMap();
    return objects;
}

QList<BlueZObjects::Adapter> BlueZObjects::adapters(const QList<Object> &objects)
{
    QList<Adapter> list;
    for (const Object &o : objects) {
        // value() gives an empty map for an object without the interface, so emptiness is the test
        // here and in the lookups below.
        const QVariantMap a = o.interfaces.value(kAdapterInterface);
        if (a.isEmpty())
            continue;
        list.append({o.path.section(QLatin1Char('/'), -1), o.path,
                     QBluetoothAddress(a.value(QStringLiteral("Address")).toString()),
                     a.value(QStringLiteral("Powered")).toBool()});
    }
    // "hci10" gives 10 and "hci2" gives 2, where comparing text would put hci10 first. A name
    // without a number there counts as 0, and equal numbers keep the snapshot's order.
    const auto number = [](const Adapter &a) { return a.name.mid(3).toInt(); };
    std::stable_sort(list.begin(), list.end(),
                     [&](const Adapter &a, const Adapter &b) { return number(a) < number(b); });
    return list;
}

QString BlueZObjects::devicePath(const QBluetoothAddress &adapter, const QBluetoothAddress &device)
{
    // Two passes over one snapshot, so an adapter may be listed after its devices. The same device
    // can be known to several adapters, hence the check of its Adapter property.
    const QList<Object> objects = managedObjects();
    QString adapterPath;
    for (const Object &o : objects) {
        const QVariantMap a = o.interfaces.value(kAdapterInterface);
        if (!a.isEmpty() && QBluetoothAddress(a.value(QStringLiteral("Address")).toString()) == adapter)
            adapterPath = o.path;
    }
    for (const Object &o : objects) {
        const QVariantMap d = o.interfaces.value(kDeviceInterface);
        if (d.isEmpty() || QBluetoothAddress(d.value(QStringLiteral("Address")).toString()) != device)
            continue;
        if (adapter.isNull() || d.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() == adapterPath)
            return o.path;
    }
    return {};
}

QHash<QBluetoothUuid, QString> BlueZObjects::characteristicPaths(const QString &devicePath,
                                                                 const QBluetoothUuid &service)
{
    QHash<QBluetoothUuid, QString> paths;
    if (devicePath.isEmpty())
        return paths;
    const QString prefix = devicePath + QLatin1Char('/');
    const QList<Object> objects = managedObjects();
    // All services with the UUID are gathered, as a device may have several. If they share a
    // characteristic UUID, the one listed last stays in the hash.
    QStringList servicePaths;
    for (const Object &o : objects) {
        const QVariantMap s = o.interfaces.value(kServiceInterface);
        if (o.path.startsWith(prefix) && !s.isEmpty()
            && QBluetoothUuid(s.value(QStringLiteral("UUID")).toString()) == service)
            servicePaths.append(o.path);
    }
    for (const Object &o : objects) {
        const QVariantMap c = o.interfaces.value(kCharacteristicInterface);
        if (c.isEmpty() || !servicePaths.contains(c.value(QStringLiteral("Service")).value<QDBusObjectPath>().path()))
            continue;
        paths.insert(QBluetoothUuid(c.value(QStringLiteral("UUID")).toString()), o.path);
    }
    return paths;
}

QBluetoothDeviceInfo BlueZObjects::deviceInfo(const BlueZAdvertisement &advertisement)
{
    QBluetoothDeviceInfo info(advertisement.address, advertisement.name.value_or(QString()), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(qint16(advertisement.rssi.value_or(0)));
    info.setServiceUuids(advertisement.serviceUuids);
    return info;
}
