/*
 * Runs one link to a BLE device over two paths: Qt's controller and service objects handle
 * discovery and notification descriptors, while direct D-Bus calls to BlueZ make the connection
 * attempt and write values. open() calls Connect(), whose answer starts the resolve timer and
 * hands over to Qt; Qt's connected signal then sets m_up, without which the discovery calls return
 * at once. Services must be discovered before characteristics, and characteristics before
 * notifying or writing, since each step looks up what the one before stored. A failed attempt, a
 * cancelled one and a lost link meet in end(), which clears that state and emits closed() once.
 */
#include "BlueZConnection.h"

#include "BlueZObjects.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLowEnergyController>
#include <QLowEnergyService>

BlueZConnection::BlueZConnection(const QBluetoothDeviceInfo &device, const QBluetoothAddress &adapter,
                                 Scheduler &scheduler, std::chrono::milliseconds resolveTimeout, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_resolveTimeout(resolveTimeout)
{
    // Qt tells neither when notifications end by themselves nor which write failed.
    m_devicePath = BlueZObjects::devicePath(adapter, device.address());
    // The empty path in the match takes the signal from every BlueZ object, because the
    // characteristics below the device matter as well as the device itself; onPropertiesChanged()
    // sorts them by path.
    if (!m_devicePath.isEmpty()) {
        QDBusConnection::systemBus().connect(BlueZObjects::kService, QString(), BlueZObjects::kPropertiesInterface,
                                             QStringLiteral("PropertiesChanged"), this,
                                             SLOT(onPropertiesChanged(QDBusMessage)));
    }

    // A null adapter address leaves the choice of adapter to Qt.
    QLowEnergyController *controller = adapter.isNull() ? QLowEnergyController::createCentral(device, this)
                                                        : QLowEnergyController::createCentral(device, adapter, this);
    m_controller = controller;

    // m_up is set before the signal goes out, so a slot may call discoverServices() from inside
    // connected().
    connect(controller, &QLowEnergyController::connected, this, [this] {
        m_resolveTimer.cancel();
        m_up = true;
        emit connected();
    });
    // m_up drops first, so discovery asked for from a disconnected() slot is ignored; end() comes
    // last, which puts closed() after disconnected().
    connect(controller, &QLowEnergyController::disconnected, this, [this] {
        m_up = false;
        emit disconnected();
        end();
    });
    // The same Qt signal reports attempts, discoveries and lost links. m_up and
    // m_discoveringServices tell which one failed, so they must be current whenever Qt can raise
    // an error.
    connect(controller, &QLowEnergyController::errorOccurred, this, [this, controller](QLowEnergyController::Error) {
        const QString error = controller->errorString();
        if (!m_up) {
            // Once per attempt: closing a timed-out one makes Qt report it again.
            if (!m_servicesTimedOut)
                emit failedToConnect(error);
            // Qt may still report the controller as unconnected afterwards; that second end()
            // returns at its m_ended check.
            end();
        } else if (m_discoveringServices) {
            // A failed service discovery ends without discoveryFinished().
            m_discoveringServices = false;
            emit servicesDiscovered(error);
        }
        // Otherwise a lost link follows as disconnected().
    });
    // While m_up is set this leaves the ending to the disconnected handler; otherwise closed()
    // could overtake disconnected().
    connect(controller, &QLowEnergyController::stateChanged, this, [this](QLowEnergyController::ControllerState s) {
        // A cancelled attempt closes without any other signal.
        if (s == QLowEnergyController::UnconnectedState && !m_up)
            end();
    });
    // Qt's signal passes through the same check as a repeated request, so a discovery nobody is
    // waiting for reports nothing.
    connect(controller, &QLowEnergyController::discoveryFinished, this, &BlueZConnection::finishServiceDiscovery);
}

BlueZConnection::~BlueZConnection()
{
    // The lambda below outlives this object, so it captures a plain local pointer and not the
    // member.
    QLowEnergyController *controller = m_controller;
    if (!controller || controller->state() == QLowEnergyController::UnconnectedState)
        return;
    // Deleting a connected controller would leave BlueZ connected.
    controller->disconnect(this);
    // Without this the QObject destructor would delete the controller as a child, before the link
    // has closed.
    controller->setParent(nullptr);
    // The controller is its own context object, which keeps this handler connected after the
    // BlueZConnection is gone.
    connect(controller, &QLowEnergyController::stateChanged, controller,
            [controller](QLowEnergyController::ControllerState s) {
                if (s == QLowEnergyController::UnconnectedState)
                    controller->deleteLater();
            });
    if (controller->state() != QLowEnergyController::ClosingState)
        controller->disconnectFromDevice();
}

// BlueZ answers Connect() once the link is up, before it has resolved the
// services, and signals no Connected change then; so the attempt is made here
// and its answer starts the services time-out. Qt, asked next, finds the
// device connected and waits for the services.
void BlueZConnection::open()
{
    if (!m_controller)
        return;
    if (m_devicePath.isEmpty()) {
        m_controller->connectToDevice(); // Qt reports the device as not found
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(BlueZObjects::kService, m_devicePath,
                                                             BlueZObjects::kDeviceInterface, QStringLiteral("Connect"));
    m_connectCallPending = true;
    // The explicit time-out replaces D-Bus's shorter default. The watcher is a child of this
    // object, so an answer that arrives after destruction runs no handler.
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call, int(kConnectCallTimeout.count())),
                                    this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_connectCallPending = false;
        if (m_ended)
            return;
        // If close() was called meanwhile, a failed attempt is what the caller wanted, so only
        // closed() is emitted and no error.
        if (watcher->isError()) {
            if (!m_closing)
                emit failedToConnect(watcher->error().name() + QStringLiteral(": ") + watcher->error().message());
            end();
            return;
        }
        // close() came while the call was under way and BlueZ has connected since. Qt's controller
        // was never asked to connect, so the link is taken down at BlueZ itself.
        if (m_closing) {
            disconnectDevice();
            end();
            return;
        }
        // Scheduled before Qt is asked, so that a connected() or an error raised from inside
        // connectToDevice() finds the timer there to cancel.
        m_resolveTimer = m_scheduler.schedule(this, m_resolveTimeout, [this] { servicesTimedOut(); });
        m_controller->connectToDevice();
    });
}

