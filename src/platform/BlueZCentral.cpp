#include "BlueZCentral.h"

#include "BlueZObjects.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace {

constexpr auto kIdentifierPrefix = "00000000-0000-0000-0000-";

} // namespace

BlueZCentral::BlueZCentral(QObject *parent) : BleCentral(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        m_serviceWatcher = new QDBusServiceWatcher(BlueZObjects::kService, bus,
                                                   QDBusServiceWatcher::WatchForOwnerChange, this);
        QObject::connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                         &BlueZCentral::scheduleAdapterRefresh);
        bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                    QStringLiteral("InterfacesAdded"), this, SLOT(onInterfacesAdded(QDBusMessage)));
        bus.connect(BlueZObjects::kService, QStringLiteral("/"), BlueZObjects::kObjectManager,
                    QStringLiteral("InterfacesRemoved"), this, SLOT(onInterfacesRemoved(QDBusMessage)));
        bus.connect(BlueZObjects::kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this, SLOT(onPropertiesChanged(QDBusMessage)));
    }
    refreshAdapter();
}

BlueZCentral::~BlueZCentral()
{
    if (m_agent)
        m_agent->stop();
    // Let open links close on their own; deleting a connected controller leaves BlueZ connected.
    for (Peripheral &p : m_peripherals) {
        QLowEnergyController *controller = p.controller;
        if (!controller)
            continue;
        controller->disconnect(this);
        if (controller->state() == QLowEnergyController::UnconnectedState) {
            delete controller;
            continue;
        }
        controller->setParent(nullptr);
        QObject::connect(controller, &QLowEnergyController::stateChanged, controller,
                         [controller](QLowEnergyController::ControllerState s) {
                             if (s == QLowEnergyController::UnconnectedState)
                                 controller->deleteLater();
                         });
        if (controller->state() != QLowEnergyController::ClosingState)
            controller->disconnectFromDevice();
    }
}

bool BlueZCentral::adapterPresent()
{
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    return std::any_of(objects.begin(), objects.end(), [](const BlueZObjects::Object &o) {
        return o.interfaces.contains(BlueZObjects::kAdapterInterface);
    });
}

QString BlueZCentral::identifierForAddress(const QBluetoothAddress &address)
{
    return QString::fromLatin1(kIdentifierPrefix)
            + QStringLiteral("%1").arg(address.toUInt64(), 12, 16, QLatin1Char('0')).toUpper();
}

QBluetoothAddress BlueZCentral::addressForIdentifier(const QString &identifier)
{
    const QUuid uuid(identifier);
    if (uuid.isNull())
        return {};
    const QString text = uuid.toString(QUuid::WithoutBraces).toUpper();
    if (!text.startsWith(QString::fromLatin1(kIdentifierPrefix)))
        return {};
    bool ok = false;
    const quint64 value = text.mid(int(qstrlen(kIdentifierPrefix))).toULongLong(&ok, 16);
    return ok ? QBluetoothAddress(value) : QBluetoothAddress();
}

void BlueZCentral::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void BlueZCentral::onInterfacesAdded(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    BlueZObjects::InterfaceMap interfaces;
    message.arguments().at(1).value<QDBusArgument>() >> interfaces;
    const QVariantMap device = interfaces.value(BlueZObjects::kDeviceInterface);
    if (!device.isEmpty()) {
        const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
        m_deviceProperties.insert(path, device);
        if (m_agent && m_agent->isActive())
            report(BlueZObjects::deviceInfo(device));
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
    if (m_adapterRefreshQueued)
        return;
    m_adapterRefreshQueued = true;
    post([this] { refreshAdapter(); });
}

void BlueZCentral::onPropertiesChanged(const QDBusMessage &message)
{
    if (message.arguments().size() < 2 || message.arguments().at(0).toString() != BlueZObjects::kDeviceInterface)
        return;
    const auto it = m_deviceProperties.find(message.path());
    if (it == m_deviceProperties.end())
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().at(1));
    for (auto c = changed.cbegin(); c != changed.cend(); ++c)
        it->insert(c.key(), c.value());
    if (changed.contains(QStringLiteral("RSSI")) && m_agent && m_agent->isActive())
        report(BlueZObjects::deviceInfo(*it));
}

