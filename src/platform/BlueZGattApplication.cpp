/*
 * Publishes a GATT service and its advertisement on D-Bus, with one characteristic that centrals
 * write to and one that notifies them. After exportOn(), handleMessage() receives the method calls
 * for the whole object tree, and propertiesOf() supplies the contents for both the object listing
 * and property reads. Incoming values leave through written(); outgoing ones go through notify()
 * as property changes, and only while BlueZ has notifications started. Calls are refused until
 * m_trustedSender is set.
 */
#include "BlueZGattApplication.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QStringList>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;
using ObjectMap = QMap<QDBusObjectPath, InterfaceMap>;

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Wraps the path so that it travels as a D-Bus object path; a plain QString would be sent as a
// string, which is a different type.
QVariant objectPath(const QString &path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

} // namespace

BlueZGattApplication::BlueZGattApplication(const QString &localName, QObject *parent)
    : QDBusVirtualObject(parent), m_localName(localName)
{
    // QtDBus can marshal these nested maps only once they are registered, and the
    // GetManagedObjects reply depends on both.
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ObjectMap>();
}

BlueZGattApplication::~BlueZGattApplication()
{
    // Removes the whole subtree, matching the SubPath registration; an export that failed has
    // nothing to remove.
    if (m_exported)
        m_bus.unregisterObject(kBasePath, QDBusConnection::UnregisterTree);
}

bool BlueZGattApplication::exportOn(const QDBusConnection &bus)
{
    m_bus = bus;
    // SubPath routes calls for the paths below the base here too, so the service, characteristics
    // and advertisement need no objects of their own. If this fails, notify() stays without
    // effect.
    m_exported = m_bus.registerVirtualObject(kBasePath, this, QDBusConnection::SubPath);
    return m_exported;
}

// An empty map means that the path does not have this interface, and handleMessage() turns it into
// an error. An interface added here therefore needs at least one property.
QVariantMap BlueZGattApplication::propertiesOf(const QString &path, const QString &interface) const
{
    if (path == kServicePath && interface == kServiceInterface)
        return {{QStringLiteral("UUID"), kServiceUuid}, {QStringLiteral("Primary"), true}};
    if (path == kRxPath && interface == kCharacteristicInterface) {
        // A central may write either way; the app's link prefers a write with response for logins.
        return {{QStringLiteral("UUID"), kRxUuid},
                {QStringLiteral("Service"), objectPath(kServicePath)},
                {QStringLiteral("Flags"),
                 QStringList{QStringLiteral("write-without-response"), QStringLiteral("write")}}};
    }
    if (path == kTxPath && interface == kCharacteristicInterface) {
        return {{QStringLiteral("UUID"), kTxUuid},
                {QStringLiteral("Service"), objectPath(kServicePath)},
                {QStringLiteral("Flags"), QStringList{QStringLiteral("notify")}},
                {QStringLiteral("Notifying"), m_notifying},
                {QStringLiteral("Value"), m_txValue}};
    }
    if (path == kAdvertisementPath && interface == kAdvertisementInterface) {
        // Discoverable: a scanning bluetoothd lists only advertisers that say they are.
        return {{QStringLiteral("Type"), QStringLiteral("peripheral")},
                {QStringLiteral("ServiceUUIDs"), QStringList{kServiceUuid}},
                {QStringLiteral("LocalName"), m_localName},
                {QStringLiteral("Discoverable"), true}};
    }
    return {};
}