// The answer is not awaited; the caller goes on to end() at once.
void BlueZConnection::disconnectDevice()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(BlueZObjects::kService, m_devicePath,
                                                             BlueZObjects::kDeviceInterface,
                                                             QStringLiteral("Disconnect"));
    QDBusConnection::systemBus().asyncCall(call);
}

// Only asks for the end. closed() follows later, from the answer to Connect() or from the
// controller's signals, so the state stays in place until then.
void BlueZConnection::close()
{
    if (!m_controller)
        return;
    m_closing = true;
    // The answer to the attempt ends it.
    if (m_connectCallPending)
        return;
    // A controller that is idle or already closing is left alone, so repeated calls send no second
    // disconnect.
    const auto s = m_controller->state();
    if (s != QLowEnergyController::UnconnectedState && s != QLowEnergyController::ClosingState)
        m_controller->disconnectFromDevice();
}

// One loss can arrive here several times, for example through an error and then a state change.
// The first call does the work, and m_ended is set before closed() so that a call from a slot
// returns too.
void BlueZConnection::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_up = false;
    m_resolveTimer.cancel();
    m_discoveringServices = false;
    // Back to no value, which tells "not discovered" apart from a discovery that found nothing.
    m_services.reset();
    // Only the pointers are dropped; the service objects are children of the controller and are
    // deleted with it.
    m_serviceObjects.clear();
    m_characteristics.clear();
    m_pendingNotify.clear();
    m_characteristicPaths.clear();
    m_notifying.clear();
    emit closed();
}

