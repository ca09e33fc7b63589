/*
 * Plays both sides of the daemon that a GATT application sees: the managers it registers with and
 * the centrals that then use its characteristics. handleMessage() receives the application's
 * calls, and a successful registration stores the sender and the object tree read back from it.
 * Characteristic calls take their destination from that sender and their path from that tree, so
 * registration has to come first. Replies arrive through the event loop, so a call's result is
 * there once the pending count is back at zero.
 */
#include "FakeGattManager.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kGattManager = QStringLiteral("org.bluez.GattManager1");
const QString kAdvertisingManager = QStringLiteral("org.bluez.LEAdvertisingManager1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");

// Colons are not allowed in a D-Bus object path: on hci0 an address starting 12:34 gives
// /org/bluez/hci0/dev_12_34 and so on.
QString devicePath(const QString &adapter, const QString &address)
{
    return QStringLiteral("/org/bluez/%1/dev_%2").arg(adapter, QString(address).replace(u':', u'_'));
}

} // namespace

bool FakeGattManager::start(const QString &address)
{
    // QtDBus can marshal these nested maps, or read them from a reply, only once they are
    // registered.
    qDBusRegisterMetaType<FakeInterfaceMap>();
    qDBusRegisterMetaType<FakeObjectMap>();
    m_address = address;
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-gatt-manager"));
    // A second connection has its own unique bus name, so the application sees its calls coming
    // from someone other than the owner of org.bluez.
    m_stranger = QDBusConnection::connectToBus(address, QStringLiteral("fake-gatt-stranger"));
    // Stops at the first step that fails. SubPath lets this one object answer for every path below
    // the root, so adapters need no objects of their own. The signal match names no sender or path
    // because the application's are unknown until it registers; onPropertiesChanged() does the
    // filtering.
    return m_bus.isConnected() && m_stranger.isConnected() && m_bus.registerService(QStringLiteral("org.bluez"))
           && m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)
           && m_bus.connect(QString(), QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                            SLOT(onPropertiesChanged(QDBusMessage)));
}

// The pending count is left alone: calls still in flight each take one off when they finish, and
// set the last error then, even after a reset.
void FakeGattManager::reset(const QList<Adapter> &adapters)
{
    m_adapters = adapters;
    m_devices.clear();
    m_calls.clear();
    m_applicationOwner.clear();
    m_application.clear();
    m_advertisementPath.clear();
    m_advertisement.clear();
    m_notifications.clear();
    m_lastCallError.clear();
}

FakeObjectMap FakeGattManager::objects() const
{
    FakeObjectMap map;
    for (const Adapter &a : m_adapters) {
        map.insert(QDBusObjectPath(QStringLiteral("/org/bluez/") + a.name),
                   {{kAdapter, {{QStringLiteral("Powered"), a.powered}, {QStringLiteral("Address"), a.name}}},
                    {kGattManager, {}},
                    {kAdvertisingManager, {{QStringLiteral("SupportedInstances"), quint8(5)}}}});
    }
    // A central stays listed after disconnectCentral(), which only signals the change; reset() is
    // what removes it.
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it)
        map.insert(QDBusObjectPath(it.key()), it.value());
    return map;
}