// A value that comes while nobody is subscribed is dropped, not kept for later.
void BlueZGattApplication::notify(const QByteArray &value)
{
    if (!m_exported || !m_notifying)
        return;
    // Stored as well as signalled, so a later property read returns the value last sent.
    m_txValue = value;
    QDBusMessage signal = QDBusMessage::createSignal(kTxPath, kProperties, QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed properties and an empty list of invalidated
    // ones.
    signal << kCharacteristicInterface << QVariantMap{{QStringLiteral("Value"), value}} << QStringList();
    m_bus.send(signal);
}

void BlueZGattApplication::setNotifying(bool notifying)
{
    // A repeated StartNotify or StopNotify changes nothing and sends no signal.
    if (notifying == m_notifying)
        return;
    // Set before notifyingChanged(), so a slot may call notify() at once without the value being
    // dropped.
    m_notifying = notifying;
    QDBusMessage signal = QDBusMessage::createSignal(kTxPath, kProperties, QStringLiteral("PropertiesChanged"));
    signal << kCharacteristicInterface << QVariantMap{{QStringLiteral("Notifying"), notifying}} << QStringList();
    m_bus.send(signal);
    emit notifyingChanged(notifying);
}

// Only describes the objects. handleMessage() matches names by itself, so a method added there has
// to be added here by hand.
QString BlueZGattApplication::introspect(const QString &path) const
{
    if (path == kApplicationPath)
        return QStringLiteral("<interface name=\"org.freedesktop.DBus.ObjectManager\">"
                              "<method name=\"GetManagedObjects\"><arg type=\"a{oa{sa{sv}}}\" direction=\"out\"/>"
                              "</method></interface>");
    if (path == kServicePath)
        return QStringLiteral("<interface name=\"org.bluez.GattService1\"/>");
    if (path == kRxPath || path == kTxPath)
        return QStringLiteral("<interface name=\"org.bluez.GattCharacteristic1\">"
                              "<method name=\"WriteValue\"><arg type=\"ay\" direction=\"in\"/>"
                              "<arg type=\"a{sv}\" direction=\"in\"/></method>"
                              "<method name=\"StartNotify\"/><method name=\"StopNotify\"/></interface>");
    if (path == kAdvertisementPath)
        return QStringLiteral("<interface name=\"org.bluez.LEAdvertisement1\"><method name=\"Release\"/>"
                              "</interface>");
    return {};
}

// Returns true once a reply has been sent, errors included; false leaves the message to Qt. On a
// received call message.service() is the sender's unique bus name, such as ":1.5", so
// m_trustedSender must hold that form; while it is empty, each method call is refused.
bool BlueZGattApplication::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusConnection bus = connection;
    const auto fail = [&](const QString &name, const QString &text) {
        bus.send(message.createErrorReply(name, text));
        return true;
    };
    // The system bus lets other local programs call us too; only BlueZ may.
    if (m_trustedSender.isEmpty() || message.service() != m_trustedSender)
        return fail(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("Only BlueZ may call"));

    const QString path = message.path();
    const QString interface = message.interface();
    const QString member = message.member();
    const QVariantList args = message.arguments();

    if (interface == kObjectManager && member == QLatin1String("GetManagedObjects") && path == kApplicationPath) {
        ObjectMap objects;
        // The advertisement is left out, as it is no GATT object; its properties are read through
        // the Properties interface.
        for (const QString &p : {kServicePath, kRxPath, kTxPath}) {
            const QString i = p == kServicePath ? kServiceInterface : kCharacteristicInterface;
            objects.insert(QDBusObjectPath(p), {{i, propertiesOf(p, i)}});
        }
        bus.send(message.createReply(QVariant::fromValue(objects)));
        return true;
    }
    if (interface == kProperties) {
        // value() tolerates missing arguments: a call without an interface name looks up an empty
        // one, finds no properties and gets an error.
        const QVariantMap properties = propertiesOf(path, args.value(0).toString());
        if (properties.isEmpty())
            return fail(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such interface"));
        if (member == QLatin1String("GetAll")) {
            bus.send(message.createReply(properties));
            return true;
        }
        const QString name = args.value(1).toString();
        if (member == QLatin1String("Get") && properties.contains(name)) {
            // Get must answer with a D-Bus variant, so the value is wrapped; sent bare, it would
            // arrive with its own type.
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
            return true;
        }
        // Set ends here too, so the properties cannot be changed from the bus.
        return fail(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such property"));
    }
    if (interface == kCharacteristicInterface && path == kRxPath && member == QLatin1String("WriteValue")) {
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(1));
        // Answered before the value is handed on, so the slot's work does not delay the reply.
        // Both write types get the same answer.
        bus.send(message.createReply());
        // If the options name no device, the path passed on is empty.
        emit written(args.value(0).toByteArray(),
                     qdbus_cast<QDBusObjectPath>(options.value(QStringLiteral("device"))).path());
        return true;
    }
    if (interface == kCharacteristicInterface && path == kTxPath
        && (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify"))) {
        // The reply goes out ahead of the PropertiesChanged signal that setNotifying() may send.
        bus.send(message.createReply());
        setNotifying(member == QLatin1String("StartNotify"));
        return true;
    }
    // BlueZ calls Release when it has dropped the advertisement by itself.
    if (interface == kAdvertisementInterface && path == kAdvertisementPath && member == QLatin1String("Release")) {
        bus.send(message.createReply());
        emit advertisementReleased();
        return true;
    }
    // Known methods on the wrong path or interface end here as well; the error text is the
    // method's name.
    return fail(QStringLiteral("org.bluez.Error.NotSupported"), member);
}