// The arguments are the interface name, the changed properties and the invalidated ones; the last
// are not used.
void BlueZConnection::onPropertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> args = message.arguments();
    const QString path = message.path();
    // The added slash limits the match to objects below the device: with a device path ending in
    // dev_1, dev_1/service1 passes but dev_12 does not.
    if (m_ended || args.size() < 2 || (path != m_devicePath && !path.startsWith(m_devicePath + QLatin1Char('/'))))
        return;
    const QString interface = args.at(0).toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(args.at(1));
    if (path == m_devicePath && interface == BlueZObjects::kDeviceInterface) {
        // A link lost before its services came ends the wait (Qt reports the loss).
        const auto connected = changed.constFind(QStringLiteral("Connected"));
        if (connected != changed.cend() && !connected->toBool())
            m_resolveTimer.cancel();
        return;
    }
    // Only a change to false is of interest, since a start is reported when its descriptor write
    // completes.
    const auto notifying = changed.constFind(QStringLiteral("Notifying"));
    if (interface != BlueZObjects::kCharacteristicInterface || notifying == changed.cend() || notifying->toBool())
        return;
    for (const auto &paths : std::as_const(m_characteristicPaths)) {
        // key() gives a null UUID when this service has no characteristic at the path, and the
        // search goes on with the next service.
        const QBluetoothUuid characteristic = paths.key(path);
        // remove() succeeds only for a characteristic still counted as notifying. setNotifyValue()
        // takes it out before a requested stop, so only stops that came by themselves are reported
        // here.
        if (!characteristic.isNull() && m_notifying.remove(characteristic)) {
            emit notificationStateChanged(characteristic, false, QString());
            return;
        }
    }
}

void BlueZConnection::servicesTimedOut()
{
    if (m_up || m_ended)
        return;
    // Set before the signal, so a slot that asks mayRetry() already gets false, and the error Qt
    // raises while closing is not reported as a second failure.
    m_servicesTimedOut = true;
    emit failedToConnect(QStringLiteral("Services not resolved"));
    close();
}

void BlueZConnection::discoverServices(const QList<QBluetoothUuid> &serviceUuids)
{
    if (!m_controller || !m_up)
        return;
    m_serviceFilter = serviceUuids;
    // finishServiceDiscovery() does nothing without this flag, so it has to be set before either
    // path below.
    m_discoveringServices = true;
    // The new filter is applied to Qt's full list: on a device with services A and B, a first call
    // for A yields A, and a later call with an empty filter yields both without asking the device
    // again.
    if (m_controller->state() == QLowEnergyController::DiscoveredState) {
        // Qt discovers once per connection; the result stands.
        finishServiceDiscovery();
        return;
    }
    m_controller->discoverServices();
}

void BlueZConnection::finishServiceDiscovery()
{
    if (!m_discoveringServices || !m_controller)
        return;
    // Cleared before the signal, so a slot may start another discovery from it.
    m_discoveringServices = false;
    QList<QBluetoothUuid> list;
    const QList<QBluetoothUuid> all = m_controller->services();
    for (const QBluetoothUuid &uuid : all) {
        if (m_serviceFilter.isEmpty() || m_serviceFilter.contains(uuid))
            list.append(uuid);
    }
    // Replaces the earlier result instead of adding to it. A service left out by the latest filter
    // is then refused by discoverCharacteristics().
    m_services = list;
    emit servicesDiscovered(QString());
}