// Qt's local device never notices an adapter that comes or goes after it was
// made, so it is made again whenever BlueZ's set of adapters changes.
void BlueZCentral::refreshAdapter()
{
    m_adapterRefreshQueued = false;
    const bool present = adapterPresent();
    if (present && m_localDevice && m_localDevice->isValid()) {
        const QList<QBluetoothHostInfo> hosts = QBluetoothLocalDevice::allDevices();
        const bool same = std::any_of(hosts.begin(), hosts.end(), [this](const QBluetoothHostInfo &h) {
            return h.address() == m_adapterAddress;
        });
        if (same) {
            updateState();
            return;
        }
    }
    if (m_agent) {
        m_agent->stop();
        m_agent->deleteLater();
        m_agent = nullptr;
    }
    if (m_localDevice) {
        m_localDevice->disconnect(this);
        m_localDevice->deleteLater();
        m_localDevice = nullptr;
    }
    m_adapterAddress = {};

    if (present) {
        m_localDevice = new QBluetoothLocalDevice(this);
        if (m_localDevice->isValid()) {
            m_adapterAddress = m_localDevice->address();
            QObject::connect(m_localDevice, &QBluetoothLocalDevice::hostModeStateChanged, this,
                             &BlueZCentral::updateState);
            rebuildAgent();
        }
    }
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

void BlueZCentral::updateState()
{
    const bool on = m_localDevice && m_localDevice->isValid()
            && m_localDevice->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    const CentralState next = on ? CentralState::poweredOn : CentralState::poweredOff;
    if (next == m_state)
        return;
    m_state = next;
    if (!on && m_agent && m_agent->isActive())
        m_agent->stop();
    emit stateChanged();
}

void BlueZCentral::report(const QBluetoothDeviceInfo &info)
{
    if (m_state != CentralState::poweredOn || !m_agent || !m_agent->isActive())
        return;
    // BlueZ lists devices it merely remembers with no signal strength: not seen now.
    const int rssi = info.rssi();
    if (rssi == 0)
        return;
    // Qt hands BlueZ no service filter, so the advertised services are checked here.
    if (!m_scanServices.isEmpty()) {
        const QList<QBluetoothUuid> advertised = info.serviceUuids();
        const bool match = std::any_of(m_scanServices.begin(), m_scanServices.end(),
                                       [&](const QBluetoothUuid &s) { return advertised.contains(s); });
        if (!match)
            return;
    }
    const QString id = identifierForAddress(info.address());
    if (!m_scanAllowDuplicates) {
        if (m_reportedThisScan.contains(id))
            return;
        m_reportedThisScan.insert(id);
    }
    m_peripherals[id].info = info;
    const std::optional<QString> name = info.name().isEmpty() ? std::nullopt : std::optional(info.name());
    post([this, id, name, rssi] { emit discovered(id, name, name, rssi); });
}

void BlueZCentral::scanForPeripherals(const QList<QBluetoothUuid> &services, bool allowDuplicates)
{
    if (m_state != CentralState::poweredOn || !m_agent)
        return;
    m_scanServices = services;
    m_scanAllowDuplicates = allowDuplicates;
    m_reportedThisScan.clear();
    if (!m_agent->isActive())
        m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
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
        report(BlueZObjects::deviceInfo(device));
    }
}

void BlueZCentral::stopScan()
{
    if (m_agent && m_agent->isActive())
        m_agent->stop();
    m_scanServices.clear();
    m_reportedThisScan.clear();
}

