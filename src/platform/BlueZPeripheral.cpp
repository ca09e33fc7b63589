/*
 * Runs the peripheral as a chain of asynchronous D-Bus steps. start() picks an adapter, exports
 * the objects and asks BlueZ to take the application; its acceptance leads to the first
 * advertisement and to the repeating task that renews it. BlueZ's property and object signals all
 * end in deviceConnectionChanged(), which keeps the one central and switches advertising off and
 * on around it. Replies may arrive after the situation has changed, so the handlers check
 * m_stopping, m_advertisePending and m_centralPath before acting. stop() sets m_stopping for good,
 * so an object that was stopped does not register again.
 */
#include "BlueZPeripheral.h"

#include "BlueZGattApplication.h"
#include "BlueZObjects.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

const QString kGattManager = QStringLiteral("org.bluez.GattManager1");
const QString kAdvertisingManager = QStringLiteral("org.bluez.LEAdvertisingManager1");

// servesGatt needs both managers on the adapter's own object, since both registrations are sent to
// that one path.
struct Adapter
{
    QString name;
    QString path;
    bool powered = false;
    bool servesGatt = false;
};

QList<Adapter> adapters(const QList<BlueZObjects::Object> &objects)
{
    QList<Adapter> list;
    for (const BlueZObjects::Object &o : objects) {
        const QVariantMap adapter = o.interfaces.value(BlueZObjects::kAdapterInterface);
        if (adapter.isEmpty())
            continue;
        list.append({o.path.section(QLatin1Char('/'), -1), o.path, adapter.value(QStringLiteral("Powered")).toBool(),
                     o.interfaces.contains(kGattManager) && o.interfaces.contains(kAdvertisingManager)});
    }
    // hci2 before hci10.
    std::sort(list.begin(), list.end(),
              [](const Adapter &a, const Adapter &b) { return a.name.mid(3).toInt() < b.name.mid(3).toInt(); });
    return list;
}

// Text for error messages, such as "hci0, hci1 (off)", or "none" for an empty list.
QString listed(const QList<Adapter> &list)
{
    QStringList names;
    for (const Adapter &a : list)
        names.append(a.name + (a.powered ? QString() : QStringLiteral(" (off)")));
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF" -> "AA:BB:CC:DD:EE:FF".
QString addressOf(const QString &devicePath)
{
    return devicePath.section(QLatin1Char('/'), -1).mid(4).replace(QLatin1Char('_'), QLatin1Char(':'));
}

} // namespace