void BlueZConnection::discoverCharacteristics(const QBluetoothUuid &service,
                                              const QList<QBluetoothUuid> &characteristicUuids)
{
    if (!m_controller || !m_up)
        return;
    if (!m_services || !m_services->contains(service)) {
        emit characteristicsDiscovered(service, QStringLiteral("Service not discovered"));
        return;
    }
    // Kept per service because the result may come later, and discoveries of several services can
    // overlap.
    m_characteristicFilter[service] = characteristicUuids;
    QLowEnergyService *object = m_serviceObjects.value(service);
    if (!object) {
        // The controller is the parent, so the object lives as long as the controller does.
        object = m_controller->createServiceObject(service, m_controller);
        if (!object) {
            emit characteristicsDiscovered(service, QStringLiteral("Service not available"));
            return;
        }
        // One object is kept per service, so watchService() connects its handlers once and a
        // change is not reported twice.
        m_serviceObjects.insert(service, object);
        watchService(object);
    }
    switch (object->state()) {
    case QLowEnergyService::RemoteService:
        // Values are not needed, and reading BlueZ's client configuration descriptors can fail.
        object->discoverDetails(QLowEnergyService::SkipValueDiscovery);
        break;
    // The details are already held, so the answer comes at once, cut to the filter of this call.
    case QLowEnergyService::RemoteServiceDiscovered:
        finishCharacteristicDiscovery(object);
        break;
    default:
        break; // under way, or the service is gone (its error reports it)
    }
}

void BlueZConnection::watchService(QLowEnergyService *service)
{
    const QBluetoothUuid serviceUuid = service->serviceUuid();
    connect(service, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState s) {
        if (s == QLowEnergyService::RemoteServiceDiscovered)
            finishCharacteristicDiscovery(service);
    });
    connect(service, &QLowEnergyService::errorOccurred, this,
            [this, service, serviceUuid](QLowEnergyService::ServiceError e) {
                const QString error = QStringLiteral("Service error %1").arg(int(e));
                // The error does not say which descriptor failed. Qt runs the writes in order, so
                // the oldest pending entry is the one meant.
                if (e == QLowEnergyService::DescriptorWriteError) {
                    QList<PendingNotify> &pending = m_pendingNotify[serviceUuid];
                    if (pending.isEmpty())
                        return;
                    const PendingNotify failed = pending.takeFirst();
                    // Reports the opposite of what was asked: a failed enable is signalled as off,
                    // a failed disable as still on.
                    emit notificationStateChanged(failed.characteristic, !failed.enabled, error);
                } else if (service->state() != QLowEnergyService::RemoteServiceDiscovered
                           && e != QLowEnergyService::CharacteristicWriteError) {
                    emit characteristicsDiscovered(serviceUuid, error);
                }
                // Writes go to BlueZ directly and report their own errors.
            });
    connect(service, &QLowEnergyService::descriptorWritten, this,
            [this, serviceUuid](const QLowEnergyDescriptor &descriptor, const QByteArray &value) {
                if (descriptor.uuid() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
                    return;
                // Each completed write takes one entry off the front, which keeps the queue in
                // step with Qt's own order.
                QList<PendingNotify> &pending = m_pendingNotify[serviceUuid];
                if (pending.isEmpty())
                    return;
                const QBluetoothUuid characteristic = pending.takeFirst().characteristic;
                const bool enabled = value != QLowEnergyCharacteristic::CCCDDisable;
                if (enabled)
                    m_notifying.insert(characteristic);
                emit notificationStateChanged(characteristic, enabled, QString());
            });
    connect(service, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic &c, const QByteArray &value) { emit valueUpdated(c.uuid(), value); });
}