QStringList BlueZCentral::retrievePeripherals(const QList<QUuid> &identifiers)
{
    QStringList found;
    if (m_state != CentralState::poweredOn || identifiers.isEmpty())
        return found;
    const QList<BlueZObjects::Object> objects = BlueZObjects::managedObjects();
    QString adapterPath;
    for (const BlueZObjects::Object &o : objects) {
        const QVariantMap adapter = o.interfaces.value(BlueZObjects::kAdapterInterface);
        if (!adapter.isEmpty() && QBluetoothAddress(adapter.value(QStringLiteral("Address")).toString()) == m_adapterAddress)
            adapterPath = o.path;
    }
    for (const QUuid &uuid : identifiers) {
        const QString id = uuid.toString(QUuid::WithoutBraces).toUpper();
        const QBluetoothAddress address = addressForIdentifier(id);
        if (address.isNull() || found.contains(id))
            continue;
        for (const BlueZObjects::Object &o : objects) {
            const QVariantMap device = o.interfaces.value(BlueZObjects::kDeviceInterface);
            if (device.isEmpty() || QBluetoothAddress(device.value(QStringLiteral("Address")).toString()) != address)
                continue;
            if (device.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != adapterPath)
                continue;
            QString name = device.value(QStringLiteral("Alias")).toString();
            if (name.isEmpty())
                name = device.value(QStringLiteral("Name")).toString();
            QBluetoothDeviceInfo info(address, name, 0);
            info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
            m_peripherals[id].info = info;
            found.append(id);
            break;
        }
    }
    return found;
}

std::optional<QString> BlueZCentral::peripheralName(const QString &peripheralId) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    if (it == m_peripherals.cend() || it->info.name().isEmpty())
        return std::nullopt;
    return it->info.name();
}

void BlueZCentral::connectPeripheral(const QString &peripheralId)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end() || it->controller)
        return;
    QLowEnergyController *controller = m_adapterAddress.isNull()
            ? QLowEnergyController::createCentral(it->info, this)
            : QLowEnergyController::createCentral(it->info, m_adapterAddress, this);
    it->controller = controller;
    it->linkUp = false;

    QObject::connect(controller, &QLowEnergyController::connected, this, [this, peripheralId] {
        m_peripherals[peripheralId].linkUp = true;
        post([this, peripheralId] { emit connected(peripheralId); });
    });
    QObject::connect(controller, &QLowEnergyController::disconnected, this, [this, peripheralId] {
        dropController(peripheralId);
        post([this, peripheralId] { emit disconnected(peripheralId, QString()); });
    });
    QObject::connect(controller, &QLowEnergyController::errorOccurred, this,
                     [this, peripheralId, controller](QLowEnergyController::Error) {
                         Peripheral &p = m_peripherals[peripheralId];
                         const QString error = controller->errorString();
                         if (!p.linkUp) {
                             dropController(peripheralId);
                             post([this, peripheralId, error] { emit failedToConnect(peripheralId, error); });
                         } else if (p.discoveringServices) {
                             // A failed service discovery ends without discoveryFinished().
                             p.discoveringServices = false;
                             post([this, peripheralId, error] { emit servicesDiscovered(peripheralId, error); });
                         }
                         // Otherwise a lost link follows as disconnected().
                     });
    QObject::connect(controller, &QLowEnergyController::stateChanged, this,
                     [this, peripheralId](QLowEnergyController::ControllerState s) {
                         // A cancelled attempt closes without any other signal.
                         if (s == QLowEnergyController::UnconnectedState && !m_peripherals[peripheralId].linkUp)
                             dropController(peripheralId);
                     });
    QObject::connect(controller, &QLowEnergyController::discoveryFinished, this,
                     [this, peripheralId] { finishServiceDiscovery(peripheralId); });
    controller->connectToDevice();
}

void BlueZCentral::finishServiceDiscovery(const QString &peripheralId)
{
    Peripheral &p = m_peripherals[peripheralId];
    if (!p.discoveringServices || !p.controller)
        return;
    p.discoveringServices = false;
    QList<QBluetoothUuid> list;
    const QList<QBluetoothUuid> all = p.controller->services();
    for (const QBluetoothUuid &uuid : all) {
        if (p.serviceFilter.isEmpty() || p.serviceFilter.contains(uuid))
            list.append(uuid);
    }
    p.services = list;
    post([this, peripheralId] { emit servicesDiscovered(peripheralId, QString()); });
}

void BlueZCentral::dropController(const QString &peripheralId)
{
    Peripheral &p = m_peripherals[peripheralId];
    if (p.controller) {
        p.controller->disconnect(this);
        p.controller->deleteLater();
    }
    p.controller = nullptr;
    p.linkUp = false;
    p.discoveringServices = false;
    p.services.reset();
    p.serviceObjects.clear();
    p.characteristics.clear();
    p.pendingNotify.clear();
}

