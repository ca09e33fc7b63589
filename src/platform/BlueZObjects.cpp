#include "BlueZObjects.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {

// Enough for a local daemon; keeps start-up from hanging on a stuck bus.
constexpr int kCallTimeoutMs = 3000;

} // namespace

QList<BlueZObjects::Object> BlueZObjects::managedObjects()
{
    QList<Object> objects;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return objects;
    const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return objects;
    const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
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

QBluetoothDeviceInfo BlueZObjects::deviceInfo(const QVariantMap &properties)
{
    QBluetoothDeviceInfo info(QBluetoothAddress(properties.value(QStringLiteral("Address")).toString()),
                              properties.value(QStringLiteral("Alias")).toString(), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(properties.value(QStringLiteral("RSSI")).value<qint16>());
    QList<QBluetoothUuid> uuids;
    const QStringList texts = properties.value(QStringLiteral("UUIDs")).toStringList();
    for (const QString &text : texts)
        uuids.append(QBluetoothUuid(text));
    info.setServiceUuids(uuids);
    return info;
}