void BlueZConnection::finishCharacteristicDiscovery(QLowEnergyService *service)
{
    const QBluetoothUuid serviceUuid = service->serviceUuid();
    const QList<QBluetoothUuid> filter = m_characteristicFilter.value(serviceUuid);
    QList<BleCharacteristic> list;
    const QList<QLowEnergyCharacteristic> all = service->characteristics();
    // An empty filter keeps all characteristics. One with read (0x02) and notify (0x10) is listed
    // with the properties value 18.
    for (const QLowEnergyCharacteristic &c : all) {
        if (!filter.isEmpty() && !filter.contains(c.uuid()))
            continue;
        // Qt's property bits are the GATT ones, as CoreBluetooth's are.
        list.append({c.uuid(), int(c.properties().toInt())});
    }
    m_characteristics.insert(serviceUuid, list);
    // Looked up now, when discovery is complete, and stored before the signal, so a slot can call
    // writeValue() straight away.
    m_characteristicPaths.insert(serviceUuid, BlueZObjects::characteristicPaths(m_devicePath, serviceUuid));
    emit characteristicsDiscovered(serviceUuid, QString());
}

// No value means the characteristics were not discovered; an empty list means that none matched
// the filter.
std::optional<QList<BleCharacteristic>> BlueZConnection::characteristics(const QBluetoothUuid &service) const
{
    if (!m_characteristics.contains(service))
        return std::nullopt;
    return m_characteristics.value(service);
}

// The gate for notifying and writing: null until the service's details are in, and the callers
// then return without a signal.
QLowEnergyService *BlueZConnection::discoveredService(const QBluetoothUuid &service) const
{
    QLowEnergyService *object = m_serviceObjects.value(service);
    return object && object->state() == QLowEnergyService::RemoteServiceDiscovered ? object : nullptr;
}

void BlueZConnection::setNotifyValue(const QBluetoothUuid &service, const QBluetoothUuid &characteristic, bool enabled)
{
    QLowEnergyService *object = discoveredService(service);
    if (!object)
        return;
    const QLowEnergyCharacteristic c = object->characteristic(characteristic);
    const QLowEnergyDescriptor config = c.isValid() ? c.clientCharacteristicConfiguration() : QLowEnergyDescriptor();
    // Without a client configuration descriptor there is nothing to write, so the request fails at
    // once and nothing is queued.
    if (!config.isValid()) {
        emit notificationStateChanged(characteristic, !enabled, QStringLiteral("Characteristic cannot notify"));
        return;
    }
    // Taken out before the write, because BlueZ's own Notifying change would otherwise be reported
    // as an unrequested stop besides the answer to this request.
    if (!enabled)
        m_notifying.remove(characteristic);
    // Queued before the write, so that its result finds an entry to match.
    m_pendingNotify[service].append({characteristic, enabled});
    object->writeDescriptor(config, enabled ? QLowEnergyCharacteristic::CCCDEnableNotification
                                            : QLowEnergyCharacteristic::CCCDDisable);
}

void BlueZConnection::writeValue(const QBluetoothUuid &service, const QBluetoothUuid &characteristic,
                                 const QByteArray &value, BleWriteType type)
{
    QLowEnergyService *object = discoveredService(service);
    if (!object)
        return;
    if (!object->characteristic(characteristic).isValid())
        return;
    // Written straight to BlueZ, since Qt's write error names no write.
    const QString path = m_characteristicPaths.value(service).value(characteristic);
    // Qt knows the characteristic, but no object path was found for it when its service was
    // discovered.
    if (path.isEmpty()) {
        emit writeFailed(characteristic, value, QStringLiteral("Characteristic not on the bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(BlueZObjects::kService, path,
                                                       BlueZObjects::kCharacteristicInterface,
                                                       QStringLiteral("WriteValue"));
    // BlueZ's "request" is a write the device acknowledges, "command" one it does not.
    const QVariantMap options{{QStringLiteral("type"), type == BleWriteType::withResponse ? QStringLiteral("request")
                                                                                          : QStringLiteral("command")}};
    call << value << options;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    // The value is captured so that a failure names the exact write. Success emits nothing, and a
    // failure after end() is dropped so that it does not follow closed().
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, characteristic, value] {
        watcher->deleteLater();
        if (watcher->isError() && !m_ended)
            emit writeFailed(characteristic, value,
                             watcher->error().name() + QStringLiteral(": ") + watcher->error().message());
    });
}