void FakeGattManager::connectCentral(const QString &adapter, const QString &address)
{
    const QString path = devicePath(adapter, address);
    // As bluetoothd: the device object first, then its connection.
    const FakeInterfaceMap device{
        {kDevice,
         {{QStringLiteral("Address"), address},
          {QStringLiteral("Connected"), false},
          {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/bluez/") + adapter))}}}};
    // Connecting the same address on the same adapter again replaces the entry, since both give
    // the same path.
    m_devices.insert(path, device);
    QDBusMessage added = QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager,
                                                    QStringLiteral("InterfacesAdded"));
    added << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(device);
    m_bus.send(added);
    QDBusMessage changed = QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
    // PropertiesChanged has three arguments: the interface, the changed values and the invalidated
    // names. The last is sent even when empty, or the signature would not match.
    changed << kDevice << QVariantMap{{QStringLiteral("Connected"), true}} << QStringList();
    m_bus.send(changed);
}

void FakeGattManager::disconnectCentral(const QString &adapter, const QString &address)
{
    const QString path = devicePath(adapter, address);
    QDBusMessage changed = QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
    changed << kDevice << QVariantMap{{QStringLiteral("Connected"), false}} << QStringList();
    m_bus.send(changed);
}

// Compares the UUID as the exact string the application reported, so upper and lower case differ.
// Without a match the path is empty.
QString FakeGattManager::characteristicPath(const QString &uuid) const
{
    for (auto it = m_application.cbegin(); it != m_application.cend(); ++it) {
        if (it.value().value(kCharacteristic).value(QStringLiteral("UUID")).toString() == uuid)
            return it.key().path();
    }
    return {};
}

void FakeGattManager::callApplication(const QDBusMessage &call)
{
    // Counted before sending and taken off only after the error is stored, so a count of zero
    // means the last error is settled. With several calls in flight, the one that finishes last
    // decides it.
    ++m_pendingCalls;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // The watcher is emitting this very signal, so it may only be deleted later.
        watcher->deleteLater();
        m_lastCallError = watcher->isError() ? watcher->error().name() : QString();
        --m_pendingCalls;
    });
}

void FakeGattManager::callCharacteristic(const QString &uuid, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_applicationOwner, characteristicPath(uuid), kCharacteristic,
                                                       method);
    call.setArguments(arguments);
    callApplication(call);
}

void FakeGattManager::write(const QString &uuid, const QByteArray &value, const QString &type,
                            const QString &devicePath)
{
    // D-Bus values are strictly typed, hence the explicit object path and 16-bit integer. An ATT
    // MTU of 247 leaves 244 bytes for a value after the 3-byte write header; nothing here enforces
    // that.
    callCharacteristic(uuid, QStringLiteral("WriteValue"),
                       {value, QVariantMap{{QStringLiteral("type"), type},
                                           {QStringLiteral("device"), QVariant::fromValue(QDBusObjectPath(devicePath))},
                                           {QStringLiteral("mtu"), quint16(247)}}});
}

void FakeGattManager::releaseAdvertisement()
{
    // Cleared before the call goes out, so isAdvertising() is false at once and a new registration
    // is accepted without waiting for the answer to Release. The properties last read remain
    // available.
    const QString path = std::exchange(m_advertisementPath, QString());
    callApplication(QDBusMessage::createMethodCall(m_applicationOwner, path,
                                                   QStringLiteral("org.bluez.LEAdvertisement1"),
                                                   QStringLiteral("Release")));
}

// Shares the pending count and last error with the calls made as BlueZ, so a test waits for and
// checks both in the same way.
void FakeGattManager::callAsStranger(const QString &path, const QString &interface, const QString &method,
                                     const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_applicationOwner, path, interface, method);
    call.setArguments(arguments);
    ++m_pendingCalls;
    auto *watcher = new QDBusPendingCallWatcher(m_stranger.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_lastCallError = watcher->isError() ? watcher->error().name() : QString();
        --m_pendingCalls;
    });
}

void FakeGattManager::onPropertiesChanged(const QDBusMessage &message)
{
    // The match lets in signals from every connection, this one's own included. Only those of the
    // registered application count, and with none registered nothing does.
    if (message.service() != m_applicationOwner || m_applicationOwner.isEmpty())
        return;
    // The map arrives still marshalled inside a variant, so it needs qdbus_cast rather than a
    // plain conversion. Values of all characteristics go into one list, without their paths.
    const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().value(1));
    if (message.arguments().value(0).toString() == kCharacteristic && changed.contains(QStringLiteral("Value")))
        m_notifications.append(changed.value(QStringLiteral("Value")).toByteArray());
}

QString FakeGattManager::introspect(const QString &) const
{
    return {};
}