void BlueZCentral::cancelPeripheralConnection(const QString &peripheralId)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end() || !it->controller)
        return;
    const auto s = it->controller->state();
    if (s != QLowEnergyController::UnconnectedState && s != QLowEnergyController::ClosingState)
        it->controller->disconnectFromDevice();
}

void BlueZCentral::discoverServices(const QString &peripheralId, const QList<QBluetoothUuid> &serviceUuids)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end() || !it->controller || !it->linkUp)
        return;
    it->serviceFilter = serviceUuids;
    it->discoveringServices = true;
    if (it->controller->state() == QLowEnergyController::DiscoveredState) {
        // Qt discovers once per connection; the result stands.
        finishServiceDiscovery(peripheralId);
        return;
    }
    it->controller->discoverServices();
}

std::optional<QList<QBluetoothUuid>> BlueZCentral::services(const QString &peripheralId) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    return it == m_peripherals.cend() ? std::nullopt : it->services;
}

QLowEnergyService *BlueZCentral::serviceObject(const QString &peripheralId, const QBluetoothUuid &service) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    return it == m_peripherals.cend() ? nullptr : it->serviceObjects.value(service);
}

void BlueZCentral::discoverCharacteristics(const QString &peripheralId, const QBluetoothUuid &service,
                                           const QList<QBluetoothUuid> &characteristicUuids)
{
    const auto it = m_peripherals.find(peripheralId);
    if (it == m_peripherals.end() || !it->controller || !it->linkUp)
        return;
    if (!it->services || !it->services->contains(service)) {
        post([this, peripheralId, service] {
            emit characteristicsDiscovered(peripheralId, service, QStringLiteral("Service not discovered"));
        });
        return;
    }
    it->characteristicFilter[service] = characteristicUuids;
    QLowEnergyService *object = it->serviceObjects.value(service);
    if (!object) {
        object = it->controller->createServiceObject(service, it->controller);
        if (!object) {
            post([this, peripheralId, service] {
                emit characteristicsDiscovered(peripheralId, service, QStringLiteral("Service not available"));
            });
            return;
        }
        it->serviceObjects.insert(service, object);
        watchService(peripheralId, object);
    }
    switch (object->state()) {
    case QLowEnergyService::RemoteService:
        // Values are not needed, and reading BlueZ's client configuration descriptors can fail.
        object->discoverDetails(QLowEnergyService::SkipValueDiscovery);
        break;
    case QLowEnergyService::RemoteServiceDiscovered:
        finishCharacteristicDiscovery(peripheralId, object);
        break;
    default:
        break; // under way, or the service is gone (its error reports it)
    }
}

void BlueZCentral::watchService(const QString &peripheralId, QLowEnergyService *service)
{
    const QBluetoothUuid serviceUuid = service->serviceUuid();
    QObject::connect(service, &QLowEnergyService::stateChanged, this,
                     [this, peripheralId, service](QLowEnergyService::ServiceState s) {
                         if (s == QLowEnergyService::RemoteServiceDiscovered)
                             finishCharacteristicDiscovery(peripheralId, service);
                     });
    QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                     [this, peripheralId, service, serviceUuid](QLowEnergyService::ServiceError e) {
                         Peripheral &p = m_peripherals[peripheralId];
                         const QString error = QStringLiteral("Service error %1").arg(int(e));
                         if (e == QLowEnergyService::DescriptorWriteError) {
                             QList<PendingNotify> &pending = p.pendingNotify[serviceUuid];
                             if (pending.isEmpty())
                                 return;
                             const PendingNotify failed = pending.takeFirst();
                             post([this, peripheralId, failed, error] {
                                 emit notificationStateChanged(peripheralId, failed.characteristic, !failed.enabled,
                                                               error);
                             });
                         } else if (service->state() != QLowEnergyService::RemoteServiceDiscovered
                                    && e != QLowEnergyService::CharacteristicWriteError) {
                             post([this, peripheralId, serviceUuid, error] {
                                 emit characteristicsDiscovered(peripheralId, serviceUuid, error);
                             });
                         }
                         // Write errors are not reported: writes are not confirmed.
                     });
    QObject::connect(service, &QLowEnergyService::descriptorWritten, this,
                     [this, peripheralId, serviceUuid](const QLowEnergyDescriptor &descriptor, const QByteArray &value) {
                         if (descriptor.uuid() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
                             return;
                         QList<PendingNotify> &pending = m_peripherals[peripheralId].pendingNotify[serviceUuid];
                         if (pending.isEmpty())
                             return;
                         const QBluetoothUuid characteristic = pending.takeFirst().characteristic;
                         const bool enabled = value != QLowEnergyCharacteristic::CCCDDisable;
                         post([this, peripheralId, characteristic, enabled] {
                             emit notificationStateChanged(peripheralId, characteristic, enabled, QString());
                         });
                     });
    QObject::connect(service, &QLowEnergyService::characteristicChanged, this,
                     [this, peripheralId](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                         const QBluetoothUuid uuid = c.uuid();
                         post([this, peripheralId, uuid, value] {
                             emit valueUpdated(peripheralId, uuid, value, QString());
                         });
                     });
}