BlueZPeripheral::BlueZPeripheral(Scheduler &scheduler, const QString &localName, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_localName(localName), m_bus(QDBusConnection::systemBus())
{}

BlueZPeripheral::~BlueZPeripheral() = default;

// Checks that need no clean-up come first, each with its own error text. True means only that the
// request to register was sent.
bool BlueZPeripheral::start(const QString &adapterName)
{
    if (!m_bus.isConnected() || !m_bus.interface()) {
        m_error = QStringLiteral("no system bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    // The owner is a unique connection name such as ":1.5". Messages carry that name as their
    // sender, not org.bluez, so it is what the application has to compare with.
    const QString owner = m_bus.interface()->serviceOwner(BlueZObjects::kService);
    if (owner.isEmpty()) {
        m_error = QStringLiteral("BlueZ is not running (no %1 on the system bus)").arg(BlueZObjects::kService);
        return false;
    }
    const QList<Adapter> list = adapters(BlueZObjects::managedObjects());
    // Without a name the lowest-numbered powered adapter wins: with hci0 off and hci1 on, hci1 is
    // taken. A named adapter is matched even when off, so that the check below can say so instead
    // of reporting it missing.
    const auto it = std::find_if(list.cbegin(), list.cend(), [&adapterName](const Adapter &a) {
        return adapterName.isEmpty() ? a.powered : a.name == adapterName;
    });
    if (it == list.cend()) {
        m_error = adapterName.isEmpty()
                      ? QStringLiteral("no powered Bluetooth adapter (BlueZ lists: %1)").arg(listed(list))
                      : QStringLiteral("no Bluetooth adapter %1 (BlueZ lists: %2)").arg(adapterName, listed(list));
        return false;
    }
    if (!it->powered) {
        m_error = QStringLiteral("Bluetooth adapter %1 is switched off").arg(it->name);
        return false;
    }
    if (!it->servesGatt) {
        m_error = QStringLiteral("Bluetooth adapter %1 offers no GATT server or LE advertising").arg(it->name);
        return false;
    }
    m_adapterName = it->name;
    m_adapterPath = it->path;

    m_application = new BlueZGattApplication(m_localName, this);
    m_application->setTrustedSender(owner);
    if (!m_application->exportOn(m_bus)) {
        m_error = QStringLiteral("cannot export the GATT objects at %1").arg(BlueZGattApplication::kBasePath);
        return false;
    }
    connect(m_application, &BlueZGattApplication::written, this,
            [this](const QByteArray &value, const QString &) { emit written(value); });
    connect(m_application, &BlueZGattApplication::notifyingChanged, this, &BlueZPeripheral::notifyingChanged);
    connect(m_application, &BlueZGattApplication::advertisementReleased, this, [this] { setAdvertising(false); });

    // Any change of owner counts as failure, also when a new daemon takes the name at once: the
    // registrations were made with the old process and ended with it.
    m_bluezWatcher = new QDBusServiceWatcher(BlueZObjects::kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange,
                                             this);
    connect(m_bluezWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (m_stopping)
                    return;
                m_application->setTrustedSender(newOwner);
                emit failed(QStringLiteral("BlueZ stopped"));
            });
    // The empty path subscribes to this signal from all of BlueZ's objects, as the central's path
    // is not known beforehand; onPropertiesChanged() does the filtering.
    m_bus.connect(BlueZObjects::kService, QString(), BlueZObjects::kPropertiesInterface,
                  QStringLiteral("PropertiesChanged"), this, SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                  QStringLiteral("InterfacesAdded"), this, SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                  QStringLiteral("InterfacesRemoved"), this, SLOT(onInterfacesRemoved(QDBusMessage)));

    // Comes last because BlueZ reads the exported objects back while it handles the registration.
    // By then they must be on the bus, the sender set and the signals connected.
    registerApplication();
    return true;
}

// The path is wrapped in QDBusObjectPath because a plain QString would be sent as a string, which
// does not match the managers' signatures. The two Register methods also take an options map, left
// empty here; the Unregister methods take the path alone.
QDBusMessage BlueZPeripheral::managerCall(const QString &interface, const QString &method, const QString &objectPath,
                                          bool withOptions) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(BlueZObjects::kService, m_adapterPath, interface, method);
    call << QVariant::fromValue(QDBusObjectPath(objectPath));
    if (withOptions)
        call << QVariantMap();
    return call;
}

// Calls done once from the event loop, for an error reply as well, so each handler has to look at
// the reply type itself if it matters. The watcher is a child of this object: destroying the
// peripheral drops the answers still awaited. It is released with deleteLater() because the lambda
// runs inside its own signal.
void BlueZPeripheral::whenAnswered(const QDBusPendingCall &call, const std::function<void(const QDBusMessage &)> &done)
{
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

void BlueZPeripheral::registerApplication()
{
    whenAnswered(m_bus.asyncCall(managerCall(kGattManager, QStringLiteral("RegisterApplication"),
                                             BlueZGattApplication::kApplicationPath, true)),
                 [this](const QDBusMessage &reply) {
                     if (m_stopping)
                         return;
                     if (reply.type() == QDBusMessage::ErrorMessage) {
                         emit failed(QStringLiteral("BlueZ refused the GATT service: %1").arg(reply.errorMessage()));
                         return;
                     }
                     // From here on deviceConnectionChanged() takes centrals and stop() has
                     // something to unregister.
                     m_applicationRegistered = true;
                     registerAdvertisement();
                     m_readvertiseTask = m_scheduler.repeat(this, kReadvertiseInterval, [this] { readvertise(); });
                 });
}

void BlueZPeripheral::registerAdvertisement()
{
    // One registration at a time: the repeating task and a leaving central can both ask while an
    // answer is still due, and a second request for the same path would be refused as already
    // existing.
    if (m_advertisePending || m_stopping)
        return;
    m_advertisePending = true;
    whenAnswered(m_bus.asyncCall(managerCall(kAdvertisingManager, QStringLiteral("RegisterAdvertisement"),
                                             BlueZGattApplication::kAdvertisementPath, true)),
                 [this](const QDBusMessage &reply) {
                     m_advertisePending = false;
                     if (m_stopping)
                         return;
                     // Refused (the adapter is off, say): the next round tries again.
                     setAdvertising(reply.type() != QDBusMessage::ErrorMessage);
                     // A central that came meanwhile wants no advertising.
                     if (m_advertising && !m_centralPath.isEmpty())
                         unregisterAdvertisement();
                 });
}

// The answer is not awaited and m_advertising is left alone; a caller that means to stay off calls
// setAdvertising(false) itself.
void BlueZPeripheral::unregisterAdvertisement()
{
    m_bus.asyncCall(managerCall(kAdvertisingManager, QStringLiteral("UnregisterAdvertisement"),
                                BlueZGattApplication::kAdvertisementPath, false));
}

// Off and on again. BlueZ answers the unregistration before the
// registration, as calls from one connection are handled in order.
void BlueZPeripheral::readvertise()
{
    // A round is skipped while an answer is due; the next one comes kReadvertiseInterval later.
    if (m_stopping || !m_centralPath.isEmpty() || m_advertisePending)
        return;
    // m_advertising stays true through the off and on, so a successful renewal emits no
    // advertisingChanged().
    if (m_advertising)
        unregisterAdvertisement();
    registerAdvertisement();
}

// Emits on a real change only, which lets callers report the same state repeatedly.
void BlueZPeripheral::setAdvertising(bool advertising)
{
    if (advertising == m_advertising)
        return;
    m_advertising = advertising;
    emit advertisingChanged(advertising);
}

// A device path such as "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF" has 4 slashes; its services and
// characteristics lie deeper and have 5 or more. The "/dev_" after the adapter path also keeps
// hci1 from matching devices of hci10.
bool BlueZPeripheral::isOwnDevice(const QString &path) const
{
    return path.startsWith(m_adapterPath + QStringLiteral("/dev_")) && path.count(QLatin1Char('/')) == 4;
}

void BlueZPeripheral::onPropertiesChanged(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (!isOwnDevice(message.path()) || args.value(0).toString() != BlueZObjects::kDeviceInterface)
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(args.value(1));
    // The map holds only what changed, so a missing Connected means no news, not a disconnection.
    const auto it = changed.constFind(QStringLiteral("Connected"));
    if (it != changed.cend())
        deviceConnectionChanged(message.path(), it->toBool());
}

void BlueZPeripheral::onInterfacesAdded(const QDBusMessage &message)
{
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    if (!isOwnDevice(path))
        return;
    const auto interfaces = qdbus_cast<QMap<QString, QVariantMap>>(message.arguments().value(1));
    const QVariantMap device = interfaces.value(BlueZObjects::kDeviceInterface);
    // A device object can appear with Connected already true, in which case no property change
    // need follow. A false or missing value is no disconnection and is ignored.
    if (device.value(QStringLiteral("Connected")).toBool())
        deviceConnectionChanged(path, true);
}

void BlueZPeripheral::onInterfacesRemoved(const QDBusMessage &message)
{
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    // Covers a central whose object vanishes without a Connected change. If that change did come
    // first, m_centralPath is already empty and the disconnection is not reported twice.
    if (path == m_centralPath && message.arguments().value(1).toStringList().contains(BlueZObjects::kDeviceInterface))
        deviceConnectionChanged(path, false);
}

// One central at a time, as the controller serves one; others are left to BlueZ.
void BlueZPeripheral::deviceConnectionChanged(const QString &path, bool connected)
{
    // Connections reported before BlueZ accepted the application are not taken as the central.
    if (m_stopping || !m_applicationRegistered)
        return;
    if (connected && m_centralPath.isEmpty()) {
        m_centralPath = path;
        m_centralAddress = addressOf(path);
        // If a registration is still under way, m_advertising may be false here; its reply handler
        // then withdraws the advertisement.
        if (m_advertising) {
            unregisterAdvertisement();
            setAdvertising(false);
        }
        emit centralConnected(m_centralAddress);
    } else if (!connected && path == m_centralPath) {
        // Address and path are cleared before the signal, so a slot that asks centralAddress()
        // already finds nobody connected.
        const QString address = std::exchange(m_centralAddress, QString());
        m_centralPath.clear();
        emit centralDisconnected(address);
        // Advertises at once instead of waiting for the next round. If a slot of the signal above
        // called stop(), this returns without doing anything.
        registerAdvertisement();
    }
}

void BlueZPeripheral::notify(const QByteArray &value)
{
    if (m_application)
        m_application->notify(value);
}

// False before start(), when there is no application yet; notify() drops its value in that case.
bool BlueZPeripheral::isNotifying() const
{
    return m_application && m_application->isNotifying();
}

void BlueZPeripheral::stop()
{
    if (m_stopping)
        return;
    // Set before anything is sent, so replies and device signals that arrive from now on start
    // nothing new.
    m_stopping = true;
    m_readvertiseTask.cancel();
    const auto answered = [this](const QDBusMessage &) {
        if (--m_stopCallsPending == 0)
            emit stopped();
    };
    // The count starts at 1 for stop() itself, so it cannot reach 0 before both calls are sent.
    // With the application registered it rises to 3, the last line takes it to 2 and the two
    // answers to 0. Without it, the last line goes from 1 to 0 and stopped() is emitted before
    // stop() returns. Error replies count as answers too.
    m_stopCallsPending = 1;
    // Unregistered even when not advertising now: a registration may be on its way.
    if (m_applicationRegistered) {
        ++m_stopCallsPending;
        whenAnswered(m_bus.asyncCall(managerCall(kAdvertisingManager, QStringLiteral("UnregisterAdvertisement"),
                                                 BlueZGattApplication::kAdvertisementPath, false)),
                     answered);
        ++m_stopCallsPending;
        whenAnswered(m_bus.asyncCall(managerCall(kGattManager, QStringLiteral("UnregisterApplication"),
                                                 BlueZGattApplication::kApplicationPath, false)),
                     answered);
    }
    // Done before the last count, so advertisingChanged(false) comes ahead of stopped().
    setAdvertising(false);
    answered({});
}