bool FakeGattManager::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString member = message.member();
    const QString interface = message.interface();
    // Answered ahead of the adapter lookup, because the root path it is called on names no
    // adapter.
    if (interface == kObjectManager && member == QLatin1String("GetManagedObjects")) {
        m_bus.send(message.createReply(QVariant::fromValue(objects())));
        return true;
    }
    // Splitting "/org/bluez/hci0" at the slashes gives an empty field 0, then "org", "bluez" and
    // "hci0", so field 3 is the adapter.
    const QString adapterName = message.path().section(u'/', 3, 3);
    const auto adapter = std::find_if(m_adapters.cbegin(), m_adapters.cend(),
                                      [&adapterName](const Adapter &a) { return a.name == adapterName; });
    if (adapter == m_adapters.cend() || (interface != kGattManager && interface != kAdvertisingManager)) {
        m_bus.send(
            message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), message.path()));
        return true;
    }
    // The register and unregister calls all carry the object path first. The call is logged before
    // any check below, so calls() also shows the refused ones.
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    m_calls.append(member + u' ' + path);
    // Only registering needs power; unregistering still works on an adapter that is off.
    if (!adapter->powered && member.startsWith(QLatin1String("Register"))) {
        m_bus.send(message.createErrorReply(QStringLiteral("org.bluez.Error.NotReady"), QStringLiteral("Not Ready")));
        return true;
    }
    const QString sender = message.service();
    if (member == QLatin1String("RegisterApplication")) {
        // As bluetoothd: the answer waits for the application's objects.
        message.setDelayedReply(true);
        // Asynchronous, so this thread keeps serving other calls while the application answers.
        // The lambda copies the message and the sender because it runs after this function has
        // returned.
        auto *watcher = new QDBusPendingCallWatcher(
            m_bus.asyncCall(
                QDBusMessage::createMethodCall(sender, path, kObjectManager, QStringLiteral("GetManagedObjects"))),
            this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, message, sender] {
            watcher->deleteLater();
            const QDBusPendingReply<FakeObjectMap> reply = *watcher;
            // An error and an empty object tree are refused alike, and an earlier registration
            // then stays as it was.
            if (reply.isError() || reply.value().isEmpty()) {
                m_bus.send(message.createErrorReply(QStringLiteral("org.bluez.Error.Failed"),
                                                    QStringLiteral("No object received")));
                return;
            }
            m_applicationOwner = sender;
            m_application = reply.value();
            m_bus.send(message.createReply());
        });
        return true;
    }
    if (member == QLatin1String("RegisterAdvertisement")) {
        // One path is held for all adapters together, so a second advertisement is refused even on
        // another adapter.
        if (!m_advertisementPath.isEmpty()) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.bluez.Error.AlreadyExists"),
                                                QStringLiteral("Already Exists")));
            return true;
        }
        message.setDelayedReply(true);
        QDBusMessage getAll = QDBusMessage::createMethodCall(sender, path, kProperties, QStringLiteral("GetAll"));
        getAll << QStringLiteral("org.bluez.LEAdvertisement1");
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, message, path] {
            watcher->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *watcher;
            if (reply.isError()) {
                m_bus.send(message.createErrorReply(QStringLiteral("org.bluez.Error.Failed"),
                                                    QStringLiteral("Failed to parse advertisement.")));
                return;
            }
            // Stored before the reply is sent, so the advertisement already counts as active when
            // the application learns of its success.
            m_advertisementPath = path;
            m_advertisement = reply.value();
            m_bus.send(message.createReply());
        });
        return true;
    }
    if (member == QLatin1String("UnregisterAdvertisement")) {
        // After releaseAdvertisement() the held path is empty, so unregistering the released
        // advertisement gets this error.
        if (path != m_advertisementPath) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.bluez.Error.DoesNotExist"),
                                                QStringLiteral("Does Not Exist")));
            return true;
        }
        m_advertisementPath.clear();
        m_bus.send(message.createReply());
        return true;
    }
    if (member == QLatin1String("UnregisterApplication")) {
        // Without an owner, further notifications are ignored. The object tree is kept, so
        // application() still returns what was last read.
        m_applicationOwner.clear();
        m_bus.send(message.createReply());
        return true;
    }
    m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
    return true;
}