void BlueZCentral::finishCharacteristicDiscovery(const QString &peripheralId, QLowEnergyService *service)
{
    Peripheral &p = m_peripherals[peripheralId];
    const QBluetoothUuid serviceUuid = service->serviceUuid();
    const QList<QBluetoothUuid> filter = p.characteristicFilter.value(serviceUuid);
    QList<BleCharacteristic> list;
    const QList<QLowEnergyCharacteristic> all = service->characteristics();
    for (const QLowEnergyCharacteristic &c : all) {
        if (!filter.isEmpty() && !filter.contains(c.uuid()))
            continue;
        // Qt's property bits are the GATT ones, as CoreBluetooth's are.
        list.append({c.uuid(), int(c.properties().toInt())});
    }
    p.characteristics.insert(serviceUuid, list);
    post([this, peripheralId, serviceUuid] { emit characteristicsDiscovered(peripheralId, serviceUuid, QString()); });
}

std::optional<QList<BleCharacteristic>> BlueZCentral::characteristics(const QString &peripheralId,
                                                                      const QBluetoothUuid &service) const
{
    const auto it = m_peripherals.constFind(peripheralId);
    if (it == m_peripherals.cend() || !it->characteristics.contains(service))
        return std::nullopt;
    return it->characteristics.value(service);
}

void BlueZCentral::setNotifyValue(const QString &peripheralId, const QBluetoothUuid &service,
                                  const QBluetoothUuid &characteristic, bool enabled)
{
    QLowEnergyService *object = serviceObject(peripheralId, service);
    if (!object || object->state() != QLowEnergyService::RemoteServiceDiscovered)
        return;
    const QLowEnergyCharacteristic c = object->characteristic(characteristic);
    const QLowEnergyDescriptor config = c.isValid() ? c.clientCharacteristicConfiguration() : QLowEnergyDescriptor();
    if (!config.isValid()) {
        post([this, peripheralId, characteristic, enabled] {
            emit notificationStateChanged(peripheralId, characteristic, !enabled,
                                          QStringLiteral("Characteristic cannot notify"));
        });
        return;
    }
    m_peripherals[peripheralId].pendingNotify[service].append({characteristic, enabled});
    object->writeDescriptor(config, enabled ? QLowEnergyCharacteristic::CCCDEnableNotification
                                            : QLowEnergyCharacteristic::CCCDDisable);
}

void BlueZCentral::writeValue(const QString &peripheralId, const QBluetoothUuid &service,
                              const QBluetoothUuid &characteristic, const QByteArray &value, BleWriteType type)
{
    QLowEnergyService *object = serviceObject(peripheralId, service);
    if (!object || object->state() != QLowEnergyService::RemoteServiceDiscovered)
        return;
    const QLowEnergyCharacteristic c = object->characteristic(characteristic);
    if (!c.isValid())
        return;
    object->writeCharacteristic(c, value,
                                type == BleWriteType::withResponse ? QLowEnergyService::WriteWithResponse
                                                                   : QLowEnergyService::WriteWithoutResponse);
}
